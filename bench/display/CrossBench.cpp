// Time per step of the cross display engine for every show style at N = 8 and N = 16, with and
// without drawing the shown picture into an image as the widget's repaint does, and the heap
// allocations per steady step (global operator new is counted here).
//
// Run: build-rel/bench/display/display_bench   (a Release build without sanitizers)
#include "CrossEngine.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class BenchClock : public CrossClock {
public:
    std::uint32_t Tick = 0;
    std::uint32_t TickCount() override { return Tick; }
    CrossLocalTime LocalNow() override { return {2026, 12, 16, 9, 5}; }
    QChar TimeSeparator() override { return u':'; }
    QChar DateSeparator() override { return u'/'; }
};

// A time item in the given style, started and played through one cycle so that every further
// step is a steady one. The stay code is 0: holds last one step and the item keeps moving.
void PrepareItem(CrossEngine& engine, BenchClock& clock, int style, int n) {
    engine.SetModeWidth(static_cast<std::uint16_t>(n));
    engine.SetStop(true);
    engine.SetProgramStyle(TProgram::TTime);
    engine.SetProramShowStyle(style);
    engine.SetProgramSpeed(1);
    engine.SetProgramDelay(0);
    engine.SetStart(true);
    for (int i = 0; i < 400; ++i) {
        clock.Tick += engine.StepTimer().Interval;
        engine.StepTimerTick();
    }
}

void StepBench(benchmark::State& state, bool repaint) {
    const int style = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    BenchClock clock;
    CrossEngine engine(clock);
    engine.SetOnReceiveState([](CrossEngine&, bool) {});
    PrepareItem(engine, clock, style, n);

    // The widget's repaint: the shown 12N x 12N pixels drawn into a window-sized image.
    const QImage picture(reinterpret_cast<const uchar*>(engine.Pixels()), engine.PictureWidth(),
                         engine.PictureHeight(), engine.PictureWidth() * 4, QImage::Format_RGB32);
    QImage target(engine.Width(), engine.Width(), QImage::Format_RGB32);
    QPainter painter(&target);

    const std::size_t before = allocations.load();
    for (auto _ : state) {
        clock.Tick += engine.StepTimer().Interval;
        engine.StepTimerTick();
        if (repaint) painter.drawImage(0, 0, picture, 0, 0, engine.Width(), engine.Width());
        benchmark::DoNotOptimize(engine.Pixels());
    }
    const std::size_t allocated = allocations.load() - before;
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    state.SetLabel(repaint ? "step+repaint" : "step");
}

void StepOnly(benchmark::State& state) { StepBench(state, false); }
void StepAndRepaint(benchmark::State& state) { StepBench(state, true); }

void Styles(benchmark::internal::Benchmark* b) {
    b->ArgNames({"style", "N"});
    for (const int n : {8, 16})
        for (int style = 1; style <= 17; ++style) b->Args({style, n});
}

BENCHMARK(StepOnly)->Apply(Styles);
BENCHMARK(StepAndRepaint)->Apply(Styles);

// Starting an item (rendering, first picture) for reference: allocations happen here, once.
void StartItem(benchmark::State& state) {
    BenchClock clock;
    CrossEngine engine(clock);
    engine.SetModeWidth(8);
    engine.SetProgramStyle(TProgram::TText1);
    engine.SetProramShowStyle(3);
    engine.SetProgramSpeed(1);
    engine.SetProgramContent(QString(static_cast<int>(state.range(0)), QLatin1Char('W')));
    for (auto _ : state) {
        engine.SetStop(true);
        engine.SetStart(true);
    }
}
BENCHMARK(StartItem)->ArgName("chars")->Arg(5)->Arg(900);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
