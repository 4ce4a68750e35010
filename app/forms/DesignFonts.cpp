#include "DesignFonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QHash>

namespace DesignFonts {

const QList<StandIn>& StandIns() {
    static const QList<StandIn> standIns = {
        {QStringLiteral("Tahoma"),
         {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
          QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")}},
        {QStringLiteral("Comic Sans MS"),
         {QStringLiteral("/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"),
          QStringLiteral("/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf")}},
        {QStringLiteral("Arial"),
         {QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
          QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf")}},
    };
    return standIns;
}

QStringList Install() {
    // A file is added once per process: adding it again would only list its faces twice.
    static QHash<QString, QStringList> loaded;
    QStringList missing;
    for (const StandIn& standIn : StandIns()) {
        QString family;
        for (const QString& file : standIn.files) {
            auto it = loaded.find(file);
            if (it == loaded.end()) {
                const int id = QFontDatabase::addApplicationFont(file);
                if (id < 0) {
                    missing.append(file);
                    continue;
                }
                it = loaded.insert(file, QFontDatabase::applicationFontFamilies(id));
            }
            if (family.isEmpty() && !it->isEmpty()) family = it->first();
        }
        // A substitute is consulted before the platform's own fallback list, so the design name
        // reaches the stand-in even where the font configuration would pick another face.
        if (!family.isEmpty() && family.compare(standIn.designFamily, Qt::CaseInsensitive) != 0 &&
            !QFont::substitutes(standIn.designFamily).contains(family))
            QFont::insertSubstitution(standIn.designFamily, family);
    }
    // The windows' own font: Tahoma at 11 pixels, as they were laid out. Its hinting is fixed
    // here, for every font the windows derive from it: the font configuration's hinting style
    // would otherwise round the glyphs' widths differently from one machine to the next.
    QFont windows(QStringLiteral("Tahoma"));
    windows.setPixelSize(11);
    windows.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(windows);
    return missing;
}

} // namespace DesignFonts
