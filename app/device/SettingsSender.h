// How the brightness and contour dialogs send their setting: to each chosen cross in turn, the
// setting's frame and, when it was acknowledged, TCmd_Over.
#pragma once

#include "ProgramTypes.h"
#include "SendRoad.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace SettingsSender {

// To each cross in turn, Cmd (Argument: its one-byte argument) and, when it was acknowledged,
// TCmd_Over (whose result is not used). After the first Cmd that is not acknowledged the remaining
// crosses get nothing. Ok when every Cmd sent was acknowledged (also when there was none); a payload
// that cannot be built, or a serial that cannot address a cross, is refused before anything goes out.
SendResult SendToEach(const CrossWriter& Writer, TProgramSendCmd Cmd, int Argument,
                      const QList<QByteArray>& Serials);

// What the brightness and contour dialogs do once their value is stored. While COMPLETE MY
// PROGRAM runs (SendingProgram) nothing more: the sending carries the value. Otherwise the user
// chooses the crosses (ChooseCrosses, true for OK) and SendToEach sends Cmd to them as one sequence.
// True when the dialog is to close with OK; a payload that cannot be built is reported through
// ReportError and keeps the dialog open, and so is another send sequence running (nothing is sent
// then).
bool SendToChosenCrosses(const CrossWriter& Writer, const std::function<bool()>& ChooseCrosses,
                         TProgramSendCmd Cmd, int Argument,
                         const std::function<void(const QString&)>& ReportError);

} // namespace SettingsSender
