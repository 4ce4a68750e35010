// The rules of the settings' texts and numbers, shared by every reader, writer and sender.
#include "SettingRules.h"

#include "NoticeTexts.h"
#include "TimeText.h"

namespace SettingRules {

// An empty result means no problem, as in the other Problem functions here. Tab is the one
// character below 0x20 that passes.
QString LineProblem(const QString& text) {
    for (const QChar c : text)
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F)
            return NoticeTexts::Text(NoticeTexts::ControlCharacter);
    return QString();
}

// Blanks separate items just as commas do, and blanks around a comma belong to it: "1, 0 1" gives
// three items. Empty text gives none.
QStringList SplitDayFlags(const QString& text) {
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto blank = [&](qsizetype k) {
        return k < n && (text[k] == QLatin1Char(' ') || text[k] == QLatin1Char('\t'));
    };
    while (blank(i))
        ++i;
    while (i < n) {
        const qsizetype start = i;
        // Blanks are already skipped here, so an empty item arises only at a comma, which is then
        // consumed: "1,,0" gives "1", "" and "0", and the loop always advances.
        while (i < n && text[i] != QLatin1Char(',') && !blank(i))
            ++i;
        items << text.mid(start, i - start);
        while (blank(i))
            ++i;
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            while (blank(i))
                ++i;
            // A comma at the end still announces an item, so "1,0," counts as three.
            if (i >= n) items << QString();
        }
    }
    return items;
}

QString DayFlagsProblem(const QString& text) {
    if (const QString line = LineProblem(text); !line.isEmpty()) return line;
    const qsizetype count = SplitDayFlags(text).size();
    if (count != DayCount) return NoticeTexts::Text(NoticeTexts::DayFlagCount).arg(count).arg(DayCount);
    return QString();
}

QStringList SplitDayTimes(const QString& text) {
    // Unlike the day flags, empty parts are kept and blanks are not trimmed; empty text yields one
    // empty item and so fails the count in DayTimesProblem.
    return text.split(QLatin1Char(','));
}

QString TimeProblem(const QString& text) {
    if (TimeText::IsValid(text)) return QString();
    return NoticeTexts::Text(NoticeTexts::NoTime).arg(text);
}

QString DayTimesProblem(const QString& text) {
    const QStringList times = SplitDayTimes(text);
    if (times.size() != TimesPerDay)
        return NoticeTexts::Text(NoticeTexts::TimeCount).arg(times.size()).arg(TimesPerDay);
    // The count is settled first; then the first bad time alone is reported.
    for (const QString& t : times)
        if (const QString problem = TimeProblem(t); !problem.isEmpty()) return problem;
    return QString();
}

bool FitsByte(std::int32_t value, bool isSigned) {
    // 200 fits the unsigned range but not the signed one; -1 is the reverse.
    return isSigned ? value >= -128 && value <= 127 : value >= 0 && value <= 255;
}

QString ByteProblem(std::int32_t value, bool isSigned) {
    if (FitsByte(value, isSigned)) return QString();
    return NoticeTexts::Text(NoticeTexts::OutsideRange)
        .arg(value)
        .arg(isSigned ? -128 : 0)
        .arg(isSigned ? 127 : 255);
}

} // namespace SettingRules
