// The animation chooser: offers the enabled animations of the current language's list, lets
// the user check up to seven and set their colour, speed and stay levels while a preview plays,
// and on OK replaces the program's animation items by the checked ones.
#pragma once

#include "ProgramTypes.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;
class TFLCrossImage;
class TPanel;
class TProgramList;
class TcxGroupBox;
class TcxRadioGroup;

// Most animations one program can hold.
inline constexpr int MaxCheckedAnimations = 7;

class TfrmAnimationWnd : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmAnimationWnd(QWidget* parent = nullptr);
    ~TfrmAnimationWnd() override;

    TcxGroupBox* cxgrpbx1 = nullptr; // left: preview and settings
    TcxGroupBox* cxgrpbx2 = nullptr; // right: the list
    TPanel* pnl5 = nullptr;
    QListWidget* lv1 = nullptr;
    TFLCrossImage* imgGif = nullptr;
    TPanel* pnl1 = nullptr;
    TPanel* pnl2 = nullptr;
    TPanel* pnl3 = nullptr;
    TPanel* pnl4 = nullptr;
    TPanel* pnl6 = nullptr;
    TcxRadioGroup* cxrdgrp1 = nullptr;
    TPanel* Pstatic = nullptr;
    TcxRadioGroup* rg1 = nullptr;
    TPanel* pnlSpeed = nullptr;
    QSlider* trckbrSpeed = nullptr;
    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    TPanel* pnlStop = nullptr;
    QSlider* trckbrstop = nullptr;
    QLabel* lbl3 = nullptr;
    QLabel* lbl4 = nullptr;
    QLabel* lbl5 = nullptr;
    QPushButton* btnOk = nullptr;

    // One entry per offered animation; entry k belongs to row k of lv1. Owned by the window.
    std::vector<std::unique_ptr<TCrossProgramData>> OfferedAnimations;

    // The program list the chooser edits; set by the start-up (tests set their own).
    TProgramList* Program = nullptr;

    void FormShow();
    void SetVCLProperties();
    // Builds the entries and rows from the animation list; false when the list could not be
    // read (the error has been reported).
    bool SetAnimation();
    void SelectList(int Index);

    // --- event handlers ---
    void lv1Click();
    void cxrdgrp1Click();
    void trckbrSpeedChange();
    void trckbrstopChange();
    void lv1ItemChecked(QListWidgetItem* Item);
    void btnOkClick();
    void FormDestroy();

    // --- seams (tests replace them) ---
    // Shows a notice with an OK button (by default a message box).
    std::function<void(const QString&)> ShowMessage;
    // Reports an error that stopped a step (by default a message box).
    std::function<void(const QString&)> ReportError;

  signals:
    // OK put animations into the program: their kind button is the current one (ChgBtnColr).
    void KindChosen(int button);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int SelectedRow() const;
    TCrossProgramData* SelectedEntry() const;
    void ItemChanged(QListWidgetItem* Item);

    // Whether any row's check or entry differs from what the showing put there.
    bool ChangedSinceShow() const;

    // The check state of each row as last seen, to tell check changes from other changes.
    std::vector<bool> FCheckedRows;
    // The rows' checks and entries as the showing left them.
    std::vector<bool> FShownChecks;
    std::vector<TCrossProgramData> FShownEntries;
    // The program's animation items that a changed OK would take out without the user having
    // unticked them, as the list showed them ("3:Heart"): items the list does not offer; with
    // their rows, items whose animation a later item of the program holds again (named if the
    // row comes back, once), and items refused on show beyond the checks allowed (named if the
    // row is still unchecked).
    QStringList FNotOffered;
    std::vector<std::pair<int, QString>> FRepeated;
    std::vector<std::pair<int, QString>> FRefusedOnShow;
    // A changed OK: what it took out of the program without the user's choice, one line each.
    QStringList LostWithoutAChoice() const;
    // SelectList is showing an entry (its bars' handlers run inside it).
    bool FShowingEntry = false;
    bool FRefusing = false;
};

extern TfrmAnimationWnd* frmAnimationWnd;
