// A dialog run with exec() that a fault keeps open would hang the test. Held around the exec(), this
// hides the dialog (and every modal window still open above it) after a few seconds, which ends its
// loop, so that the fault fails the test at once. A test that passes never waits for it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

class ModalFailsafe {
  public:
    explicit ModalFailsafe(QDialog* dialog, int ms = 5000) : dialog_(dialog) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            fired_ = true;
            for (int i = 0; i < 10; ++i) {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal) break;
                modal->hide();
            }
            if (dialog_) dialog_->hide();
        });
        timer_.start(ms);
    }
    ModalFailsafe(const ModalFailsafe&) = delete;
    ModalFailsafe& operator=(const ModalFailsafe&) = delete;

    // The dialog had to be ended by force.
    bool Fired() const { return fired_; }

  private:
    QPointer<QDialog> dialog_;
    QTimer timer_;
    bool fired_ = false;
};
