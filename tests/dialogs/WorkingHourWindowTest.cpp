// The working hours window: loading the settings into its boxes, the menus on the boxes, the
// non-stop days, OK with its settings file and its three frames to the master cross.
#include "DialogTestSupport.h"
#include "FrmWorkingHour.h"
#include "IniFile.h"
#include "VclControls.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>

namespace {

using Reply = SimulatedCross::Reply;

class WorkingHourTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        IniCrossConfigOptions.setMasterCrossValue(QStringLiteral("MA111-0001"));
        wnd.Writer = writer;
        wnd.ReportError = [this](const QString& e) { errors.append(e); };
        wnd.ShowHelp = [this](const QString& text) { help.append(text); };
    }
    QAction* item(QMenu* menu, const char* name) const {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name)) return a;
        ADD_FAILURE() << name;
        return nullptr;
    }
    QString day(int d) const {
        QStringList times;
        for (int k = 0; k < 4; ++k) {
            const int hour = TWorkingHourBoxes::HourBox(d, k);
            times.append(wnd.Edit[static_cast<size_t>(hour)]->text() + ':' +
                         wnd.Edit[static_cast<size_t>(hour + 1)]->text());
        }
        return times.join(',');
    }
    QString offTime() const { return wnd.edt1->text() + ':' + wnd.edt2->text(); }
    QString onTime() const { return wnd.edt3->text() + ':' + wnd.edt4->text(); }
    // Presses a box with the left button and picks an item of the menu that opens.
    void pick(QLineEdit* box, QMenu* menu, const char* itemName) {
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(menu->isVisible()) << itemName;
        QAction* a = item(menu, itemName);
        menu->hide();
        if (a) a->trigger();
    }

    TfrmWorkingHourWnd wnd;
    QStringList help;
};

TEST_F(WorkingHourTest, ShowingLoadsTheSettingsIntoTheBoxes) {
    IniCrossConfigOptions.setNor_WorkingHourNonStopCheckedValue(QStringLiteral("0,1,0,2,0,0,1,0"));
    IniCrossConfigOptions.setNor_WorkingHourTueValue(QStringLiteral("08:15,12:00,13:30,17:45"));
    IniCrossConfigOptions.setNor_WorkingHourSunValue(QStringLiteral("10:00,11:00"));
    IniCrossConfigOptions.setNor_WorkingHourPowerCheckedValue(false);
    wnd.show();
    EXPECT_EQ(wnd.FouceObject, nullptr);
    EXPECT_EQ(day(1), "09:00,12:00,14:00,18:00");
    EXPECT_EQ(day(2), "08:15,12:00,13:30,17:45");
    EXPECT_EQ(day(7), "10:00,11:00,:,:"); // missing times leave their boxes empty
    const bool nonStop[8] = {false, false, true, false, true, false, false, true};
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(wnd.CheckBox[static_cast<size_t>(d)]->isChecked(), nonStop[d]) << d;
        for (int k = 0; k < 4; ++k) {
            const int hour = TWorkingHourBoxes::HourBox(d, k);
            EXPECT_EQ(wnd.Edit[static_cast<size_t>(hour)]->isEnabled(), !nonStop[d]) << d;
            EXPECT_EQ(wnd.Edit[static_cast<size_t>(hour + 1)]->isEnabled(), !nonStop[d]) << d;
        }
    }
    EXPECT_EQ(offTime(), "21:00");
    EXPECT_EQ(onTime(), "08:00");
    EXPECT_FALSE(wnd.chk1->isChecked());
    for (QLineEdit* e : {wnd.edt1, wnd.edt2, wnd.edt3, wnd.edt4})
        EXPECT_FALSE(e->isEnabled());
    wnd.chk1->click();
    for (QLineEdit* e : {wnd.edt1, wnd.edt2, wnd.edt3, wnd.edt4})
        EXPECT_TRUE(e->isEnabled());
    EXPECT_EQ(wnd.FindBox(QStringLiteral("EDIT33")), wnd.Edit[33]);
    EXPECT_EQ(wnd.FindBox(QStringLiteral("Edt4")), wnd.edt4);
    EXPECT_EQ(wnd.FindBox(QStringLiteral("Edit57")), nullptr);
}

