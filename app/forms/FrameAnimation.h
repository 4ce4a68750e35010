// The editor frame of animation items: the offered animations of Animation.txt, the green or
// white variant, speed and stay; the preview plays the animation's picture.
#pragma once

#include "ItemFrame.h"

class QComboBox;

class TfrmAnimation : public TItemEditorFrame {
    Q_OBJECT
  public:
    Q_INVOKABLE explicit TfrmAnimation(QWidget* AOwner = nullptr);

    TPanel* pnl1 = nullptr;
    QListWidget* lst1 = nullptr;
    TPanel* pnlColor = nullptr;
    QRadioButton* rbColor1 = nullptr;
    QRadioButton* rbColor2 = nullptr;
    // Never shown in this frame.
    TPanel* pnlstatic = nullptr;
    QRadioButton* rbStatic1 = nullptr;
    QRadioButton* rbStatic2 = nullptr;
    TPanel* pnl2 = nullptr;
    TPanel* pnl3 = nullptr;
    // The raw lines of Animation.txt (invisible).
    QComboBox* ComboBox1 = nullptr;

    // The item's animation is the line of its number; ProgramContent follows the list.
    void init(const TDataClass& Item) override;
    void ShowVCl() override;

    void lst1Click();
    void rbColor1Click();
    void rbColor2Click();

  protected:
    bool LoadLists(const QString& Lang, QString* error) override;

  private:
    // The item's position among the offered animations; false (with a report) when ProgramName
    // is not a number.
    bool position(int* value);
};
