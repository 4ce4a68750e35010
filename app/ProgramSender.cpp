#include "ProgramSender.h"

#include "FrameProtocol.h"
#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
#include "Serials.h"
#include "dataTypelib.h"

using Cmd = TProgramSendCmd;

TProgramSender::TProgramSender(FrameWriter writer, TfrmTipsWnd* progressWindow, Clock now)
    : writer_(std::move(writer)), progressWindow_(progressWindow), now_(std::move(now)) {
    if (!now_) now_ = [] { return QDateTime::currentDateTime(); };
}

TProgramSender::Result TProgramSender::BusyResult() {
    Result result;
    result.Ok = false;
    result.Busy = true;
    return result;
}

QByteArray TProgramSender::MasterSerialToSend() {
    return IniCrossConfigOptions.MasterCrossEnable() ? IniCrossConfigOptions.MasterCrossValue().toLatin1()
                                                     : NoMasterSerial;
}

bool TProgramSender::build(std::vector<Step>& steps, Cmd cmd, const Protocol::PayloadData& data, int programId,
                           QString& error) const {
    const Protocol::PayloadResult payload = Protocol::DataDecode(data, cmd, programId, now_());
    if (!payload.ok()) {
        error = payload.Error;
        return false;
    }
    steps.push_back({cmd, payload.Payload});
    return true;
}

bool TProgramSender::sendFrame(const Step& step, const QByteArray& serial) {
    // Asked to stop: nothing more goes out.
    if (TSendSequence::StopRequested()) return false;
    AckReceived = false;
    SendInProgress = true;
    if (!writer_) return false;
    return writer_([&](int) {
        // A retried clock frame carries the time of its own try, not that of the first.
        const QByteArray payload = step.Cmd == Cmd::TCmd_SyncTime
                                       ? Protocol::DataDecode({}, Cmd::TCmd_SyncTime, 0, now_()).Payload
                                       : step.Payload;
        return Protocol::Decode(payload, step.Cmd, TProgramSendDirection::TPC2Device, serial);
    });
}

TProgramSender::Result TProgramSender::SendProgram(const QByteArray& selectedSNList,
                                                   const std::vector<TCrossProgramData>& items) {
    Result result;
    // Also when a frame fails or a payload is refused, the progress window becomes closable.
    TSendFinishedGuard finished(progressWindow_.data());
    // Another sequence runs: it keeps the cross's replies and its progress window to itself.
    if (!finished.Started()) return BusyResult();

    // Every payload, checked before the first frame goes out: the same for each cross.
    std::vector<Step> steps;
    const bool built = build(steps, Cmd::TCmd_MasterSN, MasterSerialToSend(), 0, result.Error) &&
                       build(steps, Cmd::TCmd_SyncTime, {}, 0, result.Error) &&
                       build(steps, Cmd::TCmd_Nor_Bright, {}, 0, result.Error) &&
                       build(steps, Cmd::TCmd_Nor_WorkingHour, {}, 0, result.Error) &&
                       build(steps, Cmd::TCmd_Nor_PowerOffTime, {}, 0, result.Error) &&
                       build(steps, Cmd::TCmd_Nor_PowerOnTime, {}, 0, result.Error);
    bool itemsBuilt = built;
    for (std::size_t i = 0; itemsBuilt && i < items.size(); ++i)
        itemsBuilt = build(steps, Cmd::TCmd_Program, items[i], static_cast<int>(i + 1), result.Error);
    if (!itemsBuilt) {
        result.Ok = false;
        return result;
    }
    const Step closing{Cmd::TCmd_Over, {}};

    for (const QByteArray& serial : Serials::Cut(selectedSNList)) {
        // Each frame goes only when every frame before it was acknowledged.
        for (const Step& step : steps) {
            if (!sendFrame(step, serial)) {
                // Nothing more goes out, neither to this cross nor to any later one.
                result.Ok = false;
                result.Stopped = TSendSequence::StopRequested();
                return result;
            }
        }
        // The closing frame's own result does not stop the next cross.
        sendFrame(closing, serial);
        if (TSendSequence::StopRequested()) {
            result.Ok = false;
            result.Stopped = true;
            return result;
        }
    }
    return result;
}

TProgramSender::Result TProgramSender::SendClock(const QByteArray& serial) {
    Result result;
    TSendFinishedGuard finished(progressWindow_.data());
    if (!finished.Started()) return BusyResult();
    std::vector<Step> steps;
    result.Ok = build(steps, Cmd::TCmd_SyncTime, {}, 0, result.Error) && sendFrame(steps.front(), serial);
    result.Stopped = TSendSequence::StopRequested();
    return result;
}
