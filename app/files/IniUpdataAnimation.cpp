// Loading and saving an animation's FlashInfo.ini.
#include "IniUpdataAnimation.h"

#include "AnimaIni.h"
#include "IniFile.h"

TIniOptionsUpAnmi* IniOptionsUpAnmi = nullptr;

void InitIniUpdataAnimation() {
    if (!IniOptionsUpAnmi) IniOptionsUpAnmi = new TIniOptionsUpAnmi;
}

void FinalizeIniUpdataAnimation() {
    delete IniOptionsUpAnmi;
    IniOptionsUpAnmi = nullptr;
}

namespace {
const QString kConfig = QStringLiteral("Config");
const QString kCountry = QStringLiteral("Country");
const QString kDefaultLine = QStringLiteral("ANIMATIE 25,25,1,48");
} // namespace

void TIniOptionsUpAnmi::LoadSettings(const IniFile* Ini) {
    if (!Ini) return;
    FConfigLine = Ini->readInteger(kConfig, QStringLiteral("Line"), 25);
    FCountryENGLISH = Ini->readString(kCountry, QStringLiteral("ENGLISH"), kDefaultLine);
    FCountryFRANCAIS = Ini->readString(kCountry, QStringLiteral("FRANCAIS"), kDefaultLine);
    FCountryITALIANO = Ini->readString(kCountry, QStringLiteral("ITALIANO"), kDefaultLine);
    FCountryNEDERLANDS = Ini->readString(kCountry, QStringLiteral("NEDERLANDS"), kDefaultLine);
}

void TIniOptionsUpAnmi::SaveSettings(IniFile* Ini) const {
    if (!Ini) return;
    Ini->writeInteger(kConfig, QStringLiteral("Line"), FConfigLine);
    Ini->writeString(kCountry, QStringLiteral("ENGLISH"), FCountryENGLISH);
    Ini->writeString(kCountry, QStringLiteral("FRANCAIS"), FCountryFRANCAIS);
    Ini->writeString(kCountry, QStringLiteral("ITALIANO"), FCountryITALIANO);
    Ini->writeString(kCountry, QStringLiteral("NEDERLANDS"), FCountryNEDERLANDS);
}

bool TIniOptionsUpAnmi::LoadFromFile(const QString& FileName, QString* error) {
    // Checked before the INI layer sees the file: an oversized one is never read.
    const bool small = AnimationIni::CheckFileSize(FileName, error);
    const IniFile ini(small ? FileName : QString());
    LoadSettings(&ini);
    return small;
}

bool TIniOptionsUpAnmi::SaveToFile(const QString& FileName, QString* ErrorMessage) const {
    IniFile ini(FileName);
    SaveSettings(&ini);
    return ini.updateFile(ErrorMessage);
}

QString TIniOptionsUpAnmi::CountryLine(const QString& Language) const {
    const QString lang = Language.toUpper();
    if (lang == QLatin1String("ENGLISH")) return FCountryENGLISH;
    if (lang == QLatin1String("FRANCAIS")) return FCountryFRANCAIS;
    if (lang == QLatin1String("ITALIANO")) return FCountryITALIANO;
    if (lang == QLatin1String("NEDERLANDS")) return FCountryNEDERLANDS;
    return QString();
}
