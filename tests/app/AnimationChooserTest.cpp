// The animation chooser: the offered list and its entries, the checks and their limit, the
// settings of an entry and its preview, and the replacement of the program's animation items.
#include "FrmAnima.h"
#include "IniCrossConfigStaticClass.h"
#include "StandaloneProgramList.h"
#include "TempFolder.h"
#include "VclControls.h"
#include "dataTypelib.h"
#include "uFLCrossImage.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Ten offered animations (numbers 21-30) with a hidden one between the first two.
QByteArray TenAnimations() {
    QByteArray text = "\xEF\xBB\xBF";
    for (int i = 1; i <= 10; ++i) {
        text += QStringLiteral("Anim %1,%2,1,48,1\r\n").arg(i).arg(20 + i).toUtf8();
        if (i == 1) text += "Hidden,40,1,48,0\r\n";
    }
    return text;
}

class AnimationChooserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        IniCrossConfigOptions.setLanguageValue(QStringLiteral("English"));
        folder.write(QStringLiteral("language/ENGLISH/Animation.txt"), TenAnimations());
        AnimNumbers.clear();
        for (int i = 1; i <= 10; ++i)
            AnimNumbers.push_back(static_cast<std::uint8_t>(20 + i));
        QFile gif(QStringLiteral(ORVELLE_SOURCE_DIR "/data/videos/Animation/White/1.gif"));
        ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
        const QByteArray bytes = gif.readAll();
        for (const char* name : {"videos/Animation/White/21.gif", "videos/Animation/Green/21.gif",
                                 "videos/Animation/White/22.gif", "videos/Animation/Green/22.gif"})
            folder.write(QLatin1String(name), bytes);

        window = std::make_unique<TfrmAnimationWnd>();
        window->Program = &program;
        window->ShowMessage = [this](const QString& text) { messages.append(text); };
        window->ReportError = [this](const QString& text) { errors.append(text); };
        QObject::connect(window.get(), &TfrmAnimationWnd::KindChosen, [this](int n) { markedButton = n; });
    }
    void TearDown() override {
        window.reset();
        AnimNumbers.clear();
        IniCrossConfigOptions = saved_;
    }

    QStringList checkedRows() const {
        QStringList out;
        for (int i = 0; i < window->lv1->count(); ++i)
            if (window->lv1->item(i)->checkState() == Qt::Checked) out.append(window->lv1->item(i)->text());
        return out;
    }
    void setChecked(int row, bool on) {
        window->lv1->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // A mouse click on a row: it is selected, then the click handler runs.
    void click(int row) {
        window->lv1->setCurrentRow(row);
        window->lv1Click();
    }
    QString playing() const {
        const QMovie* movie = window->imgGif->Movie();
        return movie ? movie->fileName().section(QLatin1Char('/'), -2) : QString();
    }
    const TCrossProgramData& entry(int k) const {
        return *window->OfferedAnimations.at(static_cast<std::size_t>(k));
    }

    TempProgramFolder folder;
    StandaloneProgramList program;
    std::unique_ptr<TfrmAnimationWnd> window;
    QStringList messages;
    QStringList errors;
    int markedButton = 0; // the kind button OK marked

  private:
    TIniCrossConfigOptions saved_;
};

