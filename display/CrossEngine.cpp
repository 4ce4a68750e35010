// The cross display engine: geometry and painting, content rendering, band movement and the
// show-style steps.
#include "CrossEngine.h"

#include "FontLib.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using ll = long long;

// Counters advance with wrap-around instead of signed overflow, however long an item plays.
std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    // Unsigned addition is defined modulo 2^32, so 2147483647 + 1 gives -2147483648 instead of
    // undefined behaviour.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// These styles share StepMoving, with one position counter and one hold in the middle. Styles 13
// to 16 have step routines of their own.
bool isMovingStyle(int style) {
    return (style >= 3 && style <= 12) || style == 17;
}

} // namespace

// ======================================================================================
// Construction and properties
// ======================================================================================

CrossEngine::CrossEngine(CrossClock& clock) : clock_(clock) {
    // Must come before the picture is allocated, as it sets the width and the background colour
    // used below. For 24 it gives a grid of 72 x 72 dots, middle columns 24 to 47 and a width of
    // 288 pixels.
    InitCrossLed(24);
    // The picture is made at the size the component has when it is first drawn.
    pictureWidth_ = FWidth;
    pictureHeight_ = FWidth;
    picture_.assign(static_cast<std::size_t>(pictureWidth_) * static_cast<std::size_t>(pictureHeight_),
                    ToRgb32(FBackGroundColor));
    // Fills picture_ directly, so it has to follow the assign() above.
    DrawCrossBackground();
    FSteptime = TStepTimer{false, 1000, 0};
}

void CrossEngine::InitCrossLed(std::uint16_t modeWidth) {
    // Clearing the start flag first makes ResetDisplay return at once, here and in SetStop below.
    // Neither call then draws or touches the timer while the object is still being set up.
    SetStart(false);
    SetStop(true);
    FModeWidth = modeWidth;
    FBackGroundColor = clBlack;
    FMiniCrossColor = clLime;
    FTextColor = clLime;
    FCornerColor = clWhite;
    FDotRadius = 1;
    FCircleCentreBetween = 4;
    GridColumns = static_cast<std::uint16_t>(3 * modeWidth);
    GridRows = static_cast<std::uint16_t>(3 * modeWidth);
    MidFirst = modeWidth;
    MidLast = static_cast<std::uint16_t>(2 * modeWidth - 1);
    FWidth = 12 * modeWidth;
    FProgramStyle = TProgram::TNone;
    FProgramName = QStringLiteral("None");
    FMiniCrossVisible = true;
    FProgramReversed = false;
    FProramShowStyle = -1;
    FProgramSpeed = 0;
    FProgramDelay = 0;
    FProgramContent.clear();
    FProgramFontSize = TProgramFontSizeAAA::mbsmall;
}

// SetModeWidth stores FModeWidth before calling this, because the dot pitch divides by it. The
// four colours go back to their defaults, so a caller that wants its own colours has to set them
// after the width.
void CrossEngine::ApplyModeWidth(std::uint16_t modeWidth) {
    // 12N / 3 / N pixels, that is 4 for every width.
    FCircleCentreBetween =
        FModeWidth == 0 ? 4 : static_cast<std::uint16_t>(std::lround(12.0 * modeWidth / 3.0 / FModeWidth));
    FDotRadius = 1;
    FBackGroundColor = clBlack;
    FMiniCrossColor = clLime;
    FTextColor = clLime;
    FCornerColor = clWhite;
    GridColumns = static_cast<std::uint16_t>(3 * modeWidth);
    GridRows = static_cast<std::uint16_t>(3 * modeWidth);
    MidFirst = modeWidth;
    MidLast = static_cast<std::uint16_t>(2 * modeWidth - 1);
    FWidth = 12 * modeWidth;
}

void CrossEngine::SetMiniCrossColor(TColor v) {
    FMiniCrossColor = v;
    DrawMiniCross();
}

void CrossEngine::SetMiniCrossVisible(bool v) {
    FMiniCrossVisible = v;
    DrawMiniCross();
}

void CrossEngine::SetCornerColor(TColor v) {
    FCornerColor = v;
    DrawCrossBackground();
}

// The picture keeps the size it was allocated with, and FillRect clips whatever falls outside it.
// Rendered content and the movement buffer also keep their old size until the next start, which is
// why their readers check bounds.
void CrossEngine::SetModeWidth(std::uint16_t v) {
    FModeWidth = v;
    ApplyModeWidth(v);
    DrawCrossBackground();
}

// ResetDisplay does nothing while FStart is false, so SetStart(false) just lowers the flag. It is
// SetStop(true), called while FStart is still true, that stops the timer and clears the picture.
// Setting true on a running item starts it again from the beginning.
void CrossEngine::SetStart(bool v) {
    FStart = v;
    ResetDisplay();
    if (!FStart) return;
    switch (FProgramStyle) {
    case TProgram::TTime:
        StartTime();
        break;
    case TProgram::TTem:
        StartTemperature();
        break;
    case TProgram::TDate:
        StartDate();
        break;
    case TProgram::TText1:
        StartText();
        break;
    case TProgram::TAnimation:
    case TProgram::TText2:
        break;
    case TProgram::TNone:
        ResetDisplay();
        break;
    }
}

void CrossEngine::SetStop(bool v) {
    FStop = v;
    if (v) ResetDisplay();
}

// Brings the counters shared by the step routines back to a known state, so that a new item does
// not inherit the phase of the last one. The content and the buffer may be left empty, as
// ContentAt and BufferAt read 0 from them.
void CrossEngine::ResetDisplay() {
    if (!FStart) return;
    longTextShow = 0;
    flagTextShow = 0;
    FlagTimeLenghth = 0;
    TimeDisplay_StayTime = 0;
    TimeDisplay_Flag = 0;
    TimeDisplay_start = 0;
    TimeDisplay_End = 0;
    TimeDisplay_Sum = 0;
    TimeDisplay_isbool = true;
    TimeDisplay_loop = false;
    StopStepTimer();
    DrawCrossBackground();
    MyArray.clear();
    pingmu.clear();
}

void CrossEngine::StepTimerTick() {
    switch (FProgramStyle) {
    case TProgram::TTime:
        StepTime();
        break;
    case TProgram::TTem:
        StepTemperature();
        break;
    case TProgram::TDate:
        StepDate();
        break;
    case TProgram::TText1:
        StepText();
        break;
    default:
        break;
    }
    // Comes after the step because DrawCrossBackground, which a step or a handler restarting the
    // item may call, paints over the two arms holding the mini cross. A start does not draw it, so
    // after a start it first appears with this call.
    DrawMiniCross();
}

// ======================================================================================
// Painting
// ======================================================================================

std::uint32_t CrossEngine::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= pictureWidth_ || y >= pictureHeight_) return 0;
    return picture_[static_cast<std::size_t>(y) * pictureWidth_ + x];
}

// The right and bottom edges are exclusive. The rectangle is clipped to the picture, so callers
// may pass coordinates outside it: columns -1 to 2 become 0 to 2, and a rectangle wholly outside
// draws nothing.
void CrossEngine::FillRect(ll left, ll top, ll right, ll bottom, TColor color) {
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > pictureWidth_) right = pictureWidth_;
    if (bottom > pictureHeight_) bottom = pictureHeight_;
    if (left >= right || top >= bottom) return;
    const std::uint32_t px = ToRgb32(color);
    // Rows follow each other without padding, so the pixel at (left, top) is top * pictureWidth_ +
    // left.
    std::uint32_t* first = picture_.data() + top * pictureWidth_ + left;
    const ll width = right - left;
    if (width < 32) {
        // Dot squares: a few pixels a row.
        for (std::uint32_t* row = first; top < bottom; ++top, row += pictureWidth_)
            for (ll x = 0; x < width; ++x)
                row[x] = px;
        return;
    }
    // The first row must be complete before the copies below, since they take it as their source.
    for (ll x = 0; x < width; ++x)
        first[x] = px;
    // Wide fills copy the first row into the others.
    std::uint32_t* row = first;
    for (ll y = top + 1; y < bottom; ++y) {
        row += pictureWidth_;
        std::memcpy(row, first, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    }
}

