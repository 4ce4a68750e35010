// The one road every window sends by: a send command (what to send to which cross), the writer that
// puts it on the wire with the link's tries, the claim of the one send sequence that may run with
// its end announced to the progress window, and one result for every sequence.
//
// Use from a window:
//     CrossWriter::Sequence sequence(Writer, ReportError); // for the whole sequence
//     if (!sequence.Started()) return;                // another send runs: told, nothing sent
//     const SendResult checked = Writer.Check({Cmd, serial});   // a payload that cannot be built, or
//     if (!checked.Ok) { ReportError(checked.Error); return; }  // an address that is none, is refused
//                                                               // before anything goes out
//     const bool acknowledged = Writer.Write({Cmd, serial});
#pragma once

#include "CrossHidLink.h"
#include "Payloads.h"
#include "ProgramTypes.h"
#include "Serials.h"
#include "dataTypelib.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

// The address of a frame, as a window holds it: the bytes of a chosen cross's serial, or a serial
// read as text (from the settings file or a grid). Text is kept as it was read, so that a character
// outside the 8-bit set is refused with the serial, not sent as "?" in its place.
class CrossAddress {
  public:
    // No address given: a command whose payload alone is checked.
    CrossAddress() = default;
    CrossAddress(const QByteArray& bytes) : text_(QString::fromLatin1(bytes)), given_(true) {}
    CrossAddress(const char* bytes) : CrossAddress(QByteArray(bytes)) {}
    CrossAddress(const QString& text) : text_(text), given_(true) {}

    bool Given() const { return given_; }
    const QString& Text() const { return text_; }
    // The address bytes of the frame.
    QByteArray Bytes() const { return text_.toLatin1(); }
    // A serial number that can address a cross (Serials::IsValid), or the address every cross
    // listens to.
    bool CanAddress() const;

  private:
    QString text_;
    bool given_ = false;
};

// One frame a window asks for: the command, the cross, the data its payload is built from (a program
// item, the serial of TCmd_MasterSN, the bytes of a block) and the one-byte argument (the item number
// of TCmd_Program).
struct SendCommand {
    TProgramSendCmd Cmd = TProgramSendCmd::TCmd_none;
    CrossAddress Serial;
    Protocol::PayloadData Data = {};
    int Argument = 0;
};

// What a send sequence came to.
struct SendResult {
    // Every frame that decides the sequence was acknowledged.
    bool Ok = true;
    // Why nothing was sent: a payload could not be built (a time that is no time, an animation no
    // longer offered), an address was no serial number, or another send sequence was running
    // (TSendSequence::BusyText()).
    QString Error;
    // Another send sequence was running: this one did not start and sent nothing.
    bool Busy = false;
    // The user stopped the sequence (closing the program); it ended after the frame in flight.
    bool Stopped = false;

    static SendResult Refused(const QString& error) { return {false, error, false, false}; }
    static SendResult BusyResult() { return {false, TSendSequence::BusyText(), true, false}; }
    static SendResult Failed() { return {false, QString(), false, TSendSequence::StopRequested()}; }
};

class CrossWriter {
  public:
    using FrameSource = CrossHidLink::FrameSource;
    // Writes one frame with its tries; true when acknowledged (the link's WriteToLed).
    using Link = std::function<bool(const FrameSource& frameForTry)>;
    // The PC clock that TCmd_SyncTime carries.
    using Clock = std::function<QDateTime()>;
    // How a window tells the user why it did not send.
    using Report = std::function<void(const QString& message)>;

    // Writes nothing: every frame counts as unacknowledged.
    CrossWriter() = default;
    // finished: told at the end of every sequence that started (the progress window's message 2671).
    CrossWriter(Link link, std::function<void()> finished, Clock now = {});
    // Frames through the link's WriteToLed; a sequence's end through its sequenceFinished signal.
    static CrossWriter On(CrossHidLink& link, Clock now = {});

    // Held for the whole of a send sequence: claims the one sequence that may run and, on leaving
    // (its end, an early return, an exception), announces the end, so that the progress window can
    // always be closed. One that finds another sequence running has not started and must send nothing;
    // refused is then told TSendSequence::BusyText(), the one message every window refuses with.
    class Sequence {
      public:
        explicit Sequence(const CrossWriter& writer, const Report& refused = {});
        ~Sequence();
        Sequence(const Sequence&) = delete;
        Sequence& operator=(const Sequence&) = delete;
        bool Started() const { return claim_.Started(); }

      private:
        const CrossWriter& writer_;
        TSendSequence claim_;
    };

    // The payload the command carries now; Error when it cannot be built. A block command's data is
    // its payload, built by the block functions.
    Protocol::PayloadResult Payload(const SendCommand& command) const;
    // Ok, or Refused with why the payload cannot be built or, when the command names one, why its
    // address cannot address a cross.
    SendResult Check(const SendCommand& command) const;
    // Ok, or Refused naming an address that is neither a serial number nor the broadcast address.
    static SendResult CheckAddress(const CrossAddress& address);

    // Sends one frame the way every frame goes: clears AckReceived, builds the payload and the frame
    // (a clock frame afresh for each try, carrying the time it goes out), sets SendInProgress and
    // writes it with the link's tries. True when the cross acknowledged it; false, with nothing
    // written and the reason in *error, when the payload cannot be built or the address is neither a
    // serial number nor the broadcast address; false when the user stopped.
    bool Write(const SendCommand& command, QString* error = nullptr) const;

    // The upgrade's block senders: block iFrame of the file in FileFrames / TransferFileSize.
    bool SendTransferFileFrame(int iFrame, std::uint8_t MastFlog, const QByteArray& SN,
                               QString* error = nullptr) const;
    bool SendTransferaAnmiFrame(const QByteArray& Sn, int iFrame, int AnmiID, int StaticFrame, int MirrorID,
                                QString* error = nullptr) const;

    // Before a window starts on a send (asks for the crosses, adds a row): true, with
    // TSendSequence::BusyText() told to report, when another send sequence is running.
    static bool RefuseWhileSending(const Report& report);

  private:
    Link link_;
    std::function<void()> finished_;
    Clock now_;
};
