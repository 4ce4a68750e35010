// Loading and saving the settings object: 22 keys in eight sections, in a fixed order.
#include "IniCrossConfigStaticClass.h"
#include "FileTexts.h"

#include "AppPaths.h"
#include "IniFile.h"

#include <QDir>

// Moves the settings between memory and an INI file. LoadFromFile parses the file into an IniFile,
// lets LoadSettings copy the keys into the fields and notes whether the read failed. SaveToFile
// parses the file afresh, lets SaveSettings put the fields into that parsed text and has
// updateFile write it, so foreign sections and comments stay. If the last load failed, the fields
// set since then, tracked as bits in FChanged, are first laid over a new read of the file. The
// object defined here is the one LoadCrossConfigOptions fills.
TIniCrossConfigOptions IniCrossConfigOptions;

namespace {
// One string serves all seven weekday keys, so a change here alters the default of every day at
// once.
const QString kDefaultDayTimes = QStringLiteral("09:00,12:00,14:00,18:00");
// Seven flags in one string, the default for NonStopCheckedValue in both working hour sections.
const QString kDefaultDayFlags = QStringLiteral("1,1,1,1,1,1,1");
const QString kDefaultSpecialPeriod = QStringLiteral("21-02-2013 14:00,21-02-2013 18:00");
const QString kDefaultLanguage = QStringLiteral("English");

// These names are the file format: loading and saving share them, and renaming one would make the
// values in existing files read as defaults.
const QString kNorBrightness = QStringLiteral("Nor_Brightness");
const QString kSpeBrightness = QStringLiteral("Spe_Brightness");
const QString kNorWorkingHour = QStringLiteral("Nor_WorkingHour");
const QString kSpeWorkingHour = QStringLiteral("Spe_WorkingHour");
const QString kMasterCross = QStringLiteral("MasterCross");
const QString kTempeCorrect = QStringLiteral("TempeCorrect");
const QString kLanguage = QStringLiteral("Language");
const QString kContour = QStringLiteral("Contour");
// The key used by the sections that hold one main value; the section name alone tells those values
// apart.
const QString kValue = QStringLiteral("Value");
} // namespace

// Rejects ".." anywhere, so "a..b" fails as well as "..\x". An empty name passes, since it holds
// none of the three.
bool TIniCrossConfigOptions::IsPlainLanguageName(const QString& name) {
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String(".."));
}

// Assigns every field, so nothing of an earlier load remains. It leaves FReadFailed and FChanged
// alone: LoadFromFile sets them afterwards, and SaveToFile relies on a fresh object for them.
void TIniCrossConfigOptions::LoadSettings(const IniFile* Ini) {
    if (!Ini) return;
    FNor_BrightnessValue = Ini->readInteger(kNorBrightness, kValue, 3);
    FSpe_BrightnessValue = Ini->readInteger(kSpeBrightness, kValue, 3);
    FNor_WorkingHourSunValue = Ini->readString(kNorWorkingHour, QStringLiteral("SunValue"), kDefaultDayTimes);
    FNor_WorkingHourMonValue = Ini->readString(kNorWorkingHour, QStringLiteral("MonValue"), kDefaultDayTimes);
    FNor_WorkingHourTueValue = Ini->readString(kNorWorkingHour, QStringLiteral("TueValue"), kDefaultDayTimes);
    FNor_WorkingHourWedValue = Ini->readString(kNorWorkingHour, QStringLiteral("WedValue"), kDefaultDayTimes);
    FNor_WorkingHourThuValue = Ini->readString(kNorWorkingHour, QStringLiteral("ThuValue"), kDefaultDayTimes);
    FNor_WorkingHourFriValue = Ini->readString(kNorWorkingHour, QStringLiteral("FriValue"), kDefaultDayTimes);
    FNor_WorkingHourSatValue = Ini->readString(kNorWorkingHour, QStringLiteral("SatValue"), kDefaultDayTimes);
    FNor_WorkingHourNonStopCheckedValue =
        Ini->readString(kNorWorkingHour, QStringLiteral("NonStopCheckedValue"), kDefaultDayFlags);
    FNor_WorkingHourPowerCheckedValue =
        Ini->readBool(kNorWorkingHour, QStringLiteral("PowerCheckedValue"), true);
    FNor_WorkingHourPowerOnTimeValue =
        Ini->readString(kNorWorkingHour, QStringLiteral("PowerOnTimeValue"), QStringLiteral("08:00"));
    FNor_WorkingHourPowerOFFTimeValue =
        Ini->readString(kNorWorkingHour, QStringLiteral("PowerOFFTimeValue"), QStringLiteral("21:00"));
    FSpe_WorkingHourNonStopCheckedValue =
        Ini->readString(kSpeWorkingHour, QStringLiteral("NonStopCheckedValue"), kDefaultDayFlags);
    FSpe_WorkingHourTimeValue1 =
        Ini->readString(kSpeWorkingHour, QStringLiteral("TimeValue1"), kDefaultSpecialPeriod);
    FSpe_WorkingHourTimeValue2 =
        Ini->readString(kSpeWorkingHour, QStringLiteral("TimeValue2"), kDefaultSpecialPeriod);
    FSpe_WorkingHourTimeValue3 =
        Ini->readString(kSpeWorkingHour, QStringLiteral("TimeValue3"), kDefaultSpecialPeriod);
    FMasterCrossValue = Ini->readString(kMasterCross, kValue, QStringLiteral("QX207-0001"));
    FMasterCrossEnable = Ini->readBool(kMasterCross, QStringLiteral("Enable"), true);
    FTempeCorrectValue = Ini->readInteger(kTempeCorrect, kValue, -10);
    FLanguageValue = Ini->readString(kLanguage, kValue, kDefaultLanguage);
    // Checked after the read because the file can be edited by hand: "..\x" becomes "English" in
    // memory, and the next save writes that back.
    if (!IsPlainLanguageName(FLanguageValue)) FLanguageValue = kDefaultLanguage;
    FContourValue = Ini->readInteger(kContour, kValue, 1);
}

