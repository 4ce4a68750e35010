// Device replies: unstuffing any bytes answers, stuffing undoes it, and a frame built for any
// payload unstuffs to the bytes it was built from with a matching check sum. Both directions agree
// byte for byte with the test support's own frame codec, written apart from the program's.
#include "CrossFrames.h"
#include "FrameProtocol.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return -1;
    // The whole input is a report as it came from the device; its last byte picks a command.
    const std::uint8_t command = size ? data[size - 1] : 0;
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));

    // Any report, as the link reads it.
    const QByteArray unstuffed = Protocol::Escape_Anti(raw);
    if (unstuffed.size() > raw.size()) Fuzz::Fail("unstuffing made a frame longer");
    Protocol::FrameCrc(unstuffed);

    // Stuffing and unstuffing are inverse on whole frames.
    const QByteArray frame =
        QByteArray(1, char(Protocol::FrameDelimiter)) + raw + char(Protocol::FrameDelimiter);
    if (Protocol::Escape_Anti(Protocol::Escape(frame)) != frame)
        Fuzz::Fail("unstuffing does not undo stuffing");
    if (Protocol::Escape(frame) != CrossFrames::Stuff(frame)) Fuzz::Fail("stuffing differs from the cross's");
    if (unstuffed != CrossFrames::Unstuff(raw)) Fuzz::Fail("unstuffing differs from the cross's");

    // A frame built for a payload carries it, its length and its check sum.
    const QByteArray payload = raw.left(1000);
    const auto cmd =
        static_cast<TProgramSendCmd>(command % (int(TProgramSendCmd::TCmd_TransportAnmiFrame) + 1));
    const QByteArray built = Protocol::Decode(payload, cmd, TProgramSendDirection::TPC2Device, "AB123-4567");
    if (built !=
        CrossFrames::Encode(CrossFrames::FromHost, "AB123-4567", Protocol::GetCmd2Byte(cmd), payload))
        Fuzz::Fail("a built frame differs from the cross's encoding");
    const QByteArray u = Protocol::Escape_Anti(built);
    if (u.size() != payload.size() + Protocol::FrameOverhead) Fuzz::Fail("a built frame of the wrong length");
    if (u.mid(Protocol::PayloadOffset, payload.size()) != payload)
        Fuzz::Fail("a built frame lost its payload");
    const std::uint16_t crc = Protocol::FrameCrc(u.mid(1, u.size() - 4));
    if (std::uint8_t(u[u.size() - 3]) != (crc >> 8) || std::uint8_t(u[u.size() - 2]) != (crc & 0xFF))
        Fuzz::Fail("a built frame with a wrong check sum");

    // The reply check reads any report without going past it, and a reply it reads holds its status.
    const Protocol::FrameIdentity sent{command, "AB123-4567"};
    const Protocol::ReplyCheck check = Protocol::CheckReply(raw, sent);
    using Outcome = Protocol::ReplyCheck::Outcome;
    if (check.Result == Outcome::Answers || check.Result == Outcome::OtherFrame) {
        if (check.Reply.size() <= Protocol::PayloadOffset) Fuzz::Fail("a reply read without its status byte");
        check.status();
        if (check.Result == Outcome::Answers && std::uint8_t(check.Reply[Protocol::CommandOffset]) != command)
            Fuzz::Fail("a reply to another command taken as the answer");
    }
    // The sign's reply to that frame, whatever its payload, answers it.
    const QByteArray reply = Protocol::Decode(payload.isEmpty() ? QByteArray(1, '\0') : payload, cmd,
                                              TProgramSendDirection::TDevice2PC, "AB123-4567");
    if (!Protocol::CheckReply(reply, Protocol::IdentityOf(reply)).answers())
        Fuzz::Fail("a sound reply not read");
    return 0;
}
