// The conversation of COMPLETE MY PROGRAM and of setting the master cross's clock: which frames go
// to which cross in which order, and where a sequence stops. Every payload is built and checked
// before the first frame goes out, so a value that cannot be sent leaves every cross untouched.
#pragma once

#include "ProgramTypes.h"
#include "SendRoad.h"

#include <QByteArray>

#include <vector>

class TProgramSender {
  public:
    explicit TProgramSender(CrossWriter writer);

    // The program's sending. For each cross of selectedSNList, in order: TCmd_MasterSN, TCmd_SyncTime,
    // TCmd_Nor_Bright, TCmd_Nor_WorkingHour, TCmd_Nor_PowerOffTime, TCmd_Nor_PowerOnTime, one
    // TCmd_Program per item (numbered from 1, checked or not) and TCmd_Over. The first frame left
    // unacknowledged stops the whole sequence, this cross and every later one; an unacknowledged
    // TCmd_Over alone lets the next cross go on. A payload that cannot be built, or a piece of
    // the list that is no serial number, stops it before anything is written.
    SendResult SendProgram(const QByteArray& selectedSNList, const std::vector<TCrossProgramData>& items);

    // Sets one cross's clock: a single TCmd_SyncTime to serial.
    SendResult SendClock(const CrossAddress& serial);

    // What each cross is told in its TCmd_MasterSN frame: the master serial when the crosses are
    // synchronised to the master, else "00000-0000".
    static QByteArray MasterSerialToSend();
    static inline const QByteArray NoMasterSerial = QByteArrayLiteral("00000-0000");

  private:
    CrossWriter writer_;
};
