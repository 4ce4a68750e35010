// SX127x LoRa-mode register addresses and the bit fields this library touches,
// named as in the chip's data sheet.
#pragma once

#include <cstdint>

namespace sx127x {

// Register addresses (LoRa register map).
constexpr std::uint8_t RegFifo = 0x00;
constexpr std::uint8_t RegOpMode = 0x01;
constexpr std::uint8_t RegFrfMsb = 0x06;
constexpr std::uint8_t RegFrfMid = 0x07;
constexpr std::uint8_t RegFrfLsb = 0x08;
constexpr std::uint8_t RegPaConfig = 0x09;
constexpr std::uint8_t RegOcp = 0x0B;
constexpr std::uint8_t RegLna = 0x0C;
constexpr std::uint8_t RegFifoAddrPtr = 0x0D;
constexpr std::uint8_t RegFifoTxBaseAddr = 0x0E;
constexpr std::uint8_t RegFifoRxBaseAddr = 0x0F;
constexpr std::uint8_t RegFifoRxCurrentAddr = 0x10;
constexpr std::uint8_t RegIrqFlagsMask = 0x11;
constexpr std::uint8_t RegIrqFlags = 0x12;
constexpr std::uint8_t RegRxNbBytes = 0x13;
constexpr std::uint8_t RegModemConfig1 = 0x1D;
constexpr std::uint8_t RegModemConfig2 = 0x1E;
constexpr std::uint8_t RegSymbTimeoutLsb = 0x1F;
constexpr std::uint8_t RegPreambleMsb = 0x20;
constexpr std::uint8_t RegPreambleLsb = 0x21;
constexpr std::uint8_t RegPayloadLength = 0x22;
constexpr std::uint8_t RegMaxPayloadLength = 0x23;
constexpr std::uint8_t RegHopPeriod = 0x24;
constexpr std::uint8_t RegFifoRxByteAddr = 0x25;
constexpr std::uint8_t RegModemConfig3 = 0x26;
constexpr std::uint8_t RegVersion = 0x42;
constexpr std::uint8_t RegTcxo = 0x4B;
constexpr std::uint8_t RegAgcRef = 0x61;
constexpr std::uint8_t RegAgcThresh1 = 0x62;
constexpr std::uint8_t RegAgcThresh2 = 0x63;
constexpr std::uint8_t RegAgcThresh3 = 0x64;
constexpr std::uint8_t RegPll = 0x70;

constexpr std::uint8_t LastRegister = RegPll;

// The address byte of an SPI transaction: bit 7 set writes, clear reads.
constexpr std::uint8_t WriteAccess = 0x80;

// RegOpMode fields.
constexpr std::uint8_t LongRangeMode = 0x80;      // LoRa instead of FSK/OOK
constexpr std::uint8_t LowFrequencyModeOn = 0x08; // band below 525 MHz
constexpr std::uint8_t ModeMask = 0x07;
constexpr std::uint8_t ModeSleep = 0x00;
constexpr std::uint8_t ModeStandby = 0x01;
constexpr std::uint8_t ModeTransmit = 0x03;
constexpr std::uint8_t ModeReceiveContinuous = 0x05;

constexpr std::uint8_t OpModeLoRa(std::uint8_t mode) {
    return LongRangeMode | LowFrequencyModeOn | mode;
}

// RegIrqFlags bits; every flag clears when written with 1.
constexpr std::uint8_t IrqRxDone = 0x40;
constexpr std::uint8_t IrqPayloadCrcError = 0x20;
constexpr std::uint8_t IrqValidHeader = 0x10;
constexpr std::uint8_t IrqTxDone = 0x08;
constexpr std::uint8_t IrqClearAll = 0xFF;

// The version register of a supported chip.
constexpr std::uint8_t SupportedVersion = 0x12;

} // namespace sx127x
