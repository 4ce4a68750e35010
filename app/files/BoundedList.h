// A list told to the user in one message box that still fits the screen: each line once, the
// first few of them, then how many more there are.
#pragma once

#include <QString>
#include <QStringList>

namespace BoundedList {

// How many lines of a list a message shows.
inline constexpr int ShownLines = 10;

// The lines, each once and in the order first given; beyond `shown` of them the rest are counted
// in a last line "and N more".
QStringList Lines(const QStringList& lines, int shown = ShownLines);

// Those lines, one under the other. Empty when there are no lines.
QString Text(const QStringList& lines, int shown = ShownLines);

// An introduction, then the bounded list below it, one line each.
QString Message(const QString& introduction, const QStringList& lines, int shown = ShownLines);

// At most `length` characters of a text that came from outside (a file name, a line of a file),
// on one line: a longer text ends in "...", and line breaks are shown as "\n" and "\r".
QString Excerpt(const QString& text, int length = 80);

} // namespace BoundedList
