// The widgets: TCrossLed shows the engine's picture and runs its timer; TFLCrossImage plays GIFs.
#include "Cross.h"
#include "FakeCrossClock.h"
#include "uFLCrossImage.h"

#include <QDir>
#include <QFile>
#include <QMovie>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Stops whatever plays, sets up a TTime item and starts it last, so the setters never run against
// a playing item and a second call simply replaces the first item. Style and speed together decide
// the timer interval the tests look for: style 5 at speed 3 gives 30 ms, style 3 at speed 2 gives
// 38 ms.
void PlayTime(TCrossLed& led, int style, std::uint8_t speed) {
    led.SetStop(true);
    led.SetProgramStyle(TProgram::TTime);
    led.SetProramShowStyle(style);
    led.SetProgramSpeed(speed);
    led.SetProgramDelay(0);
    led.SetStart(true);
}

TEST(CrossLedWidget, GrabShowsTheEnginePicture) {
    FakeCrossClock clock;
    TCrossLed led(nullptr, clock);
    EXPECT_EQ(led.size(), QSize(288, 288));
    // Mode width 8 shrinks the widget to 96 x 96, the size that the pixel loops below rely on.
    led.SetModeWidth(8);
    EXPECT_EQ(led.size(), QSize(96, 96));
    // Exchanged red and blue bytes would paint blue text and leave the count of pure red pixels at
    // 0.
    led.SetTextColor(clRed); // red must come out red on screen
    PlayTime(led, 3, 1);
    // A paint before the steps: later paints show the steps, not what this one saw.
    const QImage blank = led.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Time and ticks are both driven by hand, so the picture depends on exactly 12 steps of 19 ms
    // and not on the machine's speed.
    for (int i = 0; i < 12; ++i) {
        clock.Advance(19);
        led.StepTimerTick();
    }
    // Both grabs are converted to one format because QImage's comparison also compares formats. In
    // RGB32 pixel() reports an opaque alpha, which PixelAt must match as well.
    const QImage shown = led.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Fatal on purpose: the loops below would read outside a smaller picture.
    ASSERT_EQ(shown.size(), QSize(96, 96));
    const CrossEngine& e = led.Engine();
    int red = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            ASSERT_EQ(shown.pixel(x, y), e.PixelAt(x, y)) << x << "," << y;
            red += shown.pixelColor(x, y) == QColor(Qt::red);
        }
    EXPECT_GT(red, 0);
    EXPECT_NE(shown, blank);
    EXPECT_EQ(led.Picture(), shown);
}

TEST(CrossLedWidget, StepTimerFollowsTheItem) {
    FakeCrossClock clock;
    TCrossLed led(nullptr, clock);
    led.SetModeWidth(8);
    EXPECT_FALSE(led.StepTimer().isActive());
    PlayTime(led, 5, 3);
    EXPECT_TRUE(led.StepTimer().isActive());
    EXPECT_EQ(led.StepTimer().interval(), 30);
    EXPECT_EQ(led.StepTimer().timerType(), Qt::PreciseTimer);
    PlayTime(led, 13, 1);
    EXPECT_EQ(led.StepTimer().interval(), 5);
    led.SetStop(true);
    EXPECT_FALSE(led.StepTimer().isActive());
    // A QTimer with interval 0 fires on every pass of the event loop, so this item has to leave
    // the timer stopped.
    PlayTime(led, 1, 0); // speed code 0: no 0 ms timer
    EXPECT_FALSE(led.StepTimer().isActive());
}

