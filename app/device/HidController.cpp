/*
 * Turns repeated enumeration into arrival and removal signals, and carries input reports from one
 * read thread per device to the GUI thread. poll() compares the transport's list with devices_,
 * CheckOut() opens a handle, and SetOnData() then starts readLoop(), which fills queue_ and posts
 * deliverPending(). A failed read or write sets failed_ and queues rescan(), so that poll()
 * retires the object and creates a new one for the same path. Check a device out before assigning
 * its handler: a handler set without an open handle starts no thread.
 */
#include "HidController.h"

#include <QMetaObject>

#include <algorithm>
#include <set>

// ---------------------------------------------------------------- HidDevice

HidDevice::HidDevice(const HidDeviceInfo& info, HidController* owner)
    : QObject(owner), productName_(info.productString), path_(info.path), owner_(owner) {
    attributes_.VendorID = info.vendorId;
    attributes_.ProductID = info.productId;
}

HidDevice::~HidDevice() {
    // The read thread uses handle_ without a lock, so it must be joined before the handle is
    // destroyed.
    stopReading();
    handle_.reset();
}

bool HidDevice::WriteFile(const QByteArray& Buffer, int Length, int& BytesWritten) {
    BytesWritten = 0;
    if (!handle_) return false;
    QByteArray report = Buffer.left(Length);
    // Exactly Length bytes go out: 3 bytes with a Length of 65 are followed by 62 zeros, and a
    // longer buffer is cut.
    if (report.size() < Length) report.append(Length - report.size(), '\0');
    const int n = handle_->write(report);
    if (n < 0) {
        failed();
        return false;
    }
    BytesWritten = n;
    return n == Length;
}

void HidDevice::SetOnData(TDataHandler handler) {
    onData_ = std::move(handler);
    if (onData_ && handle_)
        startReading();
    else if (!onData_)
        stopReading();
}

void HidDevice::startReading() {
    if (reader_.joinable()) return;
    // Still true from the last stop; left so, the new thread would end at once.
    stop_ = false;
    reader_ = std::thread([this] { readLoop(); });
}

void HidDevice::stopReading() {
    if (reader_.joinable()) {
        // Set before the interrupt, so that a read returning early finds the flag and the loop
        // does not begin another wait.
        stop_ = true;
        if (handle_) handle_->interruptRead();
        reader_.join();
    }
    std::lock_guard lock(queueMutex_);
    queue_.clear();
    deliveryPosted_ = false;
    ++session_;
}

void HidDevice::readLoop() {
    QByteArray report;
    while (!stop_.load()) {
        const int n = handle_->read(report, ReadTimeoutMs);
        if (n < 0) {
            // The device failed: unplugged, or broken while its node stays. Either way it is looked for
            // again.
            failed();
            break;
        }
        if (n == 0 || stop_.load()) continue;
        readCount_.fetch_add(1);
        bool post = false;
        {
            std::lock_guard lock(queueMutex_);
            queue_.push_back(report.left(n));
            // Three reports read before the GUI thread gets round to them cause one posted call,
            // which drains all three.
            if (!deliveryPosted_) deliveryPosted_ = post = true;
        }
        if (post) QMetaObject::invokeMethod(this, "deliverPending", Qt::QueuedConnection);
    }
}

void HidDevice::failed() {
    // The read thread and a GUI-thread write can both fail; the exchange lets just one of them
    // queue a rescan.
    if (failed_.exchange(true)) return; // already reported
    if (owner_) QMetaObject::invokeMethod(owner_, "rescan", Qt::QueuedConnection);
}

void HidDevice::deliverPending() {
    // Runs on the GUI thread. One report at a time, in the order read; the handler may check the
    // device in (or have it deleted) while it runs, which ends the delivery.
    QPointer<HidDevice> self(this);
    std::uint64_t session;
    {
        std::lock_guard lock(queueMutex_);
        // Taken as the call begins: a handler that stops reading, even if it starts again, ends
        // this loop, and the new session posts its own call.
        session = session_;
    }
    for (;;) {
        QByteArray report;
        {
            std::lock_guard lock(queueMutex_);
            if (session_ != session) return;
            if (queue_.empty()) {
                // Cleared under the same lock as the empty test; otherwise a report queued in
                // between would see the flag set and post no delivery.
                deliveryPosted_ = false;
                return;
            }
            report = std::move(queue_.front());
            queue_.pop_front();
        }
        ++delivered_;
        if (onData_) {
            // Copy the handler: it may replace itself while running.
            const TDataHandler handler = onData_;
            // Called without the queue lock, because a handler that checks the device in reaches
            // stopReading(), which takes that lock itself.
            handler(this, 0, report, static_cast<std::uint16_t>(report.size()));
        }
        if (!self) return;
    }
}

