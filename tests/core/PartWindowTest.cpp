#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

#include "core/PartWindow.h"

namespace {

using quintolane::detail::PartWindow;

// Claims parts until it holds one, sleeping while the window is full, as the pass's threads do.
std::size_t claimOne(PartWindow& window) {
    for (;;) {
        std::size_t part = 0;
        switch (window.claim(part)) {
            case PartWindow::Claim::Part:
                return part;
            case PartWindow::Claim::Full:
                window.waitForRoom();
                break;
            case PartWindow::Claim::AllTaken:
                return SIZE_MAX;
        }
    }
}

struct RoomCase {
    const char* name;
    std::size_t window;
    unsigned sleepers;
    std::size_t freed;  // places freed at once
};

class PartWindowRoom : public ::testing::TestWithParam<RoomCase> {};

// As many threads asleep on a full window as places free at once get a part, when parts are left
// for the others too. The sleeps are left unbounded here, so that a sleeper left unwoken holds the
// test up until ctest ends it, rather than waking on its own a moment later.
TEST_P(PartWindowRoom, WakesASleeperForEachPlaceFreed) {
    const RoomCase& row = GetParam();
    PartWindow window(row.window + row.sleepers + 1, row.window, std::chrono::hours(24));
    for (std::size_t k = 0; k < row.window; ++k) {
        EXPECT_EQ(claimOne(window), k);
    }
    std::vector<std::size_t> claimed(row.sleepers, SIZE_MAX);
    std::atomic<unsigned> parts{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < row.sleepers; ++t) {
        threads.emplace_back([&window, &claimed, &parts, t] {
            claimed[t] = claimOne(window);
            if (claimed[t] != SIZE_MAX) {
                parts.fetch_add(1);
            }
        });
    }
    while (window.sleepers() < row.sleepers) {
        std::this_thread::yield();
    }
    window.setWritten(row.freed);
    const auto woken = static_cast<unsigned>(std::min<std::size_t>(row.freed, row.sleepers));
    while (parts.load() < woken) {
        std::this_thread::yield();
    }
    window.cancel();  // the others, which the window has no room for, end
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::sort(claimed.begin(), claimed.end());
    for (unsigned t = 0; t < row.sleepers; ++t) {
        EXPECT_EQ(claimed[t], t < woken ? row.window + t : SIZE_MAX);
    }
}

INSTANTIATE_TEST_SUITE_P(Run, PartWindowRoom,
                         ::testing::Values(RoomCase{"one_sleeper_one_place", 2, 1, 1},
                                           RoomCase{"as_many_sleepers_as_places", 2, 2, 2},
                                           RoomCase{"fewer_sleepers_than_places", 5, 3, 5},
                                           RoomCase{"fewer_places_than_sleepers", 4, 3, 2}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

}  // namespace
