// Run-time binding of the D2XX driver and the platform pause.
#include "FtdiDriver.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <time.h>
#endif

namespace ftdi {

namespace {

void* findSymbol(ModuleHandle module, const char* name) {
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
#else
    return dlsym(module, name);
#endif
}

template <typename Fn> void bind(ModuleHandle module, Fn& slot, const char* name) {
    // The cast takes the function's type from the slot; the compiler cannot check it against the
    // driver, so the declared signature and calling convention must match.
    slot = reinterpret_cast<Fn>(findSymbol(module, name));
}

} // namespace

ModuleHandle loadDriver(EntryPoints& entry) {
    // Cleared first, so a failed load leaves no pointers from an earlier one.
    entry = EntryPoints{};
#ifdef _WIN32
    ModuleHandle module = LoadLibraryA(DriverFileName);
#else
    // RTLD_NOW makes unresolved symbols fail the load here instead of a later call.
    ModuleHandle module = dlopen(DriverFileName, RTLD_NOW | RTLD_LOCAL);
#endif
    if (!module) return nullptr;
    // Resolved in the driver's documented order; a missing name stays null and raises nothing.
    bind(module, entry.FT_ListDevices, "FT_ListDevices");
    bind(module, entry.FT_Open, "FT_Open");
    bind(module, entry.FT_SetBitMode, "FT_SetBitMode");
    bind(module, entry.FT_SetBaudRate, "FT_SetBaudRate");
    bind(module, entry.FT_GetStatus, "FT_GetStatus");
    bind(module, entry.FT_Write, "FT_Write");
    bind(module, entry.FT_Read, "FT_Read");
    bind(module, entry.FT_Close, "FT_Close");
    bind(module, entry.FT_ResetPort, "FT_ResetPort");
    bind(module, entry.FT_CyclePort, "FT_CyclePort");
    return module;
}

void freeDriver(ModuleHandle& module, EntryPoints& entry) {
    // The pointers go before the library does, since they would lead into unloaded code.
    entry = EntryPoints{};
    if (!module) return;
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(module));
#else
    dlclose(module);
#endif
    // The caller's handle becomes null, so a second call frees nothing.
    module = nullptr;
}

void pauseMilliseconds(unsigned milliseconds) {
#ifdef _WIN32
    Sleep(milliseconds);
#else
    // The nanosecond part must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
    timespec wanted{static_cast<time_t>(milliseconds / 1000),
                    static_cast<long>(milliseconds % 1000) * 1000000L};
    nanosleep(&wanted, nullptr);
#endif
}

} // namespace ftdi
