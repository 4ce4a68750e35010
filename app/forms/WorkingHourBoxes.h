// The texts of the working hours window's time boxes and the rules that keep them in order,
// without widgets: 56 day boxes (Edit1-Edit56) and the switch-off / switch-on boxes (edt1-edt4).
//
// Day D (1 Monday ... 7 Sunday) owns Edit(4D-3)..Edit(4D) for its first period and
// Edit(4D+25)..Edit(4D+28) for its second; within each group: opening hour, opening minutes,
// closing hour, closing minutes. Its four times T0..T3 are first opening, first closing, second
// opening, second closing. A time read as a number is its hour text followed by its minute text,
// read as a decimal number (09 and 30 give 930); a text that is no number counts as 0.
#pragma once

#include "NoticeTexts.h"

#include <QString>

#include <array>

class TWorkingHourBoxes {
  public:
    static constexpr int DayBoxCount = 56;

    // Box texts by number: Edit[1]..Edit[56] (Edit[0] is unused), edt[1]..edt[4].
    std::array<QString, DayBoxCount + 1> Edit;
    std::array<QString, 5> edt;

    // Where a day box belongs: its day (1-7), its time (0-3), and whether it holds the hour.
    static int DayOf(int box);
    static int TimeOf(int box);
    static bool IsHourBox(int box) { return box % 2 == 1; }
    // The hour box of time k (0-3) of day D; its minute box is the next number.
    static int HourBox(int day, int k);

    // A stored day value: item k (from 0) of the comma-separated value gives time Tk its hour
    // (characters 1-2) and minutes (characters 4-5). Boxes of missing items keep their text;
    // items after the fourth have no boxes.
    void SplitTimeValue(int day, const QString& value);
    // "HH:MM,HH:MM,HH:MM,HH:MM" from the day's boxes.
    QString JoinTimeValue(int day) const;
    // Time k of day D as a number (hour * 100 + minutes).
    int TimeNumber(int day, int k) const;

    // Why the first day time (Monday first, T0 to T3) that is no time of day (TimeText: HH:MM,
    // hours 00-23 with minutes 00-59, or 24:00) cannot be stored; empty when all 28 are times.
    QString FirstInvalidTime() const;
    // The same for a switch time; which is the text that names it (NoticeTexts::SwitchOffBad).
    static QString CheckSwitchTime(const QString& time, NoticeTexts::Key which);

    // A day box was given the text of a menu item: the day's later times follow it, a time that
    // would run backwards takes the earlier time when both lie in the same hour and is undone
    // otherwise; then the switch-off time becomes the latest second-period closing time.
    void ChooseDayTime(int box, const QString& caption);

    // Switch-off hour: at least the latest second-period closing hour of the week; its minutes
    // then follow as for minute 0.
    void ChooseOffHour(int hour);
    // Switch-off minutes: at least those of every day that closes in the switch-off hour.
    void ChooseOffMinutes(int minutes);
    // Switch-on hour: at most the switch-off hour; its minutes then follow as for minute 0.
    void ChooseOnHour(int hour);
    // Switch-on minutes: not after the switch-off time when both lie in the same hour or later.
    void ChooseOnMinutes(int minutes);

  private:
    void setTimeNumber(int day, int k, int value);
    static int number(const QString& text);
};
