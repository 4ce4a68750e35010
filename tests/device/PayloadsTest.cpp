// Payloads byte for byte: the clock, the settings commands, program items, file blocks, and the
// refusals of settings or program values that would give wrong bytes.
#include "Payloads.h"
#include "FrameProtocol.h"
#include "IniCrossConfigStaticClass.h"
#include "IniFile.h"
#include "dataTypelib.h"

#include <gtest/gtest.h>

using namespace Protocol;
using Cmd = TProgramSendCmd;

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
// Returns std::string, so it compares by content with a literal and a failure prints the bytes as
// text.
std::string toHex(const QByteArray& b) {
    return b.toHex(' ').toUpper().toStdString();
}
QByteArray repeat(const char* text, int times) {
    return hex(text).repeated(times);
}

// Every test starts from the default settings and three offered animations.
class Payloads : public ::testing::Test {
  protected:
    // The settings and the two animation tables are globals that DataDecode reads, so they are
    // saved before anything is changed. An entry at the same index in both tables belongs to the
    // same animation: the second one has number 20 and parameter 0x22.
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        savedNumbers_ = AnimNumbers;
        savedParams_ = AnimParams;
        IniCrossConfigOptions.LoadSettings(&none_);
        AnimNumbers = {10, 20, 30};
        AnimParams = {0x11, 0x22, 0x33};
    }
    // Runs even when a test stops at a failed ASSERT, so changed globals do not leak into the next
    // test.
    void TearDown() override {
        IniCrossConfigOptions = saved_;
        AnimNumbers = savedNumbers_;
        AnimParams = savedParams_;
    }
    // For payloads that must be accepted. It uses EXPECT because ASSERT cannot be used in a
    // function that returns a value; after an unexpected refusal the caller's comparison still
    // runs.
    static QByteArray bytes(Cmd cmd, int id = 0, const PayloadData& data = {}) {
        const PayloadResult r = DataDecode(data, cmd, id);
        EXPECT_TRUE(r.ok()) << r.Error.toStdString();
        return r.Payload;
    }
    // A refusal has to leave the payload empty too, so that no half-built bytes are there to be
    // sent.
    static void expectRefused(Cmd cmd, int id = 0, const PayloadData& data = {}) {
        const PayloadResult r = DataDecode(data, cmd, id);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.Payload.isEmpty());
    }

    // A reference to the global, not a copy: a setter called through it changes what DataDecode
    // sees.
    TIniCrossConfigOptions& s = IniCrossConfigOptions;

  private:
    // The path is meant not to exist, so LoadSettings finds no stored value and falls back to its
    // defaults.
    IniFile none_{QStringLiteral("/nonexistent/CrossConfig.ini")};
    TIniCrossConfigOptions saved_;
    std::vector<std::uint8_t> savedNumbers_, savedParams_;
};

// A checked item with middle values; the tests change only the members they are about. Its speed
// and delay of 3 come out as 03 05 at offsets 6 and 7.
TCrossProgramData item(TProgram kind, int style) {
    TCrossProgramData r;
    r.ProgramStyle = kind;
    r.ProramShowStyle = style;
    r.ProgramChecked = true;
    r.ProgramSpeed = 3;
    r.ProgramDelay = 3;
    r.ProgramFontSize = TProgramFontSizeAAA::mbmid;
    r.MiniCrossVisible = true;
    r.MiniCrossColor = clLime;
    r.TextColor = clLime;
    return r;
}

} // namespace

// The clock is passed in, so the result does not depend on the time of the run. The order is
// second, minute, hour, weekday, day, month, two-digit year, each decimal digit in its own half
// byte: 14 hours is 14 hex. Monday is 1, so Sunday gives 07 and not 00, and the year 2000 gives
// 00.
TEST_F(Payloads, SyncTimeSendsTheClockInBcd) {
    const QDateTime wednesday(QDate(2021, 10, 13), QTime(14, 5, 9));
    EXPECT_EQ(toHex(DataDecode({}, Cmd::TCmd_SyncTime, 0, wednesday).Payload), "09 05 14 03 13 10 21");
    const QDateTime sunday(QDate(2000, 1, 2), QTime(23, 59, 58));
    EXPECT_EQ(toHex(DataDecode({}, Cmd::TCmd_SyncTime, 0, sunday).Payload), "58 59 23 07 02 01 00");
}

