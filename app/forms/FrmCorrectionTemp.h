// The temperature correction window: a correction of -10 to 10 degrees, stored on "℃" and sent to
// the master cross. Shown without modality; it stays open after sending.
#pragma once

#include "SendRoad.h"
#include "ShownSetting.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QSpinBox;
class TRadioGroup;

class TfrmCorrectionTempWnd : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCorrectionTempWnd(QWidget* parent = nullptr);
    ~TfrmCorrectionTempWnd() override;

    QSpinBox* SpinEdit1 = nullptr;
    QPushButton* Button2 = nullptr;
    // A port choice nothing reads; always disabled.
    TRadioGroup* rdcom = nullptr;

    void FormShow();
    void Button2Click();

    // The box shows no correction (the stored one lies outside its range, or the user emptied it):
    // "℃" then asks for one and stores and sends nothing.
    bool NoneChosen() const;

    // --- seams (the start-up sets the real ones; tests replace them) ---
    CrossWriter Writer;
    std::function<void(const QString&)> ReportError;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    TShownSetting<int> FShownCorrection;
};

extern TfrmCorrectionTempWnd* frmCorrectionTempWnd;
