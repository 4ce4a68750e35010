#include "FrmRegister.h"
#include "NoticeTexts.h"

#include "AppPaths.h"
#include "FileTexts.h"
#include "FrameProtocol.h"
#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
#include "Serials.h"
#include "TextGrid.h"
#include "VclControls.h"
#include "WindowPlacement.h"
#include "dataTypelib.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QValidator>

TfrmRegisterWnd* frmRegisterWnd = nullptr;

// ------------------------------------------------------------------ pure helpers

namespace Registration {

QString SerialFromParts(const QString& part1, const QString& part2, const QString& part3) {
    return part1 + part2 + u'-' + part3;
}

namespace {
bool isDigit(char16_t k) {
    return k >= u'0' && k <= u'9';
}
bool isLetter(char16_t k) {
    return (k >= u'A' && k <= u'Z') || (k >= u'a' && k <= u'z');
}
} // namespace

char16_t FilterFirstBox(char16_t key) {
    return key == 8 || isDigit(key) || isLetter(key) ? key : 0;
}
char16_t FilterSecondBox(char16_t key) {
    return key == 8 || isDigit(key) ? key : 0;
}
char16_t FilterThirdBox(char16_t key) {
    return key;
}

} // namespace Registration

namespace {

using namespace Registration;

// What the first and second boxes hold, also when text is pasted: the first letters and digits in
// upper case, the second digits.
class SerialPartValidator : public QValidator {
  public:
    SerialPartValidator(bool lettersToo, QObject* parent) : QValidator(parent), letters_(lettersToo) {}
    State validate(QString& input, int&) const override {
        if (letters_) input = input.toUpper();
        for (const QChar c : input) {
            const char16_t k = c.unicode();
            if ((letters_ ? FilterFirstBox(k) : FilterSecondBox(k)) == 0 || k == 8) return Invalid;
        }
        return Acceptable;
    }

  private:
    bool letters_;
};

QIcon disc(const QColor& color, const QString& mark = QString()) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 14, 14);
    if (!mark.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, mark);
    }
    return QIcon(pixmap);
}

TNextGrid* makeGrid(QWidget* parent, const char* name) {
    auto* grid = new TNextGrid(parent);
    grid->setObjectName(QLatin1String(name));
    using K = TNextGrid::ColumnKind;
    grid->AddColumn(K::Increment, QStringLiteral("#"), 20);
    grid->AddColumn(K::Text, QStringLiteral("SN"), 100);
    grid->AddColumn(K::Progress, QString(), 40, false);
    grid->AddColumn(K::Image, QString(), 24);
    grid->AddColumn(K::Image, QString(), 24);
    grid->AddColumn(K::Image, QString(), 24);
    // State: 0 not registered, 1 registered. Actions: 0 re-send, 1 delete.
    const QList<QIcon> state = {disc(QColor(0xB0, 0xB0, 0xB0)),
                                disc(QColor(0x20, 0xA0, 0x40), QStringLiteral("\u2713"))};
    const QList<QIcon> actions = {disc(QColor(0x30, 0x70, 0xD0), QStringLiteral("\u21BB")),
                                  disc(QColor(0xD0, 0x30, 0x30), QStringLiteral("\u00D7"))};
    grid->SetColumnImages(TfrmRegisterWnd::ColState, state);
    grid->SetColumnImages(TfrmRegisterWnd::ColResend, actions);
    grid->SetColumnImages(TfrmRegisterWnd::ColDelete, actions);
    return grid;
}

QString registerFile(const QString& relative) {
    return AppPaths::resolveUser(relative);
}

} // namespace

// ------------------------------------------------------------------ window

