// The contour dialog: the contour mode (static green, static white, animated), stored in the
// settings on OK and sent to the crosses chosen in the selection window. With SendingProgram set,
// OK only stores the mode and closes with QDialog::Accepted.
#pragma once

#include "SettingsSender.h"
#include "ShownSetting.h"

#include <QDialog>

#include <functional>

class QPushButton;
class TRadioGroup;

class TfrmContour : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmContour(QWidget* parent = nullptr);
    ~TfrmContour() override;

    // Item index = contour setting 0, 1 or 2.
    TRadioGroup* rgContour = nullptr;
    QPushButton* Button1 = nullptr;

    void FormShow();
    void Button1Click();

    // --- seams (the start-up sets the real ones; tests replace them) ---
    CrossWriter Writer;
    std::function<bool()> ShowCrossSelection;
    std::function<void(const QString&)> ReportError;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    TShownSetting<int> FShownMode;
};

extern TfrmContour* frmContour;
