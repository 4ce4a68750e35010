// The main window's link to the sign over USB HID: finds the sign among the HID devices, writes
// frames to it as output reports with up to five acknowledged tries, recognises its replies and
// hardware versions, and tells what happens through signals (sending started, progress, a failed
// frame, every frame written and report received) that the progress and protocol-log windows
// connect to at start-up.
//
// Use from the main window (TMainFrm owns one; every window sends through a CrossWriter on it,
// SendRoad.h, which builds the frames, writes them with WriteToLed and announces each sequence's end):
//     CrossHidLink link(this);             // hidapi; or pass a HidTransport&
//     link.HidCtl().startPolling();       // after the window exists; arrivals come from the event loop
//     if (link.CrossHidDevice()) ...      // a sign is held (COMPLETE MY PROGRAM checks this)
//     CrossWriter writer = CrossWriter::On(link);
// The handlers HidCtlArrival, HidCtlDeviceChange and HidCtlRemoval are connected to HidCtl() here;
// ReceiveData is attached to the held device when it is opened. Create the acknowledgement mutex
// (CreateAckMutex) before the first frame goes out.
//
// A reply carries no sequence number, so a try answered after its wait leaves a reply that a later
// frame with the same command and address would take for its own; so does a try that was refused,
// since the sign may still acknowledge it. The link keeps, for each try written that no
// acknowledgement has settled yet, until when its reply may come (a reply timeout and a second after
// the try was written), and before such a frame goes out waits those replies out, logging them as
// ignored.
#pragma once

#include "FrameProtocol.h"
#include "HidController.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CrossHidLink : public QObject {
    Q_OBJECT
  public:
    // The sign's identity; a device that differs in any of the three is ignored.
    static constexpr std::uint16_t SignVendorID = 0x0483;
    static constexpr std::uint16_t SignProductID = 0x5750;
    static inline const QString SignProductName = QStringLiteral("KESTRANE");
    static constexpr int MaxTries = 5;
    static constexpr int InputBufferCount = 65;
    static constexpr int ReportDataSize = 64;

    // On the system's HID devices (hidapi).
    explicit CrossHidLink(QObject* parent = nullptr);
    // On any transport (tests put a simulated cross here); the transport must outlive the link.
    explicit CrossHidLink(HidTransport& transport, QObject* parent = nullptr);
    ~CrossHidLink() override;

    HidController& HidCtl() { return *HidCtl_; }
    // The sign held now, or nullptr.
    HidDevice* CrossHidDevice() const { return FCrossHidDevice.data(); }
    static bool IsSign(const HidDevice* HidDev);

    // The controller's events.
    void HidCtlArrival(HidDevice* HidDev);
    void HidCtlDeviceChange(QObject* Sender);
    void HidCtlRemoval(HidDevice* HidDev);

    // Writes one frame as 65-byte output reports (report id 0 and 64 bytes, zero padding after the
    // frame's end). The array's own length counts; false when no opened sign is held.
    bool WriteData(const QByteArray& pDataToWrite, std::uint16_t dwSizeofDataToWrite);
    // Writes a frame with up to five tries of at most 5000 ms each; true when the sign acknowledged it.
    // Only a sound reply in the sign's direction that echoes the frame's command and address (any
    // address for a frame to "FFFFFFFFFF") answers it; other reports are logged and ignored. A call
    // made while another frame waits for its reply is refused (false, nothing written or shown).
    // Replies still owed to the tries of an earlier frame with the same command and address are
    // waited out first, so none of them is taken for this frame's acknowledgement.
    bool WriteToLed(const QByteArray& pDataToWrite, std::uint16_t dwSizeofDataToWrite);
    // The frame of each try (from 1), built when the try is written: a clock frame carries the time
    // of its own writing. Every try has the same command and address.
    using FrameSource = std::function<QByteArray(int attempt)>;
    bool WriteToLed(const FrameSource& frameForTry);
    // The held sign's input reports (on the GUI thread): acknowledgements, refusals, hardware versions.
    void ReceiveData(HidDevice* HidDev, std::uint8_t ReportID, const QByteArray& Buffer,
                     std::uint16_t BufferLength);

    // The received-report log line: two upper-case hex digits per byte, single blanks between.
    static QString FormatHexBytes(const QByteArray& bytes);
    // The written-frame log line: "Send->>>>" and each byte as two hex digits followed by a blank.
    static QString SendLogLine(const QByteArray& frame, int size);

    // Reports handed to ReceiveData so far (the tests' way of knowing that nothing is in flight).
    std::uint64_t ReportsReceived() const { return reportsReceived_; }
    // How often the held sign has gone away (unplugged, or its device failed); a transfer that
    // spans blocks checks it did not change under it.
    std::uint64_t SignLosses() const { return signLosses_; }
    // Announces the end of a send sequence (see CrossWriter::Sequence).
    void FinishSequence() {
        lastFailedFrame_.clear();
        emit sequenceFinished();
    }

  signals:
    // A frame is about to go out (the progress window shows itself at the start of a sequence).
    void sendingStarted();
    // A send sequence has ended, however it ended (message 2671 to the progress window).
    void sequenceFinished();
    // Progress of the frame in flight, 0 to 100.
    void progressChanged(int position);
    // Every try of a frame went unanswered.
    void frameFailed();
    // The frame that last failed was sent again, the same bytes, and this time acknowledged (an
    // upgrade block tried once more): the failure shown for it is over.
    void failureMadeGood();
    // Each try of each frame, as written; each input report of the sign, as received; a report that
    // answers nothing, with why. Formatting them is left to whoever shows them.
    void frameWritten(const QByteArray& frame);
    void reportReceived(const QByteArray& report);
    void reportIgnored(const QString& why);

  private:
    // For each try written and not yet settled by an acknowledgement, oldest first: the tick after
    // which its reply is no longer waited for.
    using UnsettledTries = std::deque<std::uint32_t>;
    // Replies that tries of an earlier frame may still bring.
    struct OwedReplies {
        Protocol::FrameIdentity Frame;
        QByteArray FirstTry; // the stuffed frame of its first try
        UnsettledTries Tries;
    };
    // Before a frame with this identity goes out: waits (handling events) until the replies owed
    // to an earlier, different frame of the same identity have come, or their time is up.
    void waitOutOwedReplies(const Protocol::FrameIdentity& id, const QByteArray& firstTry);
    // A report that answers an earlier frame's try: used up (true) and logged as ignored.
    bool takeOwedReply(const QByteArray& raw);
    void connectController();

    std::unique_ptr<HidTransport> ownTransport_;
    std::unique_ptr<HidController> HidCtl_;
    QPointer<HidDevice> FCrossHidDevice;
    std::uint64_t reportsReceived_ = 0;
    std::uint64_t signLosses_ = 0;
    std::optional<Protocol::FrameIdentity> inFlight_;
    // The first try of the frame that last went unanswered in this sequence.
    QByteArray lastFailedFrame_;
    // The tries of the frame in flight that no acknowledgement has settled yet.
    UnsettledTries unsettled_;
    std::vector<OwedReplies> owed_;
    // Waiting out owed replies before a frame: a frame asked for meanwhile is refused like one asked
    // for while a frame is in flight.
    bool waitingOutOwed_ = false;
};
