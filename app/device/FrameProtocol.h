// Frames exchanged with the sign: 7E, direction, 10-byte serial, command, length (big-endian),
// payload, CRC-16 (big-endian), 7E, with the seven special bytes stuffed as 7D and a code.
// Pure functions; the main window's methods of the same names delegate here.
#pragma once

#include "ProgramTypes.h"

#include <QByteArray>

#include <cstdint>

namespace Protocol {

inline constexpr std::uint8_t FrameDelimiter = 0x7E;
inline constexpr std::uint8_t EscapeByte = 0x7D;
// Offsets in an unstuffed frame.
inline constexpr int CommandOffset = 12;
inline constexpr int LengthOffset = 13;
inline constexpr int PayloadOffset = 15;
// Delimiters, direction, address, command, length and CRC around the payload.
inline constexpr int FrameOverhead = 18;

// The command byte of a command; anything that is no command gives 00.
std::uint8_t GetCmd2Byte(TProgramSendCmd Cmd);

// Builds the complete, stuffed frame for a payload addressed to the serial number SN.
QByteArray Decode(const QByteArray& PData, TProgramSendCmd Cmd, TProgramSendDirection Dir, const QByteArray& SN);

// Stuffs every byte between the first and the last of a whole frame.
QByteArray Escape(const QByteArray& SourceByte);

// The inverse of Escape: unstuffs every byte between the first and the last.
QByteArray Escape_Anti(const QByteArray& SourceStr);

// The CRC of a frame covers every byte between the start delimiter and the CRC itself.
std::uint16_t FrameCrc(const QByteArray& unstuffedBody);

} // namespace Protocol
