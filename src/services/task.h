// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <exception>
#include <optional>
#include <utility>

#include "services/coroutine.h"

namespace krombix {

// Work that may have to wait for the machine: a coroutine that its caller awaits. It starts when
// awaited. Where every wait beneath is over at once (a back-end that blocks), it runs to its end
// inside the await, no deeper on the stack than a call; where a wait returns to the host, the
// chain stays suspended until the machine resumes it, and each finished task then resumes its
// caller. An exception leaves the task at the await, as from a call.
//
// GCC 12 miscompiles an await inside a larger expression (a call's argument, a condition): each
// await stands alone, as a statement or a variable's initializer.
template <typename T>
class Task;

namespace task_detail {

// Not by a symmetric transfer, which needs tail calls that the WebAssembly build lacks: a caller
// is resumed only after a wait that returned to the host, so the stack holds one chain at most.
template <typename Promise>
struct ResumeCaller {
    bool await_ready() noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Promise> done) noexcept {
        Promise& promise = done.promise();
        // Finished inside its caller's await: the await goes on with the caller itself.
        if (promise.startingInline || !promise.caller) return;
        // The caller may destroy this frame: nothing of it is touched after.
        coro::coroutine_handle<> caller = promise.caller;
        caller.resume();
    }
    void await_resume() noexcept {}
};

struct PromiseBase {
    coro::coroutine_handle<> caller;
    std::exception_ptr failure;
    bool startingInline = false;

    coro::suspend_always initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { failure = std::current_exception(); }
    void rethrowFailure() const {
        if (failure) std::rethrow_exception(failure);
    }
};

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    ResumeCaller<Promise> final_suspend() noexcept { return {}; }
    template <typename From>
    void return_value(From&& from) {
        value.emplace(std::forward<From>(from));
    }
    T result() {
        rethrowFailure();
        return std::move(*value);
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    ResumeCaller<Promise> final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void result() const { rethrowFailure(); }
};

}  // namespace task_detail

template <typename T = void>
class [[nodiscard]] Task {
public:
    using promise_type = task_detail::Promise<T>;
    using Handle = coro::coroutine_handle<promise_type>;

    explicit Task(Handle handle) noexcept : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { destroy(); }

    bool await_ready() const noexcept { return false; }
    // Runs the task at once; the caller is suspended only when the task is.
    bool await_suspend(coro::coroutine_handle<> caller) {
        promise_type& promise = handle_.promise();
        promise.caller = caller;
        promise.startingInline = true;
        handle_.resume();
        promise.startingInline = false;
        return !handle_.done();
    }
    T await_resume() { return handle_.promise().result(); }

    // Starts the task as the outermost one, with no caller: it runs until it ends or first waits.
    void start() { handle_.resume(); }
    bool done() const { return handle_.done(); }
    // What the ended task gave, or the exception that ended it.
    T result() { return handle_.promise().result(); }

private:
    void destroy() {
        if (handle_) handle_.destroy();
    }

    Handle handle_;
};

namespace task_detail {

template <typename T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(Task<T>::Handle::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(Task<void>::Handle::from_promise(*this));
}

}  // namespace task_detail

// Runs a task whose waits are all over at once, on a machine that blocks, to its end.
template <typename T>
T finishNow(Task<T> task) {
    task.start();
    if (!task.done()) std::terminate();
    return task.result();
}

}  // namespace krombix
