// The program list's entries: each entry of chklst1 owns the record of its item, so moving or
// deleting an entry moves or frees its record with it. The preview, the sending and the program
// files read the records by position through these helpers.
#pragma once

#include "ProgramTypes.h"

#include <QListWidgetItem>
#include <QString>

class QListWidget;

class TProgramListEntry : public QListWidgetItem {
public:
    explicit TProgramListEntry(const TCrossProgramData& record) : Record(record) {
        setFlags(flags() | Qt::ItemIsUserCheckable);
    }
    TCrossProgramData Record;
};

namespace ProgramList {

// "<position>:<label>", the label being ProgramName for text items and ProgramContent otherwise.
QString EntryText(int index, const TCrossProgramData& record);

// The number of entries, and the record of entry index (null outside the list).
int Count(const QListWidget* list);
PCrossProgramData RecordAt(const QListWidget* list, int index);

// Appends an entry owning a copy of record, with its text and the given check mark; no limit.
// Returns the new entry's index.
int Append(QListWidget* list, const TCrossProgramData& record, bool checked);

// Rewrites every entry's text from its record, in list order.
void Renumber(QListWidget* list);

} // namespace ProgramList
