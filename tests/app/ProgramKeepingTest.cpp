// What the user made stays as made: through the list, the editor frames, the preview and the
// program files, each test works the real widgets and then reads the saved file back.
#include "ProgramListFixture.h"

#include "Cross.h"
#include "FakeCrossClock.h"
#include "FrameAnimation.h"
#include "FrameTemp.h"
#include "FrameText1.h"
#include "FrameTime.h"
#include "FrmPreView.h"
#include "ProgramFile.h"
#include "uFLCrossImage.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>

namespace {

// Each call with the same arguments gives an equal record, so tests can compare a whole record
// read from a file with the one they put in. The lime colours and the visible mini cross are the
// starting point for frame clicks, which then show up as clWhite or false.
TCrossProgramData entryData(TProgram kind, const QString& name, const QString& content, bool checked = true) {
    TCrossProgramData d;
    d.ProgramStyle = kind;
    d.ProgramName = name;
    d.ProgramContent = content;
    d.ProgramSpeed = 3;
    d.ProgramDelay = 3;
    d.MiniCrossVisible = true;
    d.MiniCrossColor = clLime;
    d.TextColor = clLime;
    d.ProgramFontSize = TProgramFontSizeAAA::mbsmall;
    d.ProramShowStyle = 1;
    d.ProgramChecked = checked;
    return d;
}

// Only Sunday varies between callers. The string goes in unjudged, which lets a test put in a
// value that the window must refuse.
ProgramFile::ProgramSettings weekSettings(const QString& sunday) {
    ProgramFile::ProgramSettings s;
    s.Nor_BrightnessValue = 4;
    s.Nor_WorkingHourSunValue = sunday;
    // The loop runs over pointers so that the assignment reaches the six fields of s; a loop over
    // the values would fill copies and leave the fields empty.
    for (QString* day : {&s.Nor_WorkingHourMonValue, &s.Nor_WorkingHourTueValue, &s.Nor_WorkingHourWedValue,
                         &s.Nor_WorkingHourThuValue, &s.Nor_WorkingHourFriValue, &s.Nor_WorkingHourSatValue})
        *day = QStringLiteral("08:00,12:00,13:00,17:00");
    s.Nor_WorkingHourNonStopCheckedValue = QStringLiteral("0,0,0,0,0,0,1");
    s.Nor_WorkingHourPowerCheckedValue = true;
    s.Nor_WorkingHourPowerOnTimeValue = QStringLiteral("07:00");
    s.Nor_WorkingHourPowerOFFTimeValue = QStringLiteral("22:00");
    return s;
}

class ProgramKeepingTest : public ProgramListFixture {
  protected:
    // The base must run first: it keeps the options in use and then loads the defaults, which
    // would overwrite a week applied earlier. Its TearDown puts the kept options back, so this
    // week does not reach the next test.
    void SetUp() override {
        ProgramListFixture::SetUp();
        weekSettings(QStringLiteral("10:00,12:00,13:00,16:00")).ApplyTo(IniCrossConfigOptions);
    }