void CrossEngine::FillDot(ll left, ll top, ll right, ll bottom, TColor color) {
    // The usual dot, 3 x 3 pixels wholly inside the picture, is written directly; every step
    // paints hundreds of them.
    if (right - left == 3 && bottom - top == 3 && left >= 0 && top >= 0 && right <= pictureWidth_ &&
        bottom <= pictureHeight_) {
        const std::uint32_t px = ToRgb32(color);
        std::uint32_t* p = picture_.data() + top * pictureWidth_ + left;
        p[0] = p[1] = p[2] = px;
        p += pictureWidth_;
        p[0] = p[1] = p[2] = px;
        p += pictureWidth_;
        p[0] = p[1] = p[2] = px;
        return;
    }
    FillRect(left, top, right, bottom, color);
}

// With pitch 4 and radius 1, dot (c, r) covers x from 4c + 1 to 4c + 3 and y from 4r to 4r + 2.
// One column and one row of its 4 x 4 cell stay free as the gap. Dot (2, 0) covers x 9 to 11 and y
// 0 to 2.
void CrossEngine::DrawBackgroundDot(std::int32_t c, std::int32_t r, TColor color) {
    const ll ccb = FCircleCentreBetween;
    const ll rad = FDotRadius;
    FillDot(ccb * c + 2 - rad, ccb * r + 1 - rad, ccb * c + 3 + rad, ccb * r + 2 + rad, color);
}

// Row j counts from the top of the middle band, so the mode width is added to it. With the
// standard pitch and radius this is the same square as DrawBackgroundDot(c, N + j), and bands
// drawn by either method line up.
void CrossEngine::DrawContentDot(std::int32_t c, std::int32_t j, TColor color) {
    const ll ccb = FCircleCentreBetween;
    const ll rad = FDotRadius;
    const ll top = ccb * (static_cast<ll>(FModeWidth) + j);
    FillDot(ccb * c + 1, top, ccb * c + 2 * rad + 2, top + 2 * rad + 1, color);
}

// The comparison acts as an exclusive or. Normally a set dot gets the text colour; when reversed,
// a clear dot gets it. Blank margins therefore also go through LitColor(false), or a reversed band
// would have dark edges.
TColor CrossEngine::LitColor(bool value) const {
    return (value != FProgramReversed) ? FTextColor : FBackGroundColor;
}

void CrossEngine::DrawCrossBackground() {
    FillRect(0, 0, pictureWidth_, pictureHeight_, FBackGroundColor);
    // One arm of the cross is a third of the width, 96 of 288 pixels at N = 24. The four corner
    // squares are painted over the full background, so whatever was in the band and the arms is
    // gone after this call.
    const ll s = FWidth / 3;
    FillRect(0, 0, s, s, FCornerColor);
    FillRect(2 * s, 0, 3 * s, s, FCornerColor);
    FillRect(0, 2 * s, s, 3 * s, FCornerColor);
    FillRect(2 * s, 2 * s, 3 * s, 3 * s, FCornerColor);
    // With the standard geometry (pitch 4, radius 1, a picture 12N wide) every dot square lies
    // inside its own 4 x 4 cell, whose colour the fills above already gave it: the dots would
    // change no pixel. Any other geometry paints them one by one.
    if (FCircleCentreBetween == 4 && FDotRadius == 1 && FWidth == 12 * FModeWidth &&
        GridColumns == 3 * FModeWidth && GridRows == 3 * FModeWidth && MidFirst == FModeWidth &&
        MidLast == 2 * FModeWidth - 1) {
        return;
    }
    // A dot belongs to a corner when both its column and its row lie outside the middle third. At
    // N = 8 the middle is 8 to 15, so dot (0, 0) is a corner dot and dot (0, 8) is part of the
    // band.
    const auto outside = [this](int v) { return v < MidFirst || v > MidLast; };
    for (int c = 0; c < GridColumns; ++c) {
        for (int r = 0; r < GridRows; ++r) {
            DrawBackgroundDot(c, r, outside(c) && outside(r) ? FCornerColor : FBackGroundColor);
        }
    }
}

// Here j is the column and i the row inside the arm. The same picture goes into the top arm and,
// 2N rows lower, into the bottom arm: at N = 8, columns 8 to 15 of rows 0 to 7 and 16 to 23.
void CrossEngine::DrawMiniCross() {
    const int n = FModeWidth;
    const bool picture = FontLib::HasMiniCross(n);
    for (int j = n; j < 2 * n; ++j) {
        for (int i = 0; i < n; ++i) {
            // A set picture bit is an unlit dot; an invisible mini cross is all set bits; a width
            // without a picture has none set.
            bool bitSet = true;
            if (FMiniCrossVisible) bitSet = picture && !FontLib::MiniCrossDot(n, i, j - n);
            const TColor color = (bitSet != FProgramReversed) ? FBackGroundColor : FMiniCrossColor;
            DrawBackgroundDot(j, i, color);
            DrawBackgroundDot(j, 2 * n + i, color);
        }
    }
}

// Centres the content in the band. At N = 16 a time of five 8-column cells is 40 wide, so the
// offset is 4 and columns 4 to 43 show it. At N = 8 the width 25 gives (24 - 25) / 2, which
// truncates to 0.
void CrossEngine::DrawStaticBand(std::int32_t ContentWidth) {
    const int n = FModeWidth;
    const std::int32_t off = (static_cast<std::int32_t>(GridColumns) - ContentWidth) / 2;
    for (int c = 0; c < 3 * n; ++c) {
        for (int j = 0; j < n; ++j) {
            TColor color;
            if (off <= c && c <= GridColumns - 1 - off) {
                color = LitColor(ContentAt(j, static_cast<ll>(c) - off) != 0);
            } else {
                color = LitColor(false);
            }
            DrawContentDot(c, j, color);
        }
    }
}

// A text wider than the band would get a negative offset and show its middle. Clamped, it shows
// its beginning: at N = 16 a width of 80 becomes 48 and the offset 0 instead of -16.
void CrossEngine::DrawStaticBandClamped(std::int32_t ContentWidth) {
    DrawStaticBand(std::min<std::int32_t>(ContentWidth, GridColumns));
}

// ======================================================================================
// Content rendering
// ======================================================================================

CrossEngine::CharCell CrossEngine::GetCharCell(TProgram kind) const {
    CharCell cell; // other widths: an empty cell, so no content is built
    const bool big = FProgramFontSize == TProgramFontSizeAAA::mbbig;
    if (FModeWidth == 8) {
        const bool timeOrDate = kind == TProgram::TTime || kind == TProgram::TDate;
        // Five cells of 5 columns make 25 for a time such as "12:30". RenderContent drops one of
        // them, so the text fills the 24 columns of the band exactly.
        cell.CellWidth = (timeOrDate && !big) ? 5 : 6;
        cell.CellHeight = 8;
        cell.TopRow = 0;
        cell.BottomRow = 7;
    } else if (FModeWidth == 16) {
        switch (FProgramFontSize) {
        case TProgramFontSizeAAA::mbsmall:
            cell.CellWidth = 8;
            cell.CellHeight = 8;
            break;
        case TProgramFontSizeAAA::mbmid:
            cell.CellWidth = 8;
            cell.CellHeight = 16;
            break;
        case TProgramFontSizeAAA::mbbig:
            cell.CellWidth = 16;
            cell.CellHeight = 16;
            break;
        }
        // Small glyphs sit in rows 4 to 11 of the 16. Mid glyphs start at row 1, so their
        // BottomRow of 16 lies past the band and the last of their 16 glyph rows is not drawn.
        cell.TopRow = (16 - cell.CellHeight) / 2 + (FProgramFontSize == TProgramFontSizeAAA::mbmid ? 1 : 0);
        cell.BottomRow = cell.TopRow + cell.CellHeight - 1;
    }
    return cell;
}