TEST_F(Payloads, OneByteSettings) {
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_Nor_Bright)), "03");
    s.setSpe_BrightnessValue(5);
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_Spe_Bright)), "05");
    // The default correction is -10, sent as a signed byte: 256 - 10 = 246, which is F6.
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_TempCorrect)), "F6");
    s.setTempeCorrectValue(10);
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_TempCorrect)), "0A");
    s.setTempeCorrectValue(-1);
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_TempCorrect)), "FF");
    EXPECT_EQ(toHex(bytes(Cmd::TCom_Contour, 0)), "01");
    EXPECT_EQ(toHex(bytes(Cmd::TCom_Contour, 2)), "03");
    // These two commands send the argument as it is, unlike the contour command above, which adds
    // 1.
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_ShowHardVersion, 0)), "00");
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_UpgradeFirmware, 0)), "00");
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_ShowHardVersion, 7)), "07");
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_UpgradeFirmware, 255)), "FF");
    // 256 does not fit one byte; cut to its low byte it would look like argument 0.
    expectRefused(Cmd::TCmd_ShowHardVersion, 256);
}

// A setting outside the byte its frame carries is refused, not cut to its low byte: a
// brightness of 999 would reach the cross as 231, -1 as 255.
TEST_F(Payloads, SettingsOutsideTheirByteAreRefused) {
    struct Case {
        const char* about;
        Cmd cmd;
        // A plain function pointer, so each row can name its setter. The lambdas below capture
        // nothing, and the + in front of them turns them into such pointers.
        void (*set)(std::int32_t);
        std::int32_t value;
        const char* sent; // nullptr: refused
    };
    const auto brightness = [](std::int32_t v) { IniCrossConfigOptions.setNor_BrightnessValue(v); };
    const auto special = [](std::int32_t v) { IniCrossConfigOptions.setSpe_BrightnessValue(v); };
    const auto correction = [](std::int32_t v) { IniCrossConfigOptions.setTempeCorrectValue(v); };
    // The rows sit on both sides of each limit. Brightness is unsigned, 0 to 255; the correction
    // is signed, -128 to 127, so -128 goes out as 80 and 127 as 7F.
    const Case cases[] = {
        {"brightness 999", Cmd::TCmd_Nor_Bright, +brightness, 999, nullptr},
        {"brightness -1", Cmd::TCmd_Nor_Bright, +brightness, -1, nullptr},
        {"brightness 256", Cmd::TCmd_Nor_Bright, +brightness, 256, nullptr},
        {"brightness 255", Cmd::TCmd_Nor_Bright, +brightness, 255, "FF"},
        {"brightness 0", Cmd::TCmd_Nor_Bright, +brightness, 0, "00"},
        {"special brightness 300", Cmd::TCmd_Spe_Bright, +special, 300, nullptr},
        {"correction 128", Cmd::TCmd_TempCorrect, +correction, 128, nullptr},
        {"correction -129", Cmd::TCmd_TempCorrect, +correction, -129, nullptr},
        {"correction -128", Cmd::TCmd_TempCorrect, +correction, -128, "80"},
        {"correction 127", Cmd::TCmd_TempCorrect, +correction, 127, "7F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        // Copied before the change and put back at the end of the pass, so a refused value does
        // not stay in the settings for the next row.
        const TIniCrossConfigOptions before = s;
        c.set(c.value);
        const PayloadResult r = DataDecode({}, c.cmd, 0);
        if (c.sent) {
            EXPECT_TRUE(r.ok()) << r.Error.toStdString();
            EXPECT_EQ(toHex(r.Payload), c.sent);
        } else {
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.Payload.isEmpty());
            // The message must quote the refused number, so that the reader can tell which setting
            // to correct.
            EXPECT_TRUE(r.Error.contains(QString::number(c.value))) << r.Error.toStdString();
        }
        s = before;
    }
    // The contour byte is the argument + 1: 254 is the largest that fits.
    EXPECT_EQ(toHex(bytes(Cmd::TCom_Contour, 254)), "FF");
    expectRefused(Cmd::TCom_Contour, 255);
    expectRefused(Cmd::TCom_Contour, -1);
}

// The argument and data given here must leave no trace in the payload. A command number without a
// case of its own, such as 99, is accepted with an empty payload and not refused.
TEST_F(Payloads, CommandsWithoutPayloadAreEmpty) {
    for (Cmd c : {Cmd::TCmd_Over, Cmd::TCmd_ShowSNAndSoftVersion, Cmd::TCmd_none,
                  Cmd::TCmd_TransportAnmiFrame, static_cast<Cmd>(99)})
        EXPECT_TRUE(bytes(c, 7, QByteArray("ignored")).isEmpty()) << int(c);
}

TEST_F(Payloads, SerialAndFirmwareBytesPassAsGiven) {
    EXPECT_EQ(bytes(Cmd::TCmd_MasterSN, 0, QByteArray("AB123-4567")), QByteArray("AB123-4567"));
    // 7E stays a single byte here, because stuffing happens later, when the payload is framed.
    EXPECT_EQ(bytes(Cmd::TCmd_TransportFirmware, 0, hex("00 7E FF")), hex("00 7E FF"));
    // Without data there is no serial to send, and an empty payload would not say so.
    expectRefused(Cmd::TCmd_MasterSN);
}

