// Process-wide state that the main window, the HID link and the dialogs share, and the small
// helpers many of them call: waiting in the event loop, waiting for an acknowledgement,
// splitting comma-separated lines, and mapping show styles and levels to device codes.
//
// How the HID link uses the acknowledgement handshake:
//  - A sender clears the flag with `AckReceived = false;` (no mutex) just before it builds a
//    frame, writes the frame, then calls WaitAck().
//  - The receive handler runs on the GUI thread (the device's read thread hands each input
//    report over with a queued signal and waits for it). For a reply it calls
//    SetAckReceived(status == 0), which writes the flag under AckMutex.
//  - WaitAck() sleeps in the Qt event loop; the queued signal that delivers a report is itself
//    an event, so the handler runs nested inside the wait. SetAckReceived() also wakes the wait,
//    which then reads the flag under AckMutex at once. The handler needs nothing else.
//  - CreateAckMutex() / CloseAckMutex() belong to the main window's construction and
//    destruction. Without a mutex WaitAck() cannot read the flag and reports no acknowledgement.
//  - With the offline master serial (IsOfflineMaster()) WaitAck() is true at once and the link
//    writes nothing to the device.
#pragma once

#include "NoticeTexts.h"
#include "ProgramTypes.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// --- The acknowledgement handshake -------------------------------------------------------------

// The sign has acknowledged the last frame. Read by WaitAck and written by the receive handler
// under AckMutex; senders clear it without the mutex before each frame.
extern bool AckReceived;
// Guards AckReceived; exists while the main window does.
extern QMutex* AckMutex;
void CreateAckMutex();
void CloseAckMutex();
// The receive handler's write: the flag under AckMutex (nothing when there is no mutex).
void SetAckReceived(bool acknowledged);

// --- What the rest of the program is doing ----------------------------------------------------

// A frame is on its way or a send sequence has not finished; cleared by the progress window.
extern bool SendInProgress;
// COMPLETE MY PROGRAM is under way.
extern bool SendingProgram;
// Serial numbers of the crosses chosen for the next transmission, 10 bytes each, back to back.
extern QByteArray SelectedSNList;

// --- One send sequence at a time --------------------------------------------------------------

// Held by a send sequence (the program's sending, the clock, a settings dialog, the registration,
// the upgrade) for its whole run. The waits of a sequence keep the windows responsive, and a
// second sequence started meanwhile would take the first one's acknowledgements; so a sender
// that finds a sequence running does not start (Started() is false) and sends nothing.
class TSendSequence {
  public:
    TSendSequence();
    ~TSendSequence();
    TSendSequence(const TSendSequence&) = delete;
    TSendSequence& operator=(const TSendSequence&) = delete;

    // This sender holds the claim and may send.
    bool Started() const { return started_; }

    // What a window tells the user when it refuses to send because another send runs.
    static QString BusyText() { return NoticeTexts::Text(NoticeTexts::SendBusy); }

    static bool Running();
    // Asks the running sequence to end after the frame in flight (the program is closing).
    static void RequestStop();
    static bool StopRequested();
    // Told true when a sequence starts and false when it ends; the main window greys its senders.
    static void SetRunningChanged(std::function<void(bool running)> handler);

  private:
    bool started_ = false;
};

// --- Tables loaded from files -----------------------------------------------------------------

// For each offered animation, in the order of the animation list: its number on the sign and
// its parameter byte.
extern std::vector<std::uint8_t> AnimNumbers;
extern std::vector<std::uint8_t> AnimParams;
// Hardware version of the cross that last answered a hardware-version query; 0 when none.
extern double HardVersion;
// The file being sent to the sign, one transfer block per record, and its size in bytes.
extern std::vector<FileFrameRecord> FileFrames;
extern std::int32_t TransferFileSize;

// --- The message texts of the current language --------------------------------------------------

extern QString Sending;
extern QString AnswerError;
extern QString SendingOk;
extern QString DeleteALL;
extern QString SystemMSG;
extern QString selectAfun;
extern QString Savehint;
extern QString Sendhint;
extern QString RegisterEndRstar;
extern QString Registerfirst;
extern QString Registerinfo;
extern QString StartPreview;
extern QString StopPreview;
extern QString AskTimeClose;
extern QString MasterBusy;
extern QString PortOpenError;
extern QString AskSavetext;

// Each message text with its language key, in the order above, for the language loaders.
struct TMessageText {
    const char* Key;
    QString* Text;
};
extern const std::array<TMessageText, 17> MessageTexts;

// --- Offline mode ------------------------------------------------------------------------------

// With this master serial the link works without a device: every frame counts as acknowledged.
inline constexpr char OfflineMasterSerial[] = "31415-2653";
// The settings' master serial is the offline one.
bool IsOfflineMaster();

// --- Waiting in the event loop ------------------------------------------------------------------

// The time and event source of Delay and WaitAck. The program uses the Qt event loop; tests put
// in a fake that advances time and delivers scripted events, so nothing waits real seconds.
class EventClock {
  public:
    virtual ~EventClock() = default;
    // Milliseconds since some fixed start; wraps at 2^32 like the system tick count.
    virtual std::uint32_t tickCount() = 0;
    // maxMs == 0: handles the pending events and returns. Otherwise handles events, sleeping
    // while there are none, and returns once events were handled and either wake() was called
    // or no more are waiting, or when maxMs have passed. Never spins.
    virtual void waitForEvents(std::uint32_t maxMs) = 0;
    // Ends a wait in progress early (called when an acknowledgement arrives).
    virtual void wake() {}
};

// The clock in use; SetEventClock(nullptr) goes back to the Qt event loop.
EventClock& CurrentEventClock();
void SetEventClock(EventClock* clock);

// How long WaitAck waits for an acknowledgement.
inline constexpr std::uint32_t AckTimeoutMs = 5000;

// Returns after at least Milliseconds, handling events while it waits. Delay(0) returns at once.
void Delay(std::uint32_t Milliseconds);

// True when the last frame was acknowledged within AckTimeoutMs, or at once in offline mode.
bool WaitAck();

// --- Helpers ------------------------------------------------------------------------------------

// Field Index (from 0) of a comma-separated text. Only commas separate (blanks belong to the
// fields); a field in double quotes loses them and may hold commas ("" inside stands for ").
// An index past the last field gives an empty field.
void GetField(const QString& S, std::uint8_t Index, QString& Result);
QString GetField(const QString& S, std::uint8_t Index);

// The show-style byte of a program item's payload.
std::int32_t MapShowStyle(TProgram Kind, std::int32_t Style);

// The code for a speed level (which 0: 7, 5, 3, 2, 1) or a stay level (which 1: 1, 3, 5, 7, 9).
// Levels outside 1..5 are taken as the nearest of them (a fresh item has level 0).
std::int32_t MapSpeedDelay(std::uint8_t which, std::int32_t level);
