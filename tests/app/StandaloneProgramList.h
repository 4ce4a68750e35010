// A program list of the tests' own for the windows that edit or play the main window's list:
// the real list class over a list widget and an area of its own, recording the entries that the
// windows asked to open.
#pragma once

#include "ProgramList.h"

#include <QList>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

struct ProgramListWidgets {
    QListWidget list;
    QWidget area;
};

class StandaloneProgramList : private ProgramListWidgets, public TProgramList {
  public:
    using ProgramListWidgets::area;
    using ProgramListWidgets::list;
    QList<int> clickedRows; // Open, in call order

    StandaloneProgramList() : TProgramList(&list, &area, {}) {
        area.setEnabled(false);
        QObject::connect(this, &TProgramList::openRequested,
                         [this](int index) { clickedRows.append(index); });
    }

    void add(const TCrossProgramData& record, bool checked = true) {
        TCrossProgramData copy = record;
        copy.ProgramChecked = checked;
        OpenData_AddToList(copy);
    }
    QStringList texts() const {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out.append(list.item(i)->text());
        return out;
    }
};

inline TCrossProgramData AnimationItem(int n, const QString& name, std::uint8_t speed = 3,
                                       std::uint8_t delay = 3, bool reversed = false,
                                       std::int32_t showStyle = 0) {
    TCrossProgramData r;
    r.ProgramStyle = TProgram::TAnimation;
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

inline TCrossProgramData CrossItem(TProgram kind, const QString& content, std::int32_t showStyle,
                                   std::uint8_t speed, std::uint8_t delay) {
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
