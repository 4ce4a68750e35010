// The INI file layer: parsing into lines, Windows private-profile lookups, in-place writes and
// the atomic save.
#include "IniFile.h"
#include "FileTexts.h"

#include "FileLayer.h"

#include <QDir>
#include <QStringDecoder>

#include <array>
#include <limits>

namespace {

bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\v' || u == u'\f' || u == 0x1A;
}

QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

QString trimLeadingBlanks(const QString& s) {
    qsizetype b = 0;
    while (b < s.size() && isBlank(s[b])) ++b;
    return s.mid(b);
}

QString fold(const QString& s) { return s.toCaseFolded(); }

// Code page 1252, bytes 0x80 to 0x9F; the unassigned ones map to themselves.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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
    case 0x0141: return 'L';
    case 0x0142: return 'l';
    case 0x0110: return 'D';
    case 0x0111: return 'd';
    case 0x0126: return 'H';
    case 0x0127: return 'h';
    case 0x0131: return 'i';
    case 0x0166: return 'T';
    case 0x0167: return 't';
    default: break;
    }
    const QString decomposition = QChar::decomposition(c);
    if (!decomposition.isEmpty() && QChar::decompositionTag(c) == QChar::Canonical) {
        const int b = windows1252Byte(decomposition.at(0).unicode());
        if (b >= 0x41 && b < 0x80) return b;
    }
    return '?';
}

} // namespace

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
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const int b = windows1252Byte(c);
        out.append(char(b >= 0 ? b : bestFit(c)));
    }
    return out;
}

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) { reload(); }

void IniFile::reload() {
    lines_.clear();
    encoding_ = Encoding::Windows1252;
    modified_ = false;
    readError_.clear();
    refused_.clear();
    QByteArray bytes;
    QString reason;
    if (FileLayer::ReadWhole(fileName_, &bytes, &reason) == FileLayer::ReadResult::Failed) {
        bytes.clear();
        readError_ = reason;
    }
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        encoding_ = Encoding::Utf16Le;
        const qsizetype units = (bytes.size() - 2) / 2;
        text.resize(units);
        for (qsizetype i = 0; i < units; ++i) {
            const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i]);
            const auto hi = static_cast<unsigned char>(bytes[3 + 2 * i]);
            text[i] = QChar(char16_t(lo | (hi << 8)));
        }
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding_ = Encoding::Utf8Bom;
        // A U+FEFF right after the mark is text: the decoder must not take it for a second mark.
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        text = decode(bytes.mid(3));
    } else {
        text = fromWindows1252(bytes);
    }
    parse(text);
}

IniFile::Line IniFile::makeLine(const QString& text, const QString& eol) {
    Line line;
    line.text = text;
    line.eol = eol;
    const QString t = trimBlanks(text);
    if (t.isEmpty()) {
        line.kind = LineKind::Blank;
    } else if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = LineKind::Header;
            line.name = trimBlanks(t.mid(1, close - 1));
            return line;
        }
    }
    if (line.kind == LineKind::Blank && !t.isEmpty()) {
        if (t.startsWith(QLatin1Char(';'))) {
            line.kind = LineKind::Comment;
            return line;
        }
        line.kind = LineKind::Entry;
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq < 0) {
            line.name = t;
        } else {
            line.name = trimBlanks(t.left(eq));
            line.value = trimBlanks(t.mid(eq + 1));
            line.hasValue = true;
        }
    }
    return line;
}

void IniFile::parse(const QString& text) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) ++i;
        QString eol;
        if (i < n) {
            if (text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                eol = QStringLiteral("\r\n");
            else
                eol = text[i];
        }
        lines_.push_back(makeLine(text.mid(start, i - start), eol));
        start = i + eol.size();
    }
    reindex();
}

void IniFile::reindex() {
    sections_.clear();
    sectionIndex_.clear();
    Section current; // the lines before the first header
    for (int i = 0; i < int(lines_.size()); ++i) {
        if (lines_[i].kind != LineKind::Header) continue;
        current.end = i;
        if (current.header >= 0 || i > 0) sections_.push_back(std::move(current));
        current = Section{lines_[i].name, i, 0, {}};
    }
    current.end = int(lines_.size());
    if (current.header >= 0 || !lines_.empty()) sections_.push_back(std::move(current));
    for (int s = 0; s < int(sections_.size()); ++s) {
        Section& section = sections_[s];
        const QString name = fold(section.name);
        if (sectionIndex_.contains(name)) continue; // later copies of a section are never searched
        sectionIndex_.insert(name, s);
        for (int i = section.header + 1; i < section.end; ++i) {
            const Line& line = lines_[i];
            if (line.kind != LineKind::Entry || line.name.isEmpty()) continue;
            const QString key = fold(line.name);
            if (!section.keys.contains(key)) section.keys.insert(key, i);
        }
    }
}

int IniFile::findSection(const QString& name) const {
    return sectionIndex_.value(fold(trimBlanks(name)), -1);
}

int IniFile::findKey(int section, const QString& key) const {
    if (section < 0) return -1;
    return sections_[section].keys.value(fold(trimBlanks(key)), -1);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue,
                            int bufferSize) const {
    if (bufferSize <= 1) return QString();
    const int line = findKey(findSection(section), key);
    QString value;
    if (line >= 0 && lines_[line].hasValue) {
        value = lines_[line].value;
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
    } else {
        value = defaultValue;
        qsizetype e = value.size();
        while (e > 0 && value[e - 1] == QLatin1Char(' ')) --e;
        value.truncate(e);
    }
    value.truncate(bufferSize - 1);
    return value;
}

