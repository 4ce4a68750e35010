// SPI-level model of an SX127x with both of its register pages, strict where the data sheet is.
#include "SimulatedSx127x.h"

#include <cstdio>

namespace {
// Common registers.
constexpr std::uint8_t RegFifo = 0x00, RegOpMode = 0x01, RegFrfMsb = 0x06, RegFrfMid = 0x07, RegFrfLsb = 0x08,
                       RegPaConfig = 0x09, RegVersion = 0x42;
// LoRa page.
constexpr std::uint8_t RegFifoAddrPtr = 0x0D, RegFifoTxBaseAddr = 0x0E, RegFifoRxCurrentAddr = 0x10,
                       RegIrqFlags = 0x12, RegRxNbBytes = 0x13, RegModemConfig1 = 0x1D,
                       RegModemConfig2 = 0x1E, RegPreambleMsb = 0x20, RegPreambleLsb = 0x21,
                       RegPayloadLength = 0x22, RegFifoRxByteAddr = 0x25;
// The registers whose meaning depends on the modem.
constexpr std::uint8_t FirstPagedRegister = 0x0D, LastPagedRegister = 0x3F;

constexpr std::uint8_t ModeSleep = 0, ModeStandby = 1, ModeTransmit = 3, ModeRxContinuous = 5;
constexpr std::uint8_t LongRangeMode = 0x80, AccessSharedReg = 0x40;
constexpr std::uint8_t IrqRxDone = 0x40, IrqCrcError = 0x20, IrqValidHeader = 0x10, IrqTxDone = 0x08;

struct ResetValue {
    std::uint8_t address;
    std::uint8_t value;
};

// Reset values from the data sheet's register summary; registers not listed reset to 0x00.
constexpr ResetValue CommonReset[] = {
    {RegOpMode, 0x09}, // FSK/OOK modem, low-frequency mode, standby
    {0x02, 0x1A},        {0x03, 0x0B},      {0x04, 0x00},      {0x05, 0x52}, // FSK bit rate and deviation
    {RegFrfMsb, 0x6C},   {RegFrfMid, 0x80}, {RegFrfLsb, 0x00},               // 434 MHz
    {RegPaConfig, 0x4F}, {0x0A, 0x09},      {0x0B, 0x2B},      {0x0C, 0x20}, // PaRamp, Ocp, Lna
    {0x44, 0x2D},        {0x4B, 0x09},      {0x4D, 0x84},                    // PllHop, Tcxo, PaDac
    {0x61, 0x13},        {0x62, 0x0E},      {0x63, 0x5B},      {0x64, 0xDB}, // AgcRef, AgcThresh1-3
    {0x70, 0xD0},                                                            // Pll
};
constexpr ResetValue FskPageReset[] = {
    {0x0D, 0x08}, {0x0E, 0x02}, {0x0F, 0x0A}, {0x10, 0xFF}, {0x12, 0x15}, {0x13, 0x0B}, {0x14, 0x28},
    {0x15, 0x0C}, {0x16, 0x12}, {0x1F, 0x40}, {0x24, 0x05}, {0x26, 0x03}, {0x27, 0x93}, {0x28, 0x01},
    {0x29, 0x01}, {0x2A, 0x01}, {0x2B, 0x01}, {0x2C, 0x01}, {0x2D, 0x01}, {0x2E, 0x01}, {0x2F, 0x01},
    {0x30, 0x90}, {0x31, 0x40}, {0x32, 0x40}, {0x35, 0x0F}, {0x3B, 0x82}, {0x3E, 0x80}, {0x3F, 0x40},
};
constexpr ResetValue LoRaPageReset[] = {
    {RegFifoTxBaseAddr, 0x80},
    {RegModemConfig1, 0x72}, // 125 kHz, coding rate 4/5, explicit header
    {RegModemConfig2, 0x70}, // spreading factor 7, payload CRC off
    {0x1F, 0x64},            // RegSymbTimeoutLsb
    {RegPreambleLsb, 0x08},
    {RegPayloadLength, 0x01},
    {0x23, 0xFF}, // RegMaxPayloadLength
    {0x26, 0x04}, // RegModemConfig3
    {0x31, 0xC3},
    {0x33, 0x27},
    {0x37, 0x0A},
    {0x39, 0x12},
};

bool paged(std::uint8_t address) {
    return address >= FirstPagedRegister && address <= LastPagedRegister;
}

// Registers of the LoRa page that only the modem writes.
bool loraReadOnly(std::uint8_t address) {
    return address == RegFifoRxCurrentAddr || (address >= RegRxNbBytes && address <= 0x1C) ||
           address == RegFifoRxByteAddr;
}
} // namespace

SimulatedSx127x::SimulatedSx127x(std::uint8_t version) : version(version) {
    for (const ResetValue& r : CommonReset)
        common[r.address] = r.value;
    for (const ResetValue& r : FskPageReset)
        fskPage[r.address] = r.value;
    for (const ResetValue& r : LoRaPageReset)
        loraPage[r.address] = r.value;
}

// In LoRa mode, AccessSharedReg set reaches the FSK page; in FSK/OOK mode it is always the FSK page.
bool SimulatedSx127x::loraPageMapped() const {
    return (common[RegOpMode] & (LongRangeMode | AccessSharedReg)) == LongRangeMode;
}

std::uint8_t& SimulatedSx127x::cell(std::uint8_t a) {
    if (!paged(a)) return common[a];
    return loraPageMapped() ? loraPage[a] : fskPage[a];
}