// Day flags written with blanks are seven flags, as the sign reads them: each day's box shows its
// own, and OK stores them as they were meant.
TEST_F(WorkingHourTest, DayFlagsWrittenWithBlanksShowAsTheSignReadsThem) {
    IniCrossConfigOptions.setNor_WorkingHourNonStopCheckedValue(QStringLiteral("0 1 1 1 1 1 0"));
    wnd.show();
    const bool nonStop[8] = {false, false, true, true, true, true, true, false};
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(wnd.CheckBox[static_cast<size_t>(d)]->isChecked(), nonStop[d]) << d;
    SendingProgram = true; // stores only
    wnd.btnOK->click();
    EXPECT_EQ(IniCrossConfigOptions.Nor_WorkingHourNonStopCheckedValue(), "0,1,1,1,1,1,0");
}

TEST_F(WorkingHourTest, EachDayRowShowsItsOwnTimesAndNonStopBox) {
    // What the user reads across a day's row, left to right, is the box that day's value goes
    // to: a box placed in another row or column would take a time for the wrong day or field.
    wnd.show();
    int previousRow = -1;
    for (int d = 1; d <= 7; ++d) {
        SCOPED_TRACE(d);
        const auto* label = wnd.GroupBox1->findChild<QLabel*>(QStringLiteral("Label%1").arg(d));
        ASSERT_NE(label, nullptr);
        const int rowY = label->geometry().center().y();
        EXPECT_GT(rowY, previousRow); // Monday at the top, Sunday at the bottom
        previousRow = rowY;

        std::vector<QLineEdit*> across;
        for (QLineEdit* box : wnd.GroupBox1->findChildren<QLineEdit*>())
            if (box->geometry().top() <= rowY && rowY <= box->geometry().bottom()) across.push_back(box);
        std::sort(across.begin(), across.end(),
                  [](const QLineEdit* a, const QLineEdit* b) { return a->x() < b->x(); });
        std::vector<QLineEdit*> expected;
        for (int k = 0; k < 4; ++k) {
            const int hour = TWorkingHourBoxes::HourBox(d, k);
            expected.push_back(wnd.Edit[static_cast<size_t>(hour)]);
            expected.push_back(wnd.Edit[static_cast<size_t>(hour + 1)]);
        }
        EXPECT_EQ(across, expected);

        const int windowRowY = label->mapTo(&wnd, QPoint(0, label->height() / 2)).y();
        std::vector<QCheckBox*> beside;
        for (QCheckBox* box : wnd.findChildren<QCheckBox*>())
            if (box != wnd.chk1 && box->geometry().top() <= windowRowY &&
                windowRowY <= box->geometry().bottom())
                beside.push_back(box);
        EXPECT_EQ(beside, std::vector<QCheckBox*>{wnd.CheckBox[static_cast<size_t>(d)]});
    }
}

