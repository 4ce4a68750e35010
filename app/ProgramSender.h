// The conversation of COMPLETE MY PROGRAM and of setting the master cross's clock: which frames go
// to which cross in which order, and where a sequence stops. Every payload is built and checked
// before the first frame goes out, so a value that cannot be sent leaves every cross untouched.
// Frames are written through a writer (the main window's WriteToLed, with its tries); every
// sequence that starts ends with WM_SENDFINISHED to the progress window, whichever way it ends.
#pragma once

#include "Payloads.h"
#include "ProgramTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class TfrmTipsWnd;

class TProgramSender {
public:
    // The stuffed frame of each try (from 1); the clock frame is built afresh for every try.
    using FrameSource = std::function<QByteArray(int attempt)>;
    // Writes one frame with its tries; true when the cross acknowledged it.
    using FrameWriter = std::function<bool(const FrameSource& frameForTry)>;
    // The PC clock that TCmd_SyncTime carries.
    using Clock = std::function<QDateTime()>;

    // What a sequence came to.
    struct Result {
        // Every frame that decides the sequence was acknowledged (a closing TCmd_Over does not decide).
        bool Ok = true;
        // A payload could not be built (a time text that is no HH:MM, an animation no longer offered):
        // why. Nothing was sent to any cross.
        QString Error;
        // Another send sequence was running: this one did not start and sent nothing.
        bool Busy = false;
        // The user stopped the sequence (closing the program); it ended after the frame in flight.
        bool Stopped = false;
    };

    // progressWindow gets WM_SENDFINISHED at the end of every sequence; null when there is none.
    TProgramSender(FrameWriter writer, TfrmTipsWnd* progressWindow, Clock now = {});

    // The program's sending. For each cross of selectedSNList, in order: TCmd_MasterSN, TCmd_SyncTime,
    // TCmd_Nor_Bright, TCmd_Nor_WorkingHour, TCmd_Nor_PowerOffTime, TCmd_Nor_PowerOnTime, one
    // TCmd_Program per item (numbered from 1, checked or not) and TCmd_Over. The first frame left
    // unacknowledged stops the whole sequence, this cross and every later one; an unacknowledged
    // TCmd_Over alone lets the next cross go on. A payload that cannot be built stops it before
    // anything is written.
    Result SendProgram(const QByteArray& selectedSNList, const std::vector<TCrossProgramData>& items);

    // Sets one cross's clock: a single TCmd_SyncTime to serial.
    Result SendClock(const QByteArray& serial);

    // What each cross is told in its TCmd_MasterSN frame: the master serial when the crosses are
    // synchronised to the master, else "00000-0000".
    static QByteArray MasterSerialToSend();

    static inline const QByteArray NoMasterSerial = QByteArrayLiteral("00000-0000");

private:
    // What a send that found another sequence running reports: nothing sent.
    static Result BusyResult();

    // One frame of a sequence with its payload built and checked beforehand.
    struct Step {
        TProgramSendCmd Cmd;
        QByteArray Payload;
    };

    // Builds the payload of a step; false, with the reason in error, when it cannot be built.
    bool build(std::vector<Step>& steps, TProgramSendCmd cmd, const Protocol::PayloadData& data, int programId,
               QString& error) const;
    // One frame the way every sender sends it: clear AckReceived, frame the payload, set
    // SendInProgress, write with tries. The clock frame takes the time of each try.
    bool sendFrame(const Step& step, const QByteArray& serial);

    FrameWriter writer_;
    QPointer<TfrmTipsWnd> progressWindow_;
    Clock now_;
};
