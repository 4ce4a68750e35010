// The program list of the main window: numbering, selection, the 44-item limit, moves and
// deletes, the kind buttons and the frames they open, and the two program buttons.
#include "ProgramListFixture.h"

#include "Cross.h"
#include "FrameAnimation.h"
#include "FrameData.h"
#include "FrameTemp.h"
#include "FrameText1.h"
#include "FrameTime.h"
#include "uFLCrossImage.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

namespace {

using ProgramListTest = ProgramListFixture;

// The colour the button shows while enabled.
QColor textColour(const QPushButton* b) {
    // The colour is read from the Active group by name, so the result doesn't depend on whether
    // the button is enabled or its window has the focus at that moment.
    return b->palette().color(QPalette::Active, QPalette::ButtonText);
}

// A new entry comes about in two steps: the kind button opens a frame holding a fresh item, and
// the frame's OK button puts that item in the list. The text item is created while the list is
// empty, so its name is Text.0. The label then adds the one-based position in front, which gives
// 1:Text.0.
TEST_F(ProgramListTest, NewItemsFromTheKindButtonsAreLabelledByNameOrContent) {
    TMainFrm* w = create();
    EXPECT_FALSE(w->Area_C->isEnabled());

    w->btnfunc5Click();
    auto* text = frame<TfrmText1>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(w->FCurrentfrmClassName, "TfrmText1");
    // QAbstractButton::click() does nothing on a disabled button, so this step also needs the
    // frame to have enabled its OK button.
    text->btnOK->click();
    w->btnfunc2Click();
    frame<TfrmTime>()->btnOK->click();

    EXPECT_EQ(labels(), (QStringList{"1:Text.0", "2:Time"}));
    // Adding moves the selection to the new entry. Rows count from zero, so the entry labelled 2
    // is row 1.
    EXPECT_EQ(w->chklst1->currentRow(), 1);
    EXPECT_EQ(check(0), Qt::Checked);
    EXPECT_EQ(check(1), Qt::Checked);
    EXPECT_TRUE(w->Area_C->isEnabled());
    for (QPushButton* b : {w->btnlist1, w->btnlist2, w->btnlist3, w->btnlist4, w->btnlist5, w->btnlist6})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The record holds every value of the frame's item.
    const TCrossProgramData expected{
        clLime, true, clLime, TProgram::TTime, "Time", TProgramFontSizeAAA::mbmid, false,
        1,      3,    3,      "Time",          true};
    EXPECT_EQ(*record(1), expected);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ProgramListTest, TheFortyFifthItemIsRefusedSilently) {
    TMainFrm* w = create();
    // The content is the loop index, and a time entry shows its content in its label. The last
    // label therefore tells which item was turned away: the 44th entry was added at i = 43 and
    // reads 44:43. Had the list dropped its oldest entry instead, the last label would read 44:44.
    for (int i = 0; i < 45; ++i)
        w->AddToList(item(TProgram::TTime, "Time", QString::number(i)));
    EXPECT_EQ(w->chklst1->count(), 44);
    EXPECT_EQ(labels().last(), "44:43");
    EXPECT_EQ(w->chklst1->currentRow(), 43);
    // Silent means both ways of reaching the user stay unused: no error is reported and no
    // question is asked.
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(asked.empty());
}

TEST_F(ProgramListTest, AddChecksEveryEntryAndItsRecord) {
    TMainFrm* w = create();
    TDataClass d = item(TProgram::TText1, "A");
    // The item arrives unchecked on purpose. AddToList has to override the flag in the record as
    // well as tick the entry, or the two would disagree from the start.
    d.setProgramChecked(false);
    w->AddToList(d);
    EXPECT_EQ(check(0), Qt::Checked);
    // The record, which is saved and sent, holds what the list shows.
    EXPECT_TRUE(record(0)->ProgramChecked);
    // Clicking the entry aligns the record with its check mark.
    w->chklst1->item(0)->setCheckState(Qt::Unchecked);
    // The handler works on the current row, which the add left at 0. The check state changed just
    // before reaches the record through this call.
    w->chklst1Click();
    EXPECT_FALSE(record(0)->ProgramChecked);
    w->chklst1->item(0)->setCheckState(Qt::Checked);
    w->chklst1Click();
    EXPECT_TRUE(record(0)->ProgramChecked);
}

// Rows are zero-based, and -1 is Qt's value for no current row. The strings in after are whole
// labels; the record check strips their number with mid(2), so a case must stay below ten entries
// for the prefix to be two characters long.
struct DeleteCase {
    const char* name;
    QStringList before;
    int selected;
    QStringList after;
    int selectedAfter;
};

// After a delete the selection keeps its row number, so it lands on the entry that moved up:
// removing B from A, B, C at row 1 selects C, now labelled 2:C. When the last row goes, that
// number is past the end and the selection falls back by one, from 2 to 1.
TEST_F(ProgramListTest, DeleteRenumbersAndSelectsTheNeighbour) {
    const DeleteCase cases[] = {
        {"middle", {"A", "B", "C"}, 1, {"1:A", "2:C"}, 1},
        {"last", {"A", "B", "C"}, 2, {"1:A", "2:B"}, 1},
        {"first", {"A", "B", "C"}, 0, {"1:B", "2:C"}, 0},
        {"only", {"A"}, 0, {}, -1},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected labels count from 1, so every case needs a list that starts empty.
        TMainFrm* w = create();
        addTexts(c.before);
        w->chklst1->setCurrentRow(c.selected);
        w->btnlist1Click();
        EXPECT_EQ(labels(), c.after);
        EXPECT_EQ(w->chklst1->currentRow(), c.selectedAfter);
        // Each remaining entry still carries its own record.
        for (int i = 0; i < w->chklst1->count(); ++i)
            EXPECT_EQ(record(i)->ProgramName, c.after[i].mid(2));
        // Deleting one by one down to none leaves the area enabled.
        EXPECT_TRUE(w->Area_C->isEnabled());
    }
}

TEST_F(ProgramListTest, MovesCarryTheRecordAndTheCheckMark) {
    TMainFrm* w = create();
    addTexts({"A", "B", "C"});
    // B is the one unchecked entry, so its mark can be followed through every move while the
    // others stay checked.
    w->chklst1->item(1)->setCheckState(Qt::Unchecked);

    w->chklst1->setCurrentRow(1);
    w->btnlist2Click(); // B up
    EXPECT_EQ(labels(), (QStringList{"1:B", "2:A", "3:C"}));
    // The selection travels with the moved entry. The two presses of btnlist3 below rely on this:
    // they take B from row 0 to 1 and then to 2 without selecting it again.
    EXPECT_EQ(w->chklst1->currentRow(), 0);
    EXPECT_EQ(record(0)->ProgramName, "B");
    EXPECT_EQ(check(0), Qt::Unchecked);
    EXPECT_EQ(check(1), Qt::Checked);

    w->btnlist3Click(); // B down again
    w->btnlist3Click(); // and to the end
    EXPECT_EQ(labels(), (QStringList{"1:A", "2:C", "3:B"}));
    EXPECT_EQ(w->chklst1->currentRow(), 2);
    EXPECT_EQ(record(2)->ProgramName, "B");
    EXPECT_EQ(check(2), Qt::Unchecked);

    // Past either end nothing moves, but every label is written again from its record.
    w->chklst1->item(0)->setText("scribbled");
    // B is already in the last row. The overwritten label belongs to row 0, not to the selected
    // row, so its return shows that the whole list is relabelled and not just the current entry.
    w->btnlist3Click();
    EXPECT_EQ(labels(), (QStringList{"1:A", "2:C", "3:B"}));
    EXPECT_EQ(w->chklst1->currentRow(), 2);
    w->chklst1->setCurrentRow(0);
    w->chklst1->item(2)->setText("scribbled");
    w->btnlist2Click();
    EXPECT_EQ(labels(), (QStringList{"1:A", "2:C", "3:B"}));
    EXPECT_EQ(w->chklst1->currentRow(), 0);
}

TEST_F(ProgramListTest, EmptyListButtonsDoNothing) {
    TMainFrm* w = create();
    int previews = 0;
    // Counting the calls shows that btnlist5Click gives up before it asks for a preview window;
    // the null result is there just to satisfy the return type.
    w->PlayProgramWnd = [&]() -> QWidget* {
        ++previews;
        return nullptr;
    };
    w->btnlist1Click();
    w->btnlist2Click();
    w->btnlist3Click();
    w->btnlist4Click();
    w->btnlist5Click();
    w->chklst1Click();
    // With no current row there is no entry to refresh, and the item passed in must not be added
    // as a new one.
    w->FreshList(item(TProgram::TTime, "Time"));
    EXPECT_EQ(w->chklst1->count(), 0);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(previews, 0);
    // With entries in the list btnlist5Click hides this live preview, so its being visible shows
    // that the empty case returns before that step.
    EXPECT_TRUE(w->crsld1->isVisible());
    EXPECT_EQ(w->FCurrentfrm, nullptr);
}

TEST_F(ProgramListTest, DeleteAllAsksAndClearsOnlyOnYes) {
    TMainFrm* w = create();
    addTexts({"A", "B"});
    answers = {false};
    w->btnlist4Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Delete everything?");
    EXPECT_EQ(asked[0].caption, "System");
    // The flags are those of the Windows message box: 0x4 for Yes and No, 0x20 for the question
    // icon and 0x100 for the second button as default. Pressing Enter by mistake therefore answers
    // No.
    EXPECT_EQ(asked[0].flags, 0x124u);
    EXPECT_EQ(w->chklst1->count(), 2);
    EXPECT_TRUE(w->Area_C->isEnabled());

    answers = {true};
    w->btnlist4Click();
    EXPECT_EQ(w->chklst1->count(), 0);
    // Clearing everything at once turns the area off, unlike deleting the entries one by one,
    // which leaves it on even when the list ends up empty.
    EXPECT_FALSE(w->Area_C->isEnabled());
    EXPECT_FALSE(w->btnlist1->isEnabled());

    // The next add brings the area back with its buttons.
    addTexts({"C"});
    EXPECT_EQ(labels(), QStringList{"1:C"});
    EXPECT_TRUE(w->Area_C->isEnabled());
    EXPECT_TRUE(w->btnlist6->isEnabled());
}

// Each kind goes through two rounds. The first frame is confirmed, which adds an entry and
// switches that frame to re-editing; the second click must then replace it with a frame for a new
// item instead of reusing it.
TEST_F(ProgramListTest, KindButtonsMarkTheirButtonAndOpenAFreshFrameEachTime) {
    // The button field is the one-based number in the btnfunc names, so it is compared with i + 1
    // when the colours are checked.
    struct Kind {
        void (TMainFrm::*click)();
        const char* frameClass;
        int button;
        TProgram kind;
        const char* name;
        TProgramFontSizeAAA size;
        int style;
    };
    // The order of the rows matters, because the text item's name holds the number of entries at
    // the time of the click. The three kinds before it leave three entries and its own first round
    // adds the fourth, so a kind put in front of it would turn Text.4 into Text.5.
    const Kind kinds[] = {
        {&TMainFrm::btnfunc2Click, "TfrmTime", 2, TProgram::TTime, "Time", TProgramFontSizeAAA::mbmid, 1},
        {&TMainFrm::btnfunc3Click, "TfrmData", 3, TProgram::TDate, "DATE", TProgramFontSizeAAA::mbbig, 3},
        {&TMainFrm::btnfunc4Click, "TfrmTemp", 4, TProgram::TTem, "Temperature", TProgramFontSizeAAA::mbmid,
         1},
        // Each kind above added one entry: the text item is named after the four entries.
        {&TMainFrm::btnfunc5Click, "TfrmText1", 5, TProgram::TText1, "Text.4", TProgramFontSizeAAA::mbsmall,
         3},
    };
    TMainFrm* w = create();
    QPushButton* buttons[] = {w->btnfunc1, w->btnfunc2, w->btnfunc3, w->btnfunc4, w->btnfunc5, w->btnfunc6};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.frameClass);
        (w->*k.click)();
        auto* first = qobject_cast<TItemEditorFrame*>(w->FCurrentfrm);
        ASSERT_NE(first, nullptr);
        first->btnOKClick(); // re-editing now
        // QPointer becomes null when its object is destroyed. The check comes straight after the
        // second click, with no event processing in the test between them, so the old frame has to
        // be gone by the time the handler returns.
        QPointer<TItemEditorFrame> old(first);
        (w->*k.click)();
        auto* f = qobject_cast<TItemEditorFrame*>(w->FCurrentfrm);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(old.isNull()); // the previous frame is gone
        EXPECT_EQ(f->metaObject()->className(), QLatin1String(k.frameClass));
        EXPECT_EQ(w->FCurrentfrmClassName, k.frameClass);
        EXPECT_EQ(f->parentWidget(), w->pnl2);
        // The place is worked out from a frame size of 265 by 414, halved with integer division,
        // so an odd remainder loses its half pixel.
        EXPECT_EQ(f->pos(), QPoint((w->pnl2->width() - 265) / 2, (w->pnl2->height() - 414) / 2));
        EXPECT_TRUE(f->Editting);
        EXPECT_FALSE(f->ReEditting);
        EXPECT_TRUE(f->btnOK->isEnabled());
        const TDataClass& d = *f->FCurrentData;
        EXPECT_EQ(d.ProgramStyle(), k.kind);
        EXPECT_EQ(d.ProgramName(), k.name);
        EXPECT_EQ(d.ProgramFontSize(), k.size);
        EXPECT_EQ(d.ProramShowStyle(), k.style);
        EXPECT_EQ(d.ProgramSpeed(), 3);
        EXPECT_EQ(d.ProgramDelay(), 3);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(textColour(buttons[i]), i + 1 == k.button ? QColor(0, 0x80, 0) : QColor(Qt::black))
                << i;
        // A new text item starts empty, while the other kinds carry their own name as content.
        if (k.kind == TProgram::TText1)
            EXPECT_EQ(d.ProgramContent(), "");
        else
            EXPECT_EQ(d.ProgramContent(), k.name);
    }
}

