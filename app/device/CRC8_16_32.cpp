/*
 * Computes a 16-bit CRC bit by bit, the caller carrying the value from byte to byte.
 */
#include "CRC8_16_32.h"

namespace CRC8_16_32 {

std::uint16_t Crc16Polynomial = DefaultCrc16Polynomial;

void InitCrcUnit() {
    Crc16Polynomial = DefaultCrc16Polynomial;
}

std::uint16_t Crc16Update(std::uint8_t data, std::uint16_t crc, std::uint16_t polynomial) {
    unsigned c = crc ^ (unsigned(data) << 8);
    for (int i = 0; i < 8; ++i)
        c = (c & 0x8000u) ? (c << 1) ^ polynomial : (c << 1);
    // Drops the bits shifted past 16: byte 0x01 on crc 0 with 0x1021 gives 0x1021.
    return static_cast<std::uint16_t>(c & 0xFFFFu);
}

} // namespace CRC8_16_32
