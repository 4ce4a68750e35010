// Frames byte for byte: command bytes, CRC, stuffing and unstuffing.
#include "FrameProtocol.h"
#include "CRC8_16_32.h"

#include <gtest/gtest.h>

using namespace Protocol;
using Cmd = TProgramSendCmd;

namespace {
// Blanks only group the digits for reading. A zero byte is written as the two characters 00, so it
// cannot end the C string early.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
// Used on both sides of a comparison, so letter case and spacing cannot differ and a failure
// prints readable bytes.
QByteArray toHex(const QByteArray& b) {
    return b.toHex(' ').toUpper();
}
} // namespace

// 31C3 is the published check value of CRC-16/XMODEM for the digits 1 to 9. The empty input gives
// the start value 0000, so nothing is added at the end.
TEST(Crc16, CheckValueOfXmodem) {
    EXPECT_EQ(FrameCrc(QByteArray("123456789")), 0x31C3);
    EXPECT_EQ(FrameCrc(QByteArray()), 0x0000);
}

// The polynomial is shared by every CRC in the program. InitCrcUnit puts the default back before
// the checks, and the last line proves it did; otherwise later tests would compute wrong sums.
TEST(Crc16, UsesTheConfiguredPolynomial) {
    CRC8_16_32::Crc16Polynomial = 0x8005;
    const auto other = FrameCrc(QByteArray("123456789"));
    CRC8_16_32::InitCrcUnit();
    EXPECT_NE(other, 0x31C3);
    EXPECT_EQ(FrameCrc(QByteArray("123456789")), 0x31C3);
}

TEST(CommandBytes, EveryCommandHasItsByte) {
    const std::pair<Cmd, int> table[] = {
        {Cmd::TCmd_SyncTime, 0xC1},
        {Cmd::TCmd_Nor_Bright, 0xC2},
        {Cmd::TCmd_Spe_Bright, 0xC3},
        {Cmd::TCmd_Nor_WorkingHour, 0xC4},
        {Cmd::TCmd_Spe_WorkingHour, 0xC5},
        {Cmd::TCmd_Nor_PowerOnTime, 0xC6},
        {Cmd::TCmd_Nor_PowerOffTime, 0xC7},
        {Cmd::TCmd_Program, 0xC8},
        {Cmd::TCmd_MasterSN, 0xC9},
        {Cmd::TCmd_TempCorrect, 0xCA},
        {Cmd::TCmd_ShowSNAndSoftVersion, 0xCB},
        {Cmd::TCmd_ShowHardVersion, 0xD3},
        {Cmd::TCmd_TransportFirmware, 0xD4},
        {Cmd::TCmd_UpgradeFirmware, 0xD5},
        {Cmd::TCmd_none, 0x00},
        {Cmd::TCmd_Over, 0xD7},
        {Cmd::TCom_Contour, 0xD8},
        {Cmd::TCmd_TransportAnmiFrame, 0xE7},
    };
    for (const auto& [cmd, byte] : table)
        EXPECT_EQ(GetCmd2Byte(cmd), byte) << int(cmd);
    // A number meant to match no command gives 00, the same byte as TCmd_none.
    EXPECT_EQ(GetCmd2Byte(static_cast<Cmd>(200)), 0x00);
}

// The serial is plain text, while payload and wire are hex digits. The name becomes part of the
// test name, so it must be unique and made of letters, digits or underscores.
struct FrameCase {
    const char* name;
    Cmd cmd;
    const char* serial;
    const char* payload;
    const char* wire;
};

class KnownFrames : public ::testing::TestWithParam<FrameCase> {};

// Decode builds a frame: 7E, direction, ten address characters, command, two length bytes,
// payload, two CRC bytes, 7E. Without payload or stuffing that makes 18 bytes.
TEST_P(KnownFrames, DecodeGivesTheExactWireBytes) {
    const FrameCase& c = GetParam();
    const QByteArray frame =
        Decode(hex(c.payload), c.cmd, TProgramSendDirection::TPC2Device, QByteArray(c.serial));
    EXPECT_EQ(toHex(frame), toHex(hex(c.wire)));
}

TEST_P(KnownFrames, UnstuffingGivesBackTheFrameWithAValidCrc) {
    const FrameCase& c = GetParam();
    const QByteArray plain = Escape_Anti(hex(c.wire));
    // Stops here on a short result, because the reads below index into the frame.
    ASSERT_GE(plain.size(), FrameOverhead);
    EXPECT_EQ(plain.mid(2, 10), QByteArray(c.serial));
    // The length goes high byte first. The quint8 casts matter: a plain char such as A5 may be
    // negative and would spoil the sum.
    const int n = (quint8(plain[LengthOffset]) << 8) | quint8(plain[LengthOffset + 1]);
    EXPECT_EQ(plain.mid(PayloadOffset, n), hex(c.payload));
    const std::uint16_t crc = (quint8(plain[PayloadOffset + n]) << 8) | quint8(plain[PayloadOffset + n + 1]);
    // The sum covers direction (1), address (10), command (1), length (2) and payload, hence 14 +
    // n bytes from offset 1. It is taken over the unstuffed bytes, so a "U" counts as 55 and not
    // as 7D E3.
    EXPECT_EQ(crc, FrameCrc(plain.mid(1, 14 + n)));
}

