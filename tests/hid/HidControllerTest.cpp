// The HID controller against the simulated cross: polling, arrivals and removals by path,
// check-out and check-in, and the read thread's in-order hand-over to the GUI thread.
#include "HidController.h"
#include "HidapiTransport.h"
#include "SimulatedCross.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Processes events until cond holds. The read thread runs on real time: this usually waits
// milliseconds, but the limit leaves room for a loaded machine.
template <typename Cond> bool processUntil(Cond cond, int maxMs = 30000) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > maxMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

class ControllerTest : public ::testing::Test {
  protected:
    ControllerTest() {
        QObject::connect(&ctl, &HidController::OnArrival,
                         [this](HidDevice* d) { events << "+" + d->Path(); });
        QObject::connect(&ctl, &HidController::OnRemoval,
                         [this](HidDevice* d) { events << "-" + d->Path(); });
        QObject::connect(&ctl, &HidController::OnDeviceChange, [this](QObject*) { events << "change"; });
    }
    HidDevice* find(const QString& path) {
        for (HidDevice* d : ctl.devices())
            if (d->Path() == path && d->IsPluggedIn()) return d;
        return nullptr;
    }

    SimulatedCross sim;
    HidController ctl{sim};
    QStringList events;
};

} // namespace

TEST_F(ControllerTest, PollReportsArrivalsRemovalsAndChangesOnlyWhenTheListChanges) {
    const QString keyboard = sim.addOtherDevice(0x046D, 0xC31C, "Keyboard");
    ctl.poll();
    EXPECT_EQ(events, (QStringList{"+" + sim.crossPath(), "+" + keyboard, "change"}));

    events.clear();
    ctl.poll();
    EXPECT_TRUE(events.isEmpty()) << events.join(' ').toStdString();

    sim.unplug(keyboard);
    const QString decoy = sim.addDecoy();
    ctl.poll();
    EXPECT_EQ(events, (QStringList{"-" + keyboard, "+" + decoy, "change"}));
}

TEST_F(ControllerTest, FirstEnumerationReportsADeviceChangeEvenWithNothingPluggedIn) {
    sim.unplug(sim.crossPath());
    ctl.poll();
    EXPECT_EQ(events, QStringList{"change"});
    events.clear();
    ctl.poll();
    EXPECT_TRUE(events.isEmpty()) << events.join(' ').toStdString();
}

TEST_F(ControllerTest, FirstPollRunsFromTheEventLoopAfterStartPolling) {
    ctl.startPolling(1000);
    EXPECT_TRUE(events.isEmpty());
    ASSERT_TRUE(processUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events, (QStringList{"+" + sim.crossPath(), "change"}));
    EXPECT_TRUE(ctl.isPolling());
}

