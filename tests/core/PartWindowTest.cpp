#include <gtest/gtest.h>

#include <algorithm>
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
};

class PartWindowRoom : public ::testing::TestWithParam<RoomCase> {};

// Every thread asleep on a full window gets a part once as many places are free at once.
TEST_P(PartWindowRoom, WakesEverySleeperThatTheFreedPlacesHaveRoomFor) {
    const RoomCase& row = GetParam();
    PartWindow window(row.window + row.sleepers, row.window);
    for (std::size_t k = 0; k < row.window; ++k) {
        EXPECT_EQ(claimOne(window), k);
    }
    std::vector<std::size_t> claimed(row.sleepers, SIZE_MAX);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < row.sleepers; ++t) {
        threads.emplace_back([&window, &claimed, t] { claimed[t] = claimOne(window); });
    }
    while (window.sleepers() < row.sleepers) {
        std::this_thread::yield();
    }
    window.setWritten(row.window);
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::sort(claimed.begin(), claimed.end());
    for (unsigned t = 0; t < row.sleepers; ++t) {
        EXPECT_EQ(claimed[t], row.window + t);
    }
}

INSTANTIATE_TEST_SUITE_P(Run, PartWindowRoom,
                         ::testing::Values(RoomCase{"one_sleeper", 2, 1}, RoomCase{"as_many_sleepers_as_places", 2, 2},
                                           RoomCase{"fewer_sleepers_than_places", 5, 3}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

}  // namespace
