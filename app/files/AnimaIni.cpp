// Loading and saving an animation's Config.ini.
#include "AnimaIni.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

TAnmiIniOptions* AnmiIniOptions = nullptr;

// A repeated call keeps the existing instance and its loaded values.
void InitAnimaIni() {
    if (!AnmiIniOptions) AnmiIniOptions = new TAnmiIniOptions;
}

void FinalizeAnimaIni() {
    delete AnmiIniOptions;
    // Resetting the pointer lets InitAnimaIni create a new instance later and makes a second
    // finalisation harmless.
    AnmiIniOptions = nullptr;
}

namespace AnimationIni {

namespace {
// Grouping is switched off in both directions: 1234.5 is written without a thousands separator,
// and a grouped text such as "1,234" in an English locale fails to parse rather than being read as
// 1234.
QLocale userLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}
} // namespace

bool CheckFileSize(const QString& fileName, QString* error) {
    const QFileInfo info(fileName);
    // A missing file passes, since it loads as defaults. The limit is inclusive: 65536 bytes are
    // accepted, 65537 are refused. *error is written only on refusal.
    if (!info.exists() || info.size() <= MaxFileSize) return true;
    if (error)
        *error =
            QStringLiteral(
                "The file \"%1\" is %2 bytes long; a description file may hold at most %3 bytes, so it was "
                "not read.")
                .arg(QDir::toNativeSeparators(fileName))
                .arg(info.size())
                .arg(MaxFileSize);
    return false;
}

// The text is read with an empty default, so a missing key and a blank value both end in
// defaultValue. Parsing follows the user's locale: where the decimal separator is a comma, "0,7"
// gives 0.7, while "0.7" is rejected and gives the default.
double ReadFloat(const IniFile& ini, const QString& section, const QString& key, double defaultValue) {
    const QString text = ini.readString(section, key, QString()).trimmed();
    if (text.isEmpty()) return defaultValue;
    bool ok = false;
    const double value = userLocale().toDouble(text, &ok);
    return ok ? value : defaultValue;
}

void WriteFloat(IniFile& ini, const QString& section, const QString& key, double value) {
    // The shortest form that reads back as the same double is written, without an exponent: 1.1
    // becomes "1.1" or "1,1", not a long run of digits.
    ini.writeString(section, key, userLocale().toString(value, 'f', QLocale::FloatingPointShortest));
}

} // namespace AnimationIni

namespace {
const QString kSetting = QStringLiteral("setting");
const QString kCountry = QStringLiteral("Country");
} // namespace

// Every field is overwritten, so nothing from an earlier load survives. The section and key names
// must stay the same as in SaveSettings, or a saved value would come back as its default.
void TAnmiIniOptions::LoadSettings(const IniFile* Ini) {
    if (!Ini) return;
    FsettingStaticFrame = Ini->readInteger(kSetting, QStringLiteral("StaticFrame"), 37);
    FsettingMirrorID = Ini->readInteger(kSetting, QStringLiteral("MirrorID"), 1);
    FsettingRatio = AnimationIni::ReadFloat(*Ini, kSetting, QStringLiteral("Ratio"), 0.5);
    FsettingGama = AnimationIni::ReadFloat(*Ini, kSetting, QStringLiteral("Gama"), 1.1);
    FCountryENGLISH = Ini->readString(kCountry, QStringLiteral("ENGLISH"), QStringLiteral("Animation 1"));
    FCountryFRANCAIS =
        Ini->readString(kCountry, QStringLiteral("FRANCAIS"), QStringLiteral("GRANDE ETOILE ROTATION"));
    FCountryITALIANO = Ini->readString(kCountry, QStringLiteral("ITALIANO"), QStringLiteral("ANIMAZIONI 1"));
    FCountryNEDERLANDS =
        Ini->readString(kCountry, QStringLiteral("NEDERLANDS"), QStringLiteral("ANIMATIE 1"));
}

void TAnmiIniOptions::SaveSettings(IniFile* Ini) const {
    if (!Ini) return;
    Ini->writeInteger(kSetting, QStringLiteral("StaticFrame"), FsettingStaticFrame);
    Ini->writeInteger(kSetting, QStringLiteral("MirrorID"), FsettingMirrorID);
    AnimationIni::WriteFloat(*Ini, kSetting, QStringLiteral("Ratio"), FsettingRatio);
    AnimationIni::WriteFloat(*Ini, kSetting, QStringLiteral("Gama"), FsettingGama);
    Ini->writeString(kCountry, QStringLiteral("ENGLISH"), FCountryENGLISH);
    Ini->writeString(kCountry, QStringLiteral("FRANCAIS"), FCountryFRANCAIS);
    Ini->writeString(kCountry, QStringLiteral("ITALIANO"), FCountryITALIANO);
    Ini->writeString(kCountry, QStringLiteral("NEDERLANDS"), FCountryNEDERLANDS);
}

bool TAnmiIniOptions::LoadFromFile(const QString& FileName, QString* error) {
    // Checked before the INI layer sees the file: an oversized one is never read.
    const bool small = AnimationIni::CheckFileSize(FileName, error);
    // For an oversized file the empty name stands in for the real one, so LoadSettings still runs
    // and sets the defaults while the result stays false.
    const IniFile ini(small ? FileName : QString());
    LoadSettings(&ini);
    return small;
}

bool TAnmiIniOptions::SaveToFile(const QString& FileName, QString* ErrorMessage) const {
    IniFile ini(FileName);
    SaveSettings(&ini);
    // SaveSettings only changes the values in memory; this call writes the file, and its failure
    // is what the caller gets.
    return ini.updateFile(ErrorMessage);
}
