/*
 * Plays the device side of the HID link in memory, so that writes and reads meet in one object
 * instead of going to hardware. A handle's write runs the report through reassembly, decoding and
 * recording on the writer's own thread, and puts the chosen reply on the device's input queue with
 * a due time. A read sleeps until the front of that queue is due, its timeout ends, it is
 * interrupted or the device is unplugged. One mutex guards devices, script and records, and one
 * condition variable wakes the readers of all devices.
 */
#include "SimulatedCross.h"

#include "CrossFrames.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

namespace {
constexpr int InputReportSize = 64;

// Counts the calling thread's CPU time, so time spent blocked on the mutex is left out. Without
// that clock it returns 0, and the differences taken from it are 0 too.
std::uint64_t threadCpuNs() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000000u + std::uint64_t(ts.tv_nsec);
#else
    return 0;
#endif
}

// Cuts or zero-fills to one report: an unstuffed 19-byte status reply gets 45 zeros. Replies built
// here fit even when every inner byte is stuffed, but longer injected data loses its tail.
QByteArray padded(const QByteArray& data) {
    QByteArray r = data.left(InputReportSize);
    r.append(InputReportSize - r.size(), '\0');
    return r;
}
} // namespace

// Shared by the device map and the open handles, and guarded by the simulation's mutex.
struct SimulatedCross::Device {
    HidDeviceInfo info;
    bool plugged = true;
    bool answers = true;
    int openHandles = 0;
    // Handles opened before the last breakHandles() fail their writes, or also their reads.
    int writeGeneration = 0;
    int readGeneration = 0;
    // Reassembly of the output stream into frames.
    bool inFrame = false;
    // True when the opening 7E was the first data byte of its report.
    bool frameStartedFresh = false;
    QByteArray frame;
    // Input reports with the time they fall due, in due order.
    std::deque<std::pair<std::int64_t, QByteArray>> input;
};

