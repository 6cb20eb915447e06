/*
 * Shows the tip box for the bar node under the pointer and offers the gauge there as the wiki's
 * spot. show_bar_tips copies the tips out of the world, then makes two separate choices: the box
 * follows the nodes' interaction state, the spot a test of the pointer against their rectangles.
 * The chosen tip's text is built first, because bar_tip_box sizes the box by it.
 */
#include "hud/bar/bar_tips.hpp"

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud/hud_types.hpp"
#include "hud/log_target.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "shell/content.hpp"
#include "shell/switches.hpp"
#include "ui/window_env.hpp"
#include "web/under.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace orv::hud {
namespace {

constexpr std::string_view kBarTipSpotKey = "bar";

// A copy of one tip node for a single run, so the later steps need no query of their own.
struct BarTipNode {
  Figure figure;
  std::string text;
  canvas::Virt rect;
  bool active;  // hovered or pressed
};

std::string_view bar_tip_guide_page(Figure f) {
  return f == Figure::Experience ? "guide-experience.html" : "guide-health-mana-and-ag.html";
}

// The look-up spot's label for a gauge (a menu button has no spot).
std::string bar_tip_spot_label(Figure f) {
  // Fixed yields an empty label; the spot search skips such tips and never asks for it.
  switch (f) {
    case Figure::Life: return std::string(i18n::tr("hud.life"));
    case Figure::Mana: return std::string(i18n::tr("hud.mana"));
    case Figure::Ability: return "AG";
    case Figure::Shield: return "SD";
    case Figure::Experience: return std::string(i18n::tr("hud.experience"));
    case Figure::Fixed: break;
  }
  return {};
}

}  // namespace

// Only Figure::Fixed uses the last argument; the other kinds build their text from the stats.
std::string bar_tip_text(Figure figure, const canvas::Stats& s, std::string_view fixed) {
  switch (figure) {
    case Figure::Life: return item_info::game_text_fmt(358, {s.life, s.max_life});
    case Figure::Mana: return item_info::game_text_fmt(359, {s.mana, s.max_mana});
    case Figure::Ability: return i18n::fill_placeholders(i18n::tr("hud.ag_ag_max_ag"), {{"ag", s.ag}, {"max_ag", s.max_ag}});
    case Figure::Shield: return i18n::fill_placeholders(i18n::tr("hud.sd_sd_max_sd"), {{"sd", s.sd}, {"max_sd", s.max_sd}});
    case Figure::Experience: {
      const std::uint64_t hi = exp_for_level(s.level);
      // The lower figure never falls below the start of the level: with a start of 1000, an
      // experience of 900 is shown as 1000. Level 0 is handled apart because 0 - 1u would wrap.
      const std::uint64_t lo = std::max<std::uint64_t>(s.experience, exp_for_level(s.level == 0 ? 0u : s.level - 1u));
      return i18n::fill_placeholders(i18n::tr("hud.exp_lo_hi"), {{"lo", lo}, {"hi", hi}});
    }
    case Figure::Fixed: return std::string(fixed);
  }
  return {};
}

canvas::Virt bar_tip_box(Figure figure, const canvas::Virt& node, std::string_view text) {
  // The length is in bytes, so a letter of several UTF-8 bytes widens the box by 5 units for each.
  // Ten bytes give 54 units; over a button from 300 to 330 that box runs from 288 to 342.
  const float w = 5.0f * static_cast<float>(text.size()) + 4.0f;
  float x = 0.0f;
  switch (figure) {
    case Figure::Life: case Figure::Mana: x = node.x0 - 2.0f; break;
    case Figure::Ability: case Figure::Shield: x = node.x0 - 22.0f; break;
    case Figure::Experience: x = 278.0f; break;
    case Figure::Fixed: x = (node.x0 + node.x1) / 2.0f - w / 2.0f; break;
  }
  // The right edge is applied first and the left edge wins. A 54 wide box wanted at 620 moves to
  // 586; a 704 wide one would land at -64 and is set to 0.
  x = std::max(0.0f, std::min(x, 640.0f - w));
  return {x, 415.0f, x + w, 430.0f};
}

