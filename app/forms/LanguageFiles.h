// Language files and the list files beside them.
//
// Every window and item frame carries its design-time texts; a loader replaces each text for
// which language\<LANG>\<LANG>.ini has a key in section "VCL", keyed OWNER.COMPONENT.Suffix
// (OWNER.Caption for the owner's own caption, OWNER.COMPONENTItems.<n> for list entries).
// An absent key keeps the current text (less trailing blanks); an empty value empties it.
//
// Component kinds, tested in this order; a control is taken by every kind it belongs to:
//   1 label            QLabel (not TImage, not a picture or display control)  .Caption
//   2 bitmap button    TBitBtn                                               .Caption
//   3 tool button      QToolButton                                           .Hint (tool tip)
//   4 two-entry group  TcxRadioGroup              .Properties.Items[0].Caption, ...Items[1]...
//   5 panel            TPanel                                                .Caption
//   6 check box        QCheckBox                                             .Caption
//   7/8 button         QPushButton (TBitBtn included)               .Caption, then .Hint
//   9 menu item        QAction (not TAction), QMenu (its title)              .Caption
//  10 group box        QGroupBox (not a radio group, not TcxGroupBox)        .Caption (title)
//  11 radio button     QRadioButton                                          .Caption
//  12 labelled edit    TLabeledEdit                                  .EditLabel.Caption
//  13 list control     QListWidget, QComboBox, TRadioGroup   Items.<n> each; then .Caption
//                      (a combo box's text, a radio group's title; a list box has none)
// The frame loader knows kinds 1, 5, 6, 7/8, 9, 10, 11 and 13 only.
// A component is any named object below the owner; the walk does not enter other windows,
// item frames (TFrame), or the insides of composite controls (lists, combo boxes, radio groups,
// labelled edits).
#pragma once

#include "ListFiles.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class IniFile;
class QWidget;

namespace Language {

enum class Loader { Window, Frame };

// language\<Lang>\<Lang>.ini under the program folder, found without regard to letter case.
QString LanguageFilePath(const QString& Lang);
// language\<Lang>\<fileName>, found without regard to letter case: under the user folder for the
// animation list (upgrades rewrite it), under the program folder for the others.
QString LanguageListPath(const QString& Lang, const QString& fileName);

// What both loaders do with a window or frame: the owner turns white, its caption and every
// component's texts are read from "VCL" of the file.
void TranslateComponents(const IniFile& ini, QWidget* owner, Loader loader);

// The message texts: the window loader reads all 17 from "Message"; the frame loader reads the
// first 14, "AskTimeClose" from "NewMessage".
void ReadMessageTexts(const IniFile& ini, Loader loader);

// The whole window loader except its last step (the preview button, which the main window's
// unit adds).
void TranslateWindow(const QString& Lang, QWidget* form);

// The frame loader.
void TranslateFrame(const QString& Lang, QWidget* frame);

// How many times the loaders have read and parsed a language file in this run (the start-up
// benchmark prints it).
int LanguageFileParses();

// --- list files ---

// Reads language\<Lang>\Animation.txt. On failure (unreadable file, bad line) returns false with
// a message naming the file (and the line) in *error, and *out untouched.
bool ReadAnimationList(const QString& Lang, AnimationList* out, QString* error);

// Reads the animation list of Lang and, only when the whole file is good, replaces the shared
// tables AnimNumbers and AnimParams with its offered entries. *lines gets the file's lines
// whenever the file could be read (also when a line is bad).
bool LoadAnimationTables(const QString& Lang, QStringList* lines, QString* error);

} // namespace Language
