// Upgrade package files: safe unpacking with libzip, firmware images and their versions,
// transfer blocks, and the in-place rewrite of an animation list line.
#include "UpgradePackage.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "LanguageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace UpgradePackage {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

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
// to letter case, as the file systems the packages come from do, through a table of the names
// created so far: a lookup costs the same for the first entry as for the ten-thousandth, where
// listing the folder for every name made unpacking grow with the square of the entries.
class EntryPlan {
public:
    struct Item {
        zip_uint64_t index = 0;
        QString name;     // as the archive spells it
        QString relative; // where it goes, '/'-separated, in the letter case first seen
        bool folder = false;
        qint64 size = 0;
    };

    // Places one entry; false with a reason in *why when a file stands where a folder must be or
    // a folder where a file must be, or the name is nested too deep.
    bool add(Item item, int maxDepth, QString* why) {
        QString rel = item.name;
        rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        parts.removeAll(QStringLiteral("."));
        if (parts.size() > maxDepth) {
            *why = QStringLiteral("\"%1\" is nested deeper than %2 folders").arg(item.name).arg(maxDepth);
            return false;
        }
        if (parts.isEmpty()) return true; // the package folder itself
        QString real;
        QString key;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const bool last = i + 1 == parts.size();
            const bool wantFolder = !last || item.folder;
            key += QLatin1Char('/') + parts[i].toCaseFolded();
            auto it = known_.find(key);
            if (it == known_.end()) {
                it = known_.insert(key, {real.isEmpty() ? parts[i] : real + QLatin1Char('/') + parts[i], wantFolder});
            } else if (it->folder != wantFolder) {
                *why = it->folder ? QStringLiteral("\"%1\" is a folder in the package and also a file").arg(item.name)
                                  : QStringLiteral("\"%1\" is a file in the package, but \"%2\" needs it as a folder")
                                        .arg(it->path, item.name);
                return false;
            }
            real = it->path;
        }
        item.relative = real;
        items_.push_back(std::move(item));
        return true;
    }
    const std::vector<Item>& items() const { return items_; }

private:
    struct Known {
        QString path;
        bool folder;
    };
    QHash<QString, Known> known_;
    std::vector<Item> items_;
};

// The size limit of one entry by its kind: firmware images and INI files have their own.
qint64 entryLimit(const QString& name, const UnpackLimits& limits) {
    if (name.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive)) return std::min(limits.maxFirmwareSize, limits.maxEntrySize);
    if (name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive)) return std::min(limits.maxIniSize, limits.maxEntrySize);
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
        return damaged(QStringLiteral("\"%1\" cannot be read (%2)").arg(item.name, QString::fromUtf8(zip_strerror(za))));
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
                               .arg(item.name, QString::fromUtf8(zip_file_strerror(entry.get()))));
        if (n == 0) break;
        written += n;
        if (written > item.size)
            return damaged(QStringLiteral("\"%1\" holds more than the %2 bytes it declares").arg(item.name).arg(item.size));
        if (out.write(buffer.data(), n) != n) {
            if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(native(target), out.errorString());
            return false;
        }
        if (keepResponsive) keepResponsive();
    }
    if (written != item.size)
        return damaged(QStringLiteral("\"%1\" holds %2 of the %3 bytes it declares").arg(item.name).arg(written).arg(item.size));
    if (!out.flush()) {
        if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(native(target), out.errorString());
        return false;
    }
    return true;
}

// A name beside path that nothing uses yet.
QString unusedNameBeside(const QString& path, const QString& suffix) {
    for (int i = 0;; ++i) {
        const QString candidate = path + suffix + QString::number(i);
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

// Puts the staging folder in place of folder; what was there is removed only once the staging
// folder has taken its place.
bool replaceFolder(const QString& staging, const QString& folder, QString* error) {
    QDir dir;
    QString previous;
    if (QFileInfo::exists(folder)) {
        previous = unusedNameBeside(folder, QStringLiteral(".previous-"));
        if (!dir.rename(folder, previous)) {
            if (error) *error = QStringLiteral("Cannot replace the folder \"%1\".").arg(native(folder));
            return false;
        }
    }
    if (!dir.rename(staging, folder)) {
        if (!previous.isEmpty()) dir.rename(previous, folder);
        if (error) *error = QStringLiteral("Cannot replace the folder \"%1\".").arg(native(folder));
        return false;
    }
    if (!previous.isEmpty()) {
        if (QFileInfo(previous).isDir())
            QDir(previous).removeRecursively();
        else
            QFile::remove(previous);
    }
    return true;
}

enum class TextEncoding { Windows1252, Utf8Bom, Utf16Le, Utf16Be };

} // namespace

QString PackageFolderFor(const QString& archivePath) {
    QString path = archivePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString base = QFileInfo(path).completeBaseName();
    if (base == QLatin1String(".") || base == QLatin1String("..")) return QString();
    return AppPaths::resolveUser(QStringLiteral("UpGrade\\") + base);
}

bool IsSafeEntryName(const QString& name) {
    if (name.isEmpty()) return false;
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))) return false;
    if (name.contains(QLatin1Char(':'))) return false; // a drive letter, or a stream of another file
    if (name.contains(QChar(0))) return false;
    QString rel = name;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = rel.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(), [](const QString& p) { return p == QLatin1String(".."); });
}

