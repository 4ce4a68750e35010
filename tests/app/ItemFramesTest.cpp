// The item editor frames in the main window: what init shows, what each control changes, the
// live preview it drives, and the add / re-edit flow into the program list.
#include "ProgramListFixture.h"

#include "Cross.h"
#include "FrameAnimation.h"
#include "FrameData.h"
#include "FrameTemp.h"
#include "FrameText1.h"
#include "FrameTime.h"
#include "uFLCrossImage.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

using ItemFramesTest = ProgramListFixture;

// A 1 x 1 GIF of two frames.
QByteArray SmallGif() {
    const unsigned char bytes[] = {
        'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,
        0x00, 0xFF, 0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
        0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x2C,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x4C, 0x01, 0x00, 0x3B,
    };
    // The size is passed because the data holds zero bytes, and QByteArray copies it, so the
    // result outlives the local array.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// A key press that types one character, as a keyboard layout with that character sends it.
void typeCharacter(QWidget* target, QChar c) {
    // The character travels in the event's text, with no key code for it. sendEvent delivers at
    // once, so the target has handled the key when this function returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
}

TEST_F(ItemFramesTest, TimeAndTemperatureFramesLoadTheirStylesAndEnableSpeedForMovingStyles) {
    struct Case {
        // A pointer to the button's handler lets both frames go through the same checks in one
        // window.
        void (TMainFrm::*click)();
        QStringList styles;
        TProgram kind;
    };
    const Case cases[] = {
        {&TMainFrm::btnfunc2Click, {"Still", "Left", "Right"}, TProgram::TTime},
        {&TMainFrm::btnfunc4Click, {"Still", "Up"}, TProgram::TTem},
    };
    TMainFrm* w = create();
    for (const Case& c : cases) {
        (w->*c.click)();
        // Read again after each click, as the second button brings up another frame; the checks
        // need no more than the common base class.
        auto* f = qobject_cast<TCrossItemFrame*>(w->FCurrentfrm);
        ASSERT_NE(f, nullptr);
        QStringList shown;
        for (int i = 0; i < f->lst1->count(); ++i)
            shown.append(f->lst1->item(i)->text());
        EXPECT_EQ(shown, c.styles);
        EXPECT_EQ(f->lst1->currentRow(), 0);
        // Row 0 is the still style: there is no movement to time, so the speed bar is off while
        // the stay bar works.
        EXPECT_FALSE(f->trckbrSpeed->isEnabled());
        EXPECT_TRUE(f->trckbrDelay->isEnabled());

        f->lst1->setCurrentRow(1);
        // Styles count from 1 and rows from 0, so row 1 is style 2.
        EXPECT_EQ(f->FCurrentData->ProramShowStyle(), 2);
        EXPECT_TRUE(f->trckbrSpeed->isEnabled());
        // The live preview restarted with the item's values, speed and stay as codes.
        TCrossLed* cross = w->crsld1;
        EXPECT_TRUE(cross->isVisible());
        EXPECT_EQ(cross->ProgramStyle(), c.kind);
        EXPECT_EQ(cross->ProramShowStyle(), 2);
        EXPECT_EQ(cross->ProgramSpeed(), 3);
        EXPECT_EQ(cross->ProgramDelay(), 5);
        EXPECT_EQ(cross->ProgramFontSize(), TProgramFontSizeAAA::mbmid);
        EXPECT_TRUE(cross->Start());

        f->trckbrSpeed->setValue(5);
        f->trckbrDelay->setValue(1);
        EXPECT_EQ(f->FCurrentData->ProgramSpeed(), 5);
        EXPECT_EQ(f->FCurrentData->ProgramDelay(), 1);
        // The item keeps the bar's value 5 while the preview takes the code 1 for it. For the
        // stay, bar value 1 is also code 1, so the two must not be compared as if they shared a
        // scale.
        EXPECT_EQ(cross->ProgramSpeed(), 1);
        EXPECT_EQ(cross->ProgramDelay(), 1);
        f->rb3->click();
        EXPECT_TRUE(cross->ProgramReversed());
        f->rb2->click();
        EXPECT_FALSE(cross->MiniCrossVisible());
        // Not added yet: the list is untouched.
        EXPECT_EQ(w->chklst1->count(), 0);
    }
}

TEST_F(ItemFramesTest, AStyleOutsideTheListSelectsNoLine) {
    TMainFrm* w = create();
    w->btnfunc2Click();
    auto* f = frame<TfrmTime>();
    TDataClass d = item(TProgram::TTime, "Time", "Time");
    // Style 9 would be row 8, past the end of the list. The frame then selects nothing but still
    // finishes init, which the Editting flag shows.
    d.setProramShowStyle(9);
    f->init(d);
    EXPECT_EQ(f->lst1->currentRow(), -1);
    EXPECT_TRUE(f->Editting);
}

TEST_F(ItemFramesTest, DateFrameSwapsTheBarsWithTheStillOrMovingDate) {
    TMainFrm* w = create();
    w->btnfunc3Click();
    auto* f = frame<TfrmData>();
    ASSERT_NE(f, nullptr);
    TDataClass d = item(TProgram::TDate, "DATE", "DATE");
    // Sets the still date explicitly, so that the first checks do not hang on the style the helper
    // gives.
    d.setProramShowStyle(1);
    f->init(d);
    EXPECT_TRUE(f->rbStatic1->isChecked());
    EXPECT_FALSE(f->trckbrSpeed->isEnabled());
    EXPECT_TRUE(f->trckbrDelay->isEnabled());

    f->rbStatic2->click();
    // The moving date is style 3, not 2, and it brings the big font with it. It trades the stay
    // bar for the speed bar, and the item and the preview must both follow.
    EXPECT_EQ(f->FCurrentData->ProramShowStyle(), 3);
    EXPECT_EQ(f->FCurrentData->ProgramFontSize(), TProgramFontSizeAAA::mbbig);
    EXPECT_TRUE(f->trckbrSpeed->isEnabled());
    EXPECT_FALSE(f->trckbrDelay->isEnabled());
    EXPECT_EQ(w->crsld1->ProramShowStyle(), 3);
    EXPECT_EQ(w->crsld1->ProgramFontSize(), TProgramFontSizeAAA::mbbig);
    EXPECT_EQ(w->crsld1->ProgramStyle(), TProgram::TDate);
    EXPECT_TRUE(w->crsld1->Start());

    // Going back has to undo the style, the font and the bars together; a font left big would show
    // here.
    f->rbStatic1->click();
    EXPECT_EQ(f->FCurrentData->ProramShowStyle(), 1);
    EXPECT_EQ(f->FCurrentData->ProgramFontSize(), TProgramFontSizeAAA::mbsmall);
    EXPECT_FALSE(f->trckbrSpeed->isEnabled());
}

TEST_F(ItemFramesTest, TextFrameShowsTheSpeedOrTheStayRowByStyle) {
    TMainFrm* w = create();
    // A widget reports focus only in an active window, so the check on the memo needs the window
    // activated first.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, 30000)); // a condition: generous for a loaded machine
    w->btnfunc5Click();
    auto* f = frame<TfrmText1>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->mmo1->hasFocus()); // ready for the text
    // Styles 1 and 2 show the stay row, styles 3 and 4 the speed row, and never both at once.
    for (int style : {1, 2, 3, 4}) {
        f->lst1->setCurrentRow(style - 1);
        EXPECT_EQ(f->FCurrentData->ProramShowStyle(), style);
        // isHidden tells whether the panel itself was hidden, whatever the state of its parents.
        EXPECT_EQ(!f->pnlSpeedGround->isHidden(), style > 2) << style;
        EXPECT_EQ(!f->pnlDelayGround->isHidden(), style <= 2) << style;
    }
}

