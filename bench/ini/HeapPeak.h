// The bytes the process holds on its heap, and the most it held since the last reset: every
// malloc, calloc, realloc and aligned allocation, and so operator new and Qt's own ones too.
#pragma once

#include <cstddef>

namespace HeapPeak {
// Bytes held now.
std::size_t Current();
// The most held since ResetPeak().
std::size_t Peak();
void ResetPeak();
} // namespace HeapPeak
