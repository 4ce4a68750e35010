// The ways a save can fail on a user's machine, each made to happen for one scope, for tables of
// failing-save cases. Root ignores permission bits (CI runs as root): there a read-only folder is
// the system call failing as the kernel fails it for a user, through the file layer.
#pragma once

#include "FileLayer.h"
#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>

enum class SaveFailure {
    ReadOnlyFolder, // the folder that holds the file cannot be written
    FolderInPlace,  // a folder stands where the file should be
    FullDisk,       // writes stop short (a small file system that is full)
    DataSyncFails,  // the data never reached the disk: fdatasync reports it
    CloseFails,     // a quota that only close reports (network file systems)
};

struct SaveFailureCase {
    const char* about;
    SaveFailure failure;
};

inline constexpr SaveFailureCase AllSaveFailures[] = {
    {"read-only folder", SaveFailure::ReadOnlyFolder},
    {"a folder where the file should be", SaveFailure::FolderInPlace},
    {"full disk", SaveFailure::FullDisk},
    {"fdatasync fails", SaveFailure::DataSyncFails},
    {"close fails", SaveFailure::CloseFails},
};

// Makes saves of `file` (in `folder`) fail in one way while it lives. A file in the way of
// FolderInPlace is removed first: the folder takes its place.
class ArmedSaveFailure {
  public:
    ArmedSaveFailure(SaveFailure failure, const QString& folder, const QString& file)
        : failure_(failure), folder_(folder), file_(file) {
        switch (failure) {
        case SaveFailure::ReadOnlyFolder:
            if (::geteuid() != 0) {
                permissions_ = QFile::permissions(folder);
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            } else {
                FileLayer::Operations ops;
                ops.createTemporary = [](QByteArray*, int*) { return EACCES; };
                layer_ = std::make_unique<FileLayer::ScopedOperations>(ops);
            }
            break;
        case SaveFailure::FolderInPlace:
            QFile::remove(file);
            QDir().mkpath(file);
            break;
        case SaveFailure::FullDisk:
            limit_ = std::make_unique<FileSizeLimit>(2);
            break;
        case SaveFailure::DataSyncFails: {
            FileLayer::Operations ops;
            ops.syncData = [](int) { return ENOSPC; };
            layer_ = std::make_unique<FileLayer::ScopedOperations>(ops);
            break;
        }
        case SaveFailure::CloseFails: {
            FileLayer::Operations ops;
            ops.close = [](int fd) {
                ::close(fd);
                return EDQUOT;
            };
            layer_ = std::make_unique<FileLayer::ScopedOperations>(ops);
            break;
        }
        }
    }
    ~ArmedSaveFailure() {
        layer_.reset();
        limit_.reset();
        if (permissions_) QFile::setPermissions(folder_, *permissions_);
    }
    ArmedSaveFailure(const ArmedSaveFailure&) = delete;
    ArmedSaveFailure& operator=(const ArmedSaveFailure&) = delete;

    // The reason the user reads for this failure.
    QString reason() const {
        switch (failure_) {
        case SaveFailure::ReadOnlyFolder:
            return QString::fromLocal8Bit(std::strerror(EACCES));
        case SaveFailure::FolderInPlace:
            return QString::fromLocal8Bit(std::strerror(EISDIR));
        case SaveFailure::FullDisk:
            return QString::fromLocal8Bit(std::strerror(EFBIG));
        case SaveFailure::DataSyncFails:
            return QString::fromLocal8Bit(std::strerror(ENOSPC));
        case SaveFailure::CloseFails:
            return QString::fromLocal8Bit(std::strerror(EDQUOT));
        }
        return QString();
    }

  private:
    SaveFailure failure_;
    QString folder_;
    QString file_;
    std::unique_ptr<FileLayer::ScopedOperations> layer_;
    std::unique_ptr<FileSizeLimit> limit_;
    std::optional<QFile::Permissions> permissions_;
};

// The files of a folder that a save may have left behind (its temporary files).
inline QStringList LeftoverFiles(const QString& folder) {
    return QDir(folder).entryList(
        {QStringLiteral("*") + QLatin1String(FileLayer::TemporarySuffix) + QStringLiteral("*")},
        QDir::Files | QDir::Hidden);
}

// Makes every rename whose source path holds `part` fail with `error` while it lives (a folder that
// another program holds open, a file system that refuses the move); other renames go through.
class FailingRename {
  public:
    explicit FailingRename(const QString& part, int error = EACCES) : error_(error) {
        FileLayer::Operations ops;
        const QByteArray needle = QFile::encodeName(part);
        const FileLayer::Operations system = FileLayer::SystemOperations();
        ops.rename = [needle, error, system](const QByteArray& from, const QByteArray& to) {
            return from.contains(needle) ? error : system.rename(from, to);
        };
        layer_ = std::make_unique<FileLayer::ScopedOperations>(ops);
    }
    QString reason() const { return QString::fromLocal8Bit(std::strerror(error_)); }

  private:
    int error_;
    std::unique_ptr<FileLayer::ScopedOperations> layer_;
};

// Makes every file whose path ends with `ending` unreadable while it lives, as a file without read
// permission (root reads any file, so the file layer's seam stands in for the permission).
class UnreadableFile {
  public:
    explicit UnreadableFile(const QString& ending) {
        FileLayer::Operations ops;
        const QByteArray needle = QFile::encodeName(ending);
        const FileLayer::Operations system = FileLayer::SystemOperations();
        ops.openRead = [needle, system](const QByteArray& path, int* fd) {
            return path.endsWith(needle) ? EACCES : system.openRead(path, fd);
        };
        layer_ = std::make_unique<FileLayer::ScopedOperations>(ops);
    }

  private:
    std::unique_ptr<FileLayer::ScopedOperations> layer_;
};
