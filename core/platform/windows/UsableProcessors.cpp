#include "core/platform/UsableProcessors.h"

#include <windows.h>

#include <bit>
#include <cstdint>
#include <thread>

namespace quintolane {

unsigned usableProcessors() noexcept {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
        return static_cast<unsigned>(std::popcount(process));
    }
    // A process spread over several processor groups has no single mask: what the machine has.
    const unsigned machine = std::thread::hardware_concurrency();
    return machine != 0 ? machine : 1;
}

}  // namespace quintolane