    // The window with its file dialogs choosing `chosen` (empty: the user cancels) and the cross
    // selection answering OK.
    TMainFrm* open() {
        TMainFrm* w = create();
        // This replaces the cancelling dialog that create() installs, so it has to come after that
        // call. The lambda reads chosen when the dialog runs, not when it is installed, so a test
        // may set chosen after open(). Cancelled dialogs are counted too.
        w->RunFileDialog = [this](QFileDialog*) {
            ++fileDialogs;
            return chosen;
        };
        w->ShowCrossSnListWnd = [] { return 1; };
        return w;
    }
    // The file is written through ProgramFile directly, not through the window, so no question is
    // asked and settings the window would object to can be put in. A failed save is recorded, but
    // the path is still returned and the test runs on.
    QString writeProgram(const QString& name, const std::vector<TCrossProgramData>& items,
                         const ProgramFile::ProgramSettings& settings) {
        const QString path = folder.file(name);
        EXPECT_TRUE(ProgramFile::Save(path, items, settings));
        return path;
    }
    void clickEntry(int row) {
        // visualItemRect gives viewport coordinates, so the click has to go to the viewport and
        // not to the list itself. The centre of the row selects and opens the entry, whereas
        // clickCheckBox aims at the mark.
        const QRect rect = window->chklst1->visualItemRect(window->chklst1->item(row));
        QTest::mouseClick(window->chklst1->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // A click on the check box of an entry.
    void clickCheckBox(int row) { ProgramListFixture::clickCheckBox(window->chklst1, row); }
};

// A frame opened for one entry must not write into another: after its entry was deleted, after
// another program was opened, after the list was emptied and filled again.
TEST_F(ProgramKeepingTest, AnEditorFrameNeverWritesIntoAnotherEntry) {
    // The frame is opened on temperature; text is the entry that must come through untouched.
    const TCrossProgramData temperature =
        entryData(TProgram::TTem, QStringLiteral("Temperature"), QStringLiteral("Temperature"));
    const TCrossProgramData text =
        entryData(TProgram::TText1, QStringLiteral("Text.1"), QStringLiteral("keep me"));
    const QString first = writeProgram(QStringLiteral("first.db"), {temperature, text},
                                       weekSettings(QStringLiteral("09:00,12:00,13:00,18:00")));
    const QString second = writeProgram(QStringLiteral("second.db"), {text},
                                        weekSettings(QStringLiteral("09:00,12:00,13:00,18:00")));

    enum class Leave { Delete, OpenAnother, DeleteAllAndAdd };
    // The fixture's SetUp runs once for all three rounds, so each round builds its own window and
    // destroys it at the end.
    for (const Leave leave : {Leave::Delete, Leave::OpenAnother, Leave::DeleteAllAndAdd}) {
        SCOPED_TRACE(static_cast<int>(leave));
        TMainFrm* w = open();
        chosen = first;
        QTest::mouseClick(w->btn2, Qt::LeftButton);
        ASSERT_EQ(labels(), (QStringList{"1:Temperature", "2:Text.1"}));
        clickEntry(0);
        // QPointer turns null when the frame is destroyed, so the test can ask later whether it
        // still exists without touching freed memory. The local variable hides the fixture's
        // frame() in its own initializer, hence this->.
        QPointer<TfrmTemp> frame = this->frame<TfrmTemp>();
        ASSERT_TRUE(frame);

        // Each way of leaving ends with Text.1 alone in row 0, the row the temperature entry had.
        // A frame that remembered a row number instead of its entry would now write into Text.1.
        switch (leave) {
        case Leave::Delete:
            QTest::mouseClick(w->btnlist1, Qt::LeftButton);
            break;
        case Leave::OpenAnother:
            chosen = second;
            QTest::mouseClick(w->btn2, Qt::LeftButton);
            break;
        case Leave::DeleteAllAndAdd:
            // One scripted Yes for the question about deleting everything; with the script empty,
            // the fixture reports any question as a failure.
            answers = {true};
            QTest::mouseClick(w->btnlist4, Qt::LeftButton);
            // The function takes a pointer to non-const, hence the cast. text stays the expected
            // value for the comparison below and for the other rounds.
            window->OpenData_AddToList(const_cast<TCrossProgramData*>(&text));
            break;
        }
        ASSERT_EQ(labels(), QStringList{"1:Text.1"});
        EXPECT_EQ(w->chklst1->currentRow(), 0);
        // Whatever the user does in a frame still shown goes nowhere else.
        if (frame) {
            // In a frame that outlived its entry these two clicks would ask for a white mini cross
            // and a hidden one; either change landing in Text.1 breaks the comparison with text
            // below.
            QTest::mouseClick(frame->rbWMini, Qt::LeftButton);
            QTest::mouseClick(frame->rb2, Qt::LeftButton);
        }
        EXPECT_TRUE(frame.isNull()) << "the frame of a removed entry is gone";
        EXPECT_EQ(w->FCurrentfrm, nullptr);

        const std::vector<TCrossProgramData> back = saveAndReadBack();
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0], text);
        // The old window goes before the next open(). Without this, create() would build the new
        // window while the old one still lived, as the pointer lets go of the old one only on
        // assignment.
        window.reset();
    }
}

// A frame follows its record, neither the row it was opened from nor the current selection.
// Temperature opens in row 1, moves to row 0, and then loses the selection to a new entry in row
// 2; both clicks in its frame must land in record 0.
TEST_F(ProgramKeepingTest, AFrameKeepsItsEntryWhenTheEntryMovesOrAnotherIsSelected) {
    TMainFrm* w = open();
    TCrossProgramData a = entryData(TProgram::TText1, QStringLiteral("A"), QStringLiteral("a"));
    TCrossProgramData b =
        entryData(TProgram::TTem, QStringLiteral("Temperature"), QStringLiteral("Temperature"));
    w->OpenData_AddToList(&a);
    w->OpenData_AddToList(&b);
    clickEntry(1);
    QPointer<TfrmTemp> frame = this->frame<TfrmTemp>();
    ASSERT_TRUE(frame);
    // Moved up, its frame still edits it.
    QTest::mouseClick(w->btnlist2, Qt::LeftButton);
    // Record 0 is now Temperature, while A has gone down to row 1.
    QTest::mouseClick(frame->rb2, Qt::LeftButton);
    EXPECT_FALSE(record(0)->MiniCrossVisible);
    // An entry selected by the program (an animation added by the chooser) is not the frame's.
    w->AddToList(item(TProgram::TAnimation, QStringLiteral("1"), QStringLiteral("Heart")));
    QTest::mouseClick(frame->rbWMini, Qt::LeftButton);
    EXPECT_EQ(record(0)->MiniCrossColor, clWhite);
    EXPECT_EQ(record(2)->ProgramStyle, TProgram::TAnimation);
    // item() sets no colour, so lime is what the new entry came with; white here would mean that
    // the click in the frame went to the selected entry.
    EXPECT_EQ(record(2)->MiniCrossColor, clLime);
    EXPECT_EQ(record(1)->ProgramContent, "a");
}

// The two clicks go to rows that are not current, and DATE starts unticked while Star starts
// ticked, so a list that saved only the current row's mark, or could only set marks, would be
// caught.
TEST_F(ProgramKeepingTest, ACheckMarkClickedOnAnyRowIsSavedAsShown) {
    TMainFrm* w = open();
    TCrossProgramData date =
        entryData(TProgram::TDate, QStringLiteral("DATE"), QStringLiteral("DATE"), false);
    TCrossProgramData star =
        entryData(TProgram::TAnimation, QStringLiteral("2"), QStringLiteral("Star"), true);
    TCrossProgramData time = entryData(TProgram::TTime, QStringLiteral("Time"), QStringLiteral("Time"), true);
    for (TCrossProgramData* d : {&date, &star, &time})
        w->OpenData_AddToList(d);
    // Adding an entry selects it, so the last one is current and rows 0 and 1 are not. The clicks
    // below depend on this.
    ASSERT_EQ(w->chklst1->currentRow(), 2);

    clickCheckBox(0); // tick DATE
    clickCheckBox(1); // untick STAR
    EXPECT_EQ(check(0), Qt::Checked);
    EXPECT_EQ(check(1), Qt::Unchecked);

    // TIME opened in its frame, then unticked with the keyboard: a later change in the frame
    // keeps the mark the list shows.
    clickEntry(2);
    TfrmTime* f = frame<TfrmTime>();
    ASSERT_NE(f, nullptr);
    w->chklst1->setFocus();
    // Space toggles the mark of the current row, which clickEntry made row 2, while its frame
    // stays open.
    QTest::keyClick(w->chklst1, Qt::Key_Space);
    EXPECT_EQ(check(2), Qt::Unchecked);
    // A frame that kept the mark from when it was opened would write the tick back along with the
    // new colour; record 2 must come back unticked.
    QTest::mouseClick(f->rbWText, Qt::LeftButton);
    EXPECT_EQ(record(2)->TextColor, clWhite);

    const std::vector<TCrossProgramData> back = saveAndReadBack();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_TRUE(back[0].ProgramChecked);
    EXPECT_FALSE(back[1].ProgramChecked);
    EXPECT_FALSE(back[2].ProgramChecked);
}

// A Qt text document does not give these characters back as they went in: its plain text has a
// blank for a no-break space and a line feed for each separator. Copying the whole memo into the
// record after a key press would therefore alter characters the user never touched.
TEST_F(ProgramKeepingTest, TypingInTheMemoChangesOnlyWhatIsTyped) {
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"no-break space", QStringLiteral("a\u00A0b")},        {"line separator", QStringLiteral("a\u2028b")},
        {"paragraph separator", QStringLiteral("a\u2029b")},   {"CR LF", QStringLiteral("one\r\ntwo")},
        {"lone CR and LF", QStringLiteral("one\rtwo\nthree")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMainFrm* w = open();
        TCrossProgramData d = entryData(TProgram::TText1, QStringLiteral("Text.0"), c.text);
        d.ProramShowStyle = 3;
        w->OpenData_AddToList(&d);
        clickEntry(0);
        TfrmText1* f = frame<TfrmText1>();
        ASSERT_NE(f, nullptr);

        // Typing at the end, deleting and typing at the start must each change one character only:
        // "one\r\ntwo" becomes "one\r\ntwox", then "one\r\ntwo" again, then "yone\r\ntwo", with
        // the CR LF intact throughout.
        f->mmo1->moveCursor(QTextCursor::End);
        QTest::keyClick(f->mmo1, Qt::Key_X);
        EXPECT_EQ(record(0)->ProgramContent, c.text + QLatin1Char('x'));
        QTest::keyClick(f->mmo1, Qt::Key_Backspace);
        EXPECT_EQ(record(0)->ProgramContent, c.text);
        f->mmo1->moveCursor(QTextCursor::Start);
        QTest::keyClick(f->mmo1, Qt::Key_Y);
        EXPECT_EQ(record(0)->ProgramContent, QLatin1Char('y') + c.text);
        window.reset();
    }
}

