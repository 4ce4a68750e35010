// The settings of the crosses and of the program, stored in CrossConfig.ini beside the executable.
#pragma once

#include <QString>

#include <cstdint>

class IniFile;

class TIniCrossConfigOptions {
  public:
    // Every field starts empty, zero or false; LoadFromFile fills them from the file or defaults.
    //
    // A setter's userChange tells whether the value is the user's change. A settings window passes
    // false for a value it only confirms as it showed it (the user neither changed it nor operated
    // its control): the value is kept in memory, but it is not among the fields set since loading,
    // so it never replaces the file's value when a file that could not be read is read again. A
    // window that opened on the defaults of an unreadable file would otherwise put those defaults
    // over the owner's settings.

    std::int32_t Nor_BrightnessValue() const { return FNor_BrightnessValue; }
    void setNor_BrightnessValue(std::int32_t v, bool userChange = true) {
        FNor_BrightnessValue = v;
        changed(Field::NorBrightness, userChange);
    }
    std::int32_t Spe_BrightnessValue() const { return FSpe_BrightnessValue; }
    void setSpe_BrightnessValue(std::int32_t v, bool userChange = true) {
        FSpe_BrightnessValue = v;
        changed(Field::SpeBrightness, userChange);
    }
    const QString& Nor_WorkingHourSunValue() const { return FNor_WorkingHourSunValue; }
    void setNor_WorkingHourSunValue(const QString& v, bool userChange = true) {
        FNor_WorkingHourSunValue = v;
        changed(Field::NorSun, userChange);
    }
    const QString& Nor_WorkingHourMonValue() const { return FNor_WorkingHourMonValue; }
    void setNor_WorkingHourMonValue(const QString& v, bool userChange = true) {
        FNor_WorkingHourMonValue = v;
        changed(Field::NorMon, userChange);
    }
    const QString& Nor_WorkingHourTueValue() const { return FNor_WorkingHourTueValue; }
    void setNor_WorkingHourTueValue(const QString& v, bool userChange = true) {
        FNor_WorkingHourTueValue = v;
        changed(Field::NorTue, userChange);
    }
    const QString& Nor_WorkingHourWedValue() const { return FNor_WorkingHourWedValue; }
    void setNor_WorkingHourWedValue(const QString& v, bool userChange = true) {
        FNor_WorkingHourWedValue = v;
        changed(Field::NorWed, userChange);
    }
    const QString& Nor_WorkingHourThuValue() const { return FNor_WorkingHourThuValue; }
    void setNor_WorkingHourThuValue(const QString& v, bool userChange = true) {
        FNor_WorkingHourThuValue = v;
        changed(Field::NorThu, userChange);
    }
    const QString& Nor_WorkingHourFriValue() const { return FNor_WorkingHourFriValue; }
    void setNor_WorkingHourFriValue(const QString& v, bool userChange = true) {
        FNor_WorkingHourFriValue = v;
        changed(Field::NorFri, userChange);
    }
    const QString& Nor_WorkingHourSatValue() const { return FNor_WorkingHourSatValue; }
    void setNor_WorkingHourSatValue(const QString& v, bool userChange = true) {
        FNor_WorkingHourSatValue = v;
        changed(Field::NorSat, userChange);
    }
    const QString& Nor_WorkingHourNonStopCheckedValue() const { return FNor_WorkingHourNonStopCheckedValue; }
    void setNor_WorkingHourNonStopCheckedValue(const QString& v, bool userChange = true) {
        FNor_WorkingHourNonStopCheckedValue = v;
        changed(Field::NorNonStop, userChange);
    }
    bool Nor_WorkingHourPowerCheckedValue() const { return FNor_WorkingHourPowerCheckedValue; }
    void setNor_WorkingHourPowerCheckedValue(bool v, bool userChange = true) {
        FNor_WorkingHourPowerCheckedValue = v;
        changed(Field::NorPowerChecked, userChange);
    }
    const QString& Nor_WorkingHourPowerOnTimeValue() const { return FNor_WorkingHourPowerOnTimeValue; }
    void setNor_WorkingHourPowerOnTimeValue(const QString& v, bool userChange = true) {
        FNor_WorkingHourPowerOnTimeValue = v;
        changed(Field::NorPowerOn, userChange);
    }
    const QString& Nor_WorkingHourPowerOFFTimeValue() const { return FNor_WorkingHourPowerOFFTimeValue; }
    void setNor_WorkingHourPowerOFFTimeValue(const QString& v, bool userChange = true) {
        FNor_WorkingHourPowerOFFTimeValue = v;
        changed(Field::NorPowerOff, userChange);
    }
    const QString& Spe_WorkingHourNonStopCheckedValue() const { return FSpe_WorkingHourNonStopCheckedValue; }
    void setSpe_WorkingHourNonStopCheckedValue(const QString& v, bool userChange = true) {
        FSpe_WorkingHourNonStopCheckedValue = v;
        changed(Field::SpeNonStop, userChange);
    }
    const QString& Spe_WorkingHourTimeValue1() const { return FSpe_WorkingHourTimeValue1; }
    void setSpe_WorkingHourTimeValue1(const QString& v, bool userChange = true) {
        FSpe_WorkingHourTimeValue1 = v;
        changed(Field::SpeTime1, userChange);
    }
    const QString& Spe_WorkingHourTimeValue2() const { return FSpe_WorkingHourTimeValue2; }
    void setSpe_WorkingHourTimeValue2(const QString& v, bool userChange = true) {
        FSpe_WorkingHourTimeValue2 = v;
        changed(Field::SpeTime2, userChange);
    }
    const QString& Spe_WorkingHourTimeValue3() const { return FSpe_WorkingHourTimeValue3; }
    void setSpe_WorkingHourTimeValue3(const QString& v, bool userChange = true) {
        FSpe_WorkingHourTimeValue3 = v;
        changed(Field::SpeTime3, userChange);
    }
    const QString& MasterCrossValue() const { return FMasterCrossValue; }
    void setMasterCrossValue(const QString& v, bool userChange = true) {
        FMasterCrossValue = v;
        changed(Field::MasterCross, userChange);
    }
    bool MasterCrossEnable() const { return FMasterCrossEnable; }
    void setMasterCrossEnable(bool v, bool userChange = true) {
        FMasterCrossEnable = v;
        changed(Field::MasterCrossEnable, userChange);
    }
    std::int32_t TempeCorrectValue() const { return FTempeCorrectValue; }
    void setTempeCorrectValue(std::int32_t v, bool userChange = true) {
        FTempeCorrectValue = v;
        changed(Field::TempeCorrect, userChange);
    }
    const QString& LanguageValue() const { return FLanguageValue; }
    void setLanguageValue(const QString& v, bool userChange = true) {
        FLanguageValue = v;
        changed(Field::Language, userChange);
    }
    std::int32_t ContourValue() const { return FContourValue; }
    void setContourValue(std::int32_t v, bool userChange = true) {
        FContourValue = v;
        changed(Field::Contour, userChange);
    }

