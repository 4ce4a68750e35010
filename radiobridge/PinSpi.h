// The pin layer: how SPI bits, bytes and register transactions become the port bytes written to
// the FTDI chip in synchronous bit-bang mode, and how the sampled bytes decode back into SPI bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pins {

// FTDI data pins (bit n of a port byte drives pin Dn).
constexpr std::uint8_t SpiDataOut = 0x01;      // D0, to the radio
constexpr std::uint8_t ChipSelect = 0x02;      // D1, active low
constexpr std::uint8_t SpiClock = 0x04;        // D2, idle low
constexpr std::uint8_t ReceiveControl = 0x08;  // D3, low only while a received packet is read
constexpr std::uint8_t SpiDataIn = 0x10;       // D4, from the radio
constexpr std::uint8_t TransmitControl = 0x40; // D6, low only while sending

// Bit-bang direction mask: D0-D3 and D6 are outputs.
constexpr std::uint8_t OutputMask = SpiDataOut | ChipSelect | SpiClock | ReceiveControl | TransmitControl;

// Levels of the two control outputs in each phase of the link.
constexpr std::uint8_t PinBaseIdle = ReceiveControl | TransmitControl; // 0x48
constexpr std::uint8_t PinBaseSending = ReceiveControl;                // 0x08
constexpr std::uint8_t PinBaseReadingPacket = TransmitControl;         // 0x40

constexpr std::size_t PortBytesPerBit = 3;
constexpr std::size_t PortBytesPerSpiByte = 8 * PortBytesPerBit;
constexpr std::size_t SelectBytes = 5;   // H H H L L
constexpr std::size_t DeselectBytes = 3; // H H H
constexpr std::size_t RegisterTransactionBytes = SelectBytes + 2 * PortBytesPerSpiByte + DeselectBytes; // 56

// Where the decoding grid takes its first sample: the third port byte of the first bit,
// counted from the start of a transfer that begins with a select.
constexpr std::size_t FirstSamplePosition = SelectBytes + PortBytesPerBit - 1; // 7

// The largest transfer: one 250-byte packet with its seven transactions.
constexpr std::size_t TransferCapacity = 6368;

// Appends the 24 port bytes of one SPI byte, most significant bit first, and advances index.
void Spi_ShiftByte(std::uint8_t* buffer, std::uint16_t& index, std::uint8_t value, std::uint8_t pinBase);

// H H H L L: chip select high for three bytes, then low for two.
void Spi_Select(std::uint8_t* buffer, std::uint16_t& index, std::uint8_t pinBase);
// H H H: chip select high again.
void Spi_Deselect(std::uint8_t* buffer, std::uint16_t& index, std::uint8_t pinBase);

// One 56-byte register-write transaction.
void Radio_AppendWrite(std::uint8_t* buffer, std::uint16_t& index, std::uint8_t reg, std::uint8_t value,
                       std::uint8_t pinBase);
// One 56-byte register-read transaction; the radio shifts the value out during the second SPI byte.
void Radio_AppendRead(std::uint8_t* buffer, std::uint16_t& index, std::uint8_t reg, std::uint8_t pinBase);

// Decodes count sampled bytes in place: decoded byte g is built from the D4 levels of the samples
// at FirstSamplePosition + 24g + 3k, k = 0..7. Only groups whose eight samples all lie within count
// are decoded, so nothing past the transferred bytes is read. Returns the number of decoded bytes.
std::size_t decodeSamples(std::uint8_t* buffer, std::size_t count);

} // namespace pins
