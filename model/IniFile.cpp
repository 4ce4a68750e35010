// The INI file layer: parsing into lines, Windows private-profile lookups, in-place writes and
// the atomic save.
#include "IniFile.h"
#include "FileTexts.h"

#include "FileLayer.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

// Keeps an INI file as one text with a table of line starts and a byte of kind and line end per
// line, so comments, order and spacing survive a save. reload decodes the bytes and parse splits
// them; reindex then builds the section list, a sorted section index and a hash table of keys,
// which findSection and findKey search. Writes edit the text in place and must shift or rebuild
// these tables before the next lookup. updateFile encodes the text as it was read and replaces the
// file. A failed read or a refused value is remembered and makes a save of changes fail.
bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\v' || u == u'\f' || u == 0x1A;
}

// Returns a view into the argument, so the text behind it must outlive the result.
QStringView trimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QStringView trimLeadingBlanks(QStringView s) {
    qsizetype b = 0;
    while (b < s.size() && isBlank(s[b]))
        ++b;
    return s.mid(b);
}

// Code page 1252, bytes 0x80 to 0x9F; the unassigned ones map to themselves.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Gives the byte, or -1 when the code page has none. U+20AC is found at index 0 and gives 0x80,
// while U+0080 itself is not in the table and gives -1.
int windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c) return 0x80 + i;
    return -1;
}

// Nearest letter for characters the code page lacks, as Windows' best-fit conversion gives
// for the Latin letters: the base letter of an accented one, a few letters with a stroke.
int bestFit(char32_t c) {
    switch (c) {
    case 0x0141:
        return 'L';
    case 0x0142:
        return 'l';
    case 0x0110:
        return 'D';
    case 0x0111:
        return 'd';
    case 0x0126:
        return 'H';
    case 0x0127:
        return 'h';
    case 0x0131:
        return 'i';
    case 0x0166:
        return 'T';
    case 0x0167:
        return 't';
    default:
        break;
    }
    const QString decomposition = QChar::decomposition(c);
    if (!decomposition.isEmpty() && QChar::decompositionTag(c) == QChar::Canonical) {
        const int b = windows1252Byte(decomposition.at(0).unicode());
        // Only a base character from 'A' up within ASCII counts. U+0101 decomposes to 'a' and a
        // macron and gives 'a'; U+2260 begins with '=' (0x3D), below the range, and gives '?'.
        if (b >= 0x41 && b < 0x80) return b;
    }
    return '?';
}

} // namespace

// Each byte becomes exactly one UTF-16 unit and every byte value has a character, so this cannot
// fail and toWindows1252 gives the same bytes back.
QString IniFile::fromWindows1252(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t(b));
    }
    return out;
}

QByteArray IniFile::toWindows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is one character and must become one byte; taken unit by unit it would
        // give two question marks.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const int b = windows1252Byte(c);
        out.append(char(b >= 0 ? b : bestFit(c)));
    }
    return out;
}

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {
    reload();
}