    // Reads every field from its section and key, with its default; nothing when Ini is null.
    // A language that is no plain folder name (it holds a path separator or "..") reads as the
    // default, since the language becomes a folder path under language\.
    void LoadSettings(const IniFile* Ini);
    // Writes every field into Ini in table order (in memory); nothing when Ini is null.
    void SaveSettings(IniFile* Ini) const;
    // A missing or unreadable file gives the defaults.
    void LoadFromFile(const QString& FileName);
    // Writes all 22 keys at once. On failure returns false with a readable message; the file
    // on disk then keeps its old contents. A file that exists but could not be read is never
    // replaced (the defaults read from it would overwrite its values and foreign sections). When
    // the last LoadFromFile could not read the file, it is read again first: once it can be read,
    // these settings become what it holds with the fields set since loading (the user's changes)
    // put over it, and that is written.
    bool SaveToFile(const QString& FileName, QString* ErrorMessage = nullptr);

    // A language name that can safely be used as a folder name under language\.
    static bool IsPlainLanguageName(const QString& name);

    // The last LoadFromFile found the file but could not read it; the settings are then the
    // defaults and what was changed since.
    bool ReadFailed() const { return FReadFailed; }

  private:
    // The fields in table order, as set since the settings were last loaded.
    enum class Field {
        NorBrightness,
        SpeBrightness,
        NorSun,
        NorMon,
        NorTue,
        NorWed,
        NorThu,
        NorFri,
        NorSat,
        NorNonStop,
        NorPowerChecked,
        NorPowerOn,
        NorPowerOff,
        SpeNonStop,
        SpeTime1,
        SpeTime2,
        SpeTime3,
        MasterCross,
        MasterCrossEnable,
        TempeCorrect,
        Language,
        Contour
    };
    void changed(Field f, bool userChange) {
        if (userChange) FChanged |= std::uint32_t{1} << static_cast<int>(f);
    }
    // Puts over these settings the fields of `from` that were set since it was loaded.
    void mergeChanges(const TIniCrossConfigOptions& from);

    bool FReadFailed = false;
    std::uint32_t FChanged = 0;

    std::int32_t FNor_BrightnessValue = 0;
    std::int32_t FSpe_BrightnessValue = 0;
    QString FNor_WorkingHourSunValue;
    QString FNor_WorkingHourMonValue;
    QString FNor_WorkingHourTueValue;
    QString FNor_WorkingHourWedValue;
    QString FNor_WorkingHourThuValue;
    QString FNor_WorkingHourFriValue;
    QString FNor_WorkingHourSatValue;
    QString FNor_WorkingHourNonStopCheckedValue;
    bool FNor_WorkingHourPowerCheckedValue = false;
    QString FNor_WorkingHourPowerOnTimeValue;
    QString FNor_WorkingHourPowerOFFTimeValue;
    QString FSpe_WorkingHourNonStopCheckedValue;
    QString FSpe_WorkingHourTimeValue1;
    QString FSpe_WorkingHourTimeValue2;
    QString FSpe_WorkingHourTimeValue3;
    QString FMasterCrossValue;
    bool FMasterCrossEnable = false;
    std::int32_t FTempeCorrectValue = 0;
    QString FLanguageValue;
    std::int32_t FContourValue = 0;
};

// The one settings object of the run. Start-up loads it with LoadCrossConfigOptions().
extern TIniCrossConfigOptions IniCrossConfigOptions;

// The settings file's name, relative to the program folder.
inline constexpr char CrossConfigName[] = "CrossConfig.ini";

// The settings file: CrossConfigName in the user folder.
QString CrossConfigFileName();

// Fills IniCrossConfigOptions from CrossConfigFileName() (defaults where the file has nothing).
void LoadCrossConfigOptions();