// Positions outside the content read as an unlit dot. The movement code relies on this: it lets
// columns run below 0 or past the end of the text and gets blanks, without limits of its own.
std::uint8_t CrossEngine::ContentAt(ll r, ll c) const {
    if (r < 0 || c < 0 || r >= static_cast<ll>(MyArray.size())) return 0;
    const auto& row = MyArray[static_cast<std::size_t>(r)];
    return c < static_cast<ll>(row.size()) ? row[static_cast<std::size_t>(c)] : 0;
}

std::uint8_t CrossEngine::BufferAt(ll r, ll c) const {
    if (r < 0 || c < 0 || r >= static_cast<ll>(pingmu.size())) return 0;
    const auto& row = pingmu[static_cast<std::size_t>(r)];
    return c < static_cast<ll>(row.size()) ? row[static_cast<std::size_t>(c)] : 0;
}

void CrossEngine::AllocateContent(std::size_t columns) {
    MyArray.assign(FModeWidth, std::vector<std::uint8_t>(columns, 0));
}

namespace {

QString twoDigits(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

QString CrossEngine::RenderTime(const CharCell& cell) {
    const CrossLocalTime now = clock_.LocalNow();
    const QString text = twoDigits(now.Hour) + clock_.TimeSeparator() + twoDigits(now.Minute);
    return RenderContent(TProgram::TTime, text, cell);
}

QString CrossEngine::RenderDate(const CharCell& cell) {
    const CrossLocalTime now = clock_.LocalNow();
    const QChar sep = clock_.DateSeparator();
    QString text = twoDigits(now.Day) + sep + twoDigits(now.Month);
    // Just the big size carries the year, which makes the text ten characters instead of five.
    if (FProgramFontSize == TProgramFontSizeAAA::mbbig) {
        text += sep + QStringLiteral("%1").arg(now.Year, 4, 10, QLatin1Char('0'));
    }
    return RenderContent(TProgram::TDate, text, cell);
}

QString CrossEngine::RenderTemperature(const CharCell& cell) {
    // The preview always shows 25 degrees.
    return RenderContent(TProgram::TTem, QStringLiteral("25*C"), cell);
}

QString CrossEngine::RenderText(const CharCell& cell) {
    QString text = FProgramContent;
    if (text.isEmpty()) text = QStringLiteral(" ");
    // The band shows a single line, so line breaks are dropped and the parts join directly.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return RenderContent(TProgram::TText1, text, cell);
}

// Turns the text into one byte per dot in MyArray, sets up a blank movement buffer and sets
// longTextShow, the length the scroll styles count against. The start routines call it before
// their style switch because some styles replace longTextShow. Returns the text as drawn, from
// which the callers compute the width.
QString CrossEngine::RenderContent(TProgram kind, QString text, const CharCell& cell) {
    MyArray.clear();
    const std::size_t w = cell.CellWidth;
    const std::size_t len = static_cast<std::size_t>(text.size());
    bool wider = false;
    if (kind == TProgram::TTime) wider = text.contains(QLatin1Char(':'));
    if (kind == TProgram::TDate) wider = text.contains(QLatin1Char('/'));
    // Allocates twice the columns needed or more and leaves the surplus 0. A time "12:30" with
    // cells of 5 gets 2 * 5 * 6 = 60 columns, of which 25 are drawn.
    AllocateContent(2 * w * (wider ? len + 1 : len));
    // Has to follow the separator test above, which looks at the text as it came in. The swap
    // keeps the length, so the allocation still fits.
    text.replace(QLatin1Char('-'), QLatin1Char('/'));

    const int n = FModeWidth;
    if (n != 8 && n != 16) return text;
    // The buffer is larger than the band, which takes its first n rows and 3n columns. At N = 8 it
    // has 24 rows and 48 columns. The diagonal styles use the extra room to hold dots beyond the
    // right edge until they move into view.
    pingmu.assign(3 * n, std::vector<std::uint8_t>(6 * n, 0));

    const bool big = FProgramFontSize == TProgramFontSizeAAA::mbbig;
    const bool timeOrDate = kind == TProgram::TTime || kind == TProgram::TDate;
    // At N = 8 the narrow time and date drop the blank column before the minutes or month.
    const bool shiftLeft = n == 8 && timeOrDate && !big;
    const std::size_t columns = w * len;
    for (int r = 0; r < n; ++r) {
        auto& row = MyArray[static_cast<std::size_t>(r)];
        for (std::size_t x = 0; x < columns; ++x) {
            if (r < cell.TopRow || r > cell.BottomRow) {
                row[x] = 0;
                continue;
            }
            // With cells of 5 columns, x = 13 is column 3 of character 2.
            const std::size_t k = x / w; // character index from 0
            const int b = static_cast<int>(x % w);
            const int g = r - cell.TopRow;
            const std::uint32_t code = text.at(static_cast<qsizetype>(k)).unicode();
            bool lit = false;
            if (n == 8) {
                // The third and fourth characters of the temperature, "*" and "C", are taken from
                // the degree glyphs, as their parts 0 and 1.
                if (kind == TProgram::TTem && (k == 2 || k == 3)) {
                    lit = FontLib::DegreeDot(static_cast<int>(k) - 2, g, b);
                } else {
                    lit = FontLib::Narrow8Dot(code, g, b);
                }
            } else {
                switch (FProgramFontSize) {
                case TProgramFontSizeAAA::mbsmall:
                    lit = FontLib::Font8x8Dot(code, g, b);
                    break;
                case TProgramFontSizeAAA::mbmid:
                    lit = FontLib::Font8x16Dot(code, g, b);
                    break;
                case TProgramFontSizeAAA::mbbig:
                    lit = FontLib::Digits16Dot(code, g, b);
                    break;
                }
            }
            // From the fourth character on, columns move one to the left: x = 15 lands on 14 and
            // overwrites the last column of the separator. This works because x runs upward, so
            // column 14 has already been written. Column 24 stays 0 and the text ends at 23.
            const std::size_t dest = (shiftLeft && k >= 3) ? x - 1 : x;
            row[dest] = lit ? 1 : 0;
        }
    }
    // The narrow time and date are 25 columns less the dropped one, and the temperature is 4 cells
    // of 6, so each fills the 24-column band.
    if (n == 8 && ((timeOrDate && !big) || kind == TProgram::TTem)) {
        longTextShow = 24;
    } else {
        longTextShow = static_cast<std::int32_t>(columns);
    }
    DrawCrossBackground();
    return text;
}

// ======================================================================================
// Start routines
// ======================================================================================

void CrossEngine::StartStepTimer(std::uint32_t interval) {
    // A timer of 0 ms would spin; such an item simply does not step.
    FSteptime.Enabled = false;
    // The callback is told the final state once, with the interval already set. Callers pass the
    // speed times a factor: speed 10 gives 190 ms with factor 19 and 50 ms with factor 5. Speed 0
    // gives interval 0, so a static band stays up but no steps follow.
    FSteptime.Interval = interval;
    FSteptime.Enabled = interval > 0;
    if (onTimerChanged_) onTimerChanged_(FSteptime);
}

void CrossEngine::StopStepTimer() {
    FSteptime.Enabled = false;
    if (onTimerChanged_) onTimerChanged_(FSteptime);
}

// Sets the state the moving styles share. TimeDisplay_Flag is their phase: 0 while entering, 1
// while holding, 2 once the hold is over. The start tick stays 0 here because the hold takes its
// own when it begins. A delay of 3 holds for 6000 ms.
void CrossEngine::MovingPreparation(std::int32_t contentWidth) {
    TimeDisplay_StayTime = FProgramDelay * 2000;
    TimeDisplay_Flag = 0;
    TimeDisplay_start = 0;
    FlagTimeLenghth = contentWidth;
    FSteptime.Tag = 0;
}

void CrossEngine::StartTime() {
    StartTimeOrTemperature(false);
}
void CrossEngine::StartTemperature() {
    StartTimeOrTemperature(true);
}

void CrossEngine::StartTimeOrTemperature(bool temperature) {
    StopStepTimer();
    TimeDisplay_loop = false;
    const TProgram kind = temperature ? TProgram::TTem : TProgram::TTime;
    const CharCell cell = GetCharCell(kind);
    const QString text = temperature ? RenderTemperature(cell) : RenderTime(cell);
    CharCellWidth = cell.CellWidth;
    const std::int32_t w = cell.CellWidth * static_cast<std::int32_t>(text.size());
    const std::uint32_t speed = FProgramSpeed;
    const bool n16 = FModeWidth == 16;

    if (FProgramFontSize == TProgramFontSizeAAA::mbbig) {
        // Only the timing is prepared; the steps run on what the reset and the renderer left.
        // The temperature keeps its stay time too, as the time does.
        StartStepTimer(speed * 19);
        TimeDisplay_StayTime = FProgramDelay * 2000;
        TimeDisplay_start = clock_.TickCount();
        return;
    }

    flagTextShow = 0;
    const int style = FProramShowStyle;
    switch (style) {
    // The band is drawn here and not by the ticks, which for this style just watch the stay time.
    case 1:
        DrawStaticBand(w);
        TimeDisplay_StayTime = FProgramDelay * 2000;
        TimeDisplay_start = clock_.TickCount();
        StartStepTimer(speed * 19);
        break;
    case 2:
        FlagTimeLenghth = w;
        FSteptime.Tag = 0;
        TimeDisplay_StayTime = FProgramDelay * 2000;
        TimeDisplay_start = clock_.TickCount();
        StartStepTimer(speed * 19);
        break;
    case 3:
    case 4:
        MovingPreparation(w);
        StartStepTimer(speed * 19);
        break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        MovingPreparation(w);
        // Replaces the column count left by RenderContent. Styles 5, 6 and 9 to 12 bring the
        // content in row by row, so their length is the number of band rows.
        longTextShow = n16 ? 16 : 8;
        StartStepTimer(speed * 10);
        break;
    case 13:
    case 14:
        MovingPreparation(w);
        // For the character windows this is the number of rows one window needs. TimeDisplay_Sum
        // counts the steps across the windows.
        longTextShow = n16 ? 16 : 8;
        TimeDisplay_Sum = 0;
        TimeDisplay_isbool = true;
        FirstCharWindow(kind, style);
        StartStepTimer(speed * 5);
        break;
    case 15:
        MovingPreparation(w);
        // The reveal uncovers the cells side by side, one column per step, so its length is the
        // width of one cell.
        longTextShow = n16 ? 8 : (temperature ? 6 : 5);
        TimeDisplay_isbool = true;
        StartStepTimer(speed * 19);
        break;
    case 16:
        MovingPreparation(w);
        // In the fade, TimeDisplay_Sum is the amount taken off the colour. Starting at 255, the
        // text begins dark.
        TimeDisplay_Sum = 255;
        TimeDisplay_isbool = true;
        StartStepTimer(speed * 19);
        break;
    case 17:
        MovingPreparation(w);
        longTextShow = n16 ? 48 : 24;
        StartStepTimer(speed * 5);
        break;
    default:
        break; // no such style: nothing plays and nothing is reported
    }
}

void CrossEngine::StartDate() {
    StopStepTimer();
    TimeDisplay_loop = false;
    const CharCell cell = GetCharCell(TProgram::TDate);
    const QString text = RenderDate(cell);
    CharCellWidth = cell.CellWidth;
    const std::int32_t w = cell.CellWidth * static_cast<std::int32_t>(text.size());
    const std::uint32_t speed = FProgramSpeed;
    if (FProgramFontSize == TProgramFontSizeAAA::mbbig) {
        StartStepTimer(speed * 19);
        TimeDisplay_StayTime = FProgramDelay * 2000;
        TimeDisplay_start = clock_.TickCount();
        return;
    }
    flagTextShow = 0;
    if (FProramShowStyle == 1) {
        DrawStaticBand(w);
        TimeDisplay_StayTime = FProgramDelay * 2000;
        TimeDisplay_start = clock_.TickCount();
        StartStepTimer(speed * 19);
    }
}

void CrossEngine::StartText() {
    StopStepTimer();
    TimeDisplay_loop = false;
    const CharCell cell = GetCharCell(TProgram::TText1);
    const QString text = RenderText(cell);
    CharCellWidth = cell.CellWidth;
    const std::int32_t w = cell.CellWidth * static_cast<std::int32_t>(text.size());
    const std::uint32_t speed = FProgramSpeed;
    flagTextShow = 0;
    switch (FProramShowStyle) {
    case 1:
        // A text can be wider than the band, unlike the five characters of a small or mid time, so
        // it uses the clamped drawing.
        DrawStaticBandClamped(w);
        TimeDisplay_StayTime = FProgramDelay * 2000;
        TimeDisplay_start = clock_.TickCount();
        StartStepTimer(speed * 19);
        break;
    case 2:
        FlagTimeLenghth = w;
        FSteptime.Tag = 0;
        TimeDisplay_StayTime = FProgramDelay * 2000;
        TimeDisplay_start = clock_.TickCount();
        StartStepTimer(speed * 19);
        break;
    case 3:
    case 4:
        MovingPreparation(w);
        StartStepTimer(speed * 19);
        break;
    default:
        break;
    }
}

// ======================================================================================
// Step routines
// ======================================================================================

void CrossEngine::StepTime() {
    StepItem(TProgram::TTime);
}
void CrossEngine::StepTemperature() {
    StepItem(TProgram::TTem);
}
void CrossEngine::StepDate() {
    StepItem(TProgram::TDate);
}
void CrossEngine::StepText() {
    StepItem(TProgram::TText1);
}

bool CrossEngine::StayTimePassed() {
    TimeDisplay_End = clock_.TickCount();
    // Unsigned subtraction stays right across the wrap of the tick count: a start of 4294967290
    // and an end of 10 give 16 ms.
    const std::uint32_t elapsed = TimeDisplay_End - TimeDisplay_start; // wraps like the tick count
    // A delay of 0 gives a stay time of 0, which has passed at the first check.
    return elapsed >= static_cast<std::uint32_t>(std::max<std::int32_t>(TimeDisplay_StayTime, 0));
}

void CrossEngine::Report() {
    // Always the last thing a step does: the handler may start another item on this engine.
    if (FOnReceiveState) FOnReceiveState(*this, true);
}

void CrossEngine::StepItem(TProgram kind) {
    const int n = FModeWidth;
    if (n != 8 && n != 16) return;
    if (n == 16 && FProgramFontSize == TProgramFontSizeAAA::mbbig) return;
    const int style = FProramShowStyle;
    const int maxStyle = kind == TProgram::TDate ? 4 : 17;
    if (style < 1 || style > maxStyle) return;
    if (style == 1) {
        // Nothing here moves the start tick on. Once the stay time is over, each further tick
        // reports again until the item is restarted or stopped.
        if (StayTimePassed()) Report();
    } else if (style == 2) {
        StepBlink(kind);
    } else if (isMovingStyle(style)) {
        StepMoving(kind, style);
    } else if (style == 13 || style == 14) {
        StepCharWindows(kind, style);
    } else if (style == 15) {
        StepReveal();
    } else {
        StepFade();
    }
}

// Returns false when the timer is off. The picture is then cleared, and the callers return without
// advancing their position.
bool CrossEngine::RepaintBandFromBuffer(int style) {
    if (!FSteptime.Enabled) {
        DrawCrossBackground();
        return false;
    }
    const int n = FModeWidth;
    // These styles keep their content from buffer column 0 on, so it is drawn 4 columns further
    // right, which centres 40 columns in 48. The other styles place the margin in the buffer
    // themselves and are drawn without an offset.
    if (n == 16 && (style == 13 || style == 14 || style == 15 || style == 17)) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < n; ++r)
                DrawBackgroundDot(c, n + r, LitColor(false));
        for (int c = 0; c < 44; ++c)
            for (int r = 0; r < n; ++r)
                DrawBackgroundDot(c + 4, n + r, LitColor(BufferAt(r, c) != 0));
        return true;
    }
    for (int c = 0; c < 3 * n; ++c)
        for (int r = 0; r < n; ++r)
            DrawBackgroundDot(c, n + r, LitColor(BufferAt(r, c) != 0));
    return true;
}

