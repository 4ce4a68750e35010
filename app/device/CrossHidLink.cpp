#include "CrossHidLink.h"

#include "FrameProtocol.h"
#include "HidapiTransport.h"
#include "Payloads.h"
#include "dataTypelib.h"

#include <QLocale>
#include <QScopeGuard>

#include <algorithm>

namespace {
constexpr std::uint8_t HardVersionCommand = 0xD3;
// A hardware-version reply carries four version bytes.
constexpr int MinVersionReplySize = Protocol::FrameOverhead + 4;

// How long after a try was written its reply is still waited for: a reply timeout, and a margin for
// a sign that always answers just after it (its reply to the second try comes a reply timeout after
// its reply to the first, give or take the host's own delays).
constexpr std::uint32_t OwedReplyWaitMs = AckTimeoutMs + 1000;

// Whether tick a comes before tick b on the wrapping 32-bit tick count.
bool tickBefore(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a - b) < 0;
}

// Forgets the tries whose replies can no longer come by now.
void dropExpired(std::deque<std::uint32_t>& tries, std::uint32_t now) {
    while (!tries.empty() && !tickBefore(now, tries.front()))
        tries.pop_front();
}

// An acknowledgement settles one try. It does not tell which: the oldest one still waiting is taken,
// so that the tries left waiting are the latest ones and are waited for longest.
bool settleOne(std::deque<std::uint32_t>& tries, std::uint32_t now) {
    dropExpired(tries, now);
    if (tries.empty()) return false;
    tries.pop_front();
    return true;
}

// A reply that answers its frame and settles the try it answers: any status but a refusal's (a
// version reply's first byte is a version byte, not a status).
bool settlesATry(const Protocol::ReplyCheck& check) {
    return static_cast<std::uint8_t>(check.Reply[Protocol::CommandOffset]) == HardVersionCommand ||
           check.status() == 0x00;
}

const char kHexDigits[] = "0123456789ABCDEF";

void appendHex(QString& out, std::uint8_t b) {
    out.append(QLatin1Char(kHexDigits[b >> 4]));
    out.append(QLatin1Char(kHexDigits[b & 0x0F]));
}
} // namespace

CrossHidLink::CrossHidLink(QObject* parent)
    : QObject(parent), ownTransport_(std::make_unique<HidapiTransport>()),
      HidCtl_(std::make_unique<HidController>(*ownTransport_)) {
    connectController();
}

CrossHidLink::CrossHidLink(HidTransport& transport, QObject* parent)
    : QObject(parent), HidCtl_(std::make_unique<HidController>(transport)) {
    connectController();
}

CrossHidLink::~CrossHidLink() {
    // The controller stops the read threads before the transport goes.
    HidCtl_.reset();
}

void CrossHidLink::connectController() {
    connect(HidCtl_.get(), &HidController::OnArrival, this, &CrossHidLink::HidCtlArrival);
    connect(HidCtl_.get(), &HidController::OnRemoval, this, &CrossHidLink::HidCtlRemoval);
    connect(HidCtl_.get(), &HidController::OnDeviceChange, this, &CrossHidLink::HidCtlDeviceChange);
}

bool CrossHidLink::IsSign(const HidDevice* HidDev) {
    return HidDev && HidDev->Attributes().VendorID == SignVendorID &&
           HidDev->Attributes().ProductID == SignProductID && HidDev->ProductName() == SignProductName;
}

void CrossHidLink::HidCtlArrival(HidDevice* HidDev) {
    // A second sign plugged in beside the held one does not take its place.
    if (IsSign(HidDev) && !FCrossHidDevice) FCrossHidDevice = HidDev;
}

void CrossHidLink::HidCtlDeviceChange(QObject*) {
    HidDevice* dev = FCrossHidDevice.data();
    // Opened once; later device changes (any device plugged or unplugged) leave it open and reading.
    if (!dev || dev->IsCheckedOut()) return;
    // The held device itself is opened, never another device that merely shares its ids.
    if (!HidCtl_->CheckOut(dev)) return;
    dev->NumInputBuffers = InputBufferCount;
    dev->NumOverlappedBuffers = InputBufferCount;
    dev->SetOnData([this](HidDevice* d, std::uint8_t id, const QByteArray& buf, std::uint16_t len) {
        ReceiveData(d, id, buf, len);
    });
}

void CrossHidLink::HidCtlRemoval(HidDevice* HidDev) {
    // Only the removal of the held device itself forgets it.
    if (!IsSign(HidDev) || HidDev != FCrossHidDevice.data()) return;
    HidDevice* dev = FCrossHidDevice.data();
    FCrossHidDevice.clear();
    ++signLosses_;
    // What the lost device still owed can never come.
    owed_.clear();
    unsettled_.clear();
    if (dev->IsCheckedOut()) HidCtl_->CheckIn(dev);
    // Another sign that is still plugged in takes its place; the device change that follows opens it.
    for (HidDevice* d : HidCtl_->devices()) {
        if (d != HidDev && IsSign(d) && d->IsPluggedIn() && !d->IsCheckedOut()) {
            FCrossHidDevice = d;
            break;
        }
    }
}

