// SPDX-License-Identifier: MIT
#pragma once

// The libc++ that comes with Debian's emscripten predates std::bit_cast; its
// compiler has the builtin the later libraries implement it with. Forced into
// every source of the WebAssembly build, so the shared code stays standard.
#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
// The builtin itself refuses types that are not trivially copyable.
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
