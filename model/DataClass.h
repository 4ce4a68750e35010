// The program item being edited: what an editor frame owns and hands to the program list.
#pragma once

#include "ProgramTypes.h"

// Holds values only: the setters store what they are given without checking it or telling anyone,
// so a caller that needs a range or a redraw must see to it itself.
class TDataClass {
  public:
    TDataClass() = default; // the values of a freshly created item
    // Virtual, so that an object of a derived class can be deleted through a TDataClass pointer.
    virtual ~TDataClass() = default;

    TColor MiniCrossColor() const { return FMiniCrossColor; }
    void setMiniCrossColor(TColor v) { FMiniCrossColor = v; }
    bool MiniCrossVisible() const { return FMiniCrossVisible; }
    void setMiniCrossVisible(bool v) { FMiniCrossVisible = v; }
    TColor TextColor() const { return FTextColor; }
    void setTextColor(TColor v) { FTextColor = v; }
    TProgram ProgramStyle() const { return FProgramStyle; }
    void setProgramStyle(TProgram v) { FProgramStyle = v; }
    // The reference is to the member itself: it shows later changes by setProgramName or
    // assignFrom and must not outlive the item. Copy the string to keep the old name.
    const QString& ProgramName() const { return FProgramName; }
    void setProgramName(const QString& v) { FProgramName = v; }
    TProgramFontSizeAAA ProgramFontSize() const { return FProgramFontSize; }
    void setProgramFontSize(TProgramFontSizeAAA v) { FProgramFontSize = v; }
    bool ProgramReversed() const { return FProgramReversed; }
    void setProgramReversed(bool v) { FProgramReversed = v; }
    std::int32_t ProramShowStyle() const { return FProramShowStyle; }
    void setProramShowStyle(std::int32_t v) { FProramShowStyle = v; }
    std::uint8_t ProgramSpeed() const { return FProgramSpeed; }
    // One byte holds 0 to 255; a larger integer is cut by the conversion before the setter sees
    // it, so 256 would arrive as 0.
    void setProgramSpeed(std::uint8_t v) { FProgramSpeed = v; }
    std::uint8_t ProgramDelay() const { return FProgramDelay; }
    void setProgramDelay(std::uint8_t v) { FProgramDelay = v; }
    const QString& ProgramContent() const { return FProgramContent; }
    void setProgramContent(const QString& v) { FProgramContent = v; }
    bool ProgramChecked() const { return FProgramChecked; }
    void setProgramChecked(bool v) { FProgramChecked = v; }

    // The two forms of an item hold the same twelve members; these copy them across.
    TCrossProgramData toRecord() const;
    void assignFrom(const TCrossProgramData& record);

  private:
    QString FProgramContent;
    std::uint8_t FProgramSpeed = 0;
    TProgram FProgramStyle = TProgram::TNone;
    std::uint8_t FProgramDelay = 0;
    TColor FTextColor = clLime;
    // A fresh item has this literal word as its name, so testing the name for emptiness does not
    // recognise one.
    QString FProgramName = QStringLiteral("None");
    TColor FMiniCrossColor = clLime;
    TProgramFontSizeAAA FProgramFontSize = TProgramFontSizeAAA::mbsmall;
    // Signed, because a fresh item starts at -1.
    std::int32_t FProramShowStyle = -1;
    bool FMiniCrossVisible = true;
    bool FProgramReversed = false;
    bool FProgramChecked = true;
};
