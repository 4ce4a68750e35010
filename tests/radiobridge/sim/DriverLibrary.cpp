// The simulated driver library as the radio link loads it: the D2XX function names, each handing
// over to the simulation, and a note to the simulation whenever the library is loaded or unloaded.
#include "SimFtdiDriver.h"

#ifdef _WIN32
#include <windows.h>
#define DRIVER_EXPORT
#else
#define DRIVER_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

DRIVER_EXPORT ftdi::Status FTDI_CALL FT_ListDevices(void* arg1, void* arg2, ftdi::Count flags) {
    return SimFtdiDriver_ListDevices(arg1, arg2, flags);
}
DRIVER_EXPORT ftdi::Status FTDI_CALL FT_Open(int deviceIndex, ftdi::Handle* handle) {
    return SimFtdiDriver_Open(deviceIndex, handle);
}
DRIVER_EXPORT ftdi::Status FTDI_CALL FT_SetBitMode(ftdi::Handle handle, unsigned char mask,
                                                   unsigned char mode) {
    return SimFtdiDriver_SetBitMode(handle, mask, mode);
}
DRIVER_EXPORT ftdi::Status FTDI_CALL FT_SetBaudRate(ftdi::Handle handle, ftdi::Count baudRate) {
    return SimFtdiDriver_SetBaudRate(handle, baudRate);
}
DRIVER_EXPORT ftdi::Status FTDI_CALL FT_GetStatus(ftdi::Handle handle, ftdi::Count* receiveQueue,
                                                  ftdi::Count* transmitQueue, ftdi::Count* eventStatus) {
    return SimFtdiDriver_GetStatus(handle, receiveQueue, transmitQueue, eventStatus);
}
DRIVER_EXPORT ftdi::Status FTDI_CALL FT_Write(ftdi::Handle handle, void* buffer, ftdi::Count bytesToWrite,
                                              ftdi::Count* bytesWritten) {
    return SimFtdiDriver_Write(handle, buffer, bytesToWrite, bytesWritten);
}
DRIVER_EXPORT ftdi::Status FTDI_CALL FT_Read(ftdi::Handle handle, void* buffer, ftdi::Count bytesToRead,
                                             ftdi::Count* bytesReturned) {
    return SimFtdiDriver_Read(handle, buffer, bytesToRead, bytesReturned);
}
DRIVER_EXPORT ftdi::Status FTDI_CALL FT_Close(ftdi::Handle handle) {
    return SimFtdiDriver_Close(handle);
}
#ifndef SIMFTDI_PARTIAL_DRIVER
// A partial build of the driver lacks these two, to show how the radio link copes with missing names.
DRIVER_EXPORT ftdi::Status FTDI_CALL FT_ResetPort(ftdi::Handle handle) {
    return SimFtdiDriver_ResetPort(handle);
}
DRIVER_EXPORT ftdi::Status FTDI_CALL FT_CyclePort(ftdi::Handle handle) {
    return SimFtdiDriver_CyclePort(handle);
}
#endif

} // extern "C"

#ifdef _WIN32
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        SimFtdiDriver_NoteLoaded(1);
    else if (reason == DLL_PROCESS_DETACH)
        SimFtdiDriver_NoteLoaded(0);
    return TRUE;
}
#else
__attribute__((constructor)) static void noteLoaded() {
    SimFtdiDriver_NoteLoaded(1);
}
__attribute__((destructor)) static void noteUnloaded() {
    SimFtdiDriver_NoteLoaded(0);
}
#endif
