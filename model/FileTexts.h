// The words in which the program reports a file it cannot read, write or create. They are English
// until the language file gives its own: section "FileMessage" of language\<LANG>\<LANG>.ini,
// one key a text, read with the windows' texts. %1, %2, %3 stand for the file, the reason and
// (when copying) the reason again, as each text says.
#pragma once

#include "TextTable.h"

#include <QString>

namespace FileTexts {

enum Key {
    CannotWrite,        // Cannot write %1: %2
    CannotRead,         // Cannot read %1: %2
    FileMissing,        // Cannot read %1: the file does not exist.
    UnreadNotReplaced,  // (reason) the file exists but could not be read (%1), so it is not replaced
    CannotOpen,         // Cannot open file "%1". %2
    CannotCreateFolder, // Cannot create the folder %1: %2
    CannotCopy,         // Cannot copy %1 to %2: %3
    ProgramNotSaved,    // The program could not be saved to %1:
    ProgramNotOpened,   // The program file %1 could not be opened:
    ListKeptInWindow,   // The list stays in this window until the program ends; ...
    ChoiceNotSaved,     // The choice was not saved. Press OK to try again, or Escape to send nothing.
    NameInTheWay,       // (reason) a file of that name is in the way
    TooLarge,           // (reason) it holds %1 bytes, more than the %2 bytes such a file may hold
    TooLargeUnmeasured, // (reason) it holds more than the %1 bytes such a file may hold
    CrossListTooLarge,  // %1 is larger than any list of crosses (more than %2 bytes or %3 rows); ...
    SettingsUnread,     // %1 could not be read when the program started, and still cannot (%2); ...
    ProgramFileMissing, // The file does not exist.
    ProgramFileUnread,  // The file cannot be read: %1.
    FieldNotOneByte,    // the field "%1" holds %2: it must fit one byte, and %3.
    FieldBreaksRule,    // the field "%1" holds "%2": %3.
    FieldEmpty,         // the field "%1" is empty.
    LanguageFileUnread, // The language file %1 could not be read (%2); the texts stay as they were.
    NotRegularFile,     // (reason) it is no regular file (a device or a pipe)
    TooLargeToSave,     // (reason) saved, it would hold %1 bytes, more than the %2 bytes ...
    TooManyRowsToSave,  // (reason) saved, it would hold %1 rows, more than the %2 rows ...
    KeyCount
};

// The section of the language files that holds the texts.
inline constexpr char Section[] = "FileMessage";

// The table the language loader fills.
TextTable& Table();

// The text in the language last read (the table gives the key names and the English words).
inline QString Text(Key key) {
    return Table().Text(key);
}

// A text as a sentence of its own, for a message that goes on after it: its first letter
// upper-case, and a full stop at its end unless it ends with one (or with '!' or '?'). The
// reasons the system gives ("No such file or directory", "it holds ... bytes") are neither.
QString Sentence(const QString& text);

} // namespace FileTexts
