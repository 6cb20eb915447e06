#pragma once
// The guild master's dialog ("guildmaster"): the introduction, the name and the 8x8 mark
// editor, the confirmation; its page logic, the painting of the mark, the colours of its squares
// and the dialog's closing; the demonstration maker (ORV_GUILD_MAKER).
#include "engine/core/world.hpp"
#include "ui/painter.hpp"

#include <string_view>

namespace orv::guild {

inline constexpr std::string_view kMasterPane = "guildmaster";

// Draws the dialog's page when it is open (called by guild_windows).
void draw_master_pane(ui::Painter& p, engine::World& world);

// The Create, Back and Next buttons.
void press_create(engine::World& world);
void press_back(engine::World& world);
void press_next(engine::World& world);

void colour_swatches(engine::World& world);
void paint_mark(engine::World& world);
void apply_focus_next(engine::World& world);
void master_dialog_watch(engine::World& world);
void demo_maker(engine::World& world);
void make_empty_swatch_picture(engine::World& world);

}  // namespace orv::guild
