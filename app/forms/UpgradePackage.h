// The files of an upgrade package (a ZIP archive with the extension ".cross"): unpacking it
// safely, finding a model's firmware image and its version, cutting a file into transfer blocks,
// and rewriting one line of a language's animation list in place.
#pragma once

#include "ProgramTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace UpgradePackage {

// Block sizes of the two kinds of transfer.
inline constexpr int FirmwareBlockSize = 251;
inline constexpr int AnimationBlockSize = 238;

// The folder a package unpacks into: the program folder's UpGrade\ and the archive's file name
// without its folder and last extension. Empty when that name would leave UpGrade\ ("." or "..").
QString PackageFolderFor(const QString& archivePath);

// True when an entry name stays inside the folder it is unpacked into: no ".." component, not
// absolute ("/", "\"), no drive letter or other ':' and no empty name. '/' and '\' both separate.
bool IsSafeEntryName(const QString& name);

// Unpacks every entry of the archive into folder (created when missing), replacing files of the
// same names; existing folders are matched without regard to letter case. Stored and deflated
// entries are read. Every entry name is checked before anything is written: an unsafe name
// refuses the whole archive (then *unsafeName is set). On failure returns false with a readable
// message in *error.
bool ExtractZipFile(const QString& archiveName, const QString& folder, QString* error = nullptr,
                    bool* unsafeName = nullptr);

// Cuts data into zero-filled records whose first blockSize bytes are the next bytes of the data;
// the last one holds the remainder. Empty data gives no record.
std::vector<FileFrameRecord> SplitIntoFrames(const QByteArray& data, int blockSize);

// The version text of an image from bytes 4 to 7 of its first block: bytes 4, 5 and 6 as two
// upper-case hex digits each, the decimal separator, byte 7 in decimal ("000001.12").
QString FirmwareVersionText(const FileFrameRecord& first, QChar decimalSeparator = QLatin1Char('.'));
// That text read as a number; 0 when it is none (a hex digit A to F among bytes 4 to 6).
double FirmwareVersion(const FileFrameRecord& first);

// The model's image in the package: the first "*.bin" file of <packageFolder>\bin (sorted by
// name, letter case ignored) whose name holds the model, letter case significant. Empty when none.
QString FindFirmwareImage(const QString& model, const QString& packageFolder);

// The animation folders of a package: the plain sub-folders of <packageFolder>\AnimData (no
// hidden ones, no links), by name; empty when there is no such folder.
QStringList AnimationFolders(const QString& packageFolder);

// An animation number: decimal digits only, 0 to 65535 (it travels as 16 bits). -1 otherwise.
int AnimationNumber(const QString& folderName);

// Replaces line number `line` (from 1) of a list file by text when the file has at least that many
// lines, and writes the file back in the encoding it was read in (its byte-order mark kept), every
// line break as CR LF; a last line without a line break stays without one. A file with fewer lines
// is written back with its lines unchanged. False with a message when it cannot be read or written.
bool ReplaceListLine(const QString& path, int line, const QString& text, QString* error = nullptr);

// Versions as the grid shows them, in the user's locale: the cross's in the shortest general form
// ("1.5", "2"), the package's with three decimals ("1.120").
QString CrossVersionText(double version);
QString PackageVersionText(double version);
// A version cell read back: the user's decimal separator or a point. False when it is no number.
bool ReadVersionText(const QString& text, double* version);

} // namespace UpgradePackage