TEST_F(ProgramListTest, ClickingAnEntryOpensItsFrameInReEditingModeAndEditsKeepTheLabel) {
    TMainFrm* w = create();
    TDataClass date = item(TProgram::TDate, "DATE", "DATE");
    // Style 1 makes rbStatic1 the checked button when the frame opens, so the later click on
    // rbStatic2 is a real change, from 1 to 3.
    date.setProramShowStyle(1);
    w->AddToList(item(TProgram::TText1, "Hello", "hi there"));
    w->AddToList(date);
    w->chklst1->setCurrentRow(1);
    w->chklst1Click();

    auto* f = frame<TfrmData>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Editting);
    EXPECT_TRUE(f->ReEditting);
    // In re-editing mode each change goes straight into the entry's record, so there is nothing to
    // confirm and OK stays off.
    EXPECT_FALSE(f->btnOK->isEnabled());
    EXPECT_EQ(textColour(w->btnfunc3), QColor(0, 0x80, 0));
    EXPECT_TRUE(f->rbStatic1->isChecked());

    f->rbStatic2->click();
    f->rb2->click();
    EXPECT_EQ(record(1)->ProramShowStyle, 3);
    EXPECT_EQ(record(1)->ProgramFontSize, TProgramFontSizeAAA::mbbig);
    EXPECT_FALSE(record(1)->MiniCrossVisible);
    // Editing updates the selected entry in place: the label is still the one it had, and no third
    // entry appears.
    EXPECT_EQ(labels(), (QStringList{"1:Hello", "2:DATE"}));
    EXPECT_EQ(w->chklst1->count(), 2);
    EXPECT_EQ(record(0)->ProramShowStyle, 1); // the other entry is untouched

    // The text entry opens the text frame with its text; a change goes to that entry only.
    w->chklst1->setCurrentRow(0);
    w->chklst1Click();
    auto* t = frame<TfrmText1>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->mmo1->toPlainText(), "hi there");
    t->mmo1->setPlainText("changed");
    EXPECT_EQ(record(0)->ProgramContent, "changed");
    EXPECT_EQ(record(1)->ProgramContent, "DATE");
    // A text entry is labelled by its name, so the new content leaves 1:Hello as it was.
    EXPECT_EQ(labels(), (QStringList{"1:Hello", "2:DATE"}));
}

