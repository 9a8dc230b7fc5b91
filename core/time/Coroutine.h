#pragma once
// The coroutine library types under one name. libc++ 13 (the WebAssembly
// toolchain's) has them only as std::experimental; clang 14 accepts either.
#if __has_include(<coroutine>)
#include <coroutine>
namespace core::coro {
using std::coroutine_handle;
using std::suspend_always;
}
#else
#include <experimental/coroutine>
namespace core::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}
#endif
