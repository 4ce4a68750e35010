// The brightness dialog: four level buttons (level 0 hidden), OK stores the level in the settings
// and sends it to the crosses chosen in the selection window.
//
// COMPLETE MY PROGRAM uses it only to confirm the level: with SendingProgram set, OK stores the
// level (and writes CrossConfig.ini if it changed) and closes with QDialog::Accepted, without the
// selection window and without sending anything; the program's sending carries the brightness:
//     SendingProgram = true;
//     const bool confirmed = frmBrightnessWnd->exec() == QDialog::Accepted;
// Any other way out (the window closed, a failed save, OK with no level chosen) leaves the result
// Rejected.
#pragma once

#include "SettingsSender.h"
#include "ShownSetting.h"

#include <QDialog>
#include <QIcon>
#include <QList>

#include <cstdint>
#include <functional>

class QPushButton;
class QToolButton;
class TPanel;

class TfrmBrightnessWnd : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmBrightnessWnd(QWidget* parent = nullptr);
    ~TfrmBrightnessWnd() override;

    TPanel* Panel1 = nullptr;
    QToolButton* RzToolButton1 = nullptr;
    QToolButton* RzToolButton2 = nullptr;
    QToolButton* RzToolButton3 = nullptr;
    QToolButton* RzToolButton4 = nullptr;
    // Picture i: the level-i button chosen; picture i + 4: not chosen.
    QList<QIcon> ImageList1;
    QPushButton* Button1 = nullptr;

    void FormShow();
    // Shared by the four level buttons: chooses the level of the pressed button's tag.
    void RzToolButtonClick(QToolButton* Sender);
    void Button1Click();

    // The level chosen now: the stored one until a button is pressed, also when no button stands
    // for it (then none shows as chosen, and OK asks for a level).
    std::int32_t ChosenLevel() const { return FBrightness; }
    // The picture a level button shows (an index into ImageList1).
    static int ShownPicture(const QToolButton* button);
    // The level a button stands for.
    static int Tag(const QToolButton* button);

    // --- seams (the start-up sets the real ones; tests replace them) ---
    // How its frames go to the crosses (the start-up binds it to the main window's link).
    CrossWriter Writer;
    // Shows the cross selection window modally; true when it closed with OK.
    std::function<bool()> ShowCrossSelection;
    // Tells the user why the settings could not be saved or a frame built (by default a message box).
    std::function<void(const QString&)> ReportError;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void SelectBrightness(int level);

    std::int32_t FBrightness = 0;
    TShownSetting<std::int32_t> FShownLevel;
};

extern TfrmBrightnessWnd* frmBrightnessWnd;
