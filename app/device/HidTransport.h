// The few operations the link needs from a HID stack: list the devices, open one, write an
// output report, read an input report with a time limit, close. The real stack (hidapi) and the
// simulated cross of the tests both sit behind this interface, so the link runs the same code on both.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One HID device as the stack lists it. The path names the device while it stays plugged in.
struct HidDeviceInfo {
    QString path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    QString productString;
};

// An opened device. write() is called from the GUI thread and read() from the device's read thread;
// an implementation must allow the two at the same time. Destroying the object closes the device.
class HidDeviceHandle {
  public:
    virtual ~HidDeviceHandle() = default;

    // Writes one output report (report id first). Returns the bytes written, or -1 on failure.
    virtual int write(const QByteArray& report) = 0;

    // Waits at most timeoutMs for one input report and stores its data bytes (without a report id)
    // in report. Returns the number of bytes, 0 when the time ran out, -1 when the device failed.
    virtual int read(QByteArray& report, int timeoutMs) = 0;

    // Asks a read() waiting on another thread to return early; a stack that cannot do this simply
    // lets the read run to its time limit.
    virtual void interruptRead() {}
};

class HidTransport {
  public:
    virtual ~HidTransport() = default;

    // Every HID device present now.
    virtual std::vector<HidDeviceInfo> enumerate() = 0;

    // False when the device list certainly has not changed since the last call; lets a periodic
    // poll skip a full enumeration. A stack that cannot tell answers true.
    virtual bool mayHaveChanged() { return true; }

    // Opens the device with this path; nullptr when it cannot be opened.
    virtual std::unique_ptr<HidDeviceHandle> open(const QString& path) = 0;
};
