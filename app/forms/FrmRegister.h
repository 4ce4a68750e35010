// The registration window: the list of the user's crosses by serial number. Entering a serial
// addresses that cross with a clock frame and a closing frame and records whether it answered;
// the lists are kept in Register\RegisterMast.txt and Register\RegisterSlave.txt.
#pragma once

#include "ProgramTypes.h"
#include "SendRoad.h"
#include "Serials.h"

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPushButton;
class TImage;
class TNextGrid;
class TPanel;
class QGroupBox;

namespace Registration {

// The registration files, relative to the program folder.
inline const QString MasterFile = QStringLiteral("Register\\RegisterMast.txt");
inline const QString SlaveFile = QStringLiteral("Register\\RegisterSlave.txt");
// The address every cross listens to.
inline const QByteArray& BroadcastAddress = Serials::Broadcast;

// The serial from the three entry boxes: part1 + part2 + "-" + part3. It goes into the list, and
// on to the cross as 8-bit text, only when Serials::IsValid takes it.
QString SerialFromParts(const QString& part1, const QString& part2, const QString& part3);

// The key-press filters of the entry boxes: the key as it goes on, or 0 when rejected.
// Backspace is 8.
char16_t FilterFirstBox(char16_t key);  // backspace, digits, letters (shown upper case)
char16_t FilterSecondBox(char16_t key); // backspace, digits
char16_t FilterThirdBox(char16_t key);  // every key

} // namespace Registration

class TfrmRegisterWnd : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmRegisterWnd(QWidget* parent = nullptr);
    ~TfrmRegisterWnd() override;

    // --- components ---
    // Null until the constructor makes them: the event filter runs while it does.
    QGroupBox* GroupBox1 = nullptr; // master group, hidden
    TPanel* Panel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* Button1 = nullptr;
    TNextGrid* NextGrid1 = nullptr;
    QGroupBox* GroupBox2 = nullptr; // slave group
    TPanel* Panel2 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QPushButton* Button2 = nullptr;
    TImage* img1 = nullptr; // invisible double-click spot
    TNextGrid* NextGrid2 = nullptr;

    // Grid columns.
    enum Column { ColNumber = 0, ColSerial = 1, ColProgress = 2, ColState = 3, ColResend = 4, ColDelete = 5 };

    // --- handlers ---
    void FormShow();
    // Key filters: Key is the typed character (8 backspace); set to 0 it is discarded.
    void Edit1KeyPress(char16_t& Key);
    void Edit2KeyPress(char16_t& Key);
    void Edit3KeyPress(char16_t& Key);
    void Edit4KeyPress(char16_t& Key);
    void Edit5KeyPress(char16_t& Key);
    void Edit6KeyPress(char16_t& Key);
    void Edit1Change();
    void Edit2Change();
    void Edit4Change();
    void Edit5Change();
    void Button1Click();
    void Button2Click();
    void NextGrid1CellClick(int ACol, int ARow);
    void NextGrid2CellClick(int ACol, int ARow);
    void img1DblClick();
    void RegisterMasterSN(const QByteArray& SN);
    void RegisterSlaveSN(const QByteArray& SN);
    // The system close: refused (false) while a send sequence runs; otherwise both lists are saved.
    // A list that cannot be saved is reported and stays in the window (not reloaded from its file at
    // the next showing), so that the next close tries again; the window closes all the same. A list
    // whose file could not be read is read again first and never replaced unread.
    bool WMClose();
    // The lists hold rows that are not in their files (a save failed, or a file could not be read).
    bool HasUnsavedRows() const;
    // The program ends: such rows are saved now where they can be; what cannot be is reported.
    void SaveBeforeExit();

    // --- seams (the start-up sets the real ones; tests replace them) ---
    // How its frames go to the crosses (the start-up binds it to the main window's link).
    CrossWriter Writer;
    // The Yes/No question before the master row goes ("No" the default); true for Yes.
    std::function<bool(const QString& text, const QString& caption)> AskQuestion;
    // A notice of a file that could not be read or saved (by default a message box).
    std::function<void(const QString& message)> ReportError;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // While another window's send runs: tells the user so (true) and nothing is listed or sent.
    bool refuseWhileSending();
    bool AddSerialToGrid(const QString& serial, TNextGrid* Grid);
    void MarkRegisterResult(int Row, bool Success, TNextGrid* Grid);
    // Registers a serial with the window transparent, so that the progress window is seen.
    void RegisterWhileTransparent(const QByteArray& SN, bool master);
    // The same for a serial typed into the boxes, which are then emptied.
    void RegisterFromEntry(const QByteArray& SN, bool master);
    void ResendRow(TNextGrid* Grid, int Row, bool master);
    // Saves CrossConfig.ini; a failure is reported.
    void SaveSettings();
    void report(const QString& message);
    void backspaceToPrevious(QLineEdit* empty, QLineEdit* previous);

    // List 0 is the master list, 1 the slaves'.
    TNextGrid* listGrid(int list) const;
    static QString listFile(int list);
    // Reads a list's file into its grid; when the file could not be read before, the rows here are
    // put into what it holds. False with the reason when it cannot be read (it stays unread).
    bool ReadList(int list, QString* error);
    // Saves both lists; the problems, one per list not saved.
    QStringList SaveLists();
    void forgetRow(int list, int row);

    // Per list: its last save failed, so the rows here are newer than the file; its file exists
    // but could not be read, so it must not be replaced before it is; the serials (upper case)
    // deleted here meanwhile.
    bool FUnsaved[2] = {false, false};
    bool FUnread[2] = {false, false};
    QSet<QString> FDeletedUnread[2];
    // Rows were added, deleted or marked since the file was last read (it matters while unread).
    bool FEditedUnread[2] = {false, false};
};

// The one registration window, set while it exists.
extern TfrmRegisterWnd* frmRegisterWnd;
