#include "ProgramSender.h"

#include "IniCrossConfigStaticClass.h"
#include "Serials.h"

using Cmd = TProgramSendCmd;

TProgramSender::TProgramSender(CrossWriter writer) : writer_(std::move(writer)) {}

QByteArray TProgramSender::MasterSerialToSend() {
    return IniCrossConfigOptions.MasterCrossEnable() ? IniCrossConfigOptions.MasterCrossValue().toLatin1()
                                                     : NoMasterSerial;
}

SendResult TProgramSender::SendProgram(const QByteArray& selectedSNList,
                                       const std::vector<TCrossProgramData>& items) {
    // Also when a frame fails or a payload is refused, the progress window becomes closable.
    const CrossWriter::Sequence sequence(writer_);
    // Another sequence runs: it keeps the cross's replies and its progress window to itself.
    if (!sequence.Started()) return SendResult::BusyResult();

    // The frames of one cross, in order; every payload checked before the first frame goes out (the
    // serial does not change a payload, so one check serves every cross).
    std::vector<SendCommand> steps = {
        {Cmd::TCmd_MasterSN, {}, MasterSerialToSend()},
        {Cmd::TCmd_SyncTime, {}},
        {Cmd::TCmd_Nor_Bright, {}},
        {Cmd::TCmd_Nor_WorkingHour, {}},
        {Cmd::TCmd_Nor_PowerOffTime, {}},
        {Cmd::TCmd_Nor_PowerOnTime, {}},
    };
    for (std::size_t i = 0; i < items.size(); ++i)
        steps.push_back({Cmd::TCmd_Program, {}, items[i], static_cast<int>(i + 1)});
    for (const SendCommand& step : steps)
        if (const SendResult checked = writer_.Check(step); !checked.Ok) return checked;
    const QList<QByteArray> crosses = Serials::Cut(selectedSNList);
    for (const QByteArray& serial : crosses)
        if (const SendResult checked = CrossWriter::CheckAddress(serial); !checked.Ok) return checked;

    for (const QByteArray& serial : crosses) {
        // Each frame goes only when every frame before it was acknowledged.
        for (SendCommand step : steps) {
            step.Serial = serial;
            // Nothing more goes out, neither to this cross nor to any later one.
            if (!writer_.Write(step)) return SendResult::Failed();
        }
        // The closing frame's own result does not stop the next cross.
        writer_.Write({Cmd::TCmd_Over, serial});
        if (TSendSequence::StopRequested()) return SendResult::Failed();
    }
    return {};
}

SendResult TProgramSender::SendClock(const CrossAddress& serial) {
    const CrossWriter::Sequence sequence(writer_);
    if (!sequence.Started()) return SendResult::BusyResult();
    const SendCommand clock{Cmd::TCmd_SyncTime, serial};
    if (const SendResult checked = writer_.Check(clock); !checked.Ok) return checked;
    return writer_.Write(clock) ? SendResult{} : SendResult::Failed();
}
