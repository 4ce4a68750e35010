// The clock the cross display reads: a millisecond tick count, the local date and time and the
// regional separators. Production takes them from Qt; tests give a fake that they move by hand.
#pragma once

#include <QChar>

class QLocale;

#include <cstdint>

struct CrossLocalTime {
    int Year = 2000;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
};

class CrossClock {
  public:
    virtual ~CrossClock() = default;
    // Milliseconds since some fixed start; wraps around at 2^32 like the system tick count.
    virtual std::uint32_t TickCount() = 0;
    virtual CrossLocalTime LocalNow() = 0;
    virtual QChar TimeSeparator() = 0;
    virtual QChar DateSeparator() = 0;
};

// The separators a locale's short time and date formats use: the first character that is not a
// letter, a quote or a space; ":" and "/" when the format has none.
QChar TimeSeparatorOf(const QLocale& locale);
QChar DateSeparatorOf(const QLocale& locale);

// The system's clock: a monotonic millisecond counter, the local time and the separators of the
// user's regional settings.
class SystemCrossClock : public CrossClock {
  public:
    SystemCrossClock();
    std::uint32_t TickCount() override;
    CrossLocalTime LocalNow() override;
    QChar TimeSeparator() override;
    QChar DateSeparator() override;

  private:
    QChar timeSeparator_;
    QChar dateSeparator_;
};
