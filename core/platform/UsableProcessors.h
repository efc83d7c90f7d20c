#pragma once

namespace quintolane {

// How many processors this process may run on: those of its affinity mask (taskset, a container's
// share), which can be far fewer than the machine has; at least 1.
[[nodiscard]] unsigned usableProcessors() noexcept;

}  // namespace quintolane