void show_bar_tips(engine::World& world) {
  const bool phone = shell::switch_present("ORV_PHONE");
  std::vector<BarTipNode> tips;
  for (auto [e, tip, state, rect] : world.query<const Tip, const engine::Interaction, const canvas::Virt>())
    tips.push_back({tip.figure, tip.text, rect, state == engine::Interaction::Hovered || state == engine::Interaction::Pressed});

  // Both pointers point into tips, which must not grow or be reordered after this.
  const BarTipNode* hovered = nullptr;
  const BarTipNode* touched_button = nullptr;
  for (const BarTipNode& t : tips) {
    if (!t.active) continue;
    // Noted before the phone check below, so the log can still name a button whose tip is held
    // back.
    if (t.figure == Figure::Fixed && !touched_button) touched_button = &t;
    // On a phone only button tips are dropped; a touched gauge can still show its box.
    if (phone && t.figure == Figure::Fixed) continue;
    if (!hovered) hovered = &t;
  }

  // The log line, repeated only after another line or a frame without one.
  struct Said {
    std::optional<std::string> line;
  };
  Said& said = world.local<Said>();
  std::optional<std::string> line;
  if (phone && touched_button) line = fmt::format("hud: bar tip held back on touch: {}", touched_button->text);
  else if (hovered && hovered->figure == Figure::Fixed) line = fmt::format("hud: bar tip {}", hovered->text);
  if (line && line != said.line) ORV_LOG(info, kLog, "{}", *line);
  said.line = line;

  const canvas::Stats stats = world.get_resource<canvas::Stats>() ? *world.get_resource<canvas::Stats>() : canvas::Stats{};

  // The wiki's look-up spot: the gauge under the pointer.
  {
    const auto metrics = ui::primary_window_metrics(world);
    const ui::PlacementEnv env = ui::placement_env();
    // The pointer is in canvas units like the rectangles; without a window or a pointer there is
    // no spot.
    const auto pointer = metrics ? ui::cursor_virtual_pos(*metrics, env) : std::nullopt;
    std::optional<web::Spot> spot;
    if (pointer) {
      // The shield gauge keeps its rectangle while it is not displayed, so the rectangle test
      // needs this condition to leave it out.
      const bool shield_on = stats.max_sd != 0 && shell::content_enabled(kShieldContentTier);
      for (const BarTipNode& t : tips) {
        const bool qualifies = t.figure == Figure::Life || t.figure == Figure::Mana || t.figure == Figure::Ability ||
                               t.figure == Figure::Experience || (t.figure == Figure::Shield && shield_on);
        // The edges count as inside. Where two rectangles share an edge, the first in query order
        // wins.
        const bool inside = t.rect.x0 <= pointer->x && pointer->x <= t.rect.x1 && t.rect.y0 <= pointer->y && pointer->y <= t.rect.y1;
        if (qualifies && inside) {
          spot = web::Spot{bar_tip_spot_label(t.figure), web::GuidePage{std::string(bar_tip_guide_page(t.figure))},
                           {t.rect.x0, t.rect.y0, t.rect.x1, t.rect.y1}};
          break;
        }
      }
    }
    // Runs on each pass, with an empty value when no gauge is under the pointer, so the call must
    // stay outside the search.
    web::put_spot(world, kBarTipSpotKey, std::move(spot));
  }

  std::vector<engine::Entity> boxes;
  for (auto [e] : world.query<>(engine::With<TipBox>{})) boxes.push_back(e);
  for (engine::Entity box : boxes) {
    engine::Node node = *world.get<engine::Node>(box);
    const engine::Display display = hovered ? engine::Display::Flex : engine::Display::None;
    if (node.display != display) {
      node.display = display;
      *world.get_mut<engine::Node>(box) = node;
    }
    // A hidden box keeps its old text and place; both are brought up to date in the run that shows
    // it again.
    if (!hovered) continue;
    const std::string text = bar_tip_text(hovered->figure, stats, hovered->text);
    // The box and the label take the same string, so the width fits what is written.
    world.set_if_neq(box, bar_tip_box(hovered->figure, hovered->rect, text));
    const engine::Children* children = world.get<engine::Children>(box);
    if (children == nullptr || children->empty()) continue;
    // The label must stay the first child of the box, since it is found by position only.
    const engine::Entity label = children->entities.front();
    if (const engine::Text* t = world.get<engine::Text>(label); t && t->text != text) world.get_mut<engine::Text>(label)->text = text;
  }
}

}  // namespace orv::hud
