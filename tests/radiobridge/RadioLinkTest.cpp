// The radio link library driven through its five exports against the simulated FTDI driver and
// SX127x: opening in every failure situation, the radio set-up, sending, receiving, the sticky
// error flag, closing, and the byte streams on the pins.
#include "RadioClient.h"
#include "SimFtdiControl.h"
#include "SimFtdiDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// Returns the driver calls, one per line, in order. Write, status and read calls are left out
// unless asked for, because their number depends on how the simulated bytes are paced, while the
// remaining calls can be compared as an exact list.
Lines callLog(bool withTransfers = false) {
    Lines lines;
    std::istringstream in(SimFtdi_CallLog());
    for (std::string line; std::getline(in, line);) {
        // rfind with start position 0 matches at the beginning of the line only, so it is a prefix
        // test.
        const bool transfer = line.rfind("FT_Write", 0) == 0 || line.rfind("FT_GetStatus", 0) == 0 ||
                              line.rfind("FT_Read", 0) == 0;
        if (withTransfers || !transfer) lines.push_back(line);
    }
    return lines;
}

// Copies each transfer out of the simulator, so the result can still be examined after the log is
// cleared.
std::vector<Bytes> writes() {
    std::vector<Bytes> all;
    for (unsigned i = 0; i < SimFtdi_WriteCount(); ++i) {
        unsigned length = 0;
        const unsigned char* data = SimFtdi_Written(i, &length);
        all.emplace_back(data, data + length);
    }
    return all;
}

// Sizes are enough to tell the operations apart: a single register access takes 56 bytes, 5 to
// select, 24 for each of two SPI bytes at three port bytes per bit, and 3 to deselect.
std::vector<std::size_t> writeSizes() {
    std::vector<std::size_t> sizes;
    for (const Bytes& w : writes())
        sizes.push_back(w.size());
    return sizes;
}

// The register writes the radio decoded from its pins since the log was last cleared.
Lines radioWrites() {
    Lines lines;
    std::istringstream in(SimFtdi_RadioWrites());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Steps of 7 modulo 256 repeat only after 256 bytes, so a lost, doubled or shifted byte shows up
// in a comparison. With the default seed the block starts 3, 10, 17.
Bytes pattern(std::size_t n, unsigned seed = 3) {
    Bytes data(n);
    for (std::size_t i = 0; i < n; ++i)
        data[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return data;
}

// Read of RegVersion (0x42): select, 0x42 with bit 7 clear, eight zero bits, deselect.
const Bytes versionRead = {0x4A, 0x4A, 0x4A, 0x48, 0x48,                                           //
                           0x48, 0x4C, 0x48, 0x49, 0x4D, 0x49, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, // 0 1 0 0
                           0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x49, 0x4D, 0x49, 0x48, 0x4C, 0x48, // 0 0 1 0
                           0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, //
                           0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, // 0x00
                           0x4A, 0x4A, 0x4A};

// Shorthands for the device calls of an open attempt.
const std::string List = "FT_ListDevices(0x80000000)";
std::string open(int i) {
    return std::string("FT_Open(") + std::to_string(i) + ")";
}
// Kept as a list of two so that a scenario can take the first call alone when the second is not
// reached.
Lines configure(int i) {
    const std::string d = std::string("#") + std::to_string(i);
    return {std::string("FT_SetBitMode(") + d + ",0x4F,4)", std::string("FT_SetBaudRate(") + d + ",250000)"};
}
// The reset needs the device still open, so it comes before the close.
Lines resetAndClose(int i) {
    const std::string d = std::string("#") + std::to_string(i);
    return {std::string("FT_ResetPort(") + d + ")", std::string("FT_Close(") + d + ")"};
}
Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
Lines repeat(int times, const Lines& lines) {
    Lines all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), lines.begin(), lines.end());
    return all;
}
// A device whose radio answers stays open, so its expected calls stop after the configuration; any
// other is reset and closed before the next one is tried.
Lines tryDevice(int i, bool radioAnswers) {
    return radioAnswers ? join({{open(i)}, configure(i)}) : join({{open(i)}, configure(i), resetAndClose(i)});
}

// Gives each test a reset simulator, a reset clock and its own loaded library, and checks
// afterwards that nothing was left claimed. The simulator's counters and log are the evidence, so
// a test that resets the simulator midway first closes the link.
class RadioLink : public ::testing::Test {
  protected:
    // A failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_EQ(chooseDriver(DriverChoice::Full), DriverChoice::Full)
            << "the simulated driver is not on the library path";
        SimFtdi_Reset();
        virtual_clock::reset();
        radio = std::make_unique<RadioLibrary>();
        ASSERT_TRUE(radio->error.empty()) << radio->error;
    }

    void TearDown() override {
        // radio is null when SetUp stopped early, and the functions are not usable when loading
        // failed.
        if (radio && radio->loaded()) radio->Wireless_Close();
        // Unloading comes before the checks so that they see the final state of devices and
        // driver.
        radio.reset();
        EXPECT_EQ(SimFtdi_OpenDevices(), 0u) << "a device was left claimed";
        EXPECT_EQ(SimFtdi_DriverLoads(), SimFtdi_DriverUnloads()) << "the driver library was left loaded";
        EXPECT_EQ(std::string(SimFtdi_CallLog()).find("#?"), std::string::npos)
            << "a driver call went out without an open device";
    }

    // Clearing the log makes the first transfer a test looks at belong to its own operation and
    // not to the opening. A failed assertion leaves just this helper; the calling test goes on.
    void openRadio() {
        ASSERT_EQ(radio->Wireless_Open(), 0);
        SimFtdi_ClearLog();
    }

    // Receives into a 255-byte buffer; the bytes past the count must be left as they were.
    std::uint8_t receive(Bytes& data) {
        data.assign(255, 0xEE);
        // A count that the library leaves untouched stays 48879 and trips the limit check below.
        std::uint16_t count = 0xBEEF;
        const std::uint8_t result = radio->Wireless_Receive(data.data(), &count);
        EXPECT_LE(count, 255);
        for (std::size_t i = count; i < data.size(); ++i)
            if (data[i] != 0xEE) {
                ADD_FAILURE() << "the buffer was written past the count, at " << i;
                break;
            }
        // The cap keeps an impossible count from enlarging the vector with bytes that were not
        // received.
        data.resize(count <= 255 ? count : 255);
        return result;
    }

    // Opens the link and puts the radio into continuous reception with a first poll.
    void openListening() {
        openRadio();
        Bytes none;
        ASSERT_EQ(receive(none), 0);
        // 0x8D is the mode register in continuous reception; asserting it here keeps later tests
        // from blaming their own step for a poll that did not arm the radio.
        ASSERT_EQ(SimFtdi_Register(0x01), 0x8D);
        SimFtdi_ClearLog();
    }

    std::unique_ptr<RadioLibrary> radio;
};

// --- opening ------------------------------------------------------------------------------------