bool CrossHidLink::WriteData(const QByteArray& pDataToWrite, std::uint16_t) {
    HidDevice* dev = FCrossHidDevice.data();
    if (!dev || !dev->IsCheckedOut()) return false;
    const qsizetype n = pDataToWrite.size();
    bool ok = true;
    // Each frame starts in a fresh report; the last one is padded with zeros.
    for (qsizetype from = 0; from < n; from += ReportDataSize) {
        QByteArray report(1 + ReportDataSize, '\0');
        const qsizetype count = std::min<qsizetype>(ReportDataSize, n - from);
        std::copy_n(pDataToWrite.constData() + from, count, report.data() + 1);
        int written = 0;
        ok = dev->WriteFile(report, dev->OutputReportByteLength(), written) && ok;
    }
    return ok;
}

QString CrossHidLink::SendLogLine(const QByteArray& frame, int size) {
    static const QString prefix = QStringLiteral("Send->>>>");
    const qsizetype n = std::clamp<qsizetype>(size, 0, frame.size());
    // Written in place: the line of a firmware block is some 800 characters, one per frame and try.
    QString text(prefix.size() + 3 * n, Qt::Uninitialized);
    QChar* out = std::copy(prefix.begin(), prefix.end(), text.data());
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<std::uint8_t>(frame[i]);
        *out++ = QLatin1Char(kHexDigits[b >> 4]);
        *out++ = QLatin1Char(kHexDigits[b & 0x0F]);
        *out++ = QLatin1Char(' ');
    }
    return text;
}

QString CrossHidLink::FormatHexBytes(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    if (n == 0) return QString();
    QString text(3 * n - 1, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0) *out++ = QLatin1Char(' ');
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        *out++ = QLatin1Char(kHexDigits[b >> 4]);
        *out++ = QLatin1Char(kHexDigits[b & 0x0F]);
    }
    return text;
}

bool CrossHidLink::WriteToLed(const QByteArray& pDataToWrite, std::uint16_t dwSizeofDataToWrite) {
    return WriteToLed([&](int) { return pDataToWrite.left(dwSizeofDataToWrite); });
}

bool CrossHidLink::WriteToLed(const FrameSource& frameForTry) {
    // One frame at a time: a sender that started inside this frame's wait would share its
    // acknowledgement, so its frame is refused unwritten.
    if (inFlight_ || waitingOutOwed_ || !frameForTry) return false;
    // The user stopped the sequence (closing the program): nothing more goes out.
    if (TSendSequence::StopRequested()) return false;
    emit sendingStarted();
    const bool offline = IsOfflineMaster();
    const QByteArray firstTry = frameForTry(1);
    const Protocol::FrameIdentity id = Protocol::IdentityOf(firstTry);
    if (!offline) waitOutOwedReplies(id, firstTry);
    inFlight_ = id;
    unsettled_.clear();
    bool acknowledged = false;
    for (int attempt = 1; attempt <= MaxTries; ++attempt) {
        // Stopped during an earlier try: no further try; what was not answered was not sent.
        if (TSendSequence::StopRequested()) break;
        const QByteArray frame = attempt == 1 ? firstTry : frameForTry(attempt);
        emit frameWritten(frame);
        // Only a try that reached the device can bring a reply; until it is settled, it may bring one
        // up to a reply timeout and a second after it went out.
        const std::uint32_t writtenAt = CurrentEventClock().tickCount();
        if (!offline && WriteData(frame, static_cast<std::uint16_t>(frame.size())))
            unsettled_.push_back(writtenAt + OwedReplyWaitMs);
        if (WaitAck()) {
            acknowledged = true;
            emit progressChanged(100);
            break;
        }
        emit progressChanged(attempt * 20);
    }
    inFlight_.reset();
    // Each try written and not settled by an acknowledgement (unanswered, or refused) may still bring
    // its reply.
    dropExpired(unsettled_, CurrentEventClock().tickCount());
    if (!unsettled_.empty()) owed_.push_back({id, firstTry, std::move(unsettled_)});
    unsettled_.clear();
    if (!acknowledged) {
        lastFailedFrame_ = firstTry;
        emit frameFailed();
    } else if (!lastFailedFrame_.isEmpty() && firstTry == lastFailedFrame_) {
        lastFailedFrame_.clear();
        emit failureMadeGood();
    }
    return acknowledged;
}

