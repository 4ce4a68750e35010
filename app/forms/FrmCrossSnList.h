// The cross selection window: which registered crosses the next transmission is for, and whether
// several of them are synchronised. It publishes SelectedSNList, the master serial and the
// synchronisation flag, and remembers the choice in Register\RegisterSelectSlave.txt.
#pragma once

#include "ShownSetting.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLabeledEdit;
class TNextGrid;
class TPanel;
class TRadioGroup;

namespace CrossSelection {
// The remembered choice, relative to the program folder.
inline const QString SelectionFile = QStringLiteral("Register\\RegisterSelectSlave.txt");
} // namespace CrossSelection

class TFrmCrossSnListWnd : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmCrossSnListWnd(QWidget* parent = nullptr);
    ~TFrmCrossSnListWnd() override;

    // --- components ---
    TPanel* pnl1;
    QLabel* lbl2;
    QLabel* lbl3;
    TNextGrid* NextGrid1; // the crosses offered
    QGroupBox* grp1;
    QLabel* lbl1;
    TRadioGroup* rg1; // 0 "yes", 1 "no"
    QLabel* Label1;
    QLineEdit* edt1;
    QPushButton* Button1;
    TNextGrid* NextGrid2; // hidden: the last saved choice
    TLabeledEdit* LabeledEdit1;

    enum Column { ColChecked = 0, ColSerial = 1 };

    // --- handlers ---
    void FormShow();
    void NextGrid1Change(int ACol, int ARow);
    void rg1Click();
    void Button1Click();

    // A notice of a file that could not be read or saved, or of a cross left out (by default a
    // message box).
    std::function<void(const QString& message)> ReportError;

    // There is no Cancel: Escape does nothing, unless OK could not save the choice (or had no list
    // to choose from); then Escape leaves without a choice (the callers send nothing).
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void report(const QString& message);
    bool FEscapeLeaves = false;
    // The selection file exists but could not be read at the last showing.
    bool FSelectionUnread = false;
    // The registration list exists but could not be read at the last showing: the crosses offered
    // are not the registered ones, so OK keeps the saved choice.
    bool FSlavesUnread = false;
    // The synchronisation switch as the last showing set it.
    TShownSetting<bool> FSynchronise;
};

// The one selection window, set while it exists; null before the start-up creates it.
extern TFrmCrossSnListWnd* FrmCrossSnListWnd;
