/*
 * Manages a QListWidget whose entries carry their own program records, so a record moves and dies
 * with its entry. New entries go through append(), and access by index goes through entryAt(),
 * which gives null for a bad index. The record's ProgramChecked is kept equal to the visible check
 * mark, and labels, which contain the position, are rewritten by renumber() after a deletion or
 * move. Editors hold an entry's id rather than its index, because indexes shift.
 */
#include "ProgramList.h"

#include "DataClass.h"

#include <QListWidget>
#include <QWidget>

namespace {
// Counts across all lists in the process. It is raised before use, so the first id is 1 and 0
// stays free to mean "no entry".
std::uint64_t nextEntryId = 0;
}

TProgramListEntry::TProgramListEntry(const TCrossProgramData& record) : Record(record), Id(++nextEntryId) {
    setFlags(flags() | Qt::ItemIsUserCheckable);
}

// Positions are shown from 1: index 2 with the label "Hello" gives "3:Hello".
QString TProgramList::EntryText(int index, const TCrossProgramData& record) {
    const QString& label =
        record.ProgramStyle == TProgram::TText1 ? record.ProgramName : record.ProgramContent;
    return QString::number(index + 1) + QLatin1Char(':') + label;
}

TProgramList::TProgramList(QListWidget* list, QWidget* area, const QList<QWidget*>& areaButtons,
                           QObject* parent)
    : QObject(parent), list_(list), area_(area), areaButtons_(areaButtons) {
    setObjectName(QStringLiteral("ProgramList"));
    // A check mark toggled on any entry, also one that is not the selected one (a click on the
    // box does not select its entry): the record, which is saved and sent, follows the screen.
    connect(list_, &QListWidget::itemChanged, this, [](QListWidgetItem* item) {
        // The signal also comes when renumber() changes a text; the assignment then writes the
        // value already there.
        if (auto* entry = dynamic_cast<TProgramListEntry*>(item))
            entry->Record.ProgramChecked = entry->checkState() == Qt::Checked;
    });
}

TProgramListEntry* TProgramList::entryAt(int index) const {
    if (index < 0 || index >= list_->count()) return nullptr;
    return dynamic_cast<TProgramListEntry*>(list_->item(index));
}

int TProgramList::Count() const {
    return list_->count();
}

// The pointer leads into the entry itself: it survives moves, but not the entry's deletion or a
// Clear().
PCrossProgramData TProgramList::RecordAt(int index) const {
    TProgramListEntry* entry = entryAt(index);
    return entry ? &entry->Record : nullptr;
}

std::vector<TCrossProgramData> TProgramList::Records() const {
    std::vector<TCrossProgramData> out;
    out.reserve(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        if (const PCrossProgramData record = RecordAt(i)) out.push_back(*record);
    return out;
}

std::uint64_t TProgramList::append(const TCrossProgramData& record, bool checked) {
    auto* entry = new TProgramListEntry(record);
    // The count is taken before the entry is added, so with three entries present the new one is
    // numbered 4.
    entry->setText(EntryText(list_->count(), record));
    // What is saved and sent is what the list shows.
    entry->Record.ProgramChecked = checked;
    // The entry is not in the list yet, so no itemChanged is sent; that is why the record's flag
    // is set by hand above.
    entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    list_->addItem(entry);
    list_->setCurrentRow(list_->count() - 1);
    // The area follows the list: switched off by a clear, on again with the first entry. Only
    // the area's own switch counts, not a disabled window around it.
    if (area_ && area_->testAttribute(Qt::WA_ForceDisabled)) {
        area_->setEnabled(true);
        for (QWidget* button : areaButtons_)
            button->setEnabled(true);
    }
    return entry->Id;
}

std::uint64_t TProgramList::AddToList(const TDataClass& data) {
    // With 43 entries the test is 44 > 44 and the item is added; with 44 it is refused. A longer
    // list opened from a file refuses too.
    if (Count() + 1 > MaxItems) return 0;
    return append(data.toRecord(), true);
}

std::uint64_t TProgramList::OpenData_AddToList(const TCrossProgramData& record) {
    return append(record, record.ProgramChecked);
}

void TProgramList::SetChecked(int index, bool checked) {
    if (TProgramListEntry* entry = entryAt(index)) {
        entry->Record.ProgramChecked = checked;
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

bool TProgramList::IsChecked(int index) const {
    const TProgramListEntry* entry = entryAt(index);
    return entry && entry->checkState() == Qt::Checked;
}

bool TProgramList::FreshList(std::uint64_t id, const TDataClass& data) {
    // An id of 0 or of a removed entry gives index -1, hence a null record and false.
    const PCrossProgramData record = RecordAt(IndexOfId(id));
    if (!record) return false;
    // toRecord() overwrites the whole record, so the flag is saved and put back. The visible label
    // stays old until the next renumber().
    const bool checked = record->ProgramChecked;
    *record = data.toRecord();
    record->ProgramChecked = checked;
    return true;
}

int TProgramList::Selected() const {
    return list_->currentRow();
}

void TProgramList::Select(int index) {
    list_->setCurrentRow(index);
}

void TProgramList::Open(int index) {
    if (!entryAt(index)) return;
    Select(index);
    emit openRequested(index);
}

void TProgramList::Delete(int index) {
    const int count = Count();
    if (!entryAt(index)) return;
    delete list_->takeItem(index); // frees the entry's record with it
    // Uses the count from before the removal. Of five entries, deleting index 2 selects row 2, the
    // former index 3; deleting index 4 selects row 3. Deleting the sole entry gives -1, no
    // selection.
    list_->setCurrentRow(index < count - 1 ? index : list_->count() - 1);
    renumber();
    emit entriesRemoved();
}

void TProgramList::MoveUp() {
    if (Count() == 0) return;
    const int index = Selected();
    if (index > 0) {
        // takeItem hands over the entry without deleting it, so the same object, with its record,
        // id and check mark, goes back in.
        QListWidgetItem* entry = list_->takeItem(index);
        list_->insertItem(index - 1, entry);
        list_->setCurrentRow(index - 1);
    }
    renumber();
}

void TProgramList::MoveDown() {
    if (Count() == 0) return;
    const int index = Selected();
    if (index >= 0 && index < Count() - 1) {
        QListWidgetItem* entry = list_->takeItem(index);
        list_->insertItem(index + 1, entry);
        list_->setCurrentRow(index + 1);
    }
    renumber();
}

void TProgramList::Clear() {
    list_->clear(); // each entry owns its record
    SwitchAreaOff();
    emit entriesRemoved();
}

void TProgramList::SwitchAreaOff() {
    // Sets the explicit disabled mark that append() looks for when it switches the area on again.
    if (area_) area_->setEnabled(false);
}

std::uint64_t TProgramList::IdAt(int index) const {
    TProgramListEntry* entry = entryAt(index);
    return entry ? entry->Id : 0;
}

int TProgramList::IndexOfId(std::uint64_t id) const {
    // IdAt() gives 0 for an item that is no TProgramListEntry, so 0 must not be searched for.
    if (id == 0) return -1;
    for (int i = 0; i < Count(); ++i)
        if (IdAt(i) == id) return i;
    return -1;
}

void TProgramList::renumber() {
    for (int i = 0; i < Count(); ++i)
        if (TProgramListEntry* entry = entryAt(i)) entry->setText(EntryText(i, entry->Record));
}
