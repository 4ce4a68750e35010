#include "CrossHidLink.h"

#include "FrameProtocol.h"
#include "FrmDATAMonitor.h"
#include "FrmTips.h"
#include "HidapiTransport.h"
#include "Payloads.h"
#include "Serials.h"
#include "dataTypelib.h"

#include <QLocale>
#include <QScopeGuard>

#include <algorithm>

namespace {
constexpr std::uint8_t HardVersionCommand = 0xD3;
// An acknowledgement needs its status byte, a hardware-version reply its four version bytes.
constexpr int MinReplySize = Protocol::FrameOverhead + 1;
constexpr int MinVersionReplySize = Protocol::FrameOverhead + 4;
constexpr int AddressOffset = 2;
// The direction byte of the sign's replies: ordinal of TDevice2PC + 1.
constexpr std::uint8_t ReplyDirection = static_cast<std::uint8_t>(TProgramSendDirection::TDevice2PC) + 1;
// Frames to this address go to every cross in reach; whichever answers acknowledges them.
const QByteArray& BroadcastAddress = Serials::Broadcast;

const char kHexDigits[] = "0123456789ABCDEF";

void appendHex(QString& out, std::uint8_t b) {
    out.append(QLatin1Char(kHexDigits[b >> 4]));
    out.append(QLatin1Char(kHexDigits[b & 0x0F]));
}
} // namespace

CrossHidLink::CrossHidLink(TfrmTipsWnd* tipsWnd, TfrmDataMonitorWnd* monitorWnd, QObject* parent)
    : QObject(parent), ownTransport_(std::make_unique<HidapiTransport>()),
      HidCtl_(std::make_unique<HidController>(*ownTransport_)), tipsWnd_(tipsWnd), monitorWnd_(monitorWnd) {
    connectController();
}

CrossHidLink::CrossHidLink(HidTransport& transport, TfrmTipsWnd* tipsWnd, TfrmDataMonitorWnd* monitorWnd,
                           QObject* parent)
    : QObject(parent), HidCtl_(std::make_unique<HidController>(transport)), tipsWnd_(tipsWnd),
      monitorWnd_(monitorWnd) {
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
    if (inFlight_ || !frameForTry) return false;
    // The user stopped the sequence (closing the program): nothing more goes out.
    if (TSendSequence::StopRequested()) return false;
    if (tipsWnd_) tipsWnd_->BeginSending(Sending);
    const bool offline = IsOfflineMaster();
    const auto done = qScopeGuard([this] { inFlight_.reset(); });
    for (int attempt = 1; attempt <= MaxTries; ++attempt) {
        // Stopped during an earlier try: no further try; what was not answered was not sent.
        if (TSendSequence::StopRequested()) break;
        const QByteArray frame = frameForTry(attempt);
        if (attempt == 1) inFlight_ = frameIdentity(frame);
        if (monitorWnd_) monitorWnd_->AppendLine(SendLogLine(frame, int(frame.size())));
        if (!offline) WriteData(frame, static_cast<std::uint16_t>(frame.size()));
        if (WaitAck()) {
            if (tipsWnd_) tipsWnd_->SetProgress(100);
            return true;
        }
        if (tipsWnd_) tipsWnd_->SetProgress(attempt * 20);
    }
    if (tipsWnd_) tipsWnd_->ShowAnswerError(AnswerError);
    return false;
}

CrossHidLink::FrameIdentity CrossHidLink::frameIdentity(const QByteArray& frame) {
    const QByteArray u = Protocol::Escape_Anti(frame);
    FrameIdentity id;
    if (u.size() > Protocol::CommandOffset) {
        id.Command = static_cast<std::uint8_t>(u[Protocol::CommandOffset]);
        id.Address = u.mid(AddressOffset, Serials::Length);
    }
    return id;
}

