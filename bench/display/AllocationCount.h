// Every heap allocation of the process, counted: malloc, calloc, realloc and the aligned forms,
// and so operator new and Qt's own allocations as well.
#pragma once

#include <cstddef>

std::size_t AllocationCount();