// The "U" (55) in the second serial goes out as 7D E3, which makes that frame one byte longer. The
// broadcast address is ten letters F (46), not FF bytes, so it is not stuffed.
INSTANTIATE_TEST_SUITE_P(
    Frames, KnownFrames,
    ::testing::Values(FrameCase{"over", Cmd::TCmd_Over, "AB123-4567", "",
                                "7E 01 41 42 31 32 33 2D 34 35 36 37 D7 00 00 B7 40 7E"},
                      FrameCase{"serialWithU", Cmd::TCmd_Over, "AU123-4567", "",
                                "7E 01 41 7D E3 31 32 33 2D 34 35 36 37 D7 00 00 88 5B 7E"},
                      FrameCase{"brightness", Cmd::TCmd_Nor_Bright, "AB123-4567", "03",
                                "7E 01 41 42 31 32 33 2D 34 35 36 37 C2 00 01 03 33 8C 7E"},
                      FrameCase{"broadcastAddress", Cmd::TCmd_ShowHardVersion, "FFFFFFFFFF", "00",
                                "7E 01 46 46 46 46 46 46 46 46 46 46 D3 00 01 00 0D 14 7E"}),
    [](const auto& info) { return std::string(info.param.name); });

// 7D is in the table because it marks a stuffed byte; sent raw, it would swallow the byte after
// it. For 7E the input is three delimiters in a row, and only the middle one may change.
TEST(Stuffing, EachSpecialByteBecomesTwoBytes) {
    const std::pair<int, int> table[] = {{0x7D, 0xE1}, {0x7E, 0xE2}, {0x55, 0xE3}, {0xFF, 0xE4},
                                         {0xF0, 0xE5}, {0xA5, 0xE6}, {0xA6, 0xE7}};
    for (const auto& [raw, code] : table) {
        const QByteArray in = QByteArray("\x7E", 1) + char(raw) + QByteArray("\x7E", 1);
        const QByteArray out = Escape(in);
        EXPECT_EQ(toHex(out), toHex(QByteArray("\x7E\x7D", 2) + char(code) + QByteArray("\x7E", 1))) << raw;
        EXPECT_EQ(Escape_Anti(out), in);
    }
    // The codes themselves, and every other byte, pass unchanged.
    const QByteArray codes = hex("7E E1 E2 E3 E4 E5 E6 E7 00 54 56 7E");
    // E1 to E7 mean something only right after 7D, so they need no stuffing of their own.
    EXPECT_EQ(Escape(codes), codes);
}

// With no byte or a single one there is no inside to stuff; the first byte is then also the last
// and must come through once.
TEST(Stuffing, DelimitersAtTheEndsAreKept) {
    EXPECT_EQ(Escape(QByteArray()), QByteArray());
    EXPECT_EQ(Escape(hex("7E")), hex("7E"));
    EXPECT_EQ(Escape_Anti(hex("7E")), hex("7E"));
    // An unknown escape code unstuffs to 00.
    EXPECT_EQ(Escape_Anti(hex("7E 7D 12 7E")), hex("7E 00 7E"));
}

TEST(Stuffing, FrameWithSpecialBytesInPayloadAndCrcRoundTrips) {
    // A payload made of every byte value: the frame on the wire has no inner delimiter.
    QByteArray payload;
    for (int i = 0; i < 256; ++i)
        payload.append(char(i));
    const QByteArray wire = Decode(payload, Cmd::TCmd_TransportFirmware, TProgramSendDirection::TPC2Device,
                                   QByteArray("QX207-0001"));
    // The payload holds each of the seven special bytes once, so the wire grows by at least seven.
    // The CRC may add more, hence no exact size.
    EXPECT_GT(wire.size(), FrameOverhead + payload.size());
    // Leaves out the first and last byte, the two real delimiters.
    EXPECT_EQ(wire.mid(1, wire.size() - 2).count('\x7E'), 0);
    const QByteArray plain = Escape_Anti(wire);
    EXPECT_EQ(plain.size(), FrameOverhead + payload.size());
    EXPECT_EQ(plain.mid(PayloadOffset, payload.size()), payload);
    // 256 payload bytes are 0100 in hex: 01 first, then 00.
    EXPECT_EQ(plain[LengthOffset], char(0x01));
    EXPECT_EQ(plain[LengthOffset + 1], char(0x00));
}

