// Payloads from settings: any settings file is read, and every command's payload is either built
// with its fixed length and valid BCD, or refused with a message.
#include "FuzzSupport.h"
#include "IniCrossConfigStaticClass.h"
#include "Payloads.h"

namespace {

bool isBcd(char c) {
    const auto b = static_cast<std::uint8_t>(c);
    return (b >> 4) <= 9 && (b & 0x0F) <= 9;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return -1;
    // The whole input is the settings file (so real files are seeds); its last byte is the
    // one-byte argument of the commands that take one.
    const std::uint8_t argument = size ? data[size - 1] : 0;
    const QString path = Fuzz::WriteScratchFile(
        QStringLiteral("CrossConfig.ini"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    IniCrossConfigOptions.LoadFromFile(path);

    using Cmd = TProgramSendCmd;
    const QDateTime now(QDate(2026, 12, 18), QTime(10, 30, 15));
    struct Expect {
        Cmd cmd;
        int length; // -1: any
        bool bcd;
    };
    const Expect commands[] = {
        {Cmd::TCmd_SyncTime, 7, true},
        {Cmd::TCmd_Nor_Bright, -1, false},
        {Cmd::TCmd_Spe_Bright, -1, false},
        {Cmd::TCmd_Nor_WorkingHour, 56, true},
        {Cmd::TCmd_Spe_WorkingHour, -1, false},
        {Cmd::TCmd_Nor_PowerOnTime, 2, true},
        {Cmd::TCmd_Nor_PowerOffTime, 2, true},
        {Cmd::TCmd_TempCorrect, -1, false},
        {Cmd::TCmd_ShowSNAndSoftVersion, -1, false},
        {Cmd::TCmd_ShowHardVersion, -1, false},
        {Cmd::TCmd_UpgradeFirmware, -1, false},
        {Cmd::TCmd_Over, -1, false},
        {Cmd::TCom_Contour, -1, false},
    };
    for (const Expect& e : commands) {
        const Protocol::PayloadResult p = Protocol::DataDecode({}, e.cmd, argument, now);
        if (!p.ok()) {
            if (!p.Payload.isEmpty()) Fuzz::Fail("a refused payload with bytes");
            continue;
        }
        if (e.length >= 0 && p.Payload.size() != e.length)
            Fuzz::Fail("a payload of the wrong length", QString::number(int(e.cmd)));
        if (e.bcd)
            for (char c : p.Payload)
                if (!isBcd(c)) Fuzz::Fail("a time payload that is no BCD", QString::number(int(e.cmd)));
    }
    // A brightness goes out as its own value or not at all, never cut to its low byte.
    const Protocol::PayloadResult bright = Protocol::DataDecode({}, Cmd::TCmd_Nor_Bright, 0, now);
    if (bright.ok() && std::uint8_t(bright.Payload.at(0)) != IniCrossConfigOptions.Nor_BrightnessValue())
        Fuzz::Fail("a brightness sent as another value",
                   QString::number(IniCrossConfigOptions.Nor_BrightnessValue()));
    return 0;
}
