// The rules a setting of the crosses keeps wherever it goes: into the settings object from a
// program file, into a program file, into a window and out to the sign. Each rule is written once
// here; the payloads, the program-file check and the windows ask it. A time of day is TimeText's.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace SettingRules {

// --- One line ----------------------------------------------------------------------------------

// Why a setting's text cannot be kept as one line of the settings file (it holds a control
// character other than a tab, a line break among them); empty when it can.
QString LineProblem(const QString& text);

// --- Day flags ---------------------------------------------------------------------------------

inline constexpr int DayCount = 7;

// The day flags, Monday first: commas and blanks (spaces, tabs) separate them alike ("1,1,1" and
// "1 1 1" are three flags, and so is "1, 1, 1"); an empty flag between two commas, or after a
// last comma, counts.
QStringList SplitDayFlags(const QString& text);
// A day with this flag has opening hours; any other flag is a day open without a break.
inline bool HasOpeningHours(const QString& flag) {
    return flag == QLatin1String("0");
}
// Why the text is no list of seven day flags; empty when it is one.
QString DayFlagsProblem(const QString& text);

// --- A day's opening hours ---------------------------------------------------------------------

inline constexpr int TimesPerDay = 4;

// The day's times, split at commas only.
QStringList SplitDayTimes(const QString& text);
// Why the text is no day of four times HH:MM (TimeText); empty when it is one.
QString DayTimesProblem(const QString& text);
// Why the text is no time HH:MM (TimeText); empty when it is one.
QString TimeProblem(const QString& text);

// --- Bytes -------------------------------------------------------------------------------------

// A setting that goes to the sign as one byte, unsigned (brightness: 0 to 255) or signed
// (temperature correction: -128 to 127). Cut to its low byte a value outside would reach the
// cross as another value (999 as 231, -1 as 255).
bool FitsByte(std::int32_t value, bool isSigned = false);
// Why the value does not fit; empty when it does.
QString ByteProblem(std::int32_t value, bool isSigned = false);

// --- Brightness --------------------------------------------------------------------------------

// The levels the brightness dialog offers. Level 0, which would switch the cross dark, has a
// button that is never shown, so a stored 0 is no level the user can have chosen there.
inline constexpr int LowestBrightnessLevel = 1;
inline constexpr int HighestBrightnessLevel = 3;
inline bool IsBrightnessLevel(std::int32_t level) {
    return level >= LowestBrightnessLevel && level <= HighestBrightnessLevel;
}

// --- Temperature correction --------------------------------------------------------------------

// The corrections, in degrees Celsius, that the correction window offers.
inline constexpr int LowestTemperatureCorrection = -10;
inline constexpr int HighestTemperatureCorrection = 10;
inline bool IsTemperatureCorrection(std::int32_t value) {
    return value >= LowestTemperatureCorrection && value <= HighestTemperatureCorrection;
}

} // namespace SettingRules
