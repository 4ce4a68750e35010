// Upgrade package files: safe unpacking with libzip, firmware images and their versions,
// transfer blocks, and the in-place rewrite of an animation list line.
#include "UpgradePackage.h"

#include "AppPaths.h"
#include "BoundedList.h"
#include "FileLayer.h"
#include "ListFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace UpgradePackage {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A name from the archive as a message shows it: its first characters only.
QString shown(const QString& name) {
    return BoundedList::Excerpt(name, 100);
}

// The folders and file of an entry name: '/' and '\\' both separate, empty and "." parts are none.
QStringList NameParts(const QString& name) {
    QString rel = name;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    return parts;
}

// Names the unpacking leaves beside a package folder while it works: the staging folder, and the
// earlier package folder until the new one has taken its place.
const QString kStagingInfix = QStringLiteral(".unpacking-");
// What QTemporaryDir puts after the staging infix, as many characters as it replaces.
const QString kStagingSuffix = QStringLiteral("XXXXXX");
const QString kPreviousInfix = QStringLiteral(".previous-");

QLocale userLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

struct ZipCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* zf) const { zip_fclose(zf); }
};

// Where the entries of an archive go inside the staging folder. Names are matched without regard
// to letter case, as the file systems the packages come from do. Each folder and file is one node
// of a tree, found by its parent and its case-folded name: a name part is held once however many
// entries lie below it, and a lookup costs the same for the first entry as for the ten-thousandth.
class EntryPlan {
  public:
    struct Item {
        zip_uint64_t index = 0;
        QString name; // as the archive spells it
        bool folder = false;
        qint64 size = 0;
        int node = -1; // where it goes; -1 for the package folder itself
    };

    // Places one entry; false with a reason in *why when a file stands where a folder must be or
    // a folder where a file must be, or two entries name one file.
    bool add(Item item, QString* why) {
        const QStringList parts = NameParts(item.name);
        int parent = -1;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const bool wantFolder = i + 1 < parts.size() || item.folder;
            const QString key = QString::number(parent) + QLatin1Char('/') + parts[i].toCaseFolded();
            auto it = index_.find(key);
            if (it == index_.end()) {
                nodes_.push_back({parent, parts[i], wantFolder, item.name});
                it = index_.insert(key, static_cast<int>(nodes_.size()) - 1);
            } else {
                const Node& node = nodes_[static_cast<std::size_t>(*it)];
                if (node.folder != wantFolder) {
                    *why = node.folder
                               ? QStringLiteral("\"%1\" is a folder in the package and also a file")
                                     .arg(shown(item.name))
                               : QStringLiteral(
                                     "\"%1\" is a file in the package, but \"%2\" needs it as a folder")
                                     .arg(shown(relative(*it)), shown(item.name));
                    return false;
                }
                // A second file of the same name would overwrite the first under the first one's
                // spelling: which image LOAD finds would depend on the order in the archive.
                if (!wantFolder) {
                    *why =
                        node.firstName == item.name
                            ? QStringLiteral("\"%1\" is in it twice").arg(shown(item.name))
                            : QStringLiteral(
                                  "\"%1\" and \"%2\" are one file to the upgrade folder, which does not tell "
                                  "letter case apart")
                                  .arg(shown(node.firstName), shown(item.name));
                    return false;
                }
            }
            parent = *it;
        }
        item.node = parent;
        items_.push_back(std::move(item));
        return true;
    }
    const std::vector<Item>& items() const { return items_; }

    // The '/'-separated path of a node, in the letter case first seen; empty for the package folder.
    QString relative(int node) const {
        QStringList parts;
        for (; node >= 0; node = nodes_[static_cast<std::size_t>(node)].parent)
            parts.prepend(nodes_[static_cast<std::size_t>(node)].part);
        return parts.join(QLatin1Char('/'));
    }
    int parentOf(int node) const { return node < 0 ? -1 : nodes_[static_cast<std::size_t>(node)].parent; }

  private:
    struct Node {
        int parent;
        QString part;
        bool folder;
        QString firstName; // the entry that placed it
    };
    std::vector<Node> nodes_;
    QHash<QString, int> index_;
    std::vector<Item> items_;
};

