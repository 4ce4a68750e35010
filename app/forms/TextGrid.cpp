/*
 * Keeps a table whose columns each have a kind, and reads and writes cells as text according to
 * that kind. CellAsString and SetCellAsString carry the conversions; the integer, boolean, search
 * and file methods mostly go through them. Two counters are shared: settingCells_ marks writes
 * made by the grid itself, so that only a toggle by the user emits Change, and updating_ holds
 * back repainting. Columns must be added before cells are used, since kinds_ and images_ are
 * indexed by column and grow only in AddColumn.
 */
#include "TextGrid.h"

#include "FileLayer.h"
#include "FileTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>

// ------------------------------------------------------------------ grid

namespace {
constexpr int ImageIndexRole = Qt::UserRole + 1;
}

TNextGrid::TNextGrid(QWidget* parent) : QTableWidget(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(18);
    // itemChanged also fires for writes by code, hence the settingCells_ test. Other kinds are
    // passed over, since a check box is the only cell the user can alter.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (settingCells_ > 0 || !item) return;
        const int col = item->column();
        if (col >= 0 && Kind(col) == ColumnKind::CheckBox) emit Change(col, item->row());
    });
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) { emit CellClick(col, row); });
}

int TNextGrid::AddColumn(ColumnKind kind, const QString& header, int width, bool visible) {
    const int col = columnCount();
    // Both vectors grow before the table does, so Kind(col) is already valid for whatever
    // insertColumn or setItem sets off.
    kinds_.push_back(kind);
    images_.emplace_back();
    insertColumn(col);
    setHorizontalHeaderItem(col, new QTableWidgetItem(header));
    setColumnWidth(col, width);
    setColumnHidden(col, !visible);
    ++settingCells_;
    for (int row = 0; row < rowCount(); ++row)
        setItem(row, col, makeItem(col));
    --settingCells_;
    renumber(0);
    return col;
}

void TNextGrid::SetColumnImages(int col, const QList<QIcon>& images) {
    images_.at(static_cast<std::size_t>(col)) = images;
    ++settingCells_;
    for (int row = 0; row < rowCount(); ++row)
        if (QTableWidgetItem* it = item(row, col)) applyImage(it, col, it->data(ImageIndexRole).toInt());
    --settingCells_;
}

QTableWidgetItem* TNextGrid::makeItem(int col) const {
    auto* it = new QTableWidgetItem;
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    switch (Kind(col)) {
    case ColumnKind::CheckBox:
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        break;
    case ColumnKind::Image:
        applyImage(it, col, 0);
        break;
    case ColumnKind::Progress:
        it->setText(QStringLiteral("0"));
        break;
    default:
        break;
    }
    return it;
}

// The index is stored even when the list has no such icon: with 3 icons, index 5 shows none but
// still reads back as 5, and SetColumnImages can show it once a longer list arrives.
void TNextGrid::applyImage(QTableWidgetItem* item, int col, int index) const {
    item->setData(ImageIndexRole, index);
    const QList<QIcon>& icons = images_.at(static_cast<std::size_t>(col));
    item->setIcon(index >= 0 && index < icons.size() ? icons[index] : QIcon());
}

// Numbers the Increment columns from fromRow down; rows above keep theirs. After DeleteRow(2) in a
// grid of 5 rows, rows 2 and 3 get the texts 3 and 4.
void TNextGrid::renumber(int fromRow) {
    ++settingCells_;
    for (int col = 0; col < columnCount(); ++col) {
        if (Kind(col) != ColumnKind::Increment) continue;
        for (int row = fromRow; row < rowCount(); ++row)
            if (QTableWidgetItem* it = item(row, col)) it->setText(QString::number(row + 1));
    }
    --settingCells_;
}

int TNextGrid::AddRow() {
    const int row = rowCount();
    ++settingCells_;
    insertRow(row);
    for (int col = 0; col < columnCount(); ++col)
        setItem(row, col, makeItem(col));
    --settingCells_;
    renumber(row);
    return row;
}

void TNextGrid::DeleteRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    removeRow(row);
    renumber(row);
}

void TNextGrid::ClearRows() {
    setRowCount(0);
}

