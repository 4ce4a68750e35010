// The sign's frames, read and written by code of the test support's own: 7E, direction, 10-byte
// address, command, payload length (high byte first), payload, CRC-16/XMODEM (high byte first), 7E,
// every byte between the delimiters that is 7D, 7E, 55, FF, F0, A5 or A6 sent as 7D and a code E1
// to E7. The simulated cross and the fuzz targets judge the program's frames with it, so that a
// fault in the program's encoder is not matched by the same fault in the cross that reads its frames.
#pragma once

#include <QByteArray>

#include <cstdint>

namespace CrossFrames {

inline constexpr std::uint8_t Delimiter = 0x7E;
// The direction byte: frames from the PC carry 01, the cross's replies 02.
inline constexpr std::uint8_t FromHost = 0x01;
inline constexpr std::uint8_t FromCross = 0x02;

// CRC-16/XMODEM: polynomial 1021, start 0, most significant bit first, no final XOR.
std::uint16_t Crc16(const QByteArray& bytes);

// Stuffs every byte between the first and the last of a whole frame; the two ends stay as they are.
QByteArray Stuff(const QByteArray& frame);
// Undoes Stuff on a whole frame: a 7D is dropped and the byte after it read as its code, a code
// outside E1 to E7 standing for 00; the two ends stay as they are.
QByteArray Unstuff(const QByteArray& frame);

// The stuffed frame for a payload.
QByteArray Encode(std::uint8_t direction, const QByteArray& address, std::uint8_t command,
                  const QByteArray& payload);

// A frame as the cross reads it.
struct Frame {
    std::uint8_t direction = 0;
    QByteArray address; // the 10 address bytes
    std::uint8_t command = 0;
    QByteArray payload;
    // False when the frame is too short, its length field does not fit it or its CRC is wrong.
    bool sound = false;
};
// Reads a whole stuffed frame, 7E to 7E.
Frame Decode(const QByteArray& wire);

// True when the bytes a device reported begin with a sound reply to the frame with this command
// sent to this address that accepts it: the cross's direction, the same address and command, a
// length and CRC that fit, and a first payload byte (the status) of 00.
bool Acknowledges(const QByteArray& report, std::uint8_t command, const QByteArray& address);

} // namespace CrossFrames
