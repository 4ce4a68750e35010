// The one rule for a time of day as the settings, program files and the sign's frames hold it.
#pragma once

#include <QString>

#include <optional>

namespace TimeText {

struct HourMinute {
    int Hour = 0;   // 0..24; 24 only with Minute 0 ("24:00", the end of the day)
    int Minute = 0; // 0..59
};

// "HH:MM": exactly two decimal digits, a colon, two decimal digits; hours 00 to 23 with
// minutes 00 to 59, or "24:00", which a shop open until midnight writes and which the sign
// also takes as "no switching". Anything else (a blank, a sign, "9:5", "24:30") is refused.
std::optional<HourMinute> Parse(const QString& text);

inline bool IsValid(const QString& text) {
    return Parse(text).has_value();
}

} // namespace TimeText
