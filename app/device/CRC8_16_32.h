// CRC-16/XMODEM as the sign checks it: polynomial 0x1021, initial value 0, MSB first, no final XOR.
#pragma once

#include <cstdint>

namespace CRC8_16_32 {

// The polynomial the frame builder hands to Crc16Update; set once at start-up.
extern std::uint16_t Crc16Polynomial;
inline constexpr std::uint16_t DefaultCrc16Polynomial = 0x1021;

// Sets the polynomial to its default; part of the start-up sequence.
void InitCrcUnit();

// Feeds one byte into the CRC so far.
std::uint16_t Crc16Update(std::uint8_t data, std::uint16_t crc, std::uint16_t polynomial);

} // namespace CRC8_16_32
