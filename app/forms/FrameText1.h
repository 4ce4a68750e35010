// The editor frame of text items: the effect list from Text1.txt, the text itself, colours,
// mini cross, reversal, and the speed or the stay row by show style.
#pragma once

#include "ItemFrame.h"

#include <QPlainTextEdit>

#include <functional>

class QLineEdit;

// A memo that keeps its text to MaxLength characters, takes no line breaks from the keyboard,
// and lets a key-press handler discard a typed character (by setting it to 0).
class TMemo : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit TMemo(QWidget* parent = nullptr);

    int MaxLength = 0; // 0: no limit
    bool WantReturns = true;
    std::function<void(QChar& Key)> OnKeyPress;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    // How many characters may still be inserted in place of the selection.
    int room() const;
};

class TfrmText1 : public TCrossItemFrame {
    Q_OBJECT
  public:
    Q_INVOKABLE explicit TfrmText1(QWidget* AOwner = nullptr);

    TPanel* pnl2 = nullptr;
    QLineEdit* edt1 = nullptr;
    TMemo* mmo1 = nullptr;
    TPanel* pnlSpeedGround = nullptr;
    TPanel* pnlDelayGround = nullptr;
    TPanel* pnl3 = nullptr;
    TPanel* Panel1 = nullptr;

    void init(const TDataClass& Item) override;
    void mmo1Change();
    // Typed characters above 127 are dropped: the sign shows 7-bit codes only.
    void mmo1KeyPress(QChar& Key);

  protected:
    // A moving style has a speed, a still one a stay time; the memo shows the text.
    void ShowRows() override;
    bool PreviewTakesContent() const override { return true; }
};
