// ORVELLE: programming tool for LED cross signs.
#include "Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The main window ends the program when it closes, whatever other window is still open.
    QApplication::setQuitOnLastWindowClosed(false);
    return Startup::Run(Startup::DefaultSeams());
}
