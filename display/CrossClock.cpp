// The system clock for the cross display.
#include "CrossClock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QLocale>

namespace {

// The first character of a format that is not a letter or a quote is taken as the separator.
QChar separatorIn(const QString& format, QChar fallback) {
    for (const QChar c : format) {
        if (!c.isLetter() && c != u'\'' && !c.isSpace()) return c;
    }
    return fallback;
}

} // namespace

QChar TimeSeparatorOf(const QLocale& locale) {
    return separatorIn(locale.timeFormat(QLocale::ShortFormat), u':');
}

QChar DateSeparatorOf(const QLocale& locale) {
    return separatorIn(locale.dateFormat(QLocale::ShortFormat), u'/');
}

SystemCrossClock::SystemCrossClock()
    : timeSeparator_(TimeSeparatorOf(QLocale::system())), dateSeparator_(DateSeparatorOf(QLocale::system())) {
}

std::uint32_t SystemCrossClock::TickCount() {
    // The monotonic clock, truncated to 32 bits as the tick count is.
    return static_cast<std::uint32_t>(QDeadlineTimer::current().deadline());
}

CrossLocalTime SystemCrossClock::LocalNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute()};
}

QChar SystemCrossClock::TimeSeparator() {
    return timeSeparator_;
}
QChar SystemCrossClock::DateSeparator() {
    return dateSeparator_;
}
