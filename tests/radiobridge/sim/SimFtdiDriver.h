// The simulated driver's FT_ functions, implemented in the simulation library and exported under
// their real names by the thin driver library that the radio link loads.
#pragma once

#include "FtdiDriver.h"
#include "SimFtdiControl.h"

extern "C" {
// Only the number-only flag is answered: the device count goes through arg1, which must not be
// null, and arg2 is ignored.
SIMFTDI_API ftdi::Status SimFtdiDriver_ListDevices(void* arg1, void* arg2, ftdi::Count flags);
// handle is written only on success and stays usable until the device is closed or the device list
// is rebuilt.
SIMFTDI_API ftdi::Status SimFtdiDriver_Open(int deviceIndex, ftdi::Handle* handle);
SIMFTDI_API ftdi::Status SimFtdiDriver_SetBitMode(ftdi::Handle handle, unsigned char mask,
                                                  unsigned char mode);
SIMFTDI_API ftdi::Status SimFtdiDriver_SetBaudRate(ftdi::Handle handle, ftdi::Count baudRate);
SIMFTDI_API ftdi::Status SimFtdiDriver_GetStatus(ftdi::Handle handle, ftdi::Count* receiveQueue,
                                                 ftdi::Count* transmitQueue, ftdi::Count* eventStatus);
SIMFTDI_API ftdi::Status SimFtdiDriver_Write(ftdi::Handle handle, void* buffer, ftdi::Count bytesToWrite,
                                             ftdi::Count* bytesWritten);
// A short read is still Ok, so callers must compare bytesReturned with bytesToRead.
SIMFTDI_API ftdi::Status SimFtdiDriver_Read(ftdi::Handle handle, void* buffer, ftdi::Count bytesToRead,
                                            ftdi::Count* bytesReturned);
SIMFTDI_API ftdi::Status SimFtdiDriver_Close(ftdi::Handle handle);
SIMFTDI_API ftdi::Status SimFtdiDriver_ResetPort(ftdi::Handle handle);
SIMFTDI_API ftdi::Status SimFtdiDriver_CyclePort(ftdi::Handle handle);
// Nonzero counts a load of the driver library and zero an unload; both counts survive
// SimFtdi_Reset.
SIMFTDI_API void SimFtdiDriver_NoteLoaded(int loaded);
}