TfrmRegisterWnd::TfrmRegisterWnd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmRegisterWnd"));
    setWindowTitle(QStringLiteral("Register"));
    setModal(false);

    // Both groups alike: an entry panel (three boxes and OK) above the list.
    auto buildGroup = [this](const char* groupName, const QString& title, const char* panelName,
                             const char* editNames[3], const char* buttonName, const char* gridName,
                             TPanel*& panel, QLineEdit*(&edits)[3], QPushButton*& ok, TNextGrid*& grid) {
        auto* group = new QGroupBox(title, this);
        group->setObjectName(QLatin1String(groupName));
        group->setGeometry(0, 0, 374, 200);
        panel = new TPanel(group);
        panel->setObjectName(QLatin1String(panelName));
        panel->setGeometry(2, 16, 370, 42);
        const int widths[3] = {40, 50, 64};
        const int lengths[3] = {2, 3, 4};
        int x = 8;
        for (int i = 0; i < 3; ++i) {
            edits[i] = new QLineEdit(panel);
            edits[i]->setObjectName(QLatin1String(editNames[i]));
            edits[i]->setAlignment(Qt::AlignCenter);
            edits[i]->setMaxLength(lengths[i]);
            edits[i]->setGeometry(x, 10, widths[i], 22);
            edits[i]->installEventFilter(this);
            x += widths[i] + 14;
        }
        edits[0]->setValidator(new SerialPartValidator(true, edits[0]));
        edits[1]->setValidator(new SerialPartValidator(false, edits[1]));
        ok = new QPushButton(QStringLiteral("OK"), panel);
        ok->setObjectName(QLatin1String(buttonName));
        ok->setGeometry(x + 8, 8, 75, 25);
        grid = makeGrid(group, gridName);
        grid->setGeometry(2, 60, 370, 138);
        return group;
    };
    static const char* masterEdits[3] = {"Edit1", "Edit2", "Edit3"};
    static const char* slaveEdits[3] = {"Edit4", "Edit5", "Edit6"};
    QLineEdit* master[3];
    QLineEdit* slave[3];
    GroupBox1 = buildGroup("GroupBox1", QStringLiteral("Master"), "Panel1", masterEdits, "Button1",
                           "NextGrid1", Panel1, master, Button1, NextGrid1);
    GroupBox2 = buildGroup("GroupBox2", QStringLiteral("Slave"), "Panel2", slaveEdits, "Button2", "NextGrid2",
                           Panel2, slave, Button2, NextGrid2);
    Edit1 = master[0], Edit2 = master[1], Edit3 = master[2];
    Edit4 = slave[0], Edit5 = slave[1], Edit6 = slave[2];
    // The master group exists for its list only; the user registers slaves.
    GroupBox1->hide();

    img1 = new TImage(Panel2);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setGeometry(320, 6, 50, 30);
    img1->installEventFilter(this);

    // Sized to the visible group alone.
    setFixedSize(374, 200);

    connect(Edit1, &QLineEdit::textChanged, this, &TfrmRegisterWnd::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TfrmRegisterWnd::Edit2Change);
    connect(Edit4, &QLineEdit::textChanged, this, &TfrmRegisterWnd::Edit4Change);
    connect(Edit5, &QLineEdit::textChanged, this, &TfrmRegisterWnd::Edit5Change);
    connect(Button1, &QPushButton::clicked, this, &TfrmRegisterWnd::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmRegisterWnd::Button2Click);
    connect(NextGrid1, &TNextGrid::CellClick, this, &TfrmRegisterWnd::NextGrid1CellClick);
    connect(NextGrid2, &TNextGrid::CellClick, this, &TfrmRegisterWnd::NextGrid2CellClick);

    AskQuestion = [this](const QString& text, const QString& caption) {
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    ReportError = [this](const QString& message) { QMessageBox::critical(this, windowTitle(), message); };
}

TfrmRegisterWnd::~TfrmRegisterWnd() {
    if (frmRegisterWnd == this) frmRegisterWnd = nullptr;
}

void TfrmRegisterWnd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (QWidget* owner = parentWidget()) WindowPlacement::Centre(this, owner);
    setWindowOpacity(1.0);
    FormShow();
}

