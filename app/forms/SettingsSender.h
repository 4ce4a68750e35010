// How the settings dialogs send their frames: each frame the same way (clear the acknowledgement
// flag, build the payload and the frame, mark the send, write it with the link's tries), through
// a writer that the start-up points at the main window's WriteToLed.
#pragma once

#include "ProgramTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace SettingsSender {

// Writes one frame with the link's tries; true when the sign acknowledged it.
using Writer = std::function<bool(const QByteArray& frame, std::uint16_t size)>;

enum class Result {
    Acknowledged,
    NotAcknowledged, // all tries failed (the progress window shows why), or no writer
    NotBuilt,        // the payload could not be built from the settings; nothing was written
};

// Sends Cmd with its payload from the settings (Argument: the one-byte argument of the commands
// that take one) to the cross SN. A payload that cannot be built leaves AckReceived and
// SendInProgress alone and gives NotBuilt with the reason in *Error.
Result Send(const Writer& WriteToLed, TProgramSendCmd Cmd, const QByteArray& SN, int Argument = 0,
            QString* Error = nullptr);

// The brightness and contour sequence: to each cross in turn, Cmd and, when it was acknowledged,
// TCmd_Over (whose result is not used). After the first Cmd that is not acknowledged the
// remaining crosses get nothing. The result is that of the last Cmd sent (Acknowledged when
// there was none); NotBuilt stops the sequence at once.
Result SendToEach(const Writer& WriteToLed, TProgramSendCmd Cmd, int Argument, const QList<QByteArray>& Serials,
                  QString* Error = nullptr);

// What the brightness and contour dialogs do once their value is stored. While COMPLETE MY
// PROGRAM runs (SendingProgram) nothing more: the sending carries the value. Otherwise the user
// chooses the crosses (ChooseCrosses, true for OK) and SendToEach sends Cmd to them, with message
// 2671 at the end. True when the dialog is to close with OK; a payload that cannot be built is
// reported through ReportError and keeps the dialog open, and so does another send sequence
// running (nothing is sent then).
bool SendToChosenCrosses(const Writer& WriteToLed, const std::function<bool()>& ChooseCrosses, TProgramSendCmd Cmd,
                         int Argument, const std::function<void(const QString&)>& ReportError);

} // namespace SettingsSender