TEST_F(ProgramListTest, EntriesWithoutAnEditorOpenNothing) {
    TMainFrm* w = create();
    w->btnfunc2Click();
    // A frame is opened first so that the test can tell a frame left alone from one that was
    // closed or replaced.
    TFrame* before = w->FCurrentfrm;
    w->AddToList(item(TProgram::TText2, "T2", "second"));
    w->AddToList(item(TProgram::TNone, "N", "none"));
    for (int row : {0, 1}) {
        w->chklst1->setCurrentRow(row);
        w->chklst1->item(row)->setCheckState(Qt::Unchecked);
        w->chklst1Click();
        EXPECT_EQ(w->FCurrentfrm, before);
        // The handler still copies the check mark to the record for kinds that have no editor.
        EXPECT_FALSE(record(row)->ProgramChecked);
    }
    EXPECT_EQ(textColour(w->btnfunc2), QColor(0, 0x80, 0));
}

TEST_F(ProgramListTest, AUserClickOnAnEntryRunsTheClickHandler) {
    TMainFrm* w = create();
    w->AddToList(item(TProgram::TTem, "Temperature", "Temperature"));
    w->AddToList(item(TProgram::TTime, "Time", "Time"));
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport; sent to
    // the list widget itself it would be off by the frame's width.
    const QRect first = w->chklst1->visualItemRect(w->chklst1->item(0));
    QTest::mouseClick(w->chklst1->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(w->chklst1->currentRow(), 0);
    ASSERT_NE(frame<TfrmTemp>(), nullptr);
    EXPECT_TRUE(frame<TfrmTemp>()->ReEditting);
}

TEST_F(ProgramListTest, SelectingWithTheKeyboardRunsTheClickHandlerButTheProgramsSelectionDoesNot) {
    TMainFrm* w = create();
    w->AddToList(item(TProgram::TTem, "Temperature", "Temperature"));
    w->AddToList(item(TProgram::TTime, "Time", "Time")); // selected by the program: no frame
    // Each add moves the current row, yet no frame opens. A handler tied to every change of row
    // would open one here.
    EXPECT_EQ(w->FCurrentfrm, nullptr);
    w->chklst1->setFocus();
    QTest::keyClick(w->chklst1, Qt::Key_Up);
    EXPECT_EQ(w->chklst1->currentRow(), 0);
    ASSERT_NE(frame<TfrmTemp>(), nullptr);
    EXPECT_TRUE(frame<TfrmTemp>()->ReEditting);
    QTest::keyClick(w->chklst1, Qt::Key_Down);
    EXPECT_NE(frame<TfrmTime>(), nullptr);
}

TEST_F(ProgramListTest, AMissingListFileStopsTheKindButton) {
    TMainFrm* w = create();
    // The file is removed after the window has been created, so the failure falls on the kind
    // button and not on the start-up.
    QFile::remove(folder.file("language/ENGLISH/Time.txt"));
    w->btnfunc2Click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Time.txt")) << errors[0].toStdString();
    auto* f = frame<TfrmTime>();
    ASSERT_NE(f, nullptr);
    // The frame object already exists when reading its list fails, so it stays as the current
    // frame, but the steps after the failure are skipped: no editing mode, no list rows and no
    // button colour.
    EXPECT_FALSE(f->Editting); // init did not run
    EXPECT_EQ(f->lst1->count(), 0);
    EXPECT_NE(textColour(w->btnfunc2), QColor(0, 0x80, 0)); // not marked
}

TEST_F(ProgramListTest, CreateANewProgram) {
    TMainFrm* w = create(false);
    int choosers = 0;
    int selectionResult = 2;
    w->ShowAnimationWnd = [&] { ++choosers; };
    w->ShowCrossSnListWnd = [&] { return selectionResult; };
    addTexts({"A"});

    // Cancelled: the program area goes off, the list stays.
    w->btn1Click();
    EXPECT_FALSE(w->Area_C->isEnabled());
    EXPECT_FALSE(w->Area_B->isEnabled());
    EXPECT_EQ(w->chklst1->count(), 1);
    EXPECT_EQ(choosers, 0);

    // OK without a cross: nothing.
    selectionResult = 1;
    // This has nine characters, one short of a whole serial such as QX207-0002, so it counts as no
    // cross at all.
    SelectedSNList = "QX207-000";
    w->btn1Click();
    EXPECT_FALSE(w->Area_B->isEnabled());
    EXPECT_EQ(choosers, 0);
    EXPECT_TRUE(asked.empty());

    // OK with a cross: save? no; delete all? no -> the list stays and the chooser opens.
    SelectedSNList = "QX207-0002";
    answers = {false, false};
    w->btn1Click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, "Save first?");
    EXPECT_EQ(asked[0].caption, "System");
    // Without 0x100 the first button is the default, so Enter means Yes to saving, whereas the
    // delete question that follows defaults to No.
    EXPECT_EQ(asked[0].flags, 0x24u);
    EXPECT_EQ(asked[1].text, "Delete everything?");
    EXPECT_EQ(asked[1].flags, 0x124u);
    EXPECT_EQ(w->chklst1->count(), 1);
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(fileDialogs, 0);
    EXPECT_TRUE(w->Area_B->isEnabled());
    // A new program begins with the first kind button alone; the other five stay off at this
    // point.
    EXPECT_TRUE(w->btnfunc1->isEnabled());
    for (QPushButton* b : {w->btnfunc2, w->btnfunc3, w->btnfunc4, w->btnfunc5, w->btnfunc6})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // Save first: yes (the file dialog opens); delete all: yes.
    asked.clear();
    answers = {true, true};
    w->btn1Click();
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(w->chklst1->count(), 0);
    EXPECT_EQ(choosers, 2);

    // With an empty list no question is asked.
    asked.clear();
    w->btn1Click();
    EXPECT_TRUE(asked.empty());
    // The counter runs over the whole test: one chooser for each of the three selections that were
    // confirmed with a valid cross.
    EXPECT_EQ(choosers, 3);
}

