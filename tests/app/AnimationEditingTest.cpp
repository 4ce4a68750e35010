// Animations in the main window's program, worked through the real widgets: the animation
// editor re-editing an entry, and the animation chooser's OK. Each test reads the saved file
// back, which holds what would be sent.
#include "ProgramListFixture.h"

#include "FrameAnimation.h"
#include "FrmAnima.h"
#include "ProgramFile.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

TCrossProgramData animation(int number, const QString& name, bool checked = true) {
    TCrossProgramData d;
    d.ProgramStyle = TProgram::TAnimation;
    d.ProgramName = QString::number(number);
    d.ProgramContent = name;
    d.ProgramSpeed = 3;
    d.ProgramDelay = 3;
    d.MiniCrossColor = clLime;
    d.TextColor = clLime;
    d.ProgramChecked = checked;
    return d;
}

TCrossProgramData timeItem(int speed) {
    TCrossProgramData d;
    d.ProgramStyle = TProgram::TTime;
    d.ProgramName = QStringLiteral("Time");
    d.ProgramContent = QStringLiteral("Time");
    d.ProgramSpeed = static_cast<std::uint8_t>(speed);
    d.ProgramDelay = 3;
    d.MiniCrossVisible = true;
    d.MiniCrossColor = clLime;
    d.TextColor = clLime;
    d.ProgramFontSize = TProgramFontSizeAAA::mbmid;
    d.ProramShowStyle = 1;
    d.ProgramChecked = true;
    return d;
}

class AnimationEditingTest : public ProgramListFixture {
  protected:
    // The main window with its chooser (shown without waiting, so that the test can work it) and
    // its file dialogs choosing `chosen`.
    TMainFrm* open() {
        TMainFrm* w = create();
        w->RunFileDialog = [this](QFileDialog*) { return chosen; };
        chooser = new TfrmAnimationWnd(w);
        chooser->Program = w->Program;
        chooser->ShowMessage = [this](const QString& text) { notices.append(text); };
        chooser->ReportError = [this](const QString& text) { errors.append(text); };
        w->ShowAnimationWnd = [this] { chooser->show(); };
        w->btnfunc1->setEnabled(true); // as CREATE A NEW PROGRAM leaves it
        return w;
    }
    void fill(const std::vector<TCrossProgramData>& items) {
        for (TCrossProgramData d : items)
            window->OpenData_AddToList(&d);
    }
    static void clickLine(QListWidget* list, int row) {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    TfrmAnimationWnd* chooser = nullptr;
    QStringList notices;
};

// Re-editing STAR: choosing RAIN in the editor's list and then a colour or a speed leaves STAR as
// it was; ADD adds RAIN once, with what was chosen, and from then on edits RAIN, also after RAIN
// is chosen again.
TEST_F(AnimationEditingTest, TheEditorChangesItsEntryOnlyThroughAdd) {
    TMainFrm* w = open();
    fill({timeItem(2), animation(2, QStringLiteral("Star"))});
    clickLine(w->chklst1, 1);
    auto* f = frame<TfrmAnimation>();
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(f->btnOK->isEnabled());

    clickLine(f->lst1, 2); // RAIN
    EXPECT_TRUE(f->btnOK->isEnabled());
    QTest::mouseClick(f->rbColor1, Qt::LeftButton); // green
    f->trckbrSpeed->setFocus();
    QTest::keyClick(f->trckbrSpeed, Qt::Key_Right); // speed 4
    EXPECT_EQ(labels(), (QStringList{"1:Time", "2:Star"}));
    std::vector<TCrossProgramData> back = saveAndReadBack();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1], animation(2, QStringLiteral("Star")));

    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    EXPECT_EQ(labels(), (QStringList{"1:Time", "2:Star", "3:Rain"}));
    // The added entry is the one edited now.
    QTest::mouseClick(f->rbColor2, Qt::LeftButton); // white again
    back = saveAndReadBack();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1], animation(2, QStringLiteral("Star")));
    TCrossProgramData rain = animation(3, QStringLiteral("Rain"));
    rain.ProgramSpeed = 4;
    EXPECT_EQ(back[2], rain);
    EXPECT_EQ(back[0], timeItem(2));

    // The animation being edited chosen again: it is offered once more, and still edited.
    clickLine(f->lst1, 2);
    EXPECT_TRUE(f->btnOK->isEnabled());
    QTest::mouseClick(f->rbColor1, Qt::LeftButton);
    back = saveAndReadBack();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_TRUE(back[2].ProgramReversed);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// OK in the chooser with nothing changed keeps the program exactly: the animation beyond the
