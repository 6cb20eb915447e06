#pragma once
// The phone sheet's typing row: open, shut until level 10 on the global channels, or read only on
// Announcements and System; the post countdown or the bytes left on the counter; the waits under
// the saved messages; and the note over the row, gone 2.5 s after it was set.
#include "chatwin/chat_win.hpp"
#include "engine/core/world.hpp"

namespace orv::chatwin {

inline constexpr float kNoteSecs = 2.5f;
inline constexpr std::size_t kLineBudget = 60;

// The row's mode for the shown view and the hero's level: 0 open, 1 shut, 2 read only.
std::uint8_t typing_row_mode(const ChatWin& win, std::uint16_t level);

void update_typing_row(engine::World& world);

}  // namespace orv::chatwin