void CrossHidLink::ReceiveData(HidDevice* HidDev, std::uint8_t, const QByteArray& Buffer,
                               std::uint16_t BufferLength) {
    ++reportsReceived_;
    if (!IsSign(HidDev)) return;
    const QByteArray raw = Buffer.left(BufferLength);
    if (monitorWnd_) monitorWnd_->AppendLine(FormatHexBytes(raw));

    QString why;
    const std::optional<QByteArray> u = replyToFrameInFlight(raw, why);
    if (!u) {
        // Padding and zero reports are no frames at all; anything else that is not the answer to the
        // frame in flight is shown, so that a stray or late reply can be told from a silent cross.
        if (!why.isEmpty() && monitorWnd_) monitorWnd_->AppendLine(QStringLiteral("Ignored: ") + why);
        return;
    }
    const auto at = [&u](int i) { return static_cast<std::uint8_t>((*u)[i]); };

    if (at(Protocol::CommandOffset) != HardVersionCommand) {
        SetAckReceived(at(Protocol::PayloadOffset) == 0x00);
        return;
    }
    if (u->size() < MinVersionReplySize) {
        if (monitorWnd_) monitorWnd_->AppendLine(QStringLiteral("Ignored: a version reply without its four bytes"));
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
    SetAckReceived(true);
}

std::optional<QByteArray> CrossHidLink::replyToFrameInFlight(const QByteArray& raw, QString& why) const {
    // A reply is a frame from 7E to 7E at the start of the report. Everything is read after
    // unstuffing: a stuffed byte in the address (a serial with a "U") shifts every later byte.
    why.clear();
    if (raw.isEmpty() || static_cast<std::uint8_t>(raw[0]) != Protocol::FrameDelimiter) return std::nullopt;
    const qsizetype end = raw.indexOf(char(Protocol::FrameDelimiter), 1);
    if (end < 0) {
        why = QStringLiteral("an incomplete frame");
        return std::nullopt;
    }
    const QByteArray u = Protocol::Escape_Anti(raw.left(end + 1));
    const auto at = [&u](qsizetype i) { return static_cast<std::uint8_t>(u[i]); };
    if (u.size() < MinReplySize) {
        why = QStringLiteral("a frame too short to be a reply");
        return std::nullopt;
    }
    const int length = (at(Protocol::LengthOffset) << 8) | at(Protocol::LengthOffset + 1);
    if (u.size() != Protocol::FrameOverhead + length) {
        why = QStringLiteral("the frame's length field does not match its size");
        return std::nullopt;
    }
    const std::uint16_t crc = std::uint16_t((at(u.size() - 3) << 8) | at(u.size() - 2));
    if (Protocol::FrameCrc(u.mid(1, u.size() - 4)) != crc) {
        why = QStringLiteral("a broken check sum");
        return std::nullopt;
    }
    if (at(1) != ReplyDirection) {
        why = QStringLiteral("not a reply (direction %1)").arg(at(1));
        return std::nullopt;
    }
    if (!inFlight_) {
        why = QStringLiteral("no frame is waiting for a reply");
        return std::nullopt;
    }
    if (at(Protocol::CommandOffset) != inFlight_->Command) {
        why = QStringLiteral("a reply to command %1 while %2 waits")
                  .arg(QString::number(at(Protocol::CommandOffset), 16).toUpper(),
                       QString::number(inFlight_->Command, 16).toUpper());
        return std::nullopt;
    }
    const QByteArray address = u.mid(AddressOffset, Serials::Length);
    if (inFlight_->Address != BroadcastAddress && address != inFlight_->Address) {
        why = QStringLiteral("a reply from %1 while %2 waits")
                  .arg(QString::fromLatin1(address), QString::fromLatin1(inFlight_->Address));
        return std::nullopt;
    }
    return u;
}

bool CrossHidLink::SendTransferFileFrame(int iFrame, std::uint8_t MastFlog, const QByteArray& SN) {
    AckReceived = false;
    const Protocol::PayloadResult payload = Protocol::FirmwareBlockPayload(iFrame, MastFlog);
    lastBlockError_ = payload.Error;
    if (!payload.ok()) return false;
    const QByteArray frame = Protocol::Decode(payload.Payload, TProgramSendCmd::TCmd_TransportFirmware,
                                              TProgramSendDirection::TPC2Device, SN);
    SendInProgress = true;
    return WriteToLed(frame, static_cast<std::uint16_t>(frame.size()));
}

bool CrossHidLink::SendTransferaAnmiFrame(const QByteArray& Sn, int iFrame, int AnmiID, int StaticFrame,
                                          int MirrorID) {
    AckReceived = false;
    const Protocol::PayloadResult payload = Protocol::AnimationBlockPayload(iFrame, AnmiID, StaticFrame, MirrorID);
    lastBlockError_ = payload.Error;
    if (!payload.ok()) return false;
    const QByteArray frame = Protocol::Decode(payload.Payload, TProgramSendCmd::TCmd_TransportAnmiFrame,
                                              TProgramSendDirection::TPC2Device, Sn);
    SendInProgress = true;
    return WriteToLed(frame, static_cast<std::uint16_t>(frame.size()));
}
