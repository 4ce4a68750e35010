// Counts the allocations and the bytes held on the heap. In a plain build the C allocation functions are
// defined here, in the executable, so every library of the process calls these; they pass on to the C
// library's own and count each block by its usable size. Under AddressSanitizer, which owns the
// allocator, its allocation hooks count the same blocks.
#include "HeapCount.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace {
// The counters are constant-initialized, so they are ready for allocations made before static
// constructors run. Relaxed order is enough because no other data is published through them.
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

void add(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t now = held.fetch_add(n, std::memory_order_relaxed) + n;
    std::size_t top = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads top, so the loop ends once this thread has stored its total or
    // another thread has raised the peak at least as high.
    while (now > top && !peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
    }
}
void remove(std::size_t n) {
    held.fetch_sub(n, std::memory_order_relaxed);
}
} // namespace

namespace HeapCount {
std::size_t Allocations() {
    return allocations.load(std::memory_order_relaxed);
}
std::size_t Current() {
    return held.load(std::memory_order_relaxed);
}
std::size_t Peak() {
    return peak.load(std::memory_order_relaxed);
}
void ResetPeak() {
    // Starts from the bytes held now rather than zero, so the peak does not begin below the
    // current figure.
    peak.store(held.load(std::memory_order_relaxed), std::memory_order_relaxed);
}
} // namespace HeapCount

#if defined(__SANITIZE_ADDRESS__)
#define ORVELLE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVELLE_ASAN 1
#endif
#endif

#ifdef ORVELLE_ASAN

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}

namespace {
void onAllocation(const volatile void*, std::size_t size) {
    add(size);
}
void onFree(const volatile void* p) {
    if (p) remove(__sanitizer_get_allocated_size(p));
}
// The initializer makes the call during static initialization, so main() has nothing to set up.
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(onAllocation, onFree);
} // namespace

#else

#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void __libc_free(void* p) noexcept;

namespace {
void* counted(void* p) {
    // The usable size can exceed the request, but it is the figure free() can read back later, so
    // the addition and the subtraction match.
    if (p) add(malloc_usable_size(p));
    return p;
}
} // namespace

void* malloc(std::size_t size) noexcept {
    return counted(__libc_malloc(size));
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    return counted(__libc_calloc(count, size));
}

void* realloc(void* p, std::size_t size) noexcept {
    // Read before the call, because p may no longer be valid after it.
    const std::size_t before = p ? malloc_usable_size(p) : 0;
    void* q = __libc_realloc(p, size);
    // When growing fails, the old block is still held and stays counted. With size 0 glibc frees
    // the block and returns null. A move from 24 to 40 usable bytes takes off 24, then adds 40.
    if (q || size == 0) remove(before);
    return counted(q);
}

void* reallocarray(void* p, std::size_t count, std::size_t size) noexcept {
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    // The realloc above does the counting, so wrapping this result in counted() would add the
    // block twice.
    return realloc(p, count * size);
}

void free(void* p) noexcept {
    if (p) remove(malloc_usable_size(p));
    __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    // The alignment must be a power of two: 16 & 15 is 0 and passes, 24 & 23 is 16 and is refused.
    // Errors are returned, and *out is left untouched.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = counted(__libc_memalign(alignment, size));
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

#endif
