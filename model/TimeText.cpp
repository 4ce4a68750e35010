// A time of day as text: one parser for every reader and writer of HH:MM.
#include "TimeText.h"

namespace TimeText {
namespace {

std::optional<int> twoDigits(const QString& text, int pos) {
    const auto digit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    if (!digit(text[pos]) || !digit(text[pos + 1])) return std::nullopt;
    return (text[pos].unicode() - u'0') * 10 + (text[pos + 1].unicode() - u'0');
}

} // namespace

std::optional<HourMinute> Parse(const QString& text) {
    if (text.size() != 5 || text[2] != QLatin1Char(':')) return std::nullopt;
    const auto h = twoDigits(text, 0), m = twoDigits(text, 3);
    if (!h || !m || *m > 59) return std::nullopt;
    if (*h > 24 || (*h == 24 && *m != 0)) return std::nullopt;
    return HourMinute{*h, *m};
}

} // namespace TimeText