TEST_F(ProgramListTest, CreateANewProgramStopsWhenSavingFails) {
    TMainFrm* w = create(false);
    int choosers = 0;
    w->ShowAnimationWnd = [&] { ++choosers; };
    w->ShowCrossSnListWnd = [] { return 1; };
    // The chosen place cannot be written: its folder does not exist.
    w->RunFileDialog = [this](QFileDialog*) {
        ++fileDialogs;
        return folder.file(QStringLiteral("no-such-folder/p.db"));
    };
    addTexts({"A", "B"});
    SelectedSNList = "QX207-0002";

    // Save first: yes. The failed save is reported and ends the action: the delete-all question
    // is not asked, the program stays and no chooser opens.
    answers = {true};
    w->btn1Click();
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_EQ(errors.size(), 1);
    // One answer was queued and one question is expected; a second question here would mean that
    // the delete step was reached although the program had not been saved.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Save first?");
    EXPECT_EQ(w->chklst1->count(), 2);
    EXPECT_EQ(choosers, 0);
}

TEST_F(ProgramListTest, OpenAnExistingProgramKeepsTheListUntilAFileIsRead) {
    TMainFrm* w = create(false);
    int result = 2;
    w->ShowCrossSnListWnd = [&] { return result; };
    addTexts({"A", "B"});
    w->btn2Click();
    EXPECT_EQ(w->chklst1->count(), 2);
    EXPECT_FALSE(w->Area_B->isEnabled());

    result = 1;
    // Unlike btn1Click, this road goes on to the file dialog even when no cross is selected.
    SelectedSNList.clear(); // no serial test here
    w->btn2Click();
    // The file dialog was cancelled: the program stays as it was.
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_EQ(labels(), (QStringList{"1:A", "2:B"}));
    EXPECT_TRUE(w->Area_C->isEnabled());
    // Confirming the cross selection is enough to turn this area on, even though no file was read.
    EXPECT_TRUE(w->Area_B->isEnabled());
    EXPECT_FALSE(w->btnfunc1->isEnabled()); // the kind buttons keep their state
}

