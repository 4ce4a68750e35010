// Unpacks packages of 1,000 to 10,000 small entries (the shape of a real package: per animation
// <n>.txtbin and Config.ini in its model folder and flash/FlashInfo.ini) and prints the
// time per entry, which stays flat when unpacking grows linearly with the number of entries.
//
// Run: build/bench/upgrade/unpack_bench   (figures from a Release build without sanitizers)
#include "AppPaths.h"
#include "UpgradePackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <zip.h>

#include <vector>

namespace {

// Writes a package of `entries` files of 64 bytes each, three files per animation folder.
bool makePackage(const QString& path, int entries) {
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) return false;
    static const QByteArray data(64, 'a');
    const char* const names[] = {"AnimData/%1/AB1/%1.txtbin", "AnimData/%1/AB1/Config.ini",
                                 "AnimData/%1/flash/FlashInfo.ini"};
    for (int i = 0; i < entries; ++i) {
        const QByteArray name = QString::fromLatin1(names[i % 3]).arg(i / 3).toUtf8();
        zip_source_t* src =
            zip_source_buffer(za, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        if (!src || zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src) zip_source_free(src);
            zip_discard(za);
            return false;
        }
    }
    return zip_close(za) == 0;
}

void BM_UnpackPackage(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    AppPaths::setProgramFolder(dir.path());
    const QString archive = dir.filePath(QStringLiteral("Bench.cross"));
    if (!makePackage(archive, entries)) {
        state.SkipWithError("cannot write the package");
        return;
    }
    const QString folder = UpgradePackage::PackageFolderFor(archive);
    for (auto _ : state) {
        QString error;
        if (!UpgradePackage::ExtractZipFile(archive, folder, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    AppPaths::setProgramFolder(QString());
    // Time per entry (shown with its unit, e.g. "45us"): flat from 1,000 to 10,000 entries when
    // unpacking is linear.
    state.counters["time_per_entry"] = benchmark::Counter(
        double(entries), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * entries);
}

} // namespace

BENCHMARK(BM_UnpackPackage)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