class SimulatedCross::Handle : public HidDeviceHandle {
  public:
    // open() already holds the mutex here, so this must not lock it. The generations are copied so
    // that a later breakHandles() makes them differ from the device's.
    Handle(SimulatedCross& sim, std::shared_ptr<Device> dev)
        : sim_(sim), dev_(std::move(dev)), writeGeneration_(dev_->writeGeneration),
          readGeneration_(dev_->readGeneration) {}
    // Locks the simulation's mutex, so the simulation must outlive its handles.
    ~Handle() override {
        std::lock_guard lock(sim_.mutex_);
        --dev_->openHandles;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // A failed write returns -1 before anything is recorded, so it leaves no trace in the output
    // reports or the CPU count.
    int write(const QByteArray& report) override {
        const std::uint64_t cpu0 = threadCpuNs();
        std::lock_guard lock(sim_.mutex_);
        if (!dev_->plugged || writeGeneration_ != dev_->writeGeneration) return -1;
        sim_.outputReports_.push_back(report);
        sim_.receiveOutputReport(*dev_, report);
        sim_.writeCpuNs_.fetch_add(threadCpuNs() - cpu0);
        return static_cast<int>(report.size());
    }

    int read(QByteArray& report, int timeoutMs) override {
        {
            // The lock ends with this block because readFrom() takes the same mutex, which is not
            // recursive.
            std::lock_guard lock(sim_.mutex_);
            if (readGeneration_ != dev_->readGeneration) return -1;
        }
        return sim_.readFrom(*dev_, report, timeoutMs, interrupted_);
    }

    // The flag stays set until a read consumes it, so an interrupt that comes between two reads
    // ends the next one with 0.
    void interruptRead() override {
        std::lock_guard lock(sim_.mutex_);
        interrupted_ = true;
        sim_.wake_.notify_all();
    }

  private:
    SimulatedCross& sim_;
    std::shared_ptr<Device> dev_;
    bool interrupted_ = false; // guarded by the simulation's mutex
    const int writeGeneration_;
    const int readGeneration_;
};

SimulatedCross::SimulatedCross() {
    auto cross = std::make_shared<Device>();
    cross->info = {crossPath(), SignVendorId, SignProductId, SignProductString};
    devices_[crossPath()] = cross;
}

SimulatedCross::~SimulatedCross() = default;

QString SimulatedCross::addDecoy(const QString& productString) {
    std::lock_guard lock(mutex_);
    auto d = std::make_shared<Device>();
    // The add methods share one counter, so paths stay distinct: a decoy added first is
    // sim/decoy1, another device after it sim/other2.
    d->info = {QStringLiteral("sim/decoy%1").arg(nextId_++), SignVendorId, SignProductId, productString};
    devices_[d->info.path] = d;
    listChanged_ = true;
    return d->info.path;
}

QString SimulatedCross::addOtherDevice(std::uint16_t vendorId, std::uint16_t productId,
                                       const QString& productString) {
    std::lock_guard lock(mutex_);
    auto d = std::make_shared<Device>();
    d->info = {QStringLiteral("sim/other%1").arg(nextId_++), vendorId, productId, productString};
    // Frames written to it are still decoded and recorded; they just get no reply and use up none
    // of the queued ones.
    d->answers = false;
    devices_[d->info.path] = d;
    listChanged_ = true;
    return d->info.path;
}

QString SimulatedCross::addCross() {
    std::lock_guard lock(mutex_);
    auto d = std::make_shared<Device>();
    d->info = {QStringLiteral("sim/cross%1").arg(nextId_++), SignVendorId, SignProductId, SignProductString};
    devices_[d->info.path] = d;
    listChanged_ = true;
    return d->info.path;
}

// Waiting reports and a half-received frame are dropped, so neither turns up after a later plug().
// The entry stays in the map, which lets plug() bring back the same path.
void SimulatedCross::unplug(const QString& path) {
    std::lock_guard lock(mutex_);
    if (auto it = devices_.find(path); it != devices_.end()) {
        it->second->plugged = false;
        it->second->input.clear();
        it->second->inFrame = false;
        listChanged_ = true;
    }
    wake_.notify_all();
}

void SimulatedCross::breakHandles(const QString& path, bool writesOnly) {
    std::lock_guard lock(mutex_);
    if (auto it = devices_.find(path); it != devices_.end()) {
        // With both generations at 0, a handle opened now holds 0 and fails once this makes it 1;
        // a handle opened next copies the 1 and works.
        ++it->second->writeGeneration;
        if (!writesOnly) ++it->second->readGeneration;
    }
    wake_.notify_all();
}

void SimulatedCross::plug(const QString& path) {
    std::lock_guard lock(mutex_);
    if (auto it = devices_.find(path); it != devices_.end()) {
        it->second->plugged = true;
        listChanged_ = true;
    }
}

bool SimulatedCross::isOpen(const QString& path) const {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(path);
    return it != devices_.end() && it->second->openHandles > 0;
}

// The clock is called with the mutex held, so it must not call back into the simulation.
void SimulatedCross::setClock(Clock clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

void SimulatedCross::clockAdvanced() {
    // With the mutex held, the notification can't fall between a reader's check of the time and
    // its wait, where it would be lost.
    std::lock_guard lock(mutex_);
    wake_.notify_all();
}

void SimulatedCross::setReplyDelay(int ms) {
    std::lock_guard lock(mutex_);
    replyDelayMs_ = ms;
}

void SimulatedCross::setLateDelay(int ms) {
    std::lock_guard lock(mutex_);
    lateDelayMs_ = ms;
}

void SimulatedCross::queueReplies(std::initializer_list<Reply> replies) {
    std::lock_guard lock(mutex_);
    replies_.insert(replies_.end(), replies.begin(), replies.end());
}

void SimulatedCross::setVersionBytes(std::array<std::uint8_t, 4> bytes) {
    std::lock_guard lock(mutex_);
    version_ = bytes;
}

void SimulatedCross::injectReport(const QString& path, const QByteArray& data) {
    std::lock_guard lock(mutex_);
    if (auto it = devices_.find(path); it != devices_.end()) queueInput(*it->second, padded(data), now());
}

// Returns a copy made under the mutex, so a test can look through it while another thread goes on
// writing.
std::vector<SimulatedCross::Command> SimulatedCross::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

std::vector<QByteArray> SimulatedCross::outputReports() const {
    std::lock_guard lock(mutex_);
    return outputReports_;
}

void SimulatedCross::clearRecords() {
    std::lock_guard lock(mutex_);
    commands_.clear();
    outputReports_.clear();
}

std::uint64_t SimulatedCross::reportsTaken() const {
    std::lock_guard lock(mutex_);
    return taken_;
}

std::size_t SimulatedCross::reportsWaiting() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& [path, d] : devices_)
        n += d->input.size();
    return n;
}

