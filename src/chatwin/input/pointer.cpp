/*
 * Turns the wheel and a held left button into scrolling, and the state of the Hit boxes into
 * tooltips and pressed colours. Scrolling splits the pane into the message list and the column at
 * its left, each with its own offset in ChatWin. Tips and tints both gather the Hits that are lit
 * and compare them by value, so a tip or face can sit on a different entity from its box, and
 * boxes with equal Hits light up together.
 */
#include "chatwin/input/pointer.hpp"

#include "chatwin/chat_win.hpp"
#include "chatwin/desktop/column.hpp"
#include "chatwin/hit.hpp"
#include "chatwin/lines/search.hpp"
#include "chatwin/views.hpp"
#include "engine/core/visibility.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "friends_core/messenger.hpp"
#include "shell/switches.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::chatwin {
namespace {

bool touches_on_screen(engine::World& world) {
  const auto* touches = world.get_resource<engine::Touches>();
  return touches && !touches->active.empty();
}

}  // namespace

void scroll_chat_by_pointer(engine::World& world) {
  float wheel = 0.0f;
  // Pixel deltas are scaled so that 60 pixels count as 2, but below only the sign of the sum
  // matters.
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>())
    wheel += w.unit == engine::MouseScrollUnit::Pixel ? w.y / 30.0f : w.y;
  if (shell::switch_present("ORV_PHONE")) return;
  // The y from which a drag is measured, kept between calls; empty means no drag is under way.
  std::optional<float>& anchor = world.local<std::optional<float>>();
  const auto* panes = world.get_resource<ui::Panes>();
  const auto rect = panes ? panes->rect_of(kPane) : std::nullopt;
  const auto at = ui::pointer_canvas_pos(world);
  if (!rect || !at) {
    anchor.reset();
    return;
  }
  const float x0 = rect->x0, y0 = rect->y0, x1 = rect->x1, y1 = rect->y1, W = x1 - x0;
  // For a pane 480 wide the list runs from x0 + 110 up to, but not including, x0 + 462.
  const bool in_list = at->x >= x0 + 110 && at->x < x0 + 110 + (W - 128) && at->y >= y0 + 37 && at->y < y1 - 21;
  const bool in_column = at->x >= x0 + 5 && at->x < x0 + 109 && at->y >= y0 + 21 && at->y < y1 - 21;
  if (wheel != 0.0f) {
    if (in_list) {
      ChatWin& win = world.resource_mut<ChatWin>();
      scroll_list_by(win, wheel > 0.0f ? 2 : -2, visible_count(win, unix_now_secs()));
    } else if (in_column) {
      static const std::vector<friends::Friend> kNone;
      const auto* messenger = world.get_resource<friends::Messenger>();
      const ChatWin& view = world.resource<ChatWin>();
      const std::size_t rows = column_rows(view.views, messenger ? messenger->friend_list : kNone).size();
      // Whole rows of 13 that fit: a pane 340 high leaves 298, so 22 rows, and with 30 rows the
      // offset can reach 8. The lower bound of 0 covers a pane too short for any row.
      const auto shown = static_cast<std::size_t>(std::max(0.0f, std::floor((y1 - 21 - (y0 + 21)) / 13.0f)));
      const std::int64_t most = static_cast<std::int64_t>(rows > shown ? rows - shown : 0);
      // Calculated with signed numbers so that one step up from 0 gives -1 and is clamped to 0
      // instead of wrapping round.
      const auto next = static_cast<std::uint64_t>(
          std::clamp<std::int64_t>(static_cast<std::int64_t>(view.column_scroll) - (wheel > 0.0f ? 1 : -1), 0, most));
      if (next != view.column_scroll) {
        ChatWin& win = world.resource_mut<ChatWin>();
        win.column_scroll = next;
        win.dirty = true;
      }
    }
  }
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!mouse || !mouse->pressed(engine::MouseButton::Left)) {
    anchor.reset();
    return;
  }
  // A drag starts only from a press inside the list. Once begun, it goes on even if the pointer
  // leaves the list.
  if (mouse->just_pressed(engine::MouseButton::Left)) {
    if (in_list) anchor = at->y;
    return;
  }
  if (!anchor) return;
  const float d = at->y - *anchor;
  if (std::abs(d) < 13.0f) return;
  // Only whole lines scroll, and the anchor moves by just that much: a drag of 30 gives 2 lines,
  // shifts the anchor by 26 and leaves 4 for the next call.
  const auto k = static_cast<std::int64_t>(d / 13.0f);
  ChatWin& win = world.resource_mut<ChatWin>();
  scroll_list_by(win, k, visible_count(win, unix_now_secs()));
  *anchor += 13.0f * static_cast<float>(k);
}

void show_chat_tips(engine::World& world) {
  std::vector<Hit> lit;
  // On the phone nothing is gathered, so every tip ends up hidden.
  if (!shell::switch_present("ORV_PHONE"))
    for (auto [e, interaction, h] : world.query<const engine::Interaction, const Hit>())
      if (interaction != engine::Interaction::None) lit.push_back(h);
  std::vector<std::pair<engine::Entity, bool>> tips;
  for (auto [e, tip] : world.query<const TipFor>()) tips.emplace_back(e, std::find(lit.begin(), lit.end(), tip.hit) != lit.end());
  for (auto [e, shown] : tips) world.set_if_neq(e, shown ? engine::Visibility::Inherited : engine::Visibility::Hidden);
}

// Each run works out the colour of every Face anew, so a part returns to idle once no matching box
// is lit, with no release to track.
void tint_pressed_parts(engine::World& world) {
  const bool finger = touches_on_screen(world);
  std::vector<Hit> lit;
  for (auto [e, interaction, h] : world.query<const engine::Interaction, const Hit>())
    if (interaction == engine::Interaction::Pressed || (finger && interaction == engine::Interaction::Hovered)) lit.push_back(h);
  std::vector<std::pair<engine::Entity, engine::Color>> fills;
  for (auto [e, face] : world.query<const Face>())
    fills.emplace_back(e, std::find(lit.begin(), lit.end(), face.hit) != lit.end() ? face.pressed : face.idle);
  for (auto [e, colour] : fills) world.set_if_neq(e, engine::BackgroundColor{colour});
}

}  // namespace orv::chatwin
