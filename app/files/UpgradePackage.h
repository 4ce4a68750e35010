// The files of an upgrade package (a ZIP archive with the extension ".cross"): unpacking it
// safely, finding a model's firmware image and its version, cutting a file into transfer blocks,
// and rewriting one line of a language's animation list in place.
#pragma once

#include "ProgramTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace UpgradePackage {

// Block sizes of the two kinds of transfer.
inline constexpr int FirmwareBlockSize = 251;
inline constexpr int AnimationBlockSize = 238;

// The folder a package unpacks into: the program folder's UpGrade\ and the archive's file name
// without its folder and last extension. Empty when that name gives no folder of its own: nothing
// is left of it (".cross"), or it would be UpGrade\ itself or the folder above ("." or "..").
QString PackageFolderFor(const QString& archivePath);

// True when an entry name stays inside the folder it is unpacked into: no ".." component, not
// absolute ("/", "\"), no drive letter or other ':' and no empty name. '/' and '\' both separate.
bool IsSafeEntryName(const QString& name);

// What a package may hold. No real package comes near these: a firmware image is some hundreds of
// KB, an animation's data a few MB, a package some thousand files whose INI files are a few hundred
// bytes, four folders deep. They keep a damaged or hostile package (a few KB that inflate to
// gigabytes, or tens of thousands of names) from filling the memory or the disk.
struct UnpackLimits {
    qint64 maxEntries = 20000;
    qint64 maxEntrySize = 16 * 1024 * 1024;
    qint64 maxTotalSize = 256 * 1024 * 1024;
    qint64 maxFirmwareSize = 2 * 1024 * 1024; // a "*.bin" file
    qint64 maxIniSize = 64 * 1024;            // a "*.ini" file (the INI layer's own limit)
    int maxDepth = 16;                        // folders in a name
    int maxNamePartBytes = 255;               // one folder or file name (UTF-8), as file systems allow
    int maxNameBytes = 4096;                  // a whole name (UTF-8), as file systems allow a path
};

// Checks a name of the archive against the limits of names: no folder or file name longer than
// maxNamePartBytes, the whole name no longer than maxNameBytes, and no more than maxDepth folders
// (those above a file; a folder entry counts itself). False with a reason that shows the name's
// first characters only.
bool CheckEntryName(const QString& name, bool folder, const UnpackLimits& limits, QString* why = nullptr);

// The folder packages unpack into: UpGrade\ in the user folder.
QString UpgradeFolder();

// Cleans up after an unpacking that the end of the program cut short: its staging folders are
// removed, and an earlier package folder that was set aside for a new one is put back when the new
// one never took its place (or removed when it did). Returns one line for each package that could
// not be put back, naming where it stays; empty when all went well.
QStringList RecoverInterruptedUnpacking(const QString& upgradeFolder);

// Unpacks the archive into folder. What an interrupted unpacking left beside folder is cleaned up
// first (RecoverInterruptedUnpacking). The whole archive is then unpacked into a fresh staging
// folder beside it; only when every entry was read without error (the checksums included) does it
// replace folder and everything an earlier unpacking left there (a folder that is a symbolic link
// is replaced as the link: what it leads to is not touched). On any failure folder is left as
// it was and nothing of the archive stays behind. Names within the archive are matched without
// regard to letter case (a later "BIN/x" goes into an earlier "bin/"); two files that only the
// letter case tells apart, or one name given twice, refuse the package. Stored and deflated
// entries are read. Every name, size and count is checked against limits before anything is
// planned or written (an unsafe name sets *unsafeName), and no entry is written beyond the size it declares.
// keepResponsive is called between entries and between pieces of a large entry (the dialog lets
// its window repaint there). On failure returns false with a readable reason in *error.
bool ExtractZipFile(const QString& archiveName, const QString& folder, QString* error = nullptr,
                    bool* unsafeName = nullptr, const UnpackLimits& limits = {},
                    const std::function<void()>& keepResponsive = {});

// Cuts data into zero-filled records whose first blockSize bytes are the next bytes of the data;
// the last one holds the remainder. Empty data gives no record.
std::vector<FileFrameRecord> SplitIntoFrames(const QByteArray& data, int blockSize);

// The same records for `size` bytes that come from elsewhere (a file read straight into them):
// next(into, n) puts the next n bytes at into, false when it cannot. False, *frames untouched,
// when a block size does not fit a record or next fails.
bool FillFrames(qint64 size, int blockSize, const std::function<bool(char* into, qint64 n)>& next,
                std::vector<FileFrameRecord>* frames);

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

// True when text, written as one line of an animation list, is a line the list reader accepts:
// no line break inside it, and the fields the reader needs. False with the reader's reason in *why.
bool IsValidAnimationListLine(const QString& text, QString* why = nullptr);

// Replaces line number `line` (from 1) of a list file by text when the file has at least that many
// lines, and writes the file back in the encoding it was read in (its byte-order mark kept), every
// line break as CR LF; a last line without a line break stays without one. A file with fewer lines
// is written back with its lines unchanged. False with a message when it cannot be read or written.
bool ReplaceListLine(const QString& path, int line, const QString& text, QString* error = nullptr);

// Installs a copy of source as target: written beside it under a temporary name and renamed over
// it, so that target is either the old file or the whole new one. The folder of target is created
// when missing. False with the reason (as the system gives it) in *reason when source cannot be
// read or target cannot be written; target is then as it was.
bool InstallFile(const QString& source, const QString& target, QString* reason = nullptr);

// Puts an empty file in place of the GIF picture at target (its folder created when missing), so
// that no picture of an animation that a new one replaced stays shown under its number: the
// player shows none for an empty file, as for a missing one, and a file that is there is not
// filled in again from the installed program's pictures when the user folder is prepared at the
// next start. False with the reason (as the system gives it) in *reason; target is then as it was.
bool EmptyPicture(const QString& target, QString* reason = nullptr);

// The note that the new animations (their numbers, in the order installed) have no picture the
// program can show; beyond ten of them the rest are counted. Empty when there are none.
QString NoPictureNote(const QStringList& numbers);

// The folder the package file dialog opens in: the folder a package was last chosen from while it
// is there, else the user's home folder (an installed program's folder holds no package and is
// only read).
QString PackageDialogFolder(const QString& lastUsed);

// Versions as the grid shows them, in the user's locale: the cross's in the shortest general form
// ("1.5", "2"), the package's with three decimals ("1.120").
QString CrossVersionText(double version);
QString PackageVersionText(double version);
// A version cell read back: the user's decimal separator or a point. False when it is no number.
bool ReadVersionText(const QString& text, double* version);

} // namespace UpgradePackage
