#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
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

void setProgramFolder(const QString& folder) { overrideFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder); }

QString resolve(const QString& relative) { return resolveIn(programFolder(), relative); }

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
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                        QDir::Name);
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
