// Port bytes of SPI transactions on the bit-bang pins, and decoding of sampled levels.
#include "PinSpi.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(PinLayer, RegisterWriteMatchesTheWorkedExample) {
    // RegOpMode (0x01) := 0x89 with both control outputs high.
    const Bytes expected = {
        0x4A, 0x4A, 0x4A, 0x48, 0x48,                                                             //
        0x49, 0x4D, 0x49, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, // 0x81
        0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x49, 0x4D, 0x49,                                     //
        0x49, 0x4D, 0x49, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x49, 0x4D, 0x49, // 0x89
        0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x49, 0x4D, 0x49,                                     //
        0x4A, 0x4A, 0x4A};
    Bytes buffer(64, 0);
    std::uint16_t index = 0;
    pins::Radio_AppendWrite(buffer.data(), index, 0x01, 0x89, 0x48);
    ASSERT_EQ(index, 56);
    buffer.resize(index);
    EXPECT_EQ(buffer, expected);
}

TEST(PinLayer, ControlLevelsRideOnEveryPortByte) {
    for (std::uint8_t base : {std::uint8_t{0x08}, std::uint8_t{0x40}}) {
        Bytes buffer(56, 0);
        std::uint16_t index = 0;
        pins::Radio_AppendRead(buffer.data(), index, 0x12, base);
        ASSERT_EQ(index, 56);
        EXPECT_EQ(buffer[0], base | 0x02);
        EXPECT_EQ(buffer[3], base);
        for (std::uint8_t b : buffer)
            EXPECT_EQ(b & 0x48, base);
        // Bit 3 of 0x12 (a 1) in the address byte: data, clock high, clock low.
        EXPECT_EQ(buffer[5 + 3 * 3], base | 0x01);
        EXPECT_EQ(buffer[5 + 3 * 3 + 1], base | 0x05);
        EXPECT_EQ(buffer[5 + 3 * 3 + 2], base | 0x01);
    }
}

TEST(PinLayer, DecodesTheRegisterValueFromTheSampledDataLine) {
    Bytes samples(56, 0x48);
    const std::uint8_t value = 0x12;
    for (int k = 0; k < 8; ++k)
        if (value & (0x80 >> k)) samples[7 + 24 + 3 * k] |= 0x10;
    // Levels one byte off the grid must not leak in.
    samples[7 + 24 + 1] |= 0x10;
    EXPECT_EQ(pins::decodeSamples(samples.data(), samples.size()), 2u);
    EXPECT_EQ(samples[1], 0x12);
}

TEST(PinLayer, DecodingStaysWithinTheTransferredBytes) {
    // Exactly-sized heap blocks: reading one byte past the transfer is an AddressSanitizer error.
    const struct {
        std::size_t count;
        std::size_t decoded;
    } cases[] = {{56, 2}, {224, 9}, {280, 11}, {922, 38}, {1456, 60}, {6368, 265}, {152 + 24 * 255, 261},
                 {52, 1}}; // group 1's last sample would sit exactly at the end
    for (const auto& c : cases) {
        auto block = std::make_unique<std::uint8_t[]>(c.count);
        std::fill(block.get(), block.get() + c.count, std::uint8_t{0x10});
        EXPECT_EQ(pins::decodeSamples(block.get(), c.count), c.decoded) << c.count;
        EXPECT_EQ(block[0], 0xFF);
    }
}

} // namespace