TEST_F(ItemFramesTest, TextMemoTakesSevenBitCharactersUpTo900) {
    TMainFrm* w = create();
    w->btnfunc5Click();
    auto* f = frame<TfrmText1>();
    ASSERT_NE(f, nullptr);
    f->mmo1->setFocus();
    QTest::keyClicks(f->mmo1, QStringLiteral("Hi"));
    typeCharacter(f->mmo1, QChar(0xE9));   // é
    typeCharacter(f->mmo1, QChar(0x20AC)); // €
    // Return is swallowed too: the text afterwards is "Hi!" with no line break before the mark.
    QTest::keyClick(f->mmo1, Qt::Key_Return);
    QTest::keyClicks(f->mmo1, QStringLiteral("!"));
    EXPECT_EQ(f->mmo1->toPlainText(), "Hi!");
    EXPECT_EQ(f->FCurrentData->ProgramContent(), "Hi!");
    // The text goes to the preview.
    EXPECT_EQ(w->crsld1->ProgramContent(), "Hi!");
    EXPECT_EQ(w->crsld1->ProgramStyle(), TProgram::TText1);

    // The handler is called directly to test the edge. It takes the key by reference and refuses
    // it by setting it to null: 0x80 is the first value refused, 0x7F the last one left as it is.
    QChar key(0x80);
    f->mmo1KeyPress(key);
    EXPECT_TRUE(key.isNull());
    key = QChar(0x7F);
    f->mmo1KeyPress(key);
    EXPECT_EQ(key, QChar(0x7F));

    f->mmo1->setPlainText(QString(899, 'a'));
    // setPlainText leaves the cursor at the start, so it is moved to the end for typing. From 899
    // characters "b" makes 900 and "c" is dropped, which leaves "ab" at the end.
    f->mmo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(f->mmo1, QStringLiteral("bc"));
    EXPECT_EQ(f->mmo1->toPlainText().size(), 900);
    EXPECT_TRUE(f->mmo1->toPlainText().endsWith("ab"));
}

