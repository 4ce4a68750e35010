// The payload of every command, byte by byte, and the firmware and animation block payloads.
// Pure functions of their arguments, the settings object and the shared tables; the one writer
// (CrossWriter, SendRoad.h) builds each frame's payload here, block senders included, and frames
// it with Decode.
#pragma once

#include "ProgramTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace Protocol {

// A payload, or why it cannot be built. Settings and program files are outside input: a time
// text that is no HH:MM, a day with the wrong number of times, a flag list of the wrong length,
// an animation that is not offered or an item number that does not fit its byte refuse the
// frame with a readable Error instead of sending wrong bytes.
struct PayloadResult {
    QByteArray Payload;
    QString Error; // empty when the payload was built

    bool ok() const { return Error.isEmpty(); }
    static PayloadResult success(QByteArray payload) { return {std::move(payload), QString()}; }
    static PayloadResult failure(QString error) { return {QByteArray(), std::move(error)}; }
};

// What DataDecode's PData stands for: the item record for TCmd_Program, the serial number's
// bytes for TCmd_MasterSN, the bytes to send for TCmd_TransportFirmware; nothing otherwise.
using PayloadData = std::variant<std::monostate, TCrossProgramData, QByteArray>;

// The payload of Cmd. ProgramID is the item's 1-based list position for TCmd_Program and the
// one-byte argument of TCmd_ShowHardVersion, TCmd_UpgradeFirmware and TCom_Contour. Settings
// are read from IniCrossConfigOptions, animations from AnimNumbers/AnimParams, at the call.
// Now is the clock that TCmd_SyncTime sends (the caller passes the current local time).
// A command without a payload of its own, and any value that is no command, gives an empty one.
PayloadResult DataDecode(const PayloadData& PData, TProgramSendCmd Cmd, int ProgramID,
                         const QDateTime& Now = QDateTime::currentDateTime());

// Block sizes: a full block and its payload (header + data) is 256 bytes either way.
inline constexpr int FirmwareBlockSize = 251;
inline constexpr int AnimationBlockSize = 238;
// The fixed marker at offset 2 of every animation block.
inline constexpr std::uint8_t AnimationBlockMarker[4] = {0x41, 0x4E, 0x4D, 0x49};

// Number of data bytes in block iFrame of a file of fileSize bytes held in blockCount blocks.
int BlockDataLength(int blockSize, std::int32_t fileSize, int iFrame, int blockCount);

// Payload of firmware block iFrame (TCmd_TransportFirmware): MastFlog, the block's offset in the
// file (32 bits) and its data bytes.
PayloadResult FirmwareBlockPayload(const std::vector<FileFrameRecord>& frames, std::int32_t fileSize,
                                   int iFrame, std::uint8_t MastFlog);
// The same from the shared FileFrames / TransferFileSize.
PayloadResult FirmwareBlockPayload(int iFrame, std::uint8_t MastFlog);

// Payload of animation block iFrame (TCmd_TransportAnmiFrame): AnmiID, the marker, StaticFrame,
// MirrorID (16 bits each), the file size and the block's offset (32 bits), and its data bytes.
PayloadResult AnimationBlockPayload(const std::vector<FileFrameRecord>& frames, std::int32_t fileSize,
                                    int iFrame, int AnmiID, int StaticFrame, int MirrorID);
PayloadResult AnimationBlockPayload(int iFrame, int AnmiID, int StaticFrame, int MirrorID);

} // namespace Protocol
