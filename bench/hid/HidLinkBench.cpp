// Sends a program's worth of frames (44 items to 10 crosses) and a 256 KiB firmware image in 251-byte
// blocks through the real link to the simulated cross answering at once, and sends frames whose
// replies come after a fixed delay. Prints frames per second, the host's CPU time per frame (the whole
// process, simulated cross included, and the GUI thread alone) and the CPU used while waiting; and the
// memory of a long LOAD that reads its animation files as the upgrade dialog does.
#include "CrossHidLink.h"
#include "FrameProtocol.h"
#include "FrmDATAMonitor.h"
#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
#include "LinkWindows.h"
#include "Payloads.h"
#include "SendRoad.h"
#include "SimulatedCross.h"
#include "UpGrade.h"
#include "UpgradePackage.h"
#include "dataTypelib.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

#include <sys/resource.h>
#include <unistd.h>

namespace {

double cpuSeconds(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Rig {
    SimulatedCross sim;
    TfrmTipsWnd tips;
    TfrmDataMonitorWnd monitor;
    CrossHidLink link{sim};
    CrossWriter writer = CrossWriter::On(link);

    Rig() {
        CreateAckMutex();
        IniCrossConfigOptions.LoadFromFile(QStringLiteral("/nonexistent/CrossConfig.ini")); // the defaults
        IniCrossConfigOptions.setMasterCrossValue(QStringLiteral("AB123-4567"));
        ConnectLinkWindows(link, &tips, &monitor);
        link.HidCtl().poll();
    }
    ~Rig() { CloseAckMutex(); }

    bool send(TProgramSendCmd cmd, const Protocol::PayloadData& data, int id, const QByteArray& sn) {
        AckReceived = false;
        const QByteArray frame = Protocol::Decode(Protocol::DataDecode(data, cmd, id).Payload, cmd,
                                                  TProgramSendDirection::TPC2Device, sn);
        SendInProgress = true;
        return link.WriteToLed(frame, static_cast<std::uint16_t>(frame.size()));
    }
    void endSequence() {
        tips.WM_SENDFINISHED();
        monitor.RichEdit1->clear();
    }
};

// Frames and CPU over the timed part of a benchmark:
//   cpu_us_per_frame       the whole process (link, read thread, simulated cross) per frame
//   host_cpu_us_per_frame  the GUI thread, less the simulated cross's own work inside write()
//   cpu_share_of_wall      process CPU time / wall time
struct Meter {
    const SimulatedCross& sim;
    double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    double thread0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    std::uint64_t simNs0 = sim.writeCpuNs();
    QElapsedTimer wall;
    std::int64_t frames = 0;
    explicit Meter(const SimulatedCross& s) : sim(s) { wall.start(); }
    double processCpu() const { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0; }
    void report(benchmark::State& state) const {
        const double process = processCpu();
        const double host =
            cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0 - double(sim.writeCpuNs() - simNs0) * 1e-9;
        const double seconds = double(wall.nsecsElapsed()) * 1e-9;
        state.counters["frames"] = double(frames);
        state.counters["frames_per_s"] = double(frames) / seconds;
        state.counters["cpu_us_per_frame"] = 1e6 * process / double(frames);
        state.counters["host_cpu_us_per_frame"] = 1e6 * host / double(frames);
        state.counters["cpu_share_of_wall"] = process / seconds;
    }
};

void BM_ProgramToTenCrosses(benchmark::State& state) {
    Rig rig;
    TCrossProgramData item;
    item.ProgramStyle = TProgram::TText1;
    item.ProgramContent = QStringLiteral("HAPPY EASTER");
    item.ProramShowStyle = 1;
    item.ProgramSpeed = 3;
    item.ProgramDelay = 3;
    item.ProgramChecked = true;
    using C = TProgramSendCmd;
    Meter meter(rig.sim);
    for (auto _ : state) {
        for (int cross = 0; cross < 10; ++cross) {
            const QByteArray sn = QByteArray("AB123-45") + QByteArray::number(10 + cross);
            bool ok = rig.send(C::TCmd_MasterSN, QByteArray("AB123-4567"), 0, sn);
            for (C cmd : {C::TCmd_SyncTime, C::TCmd_Nor_Bright, C::TCmd_Nor_WorkingHour,
                          C::TCmd_Nor_PowerOffTime, C::TCmd_Nor_PowerOnTime})
                ok = ok && rig.send(cmd, {}, 0, sn);
            for (int i = 1; i <= 44; ++i)
                ok = ok && rig.send(C::TCmd_Program, item, i, sn);
            rig.send(C::TCmd_Over, {}, 0, sn);
            if (!ok) state.SkipWithError("a frame was not acknowledged");
        }
        rig.endSequence();
    }
    meter.frames = std::int64_t(state.iterations()) * 10 * (7 + 44);
    meter.report(state);
}

void BM_FirmwareImage256KiB(benchmark::State& state) {
    Rig rig;
    TransferFileSize = 256 * 1024;
    const int blocks = (TransferFileSize + Protocol::FirmwareBlockSize - 1) / Protocol::FirmwareBlockSize;
    FileFrames.assign(blocks, FileFrameRecord{});
    for (int b = 0; b < blocks; ++b)
        for (int i = 0; i < Protocol::FirmwareBlockSize; ++i)
            FileFrames[b].FFArray[i] = std::uint8_t(b * 7 + i);
    Meter meter(rig.sim);
    for (auto _ : state) {
        for (int b = 0; b < blocks; ++b)
            if (!rig.writer.SendTransferFileFrame(b, 0, "AB123-4567")) state.SkipWithError("a block failed");
        rig.endSequence();
    }
    meter.frames = std::int64_t(state.iterations()) * blocks;
    meter.report(state);
    FileFrames.clear();
    TransferFileSize = 0;
}

// Replies after a fixed delay: the wait sleeps in the event loop, so the CPU per frame does not grow
// with the delay (compare the two delays) and the CPU share of the wall time falls towards 0.
//   wait_cpu_us_per_ms  process CPU per millisecond waited
void BM_WaitingForDelayedReplies(benchmark::State& state) {
    Rig rig;
    const int delayMs = static_cast<int>(state.range(0));
    rig.sim.setReplyDelay(delayMs);
    constexpr int framesPerRound = 10;
    Meter meter(rig.sim);
    for (auto _ : state) {
        for (int i = 0; i < framesPerRound; ++i)
            if (!rig.send(TProgramSendCmd::TCmd_Over, {}, 0, "AB123-4567")) state.SkipWithError("no reply");
        rig.endSequence();
    }
    meter.frames = std::int64_t(state.iterations()) * framesPerRound;
    meter.report(state);
    state.counters["wait_cpu_us_per_ms"] = 1e6 * meter.processCpu() / double(meter.frames * delayMs);
}

// Resident memory of the process in MB, now (from /proc) and at its peak.
double residentMB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}
double peakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kB on Linux
}