// Drops unsaved changes, the read error and a refused write, then reads the file again. It is the
// only place here that clears the last two.
void IniFile::reload() {
    encoding_ = Encoding::Windows1252;
    modified_ = false;
    readError_.clear();
    refused_.clear();
    QString text;
    {
        // The bytes go as soon as they are text. The text gets room for what a save adds to it
        // (the settings' values, a section or two), so that adding does not copy it.
        constexpr qsizetype room = 4096;
        QByteArray bytes;
        QString reason;
        // Only Failed counts as a read error. The bytes are dropped, so the object is empty but
        // readable and lookups give their defaults.
        if (FileLayer::ReadWhole(fileName_, &bytes, &reason, MaxFileSize) == FileLayer::ReadResult::Failed) {
            bytes.clear();
            readError_ = reason;
        }
        if (bytes.startsWith("\xFF\xFE")) {
            encoding_ = Encoding::Utf16Le;
            // Whole units after the two mark bytes; an odd last byte is left out. A file of 7
            // bytes gives 2 units.
            const qsizetype units = (bytes.size() - 2) / 2;
            text.reserve(units + room);
            text.resize(units);
            QChar* d = text.data();
            for (qsizetype i = 0; i < units; ++i) {
                const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i]);
                const auto hi = static_cast<unsigned char>(bytes[3 + 2 * i]);
                d[i] = QChar(char16_t(lo | (hi << 8)));
            }
        } else if (bytes.startsWith("\xEF\xBB\xBF")) {
            encoding_ = Encoding::Utf8Bom;
            // A U+FEFF right after the mark is text: the decoder must not take it for a second mark.
            QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            const QByteArrayView body(bytes.constData() + 3, bytes.size() - 3);
            text.reserve(decode.requiredSpace(body.size()) + room);
            text.resize(decode.requiredSpace(body.size()));
            QChar* end = decode.appendToBuffer(text.data(), body);
            // requiredSpace is an upper bound, so the text is cut to what the decoder really
            // wrote.
            text.resize(end - text.constData());
        } else {
            // Without a mark the bytes are taken as code page 1252, whatever they hold, and
            // updateFile writes them back the same way.
            text.reserve(bytes.size() + room);
            text.resize(bytes.size());
            QChar* d = text.data();
            for (qsizetype i = 0; i < bytes.size(); ++i) {
                const auto b = static_cast<unsigned char>(bytes[i]);
                d[i] = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t(b));
            }
        }
    }
    parse(std::move(text));
}

// Classifies one line without its line end. The name and value in the result are views into the
// given text, so they are valid only until that text changes.
IniFile::Parsed IniFile::parseText(QStringView text) {
    Parsed p;
    const QStringView t = trimBlanks(text);
    if (t.isEmpty()) return p;
    if (t.startsWith(u'[')) {
        // The last bracket closes the header, so "[a] x" is named "a" and "[a]b]" is named "a]b".
        // A line with '[' but no ']' falls through and is an entry.
        const qsizetype close = t.lastIndexOf(u']');
        if (close > 0) {
            p.kind = LineKind::Header;
            p.name = trimBlanks(t.mid(1, close - 1));
            return p;
        }
    }
    if (t.startsWith(u';')) {
        p.kind = LineKind::Comment;
        return p;
    }
    p.kind = LineKind::Entry;
    const qsizetype eq = t.indexOf(u'=');
    // A line without '=' is still an entry, but with hasValue false: it can be found and
    // overwritten, while reads treat it as having no value. Only the first '=' splits, so "a=b=c"
    // has the value "b=c".
    if (eq < 0) {
        p.name = t;
    } else {
        p.name = trimBlanks(t.left(eq));
        p.value = trimBlanks(t.mid(eq + 1));
        p.hasValue = true;
    }
    return p;
}

// Folds case the same way as sameName. Names that are equal there must hash alike, or the indexes
// would miss them.
std::uint32_t IniFile::foldedHash(QStringView name) {
    return static_cast<std::uint32_t>(qHash(name.toString().toCaseFolded()));
}

bool IniFile::sameName(QStringView a, QStringView b) {
    if (a == b) return true;
    return a.toString().toCaseFolded() == b.toString().toCaseFolded();
}

QString IniFile::eolText(Eol eol) {
    switch (eol) {
    case Eol::CrLf:
        return QStringLiteral("\r\n");
    case Eol::Lf:
        return QStringLiteral("\n");
    case Eol::Cr:
        return QStringLiteral("\r");
    case Eol::None:
        break;
    }
    return QString();
}

// The end includes the line's own line break, since it is where the next line starts.
qsizetype IniFile::lineEnd(int line) const {
    return line + 1 < lineCount() ? qsizetype(starts_[std::size_t(line) + 1]) : text_.size();
}