std::int32_t IniFile::readInteger(const QString& section, const QString& key, std::int32_t defaultValue) const {
    const QString text = readString(section, key, QString());
    if (text.isEmpty()) return defaultValue;
    bool ok = false;
    if (text.size() > 2 && text[0] == QLatin1Char('0') && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        const QString digits = text.mid(2);
        // Only hex digits: toUInt would accept a sign or blanks.
        for (QChar c : digits)
            if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))) return defaultValue;
        const qulonglong v = digits.toULongLong(&ok, 16);
        if (!ok || v > std::numeric_limits<std::uint32_t>::max()) return defaultValue;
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

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString& section) const { return findSection(section) >= 0; }

bool IniFile::valueExists(const QString& section, const QString& key) const {
    const int line = findKey(findSection(section), key);
    return line >= 0 && lines_[line].hasValue;
}

QStringList IniFile::readSection(const QString& section) const {
    QStringList keys;
    const int s = findSection(section);
    if (s < 0) return keys;
    for (int i = sections_[s].header + 1; i < sections_[s].end; ++i)
        if (lines_[i].kind == LineKind::Entry && lines_[i].hasValue && !lines_[i].name.isEmpty())
            keys << lines_[i].name;
    return keys;
}

QStringList IniFile::readSections() const {
    QStringList names;
    for (const Line& line : lines_)
        if (line.kind == LineKind::Header && !line.name.isEmpty()) names << line.name;
    return names;
}

QString IniFile::newLineEnd() const {
    for (const Line& line : lines_)
        if (!line.eol.isEmpty()) return line.eol;
    return QStringLiteral("\r\n");
}

void IniFile::ensureLineEnd(int line) {
    if (line >= 0 && line < int(lines_.size()) && lines_[line].eol.isEmpty()) lines_[line].eol = newLineEnd();
}

QString IniFile::representable(const QString& text) const {
    return encoding_ == Encoding::Windows1252 ? fromWindows1252(toWindows1252(text)) : text;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const auto breaksLine = [](const QString& s) {
        return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
    };
    if (breaksLine(section) || breaksLine(key) || breaksLine(value)) {
        // Written as it is, the text after the break would become a line of its own: another key,
        // or a section header.
        if (refused_.isEmpty())
            refused_ = QStringLiteral("the value of \"%1\" in section [%2] holds a line break, which the file "
                                      "cannot keep")
                           .arg(QString(key).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                QString(section).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return false;
    }
    const QString sectionName = representable(trimBlanks(section));
    const QString keyName = representable(trimBlanks(key));
    const QString text = representable(trimLeadingBlanks(value));
    if (keyName.isEmpty()) return true;
    const QString eol = newLineEnd();
    const int s = findSection(sectionName);
    if (s < 0) {
        if (!lines_.empty()) ensureLineEnd(int(lines_.size()) - 1);
        lines_.push_back(makeLine(QLatin1Char('[') + sectionName + QLatin1Char(']'), eol));
        lines_.push_back(makeLine(keyName + QLatin1Char('=') + text, eol));
    } else if (const int line = findKey(s, keyName); line >= 0) {
        Line& old = lines_[line];
        if (old.hasValue && old.value == text) return true;
        lines_[line] = makeLine(old.name + QLatin1Char('=') + text, old.eol);
    } else {
        int after = sections_[s].header;
        for (int i = sections_[s].header + 1; i < sections_[s].end; ++i)
            if (lines_[i].kind == LineKind::Entry) after = i;
        ensureLineEnd(after);
        lines_.insert(lines_.begin() + (after + 1), makeLine(keyName + QLatin1Char('=') + text, eol));
    }
    modified_ = true;
    reindex();
    return true;
}

bool IniFile::writeInteger(const QString& section, const QString& key, std::int32_t value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    const int line = findKey(findSection(section), key);
    if (line < 0) return;
    lines_.erase(lines_.begin() + line);
    modified_ = true;
    reindex();
}

void IniFile::eraseSection(const QString& section) {
    const int s = findSection(section);
    if (s < 0) return;
    const int first = sections_[s].header < 0 ? 0 : sections_[s].header;
    lines_.erase(lines_.begin() + first, lines_.begin() + sections_[s].end);
    modified_ = true;
    reindex();
}

bool IniFile::updateFile(QString* error) {
    const auto fail = [&](const QString& reason) {
        if (error) *error = FileTexts::Text(FileTexts::CannotWrite).arg(QDir::toNativeSeparators(fileName_), reason);
        return false;
    };
    if (!refused_.isEmpty()) return fail(refused_);
    if (!modified_) return true;
    // What could not be read would be lost: the file stays as it is until it can be read.
    if (!readError_.isEmpty())
        return fail(FileTexts::Text(FileTexts::UnreadNotReplaced).arg(readError_));
    QString text;
    for (const Line& line : lines_) text += line.text + line.eol;
    QByteArray bytes;
    switch (encoding_) {
    case Encoding::Utf16Le: {
        bytes.reserve(2 + 2 * text.size());
        bytes.append("\xFF\xFE", 2);
        for (QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        break;
    }
    case Encoding::Utf8Bom:
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        break;
    case Encoding::Windows1252:
        bytes = toWindows1252(text);
        break;
    }
    QString reason;
    if (!FileLayer::WriteAtomically(fileName_, bytes, &reason)) return fail(reason);
    modified_ = false;
    return true;
}
