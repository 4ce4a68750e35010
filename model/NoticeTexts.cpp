/*
 * Holds the English wording of the notices and refusals and hands it out through one shared table.
 * Each entry pairs a key name, as the language file spells it, with its default text. Text() in
 * the header takes a Key, asks Table() for the table and looks the text up there; the language
 * loader fills the same object, so what it stores is what later lookups return. Some entries are
 * whole sentences, others are fragments meant to be set into them.
 */
#include "NoticeTexts.h"

namespace NoticeTexts {

// The table is built on the first call and lives until the program ends, so a call made while
// other static objects are still being set up also finds it complete. C++ guarantees that the
// construction happens once even if several threads make the first call together.
TextTable& Table() {
    // The pairs carry no enum value, so only their position ties them to Key: SendBusy is 0 and
    // comes first, MoreLines is 1 and comes second. Add, move or remove an entry here and in the
    // enum together, or keys get their neighbours' texts. Rule fragments start in lower case and
    // have no full stop because the outer sentence supplies both: DayTimeBad with Monday,
    // FirstOpening and a NoTime text for 25:00 reads: Monday, first opening time: "25:00" is no
    // time HH:MM (...). Literals split over lines are joined as they stand, so the space between
    // two words must be inside one of the pieces.
    static TextTable table(
        Section,
        {
            {"SendBusy",
             "Another transmission to the crosses is under way. Please try again when it has finished."},
            {"MoreLines", "and %1 more"},
            {"StartProblems", "These problems came up when the program started:"},
            {"BrightnessNotChosen",
             "No brightness level is chosen (the settings hold %1). Choose a level, then press OK."},
            {"AnimationsNotAdded",
             "A program holds at most %1 items, so these animations were not added: %2."},
            {"SerialsCannotAddress", "%1: these serial numbers cannot address a cross (a serial number is %2 "
                                     "characters, none of them a control character or \"|\"); they are not "
                                     "offered:"},
            {"SelectionNotReplaced", "It was not replaced."},
            {"ChoiceSavedOnly", "The crosses chosen were saved, but the master cross and the synchronisation "
                                "were not. Press OK to try again, or Escape to send nothing."},
            {"SynchronisationSavedOnly",
             "The master cross and the synchronisation were saved, but the crosses "
             "chosen were not. Press OK to try again, or Escape to send nothing."},
            {"SelectionKeptListUnread",
             "%1 could not be read, so the crosses cannot be chosen; the choice saved before is kept. "
             "Press Escape to send nothing, and choose again once the list can be read."},
            {"RegisterAddedLater",
             "The file is left as it is. The crosses entered here are added to it once it can be read."},
            {"RegisterNotReplaced", "%1 was not replaced."},
            {"RegisterEntriesLost", "The crosses entered since the list was last saved are not kept."},
            {"MasterKeptForRun", "The master cross is kept until the program ends."},
            {"SettingsCannotBeSent", "These settings in use cannot be sent to the crosses as they are:"},
            {"SettingsRefusedOnOpen",
             "When the file is opened, these settings are refused and the ones in use then are kept."},
            {"EntriesCannotBeStored", "These entries cannot be stored in a program file as they are:"},
            {"OpenedSettingsRefused",
             "The program in %1 was opened, but these of its settings break a rule and "
             "were not taken; the settings in use are kept in their place:"},
            {"ControlCharacter", "it holds a control character"},
            {"DayFlagCount", "it holds %1 day flags, not %2"},
            {"NoTime", "\"%1\" is no time HH:MM (hours 00 to 23 with minutes 00 to 59, or 24:00)"},
            {"TimeCount", "it holds %1 times, not %2"},
            {"OutsideRange", "%1 lies outside %2 to %3"},
            {"DayFlagsNotSent", "The opening hours' day flags \"%1\" cannot be sent: %2."},
            {"DayHoursNotSent", "%1's opening hours \"%2\" cannot be sent: %3."},
            {"SpecialDayFlagsNotSent", "The special opening hours' flags \"%1\" cannot be sent: %2."},
            {"SwitchOffNotSent", "The switch-off time cannot be sent: %1."},
            {"SwitchOnNotSent", "The switch-on time cannot be sent: %1."},
            {"BrightnessNotSent", "The brightness in the settings cannot be sent: %1."},
            {"SpecialBrightnessNotSent", "The special brightness in the settings cannot be sent: %1."},
            {"CorrectionNotSent", "The temperature correction in the settings cannot be sent: %1."},
            {"DayTimeBad", "%1, %2 time: %3."},
            {"FirstOpening", "first opening"},
            {"FirstClosing", "first closing"},
            {"SecondOpening", "second opening"},
            {"SecondClosing", "second closing"},
            {"SwitchOffBad", "The switch-off time: %1."},
            {"SwitchOnBad", "The switch-on time: %1."},
            {"NothingSaved", "Nothing was saved."},
            {"AnimationsNotOffered",
             "These animations are not among those offered for this language, so they left the program:"},
            {"AnimationsHeldTwice", "These animations were in the program again further down; they came back "
                                    "once, as the later one:"},
            {"AnimationsOverLimit", "A program holds at most %1 animations, so these left it:"},
            {"CorrectionNotChosen",
             "No temperature correction is chosen. Choose a correction from %1 to %2, then press %3."},
            {"CorrectionNotChosenHeld",
             "No temperature correction is chosen (the settings hold %1). Choose a "
             "correction from %2 to %3, then press %4."},
            {"MasterSerialNotSent",
             "The master cross's serial number \"%1\" cannot be sent: a serial number is %2 characters, none "
             "of them a control character or \"|\". Choose the crosses again."},
            {"AddressNotSent",
             "Nothing was sent to \"%1\": a serial number is %2 characters, none of them a control "
             "character or \"|\". Choose the crosses again."},
            {"CharactersBecomeMarks", "the characters %1 would become \"?\""},
            {"NameWouldBeCut", "its name would be cut to %1 characters"},
            {"TextWouldBeCut", "its text would be cut to %1 characters"},
            {"SaveAllTheSame", "Save the program all the same?"},
            {"Monday", "Monday"},
            {"Tuesday", "Tuesday"},
            {"Wednesday", "Wednesday"},
            {"Thursday", "Thursday"},
            {"Friday", "Friday"},
            {"Saturday", "Saturday"},
            {"Sunday", "Sunday"},
        });
    // KeyCount is the last enumerator, so its value equals the number of keys before it. The check
    // catches an entry added on one side only, but two swapped entries keep the count and pass. It
    // runs on every call in debug builds and is compiled out where QT_NO_DEBUG is defined.
    Q_ASSERT(table.Count() == KeyCount);
    // A reference that can be written through, since the loader changes this very object. Text()
    // returns its QString by value, so a text fetched before a language is read keeps the earlier
    // words and has to be fetched again.
    return table;
}

} // namespace NoticeTexts
