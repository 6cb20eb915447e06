/*
 * Turns description lines into child text entities of a panel, and manages the item tooltip box
 * that shows them. item_help_line logs the lines' text, then spawns one entity per look from
 * help_line_looks. The box starts without lines; show_item_tip_box places it, drops the lines it
 * held and calls item_help_line with the box as parent. No state is kept here: the box, its node
 * and its children live in the world.
 */
#include "item_info/help_lines.hpp"

#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "canvas/stacking.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"

#include <cmath>

namespace orv::item_info {
namespace {

// Divides the bytes by 255 and hands them over as linear values with no gamma step, so 128 becomes
// about 0.502.
engine::Color linear(items::Rgb8 c) { return engine::Color::linear_rgb(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f); }

}  // namespace

void item_help_line(engine::Commands& commands, engine::Entity parent, std::span<const DescLine> lines,
                    const FontSet& fonts, float scale) {
  if (const std::optional<std::string> text = help_lines_log_text(lines))
    ORV_LOG(info, "orv_client::tooltip", "{}", *text);
  for (const HelpLineLook& look : help_line_looks(lines, scale)) {
    engine::TextFont font;
    font.font = look.bold ? fonts.bold.value_or(fonts.regular) : fonts.regular;
    font.font_size = look.font_size;
    font.line_height = engine::LineHeight::relative(1.0f);
    engine::Node node;
    // An empty line still keeps its half line of room.
    if (look.text.empty()) node.min_height = engine::Val::px(look.font_size);
    engine::EntityCommands line = commands.spawn(std::move(node), engine::Text{look.text}, font,
                                                 engine::TextColor{linear(look.colour)}, engine::ChildOf{parent});
    if (look.background) line.insert(engine::BackgroundColor{linear(*look.background)});
  }
}

engine::Entity spawn_item_tip_box(engine::World& world) {
  engine::Node node;
  node.display = engine::Display::None;
  node.position_type = engine::PositionType::Absolute;
  node.flex_direction = engine::FlexDirection::Column;
  return world.spawn(std::move(node), engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 0.8f)},
                     engine::Outline{engine::Val::px(1), engine::Val::px(0), engine::colors::black},
                     engine::GlobalZIndex{57}, canvas::OnTop{}, canvas::InLayer{canvas::Layer::Tips});
}

void show_item_tip_box(engine::World& world, engine::Entity box, float x, float y, float scale,
                       std::span<const DescLine> lines) {
  const engine::Node* node = world.get<engine::Node>(box);
  // Without a node there is nothing to place, so the call ends before a line is logged or spawned.
  if (!node) return;
  // Edits a copy, so that set_if_neq still has the stored node to compare it with.
  engine::Node next = *node;
  next.display = engine::Display::Flex;
  next.left = engine::Val::px(std::round(x));
  next.top = engine::Val::px(std::round(y));
  next.padding = engine::UiRect::px(2.0f * scale, 2.0f * scale, 0.0f, 0.0f);
  world.set_if_neq(box, next);
  auto commands = world.commands();
  // Runs before item_help_line adds the new lines, so the loop removes just the earlier ones.
  if (const engine::Children* children = world.get<engine::Children>(box))
    for (engine::Entity c : *children) commands.entity(c).despawn();
  const auto* bold = world.get_resource<canvas::BoldFont>();
  item_help_line(commands, box, lines, {engine::text::kDefaultFont, bold ? std::optional(bold->font) : std::nullopt}, scale);
}

}  // namespace orv::item_info