// ---------------------------------------------------------------- HidController

HidController::HidController(HidTransport& transport, QObject* parent)
    : QObject(parent), transport_(transport) {
    connect(&timer_, &QTimer::timeout, this, &HidController::poll);
}

HidController::~HidController() {
    timer_.stop();
    // Stop every read thread before the transport can go away.
    for (HidDevice* d : devices_)
        delete d;
    devices_.clear();
}

void HidController::startPolling(int intervalMs) {
    timer_.start(intervalMs);
    QTimer::singleShot(0, this, &HidController::poll);
}

void HidController::stopPolling() {
    timer_.stop();
}

void HidController::rescan() {
    poll();
}

void HidController::poll() {
    // Asked before enumerating, so a device plugged in during the enumeration still shows as a
    // change at the next poll.
    const bool mayHaveChanged = transport_.mayHaveChanged();
    const bool anyFailed = std::any_of(devices_.begin(), devices_.end(),
                                       [](HidDevice* d) { return d->pluggedIn_ && d->failed_.load(); });
    if (enumerated_ && !mayHaveChanged && !anyFailed) return;
    const bool first = !enumerated_;
    enumerated_ = true;

    const std::vector<HidDeviceInfo> present = transport_.enumerate();
    std::set<QString> presentPaths;
    for (const HidDeviceInfo& info : present)
        presentPaths.insert(info.path);

    bool changed = false;

    // Removals first, so that a device that comes back under a new path arrives after the old one is gone.
    std::vector<QPointer<HidDevice>> removed;
    for (HidDevice* d : devices_)
        if (d->pluggedIn_ && (!presentPaths.count(d->path_) || d->failed_.load())) removed.emplace_back(d);
    // Works on a collected list because a slot of OnRemoval may call CheckIn(), which erases from
    // devices_.
    for (const QPointer<HidDevice>& d : removed) {
        if (!d) continue;
        d->pluggedIn_ = false;
        changed = true;
        emit OnRemoval(d);
        // A device still checked out stays listed, so its holder's pointer remains valid until
        // CheckIn() deletes it.
        if (d && !d->IsCheckedOut()) {
            devices_.erase(std::remove(devices_.begin(), devices_.end(), d.data()), devices_.end());
            d->deleteLater();
        }
    }

    for (const HidDeviceInfo& info : present) {
        // Unplugged entries do not count as known, so a device returns under its old path even
        // while the old object is still checked out.
        const bool known = std::any_of(devices_.begin(), devices_.end(),
                                       [&](HidDevice* d) { return d->pluggedIn_ && d->path_ == info.path; });
        if (known) continue;
        auto* d = new HidDevice(info, this);
        devices_.push_back(d);
        changed = true;
        emit OnArrival(d);
    }

    if (changed || first) emit OnDeviceChange(this);
}

bool HidController::CheckOutByID(HidDevice*& Device, std::uint16_t VendorID, std::uint16_t ProductID) {
    Device = nullptr;
    for (HidDevice* d : devices_) {
        if (!d->pluggedIn_ || d->IsCheckedOut()) continue;
        if (d->attributes_.VendorID != VendorID || d->attributes_.ProductID != ProductID) continue;
        // If opening fails, the search goes on to the next device with the same ids.
        if (CheckOut(d)) {
            Device = d;
            return true;
        }
    }
    return false;
}

bool HidController::CheckOut(HidDevice* Device) {
    if (!Device || !Device->pluggedIn_) return false;
    if (Device->IsCheckedOut()) return true;
    Device->handle_ = transport_.open(Device->path_);
    return Device->handle_ != nullptr;
}

void HidController::CheckIn(HidDevice*& Device) {
    HidDevice* d = Device;
    Device = nullptr;
    if (!d) return;
    d->stopReading();
    d->handle_.reset();
    d->onData_ = nullptr;
    if (!d->pluggedIn_) {
        devices_.erase(std::remove(devices_.begin(), devices_.end(), d), devices_.end());
        // Deferred because CheckIn() may be running inside this device's own handler, called from
        // deliverPending().
        d->deleteLater();
    }
}

std::vector<HidDevice*> HidController::devices() const {
    return devices_;
}