TEST_F(AnimationChooserTest, ShowOffersEnabledAnimationsWithFreshEntries) {
    window->FormShow();
    ASSERT_EQ(window->lv1->count(), 10);
    ASSERT_EQ(window->OfferedAnimations.size(), 10u);
    EXPECT_EQ(window->lv1->item(0)->text(), "Anim 1");
    EXPECT_EQ(window->lv1->item(1)->text(), "Anim 2"); // the hidden line is not offered
    EXPECT_TRUE(checkedRows().isEmpty());

    TCrossProgramData expected = AnimationItem(2, QStringLiteral("Anim 2"));
    expected.MiniCrossVisible = false;
    expected.ProgramFontSize = TProgramFontSizeAAA::mbsmall;
    EXPECT_EQ(entry(1), expected);
    EXPECT_EQ(entry(9).ProgramName, "10");

    // Row 0 selected and shown: levels 3, white, moving, at the speed of level 3.
    EXPECT_EQ(window->lv1->currentRow(), 0);
    EXPECT_TRUE(window->lv1->item(0)->isSelected());
    EXPECT_TRUE(window->btnOk->isEnabled());
    EXPECT_TRUE(window->trckbrSpeed->isEnabled());
    EXPECT_TRUE(window->trckbrstop->isEnabled());
    EXPECT_EQ(window->trckbrSpeed->value(), 3);
    EXPECT_EQ(window->trckbrstop->value(), 3);
    EXPECT_EQ(window->cxrdgrp1->itemIndex(), 1);
    EXPECT_EQ(window->rg1->itemIndex(), 1);
    EXPECT_EQ(playing(), "White/21.gif");
    EXPECT_EQ(window->imgGif->Movie()->speed(), 153);
    EXPECT_EQ(window->pnlSpeed->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(window->Pstatic->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AnimationChooserTest, ProgramAnimationsStartCheckedWithTheirSettings) {
    program.add(CrossItem(TProgram::TTime, QStringLiteral("Time"), 1, 3, 3));
    program.add(AnimationItem(2, QStringLiteral("Anim 2"), 5, 1, true));
    TCrossProgramData later = AnimationItem(2, QStringLiteral("Anim 2"), 1, 4, false, 1);
    program.add(later);
    program.add(AnimationItem(11, QStringLiteral("Too far")));
    TCrossProgramData notANumber = AnimationItem(1, QStringLiteral("Odd"));
    notANumber.ProgramName = QStringLiteral("x");
    program.add(notANumber);
    window->FormShow();

    // Checked once; the later item's members win.
    EXPECT_EQ(checkedRows(), QStringList{"Anim 2"});
    EXPECT_EQ(entry(1), later);
    EXPECT_TRUE(messages.isEmpty());

    // A static entry shows without a speed.
    click(1);
    EXPECT_EQ(window->rg1->itemIndex(), 0);
    EXPECT_FALSE(window->trckbrSpeed->isEnabled());
    EXPECT_EQ(window->trckbrSpeed->value(), 1);
    EXPECT_EQ(window->trckbrstop->value(), 4);
    EXPECT_EQ(playing(), "White/22.gif");
    EXPECT_EQ(window->imgGif->Movie()->speed(), 70);

    // Nothing changed: the program stays as it is, the items the chooser could not show too.
    const QStringList before = program.texts();
    window->btnOkClick();
    EXPECT_EQ(program.texts(), before);

    // A change: the animation comes back once, with the later item's members and the change.
    window->FormShow();
    click(1);
    window->trckbrstop->setValue(5);
    window->btnOkClick();
    EXPECT_EQ(program.texts(), QStringList({"1:Time", "2:Anim 2"}));
    later.ProgramDelay = 5;
    EXPECT_EQ(*program.RecordAt(1), later);
    // The items that did not come back are named as the list showed them.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("\n4:Too far\n5:Odd")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("\n2:Anim 2")) << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains("3:Anim 2")) << messages[0].toStdString();
}

TEST_F(AnimationChooserTest, AnEighthCheckIsRefused) {
    // On show: the program's eighth and ninth animations stay unchecked, each with the notice.
    for (int n = 1; n <= 9; ++n)
        program.add(AnimationItem(n, QStringLiteral("Anim %1").arg(n)));
    window->FormShow();
    EXPECT_EQ(checkedRows().size(), 7);
    EXPECT_EQ(window->lv1->item(7)->checkState(), Qt::Unchecked);
    EXPECT_EQ(window->lv1->item(8)->checkState(), Qt::Unchecked);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], window->lbl5->text());
    EXPECT_EQ(messages[0], "You can choose at most 7 animations.");

    // By the user: refused again; a seventh after an uncheck is taken, and checking selects
    // the row without showing it.
    click(0);
    setChecked(9, true);
    EXPECT_EQ(messages.size(), 3);
    EXPECT_EQ(window->lv1->item(9)->checkState(), Qt::Unchecked);
    setChecked(3, false);
    setChecked(9, true);
    EXPECT_EQ(messages.size(), 3);
    EXPECT_EQ(window->lv1->currentRow(), 9);
    EXPECT_EQ(playing(), "White/21.gif");

    window->btnOkClick();
    EXPECT_EQ(program.texts(), QStringList({"1:Anim 1", "2:Anim 2", "3:Anim 3", "4:Anim 5", "5:Anim 6",
                                            "6:Anim 7", "7:Anim 10"}));
    // The two refused on show left the program: named; the one the user unticked is not.
    ASSERT_EQ(messages.size(), 4);
    EXPECT_TRUE(messages[3].contains("\n8:Anim 8\n9:Anim 9")) << messages[3].toStdString();
    EXPECT_FALSE(messages[3].contains("Anim 4")) << messages[3].toStdString();
}

