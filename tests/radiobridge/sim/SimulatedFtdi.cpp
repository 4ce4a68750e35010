// The simulated D2XX driver: FTDI devices in synchronous bit-bang mode, each byte written
// sampled as the pins stood before it, an SX127x on one of them, with call records and faults.
#include "SimFtdiDriver.h"
#include "SimulatedSx127x.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr ftdi::Status DeviceNotFound = 2;
constexpr ftdi::Status DeviceNotOpened = 3;
constexpr ftdi::Status IoError = 4;
constexpr ftdi::Status InvalidHandle = 1;
constexpr ftdi::Status InvalidArgs = 16;

struct Device {
    bool open = false;
    unsigned char mask = 0;
    unsigned char mode = 0;
    ftdi::Count baudRate = 0;
    std::uint8_t pins = 0; // output levels after the last byte written
    std::unique_ptr<SimulatedSx127x> radio;
    std::deque<std::uint8_t> sampled;
    // Counted from the front of sampled and never larger than its size; SimFtdiDriver_Read takes
    // bytes only from this part.
    std::size_t visible = 0; // sampled bytes the status query has revealed
    unsigned busyQueriesLeft = 0;
};

// With succeedFirst 2 and failCount 1, the first two calls succeed, the third fails and later ones
// succeed again. A failCount of ~0u never runs out.
struct Failure {
    unsigned succeedFirst = 0;
    unsigned failCount = 0;
};

struct Simulation {
    std::vector<Device> devices;
    std::uint8_t version = 0x12;
    std::map<std::string, Failure> failures;
    unsigned txBusyReads = 0;
    // A real adapter hands the sampled bytes over in USB packets, and the first status query after
    // a write still finds them being clocked out.
    unsigned readChunk = 62;
    unsigned busyQueries = 1;
    unsigned droppedBytes = 0;
    unsigned extraBytes = 0;
    std::string log;
    std::vector<std::vector<std::uint8_t>> writes;
    unsigned long long bytesWritten = 0;
    std::vector<SentPacket> sent; // packets of radios since replaced
    std::string radioWrites;      // the last answer of SimFtdi_RadioWrites
    unsigned loads = 0;
    unsigned unloads = 0;

    SimulatedSx127x* radio() {
        for (Device& d : devices)
            if (d.radio) return d.radio.get();
        return nullptr;
    }
};

Simulation& sim() {
    static Simulation s;
    return s;
}

// Replaces every device with a closed one, so handles from before are invalid until their index is
// opened again. A radioIndex outside 0 to count-1, such as -1, leaves all devices without a radio.
void setDevices(unsigned count, int radioIndex) {
    Simulation& s = sim();
    // The old radio is destroyed by the clear below, so its packets are saved first; otherwise
    // SimFtdi_PacketCount would drop when the devices change.
    if (SimulatedSx127x* old = s.radio()) s.sent.insert(s.sent.end(), old->sent.begin(), old->sent.end());
    s.devices.clear();
    s.devices.resize(count);
    if (radioIndex >= 0 && static_cast<unsigned>(radioIndex) < count) {
        s.devices[radioIndex].radio = std::make_unique<SimulatedSx127x>(s.version);
        s.devices[radioIndex].radio->txBusyReads = s.txBusyReads;
    }
}

int radioIndex() {
    Simulation& s = sim();
    for (std::size_t i = 0; i < s.devices.size(); ++i)
        if (s.devices[i].radio) return static_cast<int>(i);
    return -1;
}

// Handles are small non-null numbers so that a stale or made-up handle is recognised.
ftdi::Handle handleOf(std::size_t index) {
    return reinterpret_cast<ftdi::Handle>(index + 0x100);
}

// Index 2 has handle 0x102 and is named #2 in the log. An unknown or closed handle gives null and
// the name #?, so callers can record the call before rejecting it.
Device* deviceOf(ftdi::Handle handle, std::string& name) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    Simulation& s = sim();
    if (value >= 0x100 && value - 0x100 < s.devices.size() && s.devices[value - 0x100].open) {
        name = std::string("#") + std::to_string(value - 0x100);
        return &s.devices[value - 0x100];
    }
    name = "#?";
    return nullptr;
}

void record(const std::string& line) {
    sim().log += line;
    sim().log += '\n';
}

// Each call uses up one step of the plan, first the successes and then the failures, so a driver
// function must ask just once per invocation.
bool failsNow(const char* function) {
    auto it = sim().failures.find(function);
    if (it == sim().failures.end()) return false;
    Failure& f = it->second;
    if (f.succeedFirst > 0) {
        --f.succeedFirst;
        return false;
    }
    if (f.failCount == 0) return false;
    if (f.failCount != ~0u) --f.failCount;
    return true;
}