TEST_F(ItemFramesTest, AddThenEditGoesToTheAddedEntry) {
    TMainFrm* w = create();
    // An entry in front of the new one makes a write to the wrong row visible.
    w->AddToList(item(TProgram::TText1, "First"));
    w->btnfunc2Click();
    auto* f = frame<TfrmTime>();
    ASSERT_NE(f, nullptr);
    f->btnOK->click();
    // After adding, the frame is bound to its new entry: the button goes off and ReEditting on,
    // and later changes are written into that entry instead of adding another.
    EXPECT_FALSE(f->btnOK->isEnabled());
    EXPECT_TRUE(f->ReEditting);
    ASSERT_EQ(w->chklst1->count(), 2);
    EXPECT_EQ(w->chklst1->currentRow(), 1);

    f->RzToolButton2->click(); // white mini cross
    f->rbWText->click();       // white text
    EXPECT_EQ(w->chklst1->count(), 2);
    EXPECT_EQ(record(1)->MiniCrossColor, clWhite);
    EXPECT_EQ(record(1)->TextColor, clWhite);
    // The first entry keeps its lime colour, so the edit reached row 1 alone.
    EXPECT_EQ(record(0)->MiniCrossColor, clLime);
    EXPECT_EQ(w->crsld1->MiniCrossColor(), clWhite);
    EXPECT_EQ(labels(), (QStringList{"1:First", "2:Time"}));

    // Another press of the frame's own button adds again (always, whatever the mode).
    f->btnOKClick();
    // The handler was called directly because a disabled button ignores click().
    EXPECT_EQ(w->chklst1->count(), 3);
}

TEST_F(ItemFramesTest, ImageButtonsSetTheColourAsTheirRadios) {
    // The first two fields are object names looked up with findChild, so renaming a control in the
    // frame breaks its row here. The last two are the colours expected after the pick.
    struct Pick {
        const char* button;
        const char* radio;
        bool startWhite; // start from white colours so that picking lime is a change
        TColor mini;
        TColor text;
    };
    // Each row changes one colour and expects the other to stay. For rbGMini both start white,
    // then the mini cross turns lime while the text remains white.
    const Pick picks[] = {
        {"RzToolButton2", "rbWMini", false, clWhite, clLime},
        {"RzToolButton4", "rbWText", false, clLime, clWhite},
        {"RzToolButton1", "rbGMini", true, clLime, clWhite},
        {"RzToolButton3", "rbGText", true, clWhite, clLime},
    };
    TMainFrm* w = create();
    for (const Pick& p : picks) {
        for (bool viaRadio : {false, true}) {
            SCOPED_TRACE(viaRadio ? p.radio : p.button);
            // Done for each way of picking, otherwise the second would start from the colours the
            // first one left and prove nothing.
            w->btnfunc4Click(); // a fresh frame with lime colours
            auto* f = frame<TfrmTemp>();
            ASSERT_NE(f, nullptr);
            if (p.startWhite) {
                f->rbWMini->click();
                f->rbWText->click();
            }
            if (viaRadio)
                f->findChild<QRadioButton*>(p.radio)->click();
            else
                f->findChild<QToolButton*>(p.button)->click();
            // Picking through the image button must also check the matching radio, so that the two
            // controls agree.
            EXPECT_TRUE(f->findChild<QRadioButton*>(p.radio)->isChecked());
            EXPECT_EQ(f->FCurrentData->MiniCrossColor(), p.mini);
            EXPECT_EQ(f->FCurrentData->TextColor(), p.text);
            EXPECT_EQ(w->crsld1->MiniCrossColor(), p.mini);
            EXPECT_EQ(w->crsld1->TextColor(), p.text);
        }
    }
}

