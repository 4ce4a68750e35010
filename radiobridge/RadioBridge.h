// The five exports of the radio link library, as a client declares them. Each returns one byte:
// 0 success, 1 failure. On Windows they use the standard calling convention under plain names.
#pragma once

#include <cstdint>

#ifdef _WIN32
#define RADIOBRIDGE_CALL __stdcall
#else
#define RADIOBRIDGE_CALL
#endif

#if defined(RADIOBRIDGE_BUILDING) && !defined(_WIN32)
#define RADIOBRIDGE_EXPORT __attribute__((visibility("default")))
#else
// Windows exports come from the module-definition file, which fixes names and ordinals.
#define RADIOBRIDGE_EXPORT
#endif

extern "C" {
RADIOBRIDGE_EXPORT std::uint8_t RADIOBRIDGE_CALL Wireless_Initialize();
RADIOBRIDGE_EXPORT std::uint8_t RADIOBRIDGE_CALL Wireless_Open();
RADIOBRIDGE_EXPORT std::uint8_t RADIOBRIDGE_CALL Wireless_Close();
// length: number of bytes at data; blocks longer than 250 bytes go out as several packets.
RADIOBRIDGE_EXPORT std::uint8_t RADIOBRIDGE_CALL Wireless_Send(const std::uint8_t* data,
                                                               std::uint16_t length);
// buffer: room for at least 255 bytes; count receives the bytes copied, 0 when no packet was taken.
RADIOBRIDGE_EXPORT std::uint8_t RADIOBRIDGE_CALL Wireless_Receive(std::uint8_t* buffer, std::uint16_t* count);
}

// Function pointer types for clients that look the exports up by name.
using Wireless_InitializeFn = std::uint8_t(RADIOBRIDGE_CALL*)();
using Wireless_OpenFn = std::uint8_t(RADIOBRIDGE_CALL*)();
using Wireless_CloseFn = std::uint8_t(RADIOBRIDGE_CALL*)();
using Wireless_SendFn = std::uint8_t(RADIOBRIDGE_CALL*)(const std::uint8_t*, std::uint16_t);
using Wireless_ReceiveFn = std::uint8_t(RADIOBRIDGE_CALL*)(std::uint8_t*, std::uint16_t*);
