// The program's main sequence: what is set up before any window exists, the start window,
// the windows created in their order, the message loop, and the end of the run with the
// restart that a completed upgrade asks for.
#pragma once

#include "AppPaths.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class HidTransport;
class QApplication;
class QWidget;

namespace Startup {

// What the sequence waits with and how it starts a new instance; tests put fakes here.
struct Seams {
    // Waits while events go on being processed (by default Delay).
    std::function<void(std::uint32_t milliseconds)> delay;
    // Starts a program detached from this one (by default QProcess::startDetached).
    std::function<bool(const QString& program, const QStringList& arguments)> launch;
    // Runs the message loop until the main window closes (by default QApplication::exec).
    std::function<int()> exec;
    // The HID devices the link works on; null for the system's (hidapi).
    HidTransport* transport = nullptr;
};

// How long the start window stays on the screen.
inline constexpr std::uint32_t StartWindowMilliseconds = 3500;
// The one parameter a restarted instance gets; nothing reads it.
inline const QString RestartParameter = QStringLiteral("Restar");

Seams DefaultSeams();

// The unit initialisations: the user's folder filled from the installed copy where it is a
// folder of its own, the settings object loaded from CrossConfig.ini, the CRC polynomial, the two
// animation description objects of the upgrade (empty). Returns the problems met, to be told
// once the main window is on the screen, in the language it has read by then.
QList<AppPaths::FolderProblem> InitialiseUnits();

// What went wrong at start, in one message: a single problem as it is, several under an
// introduction, the first few of them and how many more. Empty when nothing went wrong.
QString ProblemsMessage(const QStringList& problems);

// Shows the start window, waits StartWindowMilliseconds through delay, and frees it.
void ShowStartWindow(const std::function<void(std::uint32_t)>& delay);

// Creates the windows in their start-up order; the first is the main window, which then gets
// its USB HID link (on transport, or on the system's devices when null); the first enumeration
// of devices waits for the message loop. Returns the windows in the order created.
QList<QWidget*> CreateForms(HidTransport* transport = nullptr);

// Starts the program's own executable again with "Restar" when requested. True when a new
// instance was asked for (whether or not it started: a failed restart goes unnoticed).
bool RestartIfRequested(bool requested,
                        const std::function<bool(const QString&, const QStringList&)>& launch);

// The unit finalisations: the animation description objects freed, the shared state released;
// the settings are not saved.
void FinaliseUnits();

// Destroys the windows created by CreateForms.
void DestroyForms();

// The whole run, start-up to shut-down; returns the message loop's exit code.
int Run(const Seams& seams);

} // namespace Startup
