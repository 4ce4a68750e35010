// Loading the radio link library by path, and a virtual clock for its pauses: on Linux the test
// executable provides nanosleep itself, on Windows the library's import of Sleep is redirected.
#include "RadioClient.h"

#include <map>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <time.h>
#endif

namespace {
// One clock serves the whole process, whichever RadioLibrary object causes the pause, so a test
// has to reset it before counting.
unsigned long long elapsed = 0;
std::map<unsigned, unsigned> pauseCounts;

// Yields null for a name the module does not export, which the constructor relies on to notice a
// missing function.
template <typename Fn> Fn exportNamed(void* module, const char* name) {
#ifdef _WIN32
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name)));
#else
    return reinterpret_cast<Fn>(dlsym(module, name));
#endif
}

#ifdef _WIN32
std::string executableFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // The trailing separator is kept so that a name can be appended directly; with no separator at
    // all, npos + 1 wraps to 0 and the folder is empty.
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// Signature and calling convention must match Sleep, because the library calls this through its
// import slot.
VOID WINAPI virtualSleep(DWORD milliseconds) {
    virtual_clock::advance(milliseconds);
}

// Points the module's import of kernel32 Sleep at the virtual clock.
void redirectSleep(HMODULE module) {
    // A module handle is the image's load address, and the offsets in its headers count from
    // there.
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
        if (_stricmp(reinterpret_cast<char*>(base + d->Name), "kernel32.dll") != 0) continue;
        // Two parallel arrays: the first keeps the imported names, the second holds the addresses
        // the loader filled in, so the same index finds the slot to replace.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // An import by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (strcmp(reinterpret_cast<char*>(byName->Name), "Sleep") != 0) continue;
            DWORD old = 0;
            // Import slots may lie in read-only memory, so the page is made writable for the one
            // store and then gets its old protection back.
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(&virtualSleep);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
        }
    }
}
#endif
} // namespace

#ifndef _WIN32
// The library pauses with nanosleep; this definition in the executable takes precedence over the
// C library's, so pauses cost no real time.
extern "C" int nanosleep(const struct timespec* requested, struct timespec* remaining) {
    // Parts of a millisecond are cut off: 1 s and 250,900,000 ns count as 1250, and a pause below
    // 1 ms is counted under length 0.
    virtual_clock::advance(static_cast<unsigned>(requested->tv_sec * 1000 + requested->tv_nsec / 1000000));
    if (remaining) *remaining = timespec{};
    return 0;
}
#endif

namespace virtual_clock {
void reset() {
    elapsed = 0;
    pauseCounts.clear();
}
unsigned long long elapsedMilliseconds() {
    return elapsed;
}
unsigned pausesOf(unsigned milliseconds) {
    // Looking up with find keeps a query from adding an entry.
    auto it = pauseCounts.find(milliseconds);
    return it == pauseCounts.end() ? 0 : it->second;
}
void advance(unsigned milliseconds) {
    elapsed += milliseconds;
    // Counted by exact length: two pauses of 200 add 400 to the elapsed time, while pausesOf(400)
    // stays 0.
    ++pauseCounts[milliseconds];
}
} // namespace virtual_clock

// Failures are reported through error, not thrown. If an export is missing the module stays
// loaded, so loaded() alone does not mean that all five functions can be called.
RadioLibrary::RadioLibrary() {
#ifdef _WIN32
    const std::string path = executableFolder() + "radiobridge.dll";
    module = LoadLibraryA(path.c_str());
    if (!module) {
        error = std::string("cannot load ") + path;
        return;
    }
    // Has to come before the first call of an export, or that call could pause in real time.
    redirectSleep(static_cast<HMODULE>(module));
#else
    // RTLD_NOW resolves the library's symbols here, so an unresolved one shows up as a load error
    // and not in the middle of a test.
    module = dlopen(RADIOBRIDGE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        error = dlerror();
        return;
    }
#endif
    Wireless_Initialize = exportNamed<Wireless_InitializeFn>(module, "Wireless_Initialize");
    Wireless_Open = exportNamed<Wireless_OpenFn>(module, "Wireless_Open");
    Wireless_Close = exportNamed<Wireless_CloseFn>(module, "Wireless_Close");
    Wireless_Send = exportNamed<Wireless_SendFn>(module, "Wireless_Send");
    Wireless_Receive = exportNamed<Wireless_ReceiveFn>(module, "Wireless_Receive");
    if (!Wireless_Initialize || !Wireless_Open || !Wireless_Close || !Wireless_Send || !Wireless_Receive)
        error = "an export is missing";
}

RadioLibrary::~RadioLibrary() {
    if (!module) return;
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(module));
#else
    dlclose(module);
#endif
}

// On Windows the answer is simply the wanted choice, without a look at the folder; elsewhere the
// driver is loaded briefly to see what is there.
DriverChoice chooseDriver(DriverChoice wanted) {
#ifdef _WIN32
    // The simulated drivers sit in folders of their own, beside the test executable.
    const std::string folder = executableFolder();
    switch (wanted) {
    case DriverChoice::Full:
        SetDllDirectoryA((folder + "driver").c_str());
        break;
    case DriverChoice::Partial:
        SetDllDirectoryA((folder + "driver-partial").c_str());
        break;
    case DriverChoice::None:
        SetDllDirectoryA("");
        break;
    }
    return wanted;
#else
    (void)wanted;
    void* probe = dlopen("libftd2xx.so", RTLD_NOW | RTLD_LOCAL);
    if (!probe) return DriverChoice::None;
    // FT_ResetPort alone tells the two simulated drivers apart.
    const DriverChoice found = dlsym(probe, "FT_ResetPort") ? DriverChoice::Full : DriverChoice::Partial;
    dlclose(probe);
    return found;
#endif
}
