/*
 * Lets the user tick animations, set variant, speed and display time for each, and writes the
 * ticked ones into the program. A showing reads the language's list, makes a fresh entry per
 * offered line, lays the program's own animation items over them and takes a snapshot of checks
 * and entries. The controls edit the selected entry in place and show it again, which drives the
 * preview. OK compares with the snapshot: if something differs, the animation items are deleted
 * and the ticked entries appended. Row, entry and remembered check share one index, so they must
 * be filled together.
 */
#include "FrmAnima.h"
#include "NoticeTexts.h"

#include "AnimationPreview.h"
#include "BoundedList.h"
#include "DataClass.h"
#include "IniCrossConfigStaticClass.h"
#include "LanguageFiles.h"
#include "ProgramList.h"
#include "VclControls.h"
#include "dataTypelib.h"
#include "uFLCrossImage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>

#include <initializer_list>

TfrmAnimationWnd* frmAnimationWnd = nullptr;

namespace {

const QColor kGrey(0x80, 0x80, 0x80);

// Changes a copy of the widget's palette, so its other colours stay. Both text roles are set
// because the helper serves panels, labels and radio groups alike.
void setTextColor(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color);
    w->setPalette(pal);
    w->update();
}

TPanel* makePanel(QWidget* parent, const char* name, const QString& caption) {
    auto* p = new TPanel(parent, caption);
    p->setObjectName(QLatin1String(name));
    return p;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QSlider* makeTrackBar(QWidget* parent, const char* name) {
    auto* t = new QSlider(Qt::Horizontal, parent);
    t->setObjectName(QLatin1String(name));
    // The bar clamps what it is given: a stored level of 0 shows as 1 and a level of 9 as 5.
    // SelectList has to allow for that.
    t->setRange(1, 5);
    t->setPageStep(1);
    t->setSingleStep(1);
    t->setTickPosition(QSlider::TicksBothSides);
    t->setTickInterval(1);
    return t;
}

// A two-entry radio group with its entries side by side, to the right of its row's caption.
TcxRadioGroup* makeRowRadioGroup(TPanel* row, const char* name) {
    auto* g = new TcxRadioGroup(row);
    g->setObjectName(QLatin1String(name));
    // A widget that already has a layout refuses another, so the old one is deleted before the
    // horizontal one is set.
    delete g->layout();
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(2, 0, 2, 0);
    g->setLayout(layout);
    g->setFlat(true);
    g->setItems({QStringLiteral("YES"), QStringLiteral("NO")});
    return g;
}

// The position counts from 1 and is stored as decimal text in ProgramName, the form in which
// SetAnimation later looks up the program's items. Speed and stay start in the middle of the bars'
// range of 1 to 5.
TCrossProgramData freshEntry(int position, const QString& name) {
    TCrossProgramData e;
    e.ProgramStyle = TProgram::TAnimation;
    e.ProgramName = QString::number(position);
    e.ProgramContent = name;
    e.ProgramSpeed = 3;
    e.ProgramDelay = 3;
    e.MiniCrossVisible = false;
    e.MiniCrossColor = clLime;
    e.TextColor = clLime;
    e.ProgramFontSize = TProgramFontSizeAAA::mbsmall;
    e.ProramShowStyle = 0;
    e.ProgramReversed = false;
    e.ProgramChecked = true;
    return e;
}

} // namespace

