// Program files: a program (the items of the program list) saved as a Paradox table with one
// row of 36 fields per item. Every row also carries the brightness and weekly working-hour
// settings, so that opening a file restores them. Rows are stored last item first, each row's
// "index" holding the item's position; the file's first row therefore tells how many items follow.
#pragma once

#include "ParadoxTable.h"
#include "ProgramTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TIniCrossConfigOptions;

namespace ProgramFile {

// The settings each row carries, named as the settings object names them.
struct ProgramSettings {
    std::int32_t Nor_BrightnessValue = 0;
    QString Nor_WorkingHourSunValue;
    QString Nor_WorkingHourMonValue;
    QString Nor_WorkingHourTueValue;
    QString Nor_WorkingHourWedValue;
    QString Nor_WorkingHourThuValue;
    QString Nor_WorkingHourFriValue;
    QString Nor_WorkingHourSatValue;
    QString Nor_WorkingHourNonStopCheckedValue;
    bool Nor_WorkingHourPowerCheckedValue = false;
    QString Nor_WorkingHourPowerOnTimeValue;
    QString Nor_WorkingHourPowerOFFTimeValue;

    static ProgramSettings From(const TIniCrossConfigOptions& options);
    // Overwrites these fields of the settings object (in memory only).
    void ApplyTo(TIniCrossConfigOptions& options) const;

    friend bool operator==(const ProgramSettings&, const ProgramSettings&) = default;
};

// A setting that breaks its rule, named by the program file's field that holds it.
struct SettingProblem {
    QString Field;   // "Nor_WorkingHour_MonValue"
    QString Message; // a sentence that names the field and says why
};

// What a file holds: the items in list order and, when there is at least one row, the settings
// of its first row (the one that stays). UnreadSettings names the settings fields that held no
// value; Settings holds nothing meaningful for them.
struct ProgramFileContent {
    std::vector<TCrossProgramData> Items;
    std::optional<ProgramSettings> Settings;
    QStringList UnreadSettings;
};

// The "index" field holds two characters, so a file can number at most 100 items.
inline constexpr int MaxItems = 100;
// Each of the seven content fields takes 200 characters of an item's text.
inline constexpr int ContentPieces = 7;
inline constexpr int ContentPieceLength = 200;

// The 36 fields of a program table, in order.
const std::vector<Paradox::Field>& Fields();

// A colour as text: the name of a plain colour ("clLime") or "$" and eight hex digits.
QString ColorToText(TColor color);
// Reads a colour name (any letter case), a decimal number or a hexadecimal one after "$" or "0x".
std::optional<TColor> TextToColor(const QString& text);

// The rules a program's settings keep at save, at open and when sent (SettingRules): no text
// holds a control character (a line break would become lines of its own in the settings file),
// the brightness fits its byte, the day flags are seven, every day with opening hours has four
// times HH:MM, and the switch times, when in force, are times HH:MM. Every setting that breaks
// one, in field order.
std::vector<SettingProblem> SettingProblems(const ProgramSettings& settings);
// The first of them: false with its message.
bool CheckSettings(const ProgramSettings& settings, QString* error = nullptr);
// The settings that opening a file brings: the file's own where they keep the rules, the current
// ones where they do not (or where the file held no value, unread), each of those named in
// *refused. A day's times or a switch time are judged under the day flags and the power flag
// that are taken.
ProgramSettings TakeSettings(const ProgramSettings& file, const ProgramSettings& current,
                             const QStringList& unread = {}, std::vector<SettingProblem>* refused = nullptr);

// An item that a program file cannot hold as it is: the characters its name and text hold that
// the file's code page lacks (they would be stored as "?"), a name longer than its field, a text
// longer than the seven content fields.
struct StorageProblem {
    int Index = 0; // position in the list, from 0
    QString Characters;
    bool NameTooLong = false;
    bool ContentTooLong = false;
};
// The items that would not come back from a file as they are, in list order.
std::vector<StorageProblem> StorageProblems(const std::vector<TCrossProgramData>& items);

// The table of a program, rows last item first. Fails with a message for more than MaxItems items.
std::optional<QByteArray> Encode(const std::vector<TCrossProgramData>& items, const ProgramSettings& settings,
                                 const QString& tableName, QString* error = nullptr);
// Reads a program table. Fails with a readable message, and nothing partial, for a file that is
// no Paradox table, lacks a field the program needs, declares more than MaxItems rows, or holds
// an item value that does not convert. Settings that break their rules do not stop the reading:
// the caller decides with TakeSettings.
std::optional<ProgramFileContent> Decode(const QByteArray& bytes, QString* error = nullptr);

// Writes the file through a temporary file that replaces the target only when complete.
bool Save(const QString& path, const std::vector<TCrossProgramData>& items, const ProgramSettings& settings,
          QString* error = nullptr);
std::optional<ProgramFileContent> Load(const QString& path, QString* error = nullptr);

} // namespace ProgramFile