struct OpenScenario {
    const char* name;
    // Runs after the simulator's reset, so the faults it sets last for this scenario.
    std::function<void()> arrange;
    std::uint8_t result;
    Lines deviceCalls; // FT_ calls other than the transfers
    // Expected number of 200 ms pauses, one for each failed attempt that ends in a pause.
    unsigned attemptPauses;
};

// Lists the simulated situations with the exact device calls they should cause. An attempt lists
// the devices and tries them in turn, and after 20 failed attempts the open fails. The numbers
// given to SimFtdi_FailCall are how many calls pass first and how many then fail: for FT_Write, 0
// hits the version read, 1 the set-up and 2 the FIFO position read. A failed attempt pauses,
// except when FT_ListDevices itself failed.
std::vector<OpenScenario> openScenarios() {
    Lines tenDevicesTried;
    // Builds the calls for indexes 0 to 9. With twelve devices and the radio at index 10, the
    // search stops one short of it.
    for (int i = 0; i < 10; ++i)
        tenDevicesTried = join({tenDevicesTried, tryDevice(i, false)});
    return {
        {"radio at index 0", [] {}, 0, join({{List}, tryDevice(0, true)}), 0},
        {"radio at index 1", [] { SimFtdi_SetDevices(2, 1); }, 0,
         join({{List}, tryDevice(0, false), tryDevice(1, true)}), 0},
        {"no device", [] { SimFtdi_SetDevices(0, -1); }, 1, repeat(20, {List}), 20},
        {"wrong version", [] { SimFtdi_SetRadioVersion(0x22); }, 1,
         repeat(20, join({{List}, tryDevice(0, false)})), 20},
        {"radio on the eleventh of twelve devices", [] { SimFtdi_SetDevices(12, 10); }, 1,
         repeat(20, join({{List}, tenDevicesTried})), 20},
        {"FT_ListDevices fails", [] { SimFtdi_FailCall("FT_ListDevices", 0, ~0u); }, 1, repeat(20, {List}),
         0},
        {"FT_ListDevices fails once", [] { SimFtdi_FailCall("FT_ListDevices", 0, 1); }, 0,
         join({{List}, {List}, tryDevice(0, true)}), 0},
        {"FT_Open fails: later devices are not tried",
         [] {
             // The radio sits behind the second device, so a search that went on after the failed
             // open would find it and the scenario would succeed.
             SimFtdi_SetDevices(2, 1);
             SimFtdi_FailCall("FT_Open", 0, ~0u);
         },
         1, repeat(20, {List, open(0)}), 20},
        {"FT_Open fails once", [] { SimFtdi_FailCall("FT_Open", 0, 1); }, 0,
         join({{List, open(0)}, {List}, tryDevice(0, true)}), 1},
        {"FT_SetBitMode fails",
         [] {
             // Again the radio is at index 1: the expected calls show that device 0 is reset and
             // closed and that the attempt ends there.
             SimFtdi_SetDevices(2, 1);
             SimFtdi_FailCall("FT_SetBitMode", 0, ~0u);
         },
         1, repeat(20, join({{List, open(0), configure(0)[0]}, resetAndClose(0)})), 20},
        {"FT_SetBaudRate fails",
         [] {
             // The failed call itself is logged, so the list looks like a device that does not
             // answer, followed by no try of the second one.
             SimFtdi_SetDevices(2, 1);
             SimFtdi_FailCall("FT_SetBaudRate", 0, ~0u);
         },
         1, repeat(20, join({{List}, tryDevice(0, false)})), 20},
        {"FT_GetStatus fails once", [] { SimFtdi_FailCall("FT_GetStatus", 0, 1); }, 0,
         join({{List}, tryDevice(0, false), {List}, tryDevice(0, true)}), 1},
        {"FT_Write fails once", [] { SimFtdi_FailCall("FT_Write", 0, 1); }, 0,
         join({{List}, tryDevice(0, false), {List}, tryDevice(0, true)}), 1},
        {"FT_Write fails during the set-up", [] { SimFtdi_FailCall("FT_Write", 1, 1); }, 0,
         join({{List}, tryDevice(0, false), {List}, tryDevice(0, true)}), 1},
        {"FT_Write fails at the FIFO position read", [] { SimFtdi_FailCall("FT_Write", 2, 1); }, 0,
         join({{List}, tryDevice(0, false), {List}, tryDevice(0, true)}), 1},
        // A read that hands over nothing is tried again; the bytes are still there.
        {"FT_Read fails once", [] { SimFtdi_FailCall("FT_Read", 0, 1); }, 0,
         join({{List}, tryDevice(0, true)}), 0},
        {"FT_Read fails", [] { SimFtdi_FailCall("FT_Read", 0, ~0u); }, 1,
         repeat(20, join({{List}, tryDevice(0, false)})), 20},
    };
}

// One loaded library goes through all the scenarios, so each also shows that the failure before it
// left nothing behind that changes the next open.
TEST_F(RadioLink, OpenScenariosMakeTheExpectedDriverCalls) {
    for (const OpenScenario& s : openScenarios()) {
        SCOPED_TRACE(s.name);
        SimFtdi_Reset();
        virtual_clock::reset();
        s.arrange();
        EXPECT_EQ(radio->Wireless_Open(), s.result);
        EXPECT_EQ(callLog(), s.deviceCalls);
        EXPECT_EQ(virtual_clock::pausesOf(200), s.attemptPauses);
        if (s.result == 0) {
            EXPECT_EQ(SimFtdi_OpenDevices(), 1u);
            // One load more than unloads means that a single reference to the driver is held, even
            // when several attempts were needed.
            EXPECT_EQ(SimFtdi_DriverLoads(), SimFtdi_DriverUnloads() + 1);
            EXPECT_EQ(SimFtdi_Register(0x01), 0x89) << "standby after the set-up";
        } else {
            EXPECT_EQ(SimFtdi_OpenDevices(), 0u);
            EXPECT_EQ(SimFtdi_DriverLoads(), SimFtdi_DriverUnloads());
        }
        // Closing succeeds after a failed open as well, and releases the device before the next
        // scenario resets the simulator.
        EXPECT_EQ(radio->Wireless_Close(), 0);
    }
}

