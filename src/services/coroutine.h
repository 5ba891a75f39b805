// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The coroutine support of the compiler at hand: the standard header where the library has it,
// <experimental/coroutine> where only that is there (the WebAssembly build's clang).
#if __has_include(<coroutine>) && defined(__cpp_impl_coroutine)
#include <coroutine>
namespace krombix::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace krombix::coro
#else
#include <experimental/coroutine>
namespace krombix::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace krombix::coro
#endif
