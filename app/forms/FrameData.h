// The editor frame of date items: a still small date (DD/MM) or a moving big one (DD/MM/YYYY),
// colours, mini cross, reversal, speed and stay.
#pragma once

#include "ItemFrame.h"

class TfrmData : public TCrossItemFrame {
    Q_OBJECT
  public:
    Q_INVOKABLE explicit TfrmData(QWidget* AOwner = nullptr);

    TPanel* pnlstatic = nullptr;
    QRadioButton* rbStatic1 = nullptr;
    QRadioButton* rbStatic2 = nullptr;

    void rbStatic1Click();
    void rbStatic2Click();

  protected:
    // A still date has a stay time, a moving one a speed.
    void ShowRows() override;
};
