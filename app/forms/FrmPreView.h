// The program preview window: plays the whole program list on a cross of its own, item after
// item in an endless loop, until the user clicks.
#pragma once

#include "ProgramTypes.h"

#include <QDialog>

#include <cstdint>

class CrossClock;
class QTimer;
class TCrossLed;
class TFLCrossImage;
class TImage;
class TPanel;
class TProgramList;

class TfrmPlayProgram : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmPlayProgram(QWidget* parent = nullptr);
    // With a clock of the caller's for the cross (tests); the clock must outlive the window.
    TfrmPlayProgram(QWidget* parent, CrossClock& clock);
    ~TfrmPlayProgram() override;

    TImage* Image1 = nullptr;
    TPanel* Panel1 = nullptr;
    TCrossLed* crsld1 = nullptr;
    TFLCrossImage* ShockwaveFlash1 = nullptr;
    TPanel* Panel2 = nullptr;
    TPanel* Panel3 = nullptr;
    TPanel* Panel4 = nullptr;
    TPanel* Panel5 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* AnimTimer = nullptr;

    // Position (from 0) of the item being played in the program list.
    std::int32_t ProgramIndex = 0;
    // The program list that is played; set by the start-up (tests set their own).
    TProgramList* Program = nullptr;

    // Plays the item at position of the program list; nothing when there is none.
    void StartPlay(std::int32_t position);

    // A copy of the record being played (null before the first item), and the nominal time the
    // current animation item has been shown.
    const TCrossProgramData* CurrentItem() const { return FHasItem ? &FCurrentItem : nullptr; }
    std::int32_t AnimElapsed() const { return FAnimElapsed; }
    // Whether a click on the cross itself closes the window (after an animation item started).
    bool HoldsMouseCapture() const { return FMouseCapture; }

    // --- event handlers ---
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormMouseUp();
    void Image1MouseUp();
    void Timer1Timer();
    void AnimTimerTimer();
    void crsld1ReceiveState(QObject* Sender, bool State);

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Escape closes the window as a click does.
    void keyPressEvent(QKeyEvent* event) override;
    // So does closing it from the window system (its menu, Alt+F4).
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TfrmPlayProgram(QWidget* parent, CrossClock* clock);
    void CloseByClick();
    // Entry 0 of the main window's list is selected again, which brings back its live preview.
    void SelectFirstItem();

    // A copy, not the list's record: the list may delete its entry while the preview plays.
    TCrossProgramData FCurrentItem;
    bool FHasItem = false;
    std::int32_t FAnimElapsed = 0;
    bool FMouseCapture = false;
};

extern TfrmPlayProgram* frmPlayProgram;
