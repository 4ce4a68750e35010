// Member-by-member copies between an edited item and a program list record.
#include "DataClass.h"

// Copies field by field into a default record, so a member added to both types must be added here
// and in assignFrom, or its value is silently lost on the way across.
TCrossProgramData TDataClass::toRecord() const {
    TCrossProgramData r;
    r.MiniCrossColor = FMiniCrossColor;
    r.MiniCrossVisible = FMiniCrossVisible;
    r.TextColor = FTextColor;
    r.ProgramStyle = FProgramStyle;
    r.ProgramName = FProgramName;
    r.ProgramFontSize = FProgramFontSize;
    r.ProgramReversed = FProgramReversed;
    r.ProramShowStyle = FProramShowStyle;
    r.ProgramSpeed = FProgramSpeed;
    r.ProgramDelay = FProgramDelay;
    r.ProgramContent = FProgramContent;
    r.ProgramChecked = FProgramChecked;
    return r;
}

// Overwrites all twelve members, so nothing of the item's earlier state survives. The values are
// taken as they come, without a range check.
void TDataClass::assignFrom(const TCrossProgramData& r) {
    FMiniCrossColor = r.MiniCrossColor;
    FMiniCrossVisible = r.MiniCrossVisible;
    FTextColor = r.TextColor;
    FProgramStyle = r.ProgramStyle;
    FProgramName = r.ProgramName;
    FProgramFontSize = r.ProgramFontSize;
    FProgramReversed = r.ProgramReversed;
    FProramShowStyle = r.ProramShowStyle;
    FProgramSpeed = r.ProgramSpeed;
    FProgramDelay = r.ProgramDelay;
    FProgramContent = r.ProgramContent;
    FProgramChecked = r.ProgramChecked;
}
