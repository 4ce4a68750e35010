/*
 * Sends one setting to a list of crosses, and wraps that in the dialog's steps: choose the
 * crosses, claim the sequence, report a refusal. The payload and then the addresses are checked
 * before the first write.
 */
#include "SettingsSender.h"

#include "Serials.h"
#include "dataTypelib.h"

namespace SettingsSender {

SendResult SendToEach(const CrossWriter& Writer, TProgramSendCmd Cmd, int Argument,
                      const QList<QByteArray>& Serials) {
    if (const SendResult checked = Writer.Check({Cmd, {}, {}, Argument}); !checked.Ok) return checked;
    for (const QByteArray& sn : Serials)
        if (const SendResult checked = CrossWriter::CheckAddress(sn); !checked.Ok) return checked;
    for (const QByteArray& sn : Serials) {
        if (!Writer.Write({Cmd, sn, {}, Argument})) return SendResult::Failed();
        // Reached only after the setting was acknowledged; a failure here does not stop the loop.
        Writer.Write({TProgramSendCmd::TCmd_Over, sn});
    }
    return {};
}

bool SendToChosenCrosses(const CrossWriter& Writer, const std::function<bool()>& ChooseCrosses,
                         TProgramSendCmd Cmd, int Argument,
                         const std::function<void(const QString&)>& ReportError) {
    if (SendingProgram) return true;
    // Another sequence is sending: the crosses are not even asked for.
    if (CrossWriter::RefuseWhileSending(ReportError)) return false;
    if (!ChooseCrosses || !ChooseCrosses() || !Serials::HasAny(SelectedSNList)) return false;
    // The claim is made again because another sequence may have started while the user was
    // choosing.
    const CrossWriter::Sequence sequence(Writer, ReportError);
    if (!sequence.Started()) return false;
    const SendResult result = SendToEach(Writer, Cmd, Argument, Serials::Cut(SelectedSNList));
    // An unacknowledged frame leaves Error empty, so only refusals keep the dialog open.
    if (!result.Error.isEmpty()) {
        if (ReportError) ReportError(result.Error);
        return false;
    }
    return true;
}

} // namespace SettingsSender