TEST_F(ProgramListTest, PreviewHidesTheLivePreviewAndCentresThePreviewWindow) {
    TMainFrm* w = create();
    QWidget preview;
    preview.resize(300, 200);
    w->PlayProgramWnd = [&] { return &preview; };
    addTexts({"A"});
    w->btnlist5Click();
    EXPECT_FALSE(w->crsld1->isVisible());
    EXPECT_FALSE(w->ShockwaveFlash1->isVisible());
    EXPECT_TRUE(preview.isVisible());
    // frameGeometry includes the title bar and borders, so the two windows are centred by their
    // outer sizes.
    const QRect main = w->frameGeometry();
    const QRect own = preview.frameGeometry();
    EXPECT_EQ(own.topLeft(), QPoint(main.left() + (main.width() - own.width()) / 2,
                                    main.top() + (main.height() - own.height()) / 2));

    // Clicking an entry afterwards brings the live preview back.
    w->AddToList(item(TProgram::TTime, "Time", "Time"));
    w->chklst1Click();
    EXPECT_TRUE(w->crsld1->isVisible());
}

TEST_F(ProgramListTest, ChgBtnColrMarksOneButton) {
    TMainFrm* w = create();
    QPushButton* buttons[] = {w->btnfunc1, w->btnfunc2, w->btnfunc3, w->btnfunc4, w->btnfunc5, w->btnfunc6};
    // The calls follow one another on the same buttons, so each must also take the mark off the
    // button before it. Buttons count from 1, so 0 matches none and turns all six black.
    for (int n : {1, 6, 0}) {
        w->ChgBtnColr(n);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(textColour(buttons[i]), i + 1 == n ? QColor(0, 0x80, 0) : QColor(Qt::black))
                << n << " " << i;
    }
    // A disabled kind button keeps the greyed text, whatever colour marks it.
    w->ChgBtnColr(2);
    // The Disabled group is read directly, so the button needn't be disabled for this check.
    const QColor disabled = w->btnfunc2->palette().color(QPalette::Disabled, QPalette::ButtonText);
    EXPECT_NE(disabled, QColor(0, 0x80, 0));
    EXPECT_NE(disabled, QColor(Qt::black));
    EXPECT_NE(w->btnlist6->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(Qt::black));
}

} // namespace
