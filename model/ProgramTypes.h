// Vocabulary of one program item and the shared value types that describe it.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QObject;

// 32-bit colour, red in the lowest byte, then green, then blue, top byte 0.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// Kind of a program item; the ordinals are stored in program files.
enum class TProgram : std::uint8_t {
    TAnimation = 0,
    TTime = 1,
    TTem = 2,
    TDate = 3,
    TText1 = 4,
    TText2 = 5,
    TNone = 6
};

// Text size of an item on the cross.
enum class TProgramFontSizeAAA : std::uint8_t { mbsmall = 0, mbmid = 1, mbbig = 2 };

// Direction of a frame; a frame carries the ordinal + 1.
enum class TProgramSendDirection : std::uint8_t { TPC2Device = 0, TDevice2PC = 1 };

// The commands of the device protocol. The enumerators are in declaration order; the byte each
// one puts on the wire comes from GetCmd2Byte, never from the ordinal.
enum class TProgramSendCmd : std::uint8_t {
    TCmd_SyncTime,
    TCmd_Nor_Bright,
    TCmd_Spe_Bright,
    TCmd_Nor_WorkingHour,
    TCmd_Spe_WorkingHour,
    TCmd_Nor_PowerOnTime,
    TCmd_Nor_PowerOffTime,
    TCmd_Program,
    TCmd_MasterSN,
    TCmd_TempCorrect,
    TCmd_ShowSNAndSoftVersion,
    TCmd_ShowHardVersion,
    TCmd_TransportFirmware,
    TCmd_UpgradeFirmware,
    TCmd_none,
    TCmd_Over,
    TCom_Contour,
    TCmd_TransportAnmiFrame,
};

// One block of a file being sent to the sign. Firmware blocks use the first 251 bytes,
// animation blocks the first 238; the rest is never sent.
struct FileFrameRecord {
    std::array<std::uint8_t, 1025> FFArray{};
};

// Rows of dot values, one row per display row.
using TMyArray = std::vector<std::vector<std::uint8_t>>;

// The display component's end-of-cycle notification.
using TReceiveEvent = std::function<void(QObject* Sender, bool State)>;

// An item as the program list stores it.
struct TCrossProgramData {
    TColor MiniCrossColor = 0;
    bool MiniCrossVisible = false;
    TColor TextColor = 0;
    TProgram ProgramStyle = TProgram::TAnimation;
    QString ProgramName;
    TProgramFontSizeAAA ProgramFontSize = TProgramFontSizeAAA::mbsmall;
    bool ProgramReversed = false;
    std::int32_t ProramShowStyle = 0;
    std::uint8_t ProgramSpeed = 0;
    std::uint8_t ProgramDelay = 0;
    QString ProgramContent;
    bool ProgramChecked = false;

    friend bool operator==(const TCrossProgramData&, const TCrossProgramData&) = default;
};
using PCrossProgramData = TCrossProgramData*;
