// An INI file with the semantics of the Windows private-profile functions, which the settings
// file, the language files and the animation description files were written for.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

// Reading rules, as Windows reads these files:
// - section and key names match without regard to letter case; blanks around names, around
//   "=" and around values are dropped; only lines that start with ';' are comments;
// - a value runs to the end of its line; one enclosing pair of equal quotes (" or ') comes off;
// - a line without "=" holds no value; of repeated keys the first wins; of repeated sections
//   only the first is searched and written into;
// - a file is UTF-16LE only with its byte-order mark (FF FE); UTF-8 with its mark (EF BB BF);
//   anything else is Windows-1252.
//
// Writing keeps every line it does not own byte for byte, the file's encoding and its
// byte-order mark: a changed value replaces its line, a new key goes after the last key of its
// section, a new section at the end of the file. Writes change the copy in memory; updateFile()
// puts it on disk through a temporary file and a rename, so a failed save leaves the old file
// as it was. A file that nothing changed is never rewritten, and a file that exists but could
// not be read is never replaced (its contents would be lost).
class IniFile {
  public:
    enum class Encoding { Windows1252, Utf16Le, Utf8Bom };

    // The buffer size (terminator included) the program reads every value with.
    static constexpr int DefaultBufferSize = 2048;
    // The largest file read: the program's own INI files hold a few kilobytes. A larger one is
    // treated as unreadable (readError() says so): its values read as their defaults and it is
    // never replaced.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    // Reads the file; a missing or unreadable file reads as empty (a new file is Windows-1252).
    explicit IniFile(QString fileName);

    // The file exists but could not be read; why. Empty when it was read or is missing.
    const QString& readError() const { return readError_; }

    const QString& fileName() const { return fileName_; }
    Encoding encoding() const { return encoding_; }

    // Reads the file again, dropping unsaved changes.
    void reload();

    // The value of a key, or the default (less its trailing spaces) when the key, its section or
    // the file is missing or the key's line has no "=". Cut to bufferSize - 1 UTF-16 code units.
    QString readString(const QString& section, const QString& key, const QString& defaultValue,
                       int bufferSize = DefaultBufferSize) const;
    // Decimal, or hexadecimal after "0x"; anything else (or no key) gives the default.
    std::int32_t readInteger(const QString& section, const QString& key, std::int32_t defaultValue) const;
    // Read as an integer: 0 is false, any other number true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    bool sectionExists(const QString& section) const;
    // True when the key is present with "=" (possibly with an empty value).
    bool valueExists(const QString& section, const QString& key) const;
    // Key names of the first section of that name, in file order.
    QStringList readSection(const QString& section) const;
    // Section names in file order (repeated ones included, nameless ones not).
    QStringList readSections() const;

    // Leading blanks of the value are dropped, as Windows does. In a Windows-1252 file characters
    // the code page lacks are replaced by their nearest letter or '?', in memory as in the file.
    // A section, key or value holding a carriage return or a line feed cannot be kept in a line:
    // it is refused (false, nothing changes) and every later updateFile() fails, naming it.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, std::int32_t value);
    bool writeBool(const QString& section, const QString& key, bool value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    // Something differs from the file as read.
    bool isModified() const { return modified_; }

    // Saves the changes (nothing when there are none). On failure returns false with a readable
    // message in *error; the file on disk is then unchanged and the changes stay in memory.
    // Fails without writing when a write was refused, when the file could not be read, or when
    // the file saved would be larger than MaxFileSize (it could not be read again).
    bool updateFile(QString* error = nullptr);

    // Text <-> bytes in Windows-1252 as Windows converts them: the five unassigned bytes map to
    // the control characters of the same value, so every byte survives a round trip.
    static QString fromWindows1252(const QByteArray& bytes);
    static QByteArray toWindows1252(const QString& text);

  private:
    // The file is kept as its text, one string, with a small record per line (where it starts,
    // what kind of line it is, its line end) and indexes of the sections and keys that a lookup
    // can find; names and values are read from the text when asked for. The indexes hold only
    // what a lookup can find (the first section of each name, the first line of each key name in
    // it), so that neither many short lines nor many sections make the memory much larger than
    // the file's own size.
    enum class LineKind : std::uint8_t { Blank, Comment, Header, Entry };
    enum class Eol : std::uint8_t { None, CrLf, Lf, Cr };
    struct Parsed {
        LineKind kind = LineKind::Blank;
        QStringView name;  // section name (Header) or key name (Entry), trimmed
        QStringView value; // raw value, trimmed, quotes still on
        bool hasValue = false;
    };
    // A section that lookups find, by the hash of its case-folded name.
    struct SectionRef {
        std::uint32_t hash;
        std::int32_t section;
    };

    static Parsed parseText(QStringView text);
    static std::uint32_t foldedHash(QStringView name);
    static bool sameName(QStringView a, QStringView b);
    static QString eolText(Eol eol);

    int lineCount() const { return int(starts_.size()); }
    qsizetype lineStart(int line) const { return starts_[std::size_t(line)]; }
    // One past the line's end, its line end included.
    qsizetype lineEnd(int line) const;
    Eol lineEol(int line) const { return Eol(info_[std::size_t(line)] >> 2); }
    LineKind lineKind(int line) const { return LineKind(info_[std::size_t(line)] & 3); }
    QStringView lineText(int line) const; // without its line end
    Parsed parsedLine(int line) const { return parseText(lineText(line)); }

    void parse(QString text);
    void reindex();
    // Section s: the line of its header (-1 for the lines before the first header) and one past
    // its last line.
    int sectionHeader(int s) const { return sections_[std::size_t(s)]; }
    int sectionEnd(int s) const {
        return std::size_t(s) + 1 < sections_.size() ? sections_[std::size_t(s) + 1] : lineCount();
    }
    int sectionOfLine(int line) const;
    int findSection(QStringView name) const;         // first section of that name, or -1
    int findKey(int section, QStringView key) const; // first entry line of that name, or -1
    static std::uint32_t keySlotHash(int section, std::uint32_t nameHash);
    // Puts the entry line into the key table unless a line of the same name in the same section is
    // there already (lines go in in file order, so the first stays).
    void addKey(int section, int line);
    void placeKey(int section, std::uint32_t nameHash, int line);
    Eol newLineEnd() const;
    void ensureLineEnd(int line);
    // Puts a line (its text and line end) at position line, or replaces the line there.
    void insertLine(int line, const QString& text, Eol eol);
    void replaceLine(int line, const QString& text);
    QString representable(const QString& text) const;

    QString fileName_;
    Encoding encoding_ = Encoding::Windows1252;
    QString text_;                         // the whole file as text, line ends included
    std::vector<std::uint32_t> starts_;    // where each line starts in text_
    std::vector<std::uint8_t> info_;       // per line: kind (bits 0-1) and line end (bits 2-3)
    std::vector<std::int32_t> sections_;   // the header line of each section, in file order
    std::vector<SectionRef> sectionIndex_; // the first section of each name, sorted by hash
    // The first entry line of each key name in the sections of sectionIndex_: an open-addressing
    // table (a power of two in size, -1 for a free slot) by section and case-folded name.
    std::vector<std::int32_t> keyTable_;
    std::size_t keyCount_ = 0;
    bool modified_ = false;
    QString readError_; // why the existing file could not be read
    QString refused_;   // the first write refused since reading
};
