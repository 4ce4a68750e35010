/*
 * Lets the user check registered crosses and turns the checks into a serial list, a master serial
 * and a synchronisation flag. When the program shows the window, FormShow loads the registration
 * list into NextGrid1, drops rows that cannot be used and restores the checks from the selection
 * file read into NextGrid2. While the user checks rows, NextGrid1Change recomputes the master and
 * what is enabled. Button1Click then publishes the list, writes the selection file and the
 * settings, and closes the window only when both are written. The two unread flags set by FormShow
 * decide what Button1Click may overwrite, so a showing must come before OK.
 */
#include "FrmCrossSnList.h"
#include "NoticeTexts.h"

#include "AppPaths.h"
#include "BoundedList.h"
#include "FileTexts.h"
#include "FrmRegister.h"
#include "IniCrossConfigStaticClass.h"
#include "Serials.h"
#include "TextGrid.h"
#include "VclControls.h"
#include "WindowPlacement.h"
#include "dataTypelib.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

TFrmCrossSnListWnd* FrmCrossSnListWnd = nullptr;

namespace CrossSelection {} // namespace CrossSelection

namespace {

// Both grids get the same six columns, so that a row means the same in either file. The order is
// fixed by its readers: 0 and 1 are ColChecked and ColSerial, and FormShow tests column 3, the
// second of the four added by the loop.
TNextGrid* makeGrid(QWidget* parent, const char* name, int checkWidth, int serialWidth) {
    auto* grid = new TNextGrid(parent);
    grid->setObjectName(QLatin1String(name));
    using K = TNextGrid::ColumnKind;
    grid->AddColumn(K::CheckBox, QString(), checkWidth);
    grid->AddColumn(K::Text, QStringLiteral("SN"), serialWidth);
    // The other four fields of a registration line, carried along unchanged.
    for (int i = 0; i < 4; ++i)
        grid->AddColumn(K::Text, QString(), 40, false);
    return grid;
}

} // namespace