TEST_F(Payloads, DefaultWorkingHoursAreOpenAllWeek) {
    const QByteArray p = bytes(Cmd::TCmd_Nor_WorkingHour);
    // Seven days of four times, each time an hour byte and a minute byte: 7 x 4 x 2 = 56.
    EXPECT_EQ(p.size(), 56);
    EXPECT_EQ(p, repeat("00 00 23 59 23 59 00 00", 7));
}

TEST_F(Payloads, DaysWithOpeningHoursSendTheirFourTimes) {
    // The flags run from Monday to Sunday and 0 means the day has its own hours, so here Monday
    // and Sunday do. Monday's text is untouched and shows the default hours. Tuesday is flagged 1,
    // so its unusable text is not parsed and causes no refusal.
    s.setNor_WorkingHourNonStopCheckedValue("0,1,1,1,1,1,0");
    s.setNor_WorkingHourSunValue("07:30,11:45,13:00,23:59");
    s.setNor_WorkingHourTueValue("garbage that is never read");
    EXPECT_EQ(bytes(Cmd::TCmd_Nor_WorkingHour), hex("09 00 12 00 14 00 18 00") +
                                                    repeat("00 00 23 59 23 59 00 00", 5) +
                                                    hex("07 30 11 45 13 00 23 59"));
    // Blanks separate flags as commas do, and a blank before the first flag is no flag.
    s.setNor_WorkingHourNonStopCheckedValue("0 1 1 1 1 1 1");
    // The first eight bytes are Monday's. They show its hours only if the first flag was read as
    // 0.
    EXPECT_EQ(bytes(Cmd::TCmd_Nor_WorkingHour).left(8), hex("09 00 12 00 14 00 18 00"));
    s.setNor_WorkingHourNonStopCheckedValue(" 0,1,1,1,1,1,1");
    EXPECT_EQ(bytes(Cmd::TCmd_Nor_WorkingHour).left(8), hex("09 00 12 00 14 00 18 00"));
    // Any flag other than "0" is a day open without a break, not only "1".
    s.setNor_WorkingHourNonStopCheckedValue("1,2,x,1,1,1,1");
    EXPECT_EQ(bytes(Cmd::TCmd_Nor_WorkingHour), repeat("00 00 23 59 23 59 00 00", 7));
}

// Each day's times go out in their own place, Monday first; any flag other than "0" is a day open
// without a break.
TEST_F(Payloads, EachDaySendsItsOwnOpeningHoursInWeekOrder) {
    // The hour names the day and the minutes name the place within it, so a swapped day or time
    // shows in the failure. 04:20, for example, is the third time of Thursday.
    s.setNor_WorkingHourMonValue("01:00,01:10,01:20,01:30");
    s.setNor_WorkingHourTueValue("02:00,02:10,02:20,02:30");
    s.setNor_WorkingHourWedValue("03:00,03:10,03:20,03:30");
    s.setNor_WorkingHourThuValue("04:00,04:10,04:20,04:30");
    s.setNor_WorkingHourFriValue("05:00,05:10,05:20,05:30");
    s.setNor_WorkingHourSatValue("06:00,06:10,06:20,06:30");
    s.setNor_WorkingHourSunValue("07:00,07:10,07:20,07:30");
    const char* const days[7] = {"01 00 01 10 01 20 01 30", "02 00 02 10 02 20 02 30",
                                 "03 00 03 10 03 20 03 30", "04 00 04 10 04 20 04 30",
                                 "05 00 05 10 05 20 05 30", "06 00 06 10 06 20 06 30",
                                 "07 00 07 10 07 20 07 30"};
    const char* const nonStop = "00 00 23 59 23 59 00 00";
    // The second and third rows are mirror images, so each day is tested both with its own hours
    // and without a break, next to days of the other kind.
    const struct {
        const char* flags;
        const char* open; // per day: 'h' its hours, 'n' open without a break
    } rows[] = {
        {"0,0,0,0,0,0,0", "hhhhhhh"},
        {"0,2,0,1,0,x,0", "hnhnhnh"},
        {"1,0,1,0,1,0,1", "nhnhnhn"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.flags);
        s.setNor_WorkingHourNonStopCheckedValue(r.flags);
        QByteArray expected;
        for (int d = 0; d < 7; ++d)
            expected += hex(r.open[d] == 'h' ? days[d] : nonStop);
        EXPECT_EQ(toHex(bytes(Cmd::TCmd_Nor_WorkingHour)), toHex(expected));
    }
}

