// Port-byte encoding of SPI traffic on the bit-bang pins, and decoding of the sampled levels.
#include "PinSpi.h"

#include "Sx127x.h"

namespace pins {

namespace {
std::uint8_t high(std::uint8_t pinBase) {
    return static_cast<std::uint8_t>(pinBase | ChipSelect);
}
} // namespace

void Spi_ShiftByte(std::uint8_t* buffer, std::uint16_t& index, std::uint8_t value, std::uint8_t pinBase) {
    for (int bit = 7; bit >= 0; --bit) {
        const std::uint8_t data = ((value >> bit) & 1) ? SpiDataOut : 0;
        // Data settles, the clock rises (the radio takes the bit), the clock falls.
        buffer[index++] = static_cast<std::uint8_t>(pinBase | data);
        buffer[index++] = static_cast<std::uint8_t>(pinBase | data | SpiClock);
        buffer[index++] = static_cast<std::uint8_t>(pinBase | data);
    }
}

void Spi_Select(std::uint8_t* buffer, std::uint16_t& index, std::uint8_t pinBase) {
    buffer[index++] = high(pinBase);
    buffer[index++] = high(pinBase);
    buffer[index++] = high(pinBase);
    buffer[index++] = pinBase;
    buffer[index++] = pinBase;
}

void Spi_Deselect(std::uint8_t* buffer, std::uint16_t& index, std::uint8_t pinBase) {
    buffer[index++] = high(pinBase);
    buffer[index++] = high(pinBase);
    buffer[index++] = high(pinBase);
}

void Radio_AppendWrite(std::uint8_t* buffer, std::uint16_t& index, std::uint8_t reg, std::uint8_t value,
                       std::uint8_t pinBase) {
    Spi_Select(buffer, index, pinBase);
    Spi_ShiftByte(buffer, index, static_cast<std::uint8_t>(reg | sx127x::WriteAccess), pinBase);
    Spi_ShiftByte(buffer, index, value, pinBase);
    Spi_Deselect(buffer, index, pinBase);
}

void Radio_AppendRead(std::uint8_t* buffer, std::uint16_t& index, std::uint8_t reg, std::uint8_t pinBase) {
    Spi_Select(buffer, index, pinBase);
    Spi_ShiftByte(buffer, index, static_cast<std::uint8_t>(reg & ~sx127x::WriteAccess), pinBase);
    Spi_ShiftByte(buffer, index, 0x00, pinBase);
    Spi_Deselect(buffer, index, pinBase);
}

std::size_t decodeSamples(std::uint8_t* buffer, std::size_t count) {
    std::size_t decoded = 0;
    // The last sample of group g sits at FirstSamplePosition + 24g + 21; stop before it leaves the data.
    for (std::size_t start = FirstSamplePosition; start + 7 * PortBytesPerBit < count;
         start += PortBytesPerSpiByte) {
        std::uint8_t value = 0;
        for (std::size_t k = 0; k < 8; ++k) {
            value = static_cast<std::uint8_t>(value << 1);
            if (buffer[start + k * PortBytesPerBit] & SpiDataIn) value |= 1;
        }
        // Writing byte g never overtakes a sample still to be read (g < 7 + 24g).
        buffer[decoded++] = value;
    }
    return decoded;
}

} // namespace pins
