#include "ProgramSender.h"

#include "FrameProtocol.h"
#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
#include "dataTypelib.h"

using Cmd = TProgramSendCmd;

TProgramSender::TProgramSender(FrameWriter writer, TfrmTipsWnd* progressWindow, Clock now)
    : writer_(std::move(writer)), progressWindow_(progressWindow), now_(std::move(now)) {
    if (!now_) now_ = [] { return QDateTime::currentDateTime(); };
}

QList<QByteArray> TProgramSender::Crosses(const QByteArray& selectedSNList) {
    QList<QByteArray> crosses;
    for (qsizetype from = 0; from + SerialLength <= selectedSNList.size(); from += SerialLength)
        crosses.append(selectedSNList.mid(from, SerialLength));
    return crosses;
}

QByteArray TProgramSender::MasterSerialToSend() {
    return IniCrossConfigOptions.MasterCrossEnable() ? IniCrossConfigOptions.MasterCrossValue().toLatin1()
                                                     : NoMasterSerial;
}

TProgramSender::Outcome TProgramSender::sendFrame(Cmd cmd, const Protocol::PayloadData& data, int programId,
                                                  const QByteArray& serial, QString& error) {
    AckReceived = false;
    const Protocol::PayloadResult payload = Protocol::DataDecode(data, cmd, programId, now_());
    if (!payload.ok()) {
        error = payload.Error;
        return Outcome::Refused;
    }
    const QByteArray frame = Protocol::Decode(payload.Payload, cmd, TProgramSendDirection::TPC2Device, serial);
    SendInProgress = true;
    return writer_ && writer_(frame) ? Outcome::Acknowledged : Outcome::Unanswered;
}

TProgramSender::Result TProgramSender::SendProgram(const QByteArray& selectedSNList,
                                                   const std::vector<TCrossProgramData>& items) {
    // Also when a frame fails or a payload is refused, the progress window becomes closable.
    TSendFinishedGuard finished(progressWindow_.data());
    Result result;
    const QByteArray master = MasterSerialToSend();
    for (const QByteArray& serial : Crosses(selectedSNList)) {
        // The settings frames in their order; each goes only when every frame before it was acknowledged.
        struct Step {
            Cmd cmd;
            Protocol::PayloadData data;
        };
        const Step settings[] = {
            {Cmd::TCmd_MasterSN, master},       {Cmd::TCmd_SyncTime, {}},          {Cmd::TCmd_Nor_Bright, {}},
            {Cmd::TCmd_Nor_WorkingHour, {}},    {Cmd::TCmd_Nor_PowerOffTime, {}}, {Cmd::TCmd_Nor_PowerOnTime, {}},
        };
        Outcome outcome = Outcome::Acknowledged;
        for (const Step& step : settings) {
            outcome = sendFrame(step.cmd, step.data, 0, serial, result.Error);
            if (outcome != Outcome::Acknowledged) break;
        }
        for (std::size_t i = 0; outcome == Outcome::Acknowledged && i < items.size(); ++i)
            outcome = sendFrame(Cmd::TCmd_Program, items[i], static_cast<int>(i + 1), serial, result.Error);
        if (outcome != Outcome::Acknowledged) {
            // Nothing more goes out, neither to this cross nor to any later one.
            result.Ok = false;
            return result;
        }
        // The closing frame's own result does not stop the next cross.
        QString ignored;
        sendFrame(Cmd::TCmd_Over, {}, 0, serial, ignored);
    }
    return result;
}

TProgramSender::Result TProgramSender::SendClock(const QByteArray& serial) {
    TSendFinishedGuard finished(progressWindow_.data());
    Result result;
    result.Ok = sendFrame(Cmd::TCmd_SyncTime, {}, 0, serial, result.Error) == Outcome::Acknowledged;
    return result;
}
