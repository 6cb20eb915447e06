#include "item_info/help_lines.hpp"

#include "canvas/on_top.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"

namespace orv::item_info {
namespace {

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
                     engine::GlobalZIndex{57}, canvas::OnTop{});
}

}  // namespace orv::item_info
