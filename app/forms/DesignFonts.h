// The windows are laid out in pixels for Tahoma, Comic Sans MS and Arial. On a machine without
// them the program loads open stand-ins from the platform's font packages and maps the design
// names onto them, so the texts come out in the same faces whatever the font configuration picks.
#pragma once

#include <QString>
#include <QStringList>

namespace DesignFonts {

// One design font and the files of its stand-in (regular first).
struct StandIn {
    QString designFamily;
    QStringList files;
};

// Tahoma from Wine's fonts, Comic Neue for Comic Sans MS, Liberation Sans for Arial, at the
// paths where Debian's packages install them.
const QList<StandIn>& StandIns();

// Loads every stand-in file into the application's font database and maps each design family
// onto the family its files hold (nothing to map where they already carry the design name).
// Makes Tahoma at 11 pixels the font of every window. Safe to call more than once. Returns the files that
// could not be loaded, for a caller that wants to tell; the design names then fall back to whatever the
// platform offers.
QStringList Install();

} // namespace DesignFonts