QStringView IniFile::lineText(int line) const {
    const Eol eol = lineEol(line);
    const qsizetype eolLength = eol == Eol::None ? 0 : eol == Eol::CrLf ? 2 : 1;
    return QStringView(text_).mid(lineStart(line), lineEnd(line) - lineStart(line) - eolLength);
}

// Rebuilds all line tables from the text. Line breaks may be mixed: each line keeps its own kind,
// so "a\r\nb" gives starts 0 and 3, and the second line has no line end.
void IniFile::parse(QString text) {
    text_ = std::move(text);
    starts_.clear();
    info_.clear();
    const qsizetype n = text_.size();
    const QChar* c = text_.constData();
    // Counted only to reserve room. It starts at 1 for a last line without a break, and CR LF
    // counts once, at the LF.
    std::size_t lines = 1;
    for (qsizetype i = 0; i < n; ++i)
        if (c[i] == u'\n' || (c[i] == u'\r' && (i + 1 >= n || c[i + 1] != u'\n'))) ++lines;
    // Room for the lines a save adds.
    starts_.reserve(lines + 64);
    info_.reserve(lines + 64);
    qsizetype start = 0;
    while (start < n) {
        qsizetype i = start;
        while (i < n && c[i] != u'\r' && c[i] != u'\n')
            ++i;
        Eol eol = Eol::None;
        qsizetype eolLength = 0;
        if (i < n) {
            if (c[i] == u'\r' && i + 1 < n && c[i + 1] == u'\n') {
                eol = Eol::CrLf;
                eolLength = 2;
            } else {
                eol = c[i] == u'\r' ? Eol::Cr : Eol::Lf;
                eolLength = 1;
            }
        }
        const LineKind kind = parseText(QStringView(text_).mid(start, i - start)).kind;
        starts_.push_back(std::uint32_t(start));
        // Kind in the two low bits, line end above them. insertLine, replaceLine and ensureLineEnd
        // must pack the byte the same way.
        info_.push_back(std::uint8_t(std::uint8_t(kind) | (std::uint8_t(eol) << 2)));
        start = i + eolLength;
    }
    reindex();
}

// Rebuilds the section and key indexes from the line tables, which must be correct by now. It is
// needed whenever a header appears or goes away, or a line is removed.
void IniFile::reindex() {
    const int n = lineCount();
    std::size_t headers = 0;
    for (int i = 0; i < n; ++i)
        headers += lineKind(i) == LineKind::Header;
    sections_.clear();
    sections_.reserve(headers + 1);
    // The lines before the first header are a section without a name, when there are any.
    if (n > 0 && lineKind(0) != LineKind::Header) sections_.push_back(-1);
    // The list stays in ascending order of lines, which the binary search in sectionOfLine needs.
    for (int i = 0; i < n; ++i)
        if (lineKind(i) == LineKind::Header) sections_.push_back(i);

    // Only the first section of each name is ever searched or written into. Sorted by hash and
    // then by position, the first of each name in a run of equal hashes is kept, in place.
    const auto sectionName = [this](int s) {
        return sectionHeader(s) < 0 ? QStringView() : parsedLine(sectionHeader(s)).name;
    };
    sectionIndex_.clear();
    sectionIndex_.reserve(sections_.size());
    // The section before the first header gets the empty name. A later "[]" header has the same
    // name and is therefore dropped as a repeat.
    for (int s = 0; s < int(sections_.size()); ++s)
        sectionIndex_.push_back({foldedHash(sectionName(s)), s});
    std::sort(sectionIndex_.begin(), sectionIndex_.end(), [](const SectionRef& a, const SectionRef& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.section < b.section;
    });
    std::size_t kept = 0;
    std::size_t run = 0; // where the kept ones of the current hash begin
    for (std::size_t i = 0; i < sectionIndex_.size(); ++i) {
        if (kept > 0 && sectionIndex_[i].hash != sectionIndex_[kept - 1].hash) run = kept;
        bool seen = false;
        // Equal hashes do not prove equal names, so the names in the run are compared too; two
        // different names with one hash are both kept.
        for (std::size_t k = run; k < kept && !seen; ++k)
            seen = sameName(sectionName(sectionIndex_[k].section), sectionName(sectionIndex_[i].section));
        // Since kept never passes i, this overwrites only entries already looked at.
        if (!seen) sectionIndex_[kept++] = sectionIndex_[i];
    }
    sectionIndex_.resize(kept);
    sectionIndex_.shrink_to_fit();

    // Starts again from 64 free slots, marked -1. The size must stay a power of two, because the
    // slot is taken with a mask.
    std::vector<std::int32_t>(64, -1).swap(keyTable_);
    keyCount_ = 0;
    // Only the first section of each name gets its keys indexed, so keys under a repeated header
    // are not found by lookups.
    for (const SectionRef& ref : sectionIndex_)
        for (int i = sectionHeader(ref.section) + 1; i < sectionEnd(ref.section); ++i)
            if (lineKind(i) == LineKind::Entry) addKey(ref.section, i);
}

