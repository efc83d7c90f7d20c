#include "core/platform/UsableProcessors.h"

#include <sched.h>

#include <thread>

namespace quintolane {

unsigned usableProcessors() noexcept {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof(mask), &mask) == 0) {
        const int count = CPU_COUNT(&mask);
        if (count > 0) {
            return static_cast<unsigned>(count);
        }
    }
    // A mask wider than cpu_set_t, or a system that does not say: what the machine has.
    const unsigned machine = std::thread::hardware_concurrency();
    return machine != 0 ? machine : 1;
}

}  // namespace quintolane
