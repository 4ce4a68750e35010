// An SX127x radio seen from its SPI pins, held as strictly as its data sheet describes it: the
// registers common to both modems, separate pages at 0x0D-0x3F for the FSK/OOK and the LoRa modem
// (which page the SPI reaches follows RegOpMode), data-sheet reset values, a 256-byte FIFO reached
// through RegFifoAddrPtr, operating modes, interrupt flags cleared by writing 1, transmission and
// continuous reception.
#pragma once

#include "SimFtdiControl.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SentPacket {
    std::vector<std::uint8_t> data;
    SimRadioSettings settings;
};

class SimulatedSx127x {
  public:
    explicit SimulatedSx127x(std::uint8_t version = 0x12);

    // Applies the levels of chip select, clock and data-in after one port byte.
    void drivePins(bool chipSelect, bool clock, bool dataIn, std::uint8_t controlPins);
    // The level the radio drives on its data-out line now.
    bool dataOut() const { return dataOutLevel; }

    // A packet arriving over the air; taken only in LoRa continuous reception.
    bool receivePacket(const std::uint8_t* data, unsigned length, bool crcError);
    // A packet's header received while its payload is still on the air: only ValidHeader is raised.
    bool receiveHeader();
    // A register as the SPI reaches it now (the page that RegOpMode selects), without side effects.
    std::uint8_t reg(unsigned address) const;

    unsigned txBusyReads = 0;
    std::vector<SentPacket> sent;
    // Every register write decoded from the pins, one line each: "1D=82 LoRa" for the mode pages
    // (or "FSK"), "01=88" for the common registers. FIFO data bytes are left out.
    std::vector<std::string> registerWrites;

  private:
    void completeByte(std::uint8_t value);
    std::uint8_t peek(std::uint8_t address);
    void commitRead(std::uint8_t address);
    void write(std::uint8_t address, std::uint8_t value);
    void setOpMode(std::uint8_t value);
    std::uint8_t mode() const { return common[0x01] & 0x07; }
    bool loraMode() const { return (common[0x01] & 0x80) != 0; }
    bool loraPageMapped() const;
    std::uint8_t& cell(std::uint8_t address);

    std::array<std::uint8_t, 0x80> common{};
    std::array<std::uint8_t, 0x80> fskPage{}; // only 0x0D-0x3F used
    std::array<std::uint8_t, 0x80> loraPage{};
    std::array<std::uint8_t, 256> fifo{};
    std::uint8_t version;
    std::uint8_t rxWritePointer = 0;
    unsigned busyReadsLeft = 0;
    bool transmitting = false;
    std::uint8_t controlLevels = 0;

    // SPI slave state.
    bool selected = false;
    bool clockHigh = false;
    int bitsIn = 0;
    std::uint8_t shiftIn = 0;
    bool haveAddress = false;
    bool writing = false;
    std::uint8_t address = 0;
    std::uint8_t shiftOut = 0;
    int bitsOut = 0;
    bool readPending = false; // the byte being shifted out still owes its read side effect
    std::uint8_t pendingAddress = 0;
    bool dataOutLevel = false;
};