TEST(CrossLedWidget, ReportsThroughSignalAndHandler) {
    FakeCrossClock clock;
    TCrossLed led(nullptr, clock);
    led.SetModeWidth(8);
    QSignalSpy spy(&led, &TCrossLed::OnReceiveState);
    QObject* handlerSender = nullptr;
    int handled = 0;
    led.SetOnReceiveState([&](QObject* sender, bool state) {
        handlerSender = sender;
        handled += state ? 1 : 0;
        // The handler starts a new item while StepTimerTick is still reporting the end of the old
        // one. The count limits this to the first report, so a later one could not restart the
        // item again.
        if (handled == 1) PlayTime(led, 3, 2); // the preview window's next item
    });
    PlayTime(led, 1, 1);
    clock.Advance(19);
    led.StepTimerTick();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QObject*>(), &led);
    EXPECT_TRUE(spy.at(0).at(1).toBool());
    EXPECT_EQ(handlerSender, &led);
    // The handler's item must survive the rest of the tick that reported: style 3, its own 38 ms
    // interval, and a flagTextShow still at 0.
    EXPECT_EQ(led.ProramShowStyle(), 3);
    EXPECT_EQ(led.StepTimer().interval(), 38);
    EXPECT_EQ(led.Engine().flagTextShow, 0);
}

// ---- TFLCrossImage ---------------------------------------------------------------------------

// A 1 x 1 GIF of two frames, red then blue, looping for ever, 100 ms each.
QByteArray TwoFrameGif() {
    // Unsigned, because values such as 0xFF do not fit a signed char in a braced list; hence the
    // cast at the return.
    const unsigned char
        bytes[] =
            {
                'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                0x00,                               // screen, 2-colour table
                0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, // red, blue
                0x21, 0xFF, 0x0B, 'N',  'E',  'T',  'S',  'C',  'A',  'P',  'E',  '2',
                '.',  '0', // loop extension
                0x03, 0x01, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00,
                0x00, // 100 ms
                0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02,
                0x44, 0x01, 0x00, // clear, index 0, end
                0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00,
                0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x4C, 0x01, 0x00, // clear, index 1, end
                0x3B,
            };
    // The length is passed explicitly because the data holds zero bytes; read as a C string it
    // would end after 7 bytes. QByteArray copies the data, so the local array may go.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// Creates the missing parent folders first. The file is flushed and closed when f goes out of
// scope, so a caller can play it straight away.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(FLCrossImage, NamesAndSpeeds) {
    EXPECT_EQ(GifFileName(QStringLiteral("/p/videos/Animation/Green/12.swf")),
              QStringLiteral("/p/videos/Animation/Green/12.gif"));
    // A swfs folder becomes gifs along with the extension, while other folders stay as they are.
    // The match is case-sensitive: .SWF is left alone.
    EXPECT_EQ(GifFileName(QStringLiteral("/p/swfs/1.swf")), QStringLiteral("/p/gifs/1.gif"));
    EXPECT_EQ(GifFileName(QStringLiteral("/p/1.SWF")), QStringLiteral("/p/1.SWF"));
    EXPECT_EQ(GifFileName(QStringLiteral("/p/1.gif")), QStringLiteral("/p/1.gif"));
    // Percentages as QMovie takes them, where 100 is the file's own pace. A higher code plays
    // slower: a 100 ms frame lasts about 33 ms at code 1 and about 143 ms at code 7.
    const std::pair<int, int> speeds[] = {{1, 305}, {2, 203}, {3, 153}, {5, 101}, {7, 70}};
    for (const auto& [code, percent] : speeds)
        EXPECT_EQ(GifSpeedPercent(code), percent);
}

TEST(FLCrossImage, PlaysTheGifOfASwfName) {
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("videos/Animation/Green/12.gif")), TwoFrameGif());
    TFLCrossImage image(nullptr);
    // Hidden explicitly, so that only PlayGif can have made it shown below.
    image.hide();
    image.PlayGif(dir.filePath(QStringLiteral("videos/Animation/Green/12.swf")), 3);
    QMovie* movie = image.Movie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->fileName(), dir.filePath(QStringLiteral("videos/Animation/Green/12.gif")));
    EXPECT_EQ(movie->speed(), 153);
    EXPECT_EQ(movie->state(), QMovie::Running);
    EXPECT_EQ(movie->loopCount(), -1); // as the file says: for ever
    EXPECT_FALSE(image.isHidden());
    EXPECT_EQ(movie->currentImage().pixelColor(0, 0), QColor(Qt::red));
    ASSERT_TRUE(movie->jumpToNextFrame());
    EXPECT_EQ(movie->currentImage().pixelColor(0, 0), QColor(Qt::blue));
}