// The size limit of one entry by its kind: firmware images and INI files have their own.
qint64 entryLimit(const QString& name, const UnpackLimits& limits) {
    if (name.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive))
        return std::min(limits.maxFirmwareSize, limits.maxEntrySize);
    if (name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        return std::min(limits.maxIniSize, limits.maxEntrySize);
    return limits.maxEntrySize;
}

// Writes one entry, never more than it declares: a damaged or hostile entry that inflates past
// its declared size is stopped there. The checksum is checked by the reader at the end.
bool writeEntry(zip_t* za, const EntryPlan::Item& item, const QString& target, const QString& package,
                const std::function<void()>& keepResponsive, QString* error) {
    const auto damaged = [&](const QString& why) {
        if (error) *error = QStringLiteral("The package \"%1\" is damaged: %2.").arg(package, why);
        return false;
    };
    std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(za, item.index, 0));
    if (!entry)
        return damaged(QStringLiteral("\"%1\" cannot be read (%2)")
                           .arg(shown(item.name), QString::fromUtf8(zip_strerror(za))));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(native(target), out.errorString());
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    qint64 written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (n < 0)
            return damaged(QStringLiteral("\"%1\" cannot be unpacked (%2)")
                               .arg(shown(item.name), QString::fromUtf8(zip_file_strerror(entry.get()))));
        if (n == 0) break;
        written += n;
        if (written > item.size)
            return damaged(QStringLiteral("\"%1\" holds more than the %2 bytes it declares")
                               .arg(shown(item.name))
                               .arg(item.size));
        if (out.write(buffer.data(), n) != n) {
            if (error)
                *error = QStringLiteral("Cannot write \"%1\": %2").arg(native(target), out.errorString());
            return false;
        }
        if (keepResponsive) keepResponsive();
    }
    if (written != item.size)
        return damaged(QStringLiteral("\"%1\" holds %2 of the %3 bytes it declares")
                           .arg(shown(item.name))
                           .arg(written)
                           .arg(item.size));
    if (!out.flush()) {
        if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(native(target), out.errorString());
        return false;
    }
    return true;
}

// True when something has the name: a file, a folder, or a symbolic link, also one that leads
// nowhere.
bool present(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Removes what has the name. A symbolic link is removed itself: the folder it leads to may hold
// the user's own files, and none of them is the unpacking's to remove.
void removeEntry(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// Puts the staging folder in place of folder; what was there is removed only once the staging
// folder has taken its place. Until then it waits under a hidden name beside it, which the next
// unpacking puts back should the program end between the two renames. A package folder that is a
// symbolic link is set aside and removed as the link it is.
bool replaceFolder(const QString& staging, const QString& folder, QString* error) {
    const auto cannot = [&](const QString& why) {
        if (error) *error = QStringLiteral("Cannot replace the folder \"%1\": %2").arg(native(folder), why);
        return false;
    };
    const QFileInfo info(folder);
    QString previous;
    if (present(folder)) {
        const QString base = info.absolutePath() + QStringLiteral("/.") + info.fileName() + kPreviousInfix;
        for (int i = 0; previous.isEmpty(); ++i)
            if (!present(base + QString::number(i))) previous = base + QString::number(i);
        QString why;
        if (!FileLayer::Rename(folder, previous, &why)) return cannot(why);
    }
    QString why;
    if (!FileLayer::Rename(staging, folder, &why)) {
        QString stuck;
        if (previous.isEmpty() || FileLayer::Rename(previous, folder, &stuck)) return cannot(why);
        // RecoverInterruptedUnpacking puts it back at the next unpacking or window opening.
        return cannot(why +
                      QStringLiteral("; the earlier package could not be put back either (%1): it waits in "
                                     "\"%2\" until the upgrade window opens again")
                          .arg(stuck, native(previous)));
    }
    if (!previous.isEmpty()) removeEntry(previous);
    return true;
}

} // namespace

QString PackageFolderFor(const QString& archivePath) {
    QString path = archivePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString base = QFileInfo(path).completeBaseName();
    // ".cross" leaves no name at all: its folder would be the upgrade folder itself, and unpacking
    // it would replace every package unpacked there before.
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) return QString();
    return AppPaths::resolveIn(UpgradeFolder(), base);
}