void CrossEngine::StepBlink(TProgram kind) {
    const int n = FModeWidth;
    const int band = 3 * n;
    std::int32_t w = FlagTimeLenghth;
    // At N = 8 a longer text is cut to the band and blinks its beginning. Without the cut the
    // padding below would go negative and show the middle.
    if (kind == TProgram::TText1 && n == 8) w = std::min<std::int32_t>(w, band);
    const ll pad = (static_cast<ll>(band) - w) / 2;
    const ll from = pad;
    const ll to = band - 1 - pad;
    if (!FSteptime.Enabled) {
        DrawCrossBackground();
        return;
    }
    // Only band columns are painted, whatever the pad: a content wider than the band shows its
    // middle, and nothing outside the band is touched.
    for (int c = 0; c < band; ++c) {
        const bool content = c >= from && c <= to;
        if (FSteptime.Tag == 0) {
            for (int r = 0; r < n; ++r)
                DrawContentDot(c, r, content ? LitColor(ContentAt(r, c - pad) != 0) : LitColor(false));
        } else if (content) {
            for (int r = 0; r < n; ++r)
                DrawContentDot(c, r, LitColor(false));
        }
    }
    // The tag alternates between 0 and -1, so content and blank take turns. It is set to 0 at the
    // start, which makes the first tick show the content.
    FSteptime.Tag = ~FSteptime.Tag;
    if (StayTimePassed()) Report();
}

