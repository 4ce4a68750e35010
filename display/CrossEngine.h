// The cross display engine: the state, content rendering, band movement and show-style steps of
// the simulated LED cross, painting into a picture of its own. No widget, timer or wall clock is
// used here: the owner runs the step timer and passes ticks in, and the time comes from a clock.
#pragma once

#include "CrossClock.h"
#include "ProgramTypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The step timer as the engine sees it. The owner mirrors Enabled and Interval onto a real timer
// and calls StepTimerTick at each tick; Tag holds the blink phase of style 2.
struct TStepTimer {
    bool Enabled = false;
    std::uint32_t Interval = 1000;
    std::int32_t Tag = 0;
};

class CrossEngine {
  public:
    using ReportHandler = std::function<void(CrossEngine& Sender, bool State)>;
    using TimerHandler = std::function<void(const TStepTimer& Timer)>;

    // Size of the picture when it is first drawn; it keeps this size when the module width shrinks.
    static constexpr int InitialPictureSize = 288;

    explicit CrossEngine(CrossClock& clock);
    CrossEngine(const CrossEngine&) = delete;
    CrossEngine& operator=(const CrossEngine&) = delete;

    // ---- Properties (setters with the effects the component's owners rely on) ----
    TColor BackGroundColor() const { return FBackGroundColor; }
    void SetBackGroundColor(TColor v) { FBackGroundColor = v; }
    TColor MiniCrossColor() const { return FMiniCrossColor; }
    void SetMiniCrossColor(TColor v);
    bool MiniCrossVisible() const { return FMiniCrossVisible; }
    void SetMiniCrossVisible(bool v);
    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor v) { FTextColor = v; }
    TColor CornerColor() const { return FCornerColor; }
    void SetCornerColor(TColor v);
    std::uint16_t ModeWidth() const { return FModeWidth; }
    void SetModeWidth(std::uint16_t v);
    std::uint16_t DotRadius() const { return FDotRadius; }
    void SetDotRadius(std::uint16_t v) { FDotRadius = v; }
    std::uint16_t CircleCentreBetween() const { return FCircleCentreBetween; }
    void SetCircleCentreBetween(std::uint16_t v) { FCircleCentreBetween = v; }
    TProgram ProgramStyle() const { return FProgramStyle; }
    void SetProgramStyle(TProgram v) { FProgramStyle = v; }
    QString ProgramName() const { return FProgramName; }
    void SetProgramName(const QString& v) { FProgramName = v; }
    TProgramFontSizeAAA ProgramFontSize() const { return FProgramFontSize; }
    void SetProgramFontSize(TProgramFontSizeAAA v) { FProgramFontSize = v; }
    bool ProgramReversed() const { return FProgramReversed; }
    void SetProgramReversed(bool v) { FProgramReversed = v; }
    std::int32_t ProramShowStyle() const { return FProramShowStyle; }
    void SetProramShowStyle(std::int32_t v) { FProramShowStyle = v; }
    std::uint8_t ProgramSpeed() const { return FProgramSpeed; }
    void SetProgramSpeed(std::uint8_t v) { FProgramSpeed = v; }
    std::uint8_t ProgramDelay() const { return FProgramDelay; }
    void SetProgramDelay(std::uint8_t v) { FProgramDelay = v; }
    QString ProgramContent() const { return FProgramContent; }
    void SetProgramContent(const QString& v) { FProgramContent = v; }
    bool Start() const { return FStart; }
    void SetStart(bool v);
    bool Stop() const { return FStop; }
    void SetStop(bool v);

    // Raised with State True at the end of each cycle of the item.
    void SetOnReceiveState(ReportHandler handler) { FOnReceiveState = std::move(handler); }
    // Told whenever the step timer is switched or its interval changes.
    void SetOnTimerChanged(TimerHandler handler) { onTimerChanged_ = std::move(handler); }

    // The OnTimer handler of the step timer: one step of the item, then the mini cross.
    void StepTimerTick();

    // ---- Drawing ----
    void DrawCrossBackground();
    void DrawMiniCross();
    void DrawStaticBand(std::int32_t ContentWidth);
    void DrawStaticBandClamped(std::int32_t ContentWidth);

    // ---- The picture: pixels 0xFFRRGGBB, row after row ----
    int Width() const { return FWidth; } // the control's width and height, 12N
    int PictureWidth() const { return pictureWidth_; }
    int PictureHeight() const { return pictureHeight_; }
    const std::uint32_t* Pixels() const { return picture_.data(); }
    std::uint32_t PixelAt(int x, int y) const;
    // TColor holds red in its lowest byte; the picture holds 0xAARRGGBB.
    static constexpr std::uint32_t ToRgb32(TColor c) {
        return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }

    const TStepTimer& StepTimer() const { return FSteptime; }

    // ---- Play state, open for the widget and for inspection ----
    std::int32_t TimeDisplay_StayTime = 0;
    std::uint8_t TimeDisplay_Flag = 0;
    std::uint32_t TimeDisplay_start = 0; // unsigned: elapsed time wraps without overflow
    std::uint32_t TimeDisplay_End = 0;
    std::int32_t TimeDisplay_Sum = 0;
    bool TimeDisplay_isbool = true;
    bool TimeDisplay_loop = false;
    TMyArray MyArray;
    TMyArray pingmu;
    std::int32_t longTextShow = 0;
    std::int32_t flagTextShow = 0;
    std::int32_t FlagTimeLenghth = 0;

    // Grid and character-window values; each engine keeps its own.
    std::uint16_t GridColumns = 0;
    std::uint16_t GridRows = 0;
    std::uint16_t MidFirst = 0;
    std::uint16_t MidLast = 0;
    std::uint8_t CharCellWidth = 0;
    std::int32_t CharWindowFrom = 0;
    std::int32_t CharWindowTo = 0;

    // One move of the band buffer (exposed for tests of the movement rules).
    void ShiftBand(std::int32_t Position, std::int32_t Mode, std::int32_t Style);

    // The character cell of a kind for the current module width and text size.
    struct CharCell {
        std::uint8_t CellWidth = 0;
        std::uint8_t CellHeight = 0;
        std::int32_t TopRow = 0;
        std::int32_t BottomRow = -1;
    };
    CharCell GetCharCell(TProgram kind) const;

    // Renderers: build the kind's content text, fill MyArray and pingmu, set longTextShow and
    // repaint the background; the text shown is returned.
    QString RenderTime(const CharCell& cell);
    QString RenderDate(const CharCell& cell);
    QString RenderTemperature(const CharCell& cell);
    QString RenderText(const CharCell& cell);

  private:
    // Setup
    void InitCrossLed(std::uint16_t modeWidth);
    void ApplyModeWidth(std::uint16_t modeWidth);
    void ResetDisplay();

    // Start and step routines per kind
    void StartTime();
    void StartTemperature();
    void StartDate();
    void StartText();
    void StartTimeOrTemperature(bool temperature);
    void StepTime();
    void StepTemperature();
    void StepDate();
    void StepText();
    void StepItem(TProgram kind);

    // Helpers of the steps
    void MovingPreparation(std::int32_t contentWidth);
    void StartStepTimer(std::uint32_t interval);
    void StopStepTimer();
    bool StayTimePassed();
    void Report();
    bool RepaintBandFromBuffer(int style);
    void StepBlink(TProgram kind);
    void StepMoving(TProgram kind, int style);
    void StepCharWindows(TProgram kind, int style);
    void StepReveal();
    void StepFade();
    void NextCharWindow(TProgram kind, int style);
    void FirstCharWindow(TProgram kind, int style);
    TColor FadedColor(std::int32_t amount) const;

    // Rendering helpers
    QString RenderContent(TProgram kind, QString text, const CharCell& cell);
    void AllocateContent(std::size_t columns);
    std::uint8_t ContentAt(long long r, long long c) const; // 0 outside the matrix
    std::uint8_t BufferAt(long long r, long long c) const;  // 0 outside the buffer

    // Painting primitives, clipped to the picture
    void FillRect(long long left, long long top, long long right, long long bottom, TColor color);
    void FillDot(long long left, long long top, long long right, long long bottom, TColor color);
    void DrawBackgroundDot(std::int32_t c, std::int32_t r, TColor color);
    void DrawContentDot(std::int32_t c, std::int32_t j, TColor color);
    TColor LitColor(bool value) const;

    // ShiftBand helpers; all sources come from the snapshot taken at the start of the call.
    // Rows ra..rb and columns ca..cb (both ends included), clipped to the buffer.
    void MoveBlock(long long ra, long long rb, long long ca, long long cb, int dr, int dc);
    void ContentRow(long long r, long long ca, long long cb, long long contentRow, long long dc);
    void ContentColumn(long long ra, long long rb, long long c, long long contentColumn);
    void ZeroBlock(long long ra, long long rb, long long ca, long long cb);
    std::uint8_t OldAt(long long r, long long c) const;

    CrossClock& clock_;

    std::uint16_t FCircleCentreBetween = 4;
    TColor FTextColor = clLime;
    TColor FMiniCrossColor = clLime;
    std::uint16_t FModeWidth = 24;
    std::uint16_t FDotRadius = 1;
    TColor FCornerColor = clWhite;
    TColor FBackGroundColor = clBlack;
    TProgram FProgramStyle = TProgram::TNone;
    QString FProgramName = QStringLiteral("None");
    bool FMiniCrossVisible = true;
    bool FProgramReversed = false;
    std::int32_t FProramShowStyle = -1;
    std::uint8_t FProgramSpeed = 0;
    std::uint8_t FProgramDelay = 0;
    QString FProgramContent;
    TStepTimer FSteptime;
    bool FStart = false;
    TProgramFontSizeAAA FProgramFontSize = TProgramFontSizeAAA::mbsmall;
    ReportHandler FOnReceiveState;
    bool FStop = true;

    TimerHandler onTimerChanged_;
    int FWidth = InitialPictureSize;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    std::vector<std::uint32_t> picture_;
    std::vector<std::uint8_t> snapshot_; // pingmu as it was before the current ShiftBand
    int snapshotRows_ = 0;
    int snapshotCols_ = 0;
};