bool CheckEntryName(const QString& name, bool folder, const UnpackLimits& limits, QString* why) {
    const auto refuse = [&](const QString& text) {
        if (why) *why = text;
        return false;
    };
    if (name.toUtf8().size() > limits.maxNameBytes)
        return refuse(QStringLiteral("\"%1\" is a name longer than %2 bytes")
                          .arg(shown(name))
                          .arg(limits.maxNameBytes));
    const QStringList parts = NameParts(name);
    for (const QString& part : parts)
        if (part.toUtf8().size() > limits.maxNamePartBytes)
            return refuse(QStringLiteral("\"%1\" holds a folder or file name longer than %2 bytes")
                              .arg(shown(name))
                              .arg(limits.maxNamePartBytes));
    // The folders above a file, or a folder entry itself with those above it.
    const qsizetype folders = parts.size() - (folder || parts.isEmpty() ? 0 : 1);
    if (folders > limits.maxDepth)
        return refuse(
            QStringLiteral("\"%1\" is nested deeper than %2 folders").arg(shown(name)).arg(limits.maxDepth));
    return true;
}

QString UpgradeFolder() {
    return AppPaths::resolveUser(QStringLiteral("UpGrade"));
}

QStringList RecoverInterruptedUnpacking(const QString& upgradeFolder) {
    const QDir dir(upgradeFolder);
    if (upgradeFolder.isEmpty() || !dir.exists()) return {};
    QStringList problems;
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    // Staging folders first: an unpacking that never finished left nothing worth keeping.
    for (const QString& name : names) {
        const qsizetype at = name.lastIndexOf(kStagingInfix);
        if (name.startsWith(QLatin1Char('.')) && at > 1 &&
            name.size() - at - kStagingInfix.size() == kStagingSuffix.size())
            QDir(dir.filePath(name)).removeRecursively();
    }
    for (const QString& name : names) {
        const qsizetype at = name.lastIndexOf(kPreviousInfix);
        if (!name.startsWith(QLatin1Char('.')) || at <= 1) continue;
        bool number = false;
        name.mid(at + kPreviousInfix.size()).toUInt(&number);
        if (!number) continue;
        const QString package = dir.filePath(name.mid(1, at - 1));
        const QString previous = dir.filePath(name);
        // The new package arrived and only the old one's removal was cut short; or it never
        // arrived, and the old one goes back in its place.
        QString why;
        if (QFileInfo::exists(package))
            QDir(previous).removeRecursively();
        else if (!FileLayer::Rename(previous, package, &why))
            problems << QStringLiteral(
                            "The package \"%1\" that an unpacking cut short had set aside could not "
                            "be put back (%2); it stays in \"%3\".")
                            .arg(native(package), why, native(previous));
    }
    return problems;
}

bool IsSafeEntryName(const QString& name) {
    if (name.isEmpty()) return false;
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))) return false;
    if (name.contains(QLatin1Char(':'))) return false; // a drive letter, or a stream of another file
    if (name.contains(QChar(0))) return false;
    QString rel = name;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = rel.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(),
                        [](const QString& p) { return p == QLatin1String(".."); });
}

