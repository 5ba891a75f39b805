// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace krombix {
namespace {

// A wait that returns to its host, as the web page's does: the host resumes it later.
struct HostWait {
    coro::coroutine_handle<> waiting;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> handle) { waiting = handle; }
    void await_resume() const noexcept {}
};

struct Host {
    HostWait wait;
    int waits = 0;
    // Resumes the chain as the host's event would; it runs on to its next wait or its end.
    void resume() { wait.waiting.resume(); }
};

Task<int> keyAfterWait(Host& host, int key) {
    ++host.waits;
    co_await host.wait;
    if (key < 0) throw std::runtime_error("no such key");
    co_return key;
}

Task<std::string> twoKeys(Host& host, int second) {
    const int first = co_await keyAfterWait(host, 1);
    const int next = co_await keyAfterWait(host, second);
    co_return std::to_string(first) + std::to_string(next);
}

Task<int> over(int value) {
    co_return value;
}

Task<int> sumOfMany(int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        const int value = co_await over(1);
        sum += value;
    }
    co_return sum;
}

TEST(Task, RunsToItsEndInsideTheAwaitWhenNothingWaits) {
    // A million awaits in one loop: the stack would overflow if each nested the next.
    EXPECT_EQ(finishNow(sumOfMany(1'000'000)), 1'000'000);
}

TEST(Task, SuspendsTheWholeChainAtAHostWaitAndResumesItFromThere) {
    Host host;
    Task<std::string> task = twoKeys(host, 2);
    task.start();
    EXPECT_FALSE(task.done());
    EXPECT_EQ(host.waits, 1);
    host.resume();
    EXPECT_FALSE(task.done());
    EXPECT_EQ(host.waits, 2);
    host.resume();
    ASSERT_TRUE(task.done());
    EXPECT_EQ(task.result(), "12");
}

TEST(Task, AnExceptionAfterAResumeLeavesAtTheOutermostAwait) {
    Host host;
    Task<std::string> task = twoKeys(host, -1);
    task.start();
    host.resume();
    host.resume();
    ASSERT_TRUE(task.done());
    EXPECT_THROW(task.result(), std::runtime_error);
}

}  // namespace
}  // namespace krombix
