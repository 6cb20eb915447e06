#pragma once
// The guild master's dialog ("guildmaster"): the introduction, the name and the 8x8 mark
// editor, the confirmation; its buttons, the painting of the mark and the dialog's closing.
#include "engine/core/world.hpp"

#include <cstdint>

namespace orv::guild {

// The guild windows' buttons.
struct Btn {
  enum class Kind : std::uint8_t { Create, Back, Next };
  Kind kind = Kind::Create;
};

void draw_master_dialog(engine::World& world);
void guild_buttons(engine::World& world);
void paint_mark(engine::World& world);
void apply_focus_next(engine::World& world);
void master_dialog_watch(engine::World& world);
void demo_maker(engine::World& world);

}  // namespace orv::guild
