// Where an installed animation goes in each language's animation list: the FlashInfo.ini of one
// animation of an upgrade package (the line number, and the line's new text per language).
#pragma once

#include <QString>

#include <cstdint>

class IniFile;

class TIniOptionsUpAnmi {
  public:
    // Every field starts zero or empty; the defaults apply only when a file is loaded.

    // Reads every key with its default (a missing key, or a Line that is no number, gives the
    // default); nothing when Ini is null.
    void LoadSettings(const IniFile* Ini);
    // Writes every key (in memory); nothing when Ini is null.
    void SaveSettings(IniFile* Ini) const;
    // A missing or unreadable file reads as an empty one: every field takes its default. A file
    // larger than AnimationIni::MaxFileSize is not read either: every field takes its default and
    // the result is false with a readable message in *error.
    bool LoadFromFile(const QString& FileName, QString* error = nullptr);
    // False with a readable message when the file cannot be written.
    bool SaveToFile(const QString& FileName, QString* ErrorMessage = nullptr) const;

    // The language's line ("ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS", letter case ignored);
    // empty for any other language.
    QString CountryLine(const QString& Language) const;

    std::int32_t FConfigLine = 0;
    QString FCountryENGLISH;
    QString FCountryFRANCAIS;
    QString FCountryITALIANO;
    QString FCountryNEDERLANDS;
};

// The one instance; exists between InitIniUpdataAnimation() and FinalizeIniUpdataAnimation()
// (the start-up's unit initialisation and finalisation).
extern TIniOptionsUpAnmi* IniOptionsUpAnmi;
void InitIniUpdataAnimation();
void FinalizeIniUpdataAnimation();