int IniFile::sectionOfLine(int line) const {
    const auto it = std::upper_bound(sections_.begin(), sections_.end(), line);
    return int(it - sections_.begin()) - 1;
}

std::uint32_t IniFile::keySlotHash(int section, std::uint32_t nameHash) {
    // The two mixed so that the same name in other sections lands elsewhere.
    std::uint32_t h = nameHash ^ (std::uint32_t(section) * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// Puts the line into the first free slot from its hash on, wrapping at the end. It does not look
// for duplicates or for room; addKey sees to both.
void IniFile::placeKey(int section, std::uint32_t nameHash, int line) {
    const std::size_t mask = keyTable_.size() - 1;
    std::size_t slot = keySlotHash(section, nameHash) & mask;
    while (keyTable_[slot] >= 0)
        slot = (slot + 1) & mask;
    keyTable_[slot] = line;
}

void IniFile::addKey(int section, int line) {
    const QStringView name = parsedLine(line).name;
    // The first entry of a name in a section wins: after "A=1", a later "a=2" is not indexed.
    // Entries without a name are left out too.
    if (name.isEmpty() || findKey(section, name) >= 0) return;
    // At most three quarters of the slots are filled: 64 slots take 48 keys, and the 49th (196 >
    // 192) doubles the table. Some slots are thus always free, which ends the probing in findKey
    // and placeKey.
    if ((keyCount_ + 1) * 4 > keyTable_.size() * 3) {
        // Grown to twice the size; every key is placed anew, its section found from its line.
        std::vector<std::int32_t> old(keyTable_.size() * 2, -1);
        old.swap(keyTable_);
        for (const std::int32_t at : old)
            if (at >= 0) placeKey(sectionOfLine(at), foldedHash(parsedLine(at).name), at);
    }
    placeKey(section, foldedHash(name), line);
    ++keyCount_;
}

// Returns an index into the section list, not a line, or -1. An empty name finds the lines before
// the first header, or else a "[]" section.
int IniFile::findSection(QStringView name) const {
    const QStringView wanted = trimBlanks(name);
    const std::uint32_t hash = foldedHash(wanted);
    auto it = std::lower_bound(sectionIndex_.begin(), sectionIndex_.end(), hash,
                               [](const SectionRef& r, std::uint32_t h) { return r.hash < h; });
    for (; it != sectionIndex_.end() && it->hash == hash; ++it) {
        const int header = sectionHeader(it->section);
        if (sameName(header < 0 ? QStringView() : parsedLine(header).name, wanted)) return it->section;
    }
    return -1;
}

// Takes -1 from findSection and passes it on, so callers can nest the two calls. Returns the line
// of the key.
int IniFile::findKey(int section, QStringView key) const {
    if (section < 0 || keyTable_.empty()) return -1;
    const QStringView wanted = trimBlanks(key);
    const std::size_t mask = keyTable_.size() - 1;
    const int first = sectionHeader(section);
    const int end = sectionEnd(section);
    for (std::size_t slot = keySlotHash(section, foldedHash(wanted)) & mask; keyTable_[slot] >= 0;
         slot = (slot + 1) & mask) {
        const int line = keyTable_[slot];
        // All sections share one table, so a slot met while probing may hold another section's
        // key; the line range proves the section and the name settles a hash collision.
        if (line > first && line < end && sameName(parsedLine(line).name, wanted)) return line;
    }
    return -1;
}

// Returns the stored value or the default, cut to bufferSize - 1 characters as if a terminating
// zero had to fit.
QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue,
                            int bufferSize) const {
    if (bufferSize <= 1) return QString();
    const int line = findKey(findSection(section), key);
    QString value;
    const Parsed p = line >= 0 ? parsedLine(line) : Parsed();
    // An entry without '=' gives the default, but "key=" gives an empty string.
    if (line >= 0 && p.hasValue) {
        QStringView v = p.value;
        // One pair of matching quotes is taken off, which is how blanks at the ends of a value
        // survive the trimming. A lone quote or an unequal pair stays as it is.
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        value = v.toString();
    } else {
        value = defaultValue;
        // The default loses its trailing spaces, as in the Windows private-profile functions; a
        // stored value was already trimmed by the parser.
        qsizetype e = value.size();
        while (e > 0 && value[e - 1] == QLatin1Char(' '))
            --e;
        value.truncate(e);
    }
    value.truncate(bufferSize - 1);
    return value;
}

// The whole text must be a number in range, otherwise the default is returned: "12abc", "-" and
// "3000000000" all give it.
std::int32_t IniFile::readInteger(const QString& section, const QString& key,
                                  std::int32_t defaultValue) const {
    const QString text = readString(section, key, QString());
    if (text.isEmpty()) return defaultValue;
    bool ok = false;
    // Needs a digit after the prefix: a bare "0x" goes on to the decimal check and fails there on
    // the 'x'.
    if (text.size() > 2 && text[0] == QLatin1Char('0') &&
        (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        const QString digits = text.mid(2);
        // Only hex digits: toUInt would accept a sign or blanks.
        for (QChar c : digits)
            if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
                return defaultValue;
        const qulonglong v = digits.toULongLong(&ok, 16);
        if (!ok || v > std::numeric_limits<std::uint32_t>::max()) return defaultValue;
        // Hex covers all 32 bits and wraps into the signed range, so "0xFFFFFFFF" reads as -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) &&
            !(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && text.size() > 1))
            return defaultValue;
    }
    const qlonglong v = text.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return defaultValue;
    return static_cast<std::int32_t>(v);
}

// Goes through readInteger, so every nonzero number is true, while a word such as "true" is no
// number and gives the default.
bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString& section) const {
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    const int line = findKey(findSection(section), key);
    return line >= 0 && parsedLine(line).hasValue;
}

