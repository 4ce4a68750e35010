// Shared link state and helpers; the Qt event clock that Delay and WaitAck sleep on.
#include "dataTypelib.h"

#include "IniCrossConfigStaticClass.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

bool AckReceived = false;
QMutex* AckMutex = nullptr;
bool SendInProgress = false;
bool SendingProgram = false;
QByteArray SelectedSNList;
std::vector<std::uint8_t> AnimNumbers;
std::vector<std::uint8_t> AnimParams;
double HardVersion = 0.0;
std::vector<FileFrameRecord> FileFrames;
std::int32_t TransferFileSize = 0;

QString Sending;
QString AnswerError;
QString SendingOk;
QString DeleteALL;
QString SystemMSG;
QString selectAfun;
QString Savehint;
QString Sendhint;
QString RegisterEndRstar;
QString Registerfirst;
QString Registerinfo;
QString StartPreview;
QString StopPreview;
QString AskTimeClose;
QString MasterBusy;
QString PortOpenError;
QString AskSavetext;

// Each row holds the address of a global, so a loader that writes through Text changes the message
// itself. The header repeats the size 17; with fewer rows than that the array would end in null
// pairs.
const std::array<TMessageText, 17> MessageTexts = {{
    {"Sending", &Sending},
    {"AnswerError", &AnswerError},
    {"SendingOk", &SendingOk},
    {"DeleteALL", &DeleteALL},
    {"SystemMSG", &SystemMSG},
    {"selectAfun", &selectAfun},
    {"Savehint", &Savehint},
    {"Sendhint", &Sendhint},
    {"RegisterEndRstar", &RegisterEndRstar},
    {"Registerfirst", &Registerfirst},
    {"Registerinfo", &Registerinfo},
    {"StartPreview", &StartPreview},
    {"StopPreview", &StopPreview},
    {"AskTimeClose", &AskTimeClose},
    {"MasterBusy", &MasterBusy},
    {"PortOpenError", &PortOpenError},
    {"AskSavetext", &AskSavetext},
}};

void CreateAckMutex() {
    if (!AckMutex) AckMutex = new QMutex;
}

void CloseAckMutex() {
    delete AckMutex;
    // Null again, because SetAckReceived and WaitAck test the pointer before they lock, and
    // CreateAckMutex makes a new mutex only when it is null.
    AckMutex = nullptr;
}

void SetAckReceived(bool acknowledged) {
    if (!AckMutex) return;
    {
        QMutexLocker lock(AckMutex);
        AckReceived = acknowledged;
    }
    // The lock's block has ended by now, so the woken wait can take AckMutex to read the flag.
    CurrentEventClock().wake();
}

namespace {
bool sequenceRunning = false;
bool sequenceStopRequested = false;
// The handler lives inside the function so that it is constructed on first use, whatever the order
// in which the files' globals are set up.
std::function<void(bool)>& runningChanged() {
    static std::function<void(bool)> handler;
    return handler;
}
} // namespace

// The claim is a plain bool without a lock, so sequences belong on one thread. An object that
// finds it taken keeps started_ false, and its destructor then leaves the running sequence's flags
// alone.
TSendSequence::TSendSequence() : started_(!sequenceRunning) {
    if (!started_) return;
    sequenceRunning = true;
    sequenceStopRequested = false;
    // Calling an empty std::function throws, hence the test first.
    if (runningChanged()) runningChanged()(true);
}

TSendSequence::~TSendSequence() {
    if (!started_) return;
    // Cleared before the handler is told, so a handler that asks Running() already gets false.
    sequenceRunning = false;
    sequenceStopRequested = false;
    if (runningChanged()) runningChanged()(false);
}

bool TSendSequence::Running() {
    return sequenceRunning;
}

void TSendSequence::RequestStop() {
    // A request with nothing running is dropped, so it cannot stop the next sequence.
    if (!sequenceRunning) return;
    sequenceStopRequested = true;
}

bool TSendSequence::StopRequested() {
    return sequenceStopRequested;
}

void TSendSequence::SetRunningChanged(std::function<void(bool)> handler) {
    runningChanged() = std::move(handler);
}

bool IsOfflineMaster() {
    return IniCrossConfigOptions.MasterCrossValue() == QLatin1String(OfflineMasterSerial);
}