TEST_F(ItemFramesTest, ControlsChangedByInitChangeNothingElse) {
    TMainFrm* w = create();
    w->AddToList(item(TProgram::TTime, "Time", "Time"));
    w->chklst1Click(); // re-editing the entry
    auto* f = frame<TfrmTime>();
    ASSERT_NE(f, nullptr);
    // A copy of the record, not the pointer, since a pointer would be compared with its own
    // changed contents.
    const TCrossProgramData before = *record(0);
    TDataClass other = item(TProgram::TTime, "Time", "Time");
    // Speed, colour and style are set so that a bar, a radio and the list are all driven by init,
    // each with a handler that could write into the entry.
    other.setProgramSpeed(5);
    other.setMiniCrossColor(clWhite);
    other.setProramShowStyle(3);
    f->init(other); // the controls move, but no handler writes into the entry
    EXPECT_EQ(*record(0), before);
    EXPECT_EQ(f->trckbrSpeed->value(), 5);
    EXPECT_TRUE(f->rbWMini->isChecked());
    // Style 3 is row 2.
    EXPECT_EQ(f->lst1->currentRow(), 2);
}

class AnimationFrameTest : public ItemFramesTest {
  protected:
    // Adds an animation entry and opens it for re-editing by way of the list's click handler. The
    // number goes in as the entry's name, and the content "stale" is there to show later whether
    // the frame replaced it.
    TfrmAnimation* openEntry(const QString& number, bool green) {
        TDataClass d = item(TProgram::TAnimation, number, "stale");
        d.setProgramReversed(green);
        window->AddToList(d);
        window->chklst1Click();
        return frame<TfrmAnimation>();
    }
};

TEST_F(AnimationFrameTest, ShowingLoadsTheOfferedAnimationsAndTheirTables) {
    create();
    // The tables are shared by the whole program; emptying them first proves that showing the
    // frame fills them.
    AnimNumbers.clear();
    TfrmAnimation* f = openEntry("2", true);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->lst1->count(), 3);
    EXPECT_EQ(f->lst1->item(0)->text(), "Heart");
    EXPECT_EQ(f->lst1->item(1)->text(), "Star");
    EXPECT_EQ(f->lst1->item(2)->text(), "Rain");
    EXPECT_EQ(f->ComboBox1->count(), 4);
    // The two tables run parallel to the lines of the list: the second line, Star, has the number
    // 14 and the parameter 5.
    EXPECT_EQ(AnimNumbers, (std::vector<std::uint8_t>{12, 14, 15}));
    EXPECT_EQ(AnimParams, (std::vector<std::uint8_t>{3, 5, 6}));
    // isVisibleTo asks about the controls within the frame, so the answer does not depend on the
    // window being on screen.
    EXPECT_FALSE(f->ComboBox1->isVisibleTo(f));
    EXPECT_FALSE(f->pnlstatic->isVisibleTo(f));
}