// Each kind of text that a program file cannot hold as it is: the user is told which entry and
// why before anything is written, and the save goes on only on Yes.
TEST_F(ProgramKeepingTest, SavingNamesWhatAFileCannotHoldAndWritesOnlyOnYes) {
    const struct {
        const char* what;
        QString name;
        QString content;
        QString said;     // in the question
        QString readBack; // the content that comes back after Yes
    } cases[] = {
        {"Dutch ij", QStringLiteral("Text.1"), QStringLiteral("\u0133s"),
         QStringLiteral("\"\u0133\" (U+0133)"), QStringLiteral("?s")},
        {"narrow no-break space", QStringLiteral("Text.1"), QStringLiteral("10\u202F%"),
         QStringLiteral("(U+202F)"), QStringLiteral("10?%")},
        {"pasted emoji", QStringLiteral("Text.1"), QStringLiteral("hi \U0001F600"),
         QStringLiteral("(U+1F600)"), QStringLiteral("hi ??")},
        {"character in the name", QStringLiteral("Na\u0107"), QStringLiteral("x"), QStringLiteral("(U+0107)"),
         QStringLiteral("x")},
        {"long name", QString(51, QLatin1Char('n')), QStringLiteral("x"),
         QStringLiteral("name would be cut to 50"), QStringLiteral("x")},
        {"long text", QStringLiteral("Text.1"), QString(1401, QLatin1Char('t')),
         QStringLiteral("text would be cut to 1400"), QString(1400, QLatin1Char('t'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMainFrm* w = open();
        // Characters outside ASCII are not refused as such: this entry has two that the file can
        // hold, so the question must not name it and it must read back unchanged.
        TCrossProgramData fine =
            entryData(TProgram::TText1, QStringLiteral("Text.0"), QStringLiteral("\u00C4\u20AC fine"));
        TCrossProgramData bad = entryData(TProgram::TText1, c.name, c.content);
        w->OpenData_AddToList(&fine);
        w->OpenData_AddToList(&bad);
        chosen = folder.file(QStringLiteral("Data/p.db"));
        QDir(folder.path()).mkdir(QStringLiteral("Data"));
        // All cases use the same path, so the file saved by the case before has to go; otherwise
        // the check that No writes nothing would find it.
        QFile::remove(chosen);
        // The counters belong to the fixture and run on from case to case, so they are set back
        // before the first save.
        fileDialogs = 0;
        asked.clear();

        // On No, the save stops before the file dialog: one question, no dialog, no file and no
        // error, since refusing is the user's choice.
        answers = {false};
        EXPECT_FALSE(w->SaveData(QStringLiteral("Data\\")));
        ASSERT_EQ(asked.size(), 1u);
        const QString question = asked[0].text;
        // The question names an entry as the list labels it, with its number from 1, so the second
        // entry is "2:" and its name.
        EXPECT_TRUE(question.contains(QStringLiteral("2:") + c.name)) << question.toStdString();
        EXPECT_TRUE(question.contains(c.said)) << question.toStdString();
        EXPECT_FALSE(question.contains(QStringLiteral("1:Text.0"))) << question.toStdString();
        EXPECT_EQ(asked[0].caption, "System");
        EXPECT_EQ(asked[0].flags, 0x124u);
        EXPECT_EQ(fileDialogs, 0);
        EXPECT_FALSE(QFile::exists(chosen));
        EXPECT_TRUE(errors.isEmpty());

        // The same window saves again after the refusal; No has changed nothing, and the question
        // needs an answer of its own.
        answers = {true};
        EXPECT_TRUE(w->SaveData(QStringLiteral("Data\\")));
        const std::optional<ProgramFile::ProgramFileContent> back = ProgramFile::Load(chosen);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->Items.size(), 2u);
        EXPECT_EQ(back->Items[0], fine);
        EXPECT_EQ(back->Items[1].ProgramContent, c.readBack);
        window.reset();
    }

    // Text the file holds as it is asks nothing.
    TMainFrm* w = open();
    // Both lengths sit exactly on the limits, 50 and 1400, so a check that refused the limit
    // itself would ask here. No answer is scripted, so a question would also make the save fail.
    TCrossProgramData fine =
        entryData(TProgram::TText1, QString(50, QLatin1Char('n')), QString(1400, QChar(0x00E9)));
    w->OpenData_AddToList(&fine);
    asked.clear();
    EXPECT_EQ(saveAndReadBack(), std::vector<TCrossProgramData>{fine});
    EXPECT_TRUE(asked.empty());
}

// However many entries and characters a program file cannot hold, the question names the first
// few of each and counts the rest, so that it fits the screen.
TEST_F(ProgramKeepingTest, TheSaveQuestionNamesAFewAndCountsTheRest) {
    TMainFrm* w = open();
    QString many; // 30 characters the file's code page lacks
    // The characters run from U+0400 to U+041D. The first ten, up to U+0409, are named and the
    // other 20 counted, so U+040A must not appear.
    for (char16_t c = 0x0400; c < 0x0400 + 30; ++c)
        many += QChar(c);
    TCrossProgramData first = entryData(TProgram::TText1, QStringLiteral("Text.0"), many);
    w->OpenData_AddToList(&first);
    // Together with the first entry this makes 60 entries, each with something the file cannot
    // hold. Ten are named, "1:Text.0" to "10:Text.9", and 50 are counted.
    for (int i = 1; i < 60; ++i) {
        TCrossProgramData d =
            entryData(TProgram::TText1, QStringLiteral("Text.%1").arg(i), QStringLiteral("\u0133"));
        w->OpenData_AddToList(&d);
    }
    answers = {false};
    EXPECT_FALSE(w->SaveData(QStringLiteral("Data\\")));
    ASSERT_EQ(asked.size(), 1u);
    const QString question = asked[0].text;
    // Ten entry lines and the counting line take most of this; the limit holds however long the
    // list is.
    EXPECT_LE(question.count(QLatin1Char('\n')), 14) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("1:Text.0"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("(U+0409), and 20 more would become")))
        << question.toStdString();
    EXPECT_FALSE(question.contains(QStringLiteral("(U+040A)"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("\nand 50 more\n"))) << question.toStdString();
    // The label counts from 1 and the name from 0, so "11:Text.10" is the first entry past the ten
    // that are named.
    EXPECT_FALSE(question.contains(QStringLiteral("11:Text.10"))) << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral("Save the program all the same?")))
        << question.toStdString();
}