// A week of seven different days goes from the settings file into the rows the user reads, and
// back out through OK into the same seven keys and into the C4 payload, Monday first: a day that
// changes place anywhere on the way shows up as another day's times.
TEST_F(WorkingHourTest, SevenDifferentDaysKeepTheirPlacesFromFileToRowsToFileAndSign) {
    struct Day {
        const char* key;
        const char* times;
    };
    const Day week[] = {
        {"MonValue", "06:05,11:10,13:15,17:20"}, {"TueValue", "06:25,11:30,13:35,17:40"},
        {"WedValue", "07:05,11:45,14:05,18:10"}, {"ThuValue", "07:15,11:50,14:15,18:20"},
        {"FriValue", "07:25,11:55,14:25,18:30"}, {"SatValue", "08:35,12:05,15:35,19:40"},
        {"SunValue", "09:45,12:15,16:45,20:50"},
    };
    QByteArray stored = "[Nor_WorkingHour]\r\n";
    for (const Day& d : week)
        stored += QByteArray(d.key) + '=' + d.times + "\r\n";
    stored += "NonStopCheckedValue=0,0,0,0,0,0,0\r\nPowerCheckedValue=1\r\nPowerOnTimeValue=06:00\r\n"
              "PowerOFFTimeValue=21:00\r\n[MasterCross]\r\nValue=MA111-0001\r\n";
    folder.write("CrossConfig.ini", stored);
    LoadCrossConfigOptions();
    wnd.show();

    // What the user reads across each row, left to right, found by where the boxes sit.
    for (int d = 1; d <= 7; ++d) {
        SCOPED_TRACE(week[d - 1].key);
        const auto* label = wnd.GroupBox1->findChild<QLabel*>(QStringLiteral("Label%1").arg(d));
        ASSERT_NE(label, nullptr);
        const int rowY = label->geometry().center().y();
        std::vector<QLineEdit*> across;
        for (QLineEdit* box : wnd.GroupBox1->findChildren<QLineEdit*>())
            if (box->geometry().top() <= rowY && rowY <= box->geometry().bottom()) across.push_back(box);
        std::sort(across.begin(), across.end(),
                  [](const QLineEdit* a, const QLineEdit* b) { return a->x() < b->x(); });
        ASSERT_EQ(across.size(), 8u);
        QStringList shown;
        for (std::size_t k = 0; k < 8; k += 2)
            shown.append(across[k]->text() + ':' + across[k + 1]->text());
        EXPECT_EQ(shown.join(','), week[d - 1].times);
    }

    QTest::mouseClick(wnd.btnOK, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    IniFile saved(folder.file("CrossConfig.ini"));
    QByteArray payload;
    for (const Day& d : week) {
        EXPECT_EQ(saved.readString(QStringLiteral("Nor_WorkingHour"), QLatin1String(d.key), QString()),
                  d.times)
            << d.key;
        payload += QByteArray::fromHex(QByteArray(d.times).replace(':', "").replace(',', ""));
    }
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent()[0].command, 0xC4);
    EXPECT_EQ(sent()[0].payload.toHex(' ').toStdString(), payload.toHex(' ').toStdString());
}

TEST_F(WorkingHourTest, TheMenusOfTheBoxesKeepTheTimesInOrder) {
    IniCrossConfigOptions.setNor_WorkingHourNonStopCheckedValue(QStringLiteral("0,0,0,0,0,0,0"));
    wnd.show();
    ASSERT_TRUE(wnd.Edit[1]->isEnabled());
    EXPECT_EQ(wnd.pm1->actions().size(), 24);
    EXPECT_EQ(wnd.pm2->actions().size(), 12);
    EXPECT_EQ(item(wnd.pm2, "S11")->text(), "55");
    EXPECT_EQ(item(wnd.pm4, "MenuItem36")->data().toInt(), 55);

    pick(wnd.Edit[3], wnd.pm1, "N13"); // Monday's first closing hour
    EXPECT_EQ(wnd.FouceObject, wnd.Edit[3]);
    EXPECT_EQ(day(1), "09:00,13:00,13:00,13:00");
    EXPECT_EQ(offTime(), "18:00"); // the latest closing of the week, though 21:00 was set

    pick(wnd.Edit[34], wnd.pm2, "S6"); // Tuesday's second opening minutes: 14:30
    EXPECT_EQ(day(2), "09:00,12:00,14:30,14:30");
    EXPECT_EQ(offTime(), "18:00");
    pick(wnd.Edit[43], wnd.pm1, "N20"); // Thursday closes at 20:00
    EXPECT_EQ(day(4), "09:00,12:00,14:00,20:00");
    EXPECT_EQ(offTime(), "20:00");
    pick(wnd.Edit[37], wnd.pm1, "N11"); // Wednesday's second opening before its first closing
    EXPECT_EQ(day(3), "09:00,12:00,14:00,18:00");

    // The switch boxes have their own menus.
    pick(wnd.edt1, wnd.pm3, "MenuItem18"); // 17, but Thursday closes at 20
    EXPECT_EQ(offTime(), "20:00");
    pick(wnd.edt3, wnd.pm5, "MenuItem59"); // 22, after the switch-off
    EXPECT_EQ(onTime(), "20:00");
    pick(wnd.edt4, wnd.pm6, "MenuItem64"); // 15 minutes, after the switch-off
    EXPECT_EQ(onTime(), "20:00");
    pick(wnd.edt2, wnd.pm4, "MenuItem31"); // 30
    EXPECT_EQ(offTime(), "20:30");
    pick(wnd.edt4, wnd.pm6, "MenuItem64");
    EXPECT_EQ(onTime(), "20:15");

    // A greyed (non-stop) day's box takes no mouse; a menu used without a pressed box does nothing.
    wnd.CheckBox[5]->click();
    EXPECT_FALSE(wnd.Edit[17]->isEnabled());
    wnd.show();
    wnd.FormShow();
    wnd.PopMenuItemClick(item(wnd.pm1, "N5"));
    EXPECT_EQ(day(1), "09:00,12:00,14:00,18:00");
}

