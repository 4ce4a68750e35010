// What the five item editor frames share: the item being edited, the two editing flags, the speed
// and stay bars, the add button, the live preview on the main window, and (for the time, date,
// temperature and text frames) the colour, mini cross and reversal rows.
#pragma once

#include "DataClass.h"
#include "VclControls.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QRadioButton;
class QSlider;
class QToolButton;
class TCrossLed;
class TFLCrossImage;
class TProgramList;

// The base of every item editor frame: 265 x 414, white.
class TItemEditorFrame : public TFrame {
    Q_OBJECT
  public:
    explicit TItemEditorFrame(QWidget* AOwner = nullptr);
    ~TItemEditorFrame() override;

    // Speed row, stay row and the add button, in every frame.
    TPanel* pnlSpeed = nullptr;
    TPanel* pnlDlay = nullptr;
    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    QLabel* lbl3 = nullptr;
    QLabel* lbl4 = nullptr;
    QSlider* trckbrSpeed = nullptr;
    QSlider* trckbrDelay = nullptr;
    QPushButton* btnOK = nullptr;

    // The item being edited; speed and stay hold levels 1 .. 5.
    std::unique_ptr<TDataClass> FCurrentData;
    // The control handlers act only while Editting is set; ShowVCl clears it while it fills the
    // controls, so its own changes of the controls change nothing.
    bool Editting = false;
    // Set once the item is in the program list: every change then goes to the entry it edits.
    bool ReEditting = false;

    // What the frame reaches of the main window, set before the frame is shown; a frame without
    // them still edits its own item.
    // The program list: ADD appends to it, changes while re-editing go to EditedEntry in it.
    TProgramList* Program = nullptr;
    // The id of the entry the frame edits (the one it was opened for, or the one ADD added); 0
    // for none.
    std::uint64_t EditedEntry = 0;
    // The live preview on the main window.
    TCrossLed* crsld1 = nullptr;
    TFLCrossImage* ShockwaveFlash1 = nullptr;
    // The default error report of the application (a list file that cannot be read, ...).
    std::function<void(const QString&)> ReportError;

    // Copies the item's twelve values and shows them.
    virtual void init(const TDataClass& Item);
    // Shows FCurrentData in the controls and restarts the live preview.
    virtual void ShowVCl() = 0;

    void trckbrSpeedChange();
    void trckbrDelayChange();
    void btnOKClick();

    // Runs whenever the frame starts or stops showing: the language texts and the list file.
    void CMShowingChanged(bool showing);
    // Whether the last showing could not load the frame's list file (the main window then stops
    // what made the frame showing).
    bool ShowingFailed() const { return FShowingFailed; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // The frame's share of the showing: reads its list file. False with a message on failure.
    virtual bool LoadLists(const QString& Lang, QString* error);

    // After a change made by a handler: shows it, then hands it to the entry it edits when
    // re-editing.
    void Changed();

    // Builders of the shared rows; the frames place them.
    TPanel* makePanel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
    QRadioButton* makeRadio(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
    QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
    // A caption panel, a holder panel with "-", "+" and the bar; returns the holder.
    TPanel* makeSpeedRow(QWidget* parent, int top, const char* holderName);
    TPanel* makeDelayRow(QWidget* parent, int top, const char* holderName);
    void makeOKButton();

  private:
    QSlider* makeBar(QWidget* parent, const char* name);

    bool FShowingFailed = false;
};

// The time, date, temperature and text frames: colours, mini cross and reversal, and (but the
// date frame) the show-style list filled from a list file.
class TCrossItemFrame : public TItemEditorFrame {
    Q_OBJECT
  public:
    explicit TCrossItemFrame(QWidget* AOwner = nullptr);

    TPanel* pnl4 = nullptr;
    QRadioButton* rbGMini = nullptr;
    QRadioButton* rbWMini = nullptr;
    QToolButton* RzToolButton1 = nullptr;
    QToolButton* RzToolButton2 = nullptr;
    TPanel* pnl5 = nullptr;
    QRadioButton* rbGText = nullptr;
    QRadioButton* rbWText = nullptr;
    QToolButton* RzToolButton3 = nullptr;
    QToolButton* RzToolButton4 = nullptr;
    TPanel* pnlCross = nullptr;
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    TPanel* pnlReversed = nullptr;
    QRadioButton* rb3 = nullptr;
    QRadioButton* rb4 = nullptr;
    // The show-style list (time, temperature, text); null in the date frame.
    TPanel* pnl1 = nullptr;
    QListWidget* lst1 = nullptr;
    // Pictures of the colour buttons: lime first, then white.
    QList<QIcon> il1;
    QList<QIcon> il2;

    void ShowVCl() override;

    void rb1Click();
    void rb2Click();
    void rb3Click();
    void rb4Click();
    void lst1Click();
    // Bound to the four colour buttons and the four colour radios.
    void btnTabStyleClick(QObject* Sender);

  protected:
    // Places the rows from top: colour rows, mini cross, reversal; returns the next free top.
    int makeCrossRows(int top);
    // The effect list with its caption, filled from ListFile when the frame is showing.
    int makeStyleList(int top, int height, const QString& listFile);
    bool LoadLists(const QString& Lang, QString* error) override;

    // Called by ShowVCl once the common rows show the item: enables or shows the speed and stay
    // bars and the rows that the item's show style offers.
    virtual void ShowRows() = 0;
    // Whether the live preview also takes the item's text.
    virtual bool PreviewTakesContent() const { return false; }

  private:
    QToolButton* makeColourButton(QWidget* parent, const char* name, int tag, const QIcon& icon,
                                  const QRect& geometry);

    QString FListFile;
};

// A radio button's "click": it became checked, by the user or by the program.
void OnRadioClick(QRadioButton* radio, QObject* context, const std::function<void()>& handler);
// A list's "click" on the line already chosen: a mouse click that leaves the current line as it was
// chooses it again (a click that moves the current line is told by currentRowChanged).
void OnChosenLineClick(QListWidget* list, const std::function<void()>& handler);