TEST_F(Payloads, WorkingHoursThatWouldGiveWrongBytesAreRefused) {
    // The first four rows break the flag list and keep good hours. The others have seven good
    // flags with Monday's at 0, because otherwise Monday's text would not be read and the fault in
    // it would go unseen.
    const struct {
        const char* flags;
        const char* monday;
    } rows[] = {
        {"1,1,1", "09:00,12:00,14:00,18:00"},           // too few flags
        {"1,1,1,1,1,1,1,1", "09:00,12:00,14:00,18:00"}, // too many
        {"1,1,1,1,1,1,1,", "09:00,12:00,14:00,18:00"},  // a trailing comma leaves an eighth, empty flag
        {"", "09:00,12:00,14:00,18:00"},
        {"0,1,1,1,1,1,1", "09:00,12:00"}, // two times instead of four
        {"0,1,1,1,1,1,1", "09:00,12:00,14:00,18:00,19:00"},
        {"0,1,1,1,1,1,1", "9:00,12:00,14:00,18:00"},  // not two digits
        {"0,1,1,1,1,1,1", "25:00,12:00,14:00,18:00"}, // hour out of range
        {"0,1,1,1,1,1,1", "09:00,12:00,14:00,24:30"}, // 24 only as 24:00
        {"0,1,1,1,1,1,1", "09:60,12:00,14:00,18:00"}, // minutes out of range
        {"0,1,1,1,1,1,1", "0x:00,12:00,14:00,18:00"},
        {"0,1,1,1,1,1,1", "09-00,12:00,14:00,18:00"},
        {"0,1,1,1,1,1,1", ":,:,:,:"}, // empty boxes
        {"0,1,1,1,1,1,1", "09:00 ,12:00,14:00,18:00"},
    };
    // Both settings are written in every pass, so no row depends on the one before it.
    for (const auto& r : rows) {
        s.setNor_WorkingHourNonStopCheckedValue(r.flags);
        s.setNor_WorkingHourMonValue(r.monday);
        const PayloadResult p = DataDecode({}, Cmd::TCmd_Nor_WorkingHour, 0);
        EXPECT_FALSE(p.ok()) << r.flags << " / " << r.monday;
        EXPECT_FALSE(p.Error.isEmpty());
        EXPECT_TRUE(p.Payload.isEmpty());
    }
}

TEST_F(Payloads, ClosingAtMidnightIsSentAsTwentyFourHundred) {
    s.setNor_WorkingHourNonStopCheckedValue("0,1,1,1,1,1,1");
    // 24:00 is the one time allowed with hour 24, and it is sent as 24 00, not turned into 00 00,
    // which would be the start of the day.
    s.setNor_WorkingHourMonValue("09:00,12:00,14:00,24:00");
    EXPECT_EQ(bytes(Cmd::TCmd_Nor_WorkingHour).left(8), hex("09 00 12 00 14 00 24 00"));
    s.setNor_WorkingHourPowerOFFTimeValue("24:00");
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_Nor_PowerOffTime)), "24 00");
}

TEST_F(Payloads, SwitchTimes) {
    // The defaults are 08:00 for switching on and 21:00 for switching off, sent as the digits
    // read.
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_Nor_PowerOnTime)), "08 00");
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_Nor_PowerOffTime)), "21 00");
    s.setNor_WorkingHourPowerOFFTimeValue("23:45");
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_Nor_PowerOffTime)), "23 45");
    s.setNor_WorkingHourPowerOFFTimeValue("25:00");
    expectRefused(Cmd::TCmd_Nor_PowerOffTime);
    // Not in force: 24 00 whatever the texts hold.
    s.setNor_WorkingHourPowerCheckedValue(false);
    // The switch-off text still holds the refused 25:00 and the switch-on text is now empty. Both
    // commands succeed all the same, because the texts are not parsed while the switch times are
    // not in force.
    s.setNor_WorkingHourPowerOnTimeValue("");
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_Nor_PowerOnTime)), "24 00");
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_Nor_PowerOffTime)), "24 00");
}