TEST_F(AnimationChooserTest, OkReplacesAnimationItemsAtTheEnd) {
    program.add(AnimationItem(3, QStringLiteral("Anim 3"), 2, 2));
    program.add(CrossItem(TProgram::TTime, QStringLiteral("Time"), 1, 3, 3));
    program.add(AnimationItem(1, QStringLiteral("Anim 1"), 4, 4));
    program.add(CrossItem(TProgram::TText1, QStringLiteral("Text.0"), 3, 3, 3));
    window->FormShow();
    EXPECT_EQ(checkedRows(), QStringList({"Anim 1", "Anim 3"}));

    // Anim 3 leaves, Anim 2 comes in green at speed 5, Anim 1 gets stay level 5.
    setChecked(2, false);
    setChecked(1, true);
    click(1);
    window->cxrdgrp1->setItemIndex(0);
    EXPECT_TRUE(entry(1).ProgramReversed);
    EXPECT_EQ(playing(), "Green/22.gif");
    window->trckbrSpeed->setValue(5);
    EXPECT_EQ(entry(1).ProgramSpeed, 5);
    EXPECT_EQ(window->imgGif->Movie()->speed(), 305);
    click(0);
    EXPECT_EQ(window->trckbrSpeed->value(), 4); // the entry took the program item's levels
    window->trckbrstop->setValue(5);
    EXPECT_EQ(entry(0).ProgramDelay, 5);
    EXPECT_EQ(entry(1).ProgramDelay, 3);

    window->btnOkClick();
    EXPECT_EQ(program.texts(), QStringList({"1:Time", "2:Text.0", "3:Anim 1", "4:Anim 2"}));
    TCrossProgramData anim1 = AnimationItem(1, QStringLiteral("Anim 1"), 4, 5);
    EXPECT_EQ(*program.RecordAt(2), anim1);
    EXPECT_TRUE(program.RecordAt(3)->ProgramReversed);
    EXPECT_EQ(program.RecordAt(3)->ProgramSpeed, 5);
    // The last item is opened; the program area and the ANIMATION kind button are marked.
    EXPECT_EQ(program.clickedRows, QList<int>{3});
    EXPECT_EQ(markedButton, 1);
    EXPECT_TRUE(program.area.isEnabled());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(AnimationChooserTest, ProgramHoldsAtMost44Items) {
    for (int i = 0; i < 40; ++i)
        program.add(CrossItem(TProgram::TTime, QStringLiteral("Time"), 1, 3, 3));
    window->FormShow();
    for (int row = 0; row < 7; ++row)
        setChecked(row, true);
    window->btnOkClick();
    ASSERT_EQ(program.Count(), 44);
    EXPECT_EQ(program.texts().mid(40), QStringList({"41:Anim 1", "42:Anim 2", "43:Anim 3", "44:Anim 4"}));
    EXPECT_EQ(program.clickedRows, QList<int>{43});
    EXPECT_EQ(markedButton, 1);
}

TEST_F(AnimationChooserTest, NothingCheckedRemovesEveryAnimation) {
    program.add(AnimationItem(1, QStringLiteral("Anim 1")));
    program.add(CrossItem(TProgram::TDate, QStringLiteral("DATE"), 3, 3, 3));
    window->FormShow();
    setChecked(0, false);
    window->btnOkClick();
    EXPECT_EQ(program.texts(), QStringList{"1:DATE"});
    EXPECT_EQ(program.clickedRows, QList<int>{0});
    EXPECT_EQ(markedButton, 0); // no animation was checked
}

TEST_F(AnimationChooserTest, EditsWithoutOkAreLostAndKeysChangeNothing) {
    program.add(AnimationItem(1, QStringLiteral("Anim 1")));
    window->FormShow();
    setChecked(4, true);
    window->trckbrSpeed->setValue(1);

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(window->lv1, &down);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(window->lv1, &space);
    EXPECT_EQ(window->lv1->currentRow(), 4);
    EXPECT_EQ(window->lv1->item(4)->checkState(), Qt::Checked);

    // Closed without OK: the program is unchanged and the next showing starts afresh.
    window->FormShow();
    EXPECT_EQ(checkedRows(), QStringList{"Anim 1"});
    EXPECT_EQ(entry(0).ProgramSpeed, 3);
    EXPECT_EQ(program.texts(), QStringList{"1:Anim 1"});
}

TEST_F(AnimationChooserTest, UnreadableListsLeaveTheDialogGreyed) {
    program.add(AnimationItem(1, QStringLiteral("Anim 1")));
    program.add(CrossItem(TProgram::TTime, QStringLiteral("Time"), 1, 3, 3));
    window->FormShow();
    ASSERT_EQ(window->lv1->count(), 10);

    // A missing file: the rows of the previous showing stay, nothing is selected or shown.
    QFile::remove(folder.file(QStringLiteral("language/ENGLISH/Animation.txt")));
    window->FormShow();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(window->lv1->count(), 10);
    EXPECT_TRUE(window->lv1->selectedItems().isEmpty());
    EXPECT_FALSE(window->btnOk->isEnabled());
    EXPECT_FALSE(window->trckbrstop->isEnabled());

    // A line without a whole number in field 4: the list is empty.
    folder.write(QStringLiteral("language/ENGLISH/Animation.txt"), "Anim 1,21,1,48,1\r\nBroken,22,1,48\r\n");
    window->FormShow();
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(window->lv1->count(), 0);
    EXPECT_TRUE(window->OfferedAnimations.empty());
    EXPECT_FALSE(window->btnOk->isEnabled());
    EXPECT_EQ(window->imgGif->Movie(), nullptr);

    // Nothing could be chosen, so OK changes nothing.
    window->btnOkClick();
    EXPECT_EQ(program.texts(), QStringList({"1:Anim 1", "2:Time"}));
}

} // namespace
