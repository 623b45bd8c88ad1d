#pragma once
// How long a session of db/store.h lasts, which the layout also gives the
// sessions of an earlier layout that kept no end.

#include <cstdint>

namespace quorin {

inline constexpr int64_t kSessionLifetimeMillis = 43'200'000;

}  // namespace quorin
