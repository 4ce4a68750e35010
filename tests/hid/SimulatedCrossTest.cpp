// The simulated cross reads and answers frames with a codec of its own. Here its frames are pinned
// byte for byte at the report level, so that it cannot drift together with the program's encoder:
// a fault in both would otherwise pass every link, sending and upgrade test.
#include "SimulatedCross.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

TEST(SimulatedCross, ReadsAndAnswersFramesByteForByte) {
    using Reply = SimulatedCross::Reply;
    struct Case {
        const char* about;
        const char* host; // the frame the program writes
        Reply reply;
        const char* address;
        int command;
        const char* payload;
        const char* answer; // the reply frame the cross sends back
    };
    const Case cases[] = {
        {"closing frame, acknowledged", "7E 01 41 42 31 32 33 2D 34 35 36 37 D7 00 00 B7 40 7E", Reply::Ack,
         "AB123-4567", 0xD7, "", "7E 02 41 42 31 32 33 2D 34 35 36 37 D7 00 01 00 47 28 7E"},
        {"U in the address stuffed both ways, refused",
         "7E 01 41 7D E3 31 32 33 2D 34 35 36 37 C2 00 01 03 EF 30 7E", Reply::Refuse, "AU123-4567", 0xC2,
         "03", "7E 02 41 7D E3 31 32 33 2D 34 35 36 37 C2 00 01 01 2C 57 7E"},
        {"version query to the broadcast address", "7E 01 46 46 46 46 46 46 46 46 46 46 D3 00 01 00 0D 14 7E",
         Reply::Ack, "FFFFFFFFFF", 0xD3, "00",
         "7E 02 46 46 46 46 46 46 46 46 46 46 D3 00 04 01 02 03 04 A3 C0 7E"},
        {"a reply whose CRC holds a delimiter", "7E 01 41 42 31 32 33 2D 34 35 36 37 C3 00 01 03 45 38 7E",
         Reply::Ack, "AB123-4567", 0xC3, "03", "7E 02 41 42 31 32 33 2D 34 35 36 37 C3 00 01 00 96 7D E2 7E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        SimulatedCross sim;
        sim.setClock([] { return std::int64_t{0}; });
        sim.setVersionBytes({0x01, 0x02, 0x03, 0x04});
        sim.queueReplies({c.reply});
        auto handle = sim.open(sim.crossPath());
        ASSERT_NE(handle, nullptr);

        QByteArray report = QByteArray(1, '\0') + hex(c.host);
        report.append(65 - report.size(), '\0');
        ASSERT_EQ(handle->write(report), 65);

        const std::vector<SimulatedCross::Command> got = sim.commands();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].wire, hex(c.host));
        EXPECT_EQ(got[0].direction, 0x01);
        EXPECT_EQ(got[0].address, QByteArray(c.address));
        EXPECT_EQ(got[0].command, c.command);
        EXPECT_EQ(got[0].payload, hex(c.payload));
        EXPECT_TRUE(got[0].crcOk);

        QByteArray answer;
        ASSERT_EQ(handle->read(answer, 0), 64);
        QByteArray expected = hex(c.answer);
        expected.append(64 - expected.size(), '\0');
        EXPECT_EQ(answer.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    }
}

TEST(SimulatedCross, LeavesAFrameWithAWrongCrcOrLengthUnanswered) {
    const char* frames[] = {
        "7E 01 41 42 31 32 33 2D 34 35 36 37 D7 00 00 B7 41 7E",    // CRC off by one
        "7E 01 41 42 31 32 33 2D 34 35 36 37 C2 00 02 03 33 8C 7E", // length counts a byte too many
        "7E 01 41 42 31 32 33 2D 34 35 36 37 D7 00 00 7E",          // cut short
    };
    for (const char* frame : frames) {
        SCOPED_TRACE(frame);
        SimulatedCross sim;
        sim.setClock([] { return std::int64_t{0}; });
        auto handle = sim.open(sim.crossPath());
        ASSERT_NE(handle, nullptr);
        QByteArray report = QByteArray(1, '\0') + hex(frame);
        report.append(65 - report.size(), '\0');
        handle->write(report);
        ASSERT_EQ(sim.commands().size(), 1u);
        EXPECT_FALSE(sim.commands()[0].crcOk);
        EXPECT_EQ(sim.reportsWaiting(), 0u);
    }
}

} // namespace