// Creates the controls once and connects them after they are built. Geometry and the disabled
// starting state come from SetVCLProperties, which runs here and again on each showing.
TfrmAnimationWnd::TfrmAnimationWnd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmAnimationWnd"));
    setWindowTitle(QStringLiteral("Animations"));
    setModal(true);
    setFixedSize(702, 533);

    cxgrpbx1 = new TcxGroupBox(this);
    cxgrpbx1->setObjectName(QStringLiteral("cxgrpbx1"));
    cxgrpbx1->setFlat(true);
    cxgrpbx2 = new TcxGroupBox(this);
    cxgrpbx2->setObjectName(QStringLiteral("cxgrpbx2"));
    cxgrpbx2->setFlat(true);

    pnl5 = makePanel(cxgrpbx2, "pnl5", QStringLiteral("ANIMATIONS"));
    lv1 = new QListWidget(cxgrpbx2);
    lv1->setObjectName(QStringLiteral("lv1"));
    LeaveRoomForAccents(lv1);
    // SelectedRow takes the first selected item, so there must not be more than one.
    lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    {
        // The selection stays visible when the list loses the focus.
        QPalette pal = lv1->palette();
        pal.setColor(QPalette::Inactive, QPalette::Highlight,
                     pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     pal.color(QPalette::Active, QPalette::HighlightedText));
        lv1->setPalette(pal);
    }

    imgGif = new TFLCrossImage(cxgrpbx1);
    imgGif->setObjectName(QStringLiteral("imgGif"));
    imgGif->setScaledContents(true);
    // Borderless squares in the form's colour over the preview's corners: only the cross shows.
    TPanel** corners[] = {&pnl1, &pnl2, &pnl3, &pnl4};
    const char* cornerNames[] = {"pnl1", "pnl2", "pnl3", "pnl4"};
    for (int i = 0; i < 4; ++i) {
        *corners[i] = makePanel(cxgrpbx1, cornerNames[i], QString());
        (*corners[i])->setFrameShape(QFrame::NoFrame);
        (*corners[i])->setColor(palette().color(QPalette::Window));
    }

    pnl6 = makePanel(cxgrpbx1, "pnl6", QStringLiteral("COLOUR"));
    cxrdgrp1 = makeRowRadioGroup(pnl6, "cxrdgrp1");
    // Hidden, yet its radio group still takes the entry's show style and decides whether the speed
    // bar is enabled.
    Pstatic = makePanel(cxgrpbx1, "Pstatic", QStringLiteral("STATIC"));
    Pstatic->setVisible(false);
    rg1 = makeRowRadioGroup(Pstatic, "rg1");
    pnlSpeed = makePanel(cxgrpbx1, "pnlSpeed", QStringLiteral("SPEED"));
    trckbrSpeed = makeTrackBar(cxgrpbx1, "trckbrSpeed");
    lbl1 = makeLabel(cxgrpbx1, "lbl1", QStringLiteral("-"));
    lbl2 = makeLabel(cxgrpbx1, "lbl2", QStringLiteral("+"));
    pnlStop = makePanel(cxgrpbx1, "pnlStop", QStringLiteral("DISPLAY TIME"));
    trckbrstop = makeTrackBar(cxgrpbx1, "trckbrstop");
    lbl3 = makeLabel(cxgrpbx1, "lbl3", QStringLiteral("-"));
    lbl4 = makeLabel(cxgrpbx1, "lbl4", QStringLiteral("+"));
    // Never shown as a label: lv1ItemChecked uses its text as the message when a tick is refused.
    // The number in it is plain text and does not follow MaxCheckedAnimations.
    lbl5 = makeLabel(cxgrpbx1, "lbl5", QStringLiteral("You can choose at most 7 animations."));
    lbl5->setVisible(false);
    btnOk = new QPushButton(QStringLiteral("OK"), cxgrpbx1);
    btnOk->setObjectName(QStringLiteral("btnOk"));

    connect(lv1, &QListWidget::itemClicked, this, [this] { lv1Click(); });
    connect(lv1, &QListWidget::itemChanged, this, &TfrmAnimationWnd::ItemChanged);
    connect(cxrdgrp1, &TcxRadioGroup::itemIndexChanged, this, [this] { cxrdgrp1Click(); });
    connect(trckbrSpeed, &QSlider::valueChanged, this, [this] { trckbrSpeedChange(); });
    connect(trckbrstop, &QSlider::valueChanged, this, [this] { trckbrstopChange(); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmAnimationWnd::btnOkClick);
    // The list's selection and check boxes change by mouse only.
    lv1->installEventFilter(this);

    // Both callbacks can be replaced or emptied by the owner; they are tested before each call.
    ShowMessage = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    ReportError = [this](const QString& text) { QMessageBox::critical(this, windowTitle(), text); };

    SetVCLProperties();
}

