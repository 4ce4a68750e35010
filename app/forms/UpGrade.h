// The upgrade dialog: reads the registered crosses' hardware versions, unpacks an upgrade package
// and shows the firmware version it offers per model, then transfers firmware and animations to the
// checked crosses, installs the animations' previews and list lines, and has the program restart.
// Its texts are fixed English sentences; it is not translated.
#pragma once

#include "ProgramTypes.h"
#include "SendRoad.h"
#include "UpgradePackage.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QFileDialog;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QShowEvent;
class TNextGrid;

class TfrmUpgrade : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmUpgrade(QWidget* parent = nullptr);

    // Grid columns.
    static constexpr int ColChecked = 0;
    static constexpr int ColSerial = 1;
    static constexpr int ColCrossVersion = 2;
    static constexpr int ColPackageVersion = 3;

    // How many times a block is tried (each try is one WriteToLed with its own five tries).
    static constexpr int BlockTries = 3;
    // The pauses: after the upgrade command, and at the end of LOAD.
    static constexpr std::uint32_t AfterUpgradeCommandMs = 8000;
    static constexpr std::uint32_t AfterLoadMs = 5000;

    // The dialog's fixed messages.
    static inline const QString UpgradeFailedText = QStringLiteral("UPGRADE FAILED. PLEASE TRY AGAIN!");
    static inline const QString AnimationFailedText =
        QStringLiteral("UPGRADE ANIMATION FAILED. PLEASE TRY AGAIN!");
    static inline const QString LatestVersionText =
        QStringLiteral("THE CURRENT VERSION IS THE LATEST VERSION . ");
    static inline const QString CompleteText = QStringLiteral("THE UPGRADE IS COMPLETE!");
    static inline const QString TurnOffText =
        QStringLiteral("TO TURN OFF THE SOFTWARE IN ORDER TO CONTINUE THE UPGRADE.");
    // Said after a package that cannot be used; the reason goes before it.
    static inline const QString NothingUnpackedText =
        QStringLiteral("Nothing of it was unpacked; the package unpacked before is unchanged.");

    // --- components ---
    QGroupBox* grp1;
    QPushButton* btn1;
    TNextGrid* NextGrid1;
    QGroupBox* grp2;
    QPushButton* btn2;
    QLineEdit* Edit1;
    QPushButton* btn3;
    QProgressBar* pb1;
    QFileDialog* dlgOpen1;

    // --- public fields ---
    bool UpGradeRestar = false;
    QString Param;
    QString SendAnimaList;
    QString SendAnimaBeginIDList;
    QString SendAnimaMulLanguageIDList;
    QString SendAnimaMulLanguageOffsetList;
    bool OnlyUpSoft = false;

    // What a package may hold (tests make the limits small).
    UpgradePackage::UnpackLimits PackageLimits;

    // True while CHECK, UPGRADE MY VERSION or LOAD runs: then nothing else in the dialog starts,
    // and the dialog cannot be closed.
    bool Busy() const { return FBusy; }

    // Refused while an operation runs: a transfer must not go on behind a hidden dialog.
    void reject() override;

    // --- handlers ---
    void FormShow();
    void btn1Click();
    void btn2Click();
    void Edit1Change();
    void btn3Click();
    void NextGrid1Change();

    // --- seams (the start-up binds them to the main window; tests replace them) ---
    // How its frames go to the crosses, the blocks included (bound to the main window's link).
    CrossWriter Writer;
    // How often the sign has gone away so far (the link's count): a cross's transfer that saw it go
    // fails, since a sign that restarted meanwhile would hold an image without its first blocks.
    std::function<std::uint64_t()> SignLosses;
    // A simple message box with an OK button.
    std::function<void(const QString& text)> ShowMessage;
    // The package chosen (by default in dlgOpen1, ChoosePackageInDialog); empty when cancelled.
    std::function<QString()> ChoosePackage;
    // Sets the main window's RestartProgram.
    std::function<void()> RequestRestart;
    // Tells the application to end (by default QCoreApplication::quit).
    std::function<void()> Terminate;

    // Lets the user choose a package in dlgOpen1, which opens in the folder a package was last
    // chosen from, else in the home folder. Empty when cancelled.
    QString ChoosePackageInDialog();

    // Sends one command of the dialog's own (TCmd_Over, TCmd_ShowHardVersion, TCmd_UpgradeFirmware)
    // to a cross, with argument 0. True when the cross acknowledged it.
    bool SendOwnCommand(TProgramSendCmd Cmd, const QString& SN);

    // FileFrames := the file in blocks of BlockSize (emptied and its memory freed first; nothing
    // is read unless the name holds ".BIN" or ".TXTBIN", letter case ignored). False when the file
    // cannot be read, is no regular file, changes while it is read, or is larger than MaxSize
    // (then nothing of it is read).
    static bool ReadFileFrames(const QString& FileName, int BlockSize,
                               qint64 MaxSize = UpgradePackage::UnpackLimits{}.maxEntrySize);
    // Loads the model's image from the package into FileFrames and returns its version, setting
    // TransferFileSize; 0 when there is no image, its version bytes are no number, or it cannot be
    // read.
    static double FindFirmwareVersion(const QString& Model, const QString& PackageFolder);
    // Loads an animation-data file into FileFrames (238-byte blocks) and sets TransferFileSize.
    static void ReadAnimationFile(const QString& FileName);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    class RunGuard;
    enum class LoadOutcome { Latest, Complete, FirmwareFailed, AnimationFailed, ListFileError, PackageError };
    void check();
    void unpack();
    void runLoad();
    // Runs a handler's work; an exception (no memory, above all) is reported, and the dialog stays
    // usable, instead of ending the program.
    void runReported(void (TfrmUpgrade::*work)());
    // Buttons, edit box and grid as the state allows.
    void updateControls();
    LoadOutcome load(QString* error);
    // The sign went away since the count `since` was taken.
    bool signLostSince(std::uint64_t since) const { return SignLosses && SignLosses() != since; }
    bool installAnimation(const QString& packageFolder, const QString& folderName, const QString& model,
                          const QString& SN, LoadOutcome* failure, QString* error);
    bool installListLines(const QString& packageFolder, const QString& folderName, QString* error);
    void message(const QString& text);
    // Keeps a note for the end of LOAD; the same note twice (one per cross) is kept once.
    void addNote(const QString& note);

    // The folder the last package was chosen from.
    QString FLastPackageFolder;
    // The registration lines read at the last opening, used when the file is gone.
    QStringList FRegisterLines;
    bool FBusy = false;
    // A completed LOAD ends the program once the dialog is no longer busy.
    bool FEndAfterRun = false;
    // UPGRADE MY VERSION is offered (after a cross answered CHECK).
    bool FUnpackOffered = false;
    // What of the package could not be installed on this PC (list lines, previews), told after LOAD.
    QStringList FListNotes;
    // The animations LOAD installed on this PC, which have no picture the player can show.
    QStringList FNoPicture;
};

// The one upgrade dialog, set while it exists.
extern TfrmUpgrade* frmUpgrade;
