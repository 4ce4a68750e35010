#include "GraphicalSession.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QLibraryInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace GraphicalSession {

namespace {

// What is written to standard error while `write` runs, read back instead of shown. libxcb writes
// an X server's refusal (its reason, such as a missing authorization) there and then reports the
// same error as for a server that never answered; the reason is what tells the two apart.
QString caughtStandardError(const std::function<void()>& write) {
    int ends[2];
    // Non-blocking, so that a writer never waits on a full pipe; a refusal's reason is short.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        write();
        return {};
    }
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    if (saved < 0 || ::dup2(ends[1], STDERR_FILENO) < 0) {
        if (saved >= 0) ::close(saved);
        ::close(ends[0]);
        ::close(ends[1]);
        write();
        return {};
    }
    write();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(ends[1]);
    QByteArray said;
    char buffer[512];
    ssize_t got;
    while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, got);
    ::close(ends[0]);
    return QString::fromLocal8Bit(said).simplified();
}

// libxcb is what Qt's X11 plugin connects with; loaded here at run time so that a connection
// that fails for any reason (no server, no permission) is found before Qt is started.
QString tryX11(const QString& display) {
    QLibrary xcb(QStringLiteral("xcb"), 1);
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(xcb.resolve("xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(xcb.resolve("xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(xcb.resolve("xcb_disconnect"));
    if (!connect || !hasError || !disconnect)
        return QStringLiteral("the X11 client library libxcb.so.1 cannot be loaded");
    int error = 0;
    const QString refusal = caughtStandardError([&] {
        void* connection = connect(display.toLocal8Bit().constData(), nullptr);
        error = hasError(connection);
        disconnect(connection);
    });
    if (error == 0) return QString();
    if (!refusal.isEmpty()) return QStringLiteral("it refused the connection (%1)").arg(refusal);
    return QStringLiteral("it does not answer");
}

QString tryWayland(const QString& socketPath) {
    sockaddr_un address{};
    const QByteArray path = QFile::encodeName(socketPath);
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return QStringLiteral("its socket path is too long");
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    if (result == 0) return QString();
    return QStringLiteral("no compositor listens at %1 (%2)")
        .arg(socketPath, QString::fromLocal8Bit(std::strerror(error)));
}

bool waylandPluginIn(const QStringList& folders) {
    for (const QString& folder : folders)
        if (!QDir(folder).entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty()) return true;
    return false;
}

// What a platform's entry needs, tried.
struct Attempt {
    bool usable = false;
    QString said; // what was tried and why it failed
};

Attempt tryPlatform(const QString& name, const QProcessEnvironment& environment, const Probes& probes) {
    if (name == QLatin1String("xcb")) {
        const QString display = environment.value(QStringLiteral("DISPLAY"));
        if (display.isEmpty()) return {false, QStringLiteral("DISPLAY is not set for X11")};
        const QString why = probes.x11 ? probes.x11(display) : QString();
        if (why.isEmpty()) return {true, {}};
        return {false, QStringLiteral("the X11 display %1 (DISPLAY): %2").arg(display, why)};
    }
    if (name.startsWith(QLatin1String("wayland"))) {
        const QString display = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
        if (display.isEmpty()) return {false, QStringLiteral("WAYLAND_DISPLAY is not set for Wayland")};
        const QString named = QStringLiteral("the Wayland display %1 (WAYLAND_DISPLAY)").arg(display);
        QString socketPath = display;
        if (!QDir::isAbsolutePath(display)) {
            const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
            if (runtime.isEmpty()) return {false, named + QStringLiteral(": XDG_RUNTIME_DIR is not set")};
            socketPath = runtime + QLatin1Char('/') + display;
        }
        const QString why = probes.wayland ? probes.wayland(socketPath) : QString();
        if (!why.isEmpty()) return {false, named + QStringLiteral(": ") + why};
        if (!waylandPluginIn(probes.pluginFolders))
            return {false,
                    named + QStringLiteral(": Qt's Wayland plugin (package qt6-wayland) is not installed")};
        return {true, {}};
    }
    return {true, {}}; // offscreen, vnc, eglfs, linuxfb...: no display server to reach
}

} // namespace

Probes SystemProbes(const QProcessEnvironment& environment) {
    Probes probes;
    probes.x11 = tryX11;
    probes.wayland = tryWayland;
    const QString extra = environment.value(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"));
    if (!extra.isEmpty()) probes.pluginFolders = extra.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    probes.pluginFolders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return probes;
}

Choice Choose(const QProcessEnvironment& environment, const Probes& probes) {
    const QString chosen = environment.value(QStringLiteral("QT_QPA_PLATFORM")).trimmed();
    QStringList tried;
    if (!chosen.isEmpty()) {
        // Qt tries the entries of a ';' list in turn; each may carry options after ':'.
        for (const QString& entry : chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
            if (name.isEmpty()) continue;
            const Attempt attempt = tryPlatform(name, environment, probes);
            if (attempt.usable) return {entry.trimmed(), {}};
            tried << attempt.said;
        }
        return {{},
                QStringLiteral("ORVELLE cannot open its windows on QT_QPA_PLATFORM=%1: %2.")
                    .arg(chosen, tried.join(QStringLiteral("; ")))};
    }

    const bool x11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    if (!x11 && !wayland) return {{}, QString::fromLatin1(NeededMessage)};
    // X11 first (XWayland on a Wayland desktop): it is what the program is built and tested on.
    const std::pair<bool, QString> platforms[] = {{x11, QStringLiteral("xcb")},
                                                  {wayland, QStringLiteral("wayland")}};
    for (const auto& [named, platform] : platforms) {
        if (!named) continue;
        const Attempt attempt = tryPlatform(platform, environment, probes);
        if (attempt.usable) return {platform, {}};
        tried << attempt.said;
    }
    return {{},
            QStringLiteral("ORVELLE needs a graphical session: %1.").arg(tried.join(QStringLiteral("; ")))};
}

} // namespace GraphicalSession