TEST_F(WorkingHourTest, OkStoresSavesAndSendsTheThreeFramesToTheMaster) {
    IniCrossConfigOptions.setNor_WorkingHourNonStopCheckedValue(QStringLiteral("1,1,1,1,1,1,1"));
    wnd.show();
    wnd.CheckBox[1]->click(); // Monday has opening hours
    wnd.CheckBox[7]->click();
    pick(wnd.Edit[3], wnd.pm1, "N13");
    wnd.CheckBox[7]->click();              // greyed again: its times still count
    pick(wnd.edt3, wnd.pm5, "MenuItem44"); // 7
    wnd.btnOK->click();

    const QByteArray expected = freshSettings({
        {"MonValue=09:00,12:00,14:00,18:00", "MonValue=09:00,13:00,13:00,13:00"},
        {"NonStopCheckedValue=1,1,1,1,1,1,1\r\nPowerCheckedValue",
         "NonStopCheckedValue=0,1,1,1,1,1,1\r\nPowerCheckedValue"},
        {"PowerOnTimeValue=08:00", "PowerOnTimeValue=07:00"},
        {"PowerOFFTimeValue=21:00", "PowerOFFTimeValue=18:00"},
        {"[MasterCross]\r\nValue=QX207-0001", "[MasterCross]\r\nValue=MA111-0001"},
    });
    EXPECT_EQ(settingsFile(), expected);
    EXPECT_EQ(settingsAtFirstFrame, expected);
    QByteArray week = hex("09 00 13 00 13 00 13 00");
    for (int d = 2; d <= 7; ++d)
        week += hex("00 00 23 59 23 59 00 00");
    EXPECT_EQ(sent(), (std::vector<Sent>{{"MA111-0001", 0xC4, week},
                                         {"MA111-0001", 0xC7, hex("18 00")},
                                         {"MA111-0001", 0xC6, hex("07 00")}}));
    EXPECT_TRUE(sequenceFinished());
    EXPECT_EQ(wnd.result(), QDialog::Accepted);
    EXPECT_FALSE(wnd.isVisible());

    // Without the switch times in force both go as 24 00.
    sim.clearRecords();
    wnd.show();
    wnd.chk1->click();
    wnd.btnOK->click();
    ASSERT_EQ(sent().size(), 3u);
    EXPECT_EQ(sent()[1].payload, hex("24 00"));
    EXPECT_EQ(sent()[2].payload, hex("24 00"));
    EXPECT_TRUE(settingsFile().contains("PowerCheckedValue=0\r\n"));
}

TEST_F(WorkingHourTest, AnUnansweredFrameStopsTheSequenceButTheSettingsStaySaved) {
    struct Case {
        std::initializer_list<Reply> replies;
        std::vector<int> commands;
    };
    const Case cases[] = {
        {{Reply::None, Reply::None, Reply::None, Reply::None, Reply::None}, {0xC4, 0xC4, 0xC4, 0xC4, 0xC4}},
        {{Reply::Ack, Reply::None, Reply::None, Reply::None, Reply::None, Reply::None},
         {0xC4, 0xC7, 0xC7, 0xC7, 0xC7, 0xC7}},
        // The last frame's result is not used.
        {{Reply::Ack, Reply::Ack, Reply::None, Reply::None, Reply::None, Reply::None, Reply::None},
         {0xC4, 0xC7, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6}},
    };
    for (const Case& c : cases) {
        sim.clearRecords();
        QFile::remove(folder.file("CrossConfig.ini"));
        sim.queueReplies(c.replies);
        wnd.show();
        wnd.btnOK->click();
        std::vector<int> commands;
        for (const Sent& s : sent())
            commands.push_back(s.command);
        EXPECT_EQ(commands, c.commands);
        EXPECT_TRUE(settingsFileExists());
        EXPECT_TRUE(sequenceFinished());
        EXPECT_EQ(wnd.result(), QDialog::Accepted);
        EXPECT_FALSE(wnd.isVisible());
    }
}

