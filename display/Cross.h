// TCrossLed: the on-screen LED cross. A thin widget around CrossEngine that owns the step timer,
// shows the engine's picture and passes the end-of-cycle reports on.
#pragma once

#include "CrossEngine.h"
#include "ProgramTypes.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <memory>

class QTimer;

class TCrossLed : public QWidget {
    Q_OBJECT
  public:
    explicit TCrossLed(QWidget* parent = nullptr);
    // With a clock of the caller's (tests); the clock must outlive the component.
    TCrossLed(QWidget* parent, CrossClock& clock);
    ~TCrossLed() override;

    TColor BackGroundColor() const { return engine_.BackGroundColor(); }
    void SetBackGroundColor(TColor v);
    TColor MiniCrossColor() const { return engine_.MiniCrossColor(); }
    void SetMiniCrossColor(TColor v);
    bool MiniCrossVisible() const { return engine_.MiniCrossVisible(); }
    void SetMiniCrossVisible(bool v);
    TColor TextColor() const { return engine_.TextColor(); }
    void SetTextColor(TColor v);
    TColor CornerColor() const { return engine_.CornerColor(); }
    void SetCornerColor(TColor v);
    std::uint16_t ModeWidth() const { return engine_.ModeWidth(); }
    void SetModeWidth(std::uint16_t v);
    std::uint16_t DotRadius() const { return engine_.DotRadius(); }
    void SetDotRadius(std::uint16_t v);
    std::uint16_t CircleCentreBetween() const { return engine_.CircleCentreBetween(); }
    void SetCircleCentreBetween(std::uint16_t v);
    TProgram ProgramStyle() const { return engine_.ProgramStyle(); }
    void SetProgramStyle(TProgram v);
    QString ProgramName() const { return engine_.ProgramName(); }
    void SetProgramName(const QString& v);
    QFont ProgramCrossFont() const { return FProgramCrossFont; }
    // Copies the given font's attributes into the component's own font; nothing draws with it.
    void SetProgramCrossFont(const QFont& v);
    TProgramFontSizeAAA ProgramFontSize() const { return engine_.ProgramFontSize(); }
    void SetProgramFontSize(TProgramFontSizeAAA v);
    bool ProgramReversed() const { return engine_.ProgramReversed(); }
    void SetProgramReversed(bool v);
    std::int32_t ProramShowStyle() const { return engine_.ProramShowStyle(); }
    void SetProramShowStyle(std::int32_t v);
    std::uint8_t ProgramSpeed() const { return engine_.ProgramSpeed(); }
    void SetProgramSpeed(std::uint8_t v);
    std::uint8_t ProgramDelay() const { return engine_.ProgramDelay(); }
    void SetProgramDelay(std::uint8_t v);
    QString ProgramContent() const { return engine_.ProgramContent(); }
    void SetProgramContent(const QString& v);
    bool Start() const { return engine_.Start(); }
    void SetStart(bool v);
    bool Stop() const { return engine_.Stop(); }
    void SetStop(bool v);

    // The handler of OnReceiveState; the signal of the same name is raised as well.
    void SetOnReceiveState(TReceiveEvent handler) { FOnReceiveState = std::move(handler); }

    // The picture as shown: its top-left 12N x 12N pixels.
    QImage Picture() const;
    const CrossEngine& Engine() const { return engine_; }
    const QTimer& StepTimer() const { return *FSteptime; }
    // One tick of the step timer, as the timer delivers it.
    void StepTimerTick();

  signals:
    void OnReceiveState(QObject* Sender, bool State);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TCrossLed(QWidget* parent, CrossClock* clock);
    void FitToModeWidth();

    std::unique_ptr<CrossClock> ownClock_;
    CrossEngine engine_;
    QTimer* FSteptime = nullptr;
    TReceiveEvent FOnReceiveState;
    QFont FProgramCrossFont;
    QImage shown_; // wraps the engine's pixels without copying them
};