TEST_F(AnimationFrameTest, InitTakesTheNameFromTheListAndPlaysThePicture) {
    // Both colours get a file under the same number, so that the later switch has a picture to
    // load.
    folder.write(QStringLiteral("videos/Animation/Green/14.gif"), SmallGif());
    folder.write(QStringLiteral("videos/Animation/White/14.gif"), SmallGif());
    TMainFrm* w = create();
    TfrmAnimation* f = openEntry("2", true);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Editting);
    EXPECT_EQ(f->FCurrentData->ProgramContent(), "Star");
    EXPECT_EQ(f->lst1->currentRow(), 1);
    EXPECT_TRUE(f->rbColor1->isChecked());
    // An animation is played as a movie, so the cross preview has to be hidden and stopped.
    EXPECT_FALSE(w->crsld1->isVisible());
    EXPECT_TRUE(w->crsld1->Stop());
    ASSERT_NE(w->ShockwaveFlash1->Movie(), nullptr);
    EXPECT_TRUE(w->ShockwaveFlash1->Movie()->fileName().endsWith("videos/Animation/Green/14.gif"))
        << w->ShockwaveFlash1->Movie()->fileName().toStdString();

    f->rbColor2->click(); // white, written into the entry being edited
    // The reversed flag selects the colour folder here: true is Green, false is White.
    EXPECT_FALSE(record(0)->ProgramReversed);
    ASSERT_NE(w->ShockwaveFlash1->Movie(), nullptr);
    EXPECT_TRUE(w->ShockwaveFlash1->Movie()->fileName().endsWith("videos/Animation/White/14.gif"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(AnimationFrameTest, ChoosingAnotherAnimationOffersItAsANewItem) {
    TMainFrm* w = create();
    TfrmAnimation* f = openEntry("1", false);
    ASSERT_NE(f, nullptr);
    // Re-editing an entry leaves nothing to add, so the button starts disabled; choosing another
    // line turns the item into a new one and enables it.
    EXPECT_FALSE(f->btnOK->isEnabled());
    f->lst1->setCurrentRow(2);
    EXPECT_TRUE(f->btnOK->isEnabled());
    EXPECT_EQ(f->FCurrentData->ProgramName(), "3");
    EXPECT_EQ(f->FCurrentData->ProgramContent(), "Rain");
    EXPECT_EQ(record(0)->ProgramName, "1"); // the entry keeps its animation
    f->btnOK->click();
    // The old entry keeps its label "stale" too, because the replaced content stayed in the
    // frame's item.
    EXPECT_EQ(labels(), (QStringList{"1:stale", "2:Rain"}));
    EXPECT_EQ(w->chklst1->currentRow(), 1);
}

TEST_F(AnimationFrameTest, ClickingTheChosenAnimationAgainOffersItAsANewItem) {
    create();
    TfrmAnimation* f = openEntry("2", false);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->lst1->currentRow(), 1);
    ASSERT_FALSE(f->btnOK->isEnabled());
    // visualItemRect gives coordinates of the viewport, so the click has to be sent there and not
    // to the list. The row does not change, so a handler for row changes alone would miss this
    // click.
    const QRect line = f->lst1->visualItemRect(f->lst1->item(1));
    QTest::mouseClick(f->lst1->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    EXPECT_TRUE(f->btnOK->isEnabled());
    EXPECT_EQ(f->FCurrentData->ProgramContent(), "Star");
    f->btnOK->click();
    EXPECT_EQ(labels(), (QStringList{"1:stale", "2:Star"}));
}

TEST_F(ItemFramesTest, ClickingTheChosenEffectAgainRestartsThePreview) {
    TMainFrm* w = create();
    w->btnfunc2Click();
    auto* f = qobject_cast<TCrossItemFrame*>(w->FCurrentfrm);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->lst1->currentRow(), 0);
    // Set on the preview directly, so the item still holds style 1. The click has to send the
    // item's values again although the row stays the same.
    w->crsld1->SetProramShowStyle(3); // the preview drifted from the item
    const QRect line = f->lst1->visualItemRect(f->lst1->item(0));
    QTest::mouseClick(f->lst1->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    EXPECT_EQ(f->lst1->currentRow(), 0);
    EXPECT_EQ(w->crsld1->ProramShowStyle(), 1);
    EXPECT_TRUE(w->crsld1->Start());
}

TEST_F(AnimationFrameTest, ANameThatIsNoNumberStopsInit) {
    create();
    TfrmAnimation* f = openEntry("x", true);
    ASSERT_NE(f, nullptr);
    // The name cannot be turned into a number, and the message quotes it.
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors[0].contains("'x'"));
    // The click ends with the error: the frame ignores its controls and is not re-editing.
    EXPECT_FALSE(f->Editting);
    EXPECT_FALSE(f->ReEditting);
    EXPECT_TRUE(f->btnOK->isEnabled());
    f->rbColor2->click();
    // The click on the other colour left the record alone, since a frame whose init did not finish
    // must not write into the entry.
    EXPECT_TRUE(record(0)->ProgramReversed);
    // The next successful ShowVCl starts over.
    f->FCurrentData->setProgramName("3");
    // With a valid name the same frame recovers: name "3" selects row 2 and Editting is on again.
    f->ShowVCl();
    EXPECT_TRUE(f->Editting);
    EXPECT_EQ(f->lst1->currentRow(), 2);
}

TEST_F(AnimationFrameTest, APositionBeyondTheOfferedAnimationsShowsNoPicture) {
    folder.write(QStringLiteral("videos/Animation/Green/12.gif"), SmallGif());
    TMainFrm* w = create();
    TfrmAnimation* f = openEntry("1", true);
    // A picture must be loaded first, so that the null below means it was taken away and not that
    // none was ever there.
    ASSERT_NE(w->ShockwaveFlash1->Movie(), nullptr);
    f->FCurrentData->setProgramName("7");
    f->ShowVCl();
    EXPECT_EQ(w->ShockwaveFlash1->Movie(), nullptr);
    EXPECT_EQ(f->lst1->currentRow(), -1);
    // Unlike a name that is no number, a position past the three animations is no error: init
    // finishes with no line and no picture.
    EXPECT_TRUE(f->Editting);
}

TEST_F(ItemFramesTest, ShowingAFrameTranslatesItAndReadsTheFramesMessageTexts) {
    folder.write(
        QStringLiteral("language/ENGLISH/ENGLISH.ini"),
        "[VCL]\r\nfrmTime.pnl1.Caption=EFFET\r\nfrmTime.rb1.Caption=OUI\r\n"
        "[Message]\r\nDeleteALL=Tout effacer?\r\nAskSavetext=Sauver?\r\nAskTimeClose=from Message\r\n"
        "[NewMessage]\r\nAskTimeClose=from NewMessage\r\n");
    TMainFrm* w = create();
    // The file does hold this key. The value set here shows that opening a frame reads some of the
    // message texts and passes over this one.
    AskSavetext = QStringLiteral("kept");
    w->btnfunc2Click();
    auto* f = frame<TfrmTime>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pnl1->caption(), "EFFET");
    EXPECT_EQ(f->rb1->text(), "OUI");
    EXPECT_EQ(DeleteALL, "Tout effacer?");
    // The key stands in both sections, and the one from NewMessage wins.
    EXPECT_EQ(AskTimeClose, "from NewMessage");
    EXPECT_EQ(AskSavetext, "kept");
    // The style list is refilled from the list file after the translation.
    EXPECT_EQ(f->lst1->item(0)->text(), "Still");

    // A design text with trailing blanks loses them when its key is absent.
    TDataClass anim = item(TProgram::TAnimation, "1", "");
    w->AddToList(anim);
    w->chklst1Click();
    ASSERT_NE(frame<TfrmAnimation>(), nullptr);
    EXPECT_EQ(frame<TfrmAnimation>()->rbColor1->text(), "OPTION1");
}

