/* The five exports of the radio link library, as a client declares them (from C or C++). Each
 * returns one byte: 0 success, 1 failure. On Windows they use the standard calling convention
 * under plain names; the 32-bit import library also resolves their decorated names. */
#ifndef RADIOBRIDGE_H
#define RADIOBRIDGE_H

#include <stdint.h>

#ifdef _WIN32
#define RADIOBRIDGE_CALL __stdcall
#else
#define RADIOBRIDGE_CALL
#endif

#if defined(RADIOBRIDGE_BUILDING) && !defined(_WIN32)
#define RADIOBRIDGE_EXPORT __attribute__((visibility("default")))
#else
/* Windows exports come from the module-definition file, which fixes names and ordinals. */
#define RADIOBRIDGE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

RADIOBRIDGE_EXPORT uint8_t RADIOBRIDGE_CALL Wireless_Initialize(void);
RADIOBRIDGE_EXPORT uint8_t RADIOBRIDGE_CALL Wireless_Open(void);
RADIOBRIDGE_EXPORT uint8_t RADIOBRIDGE_CALL Wireless_Close(void);
/* length: number of bytes at data; blocks longer than 250 bytes go out as several packets. */
RADIOBRIDGE_EXPORT uint8_t RADIOBRIDGE_CALL Wireless_Send(const uint8_t* data, uint16_t length);
/* buffer: room for at least 255 bytes; count receives the bytes copied, 0 when no packet was taken. */
RADIOBRIDGE_EXPORT uint8_t RADIOBRIDGE_CALL Wireless_Receive(uint8_t* buffer, uint16_t* count);

/* Function pointer types for clients that look the exports up by name. */
typedef uint8_t(RADIOBRIDGE_CALL* Wireless_InitializeFn)(void);
typedef uint8_t(RADIOBRIDGE_CALL* Wireless_OpenFn)(void);
typedef uint8_t(RADIOBRIDGE_CALL* Wireless_CloseFn)(void);
typedef uint8_t(RADIOBRIDGE_CALL* Wireless_SendFn)(const uint8_t*, uint16_t);
typedef uint8_t(RADIOBRIDGE_CALL* Wireless_ReceiveFn)(uint8_t*, uint16_t*);

#ifdef __cplusplus
}
#endif

#endif /* RADIOBRIDGE_H */