TEST_F(Payloads, SpecialWorkingHours) {
    const QByteArray p = bytes(Cmd::TCmd_Spe_WorkingHour);
    // Seven flag bytes, then three periods of ten bytes: start and end, each as day, month,
    // two-digit year, hour and minute.
    EXPECT_EQ(p.size(), 37);
    EXPECT_EQ(p, repeat("00", 7) + repeat("21 02 13 14 00 21 02 13 18 00", 3));
    s.setSpe_WorkingHourNonStopCheckedValue("0,1,0,1,1,1,1");
    // The flags go out inverted: a day set to 1 (non-stop) is sent as 00 and a day set to 0 as 01.
    EXPECT_EQ(bytes(Cmd::TCmd_Spe_WorkingHour).left(7), hex("01 00 01 00 00 00 00"));
    s.setSpe_WorkingHourTimeValue2("31-12-1999 23:59,01-01-2000 00:00");
    // Skips the seven flags and the first period, 7 + 10 = 17, to reach the second. The years 1999
    // and 2000 become 99 and 00.
    EXPECT_EQ(bytes(Cmd::TCmd_Spe_WorkingHour).mid(17, 10), hex("31 12 99 23 59 01 01 00 00 00"));
    s.setSpe_WorkingHourTimeValue2("21-13-2013 14:00,21-02-2013 18:00");
    expectRefused(Cmd::TCmd_Spe_WorkingHour);
    s.setSpe_WorkingHourTimeValue2("21-02-2013 14:00");
    expectRefused(Cmd::TCmd_Spe_WorkingHour);
    // The good period is put back first, so that the flag count is the only reason left for a
    // refusal.
    s.setSpe_WorkingHourTimeValue2("21-02-2013 14:00,21-02-2013 18:00");
    s.setSpe_WorkingHourNonStopCheckedValue("1,1");
    expectRefused(Cmd::TCmd_Spe_WorkingHour);
}

// The three special periods go out in their order, each as its start and its end.
TEST_F(Payloads, SpecialPeriodsInTheirOrder) {
    // Only the last flag is 0, so the 01 must appear in the seventh place; a reversed order would
    // put it first. The numbers in the periods differ for the same reason.
    s.setSpe_WorkingHourNonStopCheckedValue("1,1,1,1,1,1,0");
    s.setSpe_WorkingHourTimeValue1("01-02-2021 03:04,05-06-2022 07:08");
    s.setSpe_WorkingHourTimeValue2("11-12-2023 13:14,15-01-2024 17:18");
    s.setSpe_WorkingHourTimeValue3("21-03-2025 23:24,25-04-2026 00:01");
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_Spe_WorkingHour)),
              toHex(hex("00 00 00 00 00 00 01") + hex("01 02 21 03 04 05 06 22 07 08") +
                    hex("11 12 23 13 14 15 01 24 17 18") + hex("21 03 25 23 24 25 04 26 00 01")));
}

TEST_F(Payloads, SpecialHoursThatWouldGiveWrongBytesAreRefused) {
    const char* const periods[] = {
        "00-02-2013 14:00,21-02-2013 18:00", // day 00
        "32-02-2013 14:00,21-02-2013 18:00", // day 32
        "21-00-2013 14:00,21-02-2013 18:00", // month 00
        "21/02-2013 14:00,21-02-2013 18:00", // not DD-MM-YYYY
        "21-02/2013 14:00,21-02-2013 18:00",
        "21-02-2013T14:00,21-02-2013 18:00",                  // no blank before the time
        "21-02-2013 14:00 ,21-02-2013 18:00",                 // one character too many
        "21-02-2013 14:00,21-02-2013 18:00,21-02-2013 19:00", // three times instead of two
    };
    // The flags still have their defaults, all non-stop, and a bad period is refused even so.
    // Unlike the weekly hours, these texts are read whatever the flags say.
    for (const char* p : periods) {
        SCOPED_TRACE(p);
        s.setSpe_WorkingHourTimeValue1(p);
        expectRefused(Cmd::TCmd_Spe_WorkingHour);
    }
    // Good again, so the refusal below can come only from the eighth flag.
    s.setSpe_WorkingHourTimeValue1("21-02-2013 14:00,21-02-2013 18:00");
    s.setSpe_WorkingHourNonStopCheckedValue("1,1,1,1,1,1,1,1");
    expectRefused(Cmd::TCmd_Spe_WorkingHour);
}

TEST_F(Payloads, TimeItem) {
    const QByteArray p = bytes(Cmd::TCmd_Program, 1, item(TProgram::TTime, 1));
    // The header common to all items: item number at 0, style at 2 to 4, reversed at 5, the two
    // levels at 6 and 7, text size at 8, mini cross at 9, kind at 10, text colour at 11, animation
    // parameter at 12. Fifteen zero bytes follow, then the content length at 28 and the content
    // from 30 on. A time item has no content, so its length is 00 00.
    EXPECT_EQ(toHex(p),
              toHex(hex("01 00 01 01 00 00 03 05 02 01 F3 01 00") + repeat("00", 15) + hex("00 00")));
}