// A long LOAD: animation data of the largest size a package entry may have, read from its file into the
// blocks as LOAD reads each animation (TfrmUpgrade::ReadAnimationFile) and sent block by block through
// the link with the protocol log window connected and hidden, as in the program. Arg: how many such
// animations (16 make a package of the largest allowed size). Run it alone, so that the peak is its own:
//   hid_link_bench --benchmark_filter=LongLoad
//   rss_start_mb, rss_end_mb, peak_rss_mb   resident memory before, after and at the highest
//   log_lines_kept                          lines the protocol log holds at the end
void BM_LongLoadMemory(benchmark::State& state) {
    Rig rig;
    const int animations = static_cast<int>(state.range(0));
    constexpr qint64 fileSize = UpgradePackage::UnpackLimits{}.maxEntrySize;
    // Two animation files of that size, written before the measuring starts; the animations take
    // them in turn.
    QTemporaryDir folder;
    QStringList files;
    for (int f = 0; f < 2; ++f) {
        files << folder.filePath(QStringLiteral("%1.txtbin").arg(30 + f));
        QFile out(files.back());
        QByteArray bytes(fileSize, char(f));
        for (qint64 i = 0; i < fileSize; i += 4096)
            bytes[i] = char(i / 4096 + f);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != fileSize) {
            state.SkipWithError("cannot write the animation files");
            return;
        }
    }
    const double start = residentMB();
    int blocks = 0;
    Meter meter(rig.sim);
    for (auto _ : state) {
        for (int a = 0; a < animations; ++a) {
            // Each animation's data replaces the last one's, as LOAD reads it.
            TfrmUpgrade::ReadAnimationFile(files[a % 2]);
            blocks = static_cast<int>(FileFrames.size());
            if (TransferFileSize != fileSize || blocks == 0)
                state.SkipWithError("the animation file was not read");
            for (int b = 0; b < blocks; ++b) {
                if (!rig.writer.SendTransferaAnmiFrame("AB123-4567", b, 30 + a, 1, 0))
                    state.SkipWithError("a block failed");
                // The simulated cross records every report written; that is the rig's memory, not the
                // program's.
                if (b % 1024 == 0) rig.sim.clearRecords();
            }
        }
        rig.tips.WM_SENDFINISHED();
    }
    meter.frames = std::int64_t(state.iterations()) * animations * blocks;
    meter.report(state);
    state.counters["rss_start_mb"] = start;
    state.counters["rss_end_mb"] = residentMB();
    state.counters["peak_rss_mb"] = peakResidentMB();
    state.counters["log_lines_kept"] = double(rig.monitor.Lines().size());
    FileFrames.clear();
    FileFrames.shrink_to_fit();
    TransferFileSize = 0;
}

} // namespace

BENCHMARK(BM_LongLoadMemory)->Arg(2)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ProgramToTenCrosses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirmwareImage256KiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaitingForDelayedReplies)
    ->Arg(20)
    ->Arg(200)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