std::uint8_t SimulatedSx127x::reg(unsigned address) const {
    const auto a = static_cast<std::uint8_t>(address & 0x7F);
    if (a == RegVersion) return version;
    if (!paged(a)) return common[a];
    return loraPageMapped() ? loraPage[a] : fskPage[a];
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
    if (a == RegFifo) {
        // The FIFO belongs to the LoRa modem and is not reachable in sleep.
        if (!loraMode() || mode() == ModeSleep) return 0;
        return fifo[loraPage[RegFifoAddrPtr]];
    }
    if (a == RegVersion) return version;
    if (a == RegIrqFlags && loraPageMapped() && transmitting) {
        if (busyReadsLeft > 0) {
            if (busyReadsLeft != ~0u) --busyReadsLeft;
        } else {
            transmitting = false;
            loraPage[RegIrqFlags] |= IrqTxDone;
            common[RegOpMode] = static_cast<std::uint8_t>((common[RegOpMode] & ~0x07) | ModeStandby);
        }
    }
    return cell(a);
}

void SimulatedSx127x::commitRead(std::uint8_t a) {
    if (a == RegFifo && loraMode() && mode() != ModeSleep) loraPage[RegFifoAddrPtr]++;
}

void SimulatedSx127x::write(std::uint8_t a, std::uint8_t value) {
    if (a == RegFifo) {
        // The LoRa FIFO can only be filled in standby; elsewhere the byte is lost.
        if (loraMode() && mode() == ModeStandby) fifo[loraPage[RegFifoAddrPtr]++] = value;
        return;
    }
    char line[24];
    std::snprintf(line, sizeof line, "%02X=%02X%s", a, value,
                  !paged(a) ? "" : (loraPageMapped() ? " LoRa" : " FSK"));
    registerWrites.emplace_back(line);

    if (a == RegOpMode) {
        setOpMode(value);
    } else if (a == RegVersion) {
        // read-only
    } else if (paged(a) && loraPageMapped()) {
        if (a == RegIrqFlags)
            loraPage[a] &= static_cast<std::uint8_t>(~value); // each flag clears when written with 1
        else if (!loraReadOnly(a))
            loraPage[a] = value;
    } else {
        cell(a) = value;
    }
}

void SimulatedSx127x::setOpMode(std::uint8_t value) {
    const std::uint8_t old = mode();
    const bool wasLoRa = loraMode();
    // The modem (LongRangeMode) only changes in sleep; elsewhere that bit of the write is ignored.
    if (old != ModeSleep)
        value = static_cast<std::uint8_t>((value & ~LongRangeMode) | (common[RegOpMode] & LongRangeMode));
    common[RegOpMode] = value;
    const std::uint8_t now = mode();
    if (!loraMode()) { // the FSK/OOK modem is modelled no further than its registers
        transmitting = false;
        return;
    }
    const bool entered = !wasLoRa || old != now;
    if (now != ModeTransmit) transmitting = false;
    if (now == ModeTransmit && entered) {
        SentPacket p;
        for (unsigned i = 0; i < loraPage[RegPayloadLength]; ++i)
            p.data.push_back(fifo[(loraPage[RegFifoTxBaseAddr] + i) & 0xFF]);
        SimRadioSettings& s = p.settings;
        s.frequencyRegister =
            (unsigned(common[RegFrfMsb]) << 16) | (unsigned(common[RegFrfMid]) << 8) | common[RegFrfLsb];
        s.bandwidthCode = loraPage[RegModemConfig1] >> 4;
        s.codingRateCode = (loraPage[RegModemConfig1] >> 1) & 0x07;
        s.implicitHeader = loraPage[RegModemConfig1] & 1;
        s.spreadingFactor = loraPage[RegModemConfig2] >> 4;
        s.payloadCrcOn = (loraPage[RegModemConfig2] >> 2) & 1;
        s.preambleLength = (unsigned(loraPage[RegPreambleMsb]) << 8) | loraPage[RegPreambleLsb];
        s.paConfig = common[RegPaConfig];
        s.opMode = value;
        s.controlPins = controlLevels;
        sent.push_back(p);
        transmitting = true;
        busyReadsLeft = txBusyReads;
    }
    if (now == ModeRxContinuous && entered) {
        // Reception writes into the FIFO from where its address pointer stands, so that it goes on
        // after the last byte received instead of overwriting the FIFO from its base.
        rxWritePointer = loraPage[RegFifoAddrPtr];
    }
}

bool SimulatedSx127x::receiveHeader() {
    if (!loraMode() || mode() != ModeRxContinuous) return false;
    loraPage[RegIrqFlags] |= IrqValidHeader;
    return true;
}

bool SimulatedSx127x::receivePacket(const std::uint8_t* data, unsigned length, bool crcError) {
    if (!loraMode() || mode() != ModeRxContinuous || length > 255) return false;
    const std::uint8_t start = rxWritePointer;
    for (unsigned i = 0; i < length; ++i)
        fifo[rxWritePointer++] = data[i]; // the 8-bit pointer wraps round the FIFO
    loraPage[RegFifoRxCurrentAddr] = start;
    loraPage[RegRxNbBytes] = static_cast<std::uint8_t>(length);
    loraPage[RegFifoRxByteAddr] = rxWritePointer;
    loraPage[RegIrqFlags] |= IrqRxDone | IrqValidHeader;
    if (crcError) loraPage[RegIrqFlags] |= IrqCrcError;
    return true;
}
