// Start to main window: the unit initialisations (settings), every window created in its order,
// and the main window shown with the shipped language files and lists, as the program starts.
// Prints the time per start and how many times a start parsed a language file.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/app/startup_bench
#include "AppPaths.h"
#include "LanguageFiles.h"
#include "MainForm.h"
#include "Startup.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), to + "/" + name);
    for (const QString& name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        copyFolder(source.filePath(name), to + "/" + name);
}

void BM_StartToMainWindow(benchmark::State& state) {
    // The shipped data as the build lays it beside the program, in a folder of its own.
    QTemporaryDir program;
    for (const char* folder : {"language", "images", "videos"})
        copyFolder(QStringLiteral(ORVELLE_PROGRAM_FOLDER "/") + QLatin1String(folder),
                   program.filePath(QLatin1String(folder)));
    AppPaths::setProgramFolder(program.path());
    const QString languageFile = Language::LanguageFilePath(QStringLiteral("English"));
    QDateTime stamp = QFileInfo(languageFile).lastModified();
    const int parsedAtFirst = Language::LanguageFileParses();
    for (auto _ : state) {
        Startup::InitialiseUnits();
        Startup::CreateForms();
        MainFrm->show();
        QApplication::processEvents();
        state.PauseTiming();
        // Each start is a new process that has read nothing yet: a file changed on disk is read again.
        stamp = stamp.addSecs(1);
        QFile file(languageFile);
        if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(stamp, QFileDevice::FileModificationTime))
            state.SkipWithError("cannot touch the language file");
        Startup::FinaliseUnits();
        Startup::DestroyForms();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // Every window and frame of a start reads the one language file it has parsed.
    state.counters["language_file_parses_per_start"] =
        double(Language::LanguageFileParses() - parsedAtFirst) / double(state.iterations());
    AppPaths::setProgramFolder(QString());
}

} // namespace

BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
