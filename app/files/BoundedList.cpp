// Bounded lists for message boxes.
#include "BoundedList.h"
#include "NoticeTexts.h"

#include <QSet>

namespace BoundedList {

// Repeats are dropped before counting, and the first occurrence of each line keeps its place.
QStringList Lines(const QStringList& lines, int shown) {
    QStringList once;
    QSet<QString> seen;
    for (const QString& line : lines)
        if (!seen.contains(line)) {
            seen.insert(line);
            once.append(line);
        }
    // With shown = 3, four distinct lines give more = 1 and all four appear; five give more = 2,
    // so three lines and a closing count of 2.
    const qsizetype more = once.size() - shown;
    // "and 1 more" would take the line the one hidden entry needs: it is shown instead.
    if (more <= 1) return once;
    return once.mid(0, shown) << NoticeTexts::Text(NoticeTexts::MoreLines).arg(more);
}

QString Text(const QStringList& lines, int shown) {
    return Lines(lines, shown).join(QLatin1Char('\n'));
}

QString Message(const QString& introduction, const QStringList& lines, int shown) {
    const QString list = Text(lines, shown);
    return list.isEmpty() ? introduction : introduction + QLatin1Char('\n') + list;
}

QString Excerpt(const QString& text, int length) {
    QString shown = text;
    // Line breaks are escaped before measuring, so each counts as two characters. With length 5,
    // "ab", a newline and "cdef" become "ab\nc...", the dots coming on top of the limit.
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    if (shown.size() <= length) return shown;
    return shown.left(length) + QStringLiteral("...");
}

} // namespace BoundedList