// ------------------------------------------------------------------ lists

TNextGrid* TfrmRegisterWnd::listGrid(int list) const {
    return list == 0 ? NextGrid1 : NextGrid2;
}

QString TfrmRegisterWnd::listFile(int list) {
    return registerFile(list == 0 ? MasterFile : SlaveFile);
}

bool TfrmRegisterWnd::ReadList(int list, QString* error) {
    TNextGrid* grid = listGrid(list);
    const QString path = listFile(list);
    // Taken without opening: a file that cannot be opened must come to the reader, which says why.
    const QFileInfo info(path);
    // A file of the byte-order mark alone (or less) is an empty list: the rows in memory stay.
    if (!info.exists() || info.size() <= 4) {
        FUnread[list] = FEditedUnread[list] = false;
        FDeletedUnread[list].clear();
        return true;
    }
    QList<QStringList> rows;
    if (!TextGridFormat::ReadFile(path, &rows, error)) {
        FUnread[list] = true;
        return false;
    }
    if (FUnread[list]) {
        // The rows here are what the user did while the file could not be read: the file's rows
        // come first, as the row here for a serial on both, less the rows deleted here; then the
        // crosses entered here.
        const QList<QStringList> here = grid->Rows();
        const auto find = [](const QList<QStringList>& in, const QString& serial) {
            for (qsizetype r = 0; r < in.size(); ++r)
                if (in[r].value(ColSerial).compare(serial, Qt::CaseInsensitive) == 0) return r;
            return qsizetype{-1};
        };
        QList<QStringList> merged;
        for (const QStringList& row : rows) {
            const QString serial = row.value(ColSerial);
            if (FDeletedUnread[list].contains(serial.toUpper())) continue;
            const qsizetype mine = find(here, serial);
            merged.append(mine >= 0 ? here[mine] : row);
        }
        for (const QStringList& row : here)
            if (find(rows, row.value(ColSerial)) < 0) merged.append(row);
        rows = merged;
    }
    grid->SetRows(rows);
    FUnread[list] = FEditedUnread[list] = false;
    FDeletedUnread[list].clear();
    return true;
}

void TfrmRegisterWnd::FormShow() {
    for (int i = 0; i < 2; ++i) {
        // Rows that could not be saved are newer than the file: they stay until a save succeeds.
        // A file that could not be read is tried again, and what was done here is put into it.
        if (FUnsaved[i] && !FUnread[i]) continue;
        QString error;
        if (!ReadList(i, &error)) report(error + u'\n' + NoticeTexts::Text(NoticeTexts::RegisterAddedLater));
    }
}

QStringList TfrmRegisterWnd::SaveLists() {
    // The folder is made at start-up; made again here so that a removed folder does not lose the lists.
    QStringList problems;
    if (const QString folder = AppPaths::makeFolder(QFileInfo(listFile(0)).absolutePath()); !folder.isEmpty())
        problems << folder;
    for (int i = 0; i < 2; ++i) {
        const QString path = listFile(i);
        QString error;
        // A file that could not be read is read again first: it is never replaced unread.
        if (FUnread[i] && !ReadList(i, &error)) {
            const QString notReplaced = NoticeTexts::Text(NoticeTexts::RegisterNotReplaced);
            problems << error + u'\n' + notReplaced.arg(QDir::toNativeSeparators(path));
            continue;
        }
        if (listGrid(i)->SaveToTextFile(path, &error)) {
            FUnsaved[i] = false;
            continue;
        }
        FUnsaved[i] = true;
        problems << error;
    }
    return problems;
}

bool TfrmRegisterWnd::HasUnsavedRows() const {
    for (int i = 0; i < 2; ++i)
        if (FUnsaved[i] || (FUnread[i] && FEditedUnread[i])) return true;
    return false;
}

