// The coroutine types the routines are built on, from <coroutine> where the C++ library has it and from
// <experimental/coroutine> where it does not (the WebAssembly build's libc++ 13, whose clang takes the
// experimental types in C++20). Code names them as pf::coro::handle and the two suspend types.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace pf::coro {
template <class Promise = void>
using handle = std::coroutine_handle<Promise>;
using suspend_always = std::suspend_always;
using suspend_never = std::suspend_never;
}  // namespace pf::coro
#else
#include <experimental/coroutine>
namespace pf::coro {
template <class Promise = void>
using handle = std::experimental::coroutine_handle<Promise>;
using suspend_always = std::experimental::suspend_always;
using suspend_never = std::experimental::suspend_never;
}  // namespace pf::coro
#endif
