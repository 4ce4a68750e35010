// Whether the program can open its windows at all: it is a desktop program, and without a display
// it can reach Qt would abort with a message about reinstalling the application. So before Qt
// starts, the display that Qt would use is tried, and the program says in one line what it tried.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace GraphicalSession {

// The one line printed when no display is named at all.
inline constexpr char NeededMessage[] =
    "ORVELLE needs a graphical session: no display found (DISPLAY and WAYLAND_DISPLAY are not set).";

// How a display is tried; tests replace them.
struct Probes {
    // Connects to an X11 display by name; empty when it answers, else why not (it does not answer,
    // or the server refused the connection and said why).
    std::function<QString(const QString& display)> x11;
    // Connects to a Wayland compositor's socket; empty when one listens there, else why not.
    std::function<QString(const QString& socketPath)> wayland;
    // Folders searched for Qt's platform plugins (each holds libq<name>.so files).
    QStringList pluginFolders;
};

// Tries the displays for real: libxcb for X11, the compositor's socket for Wayland, and Qt's own
// plugin folders (QT_QPA_PLATFORM_PLUGIN_PATH first).
Probes SystemProbes(const QProcessEnvironment& environment);

struct Choice {
    // What to start Qt with (QT_QPA_PLATFORM), or empty to leave Qt's own choice alone.
    QString platform;
    // Empty when a display can be used; else the one line that says what was tried.
    QString problem;
};

// The platform Qt is to use. QT_QPA_PLATFORM, when set, is followed: its entries are tried in
// order, and one that needs no display server (offscreen, vnc...) is taken as it is. Otherwise an
// X11 display that answers comes first, then a Wayland compositor with Qt's Wayland plugin.
Choice Choose(const QProcessEnvironment& environment, const Probes& probes);

} // namespace GraphicalSession
