// A watch over the modal loops a test runs. A dialog's or message box's exec() ends only when the
// window is closed; when a fault keeps it open (the click meant to close it never lands, or a box
// nobody expected comes up), the test would hang until ctest ends the whole binary. The guard
// looks at the modal window now and then while an event loop runs; once the same one has been open
// inside a loop for longer than the limit, it records a failure that names the window and closes it,
// which ends its loop, so the test goes on and fails within seconds.
//
// The test main installs one for every Qt test. A test that wants a tighter limit may keep its own
// for a while.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

class ModalLoopGuard {
  public:
    // Generous, so that a loaded machine running the sanitizer build never reaches it while a test's
    // own click is still on its way; far below ctest's limit.
    static constexpr int DefaultLimitMs = 20000;

    explicit ModalLoopGuard(int limitMs = DefaultLimitMs) : limitMs_(limitMs) {
        timer_.setInterval(std::min(limitMs_ / 4, 250));
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }
    ModalLoopGuard(const ModalLoopGuard&) = delete;
    ModalLoopGuard& operator=(const ModalLoopGuard&) = delete;

    // How many windows the guard has closed.
    int closed() const { return closed_; }

  private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        // A modal window shown while the test itself processes events runs no loop of its own.
        if (!modal || QThread::currentThread()->loopLevel() == 0) {
            watched_ = nullptr;
            return;
        }
        if (modal != watched_) {
            watched_ = modal;
            openFor_.start();
            return;
        }
        if (openFor_.elapsed() < limitMs_) return;
        ADD_FAILURE() << "A modal window was still open after " << limitMs_ / 1000.0
                      << " s; the guard closes it: " << modal->metaObject()->className() << " \""
                      << modal->objectName().toStdString() << "\" titled \""
                      << modal->windowTitle().toStdString() << "\"";
        ++closed_;
        watched_ = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // A window that refuses to close is hidden: hiding a dialog ends its loop as well.
        if (modal->isVisible()) modal->hide();
    }

    int limitMs_;
    QTimer timer_;
    QPointer<QWidget> watched_;
    QElapsedTimer openFor_;
    int closed_ = 0;
};
