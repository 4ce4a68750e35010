// The heap the INI layer takes per byte of the file, for files just under the largest size it
// reads (room is left for what the save adds: a save past that size is refused), in six shapes: a
// language file (UTF-16, long values), many short keys in one section (in Windows-1252 and in
// UTF-8), settings sections repeated, lines of one character, and bare section headers "[x]".
// Printed per input byte: the peak while reading, what the read file keeps, and the peak while a
// save writes 22 values into it and stores it. The layer is meant to stay within 8 bytes per input
// byte in each.
//
// Run: build/bench/ini/ini_memory_bench   (figures from a build without sanitizers)
#include "HeapCount.h"
#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// Lines of the shape until the file reaches size bytes.
QByteArray fill(qint64 size, const std::function<QByteArray(int)>& line) {
    QByteArray out;
    for (int i = 0; out.size() < size; ++i) {
        const QByteArray next = line(i);
        if (out.size() + next.size() > size) break;
        out += next;
    }
    return out;
}

QByteArray languageShape(qint64 size) {
    QFile f(QStringLiteral(ORVELLE_SOURCE_DIR "/data/language/ENGLISH/ENGLISH.ini"));
    const QByteArray sample =
        f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("[VCL]\r\nA.Caption=Text\r\n");
    const QList<QByteArray> lines = sample.split('\n');
    return fill(size, [&](int i) { return lines[i % lines.size()] + '\n'; });
}

QByteArray shortKeysShape(qint64 size) {
    return "[Keys]\r\n" + fill(size - 8, [](int i) { return "k" + QByteArray::number(i) + "=1\r\n"; });
}

QByteArray utf8ShortKeysShape(qint64 size) {
    return "\xEF\xBB\xBF[Keys]\r\n" +
           fill(size - 11, [](int i) { return "k" + QByteArray::number(i) + "=\xC3\xA9\r\n"; });
}

QByteArray settingsShape(qint64 size) {
    const QByteArray section =
        "Value=3\r\nSunValue=09:00,12:00,14:00,18:00\r\nMonValue=09:00,12:00,14:00,18:00\r\n"
        "NonStopCheckedValue=1,1,1,1,1,1,1\r\nPowerCheckedValue=1\r\nPowerOnTimeValue=08:00\r\n";
    return fill(size, [&](int i) { return "[Section" + QByteArray::number(i) + "]\r\n" + section; });
}

// The smallest lines: one letter and a line feed each (a key without "=").
QByteArray oneCharLinesShape(qint64 size) {
    return fill(size, [](int i) { return QByteArray(1, char('a' + i % 26)) + '\n'; });
}

// The smallest sections: a header of one letter and a line feed, nothing in it.
QByteArray bareSectionsShape(qint64 size) {
    return fill(size, [](int) { return QByteArray("[x]\n"); });
}

void writeSettings(IniFile& ini) {
    for (int i = 0; i < 22; ++i)
        ini.writeString(QStringLiteral("Nor_WorkingHour"), QStringLiteral("Key%1").arg(i),
                        QStringLiteral("09:00,12:00"));
}

void measure(benchmark::State& state, QByteArray (*shape)(qint64)) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.ini"));
    const QByteArray bytes = shape(IniFile::MaxFileSize - 4096);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    double readPeak = 0, kept = 0, savePeak = 0;
    for (auto _ : state) {
        const std::size_t base = HeapCount::Current();
        HeapCount::ResetPeak();
        auto ini = std::make_unique<IniFile>(path);
        readPeak = double(HeapCount::Peak() - base);
        kept = double(HeapCount::Current() - base);
        if (!ini->readError().isEmpty()) {
            state.SkipWithError(ini->readError().toStdString().c_str());
            break;
        }
        HeapCount::ResetPeak();
        writeSettings(*ini);
        if (!ini->updateFile()) {
            state.SkipWithError("the save failed");
            break;
        }
        savePeak = double(HeapCount::Peak() - base);
        ini.reset();
        state.PauseTiming();
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        state.ResumeTiming();
    }
    const double n = double(bytes.size());
    state.counters["read_peak_per_byte"] = readPeak / n;
    state.counters["kept_per_byte"] = kept / n;
    state.counters["save_peak_per_byte"] = savePeak / n;
    state.counters["file_bytes"] = n;
}

void BM_LanguageFile(benchmark::State& state) {
    measure(state, languageShape);
}
void BM_ShortKeys(benchmark::State& state) {
    measure(state, shortKeysShape);
}
void BM_Utf8ShortKeys(benchmark::State& state) {
    measure(state, utf8ShortKeysShape);
}
void BM_SettingsSections(benchmark::State& state) {
    measure(state, settingsShape);
}
void BM_OneCharLines(benchmark::State& state) {
    measure(state, oneCharLinesShape);
}
void BM_BareSections(benchmark::State& state) {
    measure(state, bareSectionsShape);
}

BENCHMARK(BM_LanguageFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShortKeys)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Utf8ShortKeys)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SettingsSections)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneCharLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareSections)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
