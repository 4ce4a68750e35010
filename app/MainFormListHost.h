// The main window's program list as the animation chooser and the preview window use it.
#pragma once

#include "ProgramListHost.h"

#include <QObject>

class TMainFrm;

// Goes with the main window (its parent).
class TMainFormListHost : public QObject, public TProgramListHost {
    Q_OBJECT
public:
    explicit TMainFormListHost(TMainFrm& main);

    int ProgramCount() const override;
    PCrossProgramData ProgramRecord(int index) const override;
    void SelectProgramItem(int index) override;
    void DeleteProgramItem(int index) override;
    void AddToList(const TDataClass& MyProgram) override;
    void EnableProgramArea() override;
    void FocusProgramList() override;
    void ChgBtnColr(int n) override;

private:
    TMainFrm& main_;
};
