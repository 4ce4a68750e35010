// The words of the notices and refusals that the main window and the dialogs show, other than
// those about files (FileTexts). English until the language file gives its own: section
// "NoticeMessage" of language\<LANG>\<LANG>.ini, one key a text, read with the windows' texts.
#pragma once

#include "TextTable.h"

#include <QString>

namespace NoticeTexts {

enum Key {
    SendBusy,             // Another transmission to the crosses is under way. ...
    MoreLines,            // and %1 more
    StartProblems,        // These problems came up when the program started:
    BrightnessNotChosen,  // No brightness level is chosen (the settings hold %1). ...
    AnimationsNotAdded,   // A program holds at most %1 items, so these animations were not added: %2.
    SerialsCannotAddress, // %1: these serial numbers cannot address a cross (...); they are not offered:
    SelectionNotReplaced, // It was not replaced.
    ChoiceSavedOnly,      // The crosses chosen were saved, but the master cross and the synchronisation ...
    SynchronisationSavedOnly, // The master cross and the synchronisation were saved, but the crosses ...
    SelectionKeptListUnread,  // %1 could not be read, so the crosses cannot be chosen; the choice ...
    RegisterAddedLater,       // The file is left as it is. The crosses entered here are added to it ...
    RegisterNotReplaced,      // %1 was not replaced.
    RegisterEntriesLost,      // The crosses entered since the list was last saved are not kept.
    MasterKeptForRun,         // The master cross is kept until the program ends.
    SettingsCannotBeSent,     // These settings in use cannot be sent to the crosses as they are:
    SettingsRefusedOnOpen,    // When the file is opened, these settings are refused and ...
    EntriesCannotBeStored,    // These entries cannot be stored in a program file as they are:
    OpenedSettingsRefused,    // The program in %1 was opened, but these of its settings break a rule ...
    ControlCharacter,         // (rule) it holds a control character
    DayFlagCount,             // (rule) it holds %1 day flags, not %2
    NoTime,                   // (rule) "%1" is no time HH:MM (hours 00 to 23 with minutes 00 to 59, or 24:00)
    TimeCount,                // (rule) it holds %1 times, not %2
    OutsideRange,             // (rule) %1 lies outside %2 to %3
    DayFlagsNotSent,          // The opening hours' day flags "%1" cannot be sent: %2.
    DayHoursNotSent,          // %1's opening hours "%2" cannot be sent: %3. (%1 a day below)
    SpecialDayFlagsNotSent,   // The special opening hours' flags "%1" cannot be sent: %2.
    SwitchOffNotSent,         // The switch-off time cannot be sent: %1.
    SwitchOnNotSent,          // The switch-on time cannot be sent: %1.
    BrightnessNotSent,        // The brightness in the settings cannot be sent: %1.
    SpecialBrightnessNotSent, // The special brightness in the settings cannot be sent: %1.
    CorrectionNotSent,        // The temperature correction in the settings cannot be sent: %1.
    DayTimeBad,               // %1, %2 time: %3. (%1 a day, %2 one of the four times below)
    FirstOpening,
    FirstClosing,
    SecondOpening,
    SecondClosing,
    SwitchOffBad,            // The switch-off time: %1.
    SwitchOnBad,             // The switch-on time: %1.
    NothingSaved,            // Nothing was saved.
    AnimationsNotOffered,    // These animations are not among those offered for this language, ...:
    AnimationsHeldTwice,     // These animations were in the program again further down; ...:
    AnimationsOverLimit,     // A program holds at most %1 animations, so these left it:
    CorrectionNotChosen,     // No temperature correction is chosen. Choose a correction from %1 to %2, ...
    CorrectionNotChosenHeld, // No temperature correction is chosen (the settings hold %1). Choose ...
    MasterSerialNotSent,     // The master cross's serial number "%1" cannot be sent: ...
    AddressNotSent,          // Nothing was sent to "%1": a serial number is %2 characters ...
    CharactersBecomeMarks,   // (save question) the characters %1 would become "?"
    NameWouldBeCut,          // (save question) its name would be cut to %1 characters
    TextWouldBeCut,          // (save question) its text would be cut to %1 characters
    SaveAllTheSame,          // Save the program all the same?
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday,
    Sunday,
    KeyCount
};

// The section of the language files that holds the texts.
inline constexpr char Section[] = "NoticeMessage";

// The table the language loader fills.
TextTable& Table();

// The text in the language last read (the table gives the key names and the English words).
inline QString Text(Key key) {
    return Table().Text(key);
}

} // namespace NoticeTexts
