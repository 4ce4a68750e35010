// The editor frame of temperature items: the effect list from Temp.txt, colours, mini cross, reversal,
// speed and stay.
#pragma once

#include "ItemFrame.h"

class TfrmTemp : public TCrossItemFrame {
    Q_OBJECT
  public:
    Q_INVOKABLE explicit TfrmTemp(QWidget* AOwner = nullptr);

  protected:
    // Only a moving style has a speed.
    void ShowRows() override;
};
