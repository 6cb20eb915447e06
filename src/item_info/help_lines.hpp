#pragma once
// Description lines spawned as text under a panel node: one text entity per line in the
// palette's colour, bold lines in the bold font, codes 7 to 10 on their coloured bar.
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"
#include "engine/text/font_store.hpp"
#include "item_info/desc_lines.hpp"

#include <optional>
#include <span>

namespace orv::item_info {

struct FontSet {
  engine::text::FontId regular = engine::text::kDefaultFont;
  std::optional<engine::text::FontId> bold;  // the regular font stands in when there is none
};

// Logs "tooltip: " and the lines' texts joined with " | " (when any has text), then spawns the
// lines under `parent`: font size 11 x scale, 5.5 x scale for an empty line.
void item_help_line(engine::Commands& commands, engine::Entity parent, std::span<const DescLine> lines,
                    const FontSet& fonts, float scale);

// The item tooltip's box, hidden until placed: a column on a dark ground with a black edge, above
// the windows.
engine::Entity spawn_item_tip_box(engine::World& world);

// Shows that box with its top-left at (x, y) in logical pixels and `lines` in it at `scale`
// pixels per canvas unit, in place of what it showed before.
void show_item_tip_box(engine::World& world, engine::Entity box, float x, float y, float scale,
                       std::span<const DescLine> lines);

}  // namespace orv::item_info