// One tick of the scrolling, unfolding and diagonal styles. The switch turns style, width and item
// kind into four figures: when the content starts leaving, how far a tick advances, where it holds
// and where the cycle ends. ShiftBand then moves the buffer, and the band is repainted from it.
void CrossEngine::StepMoving(TProgram kind, int style) {
    // While holding, a tick just checks the stay time. The movement goes on with the tick after
    // the one that ends the hold.
    if (TimeDisplay_Flag == 1) {
        if (StayTimePassed()) TimeDisplay_Flag = 2;
        return;
    }
    if (TimeDisplay_Flag != 0 && TimeDisplay_Flag != 2) return;

    const bool n8 = FModeWidth == 8;
    const ll pos = flagTextShow;
    const ll len = longTextShow;
    bool leaving = false;
    int step = 1;
    ll holdAt = 0;
    bool holds = true;
    ll finishAbove = 0; // finished when pos > finishAbove
    const bool big = FProgramFontSize == TProgramFontSizeAAA::mbbig;
    switch (style) {
    case 3:
        leaving = n8 ? pos > len : pos >= len;
        step = 2;
        holdAt = n8 ? 24 : 42;
        // At N = 8 this style pauses for the narrow time and the temperature, while other content
        // scrolls through without stopping. At N = 16 it pauses for the rest too.
        holds = !n8 || ((kind == TProgram::TTime || kind == TProgram::TTem) && !big);
        // The extra distance lets the content leave the band completely. With a length of 24 at N
        // = 8 the cycle ends at position 52, the first even one above 50.
        finishAbove = len + (n8 ? 26 : 48);
        break;
    case 4:
        leaving = (n8 && kind == TProgram::TText1) ? pos >= len : pos > len;
        step = 2;
        holdAt = n8 ? 24 : 42;
        holds = !n8 || kind != TProgram::TText1;
        finishAbove = len + (n8 ? 26 : 48);
        break;
    case 7:
    case 8: {
        // The steps needed for the two halves to meet. At N = 8 each half is 12 columns. At N = 16
        // a half of the 40 columns takes 20 steps when unfolding, but 24 from the edges, since it
        // also crosses the 4-column margin.
        const ll mid = n8 ? 12 : (style == 7 ? 24 : 20);
        leaving = pos >= mid;
        holdAt = mid;
        finishAbove = 47; // finished at 48
        break;
    }
    case 17:
        leaving = pos >= len;
        holdAt = n8 ? 24 : 48;
        finishAbove = len + 48;
        break;
    default: // 5, 6, 9, 10, 11, 12
        leaving = pos >= len;
        holdAt = n8 ? 8 : 16;
        finishAbove = len + 16;
        break;
    }
    // Uses the position from before the advance below, so the first tick places position 0.
    ShiftBand(flagTextShow, leaving ? 1 : 0, style);
    if (!RepaintBandFromBuffer(style)) return;
    flagTextShow = wrapAdd(flagTextShow, step);
    // Tested for equality after the advance, so the hold happens once per pass: when movement
    // resumes, the position is already beyond this value.
    if (flagTextShow == holdAt && holds) {
        TimeDisplay_Flag = 1;
        TimeDisplay_start = clock_.TickCount();
    }
    if (flagTextShow > finishAbove) {
        // Position and phase are reset before the report, so the same item plays again if the
        // handler does nothing, and a new item started by the handler is not disturbed afterwards.
        flagTextShow = 0;
        TimeDisplay_Flag = 0;
        Report();
    }
}

// Places the window on the first character for style 13 and on the last for style 14, in buffer
// columns. At N = 16 that is 0 to 7 or 32 to 39; for the temperature at N = 8, 0 to 5 or 18 to 23.
void CrossEngine::FirstCharWindow(TProgram kind, int style) {
    if (FModeWidth == 16) {
        CharWindowFrom = style == 13 ? 0 : 32;
    } else if (kind == TProgram::TTem) {
        CharWindowFrom = style == 13 ? 0 : 18;
    } else {
        CharWindowFrom = style == 13 ? 0 : 19;
    }
    const int width = FModeWidth == 16 ? 8 : (kind == TProgram::TTem ? 6 : 5);
    CharWindowTo = CharWindowFrom + width - 1;
}

void CrossEngine::NextCharWindow(TProgram kind, int style) {
    std::int32_t dFrom;
    std::int32_t dTo;
    if (FModeWidth == 16) {
        dFrom = dTo = style == 13 ? 8 : -8;
    } else if (kind == TProgram::TTem) {
        dFrom = dTo = style == 13 ? 6 : -6;
    } else if (style == 13) {
        // "HH:nn": two digits of 5 columns, the colon of 4, two digits of 5.
        dFrom = 5;
        dTo = 5;
        // The windows run 0-4, 5-9, 10-13, 14-18, 19-23. Going from 5-9 to the 4-column separator
        // the end moves by 4, and leaving the separator the start moves by 4.
        if (CharWindowTo == 9) dTo = 4;
        if (CharWindowTo == 13) dFrom = 4;
    } else {
        dFrom = -5;
        dTo = -5;
        // The same windows backwards: from 14-18 the start moves by 4 to reach 10-13, and from
        // there the end moves by 4 to reach 5-9.
        if (CharWindowTo == 18) dFrom = -4;
        if (CharWindowTo == 13) dTo = -4;
    }
    CharWindowFrom = wrapAdd(CharWindowFrom, dFrom);
    CharWindowTo = wrapAdd(CharWindowTo, dTo);
}