// Walks the lines rather than the key table, so the names come in file order and a repeated key is
// listed each time.
QStringList IniFile::readSection(const QString& section) const {
    QStringList keys;
    const int s = findSection(section);
    if (s < 0) return keys;
    for (int i = sectionHeader(s) + 1; i < sectionEnd(s); ++i) {
        if (lineKind(i) != LineKind::Entry) continue;
        const Parsed p = parsedLine(i);
        if (p.hasValue && !p.name.isEmpty()) keys << p.name.toString();
    }
    return keys;
}

// Repeated headers are listed each time, although lookups use only the first of them; sections
// without a name are left out.
QStringList IniFile::readSections() const {
    QStringList names;
    for (int i = 0; i < lineCount(); ++i) {
        if (lineKind(i) != LineKind::Header) continue;
        const QStringView name = parsedLine(i).name;
        if (!name.isEmpty()) names << name.toString();
    }
    return names;
}

// New lines follow the first line end found in the file; a file without any gets CR LF.
IniFile::Eol IniFile::newLineEnd() const {
    for (int i = 0; i < lineCount(); ++i)
        if (lineEol(i) != Eol::None) return lineEol(i);
    return Eol::CrLf;
}

// Called before something is put after the line: without a break, "b=2" added after "a=1" would
// make the single line "a=1b=2". Line -1, the place before the first line, is passed over.
void IniFile::ensureLineEnd(int line) {
    if (line < 0 || line >= lineCount() || lineEol(line) != Eol::None) return;
    // Only the last line can lack a line end.
    const Eol eol = newLineEnd();
    text_.insert(lineEnd(line), eolText(eol));
    info_[std::size_t(line)] = std::uint8_t(std::uint8_t(lineKind(line)) | (std::uint8_t(eol) << 2));
    const auto added = std::uint32_t(eolText(eol).size());
    for (std::size_t j = std::size_t(line) + 1; j < starts_.size(); ++j)
        starts_[j] += added;
}

