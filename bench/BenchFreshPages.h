#pragma once

// What fresh memory costs on this machine, and how much of it a piece of work
// takes. The kernel gives a process a page of newly allocated memory only at
// its first touch (a minor page fault: a zeroed 4 KiB page mapped in). On bare
// metal that is a fraction of a microsecond; under a hypervisor it can cost
// tens of microseconds, and then the pages a piece of work keeps weigh more
// than the work. The benchmarks print both beside their ratios.

#include "BenchMedian.h"

#include <chrono>
#include <cstddef>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

// Minor page faults so far of this process (RUSAGE_SELF) or of the children it
// has waited for (RUSAGE_CHILDREN).
inline long benchMinorFaults(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_minflt;
}

// Microseconds the first touch of one fresh page costs here: the median of
// three passes, each over 16 MiB mapped anew; -1 when no memory was mapped.
inline double benchFreshPageMicros()
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = std::size_t(16) << 20;
    std::vector<double> passes;
    for (int pass = 0; pass < 3; ++pass) {
        void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return -1.0;
        volatile char* bytesOf = static_cast<volatile char*>(memory);
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t offset = 0; offset < bytes; offset += page)
            bytesOf[offset] = 1;
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        munmap(memory, bytes);
        passes.push_back(took.count() / double(bytes / page));
    }
    return benchMedian(passes);
}