// The queue is in due order, so looking at its front is enough.
bool SimulatedCross::replyDue() const {
    std::lock_guard lock(mutex_);
    const std::int64_t t = now();
    for (const auto& [path, d] : devices_)
        if (d->openHandles > 0 && d->plugged && !d->input.empty() && d->input.front().first <= t) return true;
    return false;
}

std::int64_t SimulatedCross::nextDue() const {
    std::lock_guard lock(mutex_);
    std::int64_t next = -1;
    for (const auto& [path, d] : devices_)
        if (d->openHandles > 0 && d->plugged && !d->input.empty() &&
            (next < 0 || d->input.front().first < next))
            next = d->input.front().first;
    return next;
}

QByteArray SimulatedCross::replyFrame(const QByteArray& address, std::uint8_t command,
                                      const QByteArray& payload) {
    return CrossFrames::Encode(CrossFrames::FromCross, address, command, payload);
}

std::vector<HidDeviceInfo> SimulatedCross::enumerate() {
    std::lock_guard lock(mutex_);
    std::vector<HidDeviceInfo> list;
    for (const auto& [path, d] : devices_)
        if (d->plugged) list.push_back(d->info);
    return list;
}

bool SimulatedCross::mayHaveChanged() {
    std::lock_guard lock(mutex_);
    // Reading the flag clears it. It starts out true, so the first call reports a change.
    return std::exchange(listChanged_, false);
}

std::unique_ptr<HidDeviceHandle> SimulatedCross::open(const QString& path) {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(path);
    if (it == devices_.end() || !it->second->plugged) return nullptr;
    ++it->second->openHandles;
    return std::make_unique<Handle>(*this, it->second);
}

// Callers hold the mutex, since setClock() may replace the clock from another thread.
std::int64_t SimulatedCross::now() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The frame state lives in the device, not here, so a frame may run over several reports and one
// report may hold several frames. Each further report's id byte is skipped, so it doesn't end up
// inside the frame.
void SimulatedCross::receiveOutputReport(Device& dev, const QByteArray& report) {
    // Byte 0 is the report id; frames sit in the data bytes, the rest of a report is padding.
    for (qsizetype i = 1; i < report.size(); ++i) {
        const char b = report[i];
        if (!dev.inFrame) {
            if (static_cast<std::uint8_t>(b) != CrossFrames::Delimiter) continue;
            dev.inFrame = true;
            dev.frameStartedFresh = (i == 1);
            dev.frame = QByteArray(1, b);
            continue;
        }
        // Stuffing keeps 7E out of a frame's inside, so the next 7E is its end. It doesn't open
        // another frame as well: two frames in a row need 7E … 7E 7E … 7E.
        dev.frame.append(b);
        if (static_cast<std::uint8_t>(b) == CrossFrames::Delimiter) {
            dev.inFrame = false;
            handleFrame(dev, dev.frame, dev.frameStartedFresh);
        }
    }
}