int TNextGrid::SelectedRow() const {
    const QList<QTableWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

void TNextGrid::SetSelectedRow(int row) {
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    selectRow(row);
    if (QTableWidgetItem* it = item(row, 0)) scrollToItem(it);
}

QTableWidgetItem* TNextGrid::itemAt(int col, int row) const {
    if (col < 0 || col >= columnCount() || row < 0 || row >= rowCount()) return nullptr;
    return item(row, col);
}

// The row number is computed from the position instead of the item's text. A cell outside the grid
// gives an empty string.
QString TNextGrid::CellAsString(int col, int row) const {
    const QTableWidgetItem* it = itemAt(col, row);
    if (!it) return QString();
    switch (Kind(col)) {
    case ColumnKind::Increment:
        return QString::number(row + 1);
    case ColumnKind::CheckBox:
        return it->checkState() == Qt::Checked ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnKind::Image:
        return QString::number(it->data(ImageIndexRole).toInt());
    default:
        return it->text();
    }
}

// Cells outside the grid are ignored. A row number follows from the position, so a saved one is
// dropped on loading. Check box text is compared untrimmed, so " true" unchecks; an image text
// that is no number gives index 0.
void TNextGrid::SetCellAsString(int col, int row, const QString& text) {
    QTableWidgetItem* it = itemAt(col, row);
    if (!it) return;
    ++settingCells_;
    switch (Kind(col)) {
    case ColumnKind::Increment:
        break;
    case ColumnKind::CheckBox: {
        const bool checked =
            text == QStringLiteral("1") || text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        break;
    }
    case ColumnKind::Image:
        applyImage(it, col, text.trimmed().toInt());
        break;
    default:
        it->setText(text);
        break;
    }
    --settingCells_;
}

// Unlike in CellAsString, col must be an existing column, as Kind looks it up first. Text that is
// no whole number, such as "2.5", gives 0.
int TNextGrid::CellAsInteger(int col, int row) const {
    if (Kind(col) == ColumnKind::CheckBox) return CellAsBoolean(col, row) ? 1 : 0;
    return CellAsString(col, row).trimmed().toInt();
}

void TNextGrid::SetCellAsInteger(int col, int row, int value) {
    SetCellAsString(col, row, QString::number(value));
}

bool TNextGrid::CellAsBoolean(int col, int row) const {
    const QTableWidgetItem* it = itemAt(col, row);
    if (!it) return false;
    if (Kind(col) == ColumnKind::CheckBox) return it->checkState() == Qt::Checked;
    const QString text = CellAsString(col, row);
    return text == QStringLiteral("1") || text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

void TNextGrid::SetCellAsBoolean(int col, int row, bool value) {
    if (Kind(col) == ColumnKind::CheckBox)
        SetCellAsString(col, row, value ? QStringLiteral("True") : QStringLiteral("False"));
    else
        SetCellAsString(col, row, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TNextGrid::CellAsFloat(int col, int row) const {
    const QString text = CellAsString(col, row).trimmed();
    bool ok = false;
    // The user's locale goes first: where the comma is the decimal sign, "2,5" is read here and
    // "2.5" by the C locale below.
    double value = QLocale().toDouble(text, &ok);
    if (!ok) value = QLocale::c().toDouble(text, &ok);
    return ok ? value : 0.0;
}

int TNextGrid::FindText(int col, const QString& text, Qt::CaseSensitivity cs, bool prefix, int from) const {
    // Outside the columns a cell would read as empty, and an empty text would then match the first
    // row.
    if (col < 0 || col >= columnCount()) return -1;
    for (int row = std::max(from, 0); row < rowCount(); ++row) {
        const QString cell = CellAsString(col, row);
        if (prefix ? cell.startsWith(text, cs) : cell.compare(text, cs) == 0) return row;
    }
    return -1;
}

void TNextGrid::BeginUpdate() {
    if (updating_++ == 0) setUpdatesEnabled(false);
}

// An EndUpdate without its BeginUpdate is ignored, so the depth stays at 0 or above; painting
// resumes only when the outermost pair closes.
void TNextGrid::EndUpdate() {
    if (updating_ > 0 && --updating_ == 0) setUpdatesEnabled(true);
}

QList<QStringList> TNextGrid::Rows() const {
    QList<QStringList> rows;
    rows.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        QStringList fields;
        for (int col = 0; col < columnCount(); ++col)
            fields.append(CellAsString(col, row));
        rows.append(fields);
    }
    return rows;
}

// A row with fewer fields than columns keeps AddRow's defaults in the rest; with 4 columns, a row
// of 6 fields sets 4 cells.
void TNextGrid::SetRows(const QList<QStringList>& rows) {
    BeginUpdate();
    ClearRows();
    for (const QStringList& fields : rows) {
        const int row = AddRow();
        const int n = std::min<int>(static_cast<int>(fields.size()), columnCount());
        for (int col = 0; col < n; ++col)
            SetCellAsString(col, row, fields[col]);
    }
    EndUpdate();
}

bool TNextGrid::SaveToTextFile(const QString& fileName, QChar separator, QChar lineBreak,
                               QString* error) const {
    const QByteArray bytes = TextGridFormat::Encode(Rows(), separator, lineBreak);
    // A list its own reader would refuse is not written: the file on disk keeps the crosses it
    // holds, and the user learns why the save did not happen.
    QString reason = TextGridFormat::BeyondBounds(bytes, separator, lineBreak);
    // The bounds check comes first and, by leaving a reason, keeps WriteAtomically from running;
    // the reason of whichever step failed goes into the message.
    if (reason.isEmpty() && FileLayer::WriteAtomically(fileName, bytes, &reason)) return true;
    if (error)
        *error = FileTexts::Text(FileTexts::CannotWrite).arg(QDir::toNativeSeparators(fileName), reason);
    return false;
}

bool TNextGrid::LoadFromTextFile(const QString& fileName, QChar separator, QChar lineBreak, int skipLines,
                                 QString* error) {
    // Parsed into a local list first, so that the grid is cleared only once the whole file has
    // been accepted.
    QList<QStringList> rows;
    if (!TextGridFormat::ReadFile(fileName, &rows, error, separator, lineBreak, skipLines)) return false;
    SetRows(rows);
    return true;
}
