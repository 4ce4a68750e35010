// The device parameters that travel with one animation of an upgrade package: its Config.ini
// (StaticFrame and MirrorID go into every animation-data block; the rest is read and kept).
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

class IniFile;

class TAnmiIniOptions {
  public:
    // Every field starts zero or empty; the defaults apply only when a file is loaded.

    // Reads every key with its default (a missing key, or a numeric key that is no number, gives
    // the default); nothing when Ini is null.
    void LoadSettings(const IniFile* Ini);
    // Writes every key (in memory); nothing when Ini is null.
    void SaveSettings(IniFile* Ini) const;
    // A missing or unreadable file reads as an empty one: every field takes its default. A file
    // larger than AnimationIni::MaxFileSize is not read either: every field takes its default and
    // the result is false with a readable message in *error.
    bool LoadFromFile(const QString& FileName, QString* error = nullptr);
    // False with a readable message when the file cannot be written.
    bool SaveToFile(const QString& FileName, QString* ErrorMessage = nullptr) const;

    std::int32_t FsettingStaticFrame = 0;
    std::int32_t FsettingMirrorID = 0;
    double FsettingRatio = 0;
    double FsettingGama = 0;
    QString FCountryENGLISH;
    QString FCountryFRANCAIS;
    QString FCountryITALIANO;
    QString FCountryNEDERLANDS;
};

// The one instance; exists between InitAnimaIni() and FinalizeAnimaIni() (the start-up's unit
// initialisation and finalisation).
extern TAnmiIniOptions* AnmiIniOptions;
void InitAnimaIni();
void FinalizeAnimaIni();

// Floating-point values as the INI files hold them: the user's decimal separator, no grouping.
namespace AnimationIni {
// The largest description file that is read. A real one holds a few short keys (some hundred
// bytes): a larger one is damaged or no description file, and is refused with a message before the
// INI layer reads it.
inline constexpr qint64 MaxFileSize = 64 * 1024;
// True when the file is missing or no larger than MaxFileSize; false with a message otherwise.
bool CheckFileSize(const QString& fileName, QString* error);
double ReadFloat(const IniFile& ini, const QString& section, const QString& key, double defaultValue);
void WriteFloat(IniFile& ini, const QString& section, const QString& key, double value);
} // namespace AnimationIni
