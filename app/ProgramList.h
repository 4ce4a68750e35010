// The program list's entries: each entry of chklst1 owns the record of its item, so moving or
// deleting an entry moves or frees its record with it. The preview, the sending and the program
// files read the records by position through these helpers.
#pragma once

#include "ProgramTypes.h"

#include <QListWidgetItem>
#include <QString>

#include <cstdint>

class QListWidget;

class TProgramListEntry : public QListWidgetItem {
public:
    explicit TProgramListEntry(const TCrossProgramData& record);
    TCrossProgramData Record;
    // Names this entry for as long as the program runs (never 0, never given to another entry),
    // so that an editor can find the entry it edits wherever it moved, or learn that it is gone.
    const std::uint64_t Id;
};

namespace ProgramList {

// "<position>:<label>", the label being ProgramName for text items and ProgramContent otherwise.
QString EntryText(int index, const TCrossProgramData& record);

// The number of entries, and the record of entry index (null outside the list).
int Count(const QListWidget* list);
PCrossProgramData RecordAt(const QListWidget* list, int index);

// Appends an entry owning a copy of record, with its text and the given check mark (which the
// record's ProgramChecked then holds too); no limit. Returns the new entry's index.
int Append(QListWidget* list, const TCrossProgramData& record, bool checked);

// The id of entry index (0 outside the list), and the position of the entry with that id (-1
// when it is not in the list).
std::uint64_t IdAt(const QListWidget* list, int index);
int IndexOfId(const QListWidget* list, std::uint64_t id);

// Rewrites every entry's text from its record, in list order.
void Renumber(QListWidget* list);

} // namespace ProgramList