// Each section and key must match the one LoadSettings reads. The results of the write calls are
// not looked at: an IniFile remembers a refused value, and updateFile then fails with the reason.
void TIniCrossConfigOptions::SaveSettings(IniFile* Ini) const {
    if (!Ini) return;
    Ini->writeInteger(kNorBrightness, kValue, FNor_BrightnessValue);
    Ini->writeInteger(kSpeBrightness, kValue, FSpe_BrightnessValue);
    Ini->writeString(kNorWorkingHour, QStringLiteral("SunValue"), FNor_WorkingHourSunValue);
    Ini->writeString(kNorWorkingHour, QStringLiteral("MonValue"), FNor_WorkingHourMonValue);
    Ini->writeString(kNorWorkingHour, QStringLiteral("TueValue"), FNor_WorkingHourTueValue);
    Ini->writeString(kNorWorkingHour, QStringLiteral("WedValue"), FNor_WorkingHourWedValue);
    Ini->writeString(kNorWorkingHour, QStringLiteral("ThuValue"), FNor_WorkingHourThuValue);
    Ini->writeString(kNorWorkingHour, QStringLiteral("FriValue"), FNor_WorkingHourFriValue);
    Ini->writeString(kNorWorkingHour, QStringLiteral("SatValue"), FNor_WorkingHourSatValue);
    Ini->writeString(kNorWorkingHour, QStringLiteral("NonStopCheckedValue"),
                     FNor_WorkingHourNonStopCheckedValue);
    Ini->writeBool(kNorWorkingHour, QStringLiteral("PowerCheckedValue"), FNor_WorkingHourPowerCheckedValue);
    Ini->writeString(kNorWorkingHour, QStringLiteral("PowerOnTimeValue"), FNor_WorkingHourPowerOnTimeValue);
    Ini->writeString(kNorWorkingHour, QStringLiteral("PowerOFFTimeValue"), FNor_WorkingHourPowerOFFTimeValue);
    Ini->writeString(kSpeWorkingHour, QStringLiteral("NonStopCheckedValue"),
                     FSpe_WorkingHourNonStopCheckedValue);
    Ini->writeString(kSpeWorkingHour, QStringLiteral("TimeValue1"), FSpe_WorkingHourTimeValue1);
    Ini->writeString(kSpeWorkingHour, QStringLiteral("TimeValue2"), FSpe_WorkingHourTimeValue2);
    Ini->writeString(kSpeWorkingHour, QStringLiteral("TimeValue3"), FSpe_WorkingHourTimeValue3);
    Ini->writeString(kMasterCross, kValue, FMasterCrossValue);
    Ini->writeBool(kMasterCross, QStringLiteral("Enable"), FMasterCrossEnable);
    Ini->writeInteger(kTempeCorrect, kValue, FTempeCorrectValue);
    Ini->writeString(kLanguage, kValue, FLanguageValue);
    Ini->writeInteger(kContour, kValue, FContourValue);
}

void TIniCrossConfigOptions::LoadFromFile(const QString& FileName) {
    // The constructor already reads and parses the file, so its read error is known before any
    // field is filled.
    const IniFile ini(FileName);
    LoadSettings(&ini);
    // After a failed read the IniFile is empty and the fields hold defaults. This flag keeps
    // SaveToFile from taking them for the file's settings.
    FReadFailed = !ini.readError().isEmpty();
    // Values that came from the file or the defaults are not changes, so the bits start again from
    // zero.
    FChanged = 0;
}