void SimulatedCross::handleFrame(Device& dev, const QByteArray& wire, bool fresh) {
    Command c;
    c.devicePath = dev.info.path;
    c.wire = wire;
    c.startedInFreshReport = fresh;
    const CrossFrames::Frame f = CrossFrames::Decode(wire);
    c.direction = f.direction;
    c.address = f.address;
    c.command = f.command;
    c.payload = f.payload;
    c.crcOk = f.sound;
    // Recorded before the soundness check, so tests also see damaged frames. Those return below
    // without taking a queued reply.
    commands_.push_back(c);
    if (!dev.answers || !c.crcOk) return;

    Reply r = Reply::Ack;
    if (!replies_.empty()) {
        r = replies_.front();
        replies_.pop_front();
    }
    QByteArray payload;
    // A D3 query is answered with the version bytes even when the queued reply is Refuse.
    if (c.command == 0xD3)
        payload = QByteArray(reinterpret_cast<const char*>(version_.data()), 4);
    else
        payload = QByteArray(1, r == Reply::Refuse ? '\x01' : '\x00');
    const QByteArray reply = replyFrame(c.address, c.command, payload);
    const std::int64_t due = now() + replyDelayMs_;

    switch (r) {
    case Reply::None:
        break;
    case Reply::Ack:
    case Reply::Refuse:
        queueInput(dev, padded(reply), due);
        break;
    case Reply::Late:
        // The late delay replaces the reply delay and isn't added to it.
        queueInput(dev, padded(reply), now() + lateDelayMs_);
        break;
    // A 19-byte reply is cut into 9 and 10 bytes. Both halves have the same due time, and
    // queueInput() keeps them in the order they are queued.
    case Reply::Split: {
        const qsizetype half = reply.size() / 2;
        queueInput(dev, padded(reply.left(half)), due);
        queueInput(dev, padded(reply.mid(half)), due);
        break;
    }
    case Reply::ZeroReport:
        queueInput(dev, QByteArray(InputReportSize, '\0'), due);
        break;
    }
}

void SimulatedCross::queueInput(Device& dev, const QByteArray& data, std::int64_t due) {
    // Finds the first entry due later, so equal times stay first in, first out: with 100 and 6000
    // waiting, a new 100 goes between them. A late reply thus doesn't hold up the ones that follow
    // it.
    auto pos = std::upper_bound(dev.input.begin(), dev.input.end(), due,
                                [](std::int64_t t, const auto& entry) { return t < entry.first; });
    dev.input.insert(pos, {due, data});
    wake_.notify_all();
}

// Returns the report's size, 0 on timeout or interrupt, and -1 once unplugged. The order of the
// checks matters: unplugging wins over an interrupt, and an interrupt over a report that is due,
// which stays queued for the next read.
int SimulatedCross::readFrom(Device& dev, QByteArray& report, int timeoutMs, bool& interrupted) {
    using namespace std::chrono;
    std::unique_lock lock(mutex_);
    // The timeout runs on the steady clock even when a test has set its own clock for the replies.
    const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
    for (;;) {
        if (!dev.plugged) return -1;
        if (interrupted) {
            interrupted = false;
            return 0;
        }
        const std::int64_t t = now();
        if (!dev.input.empty() && dev.input.front().first <= t) {
            report = dev.input.front().second;
            dev.input.pop_front();
            ++taken_;
            return static_cast<int>(report.size());
        }
        auto wakeAt = deadline;
        // Sleeps no longer than the front report needs: due in 30 ms with 200 ms of timeout left,
        // it wakes after 30. Under a fake clock this is just a guess, and the loop checks the time
        // again.
        if (!dev.input.empty())
            wakeAt = std::min(wakeAt, steady_clock::now() + milliseconds(dev.input.front().first - t));
        // Tested after the queue, so a read with a timeout of 0 still takes a report that is
        // already due.
        if (steady_clock::now() >= deadline) return 0;
        // Waiting releases the mutex, which lets a writer queue a reply meanwhile. A wake meant
        // for another device's reader only costs one more round.
        wake_.wait_until(lock, wakeAt);
    }
}