TfrmAnimationWnd::~TfrmAnimationWnd() {
    FormDestroy();
    if (frmAnimationWnd == this) frmAnimationWnd = nullptr;
}

void TfrmAnimationWnd::FormDestroy() {
    // Frees the entries. From then on SelectedEntry returns null, so a late control signal changes
    // nothing.
    OfferedAnimations.clear();
}

void TfrmAnimationWnd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, such as restoring the window, must not rebuild the rows, since that
    // would drop the ticks made so far.
    if (!event->spontaneous()) FormShow();
}

// Mouse events pass through. Keys count as handled here, so Space cannot toggle a row, and Escape
// or Enter pressed in the list does not reach the dialog either.
bool TfrmAnimationWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lv1) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return true; // the key is discarded
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The order matters: controls are reset, the list is filled, the snapshot is taken, and only then
// is the first entry shown, because SelectList may adjust both the entry and its snapshot.
void TfrmAnimationWnd::FormShow() {
    SetVCLProperties();
    const bool filled = SetAnimation();
    // What OK compares with: the rows as this showing left them (also the earlier showing's,
    // when the list could not be read again).
    FShownChecks.clear();
    for (int i = 0; i < lv1->count(); ++i)
        FShownChecks.push_back(lv1->item(i)->checkState() == Qt::Checked);
    FShownEntries.clear();
    for (const auto& entry : OfferedAnimations)
        FShownEntries.push_back(*entry);
    if (filled && lv1->count() > 0) {
        // Filling the list selects the rows it ticks, so the selection is put back to the first
        // row. It must precede SelectList, whose handlers write to the selected entry.
        lv1->setCurrentRow(0);
        SelectList(0);
    } else {
        // With nothing selected the handlers find no entry, and OK stays disabled until a row is
        // clicked.
        lv1->setCurrentRow(-1);
    }
    lv1->setFocus();
}

void TfrmAnimationWnd::SetVCLProperties() {
    cxgrpbx1->setGeometry(0, 0, 261, 533);
    cxgrpbx2->setGeometry(259, 0, 443, 533);
    pnl5->setGeometry(3, 5, 438, 41);
    lv1->setGeometry(5, 48, 437, 482);
    // List style: the rows run down in columns 200 pixels wide.
    lv1->setFlow(QListView::TopToBottom);
    // With cells 200 pixels wide, two columns fit into the list's 437.
    lv1->setWrapping(true);
    lv1->setResizeMode(QListView::Adjust);
    lv1->setGridSize(QSize(200, lv1->fontMetrics().height() + 6));

    // The 192-pixel square is a grid of three by three cells of 64. The covers take the outer
    // cells, at 38 and 38 + 128 = 166 across, 39 and 39 + 128 = 167 down.
    imgGif->setGeometry(38, 39, 192, 192);
    pnl1->setGeometry(38, 39, 64, 64);
    pnl2->setGeometry(166, 39, 64, 64);
    pnl3->setGeometry(38, 167, 64, 64);
    pnl4->setGeometry(166, 167, 64, 64);
    for (TPanel* p : {pnl1, pnl2, pnl3, pnl4})
        p->raise();

    // The rows, stacked from the colour choice down to OK. A row's caption stands left of its
    // radio group.
    constexpr int rowHeight = 34;
    pnl6->setGeometry(3, 251, 253, rowHeight);
    // QRect's bottom() is the last row inside, hence the + 1: 251 + 34 - 1 = 284, and with the gap
    // of 4 the next row starts at 289.
    const int belowColour = pnl6->geometry().bottom() + 1 + 4;
    // Shares its place with the speed row, which works because Pstatic is hidden.
    Pstatic->setGeometry(3, belowColour, 253, rowHeight);
    pnlSpeed->setGeometry(3, belowColour, 253, rowHeight);
    trckbrSpeed->setGeometry(20, pnlSpeed->geometry().bottom() + 1 + 4, 210, 34);
    pnlStop->setGeometry(3, pnlSpeed->geometry().bottom() + 1 + 40, 253, rowHeight);
    trckbrstop->setGeometry(20, pnlStop->geometry().bottom() + 1 + 4, 210, 32);
    btnOk->setGeometry(7, trckbrstop->geometry().bottom() + 1 + 4, 247, 33);
    lbl1->setGeometry(14, trckbrSpeed->y() + 4, 8, 16);
    lbl2->setGeometry(231, trckbrSpeed->y() + 4, 10, 16);
    lbl3->setGeometry(14, trckbrstop->y() + 4, 8, 16);
    lbl4->setGeometry(231, trckbrstop->y() + 4, 10, 16);
    for (TPanel* row : {pnl6, Pstatic})
        row->setContentsMargins(0, 0, 163, 0);
    cxrdgrp1->setGeometry(90, 2, 160, 30);
    rg1->setGeometry(90, 2, 160, 30);

    QFont small(QStringLiteral("Comic Sans MS"));
    small.setPointSize(7);
    for (QWidget* w : std::initializer_list<QWidget*>{pnl6, Pstatic, pnlSpeed, pnlStop, cxrdgrp1, rg1})
        w->setFont(small);

    for (QWidget* w :
         std::initializer_list<QWidget*>{Pstatic, rg1, pnlSpeed, pnlStop, lbl1, lbl2, lbl3, lbl4})
        setTextColor(w, kGrey);
    // Until an entry is shown nothing is previewed (not the last showing's animation either).
    imgGif->PlayGif(QString(), 0);
    // SelectList enables these again once an entry is shown.
    btnOk->setEnabled(false);
    rg1->setEnabled(false);
    trckbrSpeed->setEnabled(false);
    trckbrstop->setEnabled(false);
}

