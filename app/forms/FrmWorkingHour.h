// The working hours window: the weekly opening hours (two periods a day) picked from hour and
// minute menus that keep each day's times in order, the non-stop days, and the daily switch-off
// and switch-on times. OK stores them in the settings, writes CrossConfig.ini and sends them to
// the master cross; with SendingProgram set it only stores them.
#pragma once

#include "SendRoad.h"
#include "ShownSetting.h"
#include "WorkingHourBoxes.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TBitBtn;

class TfrmWorkingHourWnd : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmWorkingHourWnd(QWidget* parent = nullptr);
    ~TfrmWorkingHourWnd() override;

    QGroupBox* GroupBox1 = nullptr;
    // Edit[1]..Edit[56]: the read-only day boxes (Edit[0] unused).
    std::array<QLineEdit*, 57> Edit{};
    // CheckBox[1]..CheckBox[7]: the non-stop boxes, Monday to Sunday.
    std::array<QCheckBox*, 8> CheckBox{};
    QCheckBox* chk1 = nullptr;
    QLineEdit* edt1 = nullptr;
    QLineEdit* edt2 = nullptr;
    QLineEdit* edt3 = nullptr;
    QLineEdit* edt4 = nullptr;
    QPushButton* btnOK = nullptr;
    TBitBtn* btnFAQ = nullptr;
    QMenu* pm1 = nullptr; // hours "00"-"23" of the day boxes
    QMenu* pm2 = nullptr; // minutes "00"-"55" of the day boxes
    QMenu* pm3 = nullptr; // switch-off hour
    QMenu* pm4 = nullptr; // switch-off minutes (each item's data: its minute value)
    QMenu* pm5 = nullptr; // switch-on hour
    QMenu* pm6 = nullptr; // switch-on minutes (each item's data: its minute value)

    // The time box whose menu is in use; none after showing.
    QPointer<QLineEdit> FouceObject;

    // --- event handlers ---
    void FormShow();
    void FormDestroy();
    void CheckBoxClick(QCheckBox* Sender);
    void chk1Click();
    void EditMouseDown(QLineEdit* Sender, Qt::MouseButton Button);
    void PowerEditMouseDown(QLineEdit* Sender, Qt::MouseButton Button);
    void PopMenuItemClick(QAction* Sender);
    void MenuItemClick(QAction* Sender);
    void MenuItem2Click(QAction* Sender);
    void MenuItem_Click(QAction* Sender);
    void MenuItem2_Click(QAction* Sender);
    void btnFAQClick();
    void btnOKClick();

    // A box by name ("Edit" or "edt" and its number), ignoring letter case; null when none.
    QLineEdit* FindBox(const QString& name) const;

    // --- seams (the start-up sets the real ones; tests replace them) ---
    CrossWriter Writer;
    // The help text in a notice with the question icon and an OK button (by default a message box).
    std::function<void(const QString&)> ShowHelp;
    std::function<void(const QString&)> ReportError;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SplitTimeValue(int day, const QString& value);
    QString JoinTimeValue(int day) const;
    void LoadNonStopDays();
    void SaveNonStopDays();
    void LoadPowerTimes();
    // The non-stop value from the seven boxes, Monday first.
    QString NonStopValue() const;
    QString OffTime() const;
    QString OnTime() const;
    // What the last showing put in the boxes: OK stores a setting as the user's change only when
    // it differs now or its boxes were operated.
    void NoteShownSettings();

    QMenu* makeMenu(const char* name, int count, int step, const char* itemName, int firstItem,
                    bool twoDigits, void (TfrmWorkingHourWnd::*handler)(QAction*));
    void popupMenu(QMenu* menu, QLineEdit* box, bool hourMenu);
    // The rules work on the boxes' texts: copied out before a rule and back after it.
    TWorkingHourBoxes boxes() const;
    void setBoxes(const TWorkingHourBoxes& b);

    std::array<TShownSetting<QString>, 7> FShownDays; // Monday first
    TShownSetting<QString> FShownNonStop;
    TShownSetting<QString> FShownOffTime;
    TShownSetting<QString> FShownOnTime;
    TShownSetting<bool> FShownPower;
};

extern TfrmWorkingHourWnd* frmWorkingHourWnd;
