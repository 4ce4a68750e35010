// Window placement: centred on the owner or the screen, and never outside the available area.
// The test runs on a 1366 x 768 screen at a scale factor of 2 (see CMakeLists.txt), which leaves
// 683 x 384 for the windows: less than the main window needs.
#include "WindowPlacement.h"
#include "IniCrossConfigStaticClass.h"
#include "MainForm.h"
#include "SimulatedCross.h"
#include "Startup.h"
#include "TempFolder.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacementTest, CentredAndKeptInsideTheArea) {
    struct Case {
        const char* name;
        QRect around;
        QSize frame;
        QRect area;
        QPoint expected;
    };
    const QRect laptop(0, 0, 683, 384);
    const QRect belowPanel(0, 27, 683, 357); // a panel at the top of the screen
    const Case cases[] = {
        {"fits: centred", laptop, {300, 200}, laptop, {191, 92}},
        {"odd sizes round down", QRect(10, 10, 301, 201), {100, 100}, laptop, {110, 60}},
        {"over the right edge", QRect(500, 100, 200, 200), {300, 200}, laptop, {383, 100}},
        {"over the bottom edge", QRect(200, 300, 200, 200), {300, 200}, laptop, {150, 184}},
        {"over the left and top edges", QRect(-100, -100, 200, 200), {300, 200}, laptop, {0, 0}},
        {"under a top panel", QRect(200, 0, 200, 80), {300, 200}, belowPanel, {150, 27}},
        {"wider and taller: top-left kept", laptop, {720, 560}, laptop, {0, 0}},
        {"taller only: top kept, centred across", belowPanel, {300, 560}, belowPanel, {191, 27}},
        {"second screen", QRect(1366, 0, 683, 384), {300, 200}, QRect(1366, 0, 683, 384), {1366 + 191, 92}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::CentredWithin(c.around, c.frame, c.area), c.expected) << c.name;
}

// Every window, shown on the small screen, lies inside the available area; one larger than the
// area keeps its top-left corner (title bar, menu, top controls) on it.
TEST(WindowPlacementTest, EveryWindowStaysOnASmallScaledScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    ASSERT_EQ(area.size(), QSize(683, 384)) << "needs the small screen of CMakeLists.txt";

    TempProgramFolder folder;
    folder.write(QStringLiteral("language/ENGLISH/Animation.txt"), "Heart,12,x,3,1\r\n");
    const TIniCrossConfigOptions saved = IniCrossConfigOptions;
    IniCrossConfigOptions.setMasterCrossValue(QStringLiteral("QX207-0001"));
    IniCrossConfigOptions.setLanguageValue(QStringLiteral("ENGLISH"));
    SimulatedCross cross;
    const QList<QWidget*> windows = Startup::CreateForms(&cross);

    auto inside = [&](QWidget* w) {
        const QRect frame = w->frameGeometry();
        const QString name = w->objectName();
        if (frame.width() <= area.width()) {
            EXPECT_GE(frame.left(), area.left()) << name.toStdString();
            EXPECT_LE(frame.right(), area.right()) << name.toStdString();
        } else {
            EXPECT_EQ(frame.left(), area.left()) << name.toStdString();
        }
        if (frame.height() <= area.height()) {
            EXPECT_GE(frame.top(), area.top()) << name.toStdString();
            EXPECT_LE(frame.bottom(), area.bottom()) << name.toStdString();
        } else {
            EXPECT_EQ(frame.top(), area.top()) << name.toStdString();
        }
    };

    MainFrm->show();
    QCoreApplication::processEvents();
    ASSERT_GT(MainFrm->frameGeometry().height(), area.height());
    inside(MainFrm);

    for (QWidget* w : windows) {
        if (w == MainFrm) continue;
        w->show();
        QCoreApplication::processEvents();
        inside(w);
        w->hide();
    }
    Startup::DestroyForms();
    IniCrossConfigOptions = saved;
}

} // namespace