void TfrmRegisterWnd::SaveBeforeExit() {
    if (!HasUnsavedRows()) return;
    const QStringList problems = SaveLists();
    if (!problems.isEmpty())
        report(problems.join(QLatin1Char('\n')) + u'\n' +
               NoticeTexts::Text(NoticeTexts::RegisterEntriesLost));
}

bool TfrmRegisterWnd::WMClose() {
    if (SendInProgress) return false;
    const QStringList problems = SaveLists();
    if (!problems.isEmpty())
        report(problems.join(QLatin1Char('\n')) + QLatin1Char('\n') +
               FileTexts::Text(FileTexts::ListKeptInWindow));
    return true;
}

void TfrmRegisterWnd::done(int result) {
    // Every way of closing (the close box, Escape) ends here.
    if (!WMClose()) return;
    QDialog::done(result);
}

bool TfrmRegisterWnd::AddSerialToGrid(const QString& serial, TNextGrid* Grid) {
    for (TNextGrid* listed : {NextGrid1, NextGrid2}) {
        const int row = listed->FindText(ColSerial, serial, Qt::CaseInsensitive, true);
        if (row >= 0) {
            listed->SetSelectedRow(row);
            return false;
        }
        if (!Serials::IsValid(serial)) return false;
    }
    const int row = Grid->AddRow();
    FEditedUnread[Grid == NextGrid1 ? 0 : 1] = true;
    Grid->SetCellAsString(ColSerial, row, serial);
    Grid->SetCellAsInteger(ColProgress, row, 0);
    Grid->SetCellAsInteger(ColState, row, 0);
    Grid->SetCellAsInteger(ColResend, row, 0);
    Grid->SetCellAsInteger(ColDelete, row, 1);
    return true;
}

void TfrmRegisterWnd::SaveSettings() {
    QString error;
    if (!IniCrossConfigOptions.SaveToFile(CrossConfigFileName(), &error))
        report(error + u'\n' + NoticeTexts::Text(NoticeTexts::MasterKeptForRun));
}

void TfrmRegisterWnd::report(const QString& message) {
    if (ReportError) ReportError(message);
}

void TfrmRegisterWnd::MarkRegisterResult(int Row, bool Success, TNextGrid* Grid) {
    if (Row < 0 || Row >= Grid->RowCount()) return;
    const QString serial = Grid->CellAsString(ColSerial, Row);
    Grid->SetCellAsInteger(ColState, Row, Success ? 1 : 0);
    FEditedUnread[Grid == NextGrid1 ? 0 : 1] = true;
    if (!Success) return;
    // The first row of the list is the master cross, for the slave list as for the master's. A
    // list whose file could not be read is not the whole list: it is read again first, and while
    // it cannot be, its first row here is no reason to change the master cross.
    const int list = Grid == NextGrid1 ? 0 : 1;
    QString error;
    if (FUnread[list] && !ReadList(list, &error)) return;
    Grid->BeginUpdate();
    IniCrossConfigOptions.setMasterCrossValue(Grid->CellAsString(ColSerial, 0));
    Grid->EndUpdate();
    SaveSettings();
}

// ------------------------------------------------------------------ senders

void TfrmRegisterWnd::RegisterSlaveSN(const QByteArray& SN) {
    bool success = false;
    {
        const CrossWriter::Sequence sending(Writer, ReportError);
        if (!sending.Started()) return; // another send sequence is running: told
        if (SN == OfflineMasterSerial) {
            success = true; // the offline cross: nothing goes out
        } else if (Writer.Write({TProgramSendCmd::TCmd_SyncTime, SN})) {
            success = Writer.Write({TProgramSendCmd::TCmd_Over, SN});
        }
    }
    MarkRegisterResult(NextGrid2->FindText(ColSerial, QString::fromLatin1(SN), Qt::CaseInsensitive), success,
                       NextGrid2);
}

