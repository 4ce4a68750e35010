// Scratch folder and input reader of the fuzz targets.
#include "FuzzSupport.h"

#include "AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

const QString& ScratchFolder() {
    // Runs once, on first use, and points AppPaths at the new folder. Deleting the QTemporaryDir
    // at normal exit removes the folder with its contents.
    static QTemporaryDir* dir = [] {
        auto* d = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/orvelle-fuzz-XXXXXX"));
        AppPaths::setProgramFolder(d->path());
        std::atexit([] { delete dir; });
        return d;
    }();
    static const QString path = dir->path();
    return path;
}

QString WriteScratchFile(const QString& relative, const QByteArray& bytes) {
    const QString full = ScratchFolder() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    // A folder that could not be made also ends here, as the file then fails to open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        Fail("cannot write a scratch file", full);
    return full;
}

void ClearScratchFolder() {
    QDir dir(ScratchFolder());
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // A link to a folder is removed as a file, so what it points to stays untouched.
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
}

void Fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "fuzz property broken: %s %s\n", what, qPrintable(detail));
    // Aborting skips the exit handlers, so the scratch folder stays on disk after a failure.
    std::abort();
}

QByteArray Input::bytes(std::size_t max) {
    // The length byte is taken first, as reading it moves the position used below. With max 24, a
    // byte of 30 asks for 30 % 25 = 5 bytes, and fewer come back if fewer are left.
    const std::size_t want = max == 0 ? 0 : byte() % (max + 1);
    const std::size_t n = std::min(want, size_ - std::min(pos_, size_));
    QByteArray out(reinterpret_cast<const char*>(data_ + pos_), static_cast<qsizetype>(n));
    pos_ += n;
    return out;
}

// Takes no length byte, so the remaining input comes back unaltered.
QByteArray Input::rest() {
    const std::size_t n = size_ - std::min(pos_, size_);
    QByteArray out(reinterpret_cast<const char*>(data_ + pos_), static_cast<qsizetype>(n));
    pos_ = size_;
    return out;
}

} // namespace Fuzz
