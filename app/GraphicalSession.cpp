#include "GraphicalSession.h"

#include <QStringList>

namespace GraphicalSession {

bool Available(const QProcessEnvironment& environment) {
    const bool x11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    const QString chosen = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (chosen.trimmed().isEmpty()) return x11 || wayland;

    // Qt tries the platforms of a ';' list in turn; each may carry options after ':'. Only xcb and
    // wayland need a display server; the others (offscreen, eglfs, linuxfb, vnc...) draw without one.
    for (const QString& entry : chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
        if (name == QLatin1String("xcb")) {
            if (x11) return true;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (wayland) return true;
        } else if (!name.isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace GraphicalSession
