#include "AppPaths.h"
#include "FileLayer.h"
#include "FileTexts.h"
#include "IniCrossConfigStaticClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}

QString& overrideUserFolder() {
    static QString folder;
    return folder;
}

// Set when the user folder could not be made; a new choice of folder clears it.
bool& unavailable() {
    static bool flag = false;
    return flag;
}

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}
} // namespace

namespace AppPaths {

QString programFolder() {
    if (!overrideFolder().isEmpty()) return withSlash(overrideFolder());
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return withSlash(dir);
}

void setProgramFolder(const QString& folder) {
    overrideFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    unavailable() = false;
}

QString resolve(const QString& relative) {
    return resolveIn(programFolder(), relative);
}

namespace {
QString chosenUserFolder() {
    if (!overrideUserFolder().isEmpty()) return withSlash(overrideUserFolder());
    const QString program = programFolder();
    if (QFileInfo(program).isWritable() && !QFileInfo::exists(resolve(QStringLiteral("INSTALLED"))))
        return program;
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Without a home there is nowhere else to write; the failures then name the program folder.
    return own.isEmpty() ? program : withSlash(QDir::cleanPath(own));
}
} // namespace

QString userFolder() {
    return unavailable() ? programFolder() : chosenUserFolder();
}

void setUserFolder(const QString& folder) {
    overrideUserFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    unavailable() = false;
}

bool userFolderUnavailable() {
    return unavailable();
}

bool separateUserFolder() {
    return QDir(userFolder()) != QDir(programFolder());
}

QString resolveUser(const QString& relative) {
    return resolveIn(userFolder(), relative);
}

QString FolderProblem::text() const {
    if (!target.isEmpty())
        return FileTexts::Text(FileTexts::CannotCopy)
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target), reason);
    return FileTexts::Text(FileTexts::CannotCreateFolder)
        .arg(QDir::toNativeSeparators(path), inTheWay ? FileTexts::Text(FileTexts::NameInTheWay) : reason);
}

namespace {

// Creates a folder with its missing parents. True when it is there afterwards; else *problem
// says why not.
bool createFolder(const QString& given, FolderProblem* problem) {
    const QString folder = QDir::cleanPath(given);
    if (QFileInfo(folder).isDir()) return true;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()),
                                        error);
    if (!error && QFileInfo(folder).isDir()) return true;
    problem->path = folder;
    problem->inTheWay = !error;
    if (error) problem->reason = QString::fromLocal8Bit(error.message().c_str());
    return false;
}

} // namespace

QString makeFolder(const QString& folder, QString* reason) {
    FolderProblem problem;
    if (createFolder(folder, &problem)) return QString();
    if (reason) *reason = problem.inTheWay ? FileTexts::Text(FileTexts::NameInTheWay) : problem.reason;
    return problem.text();
}

namespace {

// Copies a file unless the target is there already; the copy belongs to the user, who may change
// it. It goes through the atomic writer: only a copy that reached the disk whole takes the name,
// so a failed one is not taken for the user's file at the next start.
void copyIfMissing(const QString& from, const QString& to, QList<FolderProblem>* problems) {
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) return;
    FolderProblem problem;
    if (!createFolder(QFileInfo(to).absolutePath(), &problem)) {
        problems->append(problem);
        return;
    }
    QByteArray bytes;
    QString why;
    const FileLayer::ReadResult read = FileLayer::ReadWhole(from, &bytes, &why);
    if (read == FileLayer::ReadResult::Missing) why = QString::fromLocal8Bit(std::strerror(ENOENT));
    if (read != FileLayer::ReadResult::Read || !FileLayer::WriteAtomically(to, bytes, &why))
        problems->append({from, to, why});
}

void copyFolderIfMissing(const QString& from, const QString& to, QList<FolderProblem>* problems) {
    FolderProblem problem;
    if (!createFolder(to, &problem)) {
        problems->append(problem);
        return;
    }
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyFolderIfMissing(entry.filePath(), target, problems);
        else if (entry.isFile())
            copyIfMissing(entry.filePath(), target, problems);
    }
}

// A path below the program folder as it is spelt on disk, relative to that folder.
QString installedName(const QString& path) {
    return QDir(programFolder()).relativeFilePath(path);
}

} // namespace

QList<FolderProblem> prepareUserFolder() {
    unavailable() = false;
    QList<FolderProblem> problems;
    if (!separateUserFolder()) return problems;
    const QString user = userFolder();
    if (FolderProblem problem; !createFolder(user, &problem)) {
        // Nowhere to keep the user's own files: this run reads the installed ones, so that the
        // settings and the animation lists are still there.
        unavailable() = true;
        return {problem};
    }

    const auto inUser = [&](const QString& installed) { return user + installedName(installed); };
    const QString settings = resolve(QLatin1String(CrossConfigName));
    if (QFileInfo(settings).isFile()) copyIfMissing(settings, inUser(settings), &problems);
    for (const char* name : {"Register", "Data", "videos"}) {
        const QString folder = resolve(QLatin1String(name));
        if (QFileInfo(folder).isDir()) copyFolderIfMissing(folder, inUser(folder), &problems);
    }
    // Of the language folders only the animation lists are rewritten (by upgrades).
    const QString languages = resolve(QStringLiteral("language"));
    for (const QFileInfo& language :
         QDir(languages).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString list = resolveIn(language.filePath(), QStringLiteral("Animation.txt"));
        if (QFileInfo(list).isFile()) copyIfMissing(list, inUser(list), &problems);
    }
    return problems;
}

QString resolveIn(const QString& base, const QString& relative) {
    QString current = base;
    if (current.endsWith(QLatin1Char('/')) && current.size() > 1) current.chop(1);
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool matching = true; // once a component is missing, nothing below it can exist
    for (const QString& part : parts) {
        if (part == QLatin1String(".")) continue;
        QString next = current + QLatin1Char('/') + part;
        if (matching && !QFileInfo::exists(next)) {
            const QStringList entries = QDir(current).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            auto it = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (it != entries.end())
                next = current + QLatin1Char('/') + *it;
            else
                matching = false;
        }
        current = next;
    }
    if (rel.endsWith(QLatin1Char('/')) && !current.endsWith(QLatin1Char('/'))) current += QLatin1Char('/');
    return current;
}

} // namespace AppPaths