TEST_F(WorkingHourTest, ProgramSendingOnlyStores) {
    SendingProgram = true;
    wnd.show();
    wnd.btnOK->click();
    EXPECT_EQ(settingsFile(),
              freshSettings({{"[MasterCross]\r\nValue=QX207-0001", "[MasterCross]\r\nValue=MA111-0001"}}));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(wnd.result(), QDialog::Accepted);
}

// A time that is no HH:MM is refused before anything is stored, written or sent; the boxes keep
// what the user typed so that it can be corrected. 24:00 (midnight, the end of the day) is a time.
TEST_F(WorkingHourTest, TimesAreCheckedBeforeAnythingIsSaved) {
    struct Case {
        const char* about;
        const char* storedMonday;            // the Monday value the window shows
        QLineEdit* TfrmWorkingHourWnd::*box; // typed into after clearing it (none: nothing typed)
        const char* typed;
        QLineEdit* TfrmWorkingHourWnd::*box2; // a second box, or none
        const char* typed2;
        const char* named; // part of the message
    };
    using W = TfrmWorkingHourWnd;
    const Case cases[] = {
        {"letters in the switch-on hour", "09:00,12:00,14:00,18:00", &W::edt3, "x7", nullptr, "",
         "\"x7:00\""},
        {"one-digit minutes", "09:00,12:00,14:00,18:00", &W::edt2, "5", nullptr, "", "\"21:5\""},
        {"hour 25", "09:00,12:00,14:00,18:00", &W::edt1, "25", nullptr, "", "\"25:00\""},
        {"minutes 60", "09:00,12:00,14:00,18:00", &W::edt4, "60", nullptr, "", "\"08:60\""},
        {"24:30 is past midnight", "09:00,12:00,14:00,18:00", &W::edt1, "24", &W::edt2, "30", "\"24:30\""},
        {"a stored day time that is no time", "9:5,12:00,14:00,18:00", nullptr, "", nullptr, "", "Monday"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        IniCrossConfigOptions.setNor_WorkingHourMonValue(QString::fromLatin1(c.storedMonday));
        const TIniCrossConfigOptions before = IniCrossConfigOptions;
        errors.clear();
        wnd.show();
        for (const auto& [box, typed] : {std::pair{c.box, c.typed}, std::pair{c.box2, c.typed2}}) {
            if (!box) continue;
            (wnd.*box)->clear();
            QTest::keyClicks(wnd.*box, QString::fromLatin1(typed));
        }
        QTest::mouseClick(wnd.btnOK, Qt::LeftButton);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QString::fromLatin1(c.named))) << errors[0].toStdString();
        EXPECT_FALSE(settingsFileExists());
        EXPECT_EQ(IniCrossConfigOptions.Nor_WorkingHourMonValue(), before.Nor_WorkingHourMonValue());
        EXPECT_EQ(IniCrossConfigOptions.Nor_WorkingHourPowerOFFTimeValue(),
                  before.Nor_WorkingHourPowerOFFTimeValue());
        EXPECT_EQ(IniCrossConfigOptions.Nor_WorkingHourPowerOnTimeValue(),
                  before.Nor_WorkingHourPowerOnTimeValue());
        EXPECT_TRUE(sent().empty());
        EXPECT_TRUE(wnd.isVisible());
        if (c.box) {
            EXPECT_EQ((wnd.*c.box)->text(), QString::fromLatin1(c.typed)); // left for the user to correct
        }
        wnd.hide();
    }

    // Midnight as a switch time is a time: stored and sent.
    IniCrossConfigOptions.setNor_WorkingHourMonValue(QStringLiteral("09:00,12:00,14:00,18:00"));
    errors.clear();
    wnd.show();
    wnd.edt1->clear();
    QTest::keyClicks(wnd.edt1, "24");
    QTest::mouseClick(wnd.btnOK, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(IniCrossConfigOptions.Nor_WorkingHourPowerOFFTimeValue(), "24:00");
    EXPECT_TRUE(settingsFile().contains("PowerOFFTimeValue=24:00\r\n"));
    EXPECT_EQ(sent().size(), 3u);
}

