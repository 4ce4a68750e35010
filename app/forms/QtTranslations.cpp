/*
 * Swaps the one installed catalogue of Qt's own texts for that of the chosen language; LocaleFor
 * picks the suffix and Apply loads the file from CatalogueFolder.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace QtTranslations {

QString LocaleFor(const QString& Lang) {
    const QString upper = Lang.toUpper();
    if (upper == QLatin1String("FRANCAIS")) return QStringLiteral("fr");
    if (upper == QLatin1String("ITALIANO")) return QStringLiteral("it");
    if (upper == QLatin1String("NEDERLANDS")) return QStringLiteral("nl");
    return QString();
}

QString CatalogueFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool Apply(const QString& Lang, QString* error) {
    // One catalogue at a time, owned here for the life of the process.
    static std::unique_ptr<QTranslator> installed;
    // The old catalogue goes first, so a failed load below leaves English rather than the previous
    // language.
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QString locale = LocaleFor(Lang);
    if (locale.isEmpty()) return true;
    auto translator = std::make_unique<QTranslator>();
    // For "Italiano" the suffix is "it" and the name qtbase_it.
    const QString name = QStringLiteral("qtbase_") + locale;
    if (!translator->load(name, CatalogueFolder())) {
        if (error)
            *error = QStringLiteral("Cannot load Qt's translation %1.qm from %2")
                         .arg(name, QDir::toNativeSeparators(CatalogueFolder()));
        return false;
    }
    // Qt does not take ownership, so the translator is kept in the static pointer; moving it there
    // leaves its address unchanged.
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

} // namespace QtTranslations