void TfrmRegisterWnd::RegisterMasterSN(const QByteArray& SN) {
    bool success = false;
    {
        const CrossWriter::Sequence sending(Writer, ReportError);
        if (!sending.Started()) return; // another send sequence is running: told
        success = SN == OfflineMasterSerial || Writer.Write({TProgramSendCmd::TCmd_SyncTime, SN});
        if (success) {
            IniCrossConfigOptions.setMasterCrossValue(QString::fromLatin1(SN));
            SaveSettings();
        }
    }
    MarkRegisterResult(NextGrid1->FindText(ColSerial, QString::fromLatin1(SN), Qt::CaseInsensitive), success,
                       NextGrid1);
}

void TfrmRegisterWnd::img1DblClick() {
    const CrossWriter::Sequence sending(Writer, ReportError);
    if (!sending.Started()) return; // another send sequence is running: told
    Writer.Write(
        {TProgramSendCmd::TCmd_ShowSNAndSoftVersion, BroadcastAddress}); // every cross shows its serial
}

void TfrmRegisterWnd::RegisterWhileTransparent(const QByteArray& SN, bool master) {
    // While the window waits for the crosses it is fully transparent, and the progress window is seen.
    setWindowOpacity(0.0);
    if (master)
        RegisterMasterSN(SN);
    else
        RegisterSlaveSN(SN);
    setWindowOpacity(1.0);
    if (frmTipsWnd) frmTipsWnd->raise();
}

void TfrmRegisterWnd::RegisterFromEntry(const QByteArray& SN, bool master) {
    RegisterWhileTransparent(SN, master);
    if (master)
        Edit1->clear(), Edit2->clear(), Edit3->clear();
    else
        Edit4->clear(), Edit5->clear(), Edit6->clear();
}

bool TfrmRegisterWnd::refuseWhileSending() {
    // The window is not modal when the start-up opens it: a send of another window may be under way,
    // and a row added now would stay unregistered with nothing sent for it.
    return CrossWriter::RefuseWhileSending(ReportError);
}

void TfrmRegisterWnd::Button1Click() {
    if (NextGrid1->RowCount() > 0) return; // one master at most
    if (refuseWhileSending()) return;
    const QString SN = SerialFromParts(Edit1->text(), Edit2->text(), Edit3->text());
    if (!AddSerialToGrid(SN, NextGrid1)) return;
    RegisterFromEntry(SN.toLatin1(), true);
}

void TfrmRegisterWnd::Button2Click() {
    if (refuseWhileSending()) return;
    const QString SN = SerialFromParts(Edit4->text(), Edit5->text(), Edit6->text());
    if (!AddSerialToGrid(SN, NextGrid2)) return;
    RegisterFromEntry(SN.toLatin1(), false);
}

void TfrmRegisterWnd::ResendRow(TNextGrid* Grid, int Row, bool master) {
    if (refuseWhileSending()) return;
    // A row read from a list file may hold what is no serial number; as bytes, a character outside
    // the 8-bit set would become "?" and the frame would go to another address. Nothing goes out,
    // and the user is told.
    const QString serial = Grid->CellAsString(ColSerial, Row);
    if (const SendResult address = CrossWriter::CheckAddress(serial); !address.Ok) {
        report(address.Error);
        return;
    }
    RegisterWhileTransparent(serial.toLatin1(), master);
}

void TfrmRegisterWnd::forgetRow(int list, int row) {
    // While the file is unread the row may still be in it: it must not come back from there.
    if (FUnread[list]) FDeletedUnread[list].insert(listGrid(list)->CellAsString(ColSerial, row).toUpper());
    listGrid(list)->DeleteRow(row);
    FEditedUnread[list] = true;
}

void TfrmRegisterWnd::NextGrid1CellClick(int ACol, int ARow) {
    if (ARow < 0 || ARow >= NextGrid1->RowCount()) return;
    if (ACol == ColDelete) {
        if (!AskQuestion || !AskQuestion(DeleteALL, SystemMSG)) return;
        forgetRow(0, ARow);
        IniCrossConfigOptions.setMasterCrossValue(QString());
        SaveSettings();
    } else if (ACol == ColResend) {
        ResendRow(NextGrid1, ARow, true);
    }
}

