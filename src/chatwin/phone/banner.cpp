/*
 * Keeps a single banner entity and drives it from win.banner. The first call only spawns the node,
 * hidden, with three text children; later calls fill it when the banner's serial changes, move it
 * by the time since then, and hide it when that time is over. The serial and start time sit in
 * world.local, apart from the window's banner, so serial and banner are cleared together on expiry
 * and on a tap. A tap also opens the thread, the chat window if it is closed, and the keyboard.
 */
#include "chatwin/phone/banner.hpp"

#include "canvas/canvas.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/desktop/draw_helpers.hpp"
#include "chatwin/desktop/text_fit.hpp"
#include "chatwin/input/opening.hpp"
#include "chatwin/log_target.hpp"
#include "chatwin/phone/line_view.hpp"
#include "chatwin/phone/phone_draw.hpp"
#include "chatwin/phone/palette.hpp"
#include "chatwin/phone/phone_parts.hpp"
#include "chatwin/views.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "phone/phone.hpp"
#include "safe/safe_area.hpp"
#include "shell/switches.hpp"
#include "ui/components.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <cmath>

namespace orv::chatwin {
namespace {

// An empty serial differs from every banner's, so the next banner starts its clock from zero.
struct Shown {
  std::optional<std::uint32_t> serial;
  float at = 0.0f;
};

float cube(float v) { return v * v * v; }

}  // namespace

float banner_offset(float t) {
  if (t < kBannerIn) return -kBannerSlide * cube(1.0f - std::clamp(4.0f * t, 0.0f, 1.0f));
  if (t > kBannerStay) return -kBannerSlide * (1.0f - cube(1.0f - std::clamp(4.0f * (t - kBannerStay), 0.0f, 1.0f)));
  return 0.0f;
}

void show_whisper_banner(engine::World& world) {
  if (!shell::switch_present("ORV_PHONE")) return;
  std::optional<engine::Entity> node;
  for (auto [e, b] : world.query<const BannerNode>()) node = e;
  if (!node) {
    const auto* bold = world.get_resource<canvas::BoldFont>();
    const engine::text::FontId font = bold ? bold->font : engine::text::kDefaultFont;
    engine::Node n;
    n.position_type = engine::PositionType::Absolute;
    n.flex_direction = engine::FlexDirection::Column;
    n.padding = engine::UiRect::px(16, 16, 10, 10);
    n.border = engine::UiRect::all(engine::Val::px(1.0f));
    auto cmd = world.commands();
    const engine::Entity banner =
        cmd.spawn(n, BannerNode{}, ui::Part{"chat_banner"}, engine::Button{}, ui::KeepFocus{}, phone::Stay{},
                  engine::BackgroundColor{kPhoneSheet.with_alpha(0.97f)},
                  engine::BorderColor::all(kPhoneBrass),
                  engine::BorderRadius::all(engine::Val::px(16.0f)), engine::GlobalZIndex{90}, engine::Visibility::Hidden,
                  engine::UiTransform{})
            .id();
    // The position here is the BannerText kind: partner, count, newest text. The filling below
    // relies on the same order.
    const std::pair<float, engine::Color> looks[] = {{15.0f, kGold},
                                                     {12.0f, kGrey},
                                                     {15.0f, kText}};
    for (std::uint8_t k = 0; k < 3; ++k)
      cmd.spawn(engine::Node{}, engine::Text{}, text_font(font, looks[k].first), engine::TextColor{looks[k].second},
                engine::TextLayout{engine::Justify::Left, engine::LineBreak::NoWrap}, BannerText{k}, engine::ChildOf{banner});
    return;
  }
  const ChatWin& win = world.resource<ChatWin>();
  Shown& shown = world.local<Shown>();
  if (!win.banner) {
    world.set_if_neq(*node, engine::Visibility::Hidden);
    return;
  }
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  // A copy, since the window is changed further down while the partner's name is still in use.
  const Banner banner = *win.banner;
  // A new serial while a banner is up restarts the slide with the new text.
  if (shown.serial != banner.serial) {
    shown = {banner.serial, now};
    ORV_LOG(info, kLog, "chat: whisper banner: {} ({} message{})", banner.partner, banner.count, banner.count == 1 ? "" : "s");
    const auto metrics = ui::primary_window_metrics(world);
    const float W = metrics ? metrics->width() : 640.0f;
    // A 360 wide window gives 336 with 12 free on each side; an 800 wide one gives 380.
    const float width = std::min(W - 24.0f, 380.0f);
    engine::Node n = *world.get<engine::Node>(*node);
    n.left = engine::Val::px((W - width) / 2.0f);
    n.top = engine::Val::px(safe::safe_insets().top + 8.0f);
    n.width = engine::Val::px(width);
    world.set_if_neq(*node, n);
    // Gathered first, so that no text is set while the query is being walked.
    std::vector<std::pair<engine::Entity, std::uint8_t>> texts;
    for (auto [e, t] : world.query<const BannerText>()) texts.emplace_back(e, t.kind);
    for (auto [e, kind] : texts) {
      std::string text;
      if (kind == 0) text = banner.partner;
      else if (kind == 1) text = banner.count < 2 ? std::string("whispers") : i18n::fill_placeholders(i18n::tr("chatwin.count_new"), {{"count", banner.count}});
      else text = fit_text_at(faces_from_emoji(banner.text).text(), width - 40.0f, 15.0f);
      world.set_if_neq(e, engine::Text{std::move(text)});
    }
  }
  const float t = now - shown.at;
  if (t > kBannerGone) {
    world.resource_mut<ChatWin>().banner.reset();
    shown.serial.reset();
    world.set_if_neq(*node, engine::Visibility::Hidden);
    return;
  }
  engine::UiTransform move;
  move.translation = {engine::Val::px(0.0f), engine::Val::px(banner_offset(t))};
  world.set_if_neq(*node, move);
  world.set_if_neq(*node, engine::Visibility::Inherited);
  const auto* interaction = world.get<engine::Interaction>(*node);
  // Both tests are needed: a finger held down stays Pressed, and only the change to it counts as a
  // tap.
  if (interaction && *interaction == engine::Interaction::Pressed && world.is_changed<engine::Interaction>(*node)) {
    ORV_LOG(info, kLog, "chat: whisper banner tapped: thread with {}", banner.partner);
    ChatWin& w = world.resource_mut<ChatWin>();
    open_whisper_thread(w, banner.partner);
    ui::Panes& panes = world.resource_mut<ui::Panes>();
    if (!panes.is_open(kPane)) {
      const Place* place = world.get_resource<Place>();
      open_chat_window(panes, place ? *place : Place{});
    }
    world.resource_mut<ui::Fields>().focus = ui::FieldKey(kPane, kLineField);
    phone::request_keyboard_up("the whisper banner tapped");
    // The node itself is hidden by the next call, which finds no banner.
    w.banner.reset();
    shown.serial.reset();
  }
}

}  // namespace orv::chatwin