// limit stays, none moves to the end, and the one the user unticked stays unticked.
TEST_F(AnimationEditingTest, ChooserOkWithoutAChangeKeepsTheProgram) {
    TMainFrm* w = open();
    std::vector<TCrossProgramData> program{animation(2, QStringLiteral("Star"), false)};
    for (int i = 0; i < 42; ++i)
        program.push_back(timeItem(1 + i % 5));
    // Heart, shown first, has a speed level the chooser's bar cannot show.
    program.push_back(animation(1, QStringLiteral("Heart")));
    program.back().ProgramSpeed = 9;
    program.push_back(animation(3, QStringLiteral("Rain")));
    fill(program);

    QTest::mouseClick(w->btnfunc1, Qt::LeftButton);
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->lv1->item(1)->checkState(), Qt::Checked);
    QTest::mouseClick(chooser->btnOk, Qt::LeftButton);
    EXPECT_FALSE(chooser->isVisible());

    EXPECT_EQ(saveAndReadBack(), program);
    EXPECT_TRUE(notices.isEmpty()) << notices.join('\n').toStdString();
}

// When the limit cuts what the user chose, the chooser names the animations it left out; an
// animation that comes back keeps the check mark it had in the program.
TEST_F(AnimationEditingTest, ChooserNamesTheAnimationsTheLimitLeftOut) {
    TMainFrm* w = open();
    std::vector<TCrossProgramData> program;
    for (int i = 0; i < 43; ++i)
        program.push_back(timeItem(3));
    program.push_back(animation(1, QStringLiteral("Heart"), false));
    fill(program);

    QTest::mouseClick(w->btnfunc1, Qt::LeftButton);
    ASSERT_TRUE(chooser->isVisible());
    clickCheckBox(chooser->lv1, 2); // Rain
    clickCheckBox(chooser->lv1, 1); // Star
    ASSERT_EQ(chooser->lv1->item(1)->checkState(), Qt::Checked);
    QTest::mouseClick(chooser->btnOk, Qt::LeftButton);

    EXPECT_EQ(saveAndReadBack(), program);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0],
              "A program holds at most 44 items, so these animations were not added: Star, Rain.");
}

// A change in the chooser takes the program's animation items out and puts the checked ones
// back: those it could not offer, and the earlier of two items of one animation, are named, not
// dropped without a word.
TEST_F(AnimationEditingTest, ChooserNamesTheAnimationsItCouldNotBringBack) {
    TMainFrm* w = open();
    TCrossProgramData fast = animation(2, QStringLiteral("Star"));
    fast.ProgramSpeed = 5;
    fill({animation(9, QStringLiteral("Gone")), animation(2, QStringLiteral("Star")), timeItem(3), fast});

    QTest::mouseClick(w->btnfunc1, Qt::LeftButton);
    ASSERT_TRUE(chooser->isVisible());
    clickCheckBox(chooser->lv1, 2); // Rain
    ASSERT_EQ(chooser->lv1->item(2)->checkState(), Qt::Checked);
    QTest::mouseClick(chooser->btnOk, Qt::LeftButton);

    EXPECT_EQ(saveAndReadBack(),
              (std::vector<TCrossProgramData>{timeItem(3), fast, animation(3, QStringLiteral("Rain"))}));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("\n1:Gone")) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains("\n2:Star")) << notices[0].toStdString();
    EXPECT_FALSE(notices[0].contains("4:Star")) << notices[0].toStdString();

    // An animation held twice that the user unticks leaves as the user chose: nothing to name.
    fill({animation(2, QStringLiteral("Star"))});
    QTest::mouseClick(w->btnfunc1, Qt::LeftButton);
    ASSERT_TRUE(chooser->isVisible());
    clickCheckBox(chooser->lv1, 1); // Star
    ASSERT_EQ(chooser->lv1->item(1)->checkState(), Qt::Unchecked);
    QTest::mouseClick(chooser->btnOk, Qt::LeftButton);
    EXPECT_EQ(saveAndReadBack(),
              (std::vector<TCrossProgramData>{timeItem(3), animation(3, QStringLiteral("Rain"))}));
    EXPECT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
}

} // namespace