void CrossEngine::StepCharWindows(TProgram kind, int style) {
    // This phase comes twice in a cycle. After the characters have entered, TimeDisplay_loop is
    // false and the stay time is waited out. After they have left, it is true, and the next tick
    // reports without waiting.
    if (TimeDisplay_Flag == 1) {
        if (!TimeDisplay_loop && StayTimePassed()) {
            TimeDisplay_Flag = 2;
            TimeDisplay_loop = true;
        } else if (TimeDisplay_loop) {
            TimeDisplay_Flag = 0;
            TimeDisplay_loop = false;
            Report();
        }
        return;
    }
    if (TimeDisplay_Flag != 0 && TimeDisplay_Flag != 2) return;

    ShiftBand(flagTextShow, TimeDisplay_isbool ? 0 : 1, style);
    if (!RepaintBandFromBuffer(style)) return;
    flagTextShow = wrapAdd(flagTextShow, 1);
    TimeDisplay_Sum = wrapAdd(TimeDisplay_Sum, 1);
    if (flagTextShow >= longTextShow) {
        flagTextShow = 0;
        TimeDisplay_Flag = 0;
        const int every = FModeWidth == 16 ? 16 : 8;
        if (TimeDisplay_Sum % every == 0) {
            // 80 steps are five windows of 16 rows at N = 16. At N = 8 they are ten windows of 8,
            // where those past the fifth lie outside the band and add a pause. The pass then ends,
            // the direction flips and the first window is set again.
            if (TimeDisplay_Sum == 80) {
                FirstCharWindow(kind, style);
                TimeDisplay_Sum = 0;
                TimeDisplay_isbool = !TimeDisplay_isbool;
                TimeDisplay_Flag = 1;
                TimeDisplay_start = clock_.TickCount();
            } else {
                NextCharWindow(kind, style);
            }
        }
    }
}

// A cycle uncovers the content twice. The first pass ends in the hold. After it the buffer is
// blanked and the second pass ends in the report. TimeDisplay_isbool tells the two apart: it turns
// false after the first and true after the second.
void CrossEngine::StepReveal() {
    if (TimeDisplay_Flag == 1) {
        if (StayTimePassed()) {
            TimeDisplay_Flag = 2;
            // The position still stands at its end value from the first pass and has to go back to
            // 0 for the second.
            flagTextShow = 0;
            ShiftBand(0, 1, 15);
        }
        return;
    }
    if (TimeDisplay_Flag != 0 && TimeDisplay_Flag != 2) return;

    ShiftBand(flagTextShow, 0, 15);
    if (!RepaintBandFromBuffer(15)) return;
    flagTextShow = wrapAdd(flagTextShow, 1);
    if (flagTextShow >= longTextShow) {
        TimeDisplay_isbool = !TimeDisplay_isbool;
        if (TimeDisplay_isbool) {
            flagTextShow = 0;
            TimeDisplay_Flag = 0;
            Report();
        } else {
            TimeDisplay_Flag = 1;
            TimeDisplay_start = clock_.TickCount();
        }
    }
}

TColor CrossEngine::FadedColor(std::int32_t amount) const {
    // Each colour byte on its own, stopping at 0, so no channel borrows from its neighbour.
    const int f = std::clamp(amount, 0, 255);
    const auto less = [f](TColor c, int shift) -> TColor {
        const int v = static_cast<int>((c >> shift) & 0xFFu);
        return static_cast<TColor>(std::max(v - f, 0)) << shift;
    };
    const TColor c = FTextColor;
    // If the low byte is set, the three colour bytes are lowered together; otherwise just the byte
    // at shift 8 is. 0x00FF00 faded by 30 becomes 0x00E100, as 255 - 30 is 225.
    if ((c & 0xFFu) != 0) return (c & 0xFF000000u) | less(c, 0) | less(c, 8) | less(c, 16);
    return (c & 0xFFFF00FFu) | less(c, 8);
}

// Draws straight from the content without the movement buffer. The amount falls from 255 to 0 in
// 17 steps of 15, the text holds at full colour, and the amount then rises back to 255.
void CrossEngine::StepFade() {
    if (TimeDisplay_Flag == 1) {
        if (StayTimePassed()) TimeDisplay_Flag = 2;
        return;
    }
    if (TimeDisplay_Flag != 0 && TimeDisplay_Flag != 2) return;

    std::int32_t f = TimeDisplay_Sum;
    if (f == 0) TimeDisplay_isbool = true;
    if (f == 255) {
        TimeDisplay_isbool = false;
        // Flips whenever the amount is at 255. It is true through the first fade in and out, so
        // the first report comes with the step after the text has gone dark again.
        TimeDisplay_loop = !TimeDisplay_loop;
    }
    if (f == 0) {
        TimeDisplay_Flag = 1;
        // The amount has to leave 0 here. If it stayed, the tick after the hold would find 0 again
        // and begin another hold.
        TimeDisplay_Sum = 15;
        TimeDisplay_start = clock_.TickCount();
        return;
    }
    f = wrapAdd(f, TimeDisplay_isbool ? 15 : -15);
    TimeDisplay_Sum = f;

    if (!FSteptime.Enabled) {
        DrawCrossBackground();
        return;
    }
    const int n = FModeWidth;
    const int band = 3 * n;
    const TColor faded = FadedColor(f);
    const auto shade = [&](bool value) { return (value != FProgramReversed) ? faded : FBackGroundColor; };
    if (n == 8) {
        for (int c = 0; c < band; ++c)
            for (int r = 0; r < n; ++r)
                DrawContentDot(c, r, shade(ContentAt(r, c) != 0));
    } else {
        // At N = 16 the content is centred by a margin, 4 columns for a width of 40. At N = 8 it
        // is taken to start at column 0.
        const ll pad = (static_cast<ll>(band) - FlagTimeLenghth) / 2;
        for (int c = 0; c < band; ++c) {
            const bool content = c >= pad && c <= band - 1 - pad;
            for (int r = 0; r < n; ++r) {
                DrawContentDot(c, r,
                               content ? shade(ContentAt(r, c - pad) != 0)
                                       : (FProgramReversed ? faded : FBackGroundColor));
            }
        }
    }
    if (!TimeDisplay_loop) Report();
}

// ======================================================================================
// Band movement
// ======================================================================================

std::uint8_t CrossEngine::OldAt(ll r, ll c) const {
    // Outside the snapshot the old buffer reads as blank, so dots moved in from beyond its edges
    // are unlit.
    if (r < 0 || c < 0 || r >= snapshotRows_ || c >= snapshotCols_) return 0;
    return snapshot_[static_cast<std::size_t>(r * snapshotCols_ + c)];
}

namespace {

// Clips [a, b] to [0, limit - 1]; false when nothing is left.
bool clipRange(ll& a, ll& b, ll limit) {
    a = std::max<ll>(a, 0);
    b = std::min<ll>(b, limit - 1);
    return a <= b;
}

} // namespace

// The ranges name the destination and are inclusive; (dr, dc) points from there to the source.
// With dc = 2 a column takes what stood two to its right, so the block moves left. Reading from
// the snapshot makes the order of copying irrelevant, and several moves in one step all see the
// state before it.
void CrossEngine::MoveBlock(ll ra, ll rb, ll ca, ll cb, int dr, int dc) {
    if (!clipRange(ra, rb, snapshotRows_) || !clipRange(ca, cb, snapshotCols_)) return;
    for (ll r = ra; r <= rb; ++r) {
        auto& row = pingmu[static_cast<std::size_t>(r)];
        for (ll c = ca; c <= cb; ++c)
            row[static_cast<std::size_t>(c)] = OldAt(r + dr, c + dc);
    }
}

