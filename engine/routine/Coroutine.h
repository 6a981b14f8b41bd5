#pragma once
// <coroutine>, also where the standard library has only the older <experimental/coroutine>
// (the libc++ 14 of the browser build): the same names, brought into std. clang 14 accepts the
// experimental header's types for C++20 coroutines.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
