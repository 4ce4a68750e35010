// ORVELLE: programming tool for LED cross signs.
#include "GraphicalSession.h"
#include "Startup.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    const QByteArray platformBefore = qgetenv("QT_QPA_PLATFORM");
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Said before Qt is started: without a display it can reach it would abort with a misleading
    // message. The platform found is the one Qt is started with.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const GraphicalSession::Choice session =
        GraphicalSession::Choose(environment, GraphicalSession::SystemProbes(environment));
    if (!session.problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(session.problem));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", session.platform.toLocal8Bit());
#endif
    // Names the user's own data folder (~/.local/share/orvelle) of an installed copy.
    QCoreApplication::setApplicationName(QStringLiteral("orvelle"));
    QApplication app(argc, argv);
    // The choice is this process's own: what it starts (a restart, the desktop's viewers) chooses anew.
    if (platformBefore.isNull())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", platformBefore);
    // The main window ends the program when it closes, whatever other window is still open.
    QApplication::setQuitOnLastWindowClosed(false);
    return Startup::Run(Startup::DefaultSeams());
}
