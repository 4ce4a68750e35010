// The list files beside each language file (Animation.txt, Time.txt, Temp.txt, Text1.txt): the one
// reader of their text and lines, the one writer the upgrade rewrites them with, and the reading of
// an animation list's fields.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Language {

// A list file as it was read: its lines, and how it was written, so that it is written back alike.
struct ListFile {
    enum class Encoding { Windows1252, Utf8Bom, Utf16Le, Utf16Be };
    QStringList lines;
    Encoding encoding = Encoding::Windows1252;
    bool endsWithBreak = false; // a line break after the last line
};

// Reads a list file whole: a byte-order mark selects UTF-8 or UTF-16 (LE or BE), anything else
// is read as Windows-1252. Lines end with CR LF, LF or CR; a line break after the last line adds
// no entry, an empty line between others is an entry. On failure returns false with the reason
// in *error and leaves *file untouched.
bool ReadListFile(const QString& path, ListFile* file, QString* error);

// Writes the lines in the file's encoding (its byte-order mark first), every line break as CR LF,
// and a break after the last line only when endsWithBreak. The old file is replaced only once the
// new one is whole on the disk; on failure it stays as it was, and the result is false with the
// reason in *error.
bool WriteListFile(const QString& path, const ListFile& file, QString* error);

// The lines of a list file as ReadListFile reads them; *lines untouched on failure.
bool LoadListFile(const QString& path, QStringList* lines, QString* error);

// The offered animations of an Animation.txt, in file order.
struct AnimationList {
    QStringList lines;                 // every line of the file, offered or not
    QStringList names;                 // field 0 of each offered line
    std::vector<std::uint8_t> numbers; // field 1 of each offered line (low byte)
    std::vector<std::uint8_t> params;  // field 3 of each offered line (low byte)
};

// Parses the lines of an Animation.txt. Each line needs five comma-separated fields with an
// integer in field 4; an offered line (field 4 equal to 1) also needs integers in fields 1 and 3.
// On a bad line returns false, *out untouched, with the line number (from 1) in *badLine and the
// reason in *why.
bool ParseAnimationList(const QStringList& lines, AnimationList* out, int* badLine, QString* why);

// An integer as the platform reads one: blanks before it, an optional sign, decimal digits, or
// hexadecimal after "$" or "0x"; nothing after it; 32-bit range.
bool ReadInteger(const QString& text, std::int32_t* value);

} // namespace Language
