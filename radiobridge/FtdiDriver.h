// The subset of the FTDI D2XX driver's C interface that the radio link calls, declared from its
// documented calling contract, and the loader that binds it at run time.
#pragma once

#include <cstdint>

#ifdef _WIN32
#define FTDI_CALL __stdcall
#else
#define FTDI_CALL
#endif

namespace ftdi {

using Status = std::uint32_t; // 0 on success
using Handle = void*;
using Count = std::uint32_t;

constexpr Status Ok = 0;

// FT_ListDevices flag: report the number of attached devices only.
constexpr Count ListNumberOnly = 0x80000000u;
// FT_SetBitMode mode: synchronous bit-bang.
constexpr std::uint8_t BitModeSynchronousBitBang = 4;

extern "C" {
using ListDevicesFn = Status(FTDI_CALL*)(void* arg1, void* arg2, Count flags);
using OpenFn = Status(FTDI_CALL*)(int deviceIndex, Handle* handle);
using SetBitModeFn = Status(FTDI_CALL*)(Handle handle, std::uint8_t mask, std::uint8_t mode);
using SetBaudRateFn = Status(FTDI_CALL*)(Handle handle, Count baudRate);
using GetStatusFn = Status(FTDI_CALL*)(Handle handle, Count* receiveQueue, Count* transmitQueue,
                                       Count* eventStatus);
using WriteFn = Status(FTDI_CALL*)(Handle handle, void* buffer, Count bytesToWrite, Count* bytesWritten);
using ReadFn = Status(FTDI_CALL*)(Handle handle, void* buffer, Count bytesToRead, Count* bytesReturned);
using CloseFn = Status(FTDI_CALL*)(Handle handle);
using ResetPortFn = Status(FTDI_CALL*)(Handle handle);
using CyclePortFn = Status(FTDI_CALL*)(Handle handle);
}

// The driver's entry points; each is null when the driver lacks it or is not loaded.
struct EntryPoints {
    ListDevicesFn FT_ListDevices = nullptr;
    OpenFn FT_Open = nullptr;
    SetBitModeFn FT_SetBitMode = nullptr;
    SetBaudRateFn FT_SetBaudRate = nullptr;
    GetStatusFn FT_GetStatus = nullptr;
    WriteFn FT_Write = nullptr;
    ReadFn FT_Read = nullptr;
    CloseFn FT_Close = nullptr;
    ResetPortFn FT_ResetPort = nullptr;
    CyclePortFn FT_CyclePort = nullptr;
};

// The file name the driver is loaded by, through the platform's library search order.
#ifdef _WIN32
constexpr const char* DriverFileName = "Ftd2xx.dll";
#else
constexpr const char* DriverFileName = "libftd2xx.so";
#endif

using ModuleHandle = void*;

// Loads the driver and resolves every entry point in one go. A name the driver does not have
// leaves its entry point null; callers test each one before use. Returns null (and leaves
// `entry` all null) when the driver does not load.
ModuleHandle loadDriver(EntryPoints& entry);

// Frees a loaded driver and forgets its entry points; safe with a null module.
void freeDriver(ModuleHandle& module, EntryPoints& entry);

// Blocks the caller for the given number of milliseconds.
void pauseMilliseconds(unsigned milliseconds);

} // namespace ftdi
