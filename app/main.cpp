// ORVELLE: programming tool for LED cross signs.
#include "GraphicalSession.h"
#include "Startup.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Said before Qt is started: without a display it would abort with a misleading message.
    if (!GraphicalSession::Available(QProcessEnvironment::systemEnvironment())) {
        std::fprintf(stderr, "%s\n", GraphicalSession::NeededMessage);
        return 1;
    }
#endif
    // Names the user's own data folder (~/.local/share/orvelle) of an installed copy.
    QCoreApplication::setApplicationName(QStringLiteral("orvelle"));
    QApplication app(argc, argv);
    // The main window ends the program when it closes, whatever other window is still open.
    QApplication::setQuitOnLastWindowClosed(false);
    return Startup::Run(Startup::DefaultSeams());
}