TEST_F(ControllerTest, CheckOutByIdTakesOnlyDevicesNotCheckedOutAndCheckInGivesBack) {
    const QString second = sim.addCross();
    ctl.poll();
    HidDevice* a = nullptr;
    HidDevice* b = nullptr;
    HidDevice* c = reinterpret_cast<HidDevice*>(&events); // any non-null value: it must be emptied
    ASSERT_TRUE(ctl.CheckOutByID(a, 0x0483, 0x5750));
    ASSERT_TRUE(ctl.CheckOutByID(b, 0x0483, 0x5750));
    EXPECT_NE(a, b);
    EXPECT_FALSE(ctl.CheckOutByID(c, 0x0483, 0x5750));
    EXPECT_EQ(c, nullptr);
    EXPECT_TRUE(sim.isOpen(sim.crossPath()));
    EXPECT_TRUE(sim.isOpen(second));

    HidDevice* held = a;
    ctl.CheckIn(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_FALSE(held->IsCheckedOut());
    EXPECT_FALSE(sim.isOpen(held->Path()));
    ASSERT_TRUE(ctl.CheckOutByID(a, 0x0483, 0x5750));
    EXPECT_EQ(a, held);
}

TEST_F(ControllerTest, ReadThreadHandsReportsOverOnTheGuiThreadInOrder) {
    ctl.poll();
    HidDevice* dev = find(sim.crossPath());
    ASSERT_TRUE(ctl.CheckOut(dev));
    std::vector<int> seen;
    bool onGuiThread = true;
    dev->SetOnData([&](HidDevice* d, std::uint8_t id, const QByteArray& buf, std::uint16_t len) {
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
        EXPECT_EQ(d, dev);
        EXPECT_EQ(id, 0);
        EXPECT_EQ(len, 64);
        seen.push_back(static_cast<std::uint8_t>(buf[0]));
    });
    for (int i = 0; i < 200; ++i)
        sim.injectReport(sim.crossPath(), QByteArray(1, char(i)));
    ASSERT_TRUE(processUntil([&] { return seen.size() == 200; }));
    EXPECT_TRUE(onGuiThread);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(seen[i], i);
    EXPECT_EQ(dev->DeliveredReports(), 200u);
}

TEST_F(ControllerTest, ReadsThatTimeOutHandNothingOver) {
    ctl.poll();
    HidDevice* dev = find(sim.crossPath());
    ASSERT_TRUE(ctl.CheckOut(dev));
    int handled = 0;
    dev->SetOnData([&](HidDevice*, std::uint8_t, const QByteArray&, std::uint16_t) { ++handled; });
    // Several reads run to their time limit meanwhile.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 4 * HidDevice::ReadTimeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(dev->DeliveredReports(), 0u);
}

TEST_F(ControllerTest, CheckingInFromInsideTheHandlerWhileReportsAreQueuedDoesNotDeadlock) {
    ctl.poll();
    HidDevice* dev = find(sim.crossPath());
    ASSERT_TRUE(ctl.CheckOut(dev));
    int handled = 0;
    dev->SetOnData([&](HidDevice*, std::uint8_t, const QByteArray&, std::uint16_t) {
        ++handled;
        HidDevice* d = dev;
        ctl.CheckIn(d); // joins the read thread while it may be handing over the next report
    });
    for (int i = 0; i < 50; ++i)
        sim.injectReport(sim.crossPath(), QByteArray(1, char(i)));
    ASSERT_TRUE(processUntil([&] { return handled > 0; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(handled, 1); // nothing of the closed session reaches the handler any more
    EXPECT_FALSE(dev->IsCheckedOut());
    EXPECT_FALSE(sim.isOpen(sim.crossPath()));
}

TEST_F(ControllerTest, UnpluggedCheckedOutDeviceStaysUntilCheckedIn) {
    ctl.poll();
    HidDevice* dev = find(sim.crossPath());
    ASSERT_TRUE(ctl.CheckOut(dev));
    dev->SetOnData([](HidDevice*, std::uint8_t, const QByteArray&, std::uint16_t) {});
    QPointer<HidDevice> watch(dev);
    sim.unplug(sim.crossPath());
    ctl.poll();
    ASSERT_TRUE(watch);
    EXPECT_FALSE(dev->IsPluggedIn());
    HidDevice* d = dev;
    ctl.CheckIn(d);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watch);

    // Plugged in again under the same path: a new arrival.
    events.clear();
    sim.plug(sim.crossPath());
    ctl.poll();
    EXPECT_EQ(events, (QStringList{"+" + sim.crossPath(), "change"}));
}

TEST(HidapiTransport, ListsOpensAndSkipsUnchangedPolls) {
    // Whatever this machine has plugged in: the listing works, a missing path does not open, and a
    // second look at an unchanged device list skips the full enumeration.
    HidapiTransport transport;
    const auto devices = transport.enumerate();
    for (const HidDeviceInfo& d : devices)
        EXPECT_FALSE(d.path.isEmpty());
    EXPECT_EQ(transport.open(QStringLiteral("/dev/hidraw-none")), nullptr);
    EXPECT_TRUE(transport.mayHaveChanged());
#ifdef __linux__
    EXPECT_FALSE(transport.mayHaveChanged());
#endif
}
