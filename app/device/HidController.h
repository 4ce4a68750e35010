// The HID controller: keeps the list of HID devices present, reports arrivals, removals and
// device changes on the GUI thread, checks devices out (opens them) and in again, and runs one read
// thread per checked-out device that hands each input report to the GUI thread in order.
//
// The device list is polled (hidapi has no hot-plug events): poll() compares the paths present with
// the ones known, and a QTimer calls it about once a second once startPolling() has been called.
// Tests call poll() themselves.
#pragma once

#include "HidTransport.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class HidController;

// One HID device known to the controller. Lives on the GUI thread; only the read thread's
// hand-over queue is shared with the device's read thread.
class HidDevice : public QObject {
    Q_OBJECT
  public:
    // The sign's output reports: report id 0 and 64 data bytes.
    static constexpr int DefaultOutputReportLength = 65;

    struct TAttributes {
        std::uint16_t VendorID = 0;
        std::uint16_t ProductID = 0;
    };

    // (device, report id, the data bytes after the report id, their count)
    using TDataHandler = std::function<void(HidDevice* HidDev, std::uint8_t ReportID,
                                            const QByteArray& Buffer, std::uint16_t BufferLength)>;

    ~HidDevice() override;

    const TAttributes& Attributes() const { return attributes_; }
    const QString& ProductName() const { return productName_; }
    const QString& Path() const { return path_; }
    bool IsPluggedIn() const { return pluggedIn_; }
    bool IsCheckedOut() const { return handle_ != nullptr; }

    // Kept for the caller's sake; the hidraw driver keeps its own queue of input reports.
    int NumInputBuffers = 0;
    int NumOverlappedBuffers = 0;

    int OutputReportByteLength() const { return DefaultOutputReportLength; }

    // Writes one output report; false when the device is not open or the write failed. A failed
    // write, like a failed read, has the controller look for the devices again.
    bool WriteFile(const QByteArray& Buffer, int Length, int& BytesWritten);

    // Assigning a handler to a checked-out device starts its read thread; an empty handler stops it.
    void SetOnData(TDataHandler handler);

    // Input reports handed to the handler so far (diagnostics and tests).
    std::uint64_t DeliveredReports() const { return delivered_; }
    // Input reports the read thread has taken from the device so far.
    std::uint64_t ReadReports() const { return readCount_.load(); }

    // How long one read waits before the thread looks at its stop flag again.
    static constexpr int ReadTimeoutMs = 50;

  private:
    friend class HidController;
    HidDevice(const HidDeviceInfo& info, HidController* owner);

    void startReading();
    void stopReading();
    // The device failed while its node may still be listed: mark it and have the controller
    // enumerate again (from any thread).
    void failed();
    void readLoop();
    Q_INVOKABLE void deliverPending();

    TAttributes attributes_;
    QString productName_;
    QString path_;
    bool pluggedIn_ = true;
    // A read or write failed: the next enumeration reports it removed and lists it afresh.
    std::atomic<bool> failed_{false};
    HidController* owner_ = nullptr;
    std::unique_ptr<HidDeviceHandle> handle_;
    TDataHandler onData_;
    std::uint64_t delivered_ = 0;

    // Read thread and its hand-over queue. The thread never waits for the GUI thread: it queues the
    // report and posts one delivery call, so closing the device from the GUI thread (which joins the
    // thread) cannot deadlock against a delivery in flight.
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> readCount_{0};
    std::mutex queueMutex_;
    std::deque<QByteArray> queue_;
    bool deliveryPosted_ = false;
    // Incremented at every stop, so a delivery posted for an earlier session hands over nothing.
    std::uint64_t session_ = 0;
};

class HidController : public QObject {
    Q_OBJECT
  public:
    explicit HidController(HidTransport& transport, QObject* parent = nullptr);
    ~HidController() override;

    // Polls the device list every intervalMs on the GUI thread; the first poll runs from the event
    // loop as soon as it runs, so the first arrivals are reported there and not in the constructor.
    void startPolling(int intervalMs = 1000);
    void stopPolling();
    bool isPolling() const { return timer_.isActive(); }

    // One enumeration: arrivals for new paths, removals for paths gone, then a device change when
    // anything changed (and always after the first enumeration). A device whose read or write
    // failed is reported removed and, when its path is still listed, arrives again as a new device,
    // so that it is opened afresh; such a failure also makes the enumeration run when the device
    // list looks unchanged.
    void poll();

    // Empties Device, then opens the first plugged-in device with these ids that is not checked out
    // yet and stores it in Device. False when there is none or it cannot be opened.
    bool CheckOutByID(HidDevice*& Device, std::uint16_t VendorID, std::uint16_t ProductID);
    // Opens exactly this device; true when it is (or already was) checked out.
    bool CheckOut(HidDevice* Device);
    // Stops the device's read thread, closes it, and empties Device. A device that has been unplugged
    // is deleted here.
    void CheckIn(HidDevice*& Device);

    // The devices known now (plugged in, or unplugged but still checked out).
    std::vector<HidDevice*> devices() const;

    // Enumerates again at once (queued from a device that failed).
    Q_INVOKABLE void rescan();

  signals:
    void OnArrival(HidDevice* HidDev);
    void OnRemoval(HidDevice* HidDev);
    void OnDeviceChange(QObject* Sender);

  private:
    HidTransport& transport_;
    QTimer timer_;
    std::vector<HidDevice*> devices_;
    bool enumerated_ = false;
};