bool ExtractZipFile(const QString& archiveName, const QString& folder, QString* error, bool* unsafeName,
                    const UnpackLimits& limits, const std::function<void()>& keepResponsive) {
    if (unsafeName) *unsafeName = false;
    const QString package = native(archiveName);
    const auto refuse = [&](const QString& text) {
        if (error) *error = text;
        return false;
    };
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> za(
        zip_open(QFile::encodeName(archiveName).constData(), ZIP_RDONLY, &code));
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return refuse(QStringLiteral("Cannot open the package \"%1\": %2.").arg(package, why));
    }
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count <= 0) return refuse(QStringLiteral("The package \"%1\" is empty: it holds no file.").arg(package));
    if (count > limits.maxEntries)
        return refuse(QStringLiteral("The package \"%1\" holds %2 files, more than the %3 a package may hold.")
                          .arg(package)
                          .arg(count)
                          .arg(limits.maxEntries));

    // Every name is checked before anything is written, so a refused package leaves no file behind.
    std::vector<EntryPlan::Item> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), 0);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!IsSafeEntryName(name)) {
            if (unsafeName) *unsafeName = true;
            return refuse(QStringLiteral("The package \"%1\" holds the unsafe file name \"%2\", which would be written "
                                         "outside its folder.")
                              .arg(package, name));
        }
        EntryPlan::Item item;
        item.index = static_cast<zip_uint64_t>(i);
        item.name = name;
        item.folder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        entries.push_back(std::move(item));
    }
    // Sizes as the archive declares them, against the limits, before anything is written.
    EntryPlan plan;
    qint64 total = 0;
    for (EntryPlan::Item& item : entries) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), item.index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return refuse(QStringLiteral("The package \"%1\" is damaged: the size of \"%2\" cannot be read.").arg(package, item.name));
        const qint64 limit = entryLimit(item.name, limits);
        if (st.size > static_cast<zip_uint64_t>(limit))
            return refuse(QStringLiteral("The package \"%1\" holds \"%2\" of %3 bytes, more than the %4 bytes such a file may have.")
                              .arg(package, item.name)
                              .arg(st.size)
                              .arg(limit));
        item.size = static_cast<qint64>(st.size);
        total += item.size;
        if (total > limits.maxTotalSize)
            return refuse(QStringLiteral("The package \"%1\" would unpack to more than the %2 bytes a package may hold.")
                              .arg(package)
                              .arg(limits.maxTotalSize));
        QString why;
        if (!plan.add(std::move(item), limits.maxDepth, &why))
            return refuse(QStringLiteral("The package \"%1\" is damaged: %2.").arg(package, why));
    }

    // A fresh staging folder beside the package folder (the same disk, so it can be renamed into
    // place); removed with everything in it unless the whole archive unpacked.
    const QString parent = QFileInfo(folder).absolutePath();
    if (const QString problem = AppPaths::makeFolder(parent); !problem.isEmpty()) return refuse(problem);
    QTemporaryDir staging(parent + QStringLiteral("/.") + QFileInfo(folder).fileName() + QStringLiteral(".unpacking-XXXXXX"));
    if (!staging.isValid())
        return refuse(QStringLiteral("Cannot create a folder in \"%1\": %2").arg(native(parent), staging.errorString()));
    // The staging folder holds only what is written here (folders and plain files), so no name in
    // it can lead elsewhere.
    QSet<QString> made;
    QString folderProblem;
    const auto makeFolder = [&](const QString& relative) {
        if (relative.isEmpty() || made.contains(relative)) return true;
        folderProblem = AppPaths::makeFolder(staging.filePath(relative));
        if (!folderProblem.isEmpty()) return false;
        made.insert(relative);
        return true;
    };
    for (const EntryPlan::Item& item : plan.items()) {
        const QString target = staging.filePath(item.relative);
        const QString parentFolder = item.folder ? item.relative : item.relative.section(QLatin1Char('/'), 0, -2);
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
    if (blockSize <= 0) return frames;
    const qsizetype size = data.size();
    frames.resize(static_cast<std::size_t>((size + blockSize - 1) / blockSize));
    for (std::size_t row = 0; row < frames.size(); ++row) {
        const qsizetype offset = static_cast<qsizetype>(row) * blockSize;
        const qsizetype n = std::min<qsizetype>(blockSize, size - offset);
        std::memcpy(frames[row].FFArray.data(), data.constData() + offset, static_cast<std::size_t>(n));
    }
    return frames;
}