TFrmCrossSnListWnd::TFrmCrossSnListWnd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmCrossSnListWnd"));
    setWindowTitle(QStringLiteral("FrmCrossSnListWnd"));
    setFixedSize(339, 242);

    pnl1 = new TPanel(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setGeometry(0, 0, 339, 87);
    pnl1->setColor(Qt::white);

    lbl2 = new QLabel(QStringLiteral("SELECT THE CROSSES:"), pnl1);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl2->setWordWrap(true);
    lbl2->setGeometry(8, 8, 140, 40);

    lbl3 = new QLabel(pnl1);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    lbl3->setWordWrap(true);
    lbl3->setGeometry(8, 48, 140, 36);

    NextGrid1 = makeGrid(pnl1, "NextGrid1", 20, 78);
    NextGrid1->setGeometry(156, 2, 179, 83);
    NextGrid1->horizontalHeader()->setVisible(false);
    NextGrid1->setShowGrid(false);

    grp1 = new QGroupBox(QStringLiteral("Synchronization"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    grp1->setGeometry(0, 89, 339, 117);
    grp1->setAutoFillBackground(true);
    QPalette white = grp1->palette();
    white.setColor(QPalette::Window, Qt::white);
    grp1->setPalette(white);

    lbl1 = new QLabel(
        QStringLiteral("YOU HAVE CHOSEN MORE THAN ONE CROSS ,WOULD YOU WANT TO SYNCHRONIZE THEM?  "), grp1);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setWordWrap(true);
    lbl1->setGeometry(8, 18, 323, 32);
    // Greyed like rg1 and edt1 below until NextGrid1Change counts more than one checked row.
    lbl1->setEnabled(false);

    rg1 = new TRadioGroup(grp1);
    rg1->setObjectName(QStringLiteral("rg1"));
    rg1->setItems({QStringLiteral("yes"), QStringLiteral("no")});
    rg1->setItemIndex(1);
    rg1->setGeometry(8, 50, 150, 60);
    // Room for both buttons' whole indicators in the group's height.
    rg1->layout()->setContentsMargins(8, 2, 8, 2);
    rg1->setEnabled(false);

    Label1 = new QLabel(QStringLiteral("Master cross:"), grp1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(166, 60, 80, 20);

    edt1 = new QLineEdit(grp1);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt1->setFrame(false);
    edt1->setReadOnly(true);
    edt1->setGeometry(166, 82, 100, 20);
    edt1->setEnabled(false);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(129, 210, 75, 25);

    // Placed outside the client area: it holds the last saved choice, never seen.
    NextGrid2 = makeGrid(this, "NextGrid2", 20, 78);
    NextGrid2->setGeometry(400, 0, 100, 50);
    NextGrid2->hide();

    LabeledEdit1 = new TLabeledEdit(this);
    LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
    LabeledEdit1->EditLabel()->setText(QStringLiteral("Master "));
    LabeledEdit1->edit()->setReadOnly(true);
    LabeledEdit1->hide();

    // Connected after all widgets exist: rg1Click uses edt1, which was not yet created when rg1
    // got its first index above.
    connect(NextGrid1, &TNextGrid::Change, this, &TFrmCrossSnListWnd::NextGrid1Change);
    connect(rg1, &TRadioGroup::itemIndexChanged, this, [this] { rg1Click(); });
    // A click is noted apart from an index change, because FormShow and NextGrid1Change also set
    // the index and that is not the user's choice.
    connect(rg1, &TRadioGroup::itemClicked, this, [this] { FSynchronise.Operated(); });
    connect(Button1, &QPushButton::clicked, this, &TFrmCrossSnListWnd::Button1Click);

    ReportError = [this](const QString& message) { QMessageBox::critical(this, windowTitle(), message); };
}

void TFrmCrossSnListWnd::report(const QString& message) {
    if (ReportError) ReportError(message);
}

// QDialog sends both Escape and a close request here, so while the flag is false neither hides the
// window. accept() does not pass through here, which is how OK still closes it.
void TFrmCrossSnListWnd::reject() {
    if (FEscapeLeaves) QDialog::reject();
}

namespace {
QString notOffered(const QStringList& serials, const QString& file) {
    QStringList quoted;
    for (const QString& s : serials)
        quoted << u'"' + BoundedList::Excerpt(s, 40) + u'"';
    // Both values go in with one arg call: with two calls, a "%2" inside the file path would be
    // taken for a placeholder.
    return BoundedList::Message(NoticeTexts::Text(NoticeTexts::SerialsCannotAddress)
                                    .arg(QDir::toNativeSeparators(file), QString::number(Serials::Length)),
                                quoted);
}
} // namespace

TFrmCrossSnListWnd::~TFrmCrossSnListWnd() {
    if (FrmCrossSnListWnd == this) FrmCrossSnListWnd = nullptr;
}

void TFrmCrossSnListWnd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window system also sends show events, for instance on a restore after minimising;
    // reloading then would throw away the checks the user has made.
    if (event->spontaneous()) return;
    if (QWidget* owner = parentWidget()) WindowPlacement::Centre(this, owner);
    FormShow();
}

void TFrmCrossSnListWnd::FormShow() {
    LabeledEdit1->edit()->setText(IniCrossConfigOptions.MasterCrossValue());

    const QString slaves = AppPaths::resolveUser(Registration::SlaveFile);
    const QString selection = AppPaths::resolveUser(CrossSelection::SelectionFile);
    // Before the first choice there is no selection file: the registered crosses are offered
    // then, all checked, as after a choice saved with no rows. Otherwise a user who has just
    // registered crosses would find none to choose.
    if (QFileInfo::exists(slaves)) {
        // The registration list's first field (its row number) lands in the check column: the
        // cross on line 1 comes up checked.
        QString error;
        FSlavesUnread = !NextGrid1->LoadFromTextFile(slaves, &error);
        if (FSlavesUnread) report(error);
        QStringList skipped;
        // Runs from the last row up, so a deletion shifts only rows already tested; prepend puts
        // the skipped serials back in file order. Rows with "0" in column 3 go without a notice,
        // while those with an unusable serial are reported.
        for (int row = NextGrid1->RowCount() - 1; row >= 0; --row) {
            if (NextGrid1->CellAsString(3, row) == QStringLiteral("0")) {
                NextGrid1->DeleteRow(row);
            } else if (const QString serial = NextGrid1->CellAsString(ColSerial, row);
                       !Serials::IsValid(serial)) {
                skipped.prepend(serial);
                NextGrid1->DeleteRow(row);
            }
        }
        if (!skipped.isEmpty()) report(notOffered(skipped, slaves));
        // Emptied first because a missing selection file is not loaded at all, and the rows of the
        // previous showing would otherwise be taken for the saved choice. A missing file does not
        // count as unread.
        NextGrid2->ClearRows();
        FSelectionUnread = QFileInfo::exists(selection) && !NextGrid2->LoadFromTextFile(selection, &error);
        if (FSelectionUnread) report(error);
        if (NextGrid2->RowCount() > 0) {
            // Matches by serial, not by row number, since the registration list may have changed
            // after the save. The loop only adds checks; a saved serial that is no longer
            // registered matches nothing and drops out.
            for (int chosen = 0; chosen < NextGrid2->RowCount(); ++chosen) {
                if (!NextGrid2->CellAsBoolean(ColChecked, chosen)) continue;
                const QString serial = NextGrid2->CellAsString(ColSerial, chosen);
                for (int row = 0; row < NextGrid1->RowCount(); ++row)
                    if (NextGrid1->CellAsString(ColSerial, row) == serial)
                        NextGrid1->SetCellAsBoolean(ColChecked, row, true);
            }
        } else {
            for (int row = 0; row < NextGrid1->RowCount(); ++row)
                NextGrid1->SetCellAsBoolean(ColChecked, row, true);
        }
    } else {
        FSlavesUnread = false;
    }

    const bool synchronise = IniCrossConfigOptions.MasterCrossEnable();
    // Set after the checks are restored, because NextGrid1Change puts the switch back to "no".
    rg1->setItemIndex(synchronise ? 0 : 1);
    if (synchronise) edt1->setText(IniCrossConfigOptions.MasterCrossValue());
    rg1Click();
    FSynchronise.Shown(synchronise);
}

// Recounts all rows instead of tracking the one that changed. The master is the first checked row
// from the top, not the first one clicked: with rows 1 and 3 checked, the count ends at 2 and
// first holds the serial of row 1. With nothing checked the master becomes empty and OK is
// disabled.
void TFrmCrossSnListWnd::NextGrid1Change(int ACol, int) {
    if (ACol != ColChecked) return;
    int checked = 0;
    QString first;
    for (int row = 0; row < NextGrid1->RowCount(); ++row) {
        if (!NextGrid1->CellAsBoolean(ColChecked, row)) continue;
        if (checked++ == 0) first = NextGrid1->CellAsString(ColSerial, row);
    }
    edt1->setText(first);
    IniCrossConfigOptions.setMasterCrossValue(first); // saved by OK
    // A "yes" does not outlive a change of the checks: the user must give it again for the new set
    // and its master.
    rg1->setItemIndex(1);
    rg1Click();
    const bool several = checked > 1;
    grp1->setEnabled(several);
    rg1->setEnabled(several);
    lbl1->setEnabled(several);
    edt1->setEnabled(several);
    Button1->setEnabled(checked > 0);
}

// Also called directly by FormShow and NextGrid1Change, so that the master box is right without
// relying on a signal from rg1.
void TFrmCrossSnListWnd::rg1Click() {
    edt1->setVisible(rg1->itemIndex() == 0);
}

void TFrmCrossSnListWnd::Button1Click() {
    // Without the registration list the rows are not the registered crosses (none at the first
    // showing): saved, they would replace the owner's choice. OK keeps it and says why.
    if (FSlavesUnread) {
        // OK cannot succeed until another showing has read the list, so Escape has to become a way
        // out.
        FEscapeLeaves = true;
        report(NoticeTexts::Text(NoticeTexts::SelectionKeptListUnread)
                   .arg(QDir::toNativeSeparators(AppPaths::resolveUser(Registration::SlaveFile))));
        return;
    }
    QStringList checked;
    for (int row = 0; row < NextGrid1->RowCount(); ++row)
        if (NextGrid1->CellAsBoolean(ColChecked, row)) checked << NextGrid1->CellAsString(ColSerial, row);
    QStringList skipped;
    // Published before the files are written, so it already holds the new choice if a save below
    // fails and the window stays open.
    SelectedSNList = Serials::Join(checked, &skipped);
    if (!skipped.isEmpty()) report(notOffered(skipped, AppPaths::resolveUser(Registration::SlaveFile)));
    // The switch is greyed until two crosses are checked: shown as the settings hold it (the
    // default while CrossConfig.ini could not be read) and never touched, it is no choice.
    const bool synchronise = rg1->itemIndex() == 0;
    IniCrossConfigOptions.setMasterCrossEnable(synchronise, FSynchronise.IsChange(synchronise));
    const QString selection = AppPaths::resolveUser(CrossSelection::SelectionFile);
    QStringList problems;
    if (const QString folder = AppPaths::makeFolder(QFileInfo(selection).absolutePath()); !folder.isEmpty())
        problems << folder;
    QString error;
    // A selection file that could not be read is never replaced unread: it is read again first.
    if (FSelectionUnread && QFileInfo::exists(selection)) {
        // The rows read are not used; only whether the file can be read now matters. A failure
        // goes into problems, which blocks the write below.
        QList<QStringList> rows;
        if (TextGridFormat::ReadFile(selection, &rows, &error))
            FSelectionUnread = false;
        else
            problems << error + u' ' + NoticeTexts::Text(NoticeTexts::SelectionNotReplaced);
    }
    // The order matters: error is shared, so the text of a failed selection save has to be
    // collected before the settings' save can overwrite it. The settings are saved even when the
    // selection is not.
    const bool choiceSaved = problems.isEmpty() && NextGrid1->SaveToTextFile(selection, &error);
    if (problems.isEmpty() && !choiceSaved) problems << error;
    const bool settingsSaved = IniCrossConfigOptions.SaveToFile(CrossConfigFileName(), &error);
    if (!settingsSaved) problems << error;
    if (!problems.isEmpty()) {
        // The checks stay as they are, so that OK can try again; Escape now leaves without a choice.
        FEscapeLeaves = true;
        // A saved choice together with a problem can only mean that the settings failed, so
        // choiceSaved is tested first.
        const QString what = choiceSaved     ? NoticeTexts::Text(NoticeTexts::ChoiceSavedOnly)
                             : settingsSaved ? NoticeTexts::Text(NoticeTexts::SynchronisationSavedOnly)
                                             : FileTexts::Text(FileTexts::ChoiceNotSaved);
        report(problems.join(QLatin1Char('\n')) + u'\n' + what);
        return;
    }
    // Reset so that Escape is ignored again when this same window is next shown.
    FEscapeLeaves = false;
    accept();
}
