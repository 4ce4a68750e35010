// gtest entry point for tests that need a Qt application object (widgets, event loop, timers).
#include "ModalLoopGuard.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // No modal loop a fault keeps open holds the test binary until ctest's limit.
    const ModalLoopGuard guard;
    return RUN_ALL_TESTS();
}