namespace {

// The program's clock: the Qt event loop of the calling thread.
class QtEventClock final : public EventClock {
  public:
    QtEventClock() { elapsed_.start(); }
    std::uint32_t tickCount() override { return static_cast<std::uint32_t>(elapsed_.elapsed()); }
    void waitForEvents(std::uint32_t maxMs) override {
        if (!QCoreApplication::instance()) { // no event loop to sleep in
            QThread::msleep(maxMs);
            return;
        }
        if (maxMs == 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return;
        }
        // The deadline timer's event wakes the loop if nothing else does first. Some event
        // dispatchers go on to sleep after handling posted events (a report delivered from the
        // read thread), so wake() interrupts that sleep.
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        // QTimer takes a signed int, so longer waits are capped here; Delay's loop then waits for
        // the rest.
        deadline.start(static_cast<int>(std::min<std::uint32_t>(maxMs, 0x7FFFFFFF)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    void wake() override {
        // instance() is the calling thread's dispatcher, so this ends a wait only when called on
        // the thread that waits.
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
    }

  private:
    QElapsedTimer elapsed_;
};

EventClock* g_clock = nullptr;

} // namespace

EventClock& CurrentEventClock() {
    if (g_clock) return *g_clock;
    static QtEventClock qtClock;
    return qtClock;
}

void SetEventClock(EventClock* clock) {
    // Only the pointer is kept: the caller owns the clock and must keep it alive until another
    // clock or null is set.
    g_clock = clock;
}

void Delay(std::uint32_t Milliseconds) {
    EventClock& clock = CurrentEventClock();
    const std::uint32_t start = clock.tickCount();
    // One wait may return early after any event, so the loop asks again for what is left. The
    // unsigned subtraction stays right when the tick count wraps: start 4294967290 and now 10 give
    // 16 ms passed.
    for (std::uint32_t passed = 0; passed < Milliseconds; passed = clock.tickCount() - start)
        clock.waitForEvents(Milliseconds - passed);
}

// The flag is read here but not cleared, so a true left from an earlier frame would count for this
// one; that is why senders clear it before writing.
bool WaitAck() {
    if (IsOfflineMaster()) return true;
    EventClock& clock = CurrentEventClock();
    const std::uint32_t start = clock.tickCount();
    // The flag is read once the pending events are handled, so a reply that is already in is
    // seen at once; then the wait sleeps until the next event or the deadline.
    bool firstPass = true;
    // Unrelated events use up the same 5000 ms rather than restarting it: after one at 1200 ms the
    // next wait is at most 3800 ms.
    for (std::uint32_t passed = 0; passed < AckTimeoutMs; passed = clock.tickCount() - start) {
        clock.waitForEvents(firstPass ? 0 : AckTimeoutMs - passed);
        firstPass = false;
        bool acknowledged = false;
        // With no mutex the loop still runs to the deadline before it gives false.
        if (AckMutex) {
            QMutexLocker lock(AckMutex);
            acknowledged = AckReceived;
        }
        if (acknowledged) return true;
    }
    return false;
}

void GetField(const QString& S, std::uint8_t Index, QString& Result) {
    // The field is complete before Result is assigned, so S and Result may be the same string.
    Result = GetField(S, Index);
}

// Reads the fields from left to right and returns once the wanted one is complete. For the text
// "a,""b""",5 index 0 gives a,"b" and index 1 gives 5. A quote counts as an opening one only as
// the first character of a field; without a closing quote the field runs to the end of the text.
QString GetField(const QString& S, std::uint8_t Index) {
    if (S.isEmpty()) return QString();
    int field = 0;
    qsizetype i = 0;
    const qsizetype n = S.size();
    while (true) {
        QString value;
        if (i < n && S[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (S[i] == QLatin1Char('"')) {
                    if (i + 1 < n && S[i + 1] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += S[i++];
            }
        }
        // Also takes what follows a closing quote, so "ab"c gives abc.
        while (i < n && S[i] != QLatin1Char(','))
            value += S[i++];
        if (field == Index) return value;
        if (i >= n) return QString(); // past the last field
        ++i;                          // the comma; a comma at the very end leaves one more, empty field
        ++field;
    }
}

// The kind decides before the style: style 4 gives 254 for TText1, 255 for TDate and stays 4 for
// any other kind.
std::int32_t MapShowStyle(TProgram Kind, std::int32_t Style) {
    if (Kind == TProgram::TText1) {
        if (Style == 3) return 255;
        if (Style == 4) return 254;
        return Style;
    }
    if (Kind == TProgram::TDate) return 255;
    return Style;
}

std::int32_t MapSpeedDelay(std::uint8_t which, std::int32_t level) {
    static constexpr std::int32_t speedCodes[5] = {7, 5, 3, 2, 1};
    static constexpr std::int32_t stayCodes[5] = {1, 3, 5, 7, 9};
    // The clamp keeps the index within 0 to 4: level 0 gives speed code 7 or stay code 1, level 9
    // gives 1 or 9.
    const int index = std::clamp(level, 1, 5) - 1;
    return which == 0 ? speedCodes[index] : stayCodes[index];
}