// Shown while CrossConfig.ini could not be read, the boxes hold the defaults (every day greyed as
// non-stop). OK on them is no choice: once the file can be read, the save keeps every working-hour
// setting of the file and the master gets the file's. What the user changed, or operated (the
// switch-off box ticked off and on again), goes into the file alone, with the switch-off time
// that the day's new closing time moved.
TEST_F(WorkingHourTest, BoxesShownWhileTheSettingsWereUnreadableAreNoChoice) {
    const std::pair<const char*, const char*> inFile[] = {
        {"SunValue", "10:00,12:00,13:00,17:00"},
        {"MonValue", "07:00,11:00,13:00,19:00"},
        {"TueValue", "07:05,11:00,13:00,19:00"},
        {"WedValue", "07:10,11:00,13:00,19:00"},
        {"ThuValue", "07:15,11:00,13:00,19:00"},
        {"FriValue", "07:20,11:00,13:00,19:00"},
        {"SatValue", "08:00,12:00,12:00,12:00"},
        {"NonStopCheckedValue", "1,1,1,1,1,1,0"},
        {"PowerCheckedValue", "0"},
        {"PowerOnTimeValue", "06:30"},
        {"PowerOFFTimeValue", "22:30"},
    };
    QByteArray file = "[Nor_WorkingHour]\r\n";
    for (const auto& [key, value] : inFile)
        file += QByteArray(key) + '=' + value + "\r\n";
    file += "[MasterCross]\r\nValue=MA111-0001\r\n";
    struct Case {
        const char* about;
        bool userChanges; // Monday's hours and its non-stop box, the switch-off box off and on
        std::map<std::string, QString> changed; // keys that differ from the file afterwards
        const char* offPayload;
    };
    const Case cases[] = {
        {"OK alone", false, {}, "24 00"}, // the file's switch-off is not in force
        {"the user's changes",
         true,
         {{"MonValue", "09:00,13:00,13:00,13:00"},
          {"NonStopCheckedValue", "0,1,1,1,1,1,1"},
          {"PowerCheckedValue", "1"},
          {"PowerOFFTimeValue", "18:00"}},
         "18 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        {
            const auto seam = startWithSettingsUnreadable(file);
            wnd.show();
            EXPECT_EQ(day(1), "09:00,12:00,14:00,18:00"); // the defaults meanwhile
            EXPECT_FALSE(wnd.Edit[1]->isEnabled());
            if (c.userChanges) {
                QTest::mouseClick(wnd.CheckBox[1], Qt::LeftButton); // Monday has opening hours
                pick(wnd.Edit[3], wnd.pm1, "N13");
                const QPoint onTheBox(8, wnd.chk1->height() / 2);
                QTest::mouseClick(wnd.chk1, Qt::LeftButton, {}, onTheBox);
                QTest::mouseClick(wnd.chk1, Qt::LeftButton, {}, onTheBox);
                EXPECT_TRUE(wnd.chk1->isChecked());
            }
            QTest::mouseClick(wnd.btnOK, Qt::LeftButton);
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains("CrossConfig.ini")) << errors[0].toStdString();
            EXPECT_EQ(settingsFile(), file);
            EXPECT_TRUE(sent().empty());
        }
        // The file can be read again: OK saves and sends.
        errors.clear();
        QTest::mouseClick(wnd.btnOK, Qt::LeftButton);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(wnd.result(), QDialog::Accepted);
        const IniFile saved(folder.file("CrossConfig.ini"));
        for (const auto& [key, value] : inFile) {
            const auto changed = c.changed.find(key);
            EXPECT_EQ(saved.readString("Nor_WorkingHour", key, "none"),
                      changed != c.changed.end() ? changed->second : QString::fromLatin1(value))
                << key;
        }
        const auto frames = sent();
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[1], (Sent{"MA111-0001", 0xC7, hex(c.offPayload)}));
    }
}

TEST_F(WorkingHourTest, FailedSaveIsReportedAndNothingSent) {
    blockSettingsFile();
    wnd.show();
    wnd.btnOK->click();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(wnd.isVisible());
    EXPECT_FALSE(SendInProgress);
}

TEST_F(WorkingHourTest, HelpButtonShowsTheAskTimeCloseText) {
    AskTimeClose = QStringLiteral("Pick the hours from the menus.");
    wnd.btnFAQ->click();
    EXPECT_EQ(help, QStringList{AskTimeClose});
}

} // namespace
