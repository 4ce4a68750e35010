// The main window: three areas (the live preview with the program buttons, the item kind
// buttons with the editor frame, the program list), the Tools menu and its actions, the start-up
// check, and the link and writer that every window sends through.
#pragma once

#include "AppPaths.h"
#include "ProgramTypes.h"
#include "SendRoad.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QFileDialog;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
class CrossHidLink;
class HidController;
class HidDevice;
class TAction;
class TCrossLed;
class TFLCrossImage;
class TcxGroupBox;
class TFrame;
class TProgramList;
class TImage;
class TPanel;
class QAction;
class TDataClass;
struct QMetaObject;

class TMainFrm : public QMainWindow {
    Q_OBJECT
  public:
    explicit TMainFrm(QWidget* parent = nullptr);
    ~TMainFrm() override;

    // --- components, named as the language files address them ---
    TPanel* pnlBackGround = nullptr;
    TcxGroupBox* Area_A = nullptr;
    TcxGroupBox* Area_B = nullptr;
    TcxGroupBox* Area_C = nullptr;
    // Area A
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn3 = nullptr;
    TCrossLed* crsld1 = nullptr;
    TFLCrossImage* ShockwaveFlash1 = nullptr;
    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TPanel* Panel3 = nullptr;
    TPanel* Panel4 = nullptr;
    TImage* imglogo = nullptr;
    // Area B
    TPanel* pnl13 = nullptr;
    TPanel* pnl1 = nullptr;
    QPushButton* btnfunc1 = nullptr;
    QPushButton* btnfunc2 = nullptr;
    QPushButton* btnfunc3 = nullptr;
    QPushButton* btnfunc4 = nullptr;
    QPushButton* btnfunc5 = nullptr;
    QPushButton* btnfunc6 = nullptr;
    TPanel* pnl2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    // Area C
    TPanel* pnl3 = nullptr;
    QListWidget* chklst1 = nullptr;
    QPushButton* btnlist1 = nullptr;
    QPushButton* btnlist2 = nullptr;
    QPushButton* btnlist3 = nullptr;
    QPushButton* btnlist4 = nullptr;
    QPushButton* btnlist5 = nullptr;
    QPushButton* btnlist6 = nullptr;
    // Non-visual components
    QObject* actmgr1 = nullptr;
    TAction* actRegisteration = nullptr;
    TAction* actBrightness = nullptr;
    TAction* actContour = nullptr;
    TAction* actworkingHour = nullptr;
    TAction* actSetTime = nullptr;
    TAction* actPort = nullptr;
    TAction* actFAQ = nullptr;
    TAction* actUpgrade = nullptr;
    TAction* actContact = nullptr;
    TAction* actExit = nullptr;
    QMenuBar* mm1 = nullptr;
    QMenu* Tools = nullptr;
    QAction* actRegisteration1 = nullptr;
    QAction* actBrightness1 = nullptr;
    QAction* actContour1 = nullptr;
    QAction* actworkingHour1 = nullptr;
    QAction* actSetTime1 = nullptr;
    QAction* actPort1 = nullptr;
    QAction* actFAQ1 = nullptr;
    QAction* actUpgrade1 = nullptr;
    QAction* actContact1 = nullptr;
    QAction* actExit1 = nullptr;
    QAction* Language1 = nullptr;
    QTimer* Timer1 = nullptr;
    // The program file dialogs (filter "*.db").
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
    // Runs one of the two file dialogs and gives the chosen path, empty when the user cancels
    // (tests replace it; when unset, the dialog runs modally).
    std::function<QString(QFileDialog* Dialog)> RunFileDialog;
    // The sign's USB HID link and its controller, attached by the start-up; the progress and
    // protocol-log windows follow its signals.
    CrossHidLink* HidLink = nullptr;
    // The one writer every sender goes through, on HidLink (set by AttachHidLink).
    CrossWriter Writer;
    HidController* HidCtl = nullptr;

    // --- state ---
    QString FCurrentfrmClassName;
    TFrame* FCurrentfrm = nullptr;
    // Set by the upgrade when the program has to start again; read at shut-down.
    bool RestartProgram = false;

    // --- what other windows and the start-up call ---
    // Applies a language to every language-aware window that exists.
    void SetLanguage(const QString& Lang);

    // Program files. Each lets the user choose a file in SubFolder of the program folder
    // (every caller passes "Data\"). SaveData writes the program list; it returns false after
    // reporting a failed write (a cancel is no failure), and never leaves a half-written file.
    // When an entry cannot be stored as it is (characters the file's code page lacks, a name or
    // a text too long for its fields), it first names the entries and asks; on No it writes
    // nothing and returns false.
    // OpenData replaces the program list, and the brightness and working-hour settings in memory,
    // by the file's content; a file that cannot be read is reported and changes nothing, and
    // OpenData then returns false.
    bool SaveData(const QString& SubFolder);
    bool OpenData(const QString& SubFolder);
    // Appends a copy of the record, its check mark as the record says; no limit on the count.
    void OpenData_AddToList(PCrossProgramData Data);

    // The USB HID link; every window sends through Writer, on it.
    void AttachHidLink(CrossHidLink* link);
    HidDevice* CrossHidDevice() const;

