// The working hours rules on the box texts alone: which box is which time, reading and joining a
// day, keeping a day's times in order, and the switch-off and switch-on menus.
#include "WorkingHourBoxes.h"

#include <gtest/gtest.h>

namespace {

const QString kDefaultDay = QStringLiteral("09:00,12:00,14:00,18:00");

TWorkingHourBoxes week(const QString& monday, const QString& otherDays = kDefaultDay) {
    TWorkingHourBoxes b;
    b.SplitTimeValue(1, monday);
    for (int day = 2; day <= 7; ++day)
        b.SplitTimeValue(day, otherDays);
    b.edt = {QString(), QStringLiteral("21"), QStringLiteral("00"), QStringLiteral("08"),
             QStringLiteral("00")};
    return b;
}

QString offTime(const TWorkingHourBoxes& b) {
    return b.edt[1] + ':' + b.edt[2];
}
QString onTime(const TWorkingHourBoxes& b) {
    return b.edt[3] + ':' + b.edt[4];
}

TEST(WorkingHourBoxes, EveryDayOwnsItsEightBoxes) {
    std::array<int, 57> seen{};
    for (int day = 1; day <= 7; ++day)
        for (int k = 0; k < 4; ++k) {
            const int hour = TWorkingHourBoxes::HourBox(day, k);
            for (const int box : {hour, hour + 1}) {
                ASSERT_GE(box, 1);
                ASSERT_LE(box, 56);
                ++seen[static_cast<size_t>(box)];
                EXPECT_EQ(TWorkingHourBoxes::DayOf(box), day) << box;
                EXPECT_EQ(TWorkingHourBoxes::TimeOf(box), k) << box;
            }
            EXPECT_TRUE(TWorkingHourBoxes::IsHourBox(hour));
            EXPECT_FALSE(TWorkingHourBoxes::IsHourBox(hour + 1));
        }
    for (int box = 1; box <= 56; ++box)
        EXPECT_EQ(seen[static_cast<size_t>(box)], 1) << box;
    // Monday's first period is Edit1-Edit4 and its second Edit29-Edit32; Sunday's last box is Edit56.
    EXPECT_EQ(TWorkingHourBoxes::HourBox(1, 0), 1);
    EXPECT_EQ(TWorkingHourBoxes::HourBox(1, 1), 3);
    EXPECT_EQ(TWorkingHourBoxes::HourBox(1, 2), 29);
    EXPECT_EQ(TWorkingHourBoxes::HourBox(1, 3), 31);
    EXPECT_EQ(TWorkingHourBoxes::HourBox(7, 0), 25);
    EXPECT_EQ(TWorkingHourBoxes::HourBox(7, 3), 55);
}

TEST(WorkingHourBoxes, SplitFillsOnlyTheGivenTimesAndJoinWritesAllFour) {
    TWorkingHourBoxes b;
    b.SplitTimeValue(3, QStringLiteral("07:15,11:45,13:00,20:30"));
    EXPECT_EQ(b.Edit[9], "07");
    EXPECT_EQ(b.Edit[10], "15");
    EXPECT_EQ(b.Edit[12], "45");
    EXPECT_EQ(b.Edit[37], "13");
    EXPECT_EQ(b.Edit[40], "30");
    EXPECT_EQ(b.JoinTimeValue(3), "07:15,11:45,13:00,20:30");
    EXPECT_EQ(b.TimeNumber(3, 0), 715);

    // Two times: the second period keeps what it had. A fifth time has no box.
    b.SplitTimeValue(3, QStringLiteral("08:00,10:00"));
    EXPECT_EQ(b.JoinTimeValue(3), "08:00,10:00,13:00,20:30");
    b.SplitTimeValue(3, QStringLiteral("01:00,02:00,03:00,04:00,05:00"));
    EXPECT_EQ(b.JoinTimeValue(3), "01:00,02:00,03:00,04:00");
    // Empty boxes join as an empty time.
    EXPECT_EQ(TWorkingHourBoxes().JoinTimeValue(1), ":,:,:,:");
}

TEST(WorkingHourBoxes, ChosenDayTimeKeepsTheDayInOrder) {
    struct Case {
        const char* what;
        const char* monday;
        int box;
        const char* caption;
        const char* expected;
    };
    const Case cases[] = {
        {"opening hour: the whole day takes it", "09:00,12:00,14:00,18:00", 1, "10",
         "10:00,10:00,10:00,10:00"},
        {"opening minutes: the whole day takes it", "09:00,12:00,14:00,18:00", 2, "30",
         "09:30,09:30,09:30,09:30"},
        {"later closing: the later times follow", "09:00,12:00,14:00,18:00", 3, "13",
         "09:00,13:00,13:00,13:00"},
        {"closing minutes: the later times follow", "09:00,12:00,14:00,18:00", 4, "30",
         "09:00,12:30,12:30,12:30"},
        {"backwards in the same hour: takes the earlier time", "09:00,12:30,14:00,18:00", 29, "12",
         "09:00,12:30,12:30,12:30"},
        {"backwards in another hour: undone", "09:00,12:30,14:00,18:00", 29, "11", "09:00,12:30,14:00,18:00"},
        {"closing before opening in another hour: undone", "09:00,12:00,14:00,18:00", 31, "10",
         "09:00,12:00,14:00,18:00"},
        {"closing minutes backwards in the same hour", "09:00,12:00,14:30,14:45", 32, "15",
         "09:00,12:00,14:30,14:30"},
        {"equal times are in order", "09:00,12:00,14:00,18:00", 29, "12", "09:00,12:00,12:00,12:00"},
    };
    for (const Case& c : cases) {
        TWorkingHourBoxes b = week(QLatin1String(c.monday));
        b.ChooseDayTime(c.box, QLatin1String(c.caption));
        EXPECT_EQ(b.JoinTimeValue(1), QLatin1String(c.expected)) << c.what;
        for (int day = 2; day <= 7; ++day)
            EXPECT_EQ(b.JoinTimeValue(day), kDefaultDay) << c.what;
    }
}

TEST(WorkingHourBoxes, AfterADayChangeTheSwitchOffIsTheLatestClosingOfTheWeek) {
    // With the defaults: 18:00, also when 21:00 was set before.
    TWorkingHourBoxes b = week(kDefaultDay);
    b.ChooseDayTime(1, QStringLiteral("09"));
    EXPECT_EQ(offTime(b), "18:00");
    EXPECT_EQ(onTime(b), "08:00"); // the switch-on time is left alone

    // Another day closing at 19:45 decides, whichever day changed.
    b = week(kDefaultDay);
    b.SplitTimeValue(5, QStringLiteral("09:00,12:00,14:00,19:45"));
    b.ChooseDayTime(2, QStringLiteral("05"));
    EXPECT_EQ(b.JoinTimeValue(1), "09:05,09:05,09:05,09:05");
    EXPECT_EQ(offTime(b), "19:45");
    // An undone change still moves the switch-off time.
    b.SplitTimeValue(1, kDefaultDay);
    b.edt[1] = QStringLiteral("23");
    b.ChooseDayTime(31, QStringLiteral("10"));
    EXPECT_EQ(b.JoinTimeValue(1), kDefaultDay);
    EXPECT_EQ(offTime(b), "19:45");
}

TEST(WorkingHourBoxes, SwitchMenusKeepTheSwitchTimesAfterClosingAndInOrder) {
    TWorkingHourBoxes b = week(kDefaultDay);
    b.SplitTimeValue(6, QStringLiteral("09:00,12:00,14:00,18:45"));
    b.ChooseOffHour(17); // a day closes at 18:45
    EXPECT_EQ(offTime(b), "18:45");
    b.ChooseOffHour(22);
    EXPECT_EQ(offTime(b), "22:00");
    b.ChooseOffMinutes(10); // no day closes at 22
    EXPECT_EQ(offTime(b), "22:10");
    b.ChooseOffHour(18);
    b.ChooseOffMinutes(30); // Saturday closes at 18:45
    EXPECT_EQ(offTime(b), "18:45");
    // Only a day that closes within the switch-off hour raises its minutes; one closing in a
    // later hour (a switch-off typed or read from a file) does not.
    b.edt[1] = QStringLiteral("17");
    b.ChooseOffMinutes(10);
    EXPECT_EQ(offTime(b), "17:10");

    b = week(kDefaultDay); // switch-off 21:00
    b.ChooseOnHour(22);
    EXPECT_EQ(onTime(b), "21:00");
    b.ChooseOnHour(7);
    EXPECT_EQ(onTime(b), "07:00");
    b.ChooseOnMinutes(30); // earlier hour: any minutes
    EXPECT_EQ(onTime(b), "07:30");
    b.edt[2] = QStringLiteral("15");
    b.ChooseOnHour(21);
    b.ChooseOnMinutes(40); // same hour as the switch-off: not after it
    EXPECT_EQ(onTime(b), "21:15");
    b.ChooseOnMinutes(5);
    EXPECT_EQ(onTime(b), "21:05");
}

} // namespace