// One more USB packet of sampled bytes becomes readable.
void revealNextChunk(Device& d) {
    // A readChunk of 0 reveals everything at once. With 150 sampled bytes and a chunk of 62,
    // successive calls make 62, 124 and then 150 visible.
    const std::size_t chunk = sim().readChunk ? sim().readChunk : d.sampled.size();
    d.visible = std::min(d.sampled.size(), d.visible + chunk);
}

std::string hex(unsigned v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", v);
    return text;
}

} // namespace

extern "C" {

ftdi::Status SimFtdiDriver_ListDevices(void* arg1, void*, ftdi::Count flags) {
    // The call is recorded before the failure check, so the log also shows calls that fail.
    record(std::string("FT_ListDevices(") + hex(flags) + ")");
    if (failsNow("FT_ListDevices")) return IoError;
    if (flags != ftdi::ListNumberOnly || !arg1) return InvalidArgs;
    *static_cast<ftdi::Count*>(arg1) = static_cast<ftdi::Count>(sim().devices.size());
    return ftdi::Ok;
}

ftdi::Status SimFtdiDriver_Open(int deviceIndex, ftdi::Handle* handle) {
    record(std::string("FT_Open(") + std::to_string(deviceIndex) + ")");
    if (failsNow("FT_Open")) return IoError;
    Simulation& s = sim();
    if (deviceIndex < 0 || static_cast<std::size_t>(deviceIndex) >= s.devices.size()) return DeviceNotFound;
    Device& d = s.devices[deviceIndex];
    if (d.open) return DeviceNotOpened; // a device is claimed by one handle at a time
    d.open = true;
    d.mask = 0;
    d.mode = 0;
    d.sampled.clear();
    d.visible = 0;
    *handle = handleOf(deviceIndex);
    return ftdi::Ok;
}

ftdi::Status SimFtdiDriver_SetBitMode(ftdi::Handle handle, unsigned char mask, unsigned char mode) {
    std::string name;
    Device* d = deviceOf(handle, name);
    record(std::string("FT_SetBitMode(") + name + "," + hex(mask) + "," + std::to_string(mode) + ")");
    if (failsNow("FT_SetBitMode")) return IoError;
    if (!d) return InvalidHandle;
    d->mask = mask;
    d->mode = mode;
    return ftdi::Ok;
}

ftdi::Status SimFtdiDriver_SetBaudRate(ftdi::Handle handle, ftdi::Count baudRate) {
    std::string name;
    Device* d = deviceOf(handle, name);
    record(std::string("FT_SetBaudRate(") + name + "," + std::to_string(baudRate) + ")");
    if (failsNow("FT_SetBaudRate")) return IoError;
    if (!d) return InvalidHandle;
    d->baudRate = baudRate;
    return ftdi::Ok;
}

ftdi::Status SimFtdiDriver_Write(ftdi::Handle handle, void* buffer, ftdi::Count bytesToWrite,
                                 ftdi::Count* bytesWritten) {
    std::string name;
    Device* d = deviceOf(handle, name);
    record(std::string("FT_Write(") + name + "," + std::to_string(bytesToWrite) + ")");
    Simulation& s = sim();
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    // The bytes are kept before the failure check, so SimFtdi_WriteCount and SimFtdi_BytesWritten
    // include writes that failed or had bytes dropped.
    s.writes.emplace_back(bytes, bytes + bytesToWrite);
    s.bytesWritten += bytesToWrite;
    if (failsNow("FT_Write")) return IoError;
    if (!d) return InvalidHandle;
    // The min keeps the unsigned subtraction from wrapping: with droppedBytes at 3, a write of 10
    // clocks 7 bytes and a write of 2 clocks none.
    const ftdi::Count clocked = bytesToWrite - std::min<ftdi::Count>(bytesToWrite, s.droppedBytes);
    if (d->mode == ftdi::BitModeSynchronousBitBang) {
        for (ftdi::Count i = 0; i < clocked; ++i) {
            // Synchronous bit-bang samples the pins just before it drives the new byte: the outputs
            // still carry the previous byte, the inputs what the radio drives in response to it.
            std::uint8_t sample = d->pins & d->mask;
            // The radio's data-out line is read on bit 4. Its level is taken before drivePins, so
            // what the radio answers to one byte shows up in the sample of the next, and the
            // answer to the last byte needs a further write to be seen.
            if (d->radio && d->radio->dataOut()) sample |= 0x10;
            d->sampled.push_back(sample);
            d->pins = bytes[i];
            const std::uint8_t out = d->pins & d->mask;
            // Bit 1 is chip select, active low, bit 2 the clock and bit 0 data-in; bits 3 and 6
            // are passed on as control levels. For 0x05 the radio is selected, with the clock high
            // and a 1 on data-in.
            if (d->radio) d->radio->drivePins(!(out & 0x02), out & 0x04, out & 0x01, out & 0x48);
        }
        for (unsigned i = 0; i < s.extraBytes; ++i)
            d->sampled.push_back(0);
        // Every write in this mode restarts the busy countdown, so bytes not yet revealed stay
        // hidden for busyQueries further status queries.
        d->busyQueriesLeft = s.busyQueries;
    }
    if (bytesWritten) *bytesWritten = clocked;
    return ftdi::Ok;
}

// With the default pacing and 100 bytes written, the first query reports 0 received and 100 in
// transmit, the second 62 and 0, the third 100 and 0, provided nothing is read in between.
ftdi::Status SimFtdiDriver_GetStatus(ftdi::Handle handle, ftdi::Count* receiveQueue,
                                     ftdi::Count* transmitQueue, ftdi::Count* eventStatus) {
    std::string name;
    Device* d = deviceOf(handle, name);
    record(std::string("FT_GetStatus(") + name + ")");
    if (failsNow("FT_GetStatus")) return IoError;
    if (!d) return InvalidHandle;
    if (d->busyQueriesLeft > 0) {
        --d->busyQueriesLeft;
        *receiveQueue = static_cast<ftdi::Count>(d->visible);
        *transmitQueue = static_cast<ftdi::Count>(d->sampled.size() - d->visible);
    } else {
        revealNextChunk(*d);
        *receiveQueue = static_cast<ftdi::Count>(d->visible);
        *transmitQueue = 0;
    }
    *eventStatus = 0;
    return ftdi::Ok;
}

ftdi::Status SimFtdiDriver_Read(ftdi::Handle handle, void* buffer, ftdi::Count bytesToRead,
                                ftdi::Count* bytesReturned) {
    std::string name;
    Device* d = deviceOf(handle, name);
    record(std::string("FT_Read(") + name + "," + std::to_string(bytesToRead) + ")");
    *bytesReturned = 0;
    if (failsNow("FT_Read")) return IoError;
    if (!d) return InvalidHandle;
    // The bytes go on arriving after the status query (a caller pauses in between), so a read that
    // asks for more than the query reported may get more.
    if (d->busyQueriesLeft == 0) revealNextChunk(*d);
    // Only visible bytes are handed out, and getting fewer than asked for, even none, is still Ok.
    // With 100 bytes sampled and 62 visible, a read of 100 normally gets all 100, but only 62
    // while busy queries remain.
    const std::size_t n = std::min<std::size_t>(bytesToRead, d->visible);
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = d->sampled.front();
        d->sampled.pop_front();
    }
    d->visible -= n;
    *bytesReturned = static_cast<ftdi::Count>(n);
    return ftdi::Ok;
}