TEST_F(Payloads, TextItem) {
    TCrossProgramData t = item(TProgram::TText1, 3);
    // An item that is not checked is still encoded; the flag does not lead to a refusal here.
    t.ProgramChecked = false;
    t.ProgramFontSize = TProgramFontSizeAAA::mbsmall;
    t.MiniCrossVisible = false;
    t.TextColor = clWhite;
    t.ProgramContent = "HI";
    // For text, style 3 is sent as FF at offsets 2 and 3; style 4, further down, is sent as FE.
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_Program, 2, t)),
              toHex(hex("02 01 FF FF 00 00 03 05 01 00 F5 02 00") + repeat("00", 15) + hex("00 02 48 49")));
    // One byte per character: the low 8 bits of its UTF-16 code; reversed text sets offset 5.
    t.ProgramContent = QString::fromUtf16(u"\u00e9\u20ac");
    t.ProgramReversed = true;
    t.ProramShowStyle = 4;
    t.MiniCrossVisible = true;
    t.MiniCrossColor = clWhite;
    const QByteArray p = bytes(Cmd::TCmd_Program, 255, t);
    // Item number 255 is the largest that fits and goes out as FF.
    EXPECT_EQ(toHex(p.left(12)), "FF 01 FE FE 00 01 03 05 01 02 F5 02");
    // The length counts characters, 2 here. U+00E9 becomes E9, and U+20AC loses its high byte 20
    // and becomes AC.
    EXPECT_EQ(toHex(p.mid(28)), "00 02 E9 AC");
}

// Text size, mini cross and text colour each come from their own member.
TEST_F(Payloads, SizeMiniCrossAndTextColourBytes) {
    // Lime is 01 and white is 02, for the mini cross as for the text. Red has no code of its own
    // and is sent as 01. A hidden mini cross gives 00 whatever its colour, as the last row shows
    // with white.
    const struct {
        TProgramFontSizeAAA size;
        bool miniVisible;
        TColor miniColour, textColour;
        const char* offsets8to11; // size, mini cross, kind, text colour
    } rows[] = {
        {TProgramFontSizeAAA::mbsmall, true, clWhite, clLime, "01 02 F5 01"},
        {TProgramFontSizeAAA::mbmid, true, clLime, clWhite, "02 01 F5 02"},
        {TProgramFontSizeAAA::mbbig, true, clRed, clRed, "03 01 F5 01"},
        {TProgramFontSizeAAA::mbbig, false, clWhite, clWhite, "03 00 F5 02"},
    };
    for (const auto& r : rows) {
        TCrossProgramData t = item(TProgram::TText1, 1);
        t.ProgramContent = "A";
        t.ProgramFontSize = r.size;
        t.MiniCrossVisible = r.miniVisible;
        t.MiniCrossColor = r.miniColour;
        t.TextColor = r.textColour;
        EXPECT_EQ(toHex(bytes(Cmd::TCmd_Program, 1, t).mid(8, 4)), r.offsets8to11) << r.offsets8to11;
    }
}

// A text of more than 255 characters (the editor takes up to 900) gives its length in both bytes.
TEST_F(Payloads, LongTextCarriesItsLengthInTwoBytes) {
    TCrossProgramData t = item(TProgram::TText1, 1);
    t.ProgramContent = QString(300, QLatin1Char('A'));
    const QByteArray p = bytes(Cmd::TCmd_Program, 1, t);
    // 300 is 012C in hex, high byte first. A length kept in one byte would give 2C, only 44
    // characters.
    EXPECT_EQ(toHex(p.mid(28, 2)), "01 2C");
    EXPECT_EQ(p.mid(30), QByteArray(300, 'A'));
}

// For a date the style shows only at offset 4, 00 for style 3 and 01 for style 1, while offsets 2
// and 3 are FF in both.
TEST_F(Payloads, DateItemStyleByte) {
    const QByteArray style3 = bytes(Cmd::TCmd_Program, 1, item(TProgram::TDate, 3));
    EXPECT_EQ(toHex(style3.mid(2, 3)), "FF FF 00");
    EXPECT_EQ(uchar(style3[10]), 0xF2);
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_Program, 1, item(TProgram::TDate, 1)).mid(2, 3)), "FF FF 01");
}

TEST_F(Payloads, OtherKindCodesAndLevelsOutsideTheRange) {
    TCrossProgramData t = item(TProgram::TTem, 2);
    t.ProgramSpeed = 0; // a fresh item's level: taken as level 1
    t.ProgramDelay = 9;
    const QByteArray p = bytes(Cmd::TCmd_Program, 3, t);
    // Levels outside the range are brought into it and not refused: offsets 6 and 7 become 07 09.
    EXPECT_EQ(toHex(p.mid(2, 9)), "02 02 00 00 07 09 02 01 F4");
    // This kind has no code of its own: the byte is 00 and the item is still accepted.
    EXPECT_EQ(uchar(bytes(Cmd::TCmd_Program, 3, item(TProgram::TText2, 1))[10]), 0x00);
}

