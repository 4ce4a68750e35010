// Whole-file reads and atomic replacement on POSIX system calls, behind a replaceable layer.
#include "FileLayer.h"
#include "FileTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileLayer {

namespace {

Operations& current() {
    static Operations ops = SystemOperations();
    return ops;
}

QString reasonOf(int error) {
    if (error == NotRegularFile) return FileTexts::Text(FileTexts::NotRegularFile);
    return QString::fromLocal8Bit(std::strerror(error));
}

// The six characters mkstemp puts in place of "XXXXXX".
bool isTemporaryTail(const QString& tail) {
    if (tail.size() != 6) return false;
    for (const QChar c : tail)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))) return false;
    return true;
}

void removeLeftovers(const QFileInfo& target) {
    const QString prefix = target.fileName() + QLatin1String(TemporarySuffix);
    const QDir folder = target.absoluteDir();
    const QStringList names =
        folder.entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (name.startsWith(prefix) && isTemporaryTail(name.mid(prefix.size())))
            current().remove(QFile::encodeName(folder.filePath(name)));
}

} // namespace

Operations SystemOperations() {
    Operations ops;
    ops.openRead = [](const QByteArray& path, int* fd) {
        // Without O_NONBLOCK, opening a pipe waits for a writer; a device or a pipe is then
        // refused before anything is read from it, since it has no end a reader could wait for.
        *fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (*fd < 0) return errno;
        struct stat info {};
        int error = ::fstat(*fd, &info) < 0 ? errno : 0;
        // A folder keeps its own reason; read(2) would give the same.
        if (!error && S_ISDIR(info.st_mode)) error = EISDIR;
        if (!error && !S_ISREG(info.st_mode)) error = NotRegularFile;
        if (!error) {
            const int flags = ::fcntl(*fd, F_GETFL);
            if (flags < 0 || ::fcntl(*fd, F_SETFL, flags & ~O_NONBLOCK) < 0) error = errno;
        }
        if (error) {
            ::close(*fd);
            *fd = -1;
        }
        return error;
    };
    ops.read = [](int fd, char* data, std::size_t size, std::size_t* done) {
        for (;;) {
            const ssize_t n = ::read(fd, data, size);
            if (n >= 0) {
                *done = static_cast<std::size_t>(n);
                return 0;
            }
            if (errno != EINTR) return errno;
        }
    };
    ops.createTemporary = [](QByteArray* pathTemplate, int* fd) {
        *fd = ::mkostemp(pathTemplate->data(), O_CLOEXEC);
        return *fd < 0 ? errno : 0;
    };
    ops.write = [](int fd, const char* data, std::size_t size, std::size_t* done) {
        for (;;) {
            const ssize_t n = ::write(fd, data, size);
            if (n >= 0) {
                *done = static_cast<std::size_t>(n);
                return 0;
            }
            if (errno != EINTR) return errno;
        }
    };
    ops.setMode = [](int fd, unsigned mode) {
        return ::fchmod(fd, static_cast<mode_t>(mode)) < 0 ? errno : 0;
    };
    ops.syncData = [](int fd) { return ::fdatasync(fd) < 0 ? errno : 0; };
    // close is not retried: after EINTR the descriptor is gone on Linux.
    ops.close = [](int fd) { return ::close(fd) < 0 ? errno : 0; };
    ops.rename = [](const QByteArray& from, const QByteArray& to) {
        return ::rename(from.constData(), to.constData()) < 0 ? errno : 0;
    };
    ops.remove = [](const QByteArray& path) { return ::unlink(path.constData()) < 0 ? errno : 0; };
    return ops;
}

ScopedOperations::ScopedOperations(const Operations& replacements) : previous_(current()) {
    Operations& ops = current();
    if (replacements.openRead) ops.openRead = replacements.openRead;
    if (replacements.read) ops.read = replacements.read;
    if (replacements.createTemporary) ops.createTemporary = replacements.createTemporary;
    if (replacements.write) ops.write = replacements.write;
    if (replacements.setMode) ops.setMode = replacements.setMode;
    if (replacements.syncData) ops.syncData = replacements.syncData;
    if (replacements.close) ops.close = replacements.close;
    if (replacements.rename) ops.rename = replacements.rename;
    if (replacements.remove) ops.remove = replacements.remove;
}

ScopedOperations::~ScopedOperations() {
    current() = previous_;
}

