// Upgrade package files: safe unpacking with libzip, firmware images and their versions,
// transfer blocks, and the in-place rewrite of an animation list line.
#include "UpgradePackage.h"

#include "AppPaths.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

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

// True when path lies inside folder once both are made canonical (links followed).
bool staysInside(const QString& folder, const QString& path) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (root.isEmpty() || canonical.isEmpty()) return false;
    return canonical == root || canonical.startsWith(root + QLatin1Char('/'));
}

bool writeEntry(zip_t* za, zip_uint64_t index, const QString& target, const QString& name, QString* error) {
    std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(za, index, 0));
    if (!entry) {
        if (error) *error = QStringLiteral("Cannot read \"%1\" from the package: %2").arg(name, QString::fromUtf8(zip_strerror(za)));
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(native(target), out.errorString());
        return false;
    }
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (error)
                *error = QStringLiteral("Cannot unpack \"%1\": %2").arg(name, QString::fromUtf8(zip_file_strerror(entry.get())));
            return false;
        }
        if (n == 0) break;
        if (out.write(buffer, n) != n) {
            if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(native(target), out.errorString());
            return false;
        }
    }
    if (!out.commit()) {
        if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(native(target), out.errorString());
        return false;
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
    return AppPaths::resolve(QStringLiteral("UpGrade\\") + base);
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

bool ExtractZipFile(const QString& archiveName, const QString& folder, QString* error, bool* unsafeName) {
    if (unsafeName) *unsafeName = false;
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> za(zip_open(QFile::encodeName(archiveName).constData(), ZIP_RDONLY, &code));
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        if (error) *error = QStringLiteral("Cannot open the package \"%1\": %2").arg(native(archiveName), QString::fromUtf8(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    QStringList names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), 0);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        // Checked before anything is written, so a refused package leaves no file behind.
        if (!IsSafeEntryName(name)) {
            if (unsafeName) *unsafeName = true;
            if (error)
                *error = QStringLiteral("The package \"%1\" holds the unsafe file name \"%2\", which would be written "
                                        "outside its folder; nothing was unpacked.")
                             .arg(native(archiveName), name);
            return false;
        }
        names.append(name);
    }
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("Cannot create the folder \"%1\".").arg(native(folder));
        return false;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString& name = names[static_cast<int>(i)];
        const bool isFolder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        const QString target = AppPaths::resolveIn(folder, name);
        const QString parent = isFolder ? target : QFileInfo(target).absolutePath();
        if (!QDir().mkpath(parent) || !staysInside(folder, parent)) {
            if (error) *error = QStringLiteral("Cannot create the folder \"%1\".").arg(native(parent));
            return false;
        }
        if (isFolder) continue;
        if (!writeEntry(za.get(), static_cast<zip_uint64_t>(i), target, name, error)) return false;
    }
    return true;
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