// Fills rows and entries from the list file, then ticks those the program holds. Returns false in
// two different states: a file that cannot be loaded leaves the earlier rows, while a flag that is
// not a number leaves the list and the entries empty.
bool TfrmAnimationWnd::SetAnimation() {
    const QString path =
        Language::LanguageListPath(IniCrossConfigOptions.LanguageValue(), QStringLiteral("Animation.txt"));
    QStringList lines;
    QString error;
    if (!Language::LoadListFile(path, &lines, &error)) {
        // The rows and entries of the previous showing stay.
        if (ReportError) ReportError(error);
        return false;
    }
    lv1->clear();
    FCheckedRows.clear();
    FNotOffered.clear();
    FRepeated.clear();
    FRefusedOnShow.clear();

    // Line indexes of the offered animations, gathered first so that a bad line is found before a
    // row is added. Positions count offered lines only: with flags 1, 0, 1 the third line becomes
    // row 1 and has position 2.
    std::vector<int> offered;
    for (int i = 0; i < lines.size(); ++i) {
        const QString field = GetField(lines[i], 4);
        std::int32_t value = 0;
        if (!Language::ReadInteger(field, &value)) {
            OfferedAnimations.clear();
            if (ReportError) ReportError(QStringLiteral("'%1' is not a valid integer value").arg(field));
            return false;
        }
        if (value == 1) offered.push_back(i);
    }

    OfferedAnimations.clear();
    OfferedAnimations.reserve(offered.size());
    for (std::size_t k = 0; k < offered.size(); ++k) {
        const QString name = GetField(lines[offered[k]], 0);
        auto* row = new QListWidgetItem(name);
        row->setFlags((row->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        // A row without a check state would show no check box. The item is not in the list yet, so
        // this does not reach ItemChanged.
        row->setCheckState(Qt::Unchecked);
        FCheckedRows.push_back(false);
        lv1->addItem(row);
        OfferedAnimations.push_back(
            std::make_unique<TCrossProgramData>(freshEntry(static_cast<int>(k) + 1, name)));
    }

    // The animations the program holds already start checked, with their settings.
    const int entries = static_cast<int>(OfferedAnimations.size());
    // Without a program there is nothing to tick, and the rows keep their fresh entries.
    const int items = Program ? Program->Count() : 0;
    std::vector<QString> holder(OfferedAnimations.size()); // the item each row took its entry from
    for (int i = 0; i < items; ++i) {
        const PCrossProgramData item = Program->RecordAt(i);
        if (!item || item->ProgramStyle != TProgram::TAnimation) continue;
        const QString shown = TProgramList::EntryText(i, *item);
        std::int32_t n = 0;
        // With 30 offered animations, "30" ticks row 29, while "31", "0" or text that is no number
        // is only remembered for the notice after OK.
        if (!Language::ReadInteger(item->ProgramName, &n) || n < 1 || n > entries) {
            FNotOffered << shown;
            continue;
        }
        QString& previous = holder[static_cast<std::size_t>(n - 1)];
        // The later item wins. If A and B both have position 5, B finds A in holder[4], A is noted
        // as repeated, and row 4 takes its settings from B.
        if (!previous.isEmpty()) FRepeated.emplace_back(n - 1, previous);
        previous = shown;
        // This runs ItemChanged at once, which can take the tick back when the limit is passed.
        // The state is therefore read again on the next line.
        lv1->item(n - 1)->setCheckState(Qt::Checked);
        if (lv1->item(n - 1)->checkState() != Qt::Checked) FRefusedOnShow.emplace_back(n - 1, shown);
        *OfferedAnimations[static_cast<std::size_t>(n - 1)] = *item;
    }
    return true;
}

// Names the items that OK would remove although the user did not ask for it, judged by the ticks
// at that moment. A repeated item counts only while its row is ticked, since unticking it was a
// choice. A refused one counts only while still unticked, since otherwise it comes back.
QStringList TfrmAnimationWnd::LostWithoutAChoice() const {
    const auto checked = [this](int row) {
        return row < lv1->count() && lv1->item(row)->checkState() == Qt::Checked;
    };
    QStringList repeated, refused;
    for (const auto& [row, shown] : FRepeated)
        if (checked(row)) repeated << shown;
    for (const auto& [row, shown] : FRefusedOnShow)
        if (!checked(row)) refused << shown;
    QStringList lines;
    if (!FNotOffered.isEmpty())
        lines << BoundedList::Message(NoticeTexts::Text(NoticeTexts::AnimationsNotOffered), FNotOffered);
    if (!repeated.isEmpty())
        lines << BoundedList::Message(NoticeTexts::Text(NoticeTexts::AnimationsHeldTwice), repeated);
    if (!refused.isEmpty())
        lines << BoundedList::Message(
            NoticeTexts::Text(NoticeTexts::AnimationsOverLimit).arg(MaxCheckedAnimations), refused);
    return lines;
}

// Shows one entry in the controls and the preview. Index must be the selected row, because the
// bars' handlers write to SelectedEntry and not to this entry. An index out of range is ignored.
void TfrmAnimationWnd::SelectList(int Index) {
    if (Index < 0 || Index >= static_cast<int>(OfferedAnimations.size())) return;
    TCrossProgramData& entry = *OfferedAnimations[static_cast<std::size_t>(Index)];
    // Showing an entry can change it (a level the bars cannot show becomes the nearest one they
    // can). That is no choice of the user's: an entry the user had not changed stays unchanged
    // for OK.
    const std::size_t at = static_cast<std::size_t>(Index);
    // Setting a bar can call this method again through its handler. Only the first call compares
    // and updates the snapshot; the nested ones just refresh the controls.
    const bool outermost = !FShowingEntry;
    // Compared before the bars are touched. For an unchanged entry with speed 9, a move of the bar
    // to 5 stores 5 in the entry, and the snapshot then takes the 5 as well.
    const bool unchanged = outermost && at < FShownEntries.size() && FShownEntries[at] == entry;
    FShowingEntry = true;
    // Runs when the method ends, after both bars have written back what they could show.
    const auto done = qScopeGuard([&] {
        if (!outermost) return;
        FShowingEntry = false;
        if (unchanged) FShownEntries[at] = entry;
    });

    setTextColor(pnlSpeed, Qt::black);
    setTextColor(pnlStop, Qt::black);
    btnOk->setEnabled(true);
    rg1->setEnabled(true);

    // A position that changes runs the track bar's handler, which stores the same value back
    // into the selected entry and shows it again.
    trckbrSpeed->setValue(entry.ProgramSpeed);
    trckbrstop->setValue(entry.ProgramDelay);
    trckbrstop->setEnabled(true);

    {
        const QSignalBlocker block(rg1);
        // Only style 1 is static; the 0 of a fresh entry selects NO.
        rg1->setItemIndex(entry.ProramShowStyle == 1 ? 0 : 1);
    }
    // A static animation has no speed.
    trckbrSpeed->setEnabled(rg1->itemIndex() == 1);

    {
        // Without the block, cxrdgrp1Click would run and show the entry a second time.
        const QSignalBlocker block(cxrdgrp1);
        cxrdgrp1->setItemIndex(entry.ProgramReversed ? 0 : 1);
    }
    // The stay level does not affect the preview.
    imgGif->PlayGif(AnimationPreviewFile(entry.ProgramName, entry.ProgramReversed),
                    MapSpeedDelay(0, entry.ProgramSpeed));
}

// Goes by the selection and not the current row; -1 when nothing is selected.
int TfrmAnimationWnd::SelectedRow() const {
    const QList<QListWidgetItem*> selected = lv1->selectedItems();
    return selected.isEmpty() ? -1 : lv1->row(selected.first());
}

// The entry stays owned by OfferedAnimations, so the pointer holds only until the list is filled
// again or cleared.
TCrossProgramData* TfrmAnimationWnd::SelectedEntry() const {
    const int row = SelectedRow();
    if (row < 0 || row >= static_cast<int>(OfferedAnimations.size())) return nullptr;
    return OfferedAnimations[static_cast<std::size_t>(row)].get();
}

void TfrmAnimationWnd::lv1Click() {
    const int row = SelectedRow();
    if (row >= 0) SelectList(row);
}

void TfrmAnimationWnd::cxrdgrp1Click() {
    TCrossProgramData* entry = SelectedEntry();
    if (!entry) return;
    // Index 0 is the reversed variant. An index other than 0 or 1, as with no choice made, leaves
    // the entry as it is.
    const int index = cxrdgrp1->itemIndex();
    if (index == 0)
        entry->ProgramReversed = true;
    else if (index == 1)
        entry->ProgramReversed = false;
    // The variant selects a different picture, so the entry is shown again to restart the preview.
    SelectList(SelectedRow());
}

// Runs for the user's moves and also from within SelectList. The second pass sets the bar to the
// value it already has, which sends no signal, so the calls end there.
void TfrmAnimationWnd::trckbrSpeedChange() {
    TCrossProgramData* entry = SelectedEntry();
    if (!entry) return;
    entry->ProgramSpeed = static_cast<std::uint8_t>(trckbrSpeed->value());
    SelectList(SelectedRow());
}

void TfrmAnimationWnd::trckbrstopChange() {
    TCrossProgramData* entry = SelectedEntry();
    if (!entry) return;
    entry->ProgramDelay = static_cast<std::uint8_t>(trckbrstop->value());
    SelectList(SelectedRow());
}

// itemChanged reports any change of a row, so the last known check tells real ticks from the rest.
// The new state is stored before lv1ItemChecked runs, which sets it back if it refuses the tick.
void TfrmAnimationWnd::ItemChanged(QListWidgetItem* Item) {
    if (FRefusing) return;
    const int row = lv1->row(Item);
    if (row < 0 || row >= static_cast<int>(FCheckedRows.size())) return;
    const bool checked = Item->checkState() == Qt::Checked;
    if (checked == FCheckedRows[static_cast<std::size_t>(row)]) return; // not a check change
    FCheckedRows[static_cast<std::size_t>(row)] = checked;
    lv1ItemChecked(Item);
}

// Keeps the ticks within the limit, for the user's clicks and for SetAnimation alike. The new tick
// is already counted: with a limit of 7, the eighth makes 8 and is taken back.
void TfrmAnimationWnd::lv1ItemChecked(QListWidgetItem* Item) {
    int checked = 0;
    for (int i = 0; i < lv1->count(); ++i)
        if (lv1->item(i)->checkState() == Qt::Checked) ++checked;
    if (checked > MaxCheckedAnimations) {
        const int row = lv1->row(Item);
        // Taking the tick back changes the item again; the flag keeps ItemChanged from treating
        // that as the user's choice.
        FRefusing = true;
        Item->setCheckState(Qt::Unchecked);
        FRefusing = false;
        if (row >= 0 && row < static_cast<int>(FCheckedRows.size()))
            FCheckedRows[static_cast<std::size_t>(row)] = false;
        // The message may run its own event loop, and the list is not repainted until it returns.
        lv1->setUpdatesEnabled(false);
        if (ShowMessage) ShowMessage(lbl5->text());
        lv1->setUpdatesEnabled(true);
        return;
    }
    // Selected, not shown: a click on the row shows it.
    lv1->setCurrentItem(Item);
}

// Compares values and not actions: a tick set and removed again, or a speed moved and put back,
// counts as unchanged.
bool TfrmAnimationWnd::ChangedSinceShow() const {
    std::vector<bool> checks;
    for (int i = 0; i < lv1->count(); ++i)
        checks.push_back(lv1->item(i)->checkState() == Qt::Checked);
    // The sizes are compared first, so the loop below can index both lists alike.
    if (checks != FShownChecks || OfferedAnimations.size() != FShownEntries.size()) return true;
    for (std::size_t k = 0; k < OfferedAnimations.size(); ++k)
        if (!(*OfferedAnimations[k] == FShownEntries[k])) return true;
    return false;
}

void TfrmAnimationWnd::btnOkClick() {
    // Nothing chosen differently: the program stays exactly as it is (its order, its check
    // marks, and animations the chooser could not take in, beyond the limits or not offered).
    if (!Program || !ChangedSinceShow()) {
        accept();
        return;
    }
    // Every animation item leaves the program; the checked ones come back at its end, each with
    // the check mark it had in the program (a new one checked). Those the user did not untick and
    // that do not come back are named.
    QStringList notices = LostWithoutAChoice();
    // Runs backwards because a deletion moves the later items down by one, and a forward loop
    // would skip the next.
    for (int i = Program->Count() - 1; i >= 0; --i) {
        const PCrossProgramData item = Program->RecordAt(i);
        if (item && item->ProgramStyle == TProgram::TAnimation) Program->Delete(i);
    }
    // Measured after the deletions, so the places of the old animations count as free.
    const int free = TProgramList::MaxItems - Program->Count();
    int checked = 0;
    QStringList leftOut;
    for (int row = 0; row < lv1->count() && row < static_cast<int>(OfferedAnimations.size()); ++row) {
        if (lv1->item(row)->checkState() != Qt::Checked) continue;
        ++checked;
        const TCrossProgramData& entry = *OfferedAnimations[static_cast<std::size_t>(row)];
        // With three places free, the fourth ticked row and those after it are only named in the
        // notice.
        if (checked > free) {
            leftOut << entry.ProgramContent;
            continue;
        }
        TDataClass item;
        // A result of 0 from AddToList is taken as nothing added. The check mark is then not set,
        // as it would land on the item before.
        item.assignFrom(entry);
        if (Program->AddToList(item) != 0) Program->SetChecked(Program->Count() - 1, entry.ProgramChecked);
    }
    // Opens the program's last item, even when no animation was ticked and the last one belongs to
    // another kind.
    if (free > 0 && Program->Count() > 0) Program->Open(Program->Count() - 1);
    // Counts ticked rows, including those left out for lack of room.
    if (checked > 0) {
        Program->widget()->setFocus();
        emit KindChosen(1);
    }
    if (!leftOut.isEmpty())
        notices.prepend(NoticeTexts::Text(NoticeTexts::AnimationsNotAdded)
                            .arg(TProgramList::MaxItems)
                            .arg(leftOut.join(QStringLiteral(", "))));
    // All notices go into one message, those left out for lack of room first, shown before the
    // dialog closes.
    if (!notices.isEmpty() && ShowMessage) ShowMessage(notices.join(QLatin1Char('\n')));
    accept();
}