// The same two frames with `loops` as the file's loop count (0: for ever), or with no loop
// extension at all.
QByteArray LoopingGif(std::optional<int> loops) {
    QByteArray bytes = TwoFrameGif();
    if (loops) {
        // Offset 35 is the low byte of the loop count: 13 bytes of header, 6 of colours, then 16
        // into the extension. The high byte stays 0, so counts up to 255 fit.
        bytes[35] = static_cast<char>(*loops);
    } else {
        // The block covers offsets 19 to 37, from its 0x21 introducer to its terminating zero.
        bytes.remove(19, 19); // the NETSCAPE2.0 block
    }
    return bytes;
}

TEST(FLCrossImage, LoopsAsTheFileSays) {
    struct Case {
        const char* name;
        std::optional<int> loops;
        int loopCount; // as the movie reports it
        int frames;    // frames shown before it stops; 0: it never stops
    };
    const Case cases[] = {
        {"once.swf", std::nullopt, 0, 2}, // no loop extension: played once
        {"twice.swf", 1, 1, 4},           // one repetition
        {"thrice.swf", 2, 2, 6},
        {"ever.swf", 0, -1, 0},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written under the translated name, since PlayGif is given the .swf name and looks for
        // the .gif.
        WriteFile(dir.filePath(GifFileName(QString::fromLatin1(c.name))), LoopingGif(c.loops));
        TFLCrossImage image(nullptr);
        image.PlayGif(dir.filePath(QString::fromLatin1(c.name)), 1);
        QMovie* movie = image.Movie();
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->loopCount(), c.loopCount);
        // The frames are stepped by hand rather than waited for.
        QSignalSpy frames(movie, &QMovie::frameChanged);
        // The limit of 60 ends the endless case; the finite ones stop by themselves well before
        // it.
        for (int i = 0; i < 60 && movie->state() == QMovie::Running; ++i)
            movie->jumpToNextFrame();
        if (c.frames > 0) {
            EXPECT_EQ(movie->state(), QMovie::NotRunning);
            // The spy is attached after PlayGif and misses the first frame. For "twice" it sees
            // blue, red, blue: 3 signals, plus 1 makes 4.
            EXPECT_EQ(frames.count() + 1, c.frames); // the first frame is shown at the start
        } else {
            EXPECT_EQ(movie->state(), QMovie::Running);
            EXPECT_GT(frames.count(), 20);
        }
    }
}

TEST(FLCrossImage, MissingAndCorruptFilesClearThePicture) {
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("1.gif")), TwoFrameGif());
    QByteArray corrupt = TwoFrameGif();
    // Keeps the signature, the screen size, the colours and one introducer byte, so the file
    // begins as a valid GIF but holds no frame.
    corrupt.truncate(20);
    corrupt.append("not a picture at all");
    WriteFile(dir.filePath(QStringLiteral("2.gif")), corrupt);
    WriteFile(dir.filePath(QStringLiteral("3.gif")), QByteArray("GIF89a"));

    TFLCrossImage image(nullptr);
    image.PlayGif(dir.filePath(QStringLiteral("1.swf")), 1);
    ASSERT_NE(image.Movie(), nullptr);
    // Hidden while a movie is loaded, so the next call has to drop that movie without showing the
    // control.
    image.hide();
    image.PlayGif(dir.filePath(QStringLiteral("missing.swf")), 1);
    EXPECT_EQ(image.Movie(), nullptr);
    EXPECT_TRUE(image.isHidden()); // a missing file does not show the control
    for (const char* name : {"2.swf", "3.swf"}) {
        // A good GIF is loaded again before each bad one; otherwise the null movie could be left
        // over from the round before.
        image.PlayGif(dir.filePath(QStringLiteral("1.swf")), 1);
        ASSERT_NE(image.Movie(), nullptr);
        image.PlayGif(dir.filePath(QString::fromLatin1(name)), 1);
        EXPECT_EQ(image.Movie(), nullptr) << name;
        // The last good frame must not stay on screen once its movie is gone.
        EXPECT_TRUE(image.pixmap().isNull()) << name;
    }
}

} // namespace