TEST(Direction, DeviceToPcCarriesTwo) {
    const QByteArray f =
        Decode({}, Cmd::TCmd_Over, TProgramSendDirection::TDevice2PC, QByteArray("AB123-4567"));
    // Nothing before offset 1 can be stuffed, so the direction can be read straight from the wire.
    EXPECT_EQ(f[1], char(2));
}

TEST(Stuffing, LengthFieldIsStuffedLikeAnyOtherByte) {
    // 165 payload bytes: the length 00 A5 goes out as 00 7D E6.
    const QByteArray payload(0xA5, '\x01');
    const QByteArray wire =
        Decode(payload, Cmd::TCmd_Program, TProgramSendDirection::TPC2Device, QByteArray("AB123-4567"));
    // LengthOffset holds on the wire here only because nothing in this address is stuffed.
    EXPECT_EQ(toHex(wire.mid(LengthOffset, 3)), "00 7D E6");
    const QByteArray plain = Escape_Anti(wire);
    EXPECT_EQ(toHex(plain.mid(LengthOffset, 2)), "00 A5");
    EXPECT_EQ(plain.size(), FrameOverhead + payload.size());
}

// The reply check alone: what one input report is to the frame the host sent.
TEST(ReplyCheck, EachReportGetsItsOutcome) {
    using Outcome = ReplyCheck::Outcome;
    const QByteArray serial = "AU123-4567"; // the "U" is stuffed in every frame to it
    // The identity must hold the unstuffed address, or it could not equal the serial with its "U".
    const FrameIdentity sent =
        IdentityOf(Decode(hex("03"), Cmd::TCmd_Nor_Bright, TProgramSendDirection::TPC2Device, serial));
    ASSERT_EQ(sent.Command, 0xC2);
    ASSERT_EQ(sent.Address, serial);
    // Builds a device frame and adds 20 zero bytes, as a report is longer than the frame in it.
    // The check has to stop at the closing 7E.
    const auto reply = [](const QByteArray& status, Cmd cmd, const QByteArray& address) {
        return Decode(status, cmd, TProgramSendDirection::TDevice2PC, address) + QByteArray(20, '\0');
    };
    QByteArray brokenSum = reply(hex("00"), Cmd::TCmd_Nor_Bright, serial);
    // The status is at 16 and not 15, because the stuffed "U" takes two places on the wire.
    brokenSum[16] = char(brokenSum[16] ^ 0x01); // the status changed after the check sum was made
    const QByteArray ok = reply(hex("00"), Cmd::TCmd_Nor_Bright, serial);
    struct Case {
        const char* name;
        QByteArray report;
        FrameIdentity frame;
        Outcome outcome;
        int status; // of the reply, when one is read
    };
    // A sound reply to something else still has its status read, so the OtherFrame rows expect 00.
    // The echo differs from a good reply by its direction and the sum over it.
    const Case cases[] = {
        {"its acknowledgement", ok, sent, Outcome::Answers, 0x00},
        {"its refusal", reply(hex("01"), Cmd::TCmd_Nor_Bright, serial), sent, Outcome::Answers, 0x01},
        {"any cross, to a broadcast frame", ok, {0xC2, BroadcastAddress}, Outcome::Answers, 0x00},
        {"padding", QByteArray(64, '\0'), sent, Outcome::NoFrame, -1},
        {"a frame cut short", ok.left(12), sent, Outcome::Unsound, -1},
        {"no status byte", reply({}, Cmd::TCmd_Nor_Bright, serial), sent, Outcome::Unsound, -1},
        {"a broken check sum", brokenSum, sent, Outcome::Unsound, -1},
        {"the host's own frame echoed",
         Decode(hex("00"), Cmd::TCmd_Nor_Bright, TProgramSendDirection::TPC2Device, serial), sent,
         Outcome::Unsound, -1},
        {"another command", reply(hex("00"), Cmd::TCmd_Over, serial), sent, Outcome::OtherFrame, 0x00},
        {"another cross", reply(hex("00"), Cmd::TCmd_Nor_Bright, "AB123-4567"), sent, Outcome::OtherFrame,
         0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplyCheck check = CheckReply(c.report, c.frame);
        EXPECT_EQ(check.Result, c.outcome);
        EXPECT_EQ(check.answers(), c.outcome == Outcome::Answers);
        // Everything but a reply and padding says why it answers nothing.
        EXPECT_EQ(check.Why.isEmpty(), c.outcome == Outcome::Answers || c.outcome == Outcome::NoFrame);
        // -1 marks the rows where no status was read, so there is none to compare.
        if (c.status >= 0) {
            EXPECT_EQ(check.status(), c.status);
        }
    }
}
