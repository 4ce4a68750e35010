// The text file format of the list grids (registration, selection): UTF-16LE with byte-order
// mark, one CR LF line per row, fields separated by "," (quoted when they hold the separator or a
// double quote), a carriage return inside a cell written as "|".
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// The pure codec of the grid's text files; the grid converts its cells to and from these rows.
namespace TextGridFormat {

inline constexpr QChar DefaultSeparator = u',';
inline constexpr QChar DefaultLineBreakSubstitute = u'|';

// One field as written: CR becomes the substitute, LF is left out, and a field holding the
// separator or a double quote goes between double quotes with its double quotes doubled.
QString EncodeField(const QString& text, QChar separator = DefaultSeparator,
                    QChar lineBreak = DefaultLineBreakSubstitute);

// The whole file: byte-order mark FF FE, then every row's fields joined by the separator, each
// row ending with CR LF. No rows give the two mark bytes alone.
QByteArray Encode(const QList<QStringList>& rows, QChar separator = DefaultSeparator,
                  QChar lineBreak = DefaultLineBreakSubstitute);

// Reads a file's bytes: FF FE is UTF-16LE, FE FF UTF-16BE, anything else 8-bit text (Latin-1).
// Fields end at the separator outside double quotes and at LF; a double quote opens or closes
// quoting, and "" inside quoting stands for one; the substitute inside a field becomes CR LF; CR
// is ignored. A last field without LF is still a field. The first skipLines lines are dropped.
// With maxRows >= 0 the reading stops after maxRows + 1 rows.
QList<QStringList> Decode(const QByteArray& bytes, QChar separator = DefaultSeparator,
                          QChar lineBreak = DefaultLineBreakSubstitute, int skipLines = 0, int maxRows = -1);

// Bounds that no real list reaches (a registration list of 10000 crosses is some 460 KB); a
// damaged file beyond them would fill the memory with empty rows, so it is refused whole.
inline constexpr qint64 MaxFileBytes = 1024 * 1024;
inline constexpr int MaxRows = 10000;

// The one reader of the list files (registration, selection): the file's rows as Decode gives
// them. False, *rows untouched, with a message naming the file in *error when it is missing,
// cannot be read, or lies beyond the bounds above.
bool ReadFile(const QString& fileName, QList<QStringList>* rows, QString* error = nullptr,
              QChar separator = DefaultSeparator, QChar lineBreak = DefaultLineBreakSubstitute,
              int skipLines = 0);

// Why ReadFile would refuse a file of these bytes (the reason's words, for a save that must not
// write it), or an empty string when it would read them.
QString BeyondBounds(const QByteArray& bytes, QChar separator = DefaultSeparator,
                     QChar lineBreak = DefaultLineBreakSubstitute);

} // namespace TextGridFormat
