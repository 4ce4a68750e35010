// SPI-level model of an SX127x in LoRa mode, enough to exercise the radio link.
#include "SimulatedSx127x.h"

namespace {
constexpr std::uint8_t RegFifo = 0x00, RegOpMode = 0x01, RegFifoAddrPtr = 0x0D, RegFifoTxBaseAddr = 0x0E,
                       RegFifoRxBaseAddr = 0x0F, RegFifoRxCurrentAddr = 0x10, RegIrqFlags = 0x12,
                       RegRxNbBytes = 0x13, RegModemConfig1 = 0x1D, RegModemConfig2 = 0x1E,
                       RegPreambleMsb = 0x20, RegPreambleLsb = 0x21, RegPayloadLength = 0x22,
                       RegFifoRxByteAddr = 0x25, RegVersion = 0x42;
constexpr std::uint8_t ModeSleep = 0, ModeStandby = 1, ModeTransmit = 3, ModeRxContinuous = 5;
constexpr std::uint8_t LongRangeMode = 0x80;
constexpr std::uint8_t IrqRxDone = 0x40, IrqCrcError = 0x20, IrqValidHeader = 0x10, IrqTxDone = 0x08;
} // namespace

SimulatedSx127x::SimulatedSx127x(std::uint8_t version) : version(version) {
    // Power-on values that matter here: FSK standby with low-frequency mode on.
    regs[RegOpMode] = 0x09;
    regs[0x06] = 0x6C;
    regs[0x07] = 0x80;
    regs[0x08] = 0x00;
    regs[RegModemConfig1] = 0x72;
    regs[RegModemConfig2] = 0x70;
    regs[RegPreambleLsb] = 0x08;
    regs[RegPayloadLength] = 0x01;
    regs[RegFifoTxBaseAddr] = 0x80;
}

void SimulatedSx127x::drivePins(bool chipSelect, bool clock, bool dataIn, std::uint8_t controlPins) {
    controlLevels = controlPins;
    if (chipSelect != selected) {
        selected = chipSelect;
        bitsIn = 0;
        haveAddress = false;
        bitsOut = 0;
        readPending = false;
        dataOutLevel = false;
    }
    const bool rising = clock && !clockHigh;
    const bool falling = !clock && clockHigh;
    clockHigh = clock;
    if (!selected) return;
    if (rising) {
        if (readPending) { // the master has started clocking the byte out
            commitRead(pendingAddress);
            readPending = false;
        }
        shiftIn = static_cast<std::uint8_t>((shiftIn << 1) | (dataIn ? 1 : 0));
        if (++bitsIn == 8) {
            bitsIn = 0;
            completeByte(shiftIn);
        }
    } else if (falling && bitsOut > 0) {
        // Data out changes on the falling edge and holds through the next rising edge.
        --bitsOut;
        dataOutLevel = (shiftOut >> bitsOut) & 1;
    }
}

void SimulatedSx127x::completeByte(std::uint8_t value) {
    if (!haveAddress) {
        haveAddress = true;
        writing = (value & 0x80) != 0;
        address = value & 0x7F;
    } else if (writing) {
        write(address, value);
        if (address != RegFifo) address = static_cast<std::uint8_t>((address + 1) & 0x7F);
        return;
    } else if (address != RegFifo) {
        address = static_cast<std::uint8_t>((address + 1) & 0x7F);
    }
    if (!writing) {
        // The next byte's first bit appears on the falling edge that follows.
        shiftOut = peek(address);
        bitsOut = 8;
        readPending = true;
        pendingAddress = address;
    }
}

std::uint8_t SimulatedSx127x::peek(std::uint8_t a) {
    if (a == RegFifo) return fifo[regs[RegFifoAddrPtr]];
    if (a == RegVersion) return version;
    if (a == RegIrqFlags && transmitting) {
        if (busyReadsLeft > 0) {
            if (busyReadsLeft != ~0u) --busyReadsLeft;
        } else {
            transmitting = false;
            regs[RegIrqFlags] |= IrqTxDone;
            regs[RegOpMode] = static_cast<std::uint8_t>((regs[RegOpMode] & ~0x07) | ModeStandby);
        }
    }
    return regs[a];
}

void SimulatedSx127x::commitRead(std::uint8_t a) {
    if (a == RegFifo) regs[RegFifoAddrPtr]++;
}

void SimulatedSx127x::write(std::uint8_t a, std::uint8_t value) {
    switch (a) {
    case RegFifo:
        fifo[regs[RegFifoAddrPtr]++] = value;
        break;
    case RegOpMode:
        setOpMode(value);
        break;
    case RegIrqFlags:
        regs[RegIrqFlags] &= static_cast<std::uint8_t>(~value);
        break;
    case RegFifoRxCurrentAddr:
    case RegRxNbBytes:
    case RegFifoRxByteAddr:
    case RegVersion:
        break; // read-only
    default:
        regs[a] = value;
    }
}

void SimulatedSx127x::setOpMode(std::uint8_t value) {
    const std::uint8_t old = mode();
    // The LoRa bit only changes in sleep.
    if (old != ModeSleep)
        value = static_cast<std::uint8_t>((value & ~LongRangeMode) | (regs[RegOpMode] & LongRangeMode));
    regs[RegOpMode] = value;
    const std::uint8_t now = mode();
    if (!(value & LongRangeMode)) return;
    if (now != ModeTransmit) transmitting = false;
    if (now == ModeTransmit && old != ModeTransmit) {
        SentPacket p;
        for (unsigned i = 0; i < regs[RegPayloadLength]; ++i)
            p.data.push_back(fifo[(regs[RegFifoTxBaseAddr] + i) & 0xFF]);
        SimRadioSettings& s = p.settings;
        s.frequencyRegister = (unsigned(regs[0x06]) << 16) | (unsigned(regs[0x07]) << 8) | regs[0x08];
        s.bandwidthCode = regs[RegModemConfig1] >> 4;
        s.codingRateCode = (regs[RegModemConfig1] >> 1) & 0x07;
        s.implicitHeader = regs[RegModemConfig1] & 1;
        s.spreadingFactor = regs[RegModemConfig2] >> 4;
        s.payloadCrcOn = (regs[RegModemConfig2] >> 2) & 1;
        s.preambleLength = (unsigned(regs[RegPreambleMsb]) << 8) | regs[RegPreambleLsb];
        s.paConfig = regs[0x09];
        s.opMode = value;
        s.controlPins = controlLevels;
        sent.push_back(p);
        transmitting = true;
        busyReadsLeft = txBusyReads;
    }
    if (now == ModeRxContinuous && old != ModeRxContinuous) {
        rxWritePointer = regs[RegFifoRxBaseAddr];
        regs[RegFifoRxByteAddr] = rxWritePointer;
    }
}

bool SimulatedSx127x::receivePacket(const std::uint8_t* data, unsigned length, bool crcError) {
    if (!(regs[RegOpMode] & LongRangeMode) || mode() != ModeRxContinuous || length > 255) return false;
    const std::uint8_t start = rxWritePointer;
    for (unsigned i = 0; i < length; ++i)
        fifo[rxWritePointer++] = data[i];
    regs[RegFifoRxCurrentAddr] = start;
    regs[RegRxNbBytes] = static_cast<std::uint8_t>(length);
    regs[RegFifoRxByteAddr] = rxWritePointer;
    regs[RegIrqFlags] |= IrqRxDone | IrqValidHeader;
    if (crcError) regs[RegIrqFlags] |= IrqCrcError;
    return true;
}
