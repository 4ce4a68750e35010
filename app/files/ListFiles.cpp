// The list files: one reader and one writer, and the animation list's fields.
#include "ListFiles.h"
#include "FileTexts.h"

#include "FileLayer.h"
#include "IniFile.h"
#include "dataTypelib.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>

namespace Language {

bool ReadListFile(const QString& path, ListFile* file, QString* error) {
    // A list file holds a few hundred lines; a far larger one is refused before it is read.
    constexpr qint64 MaxListFileSize = 1024 * 1024;
    QByteArray bytes;
    QString why;
    const FileLayer::ReadResult result = FileLayer::ReadWhole(path, &bytes, &why, MaxListFileSize);
    if (result != FileLayer::ReadResult::Read) {
        if (result == FileLayer::ReadResult::Missing) why = QString::fromLocal8Bit(std::strerror(ENOENT));
        // The reason follows the file's name as a sentence of its own.
        if (error)
            *error = FileTexts::Text(FileTexts::CannotOpen)
                         .arg(QDir::toNativeSeparators(path), FileTexts::Sentence(why));
        return false;
    }
    ListFile read;
    QString text;
    // The mark is taken off by hand; a U+FEFF after it is part of the text and stays, so that a
    // rewrite of the file does not lose it.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        read.encoding = ListFile::Encoding::Utf8Bom;
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        text = decode(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        read.encoding = ListFile::Encoding::Utf16Le;
        QStringDecoder decode(QStringDecoder::Utf16LE, QStringDecoder::Flag::ConvertInitialBom);
        text = decode(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        read.encoding = ListFile::Encoding::Utf16Be;
        QStringDecoder decode(QStringDecoder::Utf16BE, QStringDecoder::Flag::ConvertInitialBom);
        text = decode(bytes.mid(2));
    } else {
        text = IniFile::fromWindows1252(bytes);
    }

    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        read.lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    read.endsWithBreak = start == n && n > 0;
    if (start < n) read.lines.append(text.mid(start));
    *file = std::move(read);
    return true;
}

bool WriteListFile(const QString& path, const ListFile& file, QString* error) {
    QString joined = file.lines.join(QStringLiteral("\r\n"));
    if (file.endsWithBreak) joined += QStringLiteral("\r\n");
    QByteArray out;
    switch (file.encoding) {
    case ListFile::Encoding::Windows1252:
        out = IniFile::toWindows1252(joined);
        break;
    case ListFile::Encoding::Utf8Bom:
        out = QByteArray("\xEF\xBB\xBF") + joined.toUtf8();
        break;
    case ListFile::Encoding::Utf16Le: {
        QStringEncoder encode(QStringEncoder::Utf16LE);
        out = QByteArray("\xFF\xFE") + QByteArray(encode(joined));
        break;
    }
    case ListFile::Encoding::Utf16Be: {
        QStringEncoder encode(QStringEncoder::Utf16BE);
        out = QByteArray("\xFE\xFF") + QByteArray(encode(joined));
        break;
    }
    }
    QString reason;
    if (!FileLayer::WriteAtomically(path, out, &reason)) {
        if (error)
            *error = QStringLiteral("Cannot write file \"%1\". %2")
                         .arg(QDir::toNativeSeparators(path), FileTexts::Sentence(reason));
        return false;
    }
    return true;
}

bool LoadListFile(const QString& path, QStringList* lines, QString* error) {
    ListFile file;
    if (!ReadListFile(path, &file, error)) return false;
    *lines = std::move(file.lines);
    return true;
}

bool ReadInteger(const QString& text, std::int32_t* value) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= n) return false;
    std::int64_t result = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0) return false;
        result = result * base + digit;
        if (result > 0xFFFFFFFFLL) return false;
    }
    if (base == 10) {
        if (negative ? result > 0x80000000LL : result > 0x7FFFFFFFLL) return false;
        *value = static_cast<std::int32_t>(negative ? -result : result);
    } else {
        // hexadecimal takes the whole 32-bit pattern
        const auto bits = static_cast<std::uint32_t>(result);
        *value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    return true;
}

bool ParseAnimationList(const QStringList& lines, AnimationList* out, int* badLine, QString* why) {
    AnimationList parsed;
    parsed.lines = lines;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        auto fail = [&](const QString& reason) {
            if (badLine) *badLine = i + 1;
            if (why) *why = reason;
            return false;
        };
        // A line of fewer than five fields has an empty fifth field, which is no integer either.
        std::int32_t offered = 0;
        if (!ReadInteger(GetField(line, 4), &offered))
            return fail(QStringLiteral("the fifth field (offered flag) is missing or not an integer"));
        if (offered != 1) continue;
        std::int32_t number = 0;
        std::int32_t param = 0;
        if (!ReadInteger(GetField(line, 1), &number))
            return fail(QStringLiteral("the second field (animation number) is not an integer"));
        if (!ReadInteger(GetField(line, 3), &param))
            return fail(QStringLiteral("the fourth field (animation parameter) is not an integer"));
        parsed.names.append(GetField(line, 0));
        parsed.numbers.push_back(static_cast<std::uint8_t>(number & 0xFF));
        parsed.params.push_back(static_cast<std::uint8_t>(param & 0xFF));
    }
    *out = std::move(parsed);
    return true;
}

} // namespace Language
