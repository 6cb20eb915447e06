#pragma once
// The phone chat key's dot (unread whispers, party and guild lines while the sheet is closed), the
// input line kept within what one chat packet carries after the view's prefix, and the long
// line's end kept in sight.
#include "engine/core/world.hpp"

#include <string>
#include <string_view>

namespace orv::chatwin {

// The text cut by whole characters from its end to at most `bytes` bytes.
std::string cut_to_bytes(std::string_view text, std::size_t bytes);
// The estimated width of the phone's input line's text.
float line_width_estimate(std::string_view text);

void chat_key_dot(engine::World& world);
void keep_line_in_budget(engine::World& world);
void fit_line_overflow(engine::World& world);

}  // namespace orv::chatwin
