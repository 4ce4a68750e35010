// Program files on any bytes: the table reader and the program layout answer with content or a
// message, and what they accept is saved and read back unchanged.
#include "FuzzSupport.h"
#include "ParadoxTable.h"
#include "ProgramFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1024 * 1024) return -1;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    QString error;
    const auto table = Paradox::Read(bytes, &error);
    if (!table && error.isEmpty()) Fuzz::Fail("a refused table without a message");

    error.clear();
    const auto content = ProgramFile::Decode(bytes, &error);
    if (!content) {
        if (error.isEmpty()) Fuzz::Fail("a refused program without a message");
        return 0;
    }
    if (content->Items.size() > std::size_t(ProgramFile::MaxItems))
        Fuzz::Fail("more items than a file can number");

    const ProgramFile::ProgramSettings settings = content->Settings.value_or(ProgramFile::ProgramSettings());
    // What opening takes into settings that keep every rule keeps every rule too.
    ProgramFile::ProgramSettings current;
    current.Nor_BrightnessValue = 3;
    for (QString* day : {&current.Nor_WorkingHourSunValue, &current.Nor_WorkingHourMonValue,
                         &current.Nor_WorkingHourTueValue, &current.Nor_WorkingHourWedValue,
                         &current.Nor_WorkingHourThuValue, &current.Nor_WorkingHourFriValue,
                         &current.Nor_WorkingHourSatValue})
        *day = QStringLiteral("09:00,12:00,14:00,18:00");
    current.Nor_WorkingHourNonStopCheckedValue = QStringLiteral("0,0,0,0,0,0,0");
    current.Nor_WorkingHourPowerCheckedValue = true;
    current.Nor_WorkingHourPowerOnTimeValue = QStringLiteral("08:00");
    current.Nor_WorkingHourPowerOFFTimeValue = QStringLiteral("21:00");
    if (!ProgramFile::SettingProblems(ProgramFile::TakeSettings(settings, current, content->UnreadSettings))
             .empty())
        Fuzz::Fail("settings taken from a file break a rule");
    const auto again = ProgramFile::Encode(content->Items, settings, QStringLiteral("Fuzz"), &error);
    if (!again) return 0; // refused with a message: nothing was written
    const auto reread = ProgramFile::Decode(*again, &error);
    if (!reread) Fuzz::Fail("a saved program does not read back", error);
    if (reread->Items != content->Items) Fuzz::Fail("a saved program reads back with other items");
    if (!content->Items.empty() && reread->Settings != content->Settings)
        Fuzz::Fail("a saved program reads back with other settings");
    return 0;
}