TEST(ItemFrameAloneTest, AFrameWithoutAMainWindowEditsItsOwnItem) {
    TempProgramFolder folder;
    folder.write(QStringLiteral("language/English/Temp.txt"), "Still\nUp\n");
    // The language is a setting shared by the whole process, so it is saved here and put back for
    // the tests that follow.
    const QString savedLanguage = IniCrossConfigOptions.LanguageValue();
    IniCrossConfigOptions.setLanguageValue(QStringLiteral("English"));
    {
        // The frame lives in a block of its own and is destroyed before the language is restored.
        TfrmTemp f;
        EXPECT_EQ(f.size(), QSize(265, 414));
        EXPECT_FALSE(f.Editting);
        EXPECT_FALSE(f.ReEditting);
        f.show();
        // Showing the frame is what fills the list, here with the two lines written to Temp.txt
        // above.
        EXPECT_EQ(f.lst1->count(), 2);
        TDataClass d;
        d.setProgramStyle(TProgram::TTem);
        d.setProramShowStyle(2);
        d.setProgramSpeed(4);
        f.init(d);
        // Style 2 is a moving one, so the speed bar is on with the item's value.
        EXPECT_TRUE(f.trckbrSpeed->isEnabled());
        EXPECT_EQ(f.trckbrSpeed->value(), 4);
        f.rb4->click();
        f.btnOK->click();
        // There is no program list to add to, but the button still switches the frame to
        // re-editing.
        EXPECT_TRUE(f.ReEditting);
        f.rb3->click();
        // Without an entry behind it, the change lands in the frame's own item.
        EXPECT_TRUE(f.FCurrentData->ProgramReversed());
    }
    IniCrossConfigOptions.setLanguageValue(savedLanguage);
}

} // namespace
