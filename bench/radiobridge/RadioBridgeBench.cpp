// Driver traffic of the radio link per operation: transfers (FT_Write calls), bytes written and
// the library's own 1 ms read-back pauses, against the simulated driver, which hands the sampled
// bytes back as a real adapter does (62 per status query, after one query that finds them still
// being sent), so pauses_1ms is about the milliseconds an operation spends waiting on the adapter.
// Pauses are counted, not slept, so the time shown is the library's and the simulation's work alone.
// Run: build-*/bench/radiobridge/radiobridge_bench
#include "RadioClient.h"
#include "SimFtdiControl.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdio>
#include <vector>

namespace {

// Loading the simulated driver by path first lets the library find it by name without a search path.
struct DriverPreload {
    DriverPreload() : handle(dlopen(RADIOBRIDGE_DRIVER_LIBRARY, RTLD_NOW)) {}
    ~DriverPreload() {
        if (handle) dlclose(handle);
    }
    void* handle;
};

void report(benchmark::State& state, unsigned long long transfers, unsigned long long bytes,
            unsigned long long pauses) {
    const double n = static_cast<double>(state.iterations());
    state.counters["transfers"] = static_cast<double>(transfers) / n;
    state.counters["bytes_written"] = static_cast<double>(bytes) / n;
    state.counters["pauses_1ms"] = static_cast<double>(pauses) / n;
}

void BM_Open(benchmark::State& state) {
    DriverPreload driver;
    SimFtdi_Reset();
    RadioLibrary radio;
    unsigned long long transfers = 0, bytes = 0, pauses = 0;
    for (auto _ : state) {
        SimFtdi_ClearLog();
        virtual_clock::reset();
        benchmark::DoNotOptimize(radio.Wireless_Open());
        transfers += SimFtdi_WriteCount();
        bytes += SimFtdi_BytesWritten();
        pauses += virtual_clock::pausesOf(1);
        state.PauseTiming();
        radio.Wireless_Close();
        state.ResumeTiming();
    }
    report(state, transfers, bytes, pauses);
}

void BM_Send250(benchmark::State& state) {
    DriverPreload driver;
    SimFtdi_Reset();
    RadioLibrary radio;
    radio.Wireless_Open();
    const std::vector<std::uint8_t> packet(250, 0x5A);
    unsigned long long transfers = 0, bytes = 0, pauses = 0;
    for (auto _ : state) {
        SimFtdi_ClearLog();
        virtual_clock::reset();
        benchmark::DoNotOptimize(radio.send(packet));
        transfers += SimFtdi_WriteCount();
        bytes += SimFtdi_BytesWritten();
        pauses += virtual_clock::pausesOf(1);
    }
    report(state, transfers, bytes, pauses);
    radio.Wireless_Close();
}

void BM_ReceivePoll(benchmark::State& state) {
    DriverPreload driver;
    SimFtdi_Reset();
    RadioLibrary radio;
    radio.Wireless_Open();
    std::uint8_t buffer[255];
    std::uint16_t count = 0;
    radio.Wireless_Receive(buffer, &count); // into continuous reception
    unsigned long long transfers = 0, bytes = 0, pauses = 0;
    for (auto _ : state) {
        SimFtdi_ClearLog();
        virtual_clock::reset();
        benchmark::DoNotOptimize(radio.Wireless_Receive(buffer, &count));
        transfers += SimFtdi_WriteCount();
        bytes += SimFtdi_BytesWritten();
        pauses += virtual_clock::pausesOf(1);
    }
    report(state, transfers, bytes, pauses);
    radio.Wireless_Close();
}

BENCHMARK(BM_Open);
BENCHMARK(BM_Send250);
BENCHMARK(BM_ReceivePoll);

} // namespace

BENCHMARK_MAIN();