// Puts a line before the given one, or at the end when line equals the line count. The text must
// hold no line break and the line before must end in one. A new header or key is not indexed here;
// the caller calls addKey or reindex.
void IniFile::insertLine(int line, const QString& text, Eol eol) {
    // Taken before the tables change, while the starts still match the text.
    const qsizetype at = line < lineCount() ? lineStart(line) : text_.size();
    const QString whole = text + eolText(eol);
    text_.insert(at, whole);
    starts_.insert(starts_.begin() + line, std::uint32_t(at));
    info_.insert(info_.begin() + line,
                 std::uint8_t(std::uint8_t(parseText(text).kind) | (std::uint8_t(eol) << 2)));
    for (std::size_t j = std::size_t(line) + 1; j < starts_.size(); ++j)
        starts_[j] += std::uint32_t(whole.size());
    // The lines from here on moved down by one; a section ends where the next one's header is,
    // so a line put at the end of a section belongs to it.
    for (std::int32_t& header : sections_)
        if (header >= line) ++header;
    // Free slots hold -1 and are never moved, since line is at least 0. The slots stay right
    // because the hash does not depend on the line number.
    for (std::int32_t& key : keyTable_)
        if (key >= line) ++key;
}

// Swaps the text but keeps the line's own line end. Line numbers do not change, so the indexes
// stay valid as long as the line remains an entry with the same name.
void IniFile::replaceLine(int line, const QString& text) {
    const qsizetype at = lineStart(line);
    const qsizetype old = lineText(line).size();
    text_.replace(at, old, text);
    info_[std::size_t(line)] =
        std::uint8_t(std::uint8_t(parseText(text).kind) | (std::uint8_t(lineEol(line)) << 2));
    const auto delta = std::int64_t(text.size()) - std::int64_t(old);
    for (std::size_t j = std::size_t(line) + 1; j < starts_.size(); ++j)
        starts_[j] = std::uint32_t(std::int64_t(starts_[j]) + delta);
}

// Gives the text as it would read back after a save. Memory thus agrees with the file, and a name
// with a replaced letter finds the line written earlier.
QString IniFile::representable(const QString& text) const {
    return encoding_ == Encoding::Windows1252 ? fromWindows1252(toWindows1252(text)) : text;
}