void TfrmRegisterWnd::NextGrid2CellClick(int ACol, int ARow) {
    if (ARow < 0 || ARow >= NextGrid2->RowCount()) return;
    if (ACol == ColDelete)
        forgetRow(1, ARow);
    else if (ACol == ColResend)
        ResendRow(NextGrid2, ARow, false);
}

// ------------------------------------------------------------------ entry boxes

void TfrmRegisterWnd::Edit1KeyPress(char16_t& Key) {
    Key = FilterFirstBox(Key);
}
void TfrmRegisterWnd::Edit4KeyPress(char16_t& Key) {
    Key = FilterFirstBox(Key);
}

void TfrmRegisterWnd::backspaceToPrevious(QLineEdit* empty, QLineEdit* previous) {
    if (!empty->text().isEmpty()) return;
    previous->setFocus();
    previous->deselect();
    previous->setCursorPosition(static_cast<int>(previous->text().size()));
}

void TfrmRegisterWnd::Edit2KeyPress(char16_t& Key) {
    Key = FilterSecondBox(Key);
    if (Key == 8) backspaceToPrevious(Edit2, Edit1);
}
void TfrmRegisterWnd::Edit5KeyPress(char16_t& Key) {
    Key = FilterSecondBox(Key);
    if (Key == 8) backspaceToPrevious(Edit5, Edit4);
}
void TfrmRegisterWnd::Edit3KeyPress(char16_t& Key) {
    Key = FilterThirdBox(Key);
    if (Key == 8) backspaceToPrevious(Edit3, Edit2);
}
void TfrmRegisterWnd::Edit6KeyPress(char16_t& Key) {
    Key = FilterThirdBox(Key);
    if (Key == 8) backspaceToPrevious(Edit6, Edit5);
}

void TfrmRegisterWnd::Edit1Change() {
    if (Edit1->text().size() == 2) Edit2->setFocus();
}
void TfrmRegisterWnd::Edit2Change() {
    if (Edit2->text().size() == 3) Edit3->setFocus();
}
void TfrmRegisterWnd::Edit4Change() {
    if (Edit4->text().size() == 2) Edit5->setFocus();
}
void TfrmRegisterWnd::Edit5Change() {
    if (Edit5->text().size() == 3) Edit6->setFocus();
}

bool TfrmRegisterWnd::eventFilter(QObject* watched, QEvent* event) {
    if (img1 && watched == img1 && event->type() == QEvent::MouseButtonDblClick) {
        img1DblClick();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Only character keys go through the filters; cursor and editing keys pass as they are.
    char16_t ch = key->key() == Qt::Key_Backspace ? char16_t(8)
                  : key->text().isEmpty()         ? char16_t(0)
                                                  : key->text()[0].unicode();
    // Tab and Shift+Tab move the focus between the boxes and Escape closes the window, from whichever
    // box the cursor is in; they are no input for the filters.
    const int code = key->key();
    if (ch == 0 || code == Qt::Key_Delete || code == Qt::Key_Tab || code == Qt::Key_Backtab ||
        code == Qt::Key_Escape)
        return QDialog::eventFilter(watched, event);
    if (watched == Edit1)
        Edit1KeyPress(ch);
    else if (watched == Edit2)
        Edit2KeyPress(ch);
    else if (watched == Edit3)
        Edit3KeyPress(ch);
    else if (watched == Edit4)
        Edit4KeyPress(ch);
    else if (watched == Edit5)
        Edit5KeyPress(ch);
    else if (watched == Edit6)
        Edit6KeyPress(ch);
    else
        return QDialog::eventFilter(watched, event);
    if (ch == 0) return true; // discarded
    return QDialog::eventFilter(watched, event);
}
