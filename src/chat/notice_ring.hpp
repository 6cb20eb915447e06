#pragma once
// The system box at the top left of the canvas: the notice ring's entries, newest six, each shown
// for 15 seconds from its push.
#include "chat/chat_log.hpp"
#include "engine/core/world.hpp"

#include <chrono>
#include <cstddef>

namespace orv::chat {

inline constexpr std::chrono::seconds kNoticeLifetime{15};

// Marks the system box node; remembers the canvas scale its rows were last built at (0: never).
struct SystemBox {
  float built_scale = 0.0f;
};

// Marks one row of the system box (a child of it); its text child holds the entry's text.
struct NoticeRingRow {};

// Drops the ring's entries that are 15 s old or older at `now`, oldest first; sets notices_dirty
// and logs each drop. Returns how many went.
std::size_t expire_notice_ring(ChatLog& log, std::chrono::steady_clock::time_point now);

// Spawns the system box node, shown, with no rows, once.
void spawn_system_box(engine::World& world);

// Each frame in the world: shows or hides the box, expires old entries and rebuilds the rows when
// the ring or the canvas scale changed.
void draw_notice_ring(engine::World& world);

}  // namespace orv::chat
