// The process's heap, counted: every malloc, calloc, realloc and aligned allocation, and so
// operator new and Qt's own ones too. How many allocations were made, the bytes held now, and the
// most held since the last reset.
#pragma once

#include <cstddef>

namespace HeapCount {
// Allocations made since the start.
std::size_t Allocations();
// Bytes held now.
std::size_t Current();
// The most held since ResetPeak().
std::size_t Peak();
void ResetPeak();
} // namespace HeapCount
