// The guard over modal loops: a dialog that nothing closes is reported and closed, so its exec()
// returns; a dialog closed by the test, and a modal window shown outside any loop, are left alone.
#include "ModalLoopGuard.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Short enough for the test, long enough that the test's own zero-time timers always come first.
constexpr int LimitMs = 300;

TEST(ModalLoopGuard, DialogLeftOpenIsReportedAndClosed) {
    struct Case {
        const char* name;
        bool messageBox;
    };
    for (const Case& c : {Case{"dialog", false}, Case{"message box", true}}) {
        SCOPED_TRACE(c.name);
        ModalLoopGuard guard(LimitMs);
        int result = -1;
        if (c.messageBox) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("ORVELLE"), QStringLiteral("stuck"),
                            QMessageBox::Ok);
            box.setObjectName(QStringLiteral("stuckBox"));
            EXPECT_NONFATAL_FAILURE(result = box.exec(), "\"stuckBox\" titled \"ORVELLE\"");
            EXPECT_FALSE(box.isVisible());
        } else {
            QDialog dialog;
            dialog.setObjectName(QStringLiteral("stuckDialog"));
            EXPECT_NONFATAL_FAILURE(result = dialog.exec(), "QDialog \"stuckDialog\"");
            EXPECT_EQ(result, QDialog::Rejected);
            EXPECT_FALSE(dialog.isVisible());
        }
        EXPECT_EQ(guard.closed(), 1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A dialog that refuses to be closed is hidden, which ends its loop all the same.
TEST(ModalLoopGuard, DialogThatRefusesToCloseIsHidden) {
    class Stubborn : public QDialog {
      public:
        void reject() override {}
    };
    ModalLoopGuard guard(LimitMs);
    Stubborn dialog;
    EXPECT_NONFATAL_FAILURE(dialog.exec(), "A modal window was still open");
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ModalLoopGuard, DialogClosedByTheTestAndModalWindowOutsideALoopAreLeftAlone) {
    ModalLoopGuard guard(LimitMs);
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] { dialog.accept(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);

    // Shown modally while the test processes events itself: no loop of its own to end.
    QDialog shown;
    shown.setWindowModality(Qt::ApplicationModal);
    shown.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &shown);
    QElapsedTimer passed;
    passed.start();
    while (passed.elapsed() < 3 * LimitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(guard.closed(), 0);
}

} // namespace
