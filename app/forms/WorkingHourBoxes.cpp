/*
 * Holds a week's opening and closing times and one off and one on time as two-digit texts, and
 * corrects them as the user chooses. Boxes count from 1: 1 to 28 hold the first opening and
 * closing of the seven days, 29 to 56 the second, each hour followed by its minutes. ChooseDayTime
 * orders one day's four times and then calls ChooseOffHour, which calls ChooseOffMinutes, so the
 * off time follows the latest closing. ChooseOnHour and ChooseOnMinutes cap the on time at the off
 * time.
 */
#include "WorkingHourBoxes.h"

#include "NoticeTexts.h"
#include "SettingRules.h"

#include <QStringList>

#include <algorithm>

namespace {

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// Box 30 gives (30 - 29) / 4 + 1 = day 1, the same day as box 2.
int TWorkingHourBoxes::DayOf(int box) {
    return box <= 28 ? (box - 1) / 4 + 1 : (box - 29) / 4 + 1;
}

// Gives 0 to 3 in the order of the day. Box 35 has position 2 in its group of four, so 2 + 2 / 2 =
// 3, the second closing.
int TWorkingHourBoxes::TimeOf(int box) {
    const int position = box <= 28 ? (box - 1) % 4 : (box - 29) % 4;
    return (box <= 28 ? 0 : 2) + position / 2;
}

// The way back from DayOf and TimeOf to the hour box; the minutes are in the next one. Day 2 with
// k = 3 gives 33 + 2 = 35.
int TWorkingHourBoxes::HourBox(int day, int k) {
    const int first = k < 2 ? 4 * day - 3 : 4 * day + 25;
    return first + 2 * (k % 2);
}

// Text that is no number counts as 0, so an empty box compares like "00".
int TWorkingHourBoxes::number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Expects times like "08:30", two digits on each side of one separator character. Boxes of times
// missing at the end keep their texts.
void TWorkingHourBoxes::SplitTimeValue(int day, const QString& value) {
    const QStringList items = value.split(QLatin1Char(','));
    for (int k = 0; k < 4 && k < items.size(); ++k) {
        const int hourBox = HourBox(day, k);
        Edit[static_cast<size_t>(hourBox)] = items[k].mid(0, 2);
        Edit[static_cast<size_t>(hourBox + 1)] = items[k].mid(3, 2);
    }
}

QString TWorkingHourBoxes::JoinTimeValue(int day) const {
    QStringList times;
    for (int k = 0; k < 4; ++k) {
        const int hourBox = HourBox(day, k);
        times.append(Edit[static_cast<size_t>(hourBox)] + QLatin1Char(':') +
                     Edit[static_cast<size_t>(hourBox + 1)]);
    }
    return times.join(QLatin1Char(','));
}

// "08" and "30" read together give 830, so times compare as plain integers and dividing by 100
// gives the hour.
int TWorkingHourBoxes::TimeNumber(int day, int k) const {
    const int hourBox = HourBox(day, k);
    return number(Edit[static_cast<size_t>(hourBox)] + Edit[static_cast<size_t>(hourBox + 1)]);
}

namespace {
constexpr NoticeTexts::Key kDayNames[7] = {
    NoticeTexts::Monday, NoticeTexts::Tuesday,  NoticeTexts::Wednesday, NoticeTexts::Thursday,
    NoticeTexts::Friday, NoticeTexts::Saturday, NoticeTexts::Sunday};
constexpr NoticeTexts::Key kTimeNames[4] = {NoticeTexts::FirstOpening, NoticeTexts::FirstClosing,
                                            NoticeTexts::SecondOpening, NoticeTexts::SecondClosing};
} // namespace

// Goes from Monday to Sunday and stops at the first time with a problem; empty when there is none.
QString TWorkingHourBoxes::FirstInvalidTime() const {
    for (int day = 1; day <= 7; ++day) {
        for (int k = 0; k < 4; ++k) {
            const int hourBox = HourBox(day, k);
            const QString time = Edit[static_cast<size_t>(hourBox)] + QLatin1Char(':') +
                                 Edit[static_cast<size_t>(hourBox + 1)];
            if (const QString problem = SettingRules::TimeProblem(time); !problem.isEmpty())
                return NoticeTexts::Text(NoticeTexts::DayTimeBad)
                    .arg(NoticeTexts::Text(kDayNames[day - 1]), NoticeTexts::Text(kTimeNames[k]), problem);
        }
    }
    return QString();
}

QString TWorkingHourBoxes::CheckSwitchTime(const QString& time, NoticeTexts::Key which) {
    const QString problem = SettingRules::TimeProblem(time);
    if (problem.isEmpty()) return QString();
    return NoticeTexts::Text(which).arg(problem);
}

void TWorkingHourBoxes::setTimeNumber(int day, int k, int value) {
    // Without the padding 830 would be cut into "83" and "0" instead of "08" and "30".
    const QString digits = QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
    const int hourBox = HourBox(day, k);
    Edit[static_cast<size_t>(hourBox)] = digits.mid(0, 2);
    Edit[static_cast<size_t>(hourBox + 1)] = digits.mid(2, 2);
}

void TWorkingHourBoxes::ChooseDayTime(int box, const QString& caption) {
    if (box < 1 || box > DayBoxCount) return;
    const QString kept = Edit[static_cast<size_t>(box)];
    Edit[static_cast<size_t>(box)] = caption;

    const int day = DayOf(box);
    int t[4];
    for (int k = 0; k < 4; ++k)
        t[k] = TimeNumber(day, k);
    const int p = TimeOf(box);
    if (p == 0) {
        // A new first opening resets the whole day to that time.
        for (int k = 0; k < 4; ++k)
            setTimeNumber(day, k, t[0]);
    } else if (t[p - 1] <= t[p]) {
        // The choice is in order, so the times after it are set equal to it, even those that were
        // already later.
        for (int k = p + 1; k < 4; ++k)
            setTimeNumber(day, k, t[p]);
    } else if (t[p - 1] / 100 == t[p] / 100) {
        // Only the minutes are too early: after 08:30, a choice that makes 08:00 becomes 08:30,
        // and so do the times after it.
        for (int k = p; k < 4; ++k)
            setTimeNumber(day, k, t[p - 1]);
    } else {
        // An earlier hour is refused. No other box has changed yet, so restoring this one is
        // enough.
        Edit[static_cast<size_t>(box)] = kept;
    }
    // Runs after a refusal too; the 0 brings the off time back to the latest closing.
    ChooseOffHour(0);
}

void TWorkingHourBoxes::ChooseOffHour(int hour) {
    int latest = 0;
    for (int day = 1; day <= 7; ++day)
        latest = std::max(latest, number(Edit[static_cast<size_t>(HourBox(day, 3))]));
    edt[1] = twoDigits(std::max(hour, latest));
    // The hour must be stored first, because ChooseOffMinutes reads it from edt[1].
    ChooseOffMinutes(0);
}

// Only days whose second closing falls in the off hour count. With off hour 18 and closings at
// 17:50, 18:15 and 18:40, 0 minutes become 40.
void TWorkingHourBoxes::ChooseOffMinutes(int minutes) {
    const int offHour = number(edt[1]);
    for (int day = 1; day <= 7; ++day) {
        const int closing = HourBox(day, 3);
        const int closingMinutes = number(Edit[static_cast<size_t>(closing + 1)]);
        if (number(Edit[static_cast<size_t>(closing)]) == offHour && closingMinutes > minutes)
            minutes = closingMinutes;
    }
    edt[2] = twoDigits(minutes);
}

void TWorkingHourBoxes::ChooseOnHour(int hour) {
    edt[3] = twoDigits(std::min(hour, number(edt[1])));
    ChooseOnMinutes(0);
}

// The limit applies only once the on hour reaches the off hour: with off at 22:30, 22:45 becomes
// 22:30 but 21:45 stays.
void TWorkingHourBoxes::ChooseOnMinutes(int minutes) {
    if (number(edt[3]) >= number(edt[1]) && minutes > number(edt[2])) minutes = number(edt[2]);
    edt[4] = twoDigits(minutes);
}
