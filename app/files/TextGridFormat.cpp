// The grid text format: encoding rows, decoding bytes, and reading a list file within bounds.
#include "TextGridFormat.h"

#include "FileLayer.h"
#include "FileTexts.h"

#include <QDir>
#include <QFileInfo>

namespace TextGridFormat {

QString EncodeField(const QString& text, QChar separator, QChar lineBreak) {
    QString field;
    field.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\r')
            field.append(lineBreak);
        else if (c != u'\n')
            field.append(c);
    }
    if (field.contains(separator) || field.contains(u'"')) {
        field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        field = u'"' + field + u'"';
    }
    return field;
}

QByteArray Encode(const QList<QStringList>& rows, QChar separator, QChar lineBreak) {
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0) text.append(separator);
            text.append(EncodeField(row[i], separator, lineBreak));
        }
        text.append(QStringLiteral("\r\n"));
    }
    QByteArray bytes("\xFF\xFE", 2);
    bytes.reserve(2 + text.size() * 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes.append(static_cast<char>(u & 0xFF));
        bytes.append(static_cast<char>(u >> 8));
    }
    return bytes;
}

namespace {

QString textOf(const QByteArray& bytes) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        const bool little = byte(0) == 0xFF;
        QString text;
        text.reserve((bytes.size() - 2) / 2);
        // A dangling odd byte at the end is no code unit and is dropped.
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
            const char16_t u = little ? static_cast<char16_t>(byte(i) | byte(i + 1) << 8)
                                      : static_cast<char16_t>(byte(i) << 8 | byte(i + 1));
            text.append(QChar(u));
        }
        return text;
    }
    return QString::fromLatin1(bytes);
}

} // namespace

QList<QStringList> Decode(const QByteArray& bytes, QChar separator, QChar lineBreak, int skipLines,
                          int maxRows) {
    const QString text = textOf(bytes);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool pending = false; // something of the current line has been read
    int line = 0;
    const auto endLine = [&] {
        row.append(field);
        if (line++ >= skipLines) rows.append(row);
        row.clear();
        field.clear();
        pending = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') continue;
        if (c == u'\n') {
            // A line feed ends the line even inside quotes: the file keeps line breaks out of cells.
            quoted = false;
            endLine();
            if (maxRows >= 0 && rows.size() > maxRows) return rows;
            continue;
        }
        pending = true;
        if (c == u'"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
                field.append(u'"');
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == separator && !quoted) {
            row.append(field);
            field.clear();
        } else if (c == lineBreak) {
            field.append(QStringLiteral("\r\n"));
        } else {
            field.append(c);
        }
    }
    if (pending) endLine();
    return rows;
}

QString BeyondBounds(const QByteArray& bytes, QChar separator, QChar lineBreak) {
    if (bytes.size() > MaxFileBytes)
        return FileTexts::Text(FileTexts::TooLargeToSave).arg(bytes.size()).arg(MaxFileBytes);
    const qsizetype rows = Decode(bytes, separator, lineBreak, 0, MaxRows).size();
    if (rows > MaxRows) {
        // Decode stops one row past the bound; the whole count is what the message gives.
        return FileTexts::Text(FileTexts::TooManyRowsToSave)
            .arg(Decode(bytes, separator, lineBreak).size())
            .arg(MaxRows);
    }
    return {};
}

bool ReadFile(const QString& fileName, QList<QStringList>* rows, QString* error, QChar separator,
              QChar lineBreak, int skipLines) {
    const QString name = QDir::toNativeSeparators(fileName);
    const auto fail = [&](const QString& message) {
        if (error) *error = message;
        return false;
    };
    const auto tooLarge = [&] {
        return fail(FileTexts::Text(FileTexts::CrossListTooLarge).arg(name).arg(MaxFileBytes).arg(MaxRows));
    };
    // Checked before reading, so that a huge file is not read whole.
    const QFileInfo info(fileName);
    if (info.isFile() && info.size() > MaxFileBytes) return tooLarge();
    QByteArray bytes;
    QString reason;
    switch (FileLayer::ReadWhole(fileName, &bytes, &reason, MaxFileBytes)) {
    case FileLayer::ReadResult::Missing:
        return fail(FileTexts::Text(FileTexts::FileMissing).arg(name));
    case FileLayer::ReadResult::Failed:
        return fail(FileTexts::Text(FileTexts::CannotRead).arg(name, reason));
    case FileLayer::ReadResult::Read:
        break;
    }
    if (bytes.size() > MaxFileBytes) return tooLarge();
    QList<QStringList> decoded = Decode(bytes, separator, lineBreak, skipLines, MaxRows);
    if (decoded.size() > MaxRows) return tooLarge();
    if (rows) *rows = std::move(decoded);
    return true;
}

} // namespace TextGridFormat
