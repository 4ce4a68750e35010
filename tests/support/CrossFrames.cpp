/*
 * Converts between message fields and delimited wire frames protected by a CRC and byte stuffing.
 * Encode lays out the body, appends Crc16 over it, adds the delimiters and passes the whole to
 * Stuff, so the CRC covers the unstuffed bytes. Decode therefore undoes the stuffing first, then
 * checks the length and the CRC. Acknowledges decodes the first frame of a report and compares it
 * with an expected command and address. No state is kept between calls.
 */
#include "CrossFrames.h"

#include <array>
#include <utility>

namespace CrossFrames {

namespace {

constexpr std::uint8_t EscapeByte = 0x7D;
// Each special byte and the code it is sent as after 7D.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 7> kStuffed = {{
    {0x7D, 0xE1},
    {0x7E, 0xE2},
    {0x55, 0xE3},
    {0xFF, 0xE4},
    {0xF0, 0xE5},
    {0xA5, 0xE6},
    {0xA6, 0xE7},
}};

// Direction, address, command and length before the payload; CRC after it; the delimiters around.
constexpr int kHeader = 1 + 10 + 1 + 2;
// 18 bytes in all, the size of an unstuffed frame with an empty payload.
constexpr int kOverhead = 1 + kHeader + 2 + 1;

std::uint8_t at(const QByteArray& bytes, qsizetype i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

} // namespace

// Works from the most significant bit with polynomial 0x1021 and starting value 0, so empty input
// gives 0.
std::uint16_t Crc16(const QByteArray& bytes) {
    std::uint16_t crc = 0;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint16_t>(static_cast<std::uint8_t>(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

QByteArray Stuff(const QByteArray& frame) {
    if (frame.size() < 2) return frame;
    QByteArray out;
    out.append(frame.front());
    for (qsizetype i = 1; i + 1 < frame.size(); ++i) {
        const std::uint8_t b = at(frame, i);
        bool special = false;
        for (const auto& [value, code] : kStuffed) {
            if (b != value) continue;
            out.append(char(EscapeByte));
            out.append(char(code));
            special = true;
        }
        if (!special) out.append(char(b));
    }
    out.append(frame.back());
    return out;
}

QByteArray Unstuff(const QByteArray& frame) {
    if (frame.size() < 2) return frame;
    QByteArray out;
    out.append(frame.front());
    bool pending = false;
    for (qsizetype i = 1; i + 1 < frame.size(); ++i) {
        const std::uint8_t b = at(frame, i);
        if (b == EscapeByte) {
            pending = true;
            continue;
        }
        if (!pending) {
            out.append(char(b));
            continue;
        }
        pending = false;
        // A code missing from the table becomes 00, so the byte still counts towards the length
        // Decode checks.
        std::uint8_t value = 0x00;
        for (const auto& [special, code] : kStuffed)
            if (code == b) value = special;
        out.append(char(value));
    }
    out.append(frame.back());
    return out;
}

QByteArray Encode(std::uint8_t direction, const QByteArray& address, std::uint8_t command,
                  const QByteArray& payload) {
    QByteArray body;
    body.append(char(direction));
    // address must be exactly 10 bytes, since Decode reads the command at a fixed offset.
    body.append(address);
    body.append(char(command));
    body.append(char((payload.size() >> 8) & 0xFF));
    body.append(char(payload.size() & 0xFF));
    body.append(payload);
    const std::uint16_t crc = Crc16(body);
    body.append(char(crc >> 8));
    body.append(char(crc & 0xFF));
    return Stuff(char(Delimiter) + body + char(Delimiter));
}

Frame Decode(const QByteArray& wire) {
    Frame f;
    const QByteArray u = Unstuff(wire);
    if (u.size() < kOverhead) return f;
    f.direction = at(u, 1);
    f.address = u.mid(2, 10);
    f.command = at(u, 12);
    const int length = (at(u, 13) << 8) | at(u, 14);
    // A stated length of 3 needs exactly 21 bytes; this also keeps the reads below within u.
    if (u.size() != kOverhead + length) return f;
    f.payload = u.mid(1 + kHeader, length);
    const std::uint16_t sent =
        static_cast<std::uint16_t>((at(u, 1 + kHeader + length) << 8) | at(u, 2 + kHeader + length));
    // The other fields are filled in even when the CRC differs, so callers must test sound.
    f.sound = Crc16(u.mid(1, kHeader + length)) == sent;
    return f;
}

bool Acknowledges(const QByteArray& report, std::uint8_t command, const QByteArray& address) {
    if (report.isEmpty() || at(report, 0) != Delimiter) return false;
    // Stuff escapes a 7E inside the body, so the next one ends the first frame; anything after it
    // is ignored.
    const qsizetype end = report.indexOf(char(Delimiter), 1);
    if (end < 0) return false;
    const Frame f = Decode(report.left(end + 1));
    return f.sound && f.direction == FromCross && f.address == address && f.command == command &&
           !f.payload.isEmpty() && at(f.payload, 0) == 0x00;
}

} // namespace CrossFrames