QString TooLargeReason(qint64 size, qint64 maxBytes) {
    return size > maxBytes ? FileTexts::Text(FileTexts::TooLarge).arg(size).arg(maxBytes)
                           : FileTexts::Text(FileTexts::TooLargeUnmeasured).arg(maxBytes);
}

ReadResult OpenForReading(const QString& path, int* fd, QString* reason) {
    if (const int error = current().openRead(QFile::encodeName(path), fd)) {
        if (error == ENOENT || error == ENOTDIR) return ReadResult::Missing;
        if (reason) *reason = reasonOf(error);
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}

ReadResult ReadWhole(const QString& path, QByteArray* bytes, QString* reason, qint64 maxBytes) {
    const Operations& ops = current();
    // The size the file says it has: the buffer is made that large at once (one byte more shows
    // the end), so reading takes no more memory than the file. A file that says nothing of its
    // size (a pipe) is read in steps.
    const qint64 said = QFileInfo(path).size();
    if (maxBytes >= 0 && said > maxBytes) {
        if (reason) *reason = TooLargeReason(said, maxBytes);
        return ReadResult::Failed;
    }
    int fd = -1;
    if (const ReadResult opened = OpenForReading(path, &fd, reason); opened != ReadResult::Read)
        return opened;
    constexpr qint64 step = 64 * 1024;
    QByteArray data;
    data.resize(static_cast<qsizetype>(said + 1));
    qint64 filled = 0;
    for (;;) {
        if (filled == data.size()) {
            if (maxBytes >= 0 && filled > maxBytes) {
                ops.close(fd);
                if (reason) *reason = TooLargeReason(-1, maxBytes);
                return ReadResult::Failed;
            }
            qint64 grown = filled + std::max(step, filled / 2);
            if (maxBytes >= 0) grown = std::min(grown, maxBytes + 1);
            data.resize(static_cast<qsizetype>(grown));
        }
        std::size_t n = 0;
        if (const int error =
                ops.read(fd, data.data() + filled, static_cast<std::size_t>(data.size() - filled), &n)) {
            ops.close(fd);
            if (reason) *reason = reasonOf(error);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        filled += static_cast<qint64>(n);
    }
    ops.close(fd);
    if (maxBytes >= 0 && filled > maxBytes) {
        if (reason) *reason = TooLargeReason(filled, maxBytes);
        return ReadResult::Failed;
    }
    data.truncate(static_cast<qsizetype>(filled));
    if (bytes) *bytes = std::move(data);
    return ReadResult::Read;
}

bool WriteAtomically(const QString& requested, const QByteArray& bytes, QString* reason) {
    const Operations& ops = current();
    // A link is kept: the file it points to is the one replaced.
    const QFileInfo link(requested);
    const QString path = link.isSymLink() ? link.symLinkTarget() : requested;
    const QFileInfo target(path);
    removeLeftovers(target);

    // The old file's permission bits; a new file gets what the process's mask allows.
    unsigned mode = 0;
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666u & ~static_cast<unsigned>(mask);
    }

    QByteArray temporary = QFile::encodeName(target.absoluteFilePath()) + TemporarySuffix + "XXXXXX";
    int fd = -1;
    if (const int error = ops.createTemporary(&temporary, &fd)) {
        if (reason) *reason = reasonOf(error);
        return false;
    }
    int error = 0;
    std::size_t written = 0;
    while (!error && written < static_cast<std::size_t>(bytes.size())) {
        std::size_t n = 0;
        error =
            ops.write(fd, bytes.constData() + written, static_cast<std::size_t>(bytes.size()) - written, &n);
        if (!error && n == 0) error = ENOSPC; // no progress: the disk is full
        written += n;
    }
    if (!error) error = ops.setMode(fd, mode);
    // Only data that reached the disk may replace the old file: a full disk or a quota is
    // sometimes reported by fdatasync or close alone.
    if (!error) error = ops.syncData(fd);
    const int closeError = ops.close(fd);
    if (!error) error = closeError;
    if (!error) error = ops.rename(temporary, QFile::encodeName(path));
    if (error) {
        ops.remove(temporary);
        if (reason) *reason = reasonOf(error);
        return false;
    }
    return true;
}

bool Rename(const QString& from, const QString& to, QString* reason) {
    if (const int error = current().rename(QFile::encodeName(from), QFile::encodeName(to))) {
        if (reason) *reason = reasonOf(error);
        return false;
    }
    return true;
}

} // namespace FileLayer
