// Time per step of the cross display for every show style at N = 8 and N = 16: the engine's step
// alone, and the step followed by the widget's own paint (TCrossLed::paintEvent through repaint(),
// into the window's backing store), with the heap allocations per steady step. Every allocation
// counts: malloc, calloc, realloc and the aligned forms, so operator new and Qt's as well.
//
// Run: build-rel/bench/display/display_bench   (a Release build without sanitizers)
#include "Cross.h"
#include "CrossEngine.h"
#include "HeapCount.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

class BenchClock : public CrossClock {
  public:
    std::uint32_t Tick = 0;
    std::uint32_t TickCount() override { return Tick; }
    CrossLocalTime LocalNow() override { return {2026, 12, 16, 9, 5}; }
    QChar TimeSeparator() override { return u':'; }
    QChar DateSeparator() override { return u'/'; }
};

// The cross widget, counting the paints that reach it.
class CountingCross : public TCrossLed {
  public:
    CountingCross(BenchClock& clock) : TCrossLed(nullptr, clock) {}
    long long Paints = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        ++Paints;
        TCrossLed::paintEvent(event);
    }
};

// A time item in the given style, started and played through one cycle so that every further
// step is a steady one. The stay code is 0: holds last one step and the item keeps moving.
template <typename Cross>
void PrepareItem(Cross& cross, BenchClock& clock, int style, int n, const std::function<void()>& tick) {
    cross.SetModeWidth(static_cast<std::uint16_t>(n));
    cross.SetStop(true);
    cross.SetProgramStyle(TProgram::TTime);
    cross.SetProramShowStyle(style);
    cross.SetProgramSpeed(1);
    cross.SetProgramDelay(0);
    cross.SetStart(true);
    for (int i = 0; i < 400; ++i) {
        clock.Tick += 5; // with stay 0 any advance ends a hold
        tick();
    }
}

void SetAllocationCounter(benchmark::State& state, std::size_t allocated) {
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
}

void StepOnly(benchmark::State& state) {
    const int style = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    BenchClock clock;
    CrossEngine engine(clock);
    engine.SetOnReceiveState([](CrossEngine&, bool) {});
    PrepareItem(engine, clock, style, n, [&] { engine.StepTimerTick(); });

    const std::size_t before = HeapCount::Allocations();
    for (auto _ : state) {
        clock.Tick += engine.StepTimer().Interval;
        engine.StepTimerTick();
        benchmark::DoNotOptimize(engine.Pixels());
    }
    SetAllocationCounter(state, HeapCount::Allocations() - before);
}

// The step as the window sees it: the widget's tick, then a synchronous paint of the widget.
void StepAndWidgetPaint(benchmark::State& state) {
    const int style = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    BenchClock clock;
    CountingCross cross(clock);
    cross.SetOnReceiveState([](QObject*, bool) {});
    cross.show();
    QApplication::processEvents();
    PrepareItem(cross, clock, style, n, [&] { cross.StepTimerTick(); });
    cross.repaint(); // the first paint of this size sets up what later paints reuse

    const long long paintsBefore = cross.Paints;
    const std::size_t before = HeapCount::Allocations();
    for (auto _ : state) {
        clock.Tick += static_cast<std::uint32_t>(cross.StepTimer().interval());
        cross.StepTimerTick();
        cross.repaint();
    }
    SetAllocationCounter(state, HeapCount::Allocations() - before);
    state.counters["paints_per_step"] = benchmark::Counter(static_cast<double>(cross.Paints - paintsBefore) /
                                                           static_cast<double>(state.iterations()));
}

void Styles(benchmark::internal::Benchmark* b) {
    b->ArgNames({"style", "N"});
    for (const int n : {8, 16})
        for (int style = 1; style <= 17; ++style)
            b->Args({style, n});
}

BENCHMARK(StepOnly)->Apply(Styles);
BENCHMARK(StepAndWidgetPaint)->Apply(Styles);

// Starting an item (rendering, first picture) for reference: allocations happen here, once.
void StartItem(benchmark::State& state) {
    BenchClock clock;
    CrossEngine engine(clock);
    engine.SetModeWidth(8);
    engine.SetProgramStyle(TProgram::TText1);
    engine.SetProramShowStyle(3);
    engine.SetProgramSpeed(1);
    engine.SetProgramContent(QString(static_cast<int>(state.range(0)), QLatin1Char('W')));
    const std::size_t before = HeapCount::Allocations();
    for (auto _ : state) {
        engine.SetStop(true);
        engine.SetStart(true);
    }
    state.counters["allocs_per_start"] = benchmark::Counter(
        static_cast<double>(HeapCount::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(StartItem)->ArgName("chars")->Arg(5)->Arg(900);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