bool ExtractZipFile(const QString& archiveName, const QString& folder, QString* error, bool* unsafeName,
                    const UnpackLimits& limits, const std::function<void()>& keepResponsive) {
    if (unsafeName) *unsafeName = false;
    // What an unpacking cut short by the end of the program left beside the folder goes first. A
    // package that cannot be put back was told when the upgrade window opened, and stays where it is.
    RecoverInterruptedUnpacking(QFileInfo(folder).absolutePath());
    const QString package = native(archiveName);
    const auto refuse = [&](const QString& text) {
        if (error) *error = text;
        return false;
    };
    // Opened as every reader of outside files opens: a regular file only, a pipe never waited on
    // (libzip itself would say no more than "Operation not supported").
    const auto cannotOpen = [&](const QString& why) {
        return refuse(QStringLiteral("Cannot open the package \"%1\": %2.").arg(package, why));
    };
    int fd = -1;
    QString why;
    switch (FileLayer::OpenForReading(archiveName, &fd, &why)) {
    case FileLayer::ReadResult::Read:
        break;
    case FileLayer::ReadResult::Missing:
        return cannotOpen(QString::fromLocal8Bit(std::strerror(ENOENT)));
    case FileLayer::ReadResult::Failed:
        return cannotOpen(why);
    }
    int code = 0;
    // On success the archive owns the descriptor and closes it with itself.
    std::unique_ptr<zip_t, ZipCloser> za(zip_fdopen(fd, ZIP_RDONLY, &code));
    if (!za) {
        ::close(fd);
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        const QString reason = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return cannotOpen(reason);
    }
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count <= 0)
        return refuse(QStringLiteral("The package \"%1\" is empty: it holds no file.").arg(package));
    if (count > limits.maxEntries)
        return refuse(
            QStringLiteral("The package \"%1\" holds %2 files, more than the %3 a package may hold.")
                .arg(package)
                .arg(count)
                .arg(limits.maxEntries));

    // Every name is checked before anything is written or planned, so a refused package leaves no
    // file behind and a name of no real package costs no memory.
    std::vector<EntryPlan::Item> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), 0);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!IsSafeEntryName(name)) {
            if (unsafeName) *unsafeName = true;
            return refuse(
                QStringLiteral("The package \"%1\" holds the unsafe file name \"%2\", which would be written "
                               "outside its folder.")
                    .arg(package, shown(name)));
        }
        const bool folderEntry = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        QString why;
        if (!CheckEntryName(name, folderEntry, limits, &why))
            return refuse(QStringLiteral("The package \"%1\" is damaged: %2.").arg(package, why));
        EntryPlan::Item item;
        item.index = static_cast<zip_uint64_t>(i);
        item.name = name;
        item.folder = folderEntry;
        entries.push_back(std::move(item));
    }
    // Sizes as the archive declares them, against the limits, before anything is written.
    EntryPlan plan;
    qint64 total = 0;
    for (EntryPlan::Item& item : entries) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), item.index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return refuse(QStringLiteral("The package \"%1\" is damaged: the size of \"%2\" cannot be read.")
                              .arg(package, shown(item.name)));
        const qint64 limit = entryLimit(item.name, limits);
        if (st.size > static_cast<zip_uint64_t>(limit))
            return refuse(QStringLiteral("The package \"%1\" holds \"%2\" of %3 bytes, more than the %4 "
                                         "bytes such a file may have.")
                              .arg(package, shown(item.name))
                              .arg(st.size)
                              .arg(limit));
        item.size = static_cast<qint64>(st.size);
        total += item.size;
        if (total > limits.maxTotalSize)
            return refuse(QStringLiteral(
                              "The package \"%1\" would unpack to more than the %2 bytes a package may hold.")
                              .arg(package)
                              .arg(limits.maxTotalSize));
        QString why;
        if (!plan.add(std::move(item), &why))
            return refuse(QStringLiteral("The package \"%1\" is damaged: %2.").arg(package, why));
    }

    // A fresh staging folder beside the package folder (the same disk, so it can be renamed into
    // place); removed with everything in it unless the whole archive unpacked.
    const QString parent = QFileInfo(folder).absolutePath();
    if (const QString problem = AppPaths::makeFolder(parent); !problem.isEmpty()) return refuse(problem);
    QTemporaryDir staging(parent + QStringLiteral("/.") + QFileInfo(folder).fileName() + kStagingInfix +
                          kStagingSuffix);
    if (!staging.isValid())
        return refuse(QStringLiteral("Cannot create a folder in \"%1\": %2")
                          .arg(native(parent), staging.errorString()));
    // The staging folder holds only what is written here (folders and plain files), so no name in
    // it can lead elsewhere.
    QSet<QString> made;
    QString folderProblem;
    const auto makeFolder = [&](const QString& relative) {
        if (relative.isEmpty() || made.contains(relative)) return true;
        QString why;
        if (!AppPaths::makeFolder(staging.filePath(relative), &why).isEmpty()) {
            folderProblem = QStringLiteral("Cannot create the folder \"%1\": %2")
                                .arg(shown(native(staging.filePath(relative))), why);
            return false;
        }
        made.insert(relative);
        return true;
    };
    for (const EntryPlan::Item& item : plan.items()) {
        if (item.node < 0) continue; // the package folder itself
        const QString relative = plan.relative(item.node);
        const QString target = staging.filePath(relative);
        const QString parentFolder = item.folder ? relative : plan.relative(plan.parentOf(item.node));
        if (!makeFolder(parentFolder)) return refuse(folderProblem);
        if (!item.folder && !writeEntry(za.get(), item, target, package, keepResponsive, error)) return false;
        if (keepResponsive) keepResponsive();
    }
    if (!replaceFolder(staging.path(), folder, error)) return false;
    staging.setAutoRemove(false);
    return true;
}

