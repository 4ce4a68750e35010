// The animation chooser and the preview window on the main window's own program list: the
// kind button opens the chooser, OK puts the animations into the list, the preview button
// plays the list and a click brings the main window's item editor back.
#include "Cross.h"
#include "DataClass.h"
#include "FakeCrossClock.h"
#include "FrmAnima.h"
#include "FrmPreView.h"
#include "IniCrossConfigStaticClass.h"
#include "MainForm.h"
#include "TempFolder.h"
#include "VclControls.h"
#include "dataTypelib.h"
#include "uFLCrossImage.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ChooserMainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        IniCrossConfigOptions.setLanguageValue(QStringLiteral("English"));
        folder.write(QStringLiteral("language/ENGLISH/Animation.txt"),
                     "Heart,12,1,48,1\r\nHidden,13,1,48,0\r\nStar,14,1,48,1\r\nRain,15,1,48,1\r\n");
        QByteArray styles;
        for (int i = 1; i <= 17; ++i)
            styles += "Style " + QByteArray::number(i) + "\r\n";
        for (const char* name : {"Time.txt", "Temp.txt", "Text1.txt"})
            folder.write(QStringLiteral("language/ENGLISH/") + QLatin1String(name), styles);
        AnimNumbers = {12, 14, 15};

        main = std::make_unique<TMainFrm>();
        main->ReportError = [this](const QString& message) { errors.append(message); };
        chooser = new TfrmAnimationWnd(main.get());
        chooser->ShowMessage = [](const QString&) {};
        chooser->ReportError = [this](const QString& message) { errors.append(message); };
        preview = new TfrmPlayProgram(main.get(), clock);
        chooser->Program = main->Program;
        preview->Program = main->Program;
        QObject::connect(chooser, &TfrmAnimationWnd::KindChosen, main.get(), &TMainFrm::ChgBtnColr);
        main->PlayProgramWnd = [this]() -> QWidget* { return preview; };
    }
    void TearDown() override {
        main.reset();
        AnimNumbers.clear();
        IniCrossConfigOptions = saved_;
    }

    QStringList entries() const {
        QStringList out;
        for (int i = 0; i < main->chklst1->count(); ++i)
            out.append(main->chklst1->item(i)->text());
        return out;
    }

    TempProgramFolder folder;
    FakeCrossClock clock;
    std::unique_ptr<TMainFrm> main;
    TfrmAnimationWnd* chooser = nullptr;
    TfrmPlayProgram* preview = nullptr;
    QStringList errors;

  private:
    TIniCrossConfigOptions saved_;
};

TEST_F(ChooserMainWindowTest, ChooseAnimationsThenPreviewTheProgram) {
    TDataClass time;
    time.setProgramStyle(TProgram::TTime);
    time.setProgramName(QStringLiteral("Time"));
    time.setProgramContent(QStringLiteral("Time"));
    time.setProgramSpeed(3);
    time.setProgramDelay(1);
    time.setProramShowStyle(1);
    time.setProgramFontSize(TProgramFontSizeAAA::mbmid);
    main->AddToList(time);
    TDataClass star;
    star.setProgramStyle(TProgram::TAnimation);
    star.setProgramName(QStringLiteral("2"));
    star.setProgramContent(QStringLiteral("Star"));
    main->AddToList(star);

    // The kind button opens the chooser; the user checks Heart and Rain besides Star and takes OK.
    main->ShowAnimationWnd = [this] {
        chooser->FormShow();
        EXPECT_EQ(chooser->lv1->item(1)->checkState(), Qt::Checked);
        chooser->lv1->item(0)->setCheckState(Qt::Checked);
        chooser->lv1->item(2)->setCheckState(Qt::Checked);
        chooser->lv1->item(1)->setCheckState(Qt::Unchecked);
        chooser->btnOkClick();
    };
    main->btnfunc1Click();
    EXPECT_EQ(entries(), QStringList({"1:Time", "2:Heart", "3:Rain"}));
    // The last item is open in the animation editor, and ANIMATION is the current kind.
    EXPECT_EQ(main->chklst1->currentRow(), 2);
    EXPECT_EQ(main->FCurrentfrmClassName, "TfrmAnimation");
    EXPECT_EQ(main->btnfunc1->palette().color(QPalette::Active, QPalette::ButtonText),
              QColor(0x00, 0x80, 0x00));
    EXPECT_TRUE(main->Area_C->isEnabled());

    // PREVIEW MY PROGRAM: the preview plays the list from the top.
    main->btnlist5Click();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_TRUE(main->crsld1->isHidden());
    preview->Timer1Timer();
    EXPECT_EQ(preview->crsld1->ProgramStyle(), TProgram::TTime);
    clock.Advance(2000);
    preview->crsld1->StepTimerTick();
    ASSERT_EQ(preview->ProgramIndex, 1);
    EXPECT_EQ(preview->CurrentItem()->ProgramContent, "Heart");

    // A click on the cross now closes it; item 0 opens in its editor with the live preview.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(preview->ShockwaveFlash1, &release);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(preview->AnimTimer->isActive());
    EXPECT_EQ(main->chklst1->currentRow(), 0);
    EXPECT_EQ(main->FCurrentfrmClassName, "TfrmTime");
    EXPECT_FALSE(main->crsld1->isHidden());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