    // --- event handlers ---
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void Timer1Timer();
    void actRegisterationExecute();
    void actBrightnessExecute();
    void actContourExecute();
    void actworkingHourExecute();
    void actSetTimeExecute();
    void actPortExecute();
    void actFAQExecute();
    void actUpgradeExecute();
    void actContactExecute();
    void actExitExecute();
    void Language1Click();
    // COMPLETE MY PROGRAM: confirm the brightness, offer to save, and send the program to the chosen crosses.
    void btnlist6Click();
    // Sends the program list, with the clock and the settings, to every cross in SelectedSNList.
    bool SendProgram();
    // Asked when the window is closed during a send.
    static inline const QString StopSendingQuestion =
        QStringLiteral("A transmission to the cross is under way. Stop it and close the program?");
    // The live preview's end of cycle: the main window ignores it.
    void crsld1ReceiveState(QObject* Sender, bool State);

    // --- the program list and the item editor frame ---
    // The entries of chklst1 and their rules; the chooser and the preview work on it too.
    TProgramList* Program = nullptr;
    // Appends an item (at most TProgramList::MaxItems this way), selects and checks it.
    void AddToList(const TDataClass& data);
    // Copies an editor's values into the record of the entry that the editor frame edits (the
    // entry it was opened for, or the one its add button added); the entry's text stays. With
    // no such entry in the list, nothing changes.
    void FreshList(const TDataClass& data);
    // Hands an item made of these values to the current editor frame of its kind.
    void InitProgram(TProgram Style, const QString& Name, const QString& Content, std::uint8_t Speed,
                     std::uint8_t Delay, bool MiniCrossVisible, TColor MiniCrossColor, TColor TextColor,
                     TProgramFontSizeAAA FontSize, std::int32_t ShowStyle, bool Reversed, bool Checked);
    // Marks kind button n (1-6) green, the others black.
    void ChgBtnColr(int n);
    void btn1Click();
    void btn2Click();
    void btnfunc1Click();
    void btnfunc2Click();
    void btnfunc3Click();
    void btnfunc4Click();
    void btnfunc5Click();
    void btnlist1Click();
    void btnlist2Click();
    void btnlist3Click();
    void btnlist4Click();
    void btnlist5Click();
    void chklst1Click();

    // --- seams (tests replace them; the start-up sets the real ones) ---
    // Opens the registration window without waiting for it.
    std::function<void()> ShowRegisterWindow;
    // Tells the user about an error that stopped a step (by default a message box).
    std::function<void(const QString&)> ReportError;
    // Problems met before the window existed (the user's folder), told with the window's own.
    QList<AppPaths::FolderProblem> StartupProblems;
    // Opens a document with the desktop's program for it (by default QDesktopServices).
    std::function<void(const QString& path)> OpenDocument;
    // COMPLETE MY PROGRAM's dialogs. The brightness dialog, shown modally: true when it closed with OK
    // (left empty, the stored level is sent unconfirmed).
    std::function<bool()> ShowBrightnessDialog;
    // A simple notice with an OK button.
    std::function<void(const QString& Text)> ShowNotice;
    // Lets the user save the program list as a file; the dialog opens in SubFolder of the program folder.
    // False when the save failed (the user has been told); a cancelled dialog is no failure.
    std::function<bool(const QString& SubFolder)> SaveProgramData;
    // Asks a Yes/No question (message box flags: 0x24 "Yes" default, 0x124 "No" default); true
    // for Yes.
    std::function<bool(const QString& Text, const QString& Caption, unsigned Flags)> AskQuestion;
    // A Yes/No question captioned with the "SystemMSG" text, "No" the default: true for Yes.
    bool AskYesNo(const QString& Question) const;
    // The windows that the program list opens; unset while the window does not exist.
    // The cross selection window, modal; returns its result (1 for OK).
    std::function<int()> ShowCrossSnListWnd;
    // The animation chooser, modal.
    std::function<void()> ShowAnimationWnd;
    // The preview window (shown without waiting).
    std::function<QWidget*()> PlayProgramWnd;

  signals:
    // The window was closed by the user or by actExit; the program ends.
    void closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildAreaA();
    void buildAreaB();
    void buildAreaC();
    void buildActionsAndMenu();
    // Fills the hidden animation list and the animation tables; the error, or empty.
    QString loadAnimationList();
    // Applies a language to every window; why its language file could not be read, or empty (a
    // missing file is no problem: the texts keep their current values).
    QString applyLanguage(const QString& Lang);
    void connectProgramList();
    // Empties the program list and disables its area.
    void ClearProgramList();
    // Replaces the editor frame by a new one of FrameClass; false when the new frame could not
    // load its lists (the caller then stops).
    bool ShowItemEditor(const QMetaObject& FrameClass);
    // Frees the editor frame when the entry it edits has left the list: it has nothing to edit.
    void CloseEditorOfRemovedEntry();

    // A send sequence started (true) or ended: the menu entries and buttons that send are
    // disabled while it runs and get their own settings back after it.
    void SequenceRunningChanged(bool running);

    struct HeldSender {
        QPointer<QAction> action;
        QPointer<QPushButton> button;
        bool enabled = true;
    };
    std::vector<HeldSender> sendersHeld_;
    // The user closed the window during a send and stopped it: the window closes when it has ended.
    bool closeWhenSequenceEnds_ = false;
    bool shownOnce_ = false;
};

// The one main window, set while it exists.
extern TMainFrm* MainFrm;

// The language-aware windows that exist, in the order SetLanguage translates them.
QList<QWidget*> LanguageAwareWindows();

// The help document of a language, relative to the program folder; empty for a language
// that has none.
QString FaqDocumentFor(const QString& Lang);

// The window loader: translates one window from the language file of Lang, reads the message
// texts, and gives the preview button the "StartPreview" text.
void ApplyLanguageFile(const QString& Lang, QWidget* Form);
