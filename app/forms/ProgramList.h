// The program list: the entries of the main window's chklst1, each owning the record of its item,
// and the rules that every way into the list keeps (the limit of AddToList, the check marks, the
// selection, the numbering, the list area). The main window, the editor frames, the animation
// chooser and the preview reach the list through this class only.
#pragma once

#include "ProgramTypes.h"

#include <QList>
#include <QListWidgetItem>
#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

class QListWidget;
class QWidget;
class TDataClass;

class TProgramListEntry : public QListWidgetItem {
  public:
    explicit TProgramListEntry(const TCrossProgramData& record);
    TCrossProgramData Record;
    // Names this entry for as long as the program runs (never 0, never given to another entry),
    // so that an editor can find the entry it edits wherever it moved, or learn that it is gone.
    const std::uint64_t Id;
};

class TProgramList : public QObject {
    Q_OBJECT
  public:
    // Most entries AddToList makes; a program file may bring more.
    static constexpr int MaxItems = 44;

    // "<position>:<label>", the label being ProgramName for text items and ProgramContent otherwise.
    static QString EntryText(int index, const TCrossProgramData& record);

    // The list widget and the area that holds it with its buttons; the area is switched on again
    // by the first add after it was switched off. Neither is owned.
    TProgramList(QListWidget* list, QWidget* area, const QList<QWidget*>& areaButtons,
                 QObject* parent = nullptr);

    QListWidget* widget() const { return list_; }

    // The number of entries, the record of entry index (null outside the list), and copies of
    // all records in list order.
    int Count() const;
    PCrossProgramData RecordAt(int index) const;
    std::vector<TCrossProgramData> Records() const;

    // Appends an item as the editor frames and the animation chooser do: refused when the list
    // holds MaxItems entries; otherwise checked and selected. Returns the new entry's id, 0 when
    // refused.
    std::uint64_t AddToList(const TDataClass& data);
    // Appends a record read from a program file: no limit, its check mark from ProgramChecked.
    std::uint64_t OpenData_AddToList(const TCrossProgramData& record);
    // Sets the check mark of entry index and the record's copy of it.
    void SetChecked(int index, bool checked);
    // The check mark of entry index as the list shows it (false outside the list).
    bool IsChecked(int index) const;
    // Copies an editor's values into the record of the entry with that id; its text and its
    // check mark (which the user may have clicked since the editor read it) stay. False when the
    // entry has left the list.
    bool FreshList(std::uint64_t id, const TDataClass& data);

    int Selected() const;
    void Select(int index);
    // Selects entry index and asks the owner to open it as a click on it does (openRequested).
    void Open(int index);
    // Selects entry index and deletes it as the delete button does: the entry that moved up into
    // its place is selected, or the new last one; the rest are renumbered.
    void Delete(int index);
    // Moves the selected entry one place, with its record and check mark; renumbers (also when
    // nothing moved).
    void MoveUp();
    void MoveDown();
    // Removes every entry and switches the area off.
    void Clear();
    // Switches the area off with its entries kept (a new program not begun); the next add
    // switches it on again.
    void SwitchAreaOff();

    // The id of entry index (0 outside the list), and the position of the entry with that id (-1
    // when it is not in the list).
    std::uint64_t IdAt(int index) const;
    int IndexOfId(std::uint64_t id) const;

  signals:
    // Open(index) was asked: the owner shows the entry in its editor.
    void openRequested(int index);
    // One or more entries left the list (deleted, cleared).
    void entriesRemoved();

  private:
    TProgramListEntry* entryAt(int index) const;
    std::uint64_t append(const TCrossProgramData& record, bool checked);
    void renumber();

    QListWidget* list_;
    QWidget* area_;
    QList<QWidget*> areaButtons_;
};
