/*
 * Builds a command into a frame, writes it to one cross, and strings such writes into a sequence
 * over several crosses. SendToChosenCrosses decides whether sending may start and holds the guard,
 * SendToEach walks the serials, and Send does each single write. Send sets the shared flags
 * AckReceived and SendInProgress before the writer runs.
 */
#include "SettingsSender.h"

#include "FrameProtocol.h"
#include "FrmTips.h"
#include "Payloads.h"
#include "Serials.h"
#include "dataTypelib.h"

namespace SettingsSender {

Result Send(const Writer& WriteToLed, TProgramSendCmd Cmd, const QByteArray& SN, int Argument, QString* Error) {
    // Cleared before the write, so that an acknowledgement of an earlier frame cannot pass for
    // this one's.
    AckReceived = false;
    const Protocol::PayloadResult payload = Protocol::DataDecode(std::monostate{}, Cmd, Argument);
    if (!payload.ok()) {
        if (Error) *Error = payload.Error;
        return Result::NotBuilt;
    }
    const QByteArray frame = Protocol::Decode(payload.Payload, Cmd, TProgramSendDirection::TPC2Device, SN);
    SendInProgress = true;
    if (!WriteToLed) return Result::NotAcknowledged;
    return WriteToLed(frame, static_cast<std::uint16_t>(frame.size())) ? Result::Acknowledged
                                                                       : Result::NotAcknowledged;
}

Result SendToEach(const Writer& WriteToLed, TProgramSendCmd Cmd, int Argument, const QList<QByteArray>& Serials,
                  QString* Error) {
    for (const QByteArray& sn : Serials) {
        const Result result = Send(WriteToLed, Cmd, sn, Argument, Error);
        if (result != Result::Acknowledged) return result;
        Send(WriteToLed, TProgramSendCmd::TCmd_Over, sn, 0, Error);
    }
    return Result::Acknowledged;
}

bool SendToChosenCrosses(const Writer& WriteToLed, const std::function<bool()>& ChooseCrosses, TProgramSendCmd Cmd,
                         int Argument, const std::function<void(const QString&)>& ReportError) {
    if (SendingProgram) return true;
    // Another sequence is sending: the crosses are not even asked for.
    if (TSendSequence::Running()) return false;
    if (!ChooseCrosses || !ChooseCrosses() || !Serials::HasAny(SelectedSNList)) return false;
    // Started after the choice, so a cancelled dialog starts no sequence; it lives until the
    // return and so spans all the crosses.
    TSendFinishedGuard finished(frmTipsWnd);
    if (!finished.Started()) return false;
    QString error;
    // Crosses that do not acknowledge still let the dialog close; only NotBuilt keeps it open
    // here.
    if (SendToEach(WriteToLed, Cmd, Argument, Serials::Cut(SelectedSNList), &error) == Result::NotBuilt) {
        if (ReportError) ReportError(error);
        return false;
    }
    return true;
}

} // namespace SettingsSender
