/*
 * Builds the touch player menu as entities under the given parent: a title strip at the top, then
 * the row buttons stacked below it, each with its text as a centred child. Nothing here reacts to
 * a press; the command's number travels in touch::MenuRow.
 */
#include "cmdwin/menu_buttons.hpp"

#include "engine/core/commands.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "touch_core/menu_row.hpp"

namespace orv::cmdwin {
namespace {

constexpr float kTitleHeight = 22.0f;
// One pixel more than kMenuRowHeight, which leaves a thin gap between neighbouring rows.
constexpr float kRowPitch = 34.0f;

// Zero left and right offsets stretch the node across its parent, and absolute placement means
// that rows do not push each other down.
engine::Node row_node(float top, float height) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px(0.0f);
  n.right = engine::Val::px(0.0f);
  n.top = engine::Val::px(top);
  n.height = engine::Val::px(height);
  n.align_items = engine::AlignItems::Center;
  n.justify_content = engine::JustifyContent::Center;
  return n;
}

}  // namespace

void spawn_cmd_button(engine::Commands& commands, engine::Entity parent, const std::string& title, bool trade_in_reach,
                      std::span<const std::pair<CommandKind, std::int32_t>> rows) {
  const engine::Entity head = commands.spawn(row_node(0.0f, kTitleHeight), engine::ChildOf{parent}).id();
  commands.spawn(engine::Node{}, engine::Text{title}, engine::TextFont{{}, 11.0f, {}, 400},
                 engine::TextColor{{0.91f, 0.77f, 0.42f, 1.0f}}, engine::ChildOf{head});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto [kind, label] = rows[i];
    // Grey changes the text colour only; the row keeps its Button and Interaction.
    const bool grey = kind == CommandKind::Trade && !trade_in_reach;
    const std::string text = command_label(label);
    // Row tops follow from the title height and the pitch: 22, 56, 90 and so on.
    const engine::Entity r =
        commands
            .spawn(row_node(kTitleHeight + static_cast<float>(i) * kRowPitch, kMenuRowHeight), engine::Button{},
                   engine::Interaction{}, touch::MenuRow{static_cast<std::uint64_t>(kind)},
                   engine::BackgroundColor{{0.2f, 0.16f, 0.1f, 0.9f}}, engine::ChildOf{parent})
            .id();
    const engine::Color colour = grey ? engine::Color::srgb(0.5f, 0.48f, 0.44f) : engine::Color::srgb(1.0f, 1.0f, 1.0f);
    commands.spawn(engine::Node{}, engine::Text{text}, engine::TextFont{{}, 13.0f, {}, 600}, engine::TextColor{colour},
                   engine::ChildOf{r});
  }
}

}  // namespace orv::cmdwin
