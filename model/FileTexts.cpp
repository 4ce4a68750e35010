/*
 * Supplies the wording of file errors by key and turns a reason into a full sentence. One table,
 * built with the English words on first use, is shared by the code that reads texts and the
 * language loader that fills it. A text fetched after a language was read is therefore in that
 * language, while a string fetched earlier keeps its words. Sentence() does not touch the table
 * and works on whatever text it is given.
 */
#include "FileTexts.h"

namespace FileTexts {

// The entries carry no enum value, so their position is what ties them to Key: TooLarge has the
// value 12 and must stay the thirteenth entry. Add or move a text in both lists together.
TextTable& Table() {
    static TextTable table(
        Section,
        {
            {"CannotWrite", "Cannot write %1: %2"},
            {"CannotRead", "Cannot read %1: %2"},
            {"FileMissing", "Cannot read %1: the file does not exist."},
            {"UnreadNotReplaced", "the file exists but could not be read (%1), so it is not replaced"},
            {"CannotOpen", "Cannot open file \"%1\". %2"},
            {"CannotCreateFolder", "Cannot create the folder %1: %2"},
            {"CannotCopy", "Cannot copy %1 to %2: %3"},
            {"ProgramNotSaved", "The program could not be saved to %1:"},
            {"ProgramNotOpened", "The program file %1 could not be opened:"},
            {"ListKeptInWindow",
             "The list stays in this window until the program ends; closing the window again tries again."},
            {"ChoiceNotSaved", "The choice was not saved. Press OK to try again, or Escape to send nothing."},
            {"NameInTheWay", "a file of that name is in the way"},
            {"TooLarge", "it holds %1 bytes, more than the %2 bytes such a file may hold"},
            {"TooLargeUnmeasured", "it holds more than the %1 bytes such a file may hold"},
            {"CrossListTooLarge",
             "%1 is larger than any list of crosses (more than %2 bytes or %3 rows); it was not read."},
            {"SettingsUnread",
             "%1 could not be read when the program started, and still cannot (%2); it is not "
             "replaced, so that the settings it holds are not lost."},
            {"ProgramFileMissing", "The file does not exist."},
            {"ProgramFileUnread", "The file cannot be read: %1."},
            {"FieldNotOneByte", "the field \"%1\" holds %2: it must fit one byte, and %3."},
            {"FieldBreaksRule", "the field \"%1\" holds \"%2\": %3."},
            {"FieldEmpty", "the field \"%1\" is empty."},
            {"LanguageFileUnread",
             "The language file %1 could not be read (%2); the texts stay as they were."},
            {"NotRegularFile", "it is no regular file (a device or a pipe)"},
            {"TooLargeToSave",
             "saved, it would hold %1 bytes, more than the %2 bytes such a file may hold, so that it "
             "could not be read again; the file is left as it was"},
            {"TooManyRowsToSave",
             "saved, it would hold %1 rows, more than the %2 rows such a list may hold, so that it "
             "could not be read again; the file is left as it was"},
        });
    // Catches an entry missing from one list, in builds with assertions on; two swapped entries
    // pass it.
    Q_ASSERT(table.Count() == KeyCount);
    return table;
}

QString Sentence(const QString& text) {
    QString sentence = text.trimmed();
    // front() and back() below need at least one character; blank input ends here as an empty
    // string.
    if (sentence.isEmpty()) return sentence;
    if (sentence.front().isLower()) sentence.front() = sentence.front().toUpper();
    const QChar last = sentence.back();
    // For example, " no such file " becomes "No such file." while "Stop!" stays as it is.
    if (last != QLatin1Char('.') && last != QLatin1Char('!') && last != QLatin1Char('?'))
        sentence += QLatin1Char('.');
    return sentence;
}

} // namespace FileTexts
