// Frames exchanged with the sign: 7E, direction, 10-byte serial, command, length (big-endian),
// payload, CRC-16 (big-endian), 7E, with the seven special bytes stuffed as 7D and a code.
// Pure functions: the one writer (CrossWriter, SendRoad.h) frames every payload with Decode, and the
// link reads the sign's replies with CheckReply.
#pragma once

#include "ProgramTypes.h"
#include "Serials.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace Protocol {

inline constexpr std::uint8_t FrameDelimiter = 0x7E;
inline constexpr std::uint8_t EscapeByte = 0x7D;
// Offsets in an unstuffed frame.
inline constexpr int AddressOffset = 2;
inline constexpr int CommandOffset = AddressOffset + Serials::Length;
inline constexpr int LengthOffset = 13;
inline constexpr int PayloadOffset = 15;
// Delimiters, direction, address, command, length and CRC around the payload.
inline constexpr int FrameOverhead = 18;

// The command byte of a command; anything that is no command gives 00.
std::uint8_t GetCmd2Byte(TProgramSendCmd Cmd);

// Builds the complete, stuffed frame for a payload addressed to the serial number SN.
QByteArray Decode(const QByteArray& PData, TProgramSendCmd Cmd, TProgramSendDirection Dir,
                  const QByteArray& SN);

// Stuffs every byte between the first and the last of a whole frame.
QByteArray Escape(const QByteArray& SourceByte);

// The inverse of Escape: unstuffs every byte between the first and the last.
QByteArray Escape_Anti(const QByteArray& SourceStr);

// The CRC of a frame covers every byte between the start delimiter and the CRC itself.
std::uint16_t FrameCrc(const QByteArray& unstuffedBody);

// The address every cross answers to; whichever cross replies acknowledges a frame sent to it.
inline const QByteArray& BroadcastAddress = Serials::Broadcast;

// What a reply has to echo to answer a frame: the frame's command byte and its address.
struct FrameIdentity {
    std::uint8_t Command = 0;
    QByteArray Address;
    friend bool operator==(const FrameIdentity&, const FrameIdentity&) = default;
};
// The command and address of a stuffed frame that the host built.
FrameIdentity IdentityOf(const QByteArray& stuffedFrame);

// What one input report of the sign is to a frame the host sent.
struct ReplyCheck {
    enum class Outcome {
        NoFrame,    // no frame starts the report (padding, zeros): nothing to tell
        Unsound,    // a frame, but cut short, with a wrong length or check sum, or not from the sign
        OtherFrame, // a sound reply, but to another command or from another address
        Answers,    // the reply to that frame
    };
    Outcome Result = Outcome::NoFrame;
    // Why the report does not answer the frame (empty for NoFrame and Answers).
    QString Why;
    // The reply unstuffed, from 7E to 7E, for OtherFrame and Answers.
    QByteArray Reply;

    bool answers() const { return Result == Outcome::Answers; }
    // The reply's first payload byte (00 acknowledges); only for Answers and OtherFrame.
    std::uint8_t status() const { return static_cast<std::uint8_t>(Reply[PayloadOffset]); }
};
// Reads a report as the sign's reply to the frame with this identity. A reply is a frame from 7E to
// 7E at the start of the report, read after unstuffing (a stuffed byte in the address shifts every
// later byte), whose length field fits, whose check sum holds, that goes from the sign to the host
// and that echoes the command and the address (any address for a broadcast frame).
ReplyCheck CheckReply(const QByteArray& report, const FrameIdentity& frame);

} // namespace Protocol