// Changes only the text in memory. Returns false just for a line break, and the first such refusal
// is kept so that updateFile fails even if the caller ignores the result.
bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const auto breaksLine = [](const QString& s) {
        return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
    };
    if (breaksLine(section) || breaksLine(key) || breaksLine(value)) {
        // Written as it is, the text after the break would become a line of its own: another key,
        // or a section header.
        if (refused_.isEmpty())
            refused_ =
                QStringLiteral("the value of \"%1\" in section [%2] holds a line break, which the file "
                               "cannot keep")
                    .arg(QString(key)
                             .replace(QLatin1Char('\r'), QLatin1Char(' '))
                             .replace(QLatin1Char('\n'), QLatin1Char(' ')),
                         QString(section)
                             .replace(QLatin1Char('\r'), QLatin1Char(' '))
                             .replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return false;
    }
    const QString sectionName = representable(trimBlanks(section).toString());
    const QString keyName = representable(trimBlanks(key).toString());
    // Only leading blanks go here; trailing ones are written but trimmed again when the value is
    // read.
    const QString text = representable(trimLeadingBlanks(value).toString());
    // An entry without a name could never be found again, so nothing is written; this does not
    // count as a failure.
    if (keyName.isEmpty()) return true;
    const Eol eol = newLineEnd();
    const QString entry = keyName + QLatin1Char('=') + text;
    const int s = findSection(sectionName);
    if (s < 0) {
        if (lineCount() > 0) ensureLineEnd(lineCount() - 1);
        insertLine(lineCount(), QLatin1Char('[') + sectionName + QLatin1Char(']'), eol);
        insertLine(lineCount(), entry, eol);
        // The new header is not yet in the section list, so the indexes are rebuilt rather than
        // extended.
        reindex();
    } else if (const int line = findKey(s, keyName); line >= 0) {
        const Parsed old = parsedLine(line);
        // An equal value leaves the file unmodified, so saving unchanged settings does not touch
        // the disk.
        if (old.hasValue && old.value == text) return true;
        // Copied because the view points into the text that replaceLine is about to change. The
        // file's own spelling of the key is kept.
        const QString name = old.name.toString();
        replaceLine(line, name + QLatin1Char('=') + text);
        // A line that now reads as something else than this key is indexed afresh.
        const Parsed now = parsedLine(line);
        // With a key "[a", the value "b]" turns the line into "[a=b]", which is a header and
        // starts a new section.
        if (now.kind != LineKind::Entry || now.name != name) reindex();
    } else {
        int after = sectionHeader(s);
        for (int i = sectionHeader(s) + 1; i < sectionEnd(s); ++i)
            if (lineKind(i) == LineKind::Entry) after = i;
        ensureLineEnd(after);
        insertLine(after + 1, entry, eol);
        // A key starting with ';', for one, makes the new line a comment, which must not go into
        // the key table.
        if (lineKind(after + 1) == LineKind::Entry)
            addKey(s, after + 1);
        else
            reindex();
    }
    modified_ = true;
    return true;
}

bool IniFile::writeInteger(const QString& section, const QString& key, std::int32_t value) {
    return writeString(section, key, QString::number(value));
}

// Stores a number, the only form readBool understands.
bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Removes the line with its line break. Since only the first entry of a name is indexed, a later
// duplicate becomes the visible one after the rebuild.
void IniFile::deleteKey(const QString& section, const QString& key) {
    const int line = findKey(findSection(section), key);
    if (line < 0) return;
    const qsizetype at = lineStart(line);
    const qsizetype length = lineEnd(line) - at;
    text_.remove(at, length);
    starts_.erase(starts_.begin() + line);
    info_.erase(info_.begin() + line);
    for (std::size_t j = std::size_t(line); j < starts_.size(); ++j)
        starts_[j] -= std::uint32_t(length);
    modified_ = true;
    reindex();
}

// Removes the first section of that name with its header, comments and blank lines, up to the next
// header. A later section of the same name then takes its place in lookups.
void IniFile::eraseSection(const QString& section) {
    const int s = findSection(section);
    if (s < 0) return;
    const int first = sectionHeader(s) < 0 ? 0 : sectionHeader(s);
    // Read before the lines are erased, because it depends on the line count and the section list.
    const int end = sectionEnd(s);
    const qsizetype at = first < lineCount() ? lineStart(first) : text_.size();
    const qsizetype length = (end < lineCount() ? lineStart(end) : text_.size()) - at;
    text_.remove(at, length);
    starts_.erase(starts_.begin() + first, starts_.begin() + end);
    info_.erase(info_.begin() + first, info_.begin() + end);
    for (std::size_t j = std::size_t(first); j < starts_.size(); ++j)
        starts_[j] -= std::uint32_t(length);
    modified_ = true;
    reindex();
}