TEST_F(Payloads, AnimationItems) {
    TCrossProgramData a = item(TProgram::TAnimation, 7);
    // For an animation the name holds its position among the offered ones, counted from 1. "2"
    // picks index 1 of both tables: parameter 0x22 at offset 12, and number 20 as the two content
    // bytes 00 14. The text in ProgramContent is not sent.
    a.ProgramName = "2";
    a.ProgramContent = "Stars";
    EXPECT_EQ(toHex(bytes(Cmd::TCmd_Program, 4, a)),
              toHex(hex("04 00 07 07 07 00 03 05 02 01 F1 01 22") + repeat("00", 15) + hex("00 02 00 14")));
    // Reversed (the colour variant): 00 at offsets 5 and 12, the content unchanged.
    a.ProgramReversed = true;
    // A reversed text sets offset 5 to 01, but a reversed animation leaves it at 00 and clears its
    // parameter instead.
    const QByteArray r = bytes(Cmd::TCmd_Program, 4, a);
    EXPECT_EQ(uchar(r[5]), 0x00);
    EXPECT_EQ(uchar(r[12]), 0x00);
    EXPECT_EQ(toHex(r.mid(28)), "00 02 00 14");

    // The position is a decimal number: "12" is the twelfth offered animation.
    for (std::uint8_t i = 4; i <= 12; ++i) {
        // Extends both tables in step to twelve entries. The last gets number 120 (78 hex) and
        // parameter 12 x 0x11 = 0xCC, both still within one byte.
        AnimNumbers.push_back(i * 10);
        AnimParams.push_back(i * 0x11);
    }
    a.ProgramName = "12";
    // Must be off again, or offset 12 would be 00 and could not show which entry was picked.
    a.ProgramReversed = false;
    const QByteArray twelfth = bytes(Cmd::TCmd_Program, 4, a);
    ASSERT_EQ(twelfth.size(), 32);
    EXPECT_EQ(uchar(twelfth[12]), 0xCC);
    EXPECT_EQ(toHex(twelfth.mid(28)), "00 02 00 78");
}

TEST_F(Payloads, AnimationsThatAreNotOfferedAreRefused) {
    TCrossProgramData a = item(TProgram::TAnimation, 1);
    // Positions run from 1 to 3 here, so "0" and "4" lie just outside. "1x" must not be taken as 1
    // just because it starts with a digit.
    for (const char* name : {"0", "4", "-1", "", "two", "1x"}) {
        a.ProgramName = name;
        const PayloadResult r = DataDecode(a, Cmd::TCmd_Program, 1);
        EXPECT_FALSE(r.ok()) << name;
        EXPECT_TRUE(r.Payload.isEmpty());
    }
    a.ProgramName = "3";
    // Position 3 now has a number but no parameter. It is refused, where a check against
    // AnimNumbers alone would read past the end of the shorter table.
    AnimParams.pop_back(); // the two tables out of step: only what both hold is offered
    expectRefused(Cmd::TCmd_Program, 1, a);
}

TEST_F(Payloads, ItemNumbersMustFitOneByte) {
    const PayloadResult r = DataDecode(item(TProgram::TTime, 1), Cmd::TCmd_Program, 256);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.Error.contains("256"));
    expectRefused(Cmd::TCmd_Program, -1, item(TProgram::TTime, 1));
    // With the default, empty data there is no item to encode, so the command is refused, not sent
    // with blank fields.
    expectRefused(Cmd::TCmd_Program, 1); // no record given
}

// Joins the two steps, DataDecode and then Decode. The default brightness 3 has to end up as
// payload 03 with length 00 01 in the finished frame.
TEST_F(Payloads, PayloadFramedIsTheKnownFrame) {
    const QByteArray frame = Decode(bytes(Cmd::TCmd_Nor_Bright), Cmd::TCmd_Nor_Bright,
                                    TProgramSendDirection::TPC2Device, QByteArray("AB123-4567"));
    EXPECT_EQ(toHex(frame), "7E 01 41 42 31 32 33 2D 34 35 36 37 C2 00 01 03 33 8C 7E");
}

namespace {
// Builds a file of the given size, cut into blocks, the count rounded up: 503 bytes in blocks of
// 251 give (503 + 250) / 251 = 3. Byte i holds i * 7 + 1, cut to 8 bits. The value changes from
// byte to byte and repeats only after 256, so a block read from a slightly wrong place shows.
std::vector<FileFrameRecord> fileOf(int size, int blockSize) {
    std::vector<FileFrameRecord> frames((size + blockSize - 1) / blockSize);
    for (int i = 0; i < size; ++i)
        frames[i / blockSize].FFArray[i % blockSize] = std::uint8_t(i * 7 + 1);
    return frames;
}
} // namespace

