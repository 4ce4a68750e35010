/*
 * Turns a send command into a payload and a framed message, and hands it to the link as a callback
 * that supplies the bytes for each try. Check runs the address and payload tests without sending,
 * so callers can refuse a whole sequence up front; Write repeats them for its own frame. The two
 * block senders build their payload first and then go through Write like other frames.
 * AckReceived, SendInProgress and the stop request are shared state, so a caller holds a started
 * Sequence around its writes.
 */
#include "SendRoad.h"

#include "FrameProtocol.h"

using Cmd = TProgramSendCmd;

// The text is compared before its conversion to Latin-1, so a character that conversion would
// replace cannot slip through. A default-constructed address fails here too, which makes Write
// refuse a command without one.
bool CrossAddress::CanAddress() const {
    return given_ && (Serials::IsValid(text_) || text_ == QString::fromLatin1(Serials::Broadcast));
}

CrossWriter::CrossWriter(Link link, std::function<void()> finished, Clock now)
    : link_(std::move(link)), finished_(std::move(finished)), now_(std::move(now)) {}

CrossWriter CrossWriter::On(CrossHidLink& link, Clock now) {
    // The QPointer becomes null when the link is destroyed; a writer that outlives it then reports
    // frames as unacknowledged instead of calling a dead object.
    QPointer<CrossHidLink> held(&link);
    return CrossWriter(
        [held](const FrameSource& frameForTry) { return held && held->WriteToLed(frameForTry); },
        [held] {
            if (held) held->FinishSequence();
        },
        std::move(now));
}

CrossWriter::Sequence::Sequence(const CrossWriter& writer, const Report& refused) : writer_(writer) {
    if (!claim_.Started() && refused) refused(TSendSequence::BusyText());
}

bool CrossWriter::RefuseWhileSending(const Report& report) {
    if (!TSendSequence::Running()) return false;
    if (report) report(TSendSequence::BusyText());
    return true;
}

// The body runs before the member claim_ is destroyed, so finished_ is called while this sequence
// still holds its claim. The writer is held by reference and must outlive the sequence.
CrossWriter::Sequence::~Sequence() {
    if (claim_.Started() && writer_.finished_) writer_.finished_();
}

Protocol::PayloadResult CrossWriter::Payload(const SendCommand& c) const {
    // Block payloads are built by the block functions and handed in whole.
    if (c.Cmd == Cmd::TCmd_TransportFirmware || c.Cmd == Cmd::TCmd_TransportAnmiFrame) {
        if (const QByteArray* block = std::get_if<QByteArray>(&c.Data))
            return Protocol::PayloadResult::success(*block);
        return Protocol::PayloadResult::failure(QStringLiteral("A block frame without its block."));
    }
    return Protocol::DataDecode(c.Data, c.Cmd, c.Argument, now_ ? now_() : QDateTime::currentDateTime());
}

SendResult CrossWriter::CheckAddress(const CrossAddress& address) {
    if (address.CanAddress()) return {};
    // Both values go into one arg() call, so a "%2" inside the address text is not taken for a
    // placeholder.
    return SendResult::Refused(
        NoticeTexts::Text(NoticeTexts::AddressNotSent).arg(address.Text(), QString::number(Serials::Length)));
}

SendResult CrossWriter::Check(const SendCommand& command) const {
    // A command without an address has only its payload checked, which lets a caller check one
    // payload once for many crosses.
    if (command.Serial.Given())
        if (SendResult address = CheckAddress(command.Serial); !address.Ok) return address;
    const Protocol::PayloadResult payload = Payload(command);
    return payload.ok() ? SendResult{} : SendResult::Refused(payload.Error);
}

bool CrossWriter::Write(const SendCommand& command, QString* error) const {
    // Asked to stop: nothing more goes out.
    if (TSendSequence::StopRequested()) return false;
    // A frame goes to a cross or to every cross, never to whatever an address that is none becomes.
    if (const SendResult address = CheckAddress(command.Serial); !address.Ok) {
        if (error) *error = address.Error;
        return false;
    }
    AckReceived = false;
    const Protocol::PayloadResult first = Payload(command);
    if (!first.ok()) {
        if (error) *error = first.Error;
        return false;
    }
    SendInProgress = true;
    if (!link_) return false;
    // The lambda captures locals by reference, so the link must finish its tries before returning.
    // On try 1 the payload checked above is used; on try 2 of a clock frame Payload reads the
    // clock again.
    return link_([&](int attempt) {
        // A retried clock frame carries the time of its own try, not that of the first.
        const QByteArray payload =
            attempt > 1 && command.Cmd == Cmd::TCmd_SyncTime ? Payload(command).Payload : first.Payload;
        return Protocol::Decode(payload, command.Cmd, TProgramSendDirection::TPC2Device,
                                command.Serial.Bytes());
    });
}

bool CrossWriter::SendTransferFileFrame(int iFrame, std::uint8_t MastFlog, const QByteArray& SN,
                                        QString* error) const {
    AckReceived = false;
    const Protocol::PayloadResult block = Protocol::FirmwareBlockPayload(iFrame, MastFlog);
    if (!block.ok()) {
        if (error) *error = block.Error;
        return false;
    }
    // Payload passes these bytes through unchanged, since they already hold the block's header and
    // data.
    return Write({Cmd::TCmd_TransportFirmware, SN, block.Payload}, error);
}

bool CrossWriter::SendTransferaAnmiFrame(const QByteArray& Sn, int iFrame, int AnmiID, int StaticFrame,
                                         int MirrorID, QString* error) const {
    AckReceived = false;
    const Protocol::PayloadResult block =
        Protocol::AnimationBlockPayload(iFrame, AnmiID, StaticFrame, MirrorID);
    if (!block.ok()) {
        if (error) *error = block.Error;
        return false;
    }
    return Write({Cmd::TCmd_TransportAnmiFrame, Sn, block.Payload}, error);
}
