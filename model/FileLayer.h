// Reading a file whole and replacing a file atomically, on a small layer of system calls that
// tests can replace to make any one of them fail (a full disk that only fdatasync reports, a
// quota that only close reports) without root rights or a real full file system.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace FileLayer {

// The system calls the two operations below are made of. Each returns 0 or an errno value.
struct Operations {
    // Opens an existing regular file for reading. A folder gives EISDIR, anything else (a device,
    // a pipe) NotRegularFile, at once: a pipe without a writer is not waited on.
    std::function<int(const QByteArray& path, int* fd)> openRead;
    // Reads up to size bytes; *done gets the count (0 at the end of the file).
    std::function<int(int fd, char* data, std::size_t size, std::size_t* done)> read;
    // Creates a new file from a mkstemp template (its last six characters "XXXXXX" are replaced).
    std::function<int(QByteArray* pathTemplate, int* fd)> createTemporary;
    // Writes up to size bytes; *done gets the count.
    std::function<int(int fd, const char* data, std::size_t size, std::size_t* done)> write;
    std::function<int(int fd, unsigned mode)> setMode;
    std::function<int(int fd)> syncData;
    std::function<int(int fd)> close;
    std::function<int(const QByteArray& from, const QByteArray& to)> rename;
    std::function<int(const QByteArray& path)> remove;
};

// What openRead gives for a path that names no regular file (errno values are positive).
inline constexpr int NotRegularFile = -1;

// The real system calls.
Operations SystemOperations();

// Replaces the layer while it lives (tests); the operations left empty stay the system's.
class ScopedOperations {
  public:
    explicit ScopedOperations(const Operations& replacements);
    ~ScopedOperations();
    ScopedOperations(const ScopedOperations&) = delete;
    ScopedOperations& operator=(const ScopedOperations&) = delete;

  private:
    Operations previous_;
};

enum class ReadResult { Read, Missing, Failed };

// Reads the whole file. Missing: it (or a folder on its path) does not exist. Failed: it exists
// but could not be read (permissions, no regular file in its place: a folder, a device such as
// /dev/zero or a pipe, also through a link; an I/O error, or more than maxBytes when maxBytes is
// not negative); *reason says why. The memory taken is the file's size,
// not more: a file over maxBytes is refused before it is read, or as soon as it grows past it.
ReadResult ReadWhole(const QString& path, QByteArray* bytes, QString* reason = nullptr, qint64 maxBytes = -1);

// Opens the file for reading as ReadWhole does: a regular file only, a pipe never waited on.
// On Read, *fd is open and the caller's to close; Missing and Failed (with *reason) as ReadWhole.
ReadResult OpenForReading(const QString& path, int* fd, QString* reason = nullptr);

// The reason ReadWhole gives for a file over maxBytes.
QString TooLargeReason(qint64 size, qint64 maxBytes);

// Replaces the file with bytes: written to a temporary file beside it, synchronised to the disk,
// closed and renamed over the old file. Any error on the way (the writes, fdatasync, close,
// rename) leaves the old file as it was, removes the temporary file and returns false with the
// reason in *reason. The new file keeps the old one's permission bits; a symbolic link stays a
// link and the file it points to is replaced. Temporary files that an interrupted earlier save of
// the same file left behind are removed first.
bool WriteAtomically(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// Renames a file or a folder (rename(2): within one file system; a folder only onto a free name
// or an empty folder). False with the reason in *reason.
bool Rename(const QString& from, const QString& to, QString* reason = nullptr);

// The name pattern of those temporary files: the file's name followed by this and six characters.
inline constexpr const char* TemporarySuffix = ".saving-";

} // namespace FileLayer