TEST(FileBlocks, FirmwareBlocksOf251Bytes) {
    // 502 is exactly 2 x 251, so both blocks are full and no empty third one may appear. Each
    // payload is 5 header bytes plus 251 of data, 256 in all.
    const auto two = fileOf(502, FirmwareBlockSize);
    ASSERT_EQ(two.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const PayloadResult r = FirmwareBlockPayload(two, 502, i, 0);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.Payload.size(), 256);
    }
    const PayloadResult second = FirmwareBlockPayload(two, 502, 1, 0x00);
    // The header is the last argument, then the block's start in the file as four bytes, high byte
    // first: block 1 starts at 251, FB hex. The data must begin with file bytes 251 and 252, DE
    // and E5.
    EXPECT_EQ(toHex(second.Payload.left(7)),
              "00 00 00 00 FB " + toHex(QByteArray(1, char(251 * 7 + 1)) + QByteArray(1, char(252 * 7 + 1))));

    // One byte more than two full blocks, so the third block carries a single byte.
    const auto three = fileOf(503, FirmwareBlockSize);
    ASSERT_EQ(three.size(), 3u);
    // Only the last block is short; the one before it is full.
    const PayloadResult middle = FirmwareBlockPayload(three, 503, 1, 0x5A);
    ASSERT_TRUE(middle.ok());
    EXPECT_EQ(middle.Payload.size(), 256);
    EXPECT_EQ(toHex(middle.Payload.left(5)), "5A 00 00 00 FB");
    const PayloadResult last = FirmwareBlockPayload(three, 503, 2, 0x5A);
    ASSERT_TRUE(last.ok());
    // Block 2 starts at 2 x 251 = 502, 01F6 hex. The payload ends after the one byte left and is
    // not filled up to 256.
    EXPECT_EQ(toHex(last.Payload), toHex(hex("5A 00 00 01 F6") + QByteArray(1, char(502 * 7 + 1))));
}

TEST(FileBlocks, AnimationBlocksOf238Bytes) {
    const auto two = fileOf(476, AnimationBlockSize);
    ASSERT_EQ(two.size(), 2u);
    // The last argument is over 16 bits on purpose. Only its low half is sent, so 0x10009 goes out
    // as 00 09 and is not refused.
    const PayloadResult first = AnimationBlockPayload(two, 476, 0, 0x0102, 5, 0x10000 + 9);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.Payload.size(), 256);
    // Eighteen header bytes: 0102 from the fourth argument, four fixed bytes, 5 and 9 in two bytes
    // each, the file size 476 (01DC hex) in four, and the block's start, also in four. The 01 at
    // the end is the first byte of the file.
    EXPECT_EQ(toHex(first.Payload.left(19)), "01 02 41 4E 4D 49 00 05 00 09 00 00 01 DC 00 00 00 00 01");
    const PayloadResult second = AnimationBlockPayload(two, 476, 1, 0x0102, 5, 9);
    EXPECT_EQ(second.Payload.size(), 256);
    // Only the block's start differs from the first header: 238, EE hex.
    EXPECT_EQ(toHex(second.Payload.mid(2, 16)), "41 4E 4D 49 00 05 00 09 00 00 01 DC 00 00 00 EE");

    const auto three = fileOf(477, AnimationBlockSize);
    // 477 is 2 x 238 + 1, so the third block is the header and one byte.
    EXPECT_EQ(AnimationBlockPayload(three, 477, 2, 1, 0, 0).Payload.size(), 18 + 1);
}

TEST(FileBlocks, BlocksOutsideTheFileAreRefused) {
    const auto two = fileOf(502, FirmwareBlockSize);
    // Blocks count from 0, so index 2 is the first one past the end of a two-block file.
    EXPECT_FALSE(FirmwareBlockPayload(two, 502, 2, 0).ok());
    EXPECT_FALSE(FirmwareBlockPayload(two, 502, -1, 0).ok());
    EXPECT_FALSE(AnimationBlockPayload(two, 502, 5, 1, 0, 0).ok());
    EXPECT_FALSE(FirmwareBlockPayload({}, 0, 0, 0).ok());
    // Blocks left over without a file size: nothing to send.
    EXPECT_FALSE(FirmwareBlockPayload(two, 0, 0, 0).ok());
    EXPECT_FALSE(AnimationBlockPayload(two, 0, 0, 1, 0, 0).ok());
}

TEST(FileBlocks, SharedFileFramesAreTheDefaultSource) {
    FileFrames = fileOf(300, FirmwareBlockSize);
    TransferFileSize = 300;
    // This shorter form takes its blocks from FileFrames and the size from TransferFileSize, so
    // both must be set and must agree. Block 1 holds what is left after the first: 300 - 251 = 49
    // bytes.
    const PayloadResult last = FirmwareBlockPayload(1, 0);
    ASSERT_TRUE(last.ok());
    EXPECT_EQ(last.Payload.size(), 5 + 49);
    // Both globals are emptied again, so that no later test finds this file in them.
    FileFrames.clear();
    TransferFileSize = 0;
}