// Pacing sets how many bytes a status query shows and how long sending seems to last; write faults
// add or drop sampled bytes. Together they drive the read-back through its slow, surplus and short
// cases.
TEST_F(RadioLink, ReadBackWaitsForPacedBytesAndFailsOnShortOrSurplusOnes) {
    // Bytes trickling in over several status queries, after some queries still sending.
    SimFtdi_SetReadPacing(100, 3);
    EXPECT_EQ(radio->Wireless_Open(), 0);
    EXPECT_EQ(radio->send(pattern(300)), 0);
    // 300 bytes go out as packets of 250 and 50.
    EXPECT_EQ(SimFtdi_PacketCount(), 2u);
    radio->Wireless_Close();

    // More bytes waiting than were written: with every byte shown at once, each of the three
    // read-backs of an attempt fails at its first status query.
    SimFtdi_Reset();
    virtual_clock::reset();
    SimFtdi_SetReadPacing(0, 0);
    SimFtdi_SetWriteFaults(0, 1);
    EXPECT_EQ(radio->Wireless_Open(), 1);
    EXPECT_EQ(virtual_clock::pausesOf(200), 20u);
    // 20 attempts with three read-backs, each giving up after one 1 ms pause, make 60.
    EXPECT_EQ(virtual_clock::pausesOf(1), 20u * 3u);

    // The surplus arriving only after exactly the bytes written: the read-back looks once more and
    // finds it, so the poll fails instead of decoding.
    SimFtdi_Reset();
    openListening();
    SimFtdi_SetReadPacing(922, 0); // the status read's bytes in one packet, the surplus in the next
    SimFtdi_SetWriteFaults(0, 1);
    Bytes data;
    EXPECT_EQ(receive(data), 1);
    // The status read is the sole transfer: after its failure neither a re-arm nor a read-out is
    // started.
    EXPECT_EQ(writeSizes(), (std::vector<std::size_t>{922}));
    radio->Wireless_Close();

    // A write that loses bytes: each read-back gives up after 1000 passes.
    SimFtdi_Reset();
    virtual_clock::reset();
    SimFtdi_SetWriteFaults(1, 0);
    EXPECT_EQ(radio->Wireless_Open(), 1);
    // That is 60000 pauses, a minute of waiting that the virtual clock merely counts.
    EXPECT_EQ(virtual_clock::pausesOf(1), 20u * 3u * 1000u);
}

TEST_F(RadioLink, SetUpLeavesTheRadioConfiguredForTheLink) {
    ASSERT_EQ(radio->Wireless_Open(), 0);
    // As the radio decoded them: sleep, LoRa mode on, and only then the LoRa registers, each of them
    // reaching the LoRa page (a write before LoRa mode is on lands in the FSK/OOK page instead).
    const Lines setUp = {"01=00",      "01=88",      "06=6C",      "07=47",      "08=AE",      "09=FB",
                         "0B=3B",      "0C=20",      "11=00 LoRa", "12=00 LoRa", "1D=82 LoRa", "1E=74 LoRa",
                         "1F=64 LoRa", "20=00 LoRa", "21=08 LoRa", "22=01 LoRa", "23=FA LoRa", "24=00 LoRa",
                         "26=00 LoRa", "4B=09",      "61=19",      "62=0C",      "63=4B",      "64=CC",
                         "70=D0",      "01=89"};
    // Compared as one ordered list, because the same writes in another order could land in the
    // wrong register page.
    EXPECT_EQ(radioWrites(), setUp);
    // The final contents are checked as well as the writes: register 0x01 is written three times,
    // and what must remain is the last value, 0x89.
    const struct {
        unsigned reg;
        unsigned value;
    } expected[] = {
        {0x01, 0x89}, {0x06, 0x6C}, {0x07, 0x47}, {0x08, 0xAE}, {0x09, 0xFB}, {0x0B, 0x3B},
        {0x0C, 0x20}, {0x11, 0x00}, {0x1D, 0x82}, {0x1E, 0x74}, {0x1F, 0x64}, {0x20, 0x00},
        {0x21, 0x08}, {0x22, 0x01}, {0x23, 0xFA}, {0x24, 0x00}, {0x26, 0x00}, {0x4B, 0x09},
        {0x61, 0x19}, {0x62, 0x0C}, {0x63, 0x4B}, {0x64, 0xCC}, {0x70, 0xD0},
    };
    for (const auto& e : expected)
        EXPECT_EQ(SimFtdi_Register(e.reg), e.value) << "register 0x" << std::hex << e.reg;
    const unsigned frf =
        (SimFtdi_Register(0x06) << 16) | (SimFtdi_Register(0x07) << 8) | SimFtdi_Register(0x08);
    // The three bytes form 0x6C47AE = 7096238. One step is 32 MHz / 524288, about 61.04 Hz, which
    // gives roughly 433,119,995 Hz, 5 Hz below the target. The tolerance of 100 Hz lets the
    // register be off by one step at most.
    EXPECT_NEAR(frf * 32e6 / 524288.0, 433.12e6, 100.0);
}

// Checks the raw port bytes of an opening, where the other set-up test relies on the simulated
// radio's decoding.
TEST_F(RadioLink, OpenWritesVersionReadSetUpAndFifoPositionRead) {
    ASSERT_EQ(radio->Wireless_Open(), 0);
    const std::vector<Bytes> w = writes();
    // Asserted, because the lines below index the three transfers.
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].size(), 56u);
    // 26 register writes of 56 bytes, sent as a single transfer.
    EXPECT_EQ(w[1].size(), 1456u);
    EXPECT_EQ(w[2].size(), 56u);
    EXPECT_EQ(w[0], versionRead);
    // The set-up ends with RegOpMode := 0x89, exactly the worked example.
    const Bytes standby = {
        0x4A, 0x4A, 0x4A, 0x48, 0x48,                                                             //
        0x49, 0x4D, 0x49, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, // 0x81
        0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x49, 0x4D, 0x49,                                     //
        0x49, 0x4D, 0x49, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x49, 0x4D, 0x49, // 0x89
        0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x49, 0x4D, 0x49,                                     //
        0x4A, 0x4A, 0x4A};
    // The last 56 bytes are the set-up's final register write.
    EXPECT_EQ(Bytes(w[1].end() - 56, w[1].end()), standby);
    // It begins by putting the chip to sleep from the recorded mode (nothing recorded yet: 0x00).
    EXPECT_EQ(Bytes(w[1].begin() + 5, w[1].begin() + 29),
              Bytes({0x49, 0x4D, 0x49, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48,
                     0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x48, 0x4C, 0x48, 0x49, 0x4D, 0x49}));
}

