/*
 * Keeps each program record inside its own list entry, so the order of the list is the order of
 * the records. Append copies a record into a new entry, and the lookups check the position and
 * cast the item back, giving null, 0 or -1 on a miss. Entry texts contain their position, so
 * Renumber has to run after entries are moved or removed.
 */
#include "ProgramList.h"

#include <QListWidget>

namespace {
// Incremented before use, so the first entry gets 1 and 0 stays free to mean no entry.
std::uint64_t nextEntryId = 0;
}

TProgramListEntry::TProgramListEntry(const TCrossProgramData& record) : Record(record), Id(++nextEntryId) {
    setFlags(flags() | Qt::ItemIsUserCheckable);
}

namespace ProgramList {

QString EntryText(int index, const TCrossProgramData& record) {
    const QString& label = record.ProgramStyle == TProgram::TText1 ? record.ProgramName : record.ProgramContent;
    return QString::number(index + 1) + QLatin1Char(':') + label;
}

int Count(const QListWidget* list) { return list ? list->count() : 0; }

PCrossProgramData RecordAt(const QListWidget* list, int index) {
    if (!list || index < 0 || index >= list->count()) return nullptr;
    auto* entry = dynamic_cast<TProgramListEntry*>(list->item(index));
    return entry ? &entry->Record : nullptr;
}

int Append(QListWidget* list, const TCrossProgramData& record, bool checked) {
    auto* entry = new TProgramListEntry(record);
    // The count is read before the entry is added, so it equals the new index: in a list of two,
    // the text starts with "3:".
    entry->setText(EntryText(list->count(), record));
    // What is saved and sent is what the list shows.
    entry->Record.ProgramChecked = checked;
    entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    list->addItem(entry);
    return list->count() - 1;
}

std::uint64_t IdAt(const QListWidget* list, int index) {
    if (!list || index < 0 || index >= list->count()) return 0;
    auto* entry = dynamic_cast<TProgramListEntry*>(list->item(index));
    return entry ? entry->Id : 0;
}

int IndexOfId(const QListWidget* list, std::uint64_t id) {
    if (!list || id == 0) return -1;
    for (int i = 0; i < list->count(); ++i)
        if (IdAt(list, i) == id) return i;
    return -1;
}

void Renumber(QListWidget* list) {
    for (int i = 0; i < list->count(); ++i)
        if (auto* entry = dynamic_cast<TProgramListEntry*>(list->item(i)))
            entry->setText(EntryText(i, entry->Record));
}

} // namespace ProgramList
