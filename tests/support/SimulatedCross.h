// A simulated cross behind the HID transport interface: it reassembles the output reports it is
// written into frames from 7E to 7E, unstuffs them, checks the CRC, records every decoded command, and
// answers each frame with a reply frame in 64-byte input reports after a configurable delay, with
// faults on demand. Other devices (a decoy with the sign's ids but another product string, unrelated
// devices) can be plugged in and out beside it. The link's real code runs against it unchanged.
//
// Time: replies fall due on the simulated cross's clock (by default the steady clock in ms). Tests
// that use a fake clock call clockAdvanced() after moving it, which lets a waiting read see the replies
// that are now due.
#pragma once

#include "HidTransport.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class SimulatedCross : public HidTransport {
  public:
    static constexpr std::uint16_t SignVendorId = 0x0483;
    static constexpr std::uint16_t SignProductId = 0x5750;
    static inline const QString SignProductString = QStringLiteral("KESTRANE");

    // What the cross does with one frame.
    enum class Reply {
        Ack,        // status 00 (for D3: the version bytes)
        Refuse,     // status 01
        None,       // no answer at all
        Late,       // the normal answer, but after lateDelayMs
        Split,      // the answer cut in two, each half in its own report
        ZeroReport, // one input report of 64 zero bytes instead of the answer
    };

    // One frame as the cross decoded it.
    struct Command {
        QString devicePath;
        QByteArray wire;    // the frame as received, stuffed, 7E to 7E
        QByteArray address; // the 10 address bytes
        std::uint8_t direction = 0;
        std::uint8_t command = 0;
        QByteArray payload;
        bool crcOk = false; // also false when the frame is too short or its length field is wrong
        bool startedInFreshReport = false;
    };

    using Clock = std::function<std::int64_t()>;

    SimulatedCross();
    ~SimulatedCross() override;

    // ------------------------------------------------------------ devices
    // The cross itself, plugged in from the start.
    QString crossPath() const { return QStringLiteral("sim/cross"); }
    // A device with the sign's ids and another product string; answers frames like the cross.
    QString addDecoy(const QString& productString = QStringLiteral("KESTRANE2"));
    // Any other HID device (a keyboard, say); never answers.
    QString addOtherDevice(std::uint16_t vendorId, std::uint16_t productId, const QString& productString);
    // A second cross with the sign's identity under its own path.
    QString addCross();
    void unplug(const QString& path);
    void plug(const QString& path);
    // The device fails while it stays listed: every handle opened so far fails its writes (and its
    // reads, unless writesOnly); a handle opened afterwards works.
    void breakHandles(const QString& path, bool writesOnly = false);
    bool isOpen(const QString& path) const;

    // ------------------------------------------------------------ behaviour
    void setClock(Clock clock);
    void clockAdvanced();
    void setReplyDelay(int ms);
    void setLateDelay(int ms);
    // Replies for the next frames, in order; once used up, every frame is acknowledged.
    void queueReplies(std::initializer_list<Reply> replies);
    // The four bytes the cross reports to a hardware-version query (D3).
    void setVersionBytes(std::array<std::uint8_t, 4> bytes);
    // Puts one raw input report (data bytes, no report id) on a device's input, due now.
    void injectReport(const QString& path, const QByteArray& data);

    // ------------------------------------------------------------ records
    std::vector<Command> commands() const;
    std::vector<QByteArray> outputReports() const; // every output report written, as written
    void clearRecords();
    // Input reports handed to readers so far, over all devices.
    std::uint64_t reportsTaken() const;
    // Input reports waiting on any device, due or not.
    std::size_t reportsWaiting() const;
    // True when an input report is due now on an opened device.
    bool replyDue() const;
    // The time the earliest input report waiting on an opened device falls due, or -1 when none waits.
    std::int64_t nextDue() const;

    // CPU time (ns) the simulated cross has spent inside write() on the writer's thread: its decoding and
    // reply building, which a benchmark subtracts to show what the host itself costs.
    std::uint64_t writeCpuNs() const { return writeCpuNs_.load(); }

    // Builds the reply the cross sends for a frame with this command to this address.
    static QByteArray replyFrame(const QByteArray& address, std::uint8_t command, const QByteArray& payload);

    // ------------------------------------------------------------ HidTransport
    std::vector<HidDeviceInfo> enumerate() override;
    // Like hidraw's nodes: false when nothing was plugged, unplugged or added since the last call.
    bool mayHaveChanged() override;
    std::unique_ptr<HidDeviceHandle> open(const QString& path) override;

  private:
    struct Device;
    class Handle;
    friend class Handle;

    std::int64_t now() const;
    void receiveOutputReport(Device& dev, const QByteArray& report);
    void handleFrame(Device& dev, const QByteArray& wire, bool fresh);
    void queueInput(Device& dev, const QByteArray& data, std::int64_t due);
    int readFrom(Device& dev, QByteArray& report, int timeoutMs, bool& interrupted);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Clock clock_;
    std::map<QString, std::shared_ptr<Device>> devices_;
    int nextId_ = 1;
    int replyDelayMs_ = 0;
    int lateDelayMs_ = 6000;
    std::deque<Reply> replies_;
    std::array<std::uint8_t, 4> version_{0x01, 0x02, 0x03, 0x04};
    std::vector<Command> commands_;
    std::vector<QByteArray> outputReports_;
    std::uint64_t taken_ = 0;
    bool listChanged_ = true;
    std::atomic<std::uint64_t> writeCpuNs_{0};
};