// Copies only the fields whose bit is set in from.FChanged; the others keep what this object
// loaded. A new setting needs a line here too, or the user's change to it is lost when an
// unreadable file is read again.
void TIniCrossConfigOptions::mergeChanges(const TIniCrossConfigOptions& from) {
    const std::uint32_t set = from.FChanged;
    // The position in Field is the bit number. With NorMon (3) and Contour (21) set, FChanged is
    // 0x200008 and just those two are taken. The 22 fields fit the 32 bits.
    const auto take = [set](Field f) { return (set >> static_cast<int>(f)) & 1u; };
    if (take(Field::NorBrightness)) FNor_BrightnessValue = from.FNor_BrightnessValue;
    if (take(Field::SpeBrightness)) FSpe_BrightnessValue = from.FSpe_BrightnessValue;
    if (take(Field::NorSun)) FNor_WorkingHourSunValue = from.FNor_WorkingHourSunValue;
    if (take(Field::NorMon)) FNor_WorkingHourMonValue = from.FNor_WorkingHourMonValue;
    if (take(Field::NorTue)) FNor_WorkingHourTueValue = from.FNor_WorkingHourTueValue;
    if (take(Field::NorWed)) FNor_WorkingHourWedValue = from.FNor_WorkingHourWedValue;
    if (take(Field::NorThu)) FNor_WorkingHourThuValue = from.FNor_WorkingHourThuValue;
    if (take(Field::NorFri)) FNor_WorkingHourFriValue = from.FNor_WorkingHourFriValue;
    if (take(Field::NorSat)) FNor_WorkingHourSatValue = from.FNor_WorkingHourSatValue;
    if (take(Field::NorNonStop))
        FNor_WorkingHourNonStopCheckedValue = from.FNor_WorkingHourNonStopCheckedValue;
    if (take(Field::NorPowerChecked))
        FNor_WorkingHourPowerCheckedValue = from.FNor_WorkingHourPowerCheckedValue;
    if (take(Field::NorPowerOn)) FNor_WorkingHourPowerOnTimeValue = from.FNor_WorkingHourPowerOnTimeValue;
    if (take(Field::NorPowerOff)) FNor_WorkingHourPowerOFFTimeValue = from.FNor_WorkingHourPowerOFFTimeValue;
    if (take(Field::SpeNonStop))
        FSpe_WorkingHourNonStopCheckedValue = from.FSpe_WorkingHourNonStopCheckedValue;
    if (take(Field::SpeTime1)) FSpe_WorkingHourTimeValue1 = from.FSpe_WorkingHourTimeValue1;
    if (take(Field::SpeTime2)) FSpe_WorkingHourTimeValue2 = from.FSpe_WorkingHourTimeValue2;
    if (take(Field::SpeTime3)) FSpe_WorkingHourTimeValue3 = from.FSpe_WorkingHourTimeValue3;
    if (take(Field::MasterCross)) FMasterCrossValue = from.FMasterCrossValue;
    if (take(Field::MasterCrossEnable)) FMasterCrossEnable = from.FMasterCrossEnable;
    if (take(Field::TempeCorrect)) FTempeCorrectValue = from.FTempeCorrectValue;
    if (take(Field::Language)) FLanguageValue = from.FLanguageValue;
    if (take(Field::Contour)) FContourValue = from.FContourValue;
}

bool TIniCrossConfigOptions::SaveToFile(const QString& FileName, QString* ErrorMessage) {
    // Read anew at each save, so that keys and sections unknown to this class, and edits made
    // since loading, are in the text that is written back.
    IniFile ini(FileName);
    if (!FReadFailed) {
        SaveSettings(&ini);
        // If the file was readable at loading but is not now, updateFile refuses to replace it and
        // the message gives the reason.
        return ini.updateFile(ErrorMessage);
    }
    // What is in memory are the defaults and the user's changes, not the file's settings.
    if (!ini.readError().isEmpty()) {
        if (ErrorMessage)
            *ErrorMessage = FileTexts::Text(FileTexts::SettingsUnread)
                                .arg(QDir::toNativeSeparators(FileName), ini.readError());
        return false;
    }
    // A fresh object has no read failure and no change bits, which is the state this object takes
    // over at the end.
    TIniCrossConfigOptions merged;
    merged.LoadSettings(&ini);
    merged.mergeChanges(*this);
    merged.SaveSettings(&ini);
    // On failure this object stays as it was, with its read failure and change bits, so the next
    // save tries the same merge again.
    if (!ini.updateFile(ErrorMessage)) return false;
    *this = merged; // read, so no longer failed, and nothing changed since
    return true;
}

QString CrossConfigFileName() {
    return AppPaths::resolveUser(QLatin1String(CrossConfigName));
}

void LoadCrossConfigOptions() {
    // Replaces whatever the global object held, including changes not yet saved, and clears its
    // change bits.
    IniCrossConfigOptions.LoadFromFile(CrossConfigFileName());
}
