/*
 * Keeps up the unread dot on the phone's chat key, the length of the typed line and the alignment
 * of its field. The typed text lives in ui::Fields: keep_line_in_budget writes a shortened or
 * converted text back there, and fit_line_overflow measures what it finds there, so running it
 * second makes it fit the text already cut. The dot works from the views' unread counts and shares
 * nothing with the other two.
 */
#include "chatwin/phone/line_budget.hpp"

#include "canvas/on_top.hpp"
#include "canvas/text_metrics.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/desktop/draw_helpers.hpp"
#include "chatwin/input/commands.hpp"
#include "chatwin/lines/post_targets.hpp"
#include "chatwin/log_target.hpp"
#include "chatwin/phone/line_view.hpp"
#include "chatwin/phone/phone_parts.hpp"
#include "chatwin/phone/sheet_place.hpp"
#include "chatwin/phone/typing_row.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "shell/switches.hpp"
#include "shell/utf8.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "upright_core/upright.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::chatwin {

std::string cut_to_bytes(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return std::string(text);
  // text[end] is the first byte left out; while it is a UTF-8 continuation byte the cut would
  // split a character, so it moves back. "aé" is 3 bytes: cut to 2, it steps back to 1 and gives
  // "a".
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

// An advance sum of 0 still gives about 9.9, and each 1000 of advance adds about 17.8.
float line_width_estimate(std::string_view text) {
  const float s = static_cast<float>(canvas::advance_sum(text, canvas::WrapFont::Regular));
  return (s * 10.0f / 1000.0f + 5.56f) * 16.0f / 9.0f;
}

void chat_key_dot(engine::World& world) {
  if (!shell::switch_present("ORV_PHONE")) return;
  const ChatWin& win = world.resource<ChatWin>();
  std::uint32_t count = 0;
  if (!world.resource<ui::Panes>().is_open(kPane))
    for (const ChatView& v : win.views) {
      // An empty c equals neither 1 nor 2, so a view of several channels adds nothing.
      const auto c = v.single_channel();
      if (v.is_thread() || c == 1 || c == 2) count += v.unread;
    }
  std::optional<engine::Entity> dot;
  for (auto [e, d] : world.query<const ChatDot>()) dot = e;
  // The dot is made at the first unread line, hidden and without text; a later call that finds it
  // places and fills it.
  if (!dot) {
    if (count > 0) {
      engine::Node n;
      n.position_type = engine::PositionType::Absolute;
      n.align_items = engine::AlignItems::Center;
      n.justify_content = engine::JustifyContent::Center;
      auto cmd = world.commands();
      const engine::Entity e = cmd.spawn(n, ChatDot{}, canvas::OnTop{}, engine::GlobalZIndex{61},
                                         engine::BackgroundColor{kGold}, engine::Visibility::Hidden)
                                   .id();
      cmd.spawn(engine::Node{}, engine::Text{}, engine::TextFont{engine::text::kDefaultFont, 13.0f},
                engine::TextColor{kBlack}, engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap},
                engine::ChildOf{e});
    }
    return;
  }
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics) return;
  const float h = upright::upright_on() ? top_view_height(*metrics) : metrics->height();
  // A height of 402 gives 22; 300 is held at 0.85 and gives 18.7, 800 at 1.6 and gives 35.2.
  const float d = 22.0f * std::clamp(h / 402.0f, 0.85f, 1.6f);
  const chat::CoveredRects keys = covered_now(world, *metrics);
  engine::Node n = *world.get<engine::Node>(*dot);
  // The dot sits on the key's top right corner with a fifth of its size sticking out: at 22, by
  // 4.4 to the right and above.
  n.left = engine::Val::px(keys.chat_key.x1 - 0.8f * d);
  n.top = engine::Val::px(keys.chat_key.y0 - 0.2f * d);
  n.width = engine::Val::px(d);
  n.height = engine::Val::px(d);
  world.set_if_neq(*dot, n);
  std::uint32_t& last = world.local<std::uint32_t>();
  if (count != last) {
    last = count;
    // 99 shows as it is, 100 as 99+.
    if (const engine::Children* kids = world.get<engine::Children>(*dot); kids && !kids->empty())
      world.set_if_neq((*kids)[0], engine::Text{count < 100 ? std::to_string(count) : std::string("99+")});
  }
  world.set_if_neq(*dot, count > 0 ? engine::Visibility::Inherited : engine::Visibility::Hidden);
}

void keep_line_in_budget(engine::World& world) {
  const bool phone = shell::switch_present("ORV_PHONE");
  const std::string_view typed = world.resource<ui::Fields>().get(kPane, kLineField);
  const Faced faced = phone ? faces_from_emoji(typed) : Faced{typed, std::nullopt};
  const std::string_view t = faced.text();
  // Composing an empty line leaves just the prefix that the view's target puts before a post.
  const std::size_t p = compose_outgoing(view_post_target(world.resource<ChatWin>()), "").text.size();
  // A prefix longer than the budget leaves 0 bytes rather than an unsigned wrap, which would let
  // any length through.
  const std::size_t budget = p <= kLineBudget ? kLineBudget - p : 0;
  // A copy of its own, because typed and t may look into the field that set overwrites.
  const std::string kept = cut_to_bytes(t, budget);
  if (kept != typed) {
    ORV_LOG(info, kLog, "chat: the line kept to the {} bytes the wire takes after its prefix ({} bytes now)", budget, kept.size());
    world.resource_mut<ui::Fields>().set(kPane, kLineField, kept);
  }
  if (phone && kept.size() != world.resource<ChatWin>().line_len) world.resource_mut<ChatWin>().line_len = kept.size();
}

void fit_line_overflow(engine::World& world) {
  std::vector<engine::Entity> fields;
  for (auto [e, f] : world.query<const LineField>()) fields.push_back(e);
  if (fields.empty()) return;
  const float width = line_width_estimate(world.resource<ui::Fields>().get(kPane, kLineField));
  for (engine::Entity e : fields) {
    const engine::ComputedNode* laid = world.get<engine::ComputedNode>(e);
    // The size times the inverse scale gives logical pixels: 600 at 0.5 is 300. A field not laid
    // out yet has no room, so its line is aligned to the end.
    const float room = laid ? laid->size.x * laid->inverse_scale_factor : 0.0f;
    engine::Node n = *world.get<engine::Node>(e);
    n.justify_content = width > room ? engine::JustifyContent::FlexEnd : engine::JustifyContent::FlexStart;
    // The start of a line longer than the field goes out of sight at the field's left edge.
    n.overflow = engine::Overflow::clip_x();
    world.set_if_neq(e, n);
    if (const engine::Children* kids = world.get<engine::Children>(e))
      for (engine::Entity k : kids->entities) {
        if (const engine::TextLayout* l = world.get<engine::TextLayout>(k); l && l->linebreak != engine::LineBreak::NoWrap)
          world.set_if_neq(k, engine::TextLayout{l->justify, engine::LineBreak::NoWrap});
        // As wide as its one line, so that the field's alignment moves it.
        if (const engine::Node* kn = world.get<engine::Node>(k); kn && world.get<engine::Text>(k) && !kn->width.is_auto()) {
          engine::Node fitted = *kn;
          fitted.width = engine::Val::Auto;
          world.set_if_neq(k, fitted);
        }
      }
  }
}

}  // namespace orv::chatwin