QString FirmwareVersionText(const FileFrameRecord& first, QChar decimalSeparator) {
    const auto hex = [&](int i) { return QStringLiteral("%1").arg(first.FFArray[i], 2, 16, QLatin1Char('0')).toUpper(); };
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
    const QStringList files =
        bin.entryList({QStringLiteral("*.bin")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& f : files)
        if (f.contains(model, Qt::CaseSensitive)) return bin.filePath(f);
    return QString();
}

QStringList AnimationFolders(const QString& packageFolder) {
    if (packageFolder.isEmpty()) return {};
    const QDir anim(AppPaths::resolveIn(packageFolder, QStringLiteral("AnimData")));
    if (!anim.exists()) return {};
    return anim.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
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
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Cannot open file \"%1\". %2").arg(native(path), in.errorString());
        return false;
    }
    const QByteArray bytes = in.readAll();
    in.close();

    TextEncoding encoding = TextEncoding::Windows1252;
    QString content;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = TextEncoding::Utf8Bom;
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        content = decode(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = TextEncoding::Utf16Le;
        QStringDecoder decode(QStringDecoder::Utf16LE, QStringDecoder::Flag::ConvertInitialBom);
        content = decode(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = TextEncoding::Utf16Be;
        QStringDecoder decode(QStringDecoder::Utf16BE, QStringDecoder::Flag::ConvertInitialBom);
        content = decode(bytes.mid(2));
    } else {
        content = IniFile::fromWindows1252(bytes);
    }

    // Lines as the list readers split them: CR LF, LF or CR ends a line; a break after the last
    // line adds no line.
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = content.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = content.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines.append(content.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && content.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    const bool endsWithBreak = start == n && n > 0;
    if (start < n) lines.append(content.mid(start));

    if (line >= 1 && line <= lines.size()) lines[line - 1] = text;

    QString joined = lines.join(QStringLiteral("\r\n"));
    if (endsWithBreak) joined += QStringLiteral("\r\n");
    QByteArray out;
    switch (encoding) {
    case TextEncoding::Windows1252: out = IniFile::toWindows1252(joined); break;
    case TextEncoding::Utf8Bom: out = QByteArray("\xEF\xBB\xBF") + joined.toUtf8(); break;
    case TextEncoding::Utf16Le: {
        QStringEncoder encode(QStringEncoder::Utf16LE);
        out = QByteArray("\xFF\xFE") + QByteArray(encode(joined));
        break;
    }
    case TextEncoding::Utf16Be: {
        QStringEncoder encode(QStringEncoder::Utf16BE);
        out = QByteArray("\xFE\xFF") + QByteArray(encode(joined));
        break;
    }
    }
    QSaveFile save(path);
    if (!save.open(QIODevice::WriteOnly) || save.write(out) != out.size() || !save.commit()) {
        if (error) *error = QStringLiteral("Cannot write file \"%1\". %2").arg(native(path), save.errorString());
        return false;
    }
    return true;
}

QString CrossVersionText(double version) {
    // Fixed notation with as few digits as give the number back: 1.5, 2, 10203.4, never 1e+05.
    return userLocale().toString(version, 'f', QLocale::FloatingPointShortest);
}

QString PackageVersionText(double version) { return userLocale().toString(version, 'f', 3); }

bool ReadVersionText(const QString& text, double* version) {
    bool ok = false;
    double v = userLocale().toDouble(text.trimmed(), &ok);
    if (!ok) v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok && version) *version = v;
    return ok;
}

} // namespace UpgradePackage