ftdi::Status SimFtdiDriver_Close(ftdi::Handle handle) {
    std::string name;
    Device* d = deviceOf(handle, name);
    record(std::string("FT_Close(") + name + ")");
    // An injected failure here leaves the device open, so it still counts in SimFtdi_OpenDevices
    // and a new FT_Open is refused.
    if (failsNow("FT_Close")) return IoError;
    if (!d) return InvalidHandle;
    d->open = false;
    d->mode = 0;
    d->sampled.clear();
    d->visible = 0;
    return ftdi::Ok;
}

ftdi::Status SimFtdiDriver_ResetPort(ftdi::Handle handle) {
    std::string name;
    Device* d = deviceOf(handle, name);
    record(std::string("FT_ResetPort(") + name + ")");
    if (failsNow("FT_ResetPort")) return IoError;
    return d ? ftdi::Ok : InvalidHandle;
}

ftdi::Status SimFtdiDriver_CyclePort(ftdi::Handle handle) {
    std::string name;
    deviceOf(handle, name);
    record(std::string("FT_CyclePort(") + name + ")");
    return ftdi::Ok;
}

void SimFtdiDriver_NoteLoaded(int loaded) {
    if (loaded)
        ++sim().loads;
    else
        ++sim().unloads;
}

// --- control ------------------------------------------------------------------------------------

void SimFtdi_Reset(void) {
    Simulation& s = sim();
    const unsigned loads = s.loads, unloads = s.unloads;
    // Drops the log, failure plans, packets and devices together, which invalidates handles and
    // the pointers earlier returned by the control functions.
    s = Simulation{};
    s.loads = loads; // the driver library's lifetime is not the simulation's to reset
    s.unloads = unloads;
    setDevices(1, 0);
}

