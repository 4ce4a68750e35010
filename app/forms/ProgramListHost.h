// What the animation chooser and the program preview need of the main window's program list.
// The main window provides it (app/MainFormListHost.h); tests give a list of their own.
#pragma once

#include "ProgramTypes.h"

class TDataClass;

class TProgramListHost {
public:
    virtual ~TProgramListHost() = default;

    // The number of entries, and the record of entry index (null outside the list).
    virtual int ProgramCount() const = 0;
    virtual PCrossProgramData ProgramRecord(int index) const = 0;

    // Selects entry index and runs the list's click handler (the entry opens in its editor).
    virtual void SelectProgramItem(int index) = 0;
    // Selects entry index and deletes it as the list's delete button does.
    virtual void DeleteProgramItem(int index) = 0;
    // Appends an item as the editor frames do (at most 44 entries).
    virtual void AddToList(const TDataClass& MyProgram) = 0;
    // Enables the program list area if it is disabled.
    virtual void EnableProgramArea() = 0;
    // Gives the program list the keyboard focus.
    virtual void FocusProgramList() = 0;
    // Marks kind button n (1-6) as the current kind.
    virtual void ChgBtnColr(int n) = 0;
};
