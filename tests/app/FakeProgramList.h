// A program list of the tests' own for the windows that edit or play the main window's list:
// entries owning their records, added, deleted and selected as the main window does, and a
// record of what the windows asked of it.
#pragma once

#include "DataClass.h"
#include "ProgramList.h"
#include "ProgramListHost.h"

#include <QList>
#include <QListWidget>
#include <QStringList>

// Stands in for the main window's program list, with a real QListWidget as the storage. Records
// enter through ProgramList::Append and are read back by row with ProgramList::RecordAt, so the
// windows under test work on the entries themselves. Adding and deleting also move the current
// row, and a deletion renumbers what is left. The remaining calls leave the list alone and are
// counted or noted in the public fields, which a test reads afterwards.
class FakeProgramList : public TProgramListHost {
public:
    QListWidget list;
    QList<int> clickedRows;     // SelectProgramItem, in call order
    int enableCalls = 0;
    int focusCalls = 0;
    int markedButton = 0;

    int ProgramCount() const override { return ProgramList::Count(&list); }
    PCrossProgramData ProgramRecord(int index) const override { return ProgramList::RecordAt(&list, index); }
    void SelectProgramItem(int index) override {
        list.setCurrentRow(index);
        clickedRows.append(index);
    }
    void DeleteProgramItem(int index) override {
        // Taken before the removal: with 3 rows, deleting row 1 keeps row 1 current, deleting row
        // 2 falls back to row 1, and deleting a sole row gives -1, no selection.
        const int before = list.count();
        delete list.takeItem(index);
        list.setCurrentRow(index < before - 1 ? index : list.count() - 1);
        ProgramList::Renumber(&list);
    }
    void AddToList(const TDataClass& MyProgram) override {
        // The 44th entry still goes in; a 45th is dropped without a message and the current row
        // stays.
        if (list.count() + 1 > 44) return;
        list.setCurrentRow(ProgramList::Append(&list, MyProgram.toRecord(), true));
    }
    void EnableProgramArea() override { ++enableCalls; }
    void FocusProgramList() override { ++focusCalls; }
    void ChgBtnColr(int n) override { markedButton = n; }

    // Fills the list directly, without the limit of 44 and without setting the current row.
    void add(const TCrossProgramData& record, bool checked = true) { ProgramList::Append(&list, record, checked); }
    QStringList texts() const {
        QStringList out;
        for (int i = 0; i < list.count(); ++i) out.append(list.item(i)->text());
        return out;
    }
};

inline TCrossProgramData AnimationItem(int n, const QString& name, std::uint8_t speed = 3, std::uint8_t delay = 3,
                                       bool reversed = false, std::int32_t showStyle = 0) {
    TCrossProgramData r;
    r.ProgramStyle = TProgram::TAnimation;
    // The name holds the animation's number as text, the content its title.
    r.ProgramName = QString::number(n);
    r.ProgramContent = name;
    r.ProgramSpeed = speed;
    r.ProgramDelay = delay;
    r.MiniCrossColor = clLime;
    r.TextColor = clLime;
    r.ProramShowStyle = showStyle;
    r.ProgramReversed = reversed;
    r.ProgramChecked = true;
    return r;
}

inline TCrossProgramData CrossItem(TProgram kind, const QString& content, std::int32_t showStyle, std::uint8_t speed,
                                   std::uint8_t delay) {
    TCrossProgramData r;
    r.ProgramStyle = kind;
    r.ProgramName = content;
    r.ProgramContent = content;
    r.ProgramSpeed = speed;
    r.ProgramDelay = delay;
    r.MiniCrossVisible = true;
    r.MiniCrossColor = clLime;
    r.TextColor = clLime;
    r.ProgramFontSize = TProgramFontSizeAAA::mbmid;
    r.ProramShowStyle = showStyle;
    r.ProgramChecked = true;
    return r;
}
