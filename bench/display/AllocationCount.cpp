// Counts heap allocations. In a plain build the C allocation functions are defined here, in the
// executable, so every library of the process (libstdc++'s operator new, Qt) calls these and they
// pass on to the C library's own. Under AddressSanitizer, which owns the allocator, its allocation
// hook counts the same events.
#include "AllocationCount.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace {
std::atomic<std::size_t> allocations{0};
void counted() {
    allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

std::size_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

#if defined(__SANITIZE_ADDRESS__)
#define ORVELLE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVELLE_ASAN 1
#endif
#endif

#ifdef ORVELLE_ASAN

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void onAllocation(const volatile void*, std::size_t) {
    counted();
}
void onFree(const volatile void*) {}
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(onAllocation, onFree);
} // namespace

#else

extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void __libc_free(void* p) noexcept;

void* malloc(std::size_t size) noexcept {
    counted();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    counted();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) noexcept {
    counted();
    return __libc_realloc(p, size);
}

void* reallocarray(void* p, std::size_t count, std::size_t size) noexcept {
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    counted();
    return __libc_realloc(p, count * size);
}

void free(void* p) noexcept {
    __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    counted();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    counted();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    counted();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

#endif
