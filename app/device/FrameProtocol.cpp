/*
 * Builds the frames sent to the sign and reads the reports it sends back. Decode lays out the raw
 * frame, adds the check sum and passes the whole through Escape. CheckReply goes the other way: it
 * unstuffs with Escape_Anti, tests the frame step by step and compares it with the identity that
 * IdentityOf took from a sent frame. The check sum covers raw bytes, so stuffing comes last when
 * writing and unstuffing first when reading. No state is kept between calls.
 */
#include "FrameProtocol.h"

#include "CRC8_16_32.h"
#include "Serials.h"

namespace Protocol {
namespace {

struct StuffCode {
    std::uint8_t raw;
    std::uint8_t code;
};
// No code equals a raw value in the table, so a stuffed frame holds 7E only at its two ends;
// CheckReply finds the end of a frame by that. 7D has its own entry because a bare one would be
// read as an escape.
constexpr StuffCode kStuffTable[] = {
    {0x7D, 0xE1}, {0x7E, 0xE2}, {0x55, 0xE3}, {0xFF, 0xE4}, {0xF0, 0xE5}, {0xA5, 0xE6}, {0xA6, 0xE7},
};

// The result is an int so that -1, for a byte that needs no stuffing, cannot be mistaken for a
// code.
int stuffCodeOf(std::uint8_t b) {
    for (const auto& s : kStuffTable)
        if (s.raw == b) return s.code;
    return -1;
}

std::uint8_t rawOfCode(std::uint8_t code) {
    for (const auto& s : kStuffTable)
        if (s.code == code) return s.raw;
    return 0x00; // an unknown code unstuffs to 00
}

} // namespace

std::uint8_t GetCmd2Byte(TProgramSendCmd Cmd) {
    switch (Cmd) {
    case TProgramSendCmd::TCmd_SyncTime:
        return 0xC1;
    case TProgramSendCmd::TCmd_Nor_Bright:
        return 0xC2;
    case TProgramSendCmd::TCmd_Spe_Bright:
        return 0xC3;
    case TProgramSendCmd::TCmd_Nor_WorkingHour:
        return 0xC4;
    case TProgramSendCmd::TCmd_Spe_WorkingHour:
        return 0xC5;
    case TProgramSendCmd::TCmd_Nor_PowerOnTime:
        return 0xC6;
    case TProgramSendCmd::TCmd_Nor_PowerOffTime:
        return 0xC7;
    case TProgramSendCmd::TCmd_Program:
        return 0xC8;
    case TProgramSendCmd::TCmd_MasterSN:
        return 0xC9;
    case TProgramSendCmd::TCmd_TempCorrect:
        return 0xCA;
    case TProgramSendCmd::TCmd_ShowSNAndSoftVersion:
        return 0xCB;
    case TProgramSendCmd::TCmd_ShowHardVersion:
        // CrossHidLink.cpp compares replies with its own constant for this value; the two must
        // stay equal.
        return 0xD3;
    case TProgramSendCmd::TCmd_TransportFirmware:
        return 0xD4;
    case TProgramSendCmd::TCmd_UpgradeFirmware:
        return 0xD5;
    case TProgramSendCmd::TCmd_none:
        return 0x00;
    case TProgramSendCmd::TCmd_Over:
        return 0xD7;
    case TProgramSendCmd::TCom_Contour:
        return 0xD8;
    case TProgramSendCmd::TCmd_TransportAnmiFrame:
        return 0xE7;
    }
    // Reached only by a value outside the cases above, such as a number cast to the enum.
    return 0x00;
}

std::uint16_t FrameCrc(const QByteArray& body) {
    std::uint16_t crc = 0;
    for (char c : body)
        crc = CRC8_16_32::Crc16Update(static_cast<std::uint8_t>(c), crc, CRC8_16_32::Crc16Polynomial);
    return crc;
}

QByteArray Decode(const QByteArray& PData, TProgramSendCmd Cmd, TProgramSendDirection Dir,
                  const QByteArray& SN) {
    QByteArray frame;
    // FrameOverhead already counts a serial of the normal length, so only the difference is added:
    // a normal serial and one payload byte give 18 + 0 + 1 = 19.
    frame.reserve(FrameOverhead + SN.size() - Serials::Length + PData.size());
    frame.append(char(FrameDelimiter));
    frame.append(char(static_cast<std::uint8_t>(Dir) + 1));
    // SN must be exactly Serials::Length bytes, because readers find the command and length at
    // fixed offsets.
    frame.append(SN);
    frame.append(char(GetCmd2Byte(Cmd)));
    // The length field holds the low 16 bits; no payload of the protocol comes near that.
    const auto n = static_cast<std::uint16_t>(PData.size());
    // The raw payload is counted, before stuffing: 300 bytes are written as 01 2C.
    frame.append(char(n >> 8));
    frame.append(char(n & 0xFF));
    frame.append(PData);
    const std::uint16_t crc = FrameCrc(frame.mid(1));
    frame.append(char(crc >> 8));
    frame.append(char(crc & 0xFF));
    frame.append(char(FrameDelimiter));
    return Escape(frame);
}

QByteArray Escape(const QByteArray& SourceByte) {
    const qsizetype n = SourceByte.size();
    QByteArray out;
    if (n == 0) return out;
    out.reserve(n + n / 4 + 2);
    out.append(SourceByte[0]);
    // The two ends are copied unchanged, so the delimiters survive: 7E 01 7D 7E becomes 7E 01 7D
    // E1 7E.
    for (qsizetype i = 1; i + 1 < n; ++i) {
        const auto b = static_cast<std::uint8_t>(SourceByte[i]);
        const int code = stuffCodeOf(b);
        if (code >= 0) {
            out.append(char(EscapeByte));
            out.append(char(code));
        } else {
            out.append(char(b));
        }
    }
    if (n > 1) out.append(SourceByte[n - 1]);
    return out;
}

QByteArray Escape_Anti(const QByteArray& SourceStr) {
    const qsizetype n = SourceStr.size();
    QByteArray out;
    if (n == 0) return out;
    out.reserve(n);
    out.append(SourceStr[0]);
    bool pending = false;
    for (qsizetype i = 1; i + 1 < n; ++i) {
        const auto b = static_cast<std::uint8_t>(SourceStr[i]);
        // The escape byte is held back until its code arrives. A repeated 7D leaves the flag set,
        // so 7D 7D E1 gives one 7D.
        if (b == EscapeByte) {
            pending = true;
        } else if (pending) {
            out.append(char(rawOfCode(b)));
            pending = false;
        } else {
            out.append(char(b));
        }
    }
    if (n > 1) out.append(SourceStr[n - 1]);
    return out;
}

FrameIdentity IdentityOf(const QByteArray& stuffedFrame) {
    const QByteArray u = Escape_Anti(stuffedFrame);
    FrameIdentity id;
    // A frame too short to hold a command yields the default identity: command 00 and an empty
    // address.
    if (u.size() > CommandOffset) {
        id.Command = static_cast<std::uint8_t>(u[CommandOffset]);
        id.Address = u.mid(AddressOffset, Serials::Length);
    }
    return id;
}

ReplyCheck CheckReply(const QByteArray& report, const FrameIdentity& frame) {
    // The sign's replies carry a status byte: the shortest one has a one-byte payload.
    constexpr int MinReplySize = FrameOverhead + 1;
    constexpr std::uint8_t ReplyDirection = static_cast<std::uint8_t>(TProgramSendDirection::TDevice2PC) + 1;
    ReplyCheck check;
    if (report.isEmpty() || static_cast<std::uint8_t>(report[0]) != FrameDelimiter) return check;
    // Set ahead of the checks, so that each early return below reports an unsound frame.
    check.Result = ReplyCheck::Outcome::Unsound;
    // Whatever follows the closing 7E, such as the report's zero padding, is ignored.
    const qsizetype end = report.indexOf(char(FrameDelimiter), 1);
    if (end < 0) {
        check.Why = QStringLiteral("an incomplete frame");
        return check;
    }
    const QByteArray u = Escape_Anti(report.left(end + 1));
    const auto at = [&u](qsizetype i) { return static_cast<std::uint8_t>(u[i]); };
    // This must precede the reads below: it keeps their offsets inside the frame and guarantees
    // the byte that status() reads.
    if (u.size() < MinReplySize) {
        check.Why = QStringLiteral("a frame too short to be a reply");
        return check;
    }
    const int length = (at(LengthOffset) << 8) | at(LengthOffset + 1);
    if (u.size() != FrameOverhead + length) {
        check.Why = QStringLiteral("the frame's length field does not match its size");
        return check;
    }
    const std::uint16_t crc = std::uint16_t((at(u.size() - 3) << 8) | at(u.size() - 2));
    // Leaves out the opening 7E, the two check sum bytes and the closing 7E. In a 19-byte reply,
    // bytes 1 to 15 are summed and 16 and 17 hold the sum.
    if (FrameCrc(u.mid(1, u.size() - 4)) != crc) {
        check.Why = QStringLiteral("a broken check sum");
        return check;
    }
    if (at(1) != ReplyDirection) {
        check.Why = QStringLiteral("not a reply (direction %1)").arg(at(1));
        return check;
    }
    // The frame is sound from here on, so Reply is filled before the identity is compared; a reply
    // to another frame can then still be examined.
    check.Reply = u;
    check.Result = ReplyCheck::Outcome::OtherFrame;
    if (at(CommandOffset) != frame.Command) {
        check.Why = QStringLiteral("a reply to command %1 while %2 waits")
                        .arg(QString::number(at(CommandOffset), 16).toUpper(),
                             QString::number(frame.Command, 16).toUpper());
        return check;
    }
    const QByteArray address = u.mid(AddressOffset, Serials::Length);
    if (frame.Address != BroadcastAddress && address != frame.Address) {
        check.Why = QStringLiteral("a reply from %1 while %2 waits")
                        .arg(QString::fromLatin1(address), QString::fromLatin1(frame.Address));
        return check;
    }
    check.Result = ReplyCheck::Outcome::Answers;
    return check;
}

} // namespace Protocol
