#include "FileTexts.h"

#include <array>

namespace FileTexts {

namespace {

struct Entry {
    const char* key;
    const char* english;
};

constexpr std::array<Entry, KeyCount> kEntries{{
    {"CannotWrite", "Cannot write %1: %2"},
    {"CannotRead", "Cannot read %1: %2"},
    {"FileMissing", "Cannot read %1: the file does not exist."},
    {"UnreadNotReplaced", "the file exists but could not be read (%1), so it is not replaced"},
    {"CannotOpen", "Cannot open file \"%1\". %2"},
    {"CannotCreateFolder", "Cannot create the folder %1: %2"},
    {"CannotCopy", "Cannot copy %1 to %2: %3"},
    {"ProgramNotSaved", "The program could not be saved to %1:"},
    {"ProgramNotOpened", "The program file %1 could not be opened:"},
    {"ListNotReplaced", "%1 was not replaced: it could not be read when this window was shown."},
    {"FileLeftAsItIs", "The file is left as it is."},
    {"ListKeptInWindow",
     "The list stays in this window until the program ends; closing the window again tries again."},
    {"ChoiceNotSaved", "The choice was not saved. Press OK to try again, or Escape to send nothing."},
}};

std::array<QString, KeyCount>& current() {
    static std::array<QString, KeyCount> texts = [] {
        std::array<QString, KeyCount> english;
        for (int i = 0; i < KeyCount; ++i)
            english[i] = QString::fromUtf8(kEntries[i].english);
        return english;
    }();
    return texts;
}

} // namespace

const char* KeyName(Key key) {
    return kEntries[key].key;
}
QString English(Key key) {
    return QString::fromUtf8(kEntries[key].english);
}
QString Text(Key key) {
    return current()[key];
}
void SetText(Key key, const QString& text) {
    current()[key] = text;
}

void Reset() {
    for (int i = 0; i < KeyCount; ++i)
        current()[i] = English(static_cast<Key>(i));
}

} // namespace FileTexts