bool IsValidAnimationListLine(const QString& text, QString* why) {
    // Written back, a line break inside the text would make two lines of it.
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
        if (why) *why = QStringLiteral("it holds a line break");
        return false;
    }
    Language::AnimationList parsed;
    int badLine = 0;
    return Language::ParseAnimationList(QStringList{text}, &parsed, &badLine, why);
}

std::vector<FileFrameRecord> SplitIntoFrames(const QByteArray& data, int blockSize) {
    std::vector<FileFrameRecord> frames;
    qsizetype offset = 0;
    FillFrames(
        data.size(), blockSize,
        [&](char* into, qint64 n) {
            std::memcpy(into, data.constData() + offset, static_cast<std::size_t>(n));
            offset += n;
            return true;
        },
        &frames);
    return frames;
}

bool FillFrames(qint64 size, int blockSize, const std::function<bool(char* into, qint64 n)>& next,
                std::vector<FileFrameRecord>* frames) {
    if (blockSize <= 0 || blockSize > static_cast<int>(sizeof(FileFrameRecord::FFArray)) || size < 0)
        return false;
    std::vector<FileFrameRecord> filled(static_cast<std::size_t>((size + blockSize - 1) / blockSize));
    for (std::size_t row = 0; row < filled.size(); ++row) {
        const qint64 n = std::min<qint64>(blockSize, size - static_cast<qint64>(row) * blockSize);
        if (!next(reinterpret_cast<char*>(filled[row].FFArray.data()), n)) return false;
    }
    *frames = std::move(filled);
    return true;
}

QString FirmwareVersionText(const FileFrameRecord& first, QChar decimalSeparator) {
    const auto hex = [&](int i) {
        return QStringLiteral("%1").arg(first.FFArray[i], 2, 16, QLatin1Char('0')).toUpper();
    };
    return hex(4) + hex(5) + hex(6) + decimalSeparator + QString::number(first.FFArray[7]);
}

double FirmwareVersion(const FileFrameRecord& first) {
    bool ok = false;
    const double v = QLocale::c().toDouble(FirmwareVersionText(first, QLatin1Char('.')), &ok);
    return ok ? v : 0.0;
}

QString FindFirmwareImage(const QString& model, const QString& packageFolder) {
    if (packageFolder.isEmpty()) return QString(); // never the file system's root
    const QDir bin(AppPaths::resolveIn(packageFolder, QStringLiteral("bin")));
    if (!bin.exists()) return QString();
    const QStringList files = bin.entryList({QStringLiteral("*.bin")}, QDir::Files | QDir::NoDotAndDotDot,
                                            QDir::Name | QDir::IgnoreCase);
    for (const QString& f : files)
        if (f.contains(model, Qt::CaseSensitive)) return bin.filePath(f);
    return QString();
}

