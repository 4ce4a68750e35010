// Test-side access to the radio link library: loaded by path and looked up by export name as a
// client would, with the library's pauses counted on a virtual clock instead of slept.
#pragma once

#include "RadioBridge.h"

#include <cstdint>
#include <string>
#include <vector>

class RadioLibrary {
  public:
    RadioLibrary();
    ~RadioLibrary();
    RadioLibrary(const RadioLibrary&) = delete;
    RadioLibrary& operator=(const RadioLibrary&) = delete;

    bool loaded() const { return module != nullptr; }
    std::string error;

    Wireless_InitializeFn Wireless_Initialize = nullptr;
    Wireless_OpenFn Wireless_Open = nullptr;
    Wireless_CloseFn Wireless_Close = nullptr;
    Wireless_SendFn Wireless_Send = nullptr;
    Wireless_ReceiveFn Wireless_Receive = nullptr;

    // Sends a block from a valid address, also when it is empty.
    std::uint8_t send(const std::vector<std::uint8_t>& data) {
        static const std::uint8_t nothing = 0;
        return Wireless_Send(data.empty() ? &nothing : data.data(), static_cast<std::uint16_t>(data.size()));
    }

  private:
    void* module = nullptr;
};

// The virtual clock that stands in for the library's pauses.
namespace virtual_clock {
void reset();
unsigned long long elapsedMilliseconds();
// Pauses of exactly this length since the last reset.
unsigned pausesOf(unsigned milliseconds);
void advance(unsigned milliseconds); // called by the stand-in pause
} // namespace virtual_clock

// The simulated drivers the radio link can find by name: the full one, a partial one lacking
// FT_ResetPort and FT_CyclePort, or none.
enum class DriverChoice { Full, Partial, None };

// Points the radio link at the wanted driver where the search path can change at run time
// (Windows), and says which one the link finds; elsewhere the answer depends on how the process
// was started (its library path).
DriverChoice chooseDriver(DriverChoice wanted);