// Writes the text if it was changed. On failure the file is not replaced and modified_ stays set,
// so a later call tries again.
bool IniFile::updateFile(QString* error) {
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = FileTexts::Text(FileTexts::CannotWrite).arg(QDir::toNativeSeparators(fileName_), reason);
        return false;
    };
    // Must come before the test for changes: a refused write alone leaves modified_ false, and the
    // save would otherwise report success.
    if (!refused_.isEmpty()) return fail(refused_);
    // Nothing changed, so nothing is written, and a missing file is not created either.
    if (!modified_) return true;
    // What could not be read would be lost: the file stays as it is until it can be read.
    if (!readError_.isEmpty()) return fail(FileTexts::Text(FileTexts::UnreadNotReplaced).arg(readError_));
    QByteArray bytes;
    switch (encoding_) {
    case Encoding::Utf16Le: {
        // Two bytes for the mark and two per unit, low byte first, as reload reads them.
        bytes.resize(2 + 2 * text_.size());
        char* d = bytes.data();
        d[0] = '\xFF';
        d[1] = '\xFE';
        for (qsizetype i = 0; i < text_.size(); ++i) {
            d[2 + 2 * i] = char(text_[i].unicode() & 0xFF);
            d[3 + 2 * i] = char(text_[i].unicode() >> 8);
        }
        break;
    }
    case Encoding::Utf8Bom: {
        // Encoded in pieces, first to count the bytes, then into a buffer of exactly that size:
        // no copy of the file's size is made on the way.
        constexpr qsizetype piece = 64 * 1024;
        QByteArray buffer;
        qsizetype total = 3;
        {
            // The encoder keeps its state between pieces, so a surrogate pair cut at a piece's end
            // still becomes one character. Both passes must use the same pieces and start with a
            // fresh encoder, or the counted size would not fit.
            QStringEncoder count(QStringEncoder::Utf8);
            for (qsizetype at = 0; at < text_.size(); at += piece) {
                const QStringView part = QStringView(text_).mid(at, piece);
                buffer.resize(count.requiredSpace(part.size()));
                total += count.appendToBuffer(buffer.data(), part) - buffer.data();
            }
        }
        bytes.resize(total);
        bytes[0] = '\xEF';
        bytes[1] = '\xBB';
        bytes[2] = '\xBF';
        char* out = bytes.data() + 3;
        QStringEncoder encode(QStringEncoder::Utf8);
        for (qsizetype at = 0; at < text_.size(); at += piece) {
            const QStringView part = QStringView(text_).mid(at, piece);
            buffer.resize(encode.requiredSpace(part.size()));
            const char* end = encode.appendToBuffer(buffer.data(), part);
            std::memcpy(out, buffer.constData(), std::size_t(end - buffer.constData()));
            out += end - buffer.constData();
        }
        break;
    }
    case Encoding::Windows1252:
        // Characters the code page lacks were already replaced when they were written into the
        // text, so this loses nothing more.
        bytes = toWindows1252(text_);
        break;
    }
    // A file the reader would refuse would lose every setting it holds at the next start, and no
    // later save could replace it: the save is refused instead, and the old file stays.
    if (bytes.size() > MaxFileSize)
        return fail(FileTexts::Text(FileTexts::TooLargeToSave).arg(bytes.size()).arg(MaxFileSize));
    QString reason;
    if (!FileLayer::WriteAtomically(fileName_, bytes, &reason)) return fail(reason);
    // Cleared only after the write succeeded; until the next change, further calls return at once.
    modified_ = false;
    return true;
}
