/*
 * Serves the program-list interface from the main window: counts and records are read from
 * chklst1, while selecting and deleting run the window's own click handlers.
 */
#include "MainFormListHost.h"

#include "MainForm.h"
#include "ProgramList.h"
#include "VclControls.h"

#include <QListWidget>

TMainFormListHost::TMainFormListHost(TMainFrm& main) : QObject(&main), main_(main) {
    setObjectName(QStringLiteral("ProgramListHost"));
}

int TMainFormListHost::ProgramCount() const { return ProgramList::Count(main_.chklst1); }

PCrossProgramData TMainFormListHost::ProgramRecord(int index) const {
    return ProgramList::RecordAt(main_.chklst1, index);
}

void TMainFormListHost::SelectProgramItem(int index) {
    main_.chklst1->setCurrentRow(index);
    // Setting the row from code emits no click signal, so the handler is called directly.
    main_.chklst1Click();
}

void TMainFormListHost::DeleteProgramItem(int index) {
    // btnlist1Click takes no index, so the row must be current first.
    main_.chklst1->setCurrentRow(index);
    main_.btnlist1Click();
}

void TMainFormListHost::AddToList(const TDataClass& MyProgram) { main_.AddToList(MyProgram); }

// Undoes the disabling done by ClearProgramList.
void TMainFormListHost::EnableProgramArea() {
    if (!main_.Area_C->isEnabled()) main_.Area_C->setEnabled(true);
}

void TMainFormListHost::FocusProgramList() { main_.chklst1->setFocus(); }

void TMainFormListHost::ChgBtnColr(int n) { main_.ChgBtnColr(n); }
