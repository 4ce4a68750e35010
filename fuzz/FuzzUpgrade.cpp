// Upgrade packages: any bytes as an archive, and archives built from generated trees of entries,
// are unpacked into a package folder or refused with a message; nothing is ever written outside
// the package folder, and what is read afterwards (firmware, animation folders) answers.
#include "FuzzSupport.h"
#include "UpgradePackage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace {

// An archive in memory from (name, data) entries; names go in as they are, unchecked.
QByteArray buildArchive(const QList<QPair<QByteArray, QByteArray>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) return {};
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        return {};
    }
    for (const auto& entry : entries) {
        zip_source_t* data =
            zip_source_buffer(archive, entry.second.constData(), zip_uint64_t(entry.second.size()), 0);
        if (!data) continue;
        const bool folder = entry.first.endsWith('/');
        const zip_int64_t index =
            folder ? zip_dir_add(archive, entry.first.constData(), ZIP_FL_ENC_UTF_8)
                   : zip_file_add(archive, entry.first.constData(), data, ZIP_FL_ENC_UTF_8);
        if (folder || index < 0) zip_source_free(data);
    }
    QByteArray out;
    if (zip_close(archive) != 0) {
        zip_discard(archive);
    } else if (zip_source_open(buffer) == 0) { // an archive of no entries leaves nothing to open
        char chunk[4096];
        zip_int64_t n;
        while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0)
            out.append(chunk, qsizetype(n));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

// Every file below root, as paths relative to it.
QStringList filesBelow(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256 * 1024) return -1;
    Fuzz::ClearScratchFolder();
    Fuzz::Input in(data, size);

    // An input that starts like a zip file is the archive itself (so real packages are seeds);
    // anything else describes a tree of entries to pack.
    QByteArray archive;
    if (size >= 2 && data[0] == 'P' && data[1] == 'K') {
        archive = in.rest();
    } else {
        // A generated tree: names and contents from the input, some shaped like a real package.
        static const char* const shapes[] = {"bin/", "AnimData/25/", "AnimData/25/ABC/", "AnimData/25/flash/",
                                             ""};
        QList<QPair<QByteArray, QByteArray>> entries;
        while (!in.empty() && entries.size() < 64) {
            const QByteArray name = QByteArray(shapes[in.byte() % 5]) + in.bytes(24);
            entries.append({name, in.bytes(64)});
        }
        archive = buildArchive(entries);
        if (archive.isEmpty()) return 0;
    }

    const QString archivePath = Fuzz::WriteScratchFile(QStringLiteral("incoming/package.cross"), archive);
    const QString folder = UpgradePackage::PackageFolderFor(archivePath);
    if (folder.isEmpty()) Fuzz::Fail("no package folder for a plain archive name");
    Fuzz::WriteScratchFile(QStringLiteral("Register/RegisterSlave.txt"), QByteArray("\xFF\xFE", 2));

    // A package unpacked before: a damaged one must leave it whole, a good one replaces it whole.
    const QString previous = QDir(folder).filePath(QStringLiteral("previous-package.txt"));
    Fuzz::WriteScratchFile(QDir(Fuzz::ScratchFolder()).relativeFilePath(previous), "old");

    QString error;
    bool unsafe = false;
    const bool unpacked = UpgradePackage::ExtractZipFile(archivePath, folder, &error, &unsafe);
    if (!unpacked && error.isEmpty()) Fuzz::Fail("a refused package without a message");

    // Nothing may land outside the package folder: the scratch folder holds only what this run wrote.
    const QString packageRelative = QDir(Fuzz::ScratchFolder()).relativeFilePath(folder);
    for (const QString& file : filesBelow(Fuzz::ScratchFolder())) {
        if (file == QLatin1String("incoming") || file == QLatin1String("incoming/package.cross")) continue;
        if (file == QLatin1String("Register") || file == QLatin1String("Register/RegisterSlave.txt"))
            continue;
        if (file == QLatin1String("UpGrade")) continue;
        if (file == packageRelative || file.startsWith(packageRelative + QLatin1Char('/'))) continue;
        Fuzz::Fail("an entry was written outside the package folder", file);
    }
    const QStringList left = filesBelow(folder);
    if (!unpacked) {
        if (left != QStringList{QStringLiteral("previous-package.txt")})
            Fuzz::Fail("a refused package changed the package unpacked before", left.join(QLatin1Char(' ')));
        return 0;
    }
    if (left.contains(QStringLiteral("previous-package.txt")))
        Fuzz::Fail("an unpacked package was mixed with the one unpacked before");

    for (const char* model : {"ABC", "AB1", "XYZ"}) {
        const QString image = UpgradePackage::FindFirmwareImage(QString::fromLatin1(model), folder);
        if (image.isEmpty()) continue;
        QFile f(image);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const auto frames = UpgradePackage::SplitIntoFrames(f.read(64 * 1024), 251);
        if (!frames.empty()) UpgradePackage::FirmwareVersionText(frames.front());
    }
    for (const QString& animation : UpgradePackage::AnimationFolders(folder))
        UpgradePackage::AnimationNumber(QFileInfo(animation).fileName());
    return 0;
}