QStringList AnimationFolders(const QString& packageFolder) {
    if (packageFolder.isEmpty()) return {};
    const QDir anim(AppPaths::resolveIn(packageFolder, QStringLiteral("AnimData")));
    if (!anim.exists()) return {};
    return anim.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                          QDir::Name | QDir::IgnoreCase);
}

int AnimationNumber(const QString& folderName) {
    if (folderName.isEmpty() || folderName.size() > 5) return -1;
    int n = 0;
    for (const QChar c : folderName) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n <= 0xFFFF ? n : -1;
}

bool ReplaceListLine(const QString& path, int line, const QString& text, QString* error) {
    // Read and written by the one list reader and writer: what is written is what the reader takes.
    Language::ListFile file;
    if (!Language::ReadListFile(path, &file, error)) return false;
    if (line >= 1 && line <= file.lines.size()) file.lines[line - 1] = text;
    return Language::WriteListFile(path, file, error);
}

bool InstallFile(const QString& source, const QString& target, QString* reason) {
    const QString folder = QFileInfo(target).absolutePath();
    if (QString why; !AppPaths::makeFolder(folder, &why).isEmpty()) {
        if (reason)
            *reason = QStringLiteral("the folder \"%1\" cannot be created: %2").arg(native(folder), why);
        return false;
    }
    QByteArray bytes;
    QString why;
    switch (FileLayer::ReadWhole(source, &bytes, &why)) {
    case FileLayer::ReadResult::Read:
        break;
    case FileLayer::ReadResult::Missing:
        if (reason) *reason = QStringLiteral("\"%1\" is gone").arg(native(source));
        return false;
    case FileLayer::ReadResult::Failed:
        if (reason) *reason = QStringLiteral("\"%1\" cannot be read: %2").arg(native(source), why);
        return false;
    }
    if (!FileLayer::WriteAtomically(target, bytes, &why)) {
        if (reason) *reason = why;
        return false;
    }
    return true;
}

bool EmptyPicture(const QString& target, QString* reason) {
    const QString folder = QFileInfo(target).absolutePath();
    if (QString why; !AppPaths::makeFolder(folder, &why).isEmpty()) {
        if (reason)
            *reason = QStringLiteral("the folder \"%1\" cannot be created: %2").arg(native(folder), why);
        return false;
    }
    return FileLayer::WriteAtomically(target, QByteArray(), reason);
}

QString NoPictureNote(const QStringList& numbers) {
    if (numbers.isEmpty()) return QString();
    if (numbers.size() == 1)
        return QStringLiteral("The new animation %1 has no picture this program can show: its preview stays "
                              "empty.")
            .arg(numbers.first());
    // A package may bring hundreds: the note names the first few and counts the rest.
    constexpr qsizetype named = 10;
    const QString listed = numbers.size() > named
                               ? numbers.mid(0, named).join(QStringLiteral(", ")) +
                                     QStringLiteral(" and %1 more").arg(numbers.size() - named)
                               : numbers.mid(0, numbers.size() - 1).join(QStringLiteral(", ")) +
                                     QStringLiteral(" and ") + numbers.last();
    return QStringLiteral("The new animations %1 have no picture this program can show: their previews stay "
                          "empty.")
        .arg(listed);
}

QString PackageDialogFolder(const QString& lastUsed) {
    if (!lastUsed.isEmpty() && QFileInfo(lastUsed).isDir()) return lastUsed;
    return QDir::homePath();
}

QString CrossVersionText(double version) {
    // Fixed notation with as few digits as give the number back: 1.5, 2, 10203.4, never 1e+05.
    return userLocale().toString(version, 'f', QLocale::FloatingPointShortest);
}

QString PackageVersionText(double version) {
    return userLocale().toString(version, 'f', 3);
}

bool ReadVersionText(const QString& text, double* version) {
    bool ok = false;
    double v = userLocale().toDouble(text.trimmed(), &ok);
    if (!ok) v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok && version) *version = v;
    return ok;
}

} // namespace UpgradePackage
