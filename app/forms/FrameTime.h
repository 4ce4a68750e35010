// The editor frame of time items: the effect list from Time.txt, colours, mini cross, reversal,
// speed and stay.
#pragma once

#include "ItemFrame.h"

class TfrmTime : public TCrossItemFrame {
    Q_OBJECT
  public:
    Q_INVOKABLE explicit TfrmTime(QWidget* AOwner = nullptr);

  protected:
    // Only a moving style has a speed.
    void ShowRows() override;
};