void SimFtdi_SetDevices(unsigned count, int radioIndex) {
    setDevices(count, radioIndex);
}

// Rebuilds the devices with the same count and radio position, because a radio takes its version
// at construction. Open handles are lost and registers return to their reset values.
void SimFtdi_SetRadioVersion(unsigned char version) {
    sim().version = version;
    setDevices(static_cast<unsigned>(sim().devices.size()), radioIndex());
}

// function is the name as logged, such as FT_Write. A new plan replaces the old one for that
// function and starts its counting afresh.
void SimFtdi_FailCall(const char* function, unsigned succeedFirst, unsigned failCount) {
    sim().failures[function] = Failure{succeedFirst, failCount};
}

void SimFtdi_SetTxBusyReads(unsigned reads) {
    sim().txBusyReads = reads;
    if (SimulatedSx127x* r = sim().radio()) r->txBusyReads = reads;
}

void SimFtdi_SetReadPacing(unsigned chunk, unsigned busyQueries) {
    sim().readChunk = chunk;
    sim().busyQueries = busyQueries;
}

void SimFtdi_SetWriteFaults(unsigned dropped, unsigned extra) {
    sim().droppedBytes = dropped;
    sim().extraBytes = extra;
}

// Returns 1 only when a radio exists and accepts the packet, which needs LoRa continuous reception
// and at most 255 bytes.
int SimFtdi_InjectPacket(const unsigned char* data, unsigned length, int crcError) {
    SimulatedSx127x* r = sim().radio();
    return r && r->receivePacket(data, length, crcError != 0) ? 1 : 0;
}

int SimFtdi_InjectHeader(void) {
    SimulatedSx127x* r = sim().radio();
    return r && r->receiveHeader() ? 1 : 0;
}

unsigned char SimFtdi_Register(unsigned address) {
    SimulatedSx127x* r = sim().radio();
    return r ? r->reg(address) : 0;
}

const char* SimFtdi_RadioWrites(void) {
    Simulation& s = sim();
    // The text is kept in the simulation so that the pointer outlives this call; the next call or
    // a reset invalidates it.
    s.radioWrites.clear();
    if (SimulatedSx127x* r = s.radio())
        for (const std::string& line : r->registerWrites)
            s.radioWrites += line + '\n';
    return s.radioWrites.c_str();
}

// Packets of replaced radios come first, so a packet keeps its index when the devices are rebuilt.
static std::vector<SentPacket> allSent() {
    std::vector<SentPacket> all = sim().sent;
    if (SimulatedSx127x* r = sim().radio()) all.insert(all.end(), r->sent.begin(), r->sent.end());
    return all;
}

unsigned SimFtdi_PacketCount(void) {
    return static_cast<unsigned>(allSent().size());
}

// data needs room for the packet, up to 255 bytes, and either pointer may be null to skip it. An
// index past the end gives 0, as does a packet without payload.
unsigned SimFtdi_Packet(unsigned i, unsigned char* data, SimRadioSettings* settings) {
    const std::vector<SentPacket> all = allSent();
    if (i >= all.size()) return 0;
    const SentPacket& p = all[i];
    if (data) std::memcpy(data, p.data.data(), std::min<std::size_t>(p.data.size(), 256));
    if (settings) *settings = p.settings;
    return static_cast<unsigned>(p.data.size());
}

// Points into the live log, so copy the text before the next driver call appends to it.
const char* SimFtdi_CallLog(void) {
    return sim().log.c_str();
}

// Sent packets, failure plans and samples waiting to be read are kept.
void SimFtdi_ClearLog(void) {
    sim().log.clear();
    if (SimulatedSx127x* r = sim().radio()) r->registerWrites.clear();
    sim().writes.clear();
    sim().bytesWritten = 0;
}

unsigned SimFtdi_WriteCount(void) {
    return static_cast<unsigned>(sim().writes.size());
}

// The pointer stays valid until SimFtdi_ClearLog or a reset.
const unsigned char* SimFtdi_Written(unsigned i, unsigned* length) {
    if (i >= sim().writes.size()) {
        *length = 0;
        return nullptr;
    }
    *length = static_cast<unsigned>(sim().writes[i].size());
    return sim().writes[i].data();
}

unsigned long long SimFtdi_BytesWritten(void) {
    return sim().bytesWritten;
}
unsigned SimFtdi_DriverLoads(void) {
    return sim().loads;
}
unsigned SimFtdi_DriverUnloads(void) {
    return sim().unloads;
}

unsigned SimFtdi_OpenDevices(void) {
    return static_cast<unsigned>(
        std::count_if(sim().devices.begin(), sim().devices.end(), [](const Device& d) { return d.open; }));
}

} // extern "C"