// OPEN AN EXISTING PROGRAM keeps the program and the settings until a file has been read: a
// cancelled dialog, a damaged file. A file whose settings would plant lines in the settings file
// is read: its items replace the program, and the setting is named and the one in use kept.
TEST_F(ProgramKeepingTest, OpeningKeepsTheProgramUntilAFileIsRead) {
    // Written as it is into the settings file, the value would end its own line at the first CR
    // LF, and the rest would read as a MasterCross section with its own value.
    const ProgramFile::ProgramSettings planted =
        weekSettings(QStringLiteral("\r\n[MasterCross]\r\nValue=31415-2653"));
    const TCrossProgramData time = entryData(TProgram::TTime, "Time", "Time");
    const QString plantedFile = writeProgram(QStringLiteral("planted.db"), {time}, planted);
    const QString damaged = folder.file(QStringLiteral("damaged.db"));
    folder.write(QStringLiteral("damaged.db"), QByteArray("no table at all"));

    TMainFrm* w = open();
    TCrossProgramData a = entryData(TProgram::TText1, QStringLiteral("Mine"), QStringLiteral("my own text"));
    TCrossProgramData b = entryData(TProgram::TDate, QStringLiteral("DATE"), QStringLiteral("DATE"), false);
    w->OpenData_AddToList(&a);
    w->OpenData_AddToList(&b);
    // The settings and the master cross value are taken before any opening, as every attempt below
    // is measured against them.
    const ProgramFile::ProgramSettings before = ProgramFile::ProgramSettings::From(IniCrossConfigOptions);
    const QString master = IniCrossConfigOptions.MasterCrossValue();

    // The empty name stands for a cancelled dialog, which reports nothing; the damaged file
    // reports one error. In both cases the list, the enabled controls and the settings stay as
    // they were.
    for (const QString& file : {QString(), damaged}) {
        SCOPED_TRACE(file.toStdString());
        chosen = file;
        errors.clear();
        QTest::mouseClick(w->btn2, Qt::LeftButton);
        EXPECT_EQ(errors.size(), file.isEmpty() ? 0 : 1);
        EXPECT_EQ(labels(), (QStringList{"1:Mine", "2:DATE"}));
        EXPECT_TRUE(w->Area_C->isEnabled());
        EXPECT_TRUE(w->btnlist6->isEnabled());
        EXPECT_EQ(ProgramFile::ProgramSettings::From(IniCrossConfigOptions), before);
        EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), master);
    }
    // The entry b is unticked, so this also shows that its mark survived the failed openings.
    // saveAndReadBack() points chosen at its own file, which is why chosen is set again below.
    EXPECT_EQ(saveAndReadBack(), (std::vector<TCrossProgramData>{a, b}));

    chosen = plantedFile;
    errors.clear();
    QTest::mouseClick(w->btn2, Qt::LeftButton);
    EXPECT_EQ(labels(), QStringList{"1:Time"});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Nor_WorkingHour_SunValue")) << errors[0].toStdString();
    // The planted settings differ from the week applied in SetUp only in Sunday. With Sunday
    // refused, the settings as a whole must equal the ones from before.
    EXPECT_EQ(ProgramFile::ProgramSettings::From(IniCrossConfigOptions), before);
    EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), master);
}