void CrossHidLink::waitOutOwedReplies(const Protocol::FrameIdentity& id, const QByteArray& firstTry) {
    EventClock& clock = CurrentEventClock();
    const std::uint32_t now = clock.tickCount();
    for (OwedReplies& o : owed_)
        dropExpired(o.Tries, now);
    std::erase_if(owed_, [](const OwedReplies& o) { return o.Tries.empty(); });
    const auto it =
        std::find_if(owed_.begin(), owed_.end(), [&id](const OwedReplies& o) { return o.Frame == id; });
    if (it == owed_.end()) return;
    // The same bytes again (a block tried once more): a late reply to them is as good as a new one.
    if (it->FirstTry == firstTry) {
        owed_.erase(it);
        return;
    }
    // The latest try is the last one whose reply may come.
    const std::uint32_t until = it->Tries.back();
    waitingOutOwed_ = true;
    const auto done = qScopeGuard([this] { waitingOutOwed_ = false; });
    const auto pending = [&] {
        return std::any_of(owed_.begin(), owed_.end(),
                           [&id](const OwedReplies& o) { return o.Frame == id && !o.Tries.empty(); });
    };
    for (std::uint32_t t = clock.tickCount(); pending() && tickBefore(t, until); t = clock.tickCount())
        clock.waitForEvents(until - t);
    std::erase_if(owed_, [&id](const OwedReplies& o) { return o.Frame == id; });
}

bool CrossHidLink::takeOwedReply(const QByteArray& raw) {
    const std::uint32_t now = CurrentEventClock().tickCount();
    for (OwedReplies& o : owed_) {
        dropExpired(o.Tries, now);
        if (o.Tries.empty()) continue;
        const Protocol::ReplyCheck check = Protocol::CheckReply(raw, o.Frame);
        if (!check.answers()) continue;
        // A late refusal settles nothing: the acknowledgement of the same try may still follow it.
        if (!settlesATry(check)) {
            emit reportIgnored(
                QStringLiteral("a late refusal of an earlier try of a frame already answered"));
            return true;
        }
        o.Tries.pop_front();
        emit reportIgnored(QStringLiteral("a late reply to an earlier try of a frame already answered"));
        CurrentEventClock().wake();
        return true;
    }
    return false;
}

void CrossHidLink::ReceiveData(HidDevice* HidDev, std::uint8_t, const QByteArray& Buffer,
                               std::uint16_t BufferLength) {
    ++reportsReceived_;
    if (!IsSign(HidDev)) return;
    const QByteArray raw = Buffer.left(BufferLength);
    emit reportReceived(raw);

    Protocol::ReplyCheck check;
    if (inFlight_) check = Protocol::CheckReply(raw, *inFlight_);
    if (!check.answers()) {
        if (takeOwedReply(raw)) return;
        if (!inFlight_) {
            check = Protocol::CheckReply(raw, {});
            // A sound reply with no frame waiting; padding and broken frames are told as such.
            if (check.Result == Protocol::ReplyCheck::Outcome::OtherFrame)
                check.Why = QStringLiteral("no frame is waiting for a reply");
        }
        // Padding and zero reports are no frames at all; anything else that is not the answer to the
        // frame in flight is shown, so that a stray or late reply can be told from a silent cross.
        if (!check.Why.isEmpty()) emit reportIgnored(check.Why);
        return;
    }
    const QByteArray& u = check.Reply;
    const auto at = [&u](int i) { return static_cast<std::uint8_t>(u[i]); };

    if (at(Protocol::CommandOffset) != HardVersionCommand) {
        // A refusal settles no try: the sign may still acknowledge the try it refused.
        if (check.status() == 0x00) settleOne(unsettled_, CurrentEventClock().tickCount());
        SetAckReceived(check.status() == 0x00);
        return;
    }
    if (u.size() < MinVersionReplySize) {
        emit reportIgnored(QStringLiteral("a version reply without its four bytes"));
        return;
    }
    const std::uint8_t p0 = at(15), p1 = at(16), p2 = at(17), p3 = at(18);
    if (p0 == 0xFF) {
        HardVersion = 0;
    } else {
        // Three bytes as hex digits, a point, the fourth in decimal; read without the user's locale,
        // so a comma-decimal locale reads 01 02 03 04 as 10203.4 like any other.
        QString text;
        appendHex(text, p0);
        appendHex(text, p1);
        appendHex(text, p2);
        text += QLatin1Char('.') + QString::number(p3);
        bool ok = false;
        const double version = QLocale::c().toDouble(text, &ok);
        if (!ok) return; // a hex digit A to F is no version: the reply is dropped
        HardVersion = version;
    }
    settleOne(unsettled_, CurrentEventClock().tickCount());
    SetAckReceived(true);
}