// The recorded mode belongs to the loaded library and outlives a close, so a second open starts
// from it and not from 0x00.
TEST_F(RadioLink, ReopeningPutsTheChipToSleepFromItsRecordedMode) {
    // The mode is recorded by the set-up's own writes (0x89) and by every status read (0x89 here).
    const struct {
        const char* before;
        std::function<void()> run;
    } cases[] = {
        {"opened", [&] { openRadio(); }},
        {"opened and polled", [&] { openListening(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        SimFtdi_Reset();
        c.run();
        radio->Wireless_Close();
        // Leaves just the second opening in the log, so that write 1 is its set-up.
        SimFtdi_ClearLog();
        ASSERT_EQ(radio->Wireless_Open(), 0);
        const Bytes setUp = writes().at(1);
        // First set-up write: RegOpMode := 0x88, the recorded mode with its mode bits cleared.
        Bytes value(setUp.begin() + 29, setUp.begin() + 53);
        std::uint8_t decoded = 0;
        // A bit takes three port bytes with the data in the lowest bit, so every third byte is
        // enough. 0x89 with its low three bits cleared is 0x88, which reads here as 1, 0, 0, 0, 1,
        // 0, 0, 0.
        for (int k = 0; k < 8; ++k)
            decoded = static_cast<std::uint8_t>((decoded << 1) | (value[3 * k] & 1));
        EXPECT_EQ(decoded, 0x88);
        radio->Wireless_Close();
    }
}

// --- closing, re-opening, and the lifecycle mends ----------------------------------------------

TEST_F(RadioLink, CloseReleasesDeviceAndDriverAndAllowsReopening) {
    openRadio();
    EXPECT_EQ(radio->Wireless_Close(), 0);
    // Transfers are included in this comparison, so closing is shown to write no register: the
    // port is reset and the device closed, nothing more.
    EXPECT_EQ(callLog(true), join({resetAndClose(0)}));
    EXPECT_EQ(SimFtdi_OpenDevices(), 0u);
    EXPECT_EQ(SimFtdi_DriverLoads(), SimFtdi_DriverUnloads());
    SimFtdi_ClearLog();
    EXPECT_EQ(radio->Wireless_Close(), 0);
    EXPECT_EQ(callLog(true), Lines{}) << "a second close touches nothing";
    // A close does not set the error flag, so the link opens again without Wireless_Initialize.
    EXPECT_EQ(radio->Wireless_Open(), 0);
    EXPECT_EQ(radio->send(pattern(10)), 0);
}

TEST_F(RadioLink, OpenWhileOpenReleasesTheOldLinkFirst) {
    openRadio();
    EXPECT_EQ(radio->Wireless_Open(), 0);
    // The old device is given back before the search begins; otherwise it would still be claimed
    // when the search reaches it.
    EXPECT_EQ(callLog(), join({resetAndClose(0), {List}, tryDevice(0, true)}));
    EXPECT_EQ(SimFtdi_DriverLoads(), SimFtdi_DriverUnloads() + 1);
    // The second open succeeds at its first attempt.
    EXPECT_EQ(virtual_clock::pausesOf(200), 0u);
}

TEST_F(RadioLink, InitializeWhileOpenReleasesTheLinkAndClearsTheFlag) {
    openRadio();
    EXPECT_EQ(radio->Wireless_Initialize(), 0);
    EXPECT_EQ(callLog(true), resetAndClose(0));
    // The driver library is released together with the device.
    EXPECT_EQ(SimFtdi_DriverLoads(), SimFtdi_DriverUnloads());
    SimFtdi_ClearLog();
    // Nothing is open now: no driver call, failure, and the flag sticks.
    Bytes data;
    EXPECT_EQ(receive(data), 1);
    EXPECT_EQ(radio->send(pattern(3)), 1);
    EXPECT_EQ(callLog(true), Lines{});
    // The failed receive set the flag again after Wireless_Initialize had cleared it; a successful
    // open is enough to lift it.
    EXPECT_EQ(radio->Wireless_Open(), 0);
    EXPECT_EQ(radio->send(pattern(3)), 0);
}

TEST_F(RadioLink, WithoutAnOpenLinkSendAndReceiveFailAndTouchNothing) {
    // Taken as a reference, so the test does not depend on where the counter starts.
    const unsigned loads = SimFtdi_DriverLoads();
    EXPECT_EQ(radio->Wireless_Close(), 0);
    Bytes data;
    EXPECT_EQ(receive(data), 1);
    EXPECT_TRUE(data.empty()) << "count is set to 0";
    EXPECT_EQ(radio->send(pattern(5)), 1);
    // An empty block is passed with a valid address, so the failure comes from the missing link
    // and not from a null pointer.
    EXPECT_EQ(radio->send({}), 1);
    EXPECT_EQ(radio->Wireless_Initialize(), 0);
    // A repeated initialise succeeds and still makes no driver call.
    EXPECT_EQ(radio->Wireless_Initialize(), 0);
    EXPECT_STREQ(SimFtdi_CallLog(), "");
    EXPECT_EQ(SimFtdi_DriverLoads(), loads);
}

TEST_F(RadioLink, NullPointersFailAndTouchNothing) {
    // Starts from a working link with an empty log, so a failure below can only come from the
    // arguments.
    openListening();
    std::uint8_t buffer[255];
    std::uint16_t count = 0xBEEF;
    EXPECT_EQ(radio->Wireless_Receive(nullptr, &count), 1);
    EXPECT_EQ(count, 0) << "the count is cleared before the buffer is checked";
    EXPECT_EQ(radio->Wireless_Receive(buffer, nullptr), 1);
    EXPECT_EQ(radio->Wireless_Send(nullptr, 10), 1);
    // A null pointer is refused even when no byte would be read through it.
    EXPECT_EQ(radio->Wireless_Send(nullptr, 0), 1);
    EXPECT_STREQ(SimFtdi_CallLog(), "");
    // The link is unharmed.
    EXPECT_EQ(radio->send(pattern(4)), 0);
    Bytes data;
    EXPECT_EQ(receive(data), 0);
}

// --- sending --------------------------------------------------------------------------------------

struct SendCase {
    std::size_t length;
    // Expected packet sizes in sending order; empty when nothing goes on the air.
    std::vector<std::size_t> packets;
};

// For blocks from empty to the largest length, checks the packets the radio sent, the radio
// settings in force at that moment, and the transfers that carried them.
TEST_F(RadioLink, SendCutsBlocksIntoPacketsOfAtMost250Bytes) {
    // The largest block a 16-bit length can give: 262 full packets and 35 bytes.
    std::vector<std::size_t> largest(262, 250);
    largest.push_back(35);
    const SendCase cases[] = {
        {0, {}}, {1, {1}}, {250, {250}}, {251, {250, 1}}, {600, {250, 250, 100}}, {65535, largest}};
    for (const SendCase& c : cases) {
        SCOPED_TRACE(std::string("length ") + std::to_string(c.length));
        SimFtdi_Reset();
        openListening();
        // Seeding with the length gives cases different bytes, so data left over from one cannot
        // pass for the next.
        const Bytes data = pattern(c.length, static_cast<unsigned>(c.length));
        EXPECT_EQ(radio->send(data), 0);

        // Asserted, because the loop reads the packets by index.
        ASSERT_EQ(SimFtdi_PacketCount(), c.packets.size());
        std::vector<std::size_t> expectedWrites;
        std::size_t offset = 0;
        for (unsigned i = 0; i < c.packets.size(); ++i) {
            unsigned char packet[256];
            SimRadioSettings s{};
            const unsigned n = SimFtdi_Packet(i, packet, &s);
            ASSERT_EQ(n, c.packets[i]);
            // offset runs on from packet to packet, so a gap or an overlap at a cut is found: for
            // 251 bytes, the second packet must hold byte 250 alone.
            EXPECT_EQ(Bytes(packet, packet + n), Bytes(data.begin() + offset, data.begin() + offset + n));
            offset += n;
            EXPECT_EQ(s.frequencyRegister, 0x6C47AEu);
            EXPECT_EQ(s.bandwidthCode, 8u);  // 250 kHz
            EXPECT_EQ(s.codingRateCode, 1u); // 4/5
            EXPECT_EQ(s.spreadingFactor, 7u);
            EXPECT_EQ(s.implicitHeader, 0);
            EXPECT_EQ(s.payloadCrcOn, 1);
            EXPECT_EQ(s.preambleLength, 8u);
            // The mode register as the packet went out, in transmit mode and not yet back in
            // reception.
            EXPECT_EQ(s.opMode, 0x8Bu);
            EXPECT_EQ(s.controlPins, 0x08u) << "D6 low while sending";
            // 24 port bytes per payload byte on top of a fixed 368: a full packet makes 368 + 24 *
            // 250 = 6368 bytes.
            expectedWrites.push_back(368 + 24 * n);
            expectedWrites.push_back(56); // one TxDone poll
        }
        // Expected for length 0 too: an empty send puts the radio back into reception although no
        // packet went out.
        expectedWrites.push_back(280); // back to reception
        EXPECT_EQ(writeSizes(), expectedWrites);
        const std::vector<Bytes> w = writes();
        for (std::size_t i = 0; i + 1 < w.size(); ++i)
            EXPECT_EQ(w[i][0], 0x0A) << "chip select high with D6 low";
        // The return to reception is the transfer that raises D6 again; 0x4A is both control
        // outputs and chip select high.
        EXPECT_EQ(w.back()[0], 0x4A);
        EXPECT_EQ(SimFtdi_Register(0x01), 0x8D) << "continuous reception after sending";
        radio->Wireless_Close();
    }
}

TEST_F(RadioLink, SendPollsTxDoneUntilTheRadioFinishes) {
    openRadio();
    SimFtdi_SetTxBusyReads(4);
    EXPECT_EQ(radio->send(pattern(250)), 0);
    // Four polls find the radio busy and the fifth sees it finished, between the 6368-byte load
    // and the 280-byte return to reception.
    EXPECT_EQ(writeSizes(), (std::vector<std::size_t>{6368, 56, 56, 56, 56, 56, 280}));

    // Each packet clears the TxDone of the one before, so every packet is waited for in full.
    SimFtdi_ClearLog();
    SimFtdi_SetTxBusyReads(2);
    EXPECT_EQ(radio->send(pattern(600)), 0);
    // Two busy polls and one that succeeds follow each of the packets of 250, 250 and 100 bytes,
    // while reception is resumed once, after the last.
    EXPECT_EQ(writeSizes(), (std::vector<std::size_t>{6368, 56, 56, 56, 6368, 56, 56, 56, 368 + 24 * 100, 56,
                                                      56, 56, 280}));
    // One packet from the first send and three from the second: clearing the log does not reset
    // this counter.
    EXPECT_EQ(SimFtdi_PacketCount(), 4u);
}

TEST_F(RadioLink, TransmitTimeOutStopsTheBlockAndSticksUntilInitialize) {
    openListening();
    // More busy polls than the library will wait for, so TxDone does not appear within its limit.
    SimFtdi_SetTxBusyReads(~0u);
    EXPECT_EQ(radio->send(pattern(600)), 1);
    EXPECT_EQ(SimFtdi_PacketCount(), 1u) << "the second and third packets are not sent";
    std::vector<std::size_t> expected{6368};
    // One load, 1000 polls of 56 bytes, then the return to reception, which is written although
    // the send has failed.
    expected.insert(expected.end(), 1000, 56);
    expected.push_back(280);
    EXPECT_EQ(writeSizes(), expected);
    EXPECT_EQ(SimFtdi_Register(0x01), 0x8D) << "reception is re-armed";

    SimFtdi_ClearLog();
    Bytes data;
    EXPECT_EQ(radio->send(pattern(1)), 1);
    EXPECT_EQ(receive(data), 1);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(callLog(true), Lines{}) << "a set flag refuses at once";

    // Clears the flag but also releases the link, which is why an open has to follow.
    EXPECT_EQ(radio->Wireless_Initialize(), 0);
    // Without this the last send would time out again.
    SimFtdi_SetTxBusyReads(0);
    EXPECT_EQ(radio->Wireless_Open(), 0);
    EXPECT_EQ(radio->send(pattern(1)), 0);
}

TEST_F(RadioLink, OpenClearsAStickyFlag) {
    openListening();
    SimFtdi_FailCall("FT_GetStatus", 0, 1);
    Bytes data;
    EXPECT_EQ(receive(data), 1);
    // The injected fault is used up by now, so this failure comes from the flag alone.
    EXPECT_EQ(receive(data), 1);
    EXPECT_EQ(radio->Wireless_Open(), 0);
    EXPECT_EQ(receive(data), 0);
}

// --- receiving ------------------------------------------------------------------------------------

TEST_F(RadioLink, FirstPollAfterOpenRearmsContinuousReception) {
    openRadio();
    Bytes data;
    EXPECT_EQ(receive(data), 0);
    EXPECT_TRUE(data.empty());
    // 922 bytes read the status; the 224 that follow are four register writes of 56 bytes that
    // start reception.
    EXPECT_EQ(writeSizes(), (std::vector<std::size_t>{922, 224}));
    EXPECT_EQ(SimFtdi_Register(0x01), 0x8D);
    SimFtdi_ClearLog();
    EXPECT_EQ(receive(data), 0);
    EXPECT_TRUE(data.empty());
    // The radio already listens, so the re-arm is not repeated.
    EXPECT_EQ(writeSizes(), (std::vector<std::size_t>{922})) << "nothing there: one status transfer";
}

TEST_F(RadioLink, ReceiveHandsOverOnePacket) {
    // The shortest packet, the largest one that this library sends, and one that fills the
    // 255-byte buffer.
    for (std::size_t n : {1u, 250u, 255u}) {
        SCOPED_TRACE(std::string("packet of ") + std::to_string(n));
        SimFtdi_Reset();
        openListening();
        const Bytes packet = pattern(n, static_cast<unsigned>(n));
        ASSERT_EQ(SimFtdi_InjectPacket(packet.data(), static_cast<unsigned>(n), 0), 1);
        Bytes data;
        EXPECT_EQ(receive(data), 0);
        EXPECT_EQ(data, packet);
        const std::vector<Bytes> w = writes();
        // One transfer for the status and one for the read-out; no third is spent on clearing the
        // flags.
        ASSERT_EQ(w.size(), 2u);
        // Two register writes (112), an empty select pulse (8), then select, address and deselect
        // of the FIFO read (32) make the fixed 152. Each packet byte adds 24, so 250 bytes take
        // 6152.
        EXPECT_EQ(w[1].size(), 152 + 24 * n);
        EXPECT_EQ(Bytes(w[0].end() - 5, w[0].end()), Bytes({0x4A, 0x4A, 0x4A, 0x48, 0x48}))
            << "the status read leaves chip select low";
        // The read-out raises chip select first, because the status read before it ended with the
        // line low. 0x42 is D6 and chip select high with D3 low.
        EXPECT_EQ(w[1][0], 0x42) << "D3 low while the packet is read";
        // After two register writes: an empty chip-select pulse, then the FIFO read's select.
        EXPECT_EQ(Bytes(w[1].begin() + 112, w[1].begin() + 125),
                  Bytes({0x42, 0x42, 0x42, 0x40, 0x40, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x40, 0x40}));
        // Chip select and D3 are both high again at the end.
        EXPECT_EQ(Bytes(w[1].end() - 3, w[1].end()), Bytes({0x4A, 0x4A, 0x4A}));
        SimFtdi_ClearLog();
        EXPECT_EQ(receive(data), 0);
        EXPECT_TRUE(data.empty()) << "flags were cleared with the read-out";
        radio->Wireless_Close();
    }
}

TEST_F(RadioLink, PacketWithCrcErrorIsDropped) {
    openListening();
    const Bytes packet = pattern(20);
    ASSERT_EQ(SimFtdi_InjectPacket(packet.data(), 20, 1), 1);
    Bytes data;
    // A damaged packet is not a link failure: the call succeeds with a count of 0 and the sticky
    // flag stays clear.
    EXPECT_EQ(receive(data), 0);
    EXPECT_TRUE(data.empty());
    // A second poll shows that the packet was discarded and not just put off.
    EXPECT_EQ(receive(data), 0);
    EXPECT_TRUE(data.empty());
    // A good packet afterwards still comes through, so the drop leaves reception running.
    ASSERT_EQ(SimFtdi_InjectPacket(packet.data(), 20, 0), 1);
    EXPECT_EQ(receive(data), 0);
    EXPECT_EQ(data, packet);
}

TEST_F(RadioLink, PacketStillArrivingIsLeftForALaterPoll) {
    openListening();
    ASSERT_EQ(SimFtdi_InjectHeader(), 1);
    Bytes data;
    EXPECT_EQ(receive(data), 0);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(writeSizes(), (std::vector<std::size_t>{922})) << "a valid header alone is not a packet";
    const Bytes packet = pattern(25);
    // Completes the packet whose header the first poll saw; leaving it alone must not have
    // disturbed reception.
    ASSERT_EQ(SimFtdi_InjectPacket(packet.data(), 25, 0), 1);
    EXPECT_EQ(receive(data), 0);
    EXPECT_EQ(data, packet);
}

TEST_F(RadioLink, OnlyTheLastOfTwoPacketsIsVisible) {
    openListening();
    const Bytes first = pattern(30, 1), second = pattern(12, 2);
    ASSERT_EQ(SimFtdi_InjectPacket(first.data(), 30, 0), 1);
    ASSERT_EQ(SimFtdi_InjectPacket(second.data(), 12, 0), 1);
    Bytes data;
    // One poll hands over one packet, the newest; the older is not delivered by the next poll
    // either.
    EXPECT_EQ(receive(data), 0);
    EXPECT_EQ(data, second);
    EXPECT_EQ(receive(data), 0);
    EXPECT_TRUE(data.empty());
}

TEST_F(RadioLink, ReceiveAfterSendFindsTheRadioListening) {
    // There is no poll before the send, so it is the send's own return to reception that has to
    // start the listening.
    openRadio();
    EXPECT_EQ(radio->send(pattern(40)), 0);
    const Bytes packet = pattern(8);
    // Accepted by the simulated radio, which shows that it is listening before the library is
    // polled again.
    ASSERT_EQ(SimFtdi_InjectPacket(packet.data(), 8, 0), 1);
    SimFtdi_ClearLog();
    Bytes data;
    EXPECT_EQ(receive(data), 0);
    EXPECT_EQ(data, packet);
}

// Follows the receive position through a re-open and a send: 30 bytes, then 20 more, give start
// addresses 0, 30 and 50.
TEST_F(RadioLink, ReceptionGoesOnAfterTheLastByteTheRadioWrote) {
    openListening();
    const Bytes first = pattern(30, 1), second = pattern(20, 2), third = pattern(7, 3);
    ASSERT_EQ(SimFtdi_InjectPacket(first.data(), 30, 0), 1);
    Bytes data;
    ASSERT_EQ(receive(data), 0);
    ASSERT_EQ(data, first);

    // Opened again, the radio is in standby with its receive position after the first packet (30):
    // the first poll re-arms reception from there.
    radio->Wireless_Close();
    ASSERT_EQ(radio->Wireless_Open(), 0);
    SimFtdi_ClearLog();
    EXPECT_EQ(receive(data), 0);
    // 0x0D takes the position to continue from, 0x1E = 30, and it is written in standby (0x89)
    // before reception starts (0x8D).
    EXPECT_EQ(radioWrites(), (Lines{"01=89", "0D=1E LoRa", "0F=00 LoRa", "01=8D"}));
    ASSERT_EQ(SimFtdi_InjectPacket(second.data(), 20, 0), 1);
    EXPECT_EQ(SimFtdi_Register(0x10), 30) << "the second packet follows the first in the FIFO";
    EXPECT_EQ(receive(data), 0);
    EXPECT_EQ(data, second);

    // A send loads its packet at FIFO address 0; the return to reception puts the pointer back
    // after the second packet (50).
    SimFtdi_ClearLog();
    EXPECT_EQ(radio->send(pattern(10)), 0);
    const Lines w = radioWrites();
    ASSERT_GE(w.size(), 5u);
    // The last five writes are the 280-byte return to reception: flags cleared, standby, position
    // 0x32 = 50, then listening.
    EXPECT_EQ(Lines(w.end() - 5, w.end()),
              (Lines{"12=FF LoRa", "01=89", "0D=32 LoRa", "0F=00 LoRa", "01=8D"}));
    ASSERT_EQ(SimFtdi_InjectPacket(third.data(), 7, 0), 1);
    // The third packet starts right behind the 30 + 20 bytes received before, although the send in
    // between used address 0.
    EXPECT_EQ(SimFtdi_Register(0x10), 50);
    EXPECT_EQ(receive(data), 0);
    EXPECT_EQ(data, third);
}

// The counterpart without a poll: the library has not seen the new position through a status read,
// so it depends on the read at the end of the opening.
TEST_F(RadioLink, SendStraightAfterOpeningResumesReceptionWhereTheRadioLeftOff) {
    openListening();
    // A packet arrives after the last poll and is never read; the radio's receive position moves on.
    const Bytes unread = pattern(40, 1), next = pattern(9, 2);
    ASSERT_EQ(SimFtdi_InjectPacket(unread.data(), 40, 0), 1);
    radio->Wireless_Close();
    ASSERT_EQ(radio->Wireless_Open(), 0);
    // No poll in between: the return to reception takes the position the set-up read (40).
    SimFtdi_ClearLog();
    EXPECT_EQ(radio->send(pattern(5)), 0);
    const Lines w = radioWrites();
    ASSERT_GE(w.size(), 5u);
    // 0x28 is 40, the length of the unread packet. A position remembered from before the re-open
    // would be 0 here.
    EXPECT_EQ(Lines(w.end() - 5, w.end()),
              (Lines{"12=FF LoRa", "01=89", "0D=28 LoRa", "0F=00 LoRa", "01=8D"}));
    ASSERT_EQ(SimFtdi_InjectPacket(next.data(), 9, 0), 1);
    EXPECT_EQ(SimFtdi_Register(0x10), 40);
    Bytes data;
    EXPECT_EQ(receive(data), 0);
    // The unread packet is not delivered late; the poll returns the one that arrived after the
    // send.
    EXPECT_EQ(data, next);
}

// --- a read-back failing in each phase -------------------------------------------------------------

struct FailedPhase {
    const char* phase;
    bool listening;         // the radio put into continuous reception first
    unsigned packetWaiting; // bytes of a packet received before the call (0: none)
    std::size_t sendLength; // the call is a send of this many bytes, else a receive
    // Counted from 0 within the call under test, since the log is cleared and the fault set just
    // before it.
    unsigned failingTransfer;
    // Sizes of all the transfers the call starts, with the failing one included.
    std::vector<std::size_t> transfers;
    // Packets that still go on the air: 1 when the failure comes after the load, 0 when the load
    // itself fails.
    unsigned packetsSent;
};

// Breaks one transfer per phase and checks what follows it. A failure while sending still leads to
// the 280-byte return to reception and drops the remaining packets of the 600-byte block; a
// failure while receiving ends the call at once.
TEST_F(RadioLink, ReadBackFailingInAnyPhaseFailsTheCallAndSticks) {
    const FailedPhase phases[] = {
        {"status read", true, 0, 0, 0, {922}, 0},
        {"re-arm of reception", false, 0, 0, 1, {922, 224}, 0},
        {"packet read-out", true, 20, 0, 1, {922, 152 + 24 * 20}, 0},
        {"packet load", true, 0, 600, 0, {368 + 24 * 250, 280}, 0},
        {"TxDone poll", true, 0, 600, 1, {368 + 24 * 250, 56, 280}, 1},
        {"return to reception", true, 0, 10, 2, {368 + 24 * 10, 56, 280}, 1},
    };
    for (const FailedPhase& p : phases) {
        SCOPED_TRACE(p.phase);
        SimFtdi_Reset();
        if (p.listening)
            openListening();
        else
            openRadio();
        const Bytes packet = pattern(p.packetWaiting);
        if (p.packetWaiting > 0) {
            ASSERT_EQ(SimFtdi_InjectPacket(packet.data(), p.packetWaiting, 0), 1);
        }
        // The counter is compared as a difference, because clearing the log leaves it as it is.
        const unsigned before = SimFtdi_PacketCount();
        SimFtdi_ClearLog();
        // Nothing of that transfer reaches the pins, so its read-back waits in vain.
        SimFtdi_FailCall("FT_Write", p.failingTransfer, 1);
        Bytes data;
        if (p.sendLength > 0)
            EXPECT_EQ(radio->send(pattern(p.sendLength)), 1);
        else
            EXPECT_EQ(receive(data), 1);
        // After a receive this shows a count of 0; the bytes of a packet whose read-out failed are
        // not passed on.
        EXPECT_TRUE(data.empty()) << "no bytes handed over";
        EXPECT_EQ(writeSizes(), p.transfers);
        EXPECT_EQ(SimFtdi_PacketCount() - before, p.packetsSent);

        // The flag sticks: later calls fail at once and touch nothing.
        SimFtdi_ClearLog();
        EXPECT_EQ(radio->send(pattern(5)), 1);
        EXPECT_EQ(receive(data), 1);
        // Transfers are included, so neither of the two refused calls even asks for the status.
        EXPECT_EQ(callLog(true), Lines{});
        // The next phase opens again, which lifts the flag set here.
        radio->Wireless_Close();
    }
}

// --- the control outputs ---------------------------------------------------------------------------

TEST_F(RadioLink, ControlOutputsFollowThePhasesOfTheLink) {
    openListening();
    const Bytes packet = pattern(16);
    ASSERT_EQ(SimFtdi_InjectPacket(packet.data(), 16, 0), 1);
    Bytes data;
    ASSERT_EQ(receive(data), 0); // status read, packet read-out
    ASSERT_EQ(data, packet);
    ASSERT_EQ(receive(data), 0);            // status read
    ASSERT_EQ(radio->send(pattern(10)), 0); // packet, TxDone poll, return to reception
    ASSERT_EQ(receive(data), 0);            // status read

    // D6 (0x40) is low only while sending, D3 (0x08) only while a received packet is read out; the
    // read-out ends with chip select high and D3 high again.
    const std::vector<std::uint8_t> levels = {0x48, 0x40, 0x48, 0x08, 0x08, 0x48, 0x48};
    // Seven transfers in the order of the calls above: status, read-out, status, packet, TxDone
    // poll, return, status.
    const std::vector<Bytes> w = writes();
    ASSERT_EQ(w.size(), levels.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
        std::size_t end = w[i].size();
        // The level 0x40 marks the packet read-out. Its last three bytes have D3 high again, so
        // they are checked by themselves and left out of the comparison below.
        if (levels[i] == 0x40) {
            EXPECT_EQ(Bytes(w[i].end() - 3, w[i].end()), Bytes({0x4A, 0x4A, 0x4A}));
            end -= 3;
        }
        // Masking with 0x48 hides clock, data and chip select, which change within a transfer; the
        // two control outputs must hold the same level throughout.
        for (std::size_t j = 0; j < end; ++j)
            if ((w[i][j] & 0x48) != levels[i]) {
                ADD_FAILURE() << "transfer " << i << " byte " << j << ": 0x" << std::hex << unsigned(w[i][j]);
                break;
            }
    }
}

// --- figures --------------------------------------------------------------------------------------

TEST_F(RadioLink, TransfersPerOperation) {
    struct Figure {
        const char* operation;
        std::function<void()> run;
        unsigned transfers;
        unsigned long long bytes;
    };
    // The order matters, as each operation starts from the state the one before it left: the first
    // poll after opening is the one that re-arms, and the later polls find the radio listening.
    const Figure figures[] = {
        {"open", [&] { EXPECT_EQ(radio->Wireless_Open(), 0); }, 3, 56 + 1456 + 56},
        {"first receive poll (re-arm)",
         [&] {
             Bytes d;
             EXPECT_EQ(receive(d), 0);
         },
         2, 922 + 224},
        {"send of 250 bytes", [&] { EXPECT_EQ(radio->send(pattern(250)), 0); }, 3, 6368 + 56 + 280},
        {"receive poll, nothing there",
         [&] {
             Bytes d;
             EXPECT_EQ(receive(d), 0);
         },
         1, 922},
        {"receive poll with a 250-byte packet",
         [&] {
             const Bytes p = pattern(250);
             SimFtdi_InjectPacket(p.data(), 250, 0);
             // Starts the count afresh at the poll itself, after the packet has been injected.
             SimFtdi_ClearLog();
             Bytes d;
             EXPECT_EQ(receive(d), 0);
         },
         2, 922 + 152 + 24 * 250},
    };
    for (const Figure& f : figures) {
        // Clears the transfer and byte counts left by the previous figure.
        SimFtdi_ClearLog();
        f.run();
        std::printf("radiobridge %-36s %u transfers, %llu bytes written\n", f.operation, SimFtdi_WriteCount(),
                    SimFtdi_BytesWritten());
        EXPECT_EQ(SimFtdi_WriteCount(), f.transfers) << f.operation;
        EXPECT_EQ(SimFtdi_BytesWritten(), f.bytes) << f.operation;
    }
}

// --- the simulated driver's sampling -------------------------------------------------------------

TEST(SimulatedDriver, SamplesThePinsAsTheyStoodBeforeEachByte) {
    // Talks to the simulated driver directly, without the library, because the other tests rely on
    // its sampling being right.
    SimFtdi_Reset();
    SimFtdi_SetReadPacing(0, 0); // every sampled byte readable at the first status query
    ftdi::Handle handle = nullptr;
    ASSERT_EQ(SimFtdiDriver_Open(0, &handle), 0u);
    // Mask 0x4F makes bits 0 to 3 and 6 outputs and leaves bit 4, the radio's answer, as an input;
    // mode 4 is synchronous bit-bang, in which a written byte also yields a sample.
    ASSERT_EQ(SimFtdiDriver_SetBitMode(handle, 0x4F, 4), 0u);
    Bytes out = versionRead;
    ftdi::Count n = 0;
    ASSERT_EQ(SimFtdiDriver_Write(handle, out.data(), static_cast<ftdi::Count>(out.size()), &n), 0u);
    ftdi::Count waiting = 0, unsent = 0, events = 0;
    ASSERT_EQ(SimFtdiDriver_GetStatus(handle, &waiting, &unsent, &events), 0u);
    // One sample per byte written; the read below takes exactly this many.
    ASSERT_EQ(waiting, out.size());
    Bytes samples(out.size());
    ASSERT_EQ(SimFtdiDriver_Read(handle, samples.data(), waiting, &n), 0u);
    ASSERT_EQ(n, out.size());
    // Starts at 1, because the first sample shows the pins before anything was written.
    for (std::size_t i = 1; i < out.size(); ++i)
        EXPECT_EQ(samples[i] & 0x4F, out[i - 1] & 0x4F) << "outputs echo the byte before, at " << i;
    // The radio answers 0x12 on the data line, one bit per third byte of SPI byte 1.
    std::uint8_t version = 0;
    // The value's bits begin at port byte 5 + 24 = 29, with the clock high at 30 + 3k. A sample
    // shows the pins before its own byte, so that state is found at 31 + 3k. For 0x12 the set bits
    // are k = 3 and k = 6, samples 40 and 49.
    for (int k = 0; k < 8; ++k)
        version = static_cast<std::uint8_t>((version << 1) | ((samples[7 + 24 + 3 * k] & 0x10) ? 1 : 0));
    EXPECT_EQ(version, 0x12);
    EXPECT_EQ(SimFtdiDriver_Close(handle), 0u);
}

// --- the driver library absent ----------------------------------------------------------------

TEST(NoDriver, OpenGivesUpAfterTwentyImmediateAttempts) {
    // Where the choice cannot be changed at run time, a driver may be found all the same; the test
    // then restores the full choice and is skipped.
    if (chooseDriver(DriverChoice::None) != DriverChoice::None) {
        chooseDriver(DriverChoice::Full);
        GTEST_SKIP() << "a driver is on the library path; the no-driver run covers this";
    }
    SimFtdi_Reset();
    virtual_clock::reset();
    const unsigned loads = SimFtdi_DriverLoads();
    {
        // Lives in an inner scope, so the library is unloaded before the counters are compared.
        RadioLibrary radio;
        ASSERT_TRUE(radio.error.empty()) << radio.error;
        EXPECT_EQ(radio.Wireless_Open(), 1);
        // Total time and not just the 200 ms pauses: without a driver there is nothing to wait for
        // between the attempts.
        EXPECT_EQ(virtual_clock::elapsedMilliseconds(), 0u) << "no pause without a driver";
        std::uint8_t buffer[255];
        std::uint16_t count = 9;
        EXPECT_EQ(radio.Wireless_Receive(buffer, &count), 1);
        // The count is cleared although no link was ever open.
        EXPECT_EQ(count, 0);
        EXPECT_EQ(radio.Wireless_Close(), 0);
    }
    EXPECT_STREQ(SimFtdi_CallLog(), "");
    EXPECT_EQ(SimFtdi_DriverLoads(), loads);
    // The driver choice holds for the whole process, so it is put back for the tests that run
    // later.
    chooseDriver(DriverChoice::Full);
}

// --- a driver without some entry points -----------------------------------------------------------

TEST(PartialDriver, MissingEntryPointsAreSkippedNotFatal) {
    // Runs the link against a driver that lacks FT_ResetPort and FT_CyclePort; opening, sending
    // and closing have to work without them.
    if (chooseDriver(DriverChoice::Partial) != DriverChoice::Partial) {
        chooseDriver(DriverChoice::Full);
        GTEST_SKIP() << "the full driver is on the library path; the partial-driver run covers this";
    }
    SimFtdi_Reset();
    virtual_clock::reset();
    {
        RadioLibrary radio;
        ASSERT_TRUE(radio.error.empty()) << radio.error;
        EXPECT_EQ(radio.Wireless_Open(), 0);
        EXPECT_EQ(radio.send(pattern(20)), 0);
        EXPECT_EQ(SimFtdi_PacketCount(), 1u);
        SimFtdi_ClearLog();
        EXPECT_EQ(radio.Wireless_Close(), 0);
        EXPECT_EQ(callLog(true), Lines{"FT_Close(#0)"}) << "no reset without FT_ResetPort";

        // A device whose radio does not answer is still closed on every attempt.
        SimFtdi_SetRadioVersion(0x22);
        EXPECT_EQ(radio.Wireless_Open(), 1);
        // The log was last cleared before Wireless_Close, so its FT_Close comes first in the list,
        // ahead of the 20 attempts.
        EXPECT_EQ(callLog(),
                  join({{"FT_Close(#0)"},
                        repeat(20, {List, open(0), configure(0)[0], configure(0)[1], "FT_Close(#0)"})}));
    }
    EXPECT_EQ(SimFtdi_OpenDevices(), 0u);
    // Compared after the library is gone, so a driver reference kept by one of the failed attempts
    // would show.
    EXPECT_EQ(SimFtdi_DriverLoads(), SimFtdi_DriverUnloads());
    chooseDriver(DriverChoice::Full);
}

} // namespace