// One rule for the settings a program carries: a setting the rule refuses is named before the
// file is written, and opening that file loads its items, names the setting and keeps the one in
// use; day flags written with blanks, which the sign takes, open as they are.
TEST_F(ProgramKeepingTest, SettingsThatBreakARuleAreNamedAtSaveAndAtOpen) {
    ProgramFile::ProgramSettings early = weekSettings(QStringLiteral("10:00,12:00,13:00,16:00"));
    // The hour lacks its leading zero, "9:00" where the rule takes "09:00". ApplyTo puts it into
    // the options without objecting, so the save is where it gets named.
    early.Nor_WorkingHourMonValue = QStringLiteral("9:00,12:00,13:00,17:00"); // left by an earlier build
    early.ApplyTo(IniCrossConfigOptions);
    TMainFrm* w = open();
    TCrossProgramData text = entryData(TProgram::TText1, QStringLiteral("Text.1"), QStringLiteral("hello"));
    w->OpenData_AddToList(&text);
    chosen = folder.file(QStringLiteral("early.db"));

    answers = {false};
    EXPECT_FALSE(w->SaveData(QStringLiteral("Data\\")));
    ASSERT_EQ(asked.size(), 1u);
    // The question gives both the key and the part of the value that breaks the rule, so the user
    // can find the time to correct.
    EXPECT_TRUE(asked[0].text.contains("Nor_WorkingHour_MonValue")) << asked[0].text.toStdString();
    EXPECT_TRUE(asked[0].text.contains("\"9:00\"")) << asked[0].text.toStdString();
    EXPECT_EQ(fileDialogs, 0);
    EXPECT_FALSE(QFile::exists(chosen));
    // On Yes the file is written with the refused Monday still in it, which the opening below
    // relies on.
    answers = {true};
    EXPECT_TRUE(w->SaveData(QStringLiteral("Data\\")));
    ASSERT_TRUE(QFile::exists(chosen));

    // Other settings in use and another program; then OPEN the file.
    ProgramFile::ProgramSettings now = weekSettings(QStringLiteral("11:00,12:00,13:00,15:00"));
    now.Nor_BrightnessValue = 2;
    now.Nor_WorkingHourMonValue = QStringLiteral("08:30,12:00,13:00,17:30");
    now.ApplyTo(IniCrossConfigOptions);
    TCrossProgramData date = entryData(TProgram::TDate, QStringLiteral("DATE"), QStringLiteral("DATE"));
    w->OpenData_AddToList(&date);
    errors.clear();
    // chosen still names early.db, so the dialog that saved the file now opens it. Its single
    // entry replaces both entries in the list.
    QTest::mouseClick(w->btn2, Qt::LeftButton);
    EXPECT_EQ(labels(), QStringList{"1:Text.1"});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Nor_WorkingHour_MonValue")) << errors[0].toStdString();
    // One refused setting does not hold back the others: brightness goes from 2 to the file's 4
    // and Sunday to the file's 10:00 start, while Monday keeps the 08:30 in use.
    ProgramFile::ProgramSettings expected = early;
    expected.Nor_WorkingHourMonValue = now.Nor_WorkingHourMonValue;
    EXPECT_EQ(ProgramFile::ProgramSettings::From(IniCrossConfigOptions), expected);

    // Flags written with blanks.
    ProgramFile::ProgramSettings blanks = weekSettings(QStringLiteral("07:00,12:00,13:00,19:00"));
    blanks.Nor_WorkingHourNonStopCheckedValue = QStringLiteral("1 1 1 1 1 1 1");
    chosen = writeProgram(QStringLiteral("blanks.db"), {text}, blanks);
    errors.clear();
    QTest::mouseClick(w->btn2, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The flags must come through with their blanks, not rewritten with commas, since the whole
    // settings are compared with the ones that were saved.
    EXPECT_EQ(ProgramFile::ProgramSettings::From(IniCrossConfigOptions), blanks);
}

TEST_F(ProgramKeepingTest, AnimationNumbersOutsideTheListOpenLikeOtherInvalidOnes) {
    // With the Pascal hex sign, $80000000 is 2147483648, one more than a 32-bit int holds;
    // -2147483648 is the smallest such int, so taking 1 from it overflows. 0 and 99 are ordinary
    // numbers on either side of the list.
    for (const char* name : {"$80000000", "-2147483648", "0", "99"}) {
        SCOPED_TRACE(name);
        TMainFrm* w = open();
        TCrossProgramData d = entryData(TProgram::TAnimation, QLatin1String(name), QStringLiteral("Lost"));
        w->OpenData_AddToList(&d);
        clickEntry(0);
        TfrmAnimation* f = frame<TfrmAnimation>();
        ASSERT_NE(f, nullptr);
        // Row -1 means that nothing is selected: the frame opens without picking some other
        // animation in place of the lost one.
        EXPECT_EQ(f->lst1->currentRow(), -1);
        EXPECT_EQ(f->FCurrentData->ProgramContent(), "Lost");
        // Opening the frame alone must not write to the record; the unusable number and the
        // content stay for the user to see.
        EXPECT_EQ(*record(0), d);
        window.reset();
    }
}

TEST_F(ProgramKeepingTest, EscapeAndTheWindowSystemCloseThePreviewAsAClickDoes) {
    struct Gesture {
        const char* about;
        std::function<void(QWidget*)> close;
    };
    const Gesture gestures[] = {
        {"Escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        // Alt+F4 or the window menu: the window system asks the window to close.
        {"the window system",
         [](QWidget* w) {
             // QWidget::close() would start at the widget. Sending a spontaneous close event to
             // the native window's handle takes the way a request from the platform takes. The
             // handle exists only once the preview has been shown.
             QCloseEvent close;
             QSpontaneKeyEvent::setSpontaneous(&close);
             QCoreApplication::sendEvent(w->windowHandle(), &close);
         }},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.about);
        TMainFrm* w = open();
        FakeCrossClock clock;
        // The preview lives on the stack and has no parent, so nothing else deletes it. The clock
        // is declared before it and so outlives it.
        TfrmPlayProgram preview(nullptr, clock);
        preview.Program = w->Program;
        // The lambda holds a reference to this round's preview; resetting the window at the end of
        // the round drops the lambda while the preview still exists.
        w->PlayProgramWnd = [&preview]() -> QWidget* { return &preview; };
        TCrossProgramData time = entryData(TProgram::TTime, QStringLiteral("Time"), QStringLiteral("Time"));
        TCrossProgramData temperature =
            entryData(TProgram::TTem, QStringLiteral("Temperature"), QStringLiteral("Temperature"));
        w->OpenData_AddToList(&time);
        w->OpenData_AddToList(&temperature);

        QTest::mouseClick(w->btnlist5, Qt::LeftButton);
        ASSERT_TRUE(preview.isVisible());
        EXPECT_TRUE(w->crsld1->isHidden());
        // One tick is run by hand, so that the preview is closed while playing and not just after
        // it was shown.
        preview.Timer1Timer();

        g.close(&preview);
        EXPECT_FALSE(preview.isVisible());
        // A timer left running would go on playing the program in a hidden window.
        EXPECT_FALSE(preview.AnimTimer->isActive());
        // Entry 0 is selected and opened, and the live preview shows it again.
        EXPECT_EQ(w->chklst1->currentRow(), 0);
        // Adding the entries left Temperature in row 1 selected, so finding the Time frame shows
        // that closing really moved the selection to row 0 and opened that entry.
        EXPECT_NE(frame<TfrmTime>(), nullptr);
        EXPECT_FALSE(w->crsld1->isHidden());
        window.reset();
    }
}

} // namespace