// Fills part of one buffer row from a content row, where buffer column c takes content column c +
// dc. With dc = -4 the text starts at column 4. Just the destination is clipped, as ContentAt
// checks the source.
void CrossEngine::ContentRow(ll r, ll ca, ll cb, ll contentRow, ll dc) {
    ll ra = r;
    ll rb = r;
    if (!clipRange(ra, rb, snapshotRows_) || !clipRange(ca, cb, snapshotCols_)) return;
    auto& row = pingmu[static_cast<std::size_t>(r)];
    for (ll c = ca; c <= cb; ++c)
        row[static_cast<std::size_t>(c)] = ContentAt(contentRow, c + dc);
}

void CrossEngine::ContentColumn(ll ra, ll rb, ll c, ll contentColumn) {
    ll ca = c;
    ll cb = c;
    if (!clipRange(ra, rb, snapshotRows_) || !clipRange(ca, cb, snapshotCols_)) return;
    for (ll r = ra; r <= rb; ++r) {
        pingmu[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = ContentAt(r, contentColumn);
    }
}

// Both ends are inclusive, hence the + 1 on the end iterator. An empty range such as 0 to -1,
// which callers pass at position 0, is dropped by the clipping.
void CrossEngine::ZeroBlock(ll ra, ll rb, ll ca, ll cb) {
    if (!clipRange(ra, rb, snapshotRows_) || !clipRange(ca, cb, snapshotCols_)) return;
    for (ll r = ra; r <= rb; ++r) {
        auto& row = pingmu[static_cast<std::size_t>(r)];
        std::fill(row.begin() + static_cast<std::ptrdiff_t>(ca),
                  row.begin() + static_cast<std::ptrdiff_t>(cb) + 1, std::uint8_t{0});
    }
}

// Moves the buffer on by one step. Mode 0 lets content enter and mode 1 lets it leave. A style the
// item kind does not support leaves the buffer unchanged. Otherwise the old buffer is copied to
// the snapshot first, and the helpers read from that copy.
void CrossEngine::ShiftBand(std::int32_t Position, std::int32_t Mode, std::int32_t Style) {
    const int n = FModeWidth;
    if (n != 8 && n != 16) return;
    const TProgram kind = FProgramStyle;
    bool takes = false;
    if (kind == TProgram::TTime || kind == TProgram::TTem) takes = (Style >= 3 && Style <= 15) || Style == 17;
    if (kind == TProgram::TDate || kind == TProgram::TText1) takes = Style == 3 || Style == 4;
    if (!takes) return;

    // The buffer's real size bounds every read and write: the width or the style may have
    // changed since the buffer was made.
    snapshotRows_ = static_cast<int>(pingmu.size());
    snapshotCols_ = 0;
    if (snapshotRows_ > 0) {
        snapshotCols_ = static_cast<int>(pingmu[0].size());
        for (const auto& row : pingmu)
            snapshotCols_ = std::min(snapshotCols_, static_cast<int>(row.size()));
    }
    if (snapshotRows_ == 0 || snapshotCols_ == 0) return;
    const std::size_t cells = static_cast<std::size_t>(snapshotRows_) * snapshotCols_;
    // Grows when needed and is kept between steps, so a running item does not allocate each time.
    // Spare cells do no harm because rows are indexed by snapshotCols_.
    if (snapshot_.size() < cells) snapshot_.resize(cells);
    for (int r = 0; r < snapshotRows_; ++r) {
        std::copy_n(pingmu[static_cast<std::size_t>(r)].begin(), snapshotCols_,
                    snapshot_.begin() + static_cast<std::ptrdiff_t>(r) * snapshotCols_);
    }

    const ll p = Position;
    const ll L = longTextShow;
    const bool in = Mode == 0;
    const bool n8 = n == 8;
    const ll wa = CharWindowFrom;
    const ll wb = CharWindowTo;

    switch (Style) {
    case 3: // scroll left by two, content enters at the right
        if (n8) {
            MoveBlock(0, 7, 0, 21, 0, 2);
            if (in) {
                // At position 0 content columns 0 and 1 appear at 22 and 23. After 12 steps column
                // 0 has reached the left edge, which is position 24, where the hold is.
                ContentColumn(0, 7, 22, p);
                ContentColumn(0, 7, 23, p + 1);
            }
        } else if (in) {
            MoveBlock(0, 15, 0, 43, 0, 2);
            // Entering at 44 rather than at the edge centres the text: after 21 steps column 0 has
            // moved 20 times by two and stands at column 4. That is position 42, the hold position
            // for N = 16.
            ContentColumn(0, 15, 44, p);
            ContentColumn(0, 15, 45, p + 1);
        } else {
            MoveBlock(0, 15, 0, 45, 0, 2);
        }
        break;
    case 4: // scroll right by two, content enters at the left from its end
        if (n8) {
            if (in && kind == TProgram::TDate) {
                MoveBlock(0, 7, 4, 23, 0, -2);
                ContentColumn(0, 7, 2, L - p - 2);
                ContentColumn(0, 7, 3, L - p - 1);
                ZeroBlock(0, 7, 0, 1);
            } else if (in) {
                MoveBlock(0, 7, 2, 23, 0, -2);
                ContentColumn(0, 7, 0, L - p - 2);
                ContentColumn(0, 7, 1, L - p - 1);
            } else {
                MoveBlock(0, 7, 2, 23, 0, -2);
                ZeroBlock(0, 7, 0, 1);
            }
        } else if (in) {
            MoveBlock(0, 15, 4, 47, 0, -2);
            // With a length of 40, position 0 brings in columns 38 and 39 and position 38 columns
            // 0 and 1. Position 40 asks for -2 and -1, which read as blank, and pushes the text to
            // its centred place from column 4 on.
            ContentColumn(0, 15, 2, L - p - 2);
            ContentColumn(0, 15, 3, L - p - 1);
            ZeroBlock(0, 15, 0, 1);
        } else {
            MoveBlock(0, 15, 2, 47, 0, -2);
        }
        break;
    case 5: // down by one row, content rows enter at the top, bottom row first
        if (n8) {
            MoveBlock(1, 23, 0, 23, -1, 0);
            if (in)
                ContentRow(0, 0, 23, L - p - 1, 0);
            else
                ZeroBlock(0, 0, 0, 23);
        } else {
            // On the way out row 0 is not written. It still holds content row 0, which is blank
            // because the small and mid cells start at row 4 and row 1.
            MoveBlock(1, 47, 0, 47, -1, 0);
            if (in) ContentRow(0, 4, 43, L - p - 1, -4);
        }
        break;
    case 6: // up by one row, content rows enter at the bottom, top row first
        if (n8) {
            MoveBlock(0, 6, 0, 23, 1, 0);
            if (in)
                ContentRow(7, 0, 23, p, 0);
            else
                ZeroBlock(7, 7, 0, 23);
        } else {
            MoveBlock(0, 14, 0, 47, 1, 0);
            if (in) ContentRow(15, 4, 43, p, -4);
        }
        break;
    case 7: { // two halves from the edges toward the middle
        // The last column of the left half: 11 at N = 8, and 16 + 4 - 1 = 19 for cells of 8. At
        // position 0, columns 19 and 20 enter at the two edges.
        const ll x = n8 ? (kind == TProgram::TTem ? 2 * CharCellWidth - 1 : 11)
                        : 2 * CharCellWidth + CharCellWidth / 2 - 1;
        const ll right = n8 ? 23 : 47;
        MoveBlock(0, n - 1, 1, n8 ? 11 : 23, 0, -1);
        MoveBlock(0, n - 1, n8 ? 12 : 24, n8 ? 22 : 46, 0, 1);
        if (in) {
            if (x - p >= 0) {
                ContentColumn(0, n - 1, 0, x - p);
                ContentColumn(0, n - 1, right, x + 1 + p);
            } else {
                // The left half is used up after 20 steps at N = 16. The blanks that follow move
                // it on to its place beside the middle.
                ZeroBlock(0, n - 1, 0, 0);
            }
        } else if (n8) {
            ZeroBlock(0, 7, 0, 0);
            ZeroBlock(0, 7, 23, 23);
        }
        break;
    }
    case 8: // unfold from the middle toward both edges
        if (n8) {
            MoveBlock(0, 7, 0, 10, 0, 1);
            MoveBlock(0, 7, 13, 23, 0, -1);
            if (in) {
                ContentColumn(0, 7, 11, p);
                ContentColumn(0, 7, 12, 23 - p);
            } else {
                ZeroBlock(0, 7, 11, 12);
            }
        } else if (in) {
            // Moves just columns 4 to 43, so the margins stay blank. Column 0 enters at 23 and
            // after 20 steps stands at column 4.
            MoveBlock(0, 15, 4, 22, 0, 1);
            MoveBlock(0, 15, 25, 43, 0, -1);
            ContentColumn(0, 15, 23, p);
            ContentColumn(0, 15, 24, 39 - p);
        } else {
            MoveBlock(0, 15, 0, 22, 0, 1);
            MoveBlock(0, 15, 25, 47, 0, -1);
            ZeroBlock(0, 15, 23, 24);
        }
        break;
    case 9:
        if (n8) {
            if (in) {
                // Content comes in at the top right and moves down and left. The lowest row enters
                // first, at column 7, and needs 7 steps to reach row 7 and column 0. A row
                // entering at position p starts p columns further left and has p steps fewer to
                // go, so the rows line up.
                ContentRow(0, 7 - p, 40 - p, L - p - 1, -7 + p);
                MoveBlock(1, 1, 0, 39 - p, -1, 1);
                MoveBlock(2, 7, 0, 31, -1, 1);
            } else {
                MoveBlock(0, 6, 1, 32, 1, -1);
                ZeroBlock(1, 6, 0, 0);
                ZeroBlock(7, 7, 0, 31);
            }
        } else if (in) {
            ContentRow(0, 19 - p, 58 - p, L - p - 1, -19 + p);
            MoveBlock(1, 1, 0, std::max<ll>(65 - p, 62), -1, 1);
            MoveBlock(2, 47, 0, 62, -1, 1);
        } else {
            MoveBlock(0, 46, 1, 47, 1, -1);
        }
        break;
    case 10:
        if (n8) {
            if (in) {
                MoveBlock(0, 5, 0, 32, 1, 1);
                MoveBlock(6, 6, 6 - p, 39 - p, 1, 1);
                // The mirror of style 9: rows enter at the bottom, top row first, and move up and
                // left. Content row 0 enters at column 7 and after 7 steps stands at row 0, column
                // 0.
                ContentRow(7, 7 - p, 40 - p, p, -7 + p);
            } else {
                ZeroBlock(0, 0, 0, 32);
                MoveBlock(1, 9, 1, 33, -1, -1);
                ZeroBlock(1, 8, 0, 0);
            }
        } else if (in) {
            MoveBlock(0, 13, 0, 63, 1, 1);
            MoveBlock(14, 14, 18 - p, 65 - p, 1, 1);
            ContentRow(15, 19 - p, 58 - p, p, -19 + p);
        } else {
            MoveBlock(1, 47, 1, 47, -1, -1);
        }
        break;
    case 11:
        if (n8) {
            if (in) {
                ZeroBlock(0, 0, 0, p - 1);
                // Rows enter at the top while the buffer moves down and right. Each one enters a
                // column further right than the last, which is where the rows already inside have
                // moved to.
                ContentRow(0, p, 32 + p, L - p - 1, -p);
                MoveBlock(1, 7, 1, 33, -1, -1);
                ZeroBlock(1, 6, 0, 0);
            } else {
                MoveBlock(0, 8, 0, 32, 1, 1);
            }
        } else if (in) {
            ZeroBlock(0, 0, 0, p - 1);
            ContentRow(0, p, 39 + p, L - p - 1, -p);
            ZeroBlock(0, 0, 40 + p, 62);
            MoveBlock(1, 47, 1, 63, -1, -1);
            ZeroBlock(1, 46, 0, 0);
        } else {
            MoveBlock(0, 46, 0, 62, 1, 1);
        }
        break;
    case 12:
        if (n8) {
            if (in) {
                MoveBlock(0, 6, 1, 32, 1, -1);
                ZeroBlock(1, 6, 0, 0);
                ZeroBlock(7, 7, 0, p - 1);
                // As in style 11, but from the bottom and moving up, so content row p enters in
                // row 7 at column p.
                ContentRow(7, p, 32 + p, p, -p);
            } else {
                ZeroBlock(0, 0, 1, 32);
                MoveBlock(1, 8, 0, 31, -1, 1);
                ZeroBlock(1, 7, 32, 32);
            }
        } else if (in) {
            MoveBlock(1, 14, 1, 62, 1, -1);
            ZeroBlock(2, 14, 0, 0);
            ZeroBlock(15, 15, 0, p - 1);
            ContentRow(15, p, 39 + p, p, -p);
            ZeroBlock(15, 15, 40 + p, 61);
        } else {
            MoveBlock(1, 47, 0, 62, -1, 1);
        }
        break;
    case 13: // the character window moves down
        // Just the columns of the current window move, so characters already in place stay as they
        // are.
        MoveBlock(1, n8 ? 7 : 47, wa, wb, -1, 0);
        if (in) {
            if (L - p > 0) ContentRow(0, wa, wb, L - p - 1, 0);
        } else if (n8) {
            ZeroBlock(0, 0, wa, wb);
        }
        break;
    case 14: // the character window moves up
        MoveBlock(0, n8 ? 6 : 14, wa, wb, 1, 0);
        if (in)
            ContentRow(n8 ? 7 : 15, wa, wb, p, 0);
        else if (n8)
            ZeroBlock(7, 7, wa, wb);
        break;
    case 15: // every character cell uncovered from its right edge
        if (!in) {
            if (n8)
                ZeroBlock(0, 7, 0, 32);
            else
                ZeroBlock(0, 47, 0, 63);
        } else if (!n8) {
            // Six cells of 8 columns cover the band. Position 0 uncovers columns 7, 15 and so on
            // up to 47, position 7 columns 0 to 40. Source and destination are the same column, so
            // the text stands still.
            for (ll i = 0; i < 6; ++i)
                ContentColumn(0, 15, 7 - p + 8 * i, 7 - p + 8 * i);
        } else if (kind == TProgram::TTem) {
            const ll k = 5 - p;
            for (ll i = 0; i < 4; ++i)
                ContentColumn(0, 7, k + 6 * i, k + 6 * i);
        } else {
            const ll k = 4 - p;
            for (const ll c : {k, k + 5, k + 14, k + 19})
                ContentColumn(0, 7, c, c);
            // The separator has 4 columns, 10 to 13, against 5 for the digits. At position 0 this
            // would be column 14, which belongs to the next digit, so the separator starts one
            // step later.
            if (p > 0) ContentColumn(0, 7, k + 10, k + 10);
        }
        break;
    case 17: // uncover from the right edge, then blank from the left edge
        if (in) {
            const ll last = n8 ? 23 : 47;
            if (p >= 0 && p <= last) ContentColumn(0, n - 1, last - p, last - p);
        } else {
            // The hold ends at position 24 or 48, so the blanking begins at column 0 from there.
            const ll q = p - (n8 ? 24 : 48);
            if (q >= 0 && q <= (n8 ? 32 : 47)) ZeroBlock(0, n - 1, q, q);
        }
        break;
    default:
        break;
    }
}
