/*
 * Draws the sidebar's experience and target panels and works out the figures they show.
 * choose_target keeps the actor of interest in Aim; draw_panels then has build_view take a
 * snapshot of the world for each open pane and compares it with the one in PanelMemory. A panel is
 * painted again only when that snapshot differs or the layout changed. The drawing functions read
 * the snapshot and not the world, so a new figure on a panel has to be added to its view first, or
 * its changes will not cause a redraw.
 */
#include "sidebar/panels.hpp"

#include "actors/actor.hpp"
#include "assets/content/monster_level.hpp"
#include "brennisk_hud/target_actor.hpp"
#include "canvas/canvas.hpp"
#include "combat_core/hovered.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "hud/hud_types.hpp"
#include "i18n/text_table.hpp"
#include "player_core/hero_control.hpp"
#include "shell/text.hpp"
#include "sidebar/log_target.hpp"
#include "sidebar/sidebar_state.hpp"
#include "sidebar/strip.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace orv::sidebar {
namespace {

constexpr engine::Color kWhite = ui::rgb255(255, 255, 255);
constexpr engine::Color kGold = ui::rgb255(255, 219, 92);
constexpr engine::Color kLabelGrey = ui::rgb255(176, 176, 176);
constexpr engine::Color kDimGrey = ui::rgb255(150, 150, 150);
constexpr engine::Color kExpGreen = ui::rgb255(110, 214, 70);
constexpr engine::Color kDamageOrange = ui::rgb255(255, 120, 90);
constexpr engine::Color kMeterGreen = ui::rgb255(96, 200, 56);
constexpr engine::Color kHealthRed = ui::rgb255(196, 40, 40);
constexpr engine::Color kMeterWell = ui::rgb255(14, 14, 14);
constexpr engine::Color kMeterSeparator = ui::rgb255(20, 4, 4);
// From this level on the progress meter and the two estimates give way to a single line.
constexpr std::uint16_t kTopLevel = 400;
constexpr float kContentWidth = 146.0f;

std::string panel_opt_text(const std::optional<std::uint64_t>& v) {
  return v ? fmt::format("Some({})", *v) : std::string("None");
}
template <class T>
std::string panel_opt_num(const std::optional<T>& v) {
  return v ? fmt::format("Some({})", *v) : std::string("None");
}

// The shadow strength is given on a 0 to 255 scale and divided down here. An empty scale leaves
// the label's font size untouched.
void panel_style(ui::Painter& p, engine::Entity e, std::optional<float> scale, float shadow_alpha = 200.0f) {
  auto cmd = p.commands.entity(e);
  cmd.insert(engine::TextShadow{{1.0f, 1.0f}, engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, shadow_alpha / 255.0f)});
  if (scale) cmd.insert(canvas::FontScale{*scale});
}

// The frame is a full grey box with the dark well laid one unit inside it, so the fill has w - 2
// to work with. The layers 7, 8 and 9 put the fill over the well and the separators over the fill.
void panel_meter(ui::Painter& p, float mx, float my, float w, float h, float f, engine::Color colour, int segments) {
  p.fill({mx, my, w, h}, kDimGrey, 7);
  p.fill({mx + 1.0f, my + 1.0f, w - 2.0f, h - 2.0f}, kMeterWell, 7);
  // clamp lets a not-a-number value through, so it is turned into 0 first. At width 146 a fraction
  // of 0.5 fills 72 of 144 units, rounded to whole units.
  const float fill_w = std::round(std::clamp(std::isnan(f) ? 0.0f : f, 0.0f, 1.0f) * (w - 2.0f));
  if (fill_w > 0.0f) p.fill({mx + 1.0f, my + 1.0f, fill_w, h - 2.0f}, colour, 8);
  // Separators stand only between segments: 10 segments give 9 lines, 14.4 units apart at width
  // 146. The value 0 used by the experience meter draws none.
  if (segments >= 2)
    for (int i = 1; i < segments; ++i)
      p.fill({mx + 1.0f + static_cast<float>(i) * (w - 2.0f) / static_cast<float>(segments), my + 1.0f, 1.0f, h - 2.0f},
             kMeterSeparator, 9);
}

// The toolkit's text button (its stand-in box with the label where the picture is missing).
engine::Entity panel_button(ui::Painter& p, std::string_view label, ui::At at, std::int32_t z) { return p.text_button(label, at, z); }

// Key and value share one box, justified to opposite sides, so a long translation and a long value
// can run into each other.
void panel_row(ui::Painter& p, float c, float y, std::string_view key, std::string value, engine::Color colour) {
  const ui::At at{c, y, kContentWidth};
  panel_style(p, p.plain_label(i18n::tr(key), at, kLabelGrey, ui::Justify::Left, 8), 7.0f / 6.0f);
  panel_style(p, p.text(std::move(value), at, colour, ui::Justify::Right, 8), 7.0f / 6.0f);
}

// y may already be shifted down to make room for the phone tabs, while y1 is the pane's true
// bottom edge. The rows hang from y and the reset button from y1.
void draw_xp_content(ui::Painter& p, const XpView& v, float x, float y, float y1) {
  const float c = x + 22.0f;
  panel_style(p, p.text(v.name, {c, y + 62.0f, kContentWidth}, kGold, ui::Justify::Left, 8), 12.0f / 9.0f);
  panel_style(p,
              p.text(i18n::fill_placeholders(i18n::tr("sidebar.level_level"), {{"level", v.level}}),
                     {c, y + 62.0f, kContentWidth}, kWhite, ui::Justify::Right, 8),
              12.0f / 9.0f);
  const std::uint64_t xph = exp_per_hour(v.t, v.secs);
  const std::optional<std::uint64_t> pph = pelk_per_hour(v.t, v.secs);
  panel_row(p, c, y + 80.0f, "sidebar.session", session_text(v.secs), kWhite);
  panel_row(p, c, y + 94.0f, "sidebar.exp_gained", with_thousands(v.t.gained), kExpGreen);
  // The hourly figure is held back for the first 60 seconds, when a few kills would make it jump.
  // The time estimate below uses xph from the start.
  panel_row(p, c, y + 108.0f, "sidebar.exp_hour", v.secs < 60 ? std::string("...") : with_thousands(xph), kGold);
  panel_row(p, c, y + 122.0f, "sidebar.kills", with_thousands(v.t.kills), kWhite);
  const bool levelling = v.level >= 1 && v.level < kTopLevel;
  if (levelling) {
    const LevelProgress lp = level_progress(v.level, v.exp);
    panel_row(p, c, y + 140.0f, "sidebar.to_next_level",
              i18n::fill_placeholders(i18n::tr("sidebar.left"), {{"left", with_thousands(lp.needed)}}), kWhite);
    panel_meter(p, c, y + 154.0f, kContentWidth, 12.0f, lp.fraction, kMeterGreen, 0);
    // The percentage follows the end of the fill and stops at an offset of 102: a fraction of 0.25
    // puts it at c + 39, and anything above about 0.71 at c + 105.
    const float tx = c + 3.0f + std::min(lp.fraction * 144.0f, 102.0f);
    panel_style(p, p.text(meter_percent_text(lp.fraction), {tx, y + 154.5f, 44.0f}, kWhite, ui::Justify::Left, 9),
                std::nullopt, 220.0f);
    panel_row(p, c, y + 176.0f, "sidebar.time_to_level", time_to_level_text(lp.needed, xph), kWhite);
    panel_row(p, c, y + 190.0f, "sidebar.kills_to_level", kills_to_level_text(lp.needed, v.t.kills, v.t.gained), kWhite);
  } else {
    panel_row(p, c, y + 140.0f, "sidebar.to_next_level", std::string(i18n::tr("sidebar.top_level")), kWhite);
  }
  panel_row(p, c, y + 208.0f, "sidebar.damage_dealt", with_thousands(v.t.damage), kDamageOrange);
  panel_row(p, c, y + 222.0f, "sidebar.dps_now", v.dps_now ? with_thousands(*v.dps_now) : std::string("-"), kDamageOrange);
  panel_row(p, c, y + 236.0f, "sidebar.dps_average", v.dps_average ? with_thousands(*v.dps_average) : std::string("-"),
            kWhite);
  panel_row(p, c, y + 254.0f, "sidebar.pelk_looted", with_thousands(v.t.pelk), kGold);
  panel_row(p, c, y + 268.0f, "sidebar.pelk_hour", pph ? with_thousands(*pph) : std::string("..."), kGold);
  const engine::Entity reset = panel_button(p, i18n::tr("sidebar.reset"), {x + 62.0f, y1 - 37.0f, 92.0f}, 7);
  // The marker is what tells this button from others; the press is not handled here.
  p.commands.entity(reset).insert(ResetButton{});
}

// An empty view draws the three hint lines and returns, so everything below may rely on a target.
void draw_target_content(ui::Painter& p, const std::optional<TargetView>& v, float x, float y) {
  const float w = kPanelWidth;
  if (!v) {
    panel_style(p, p.label(i18n::tr("sidebar.no_target"), {x, y + 98.0f, w}, kLabelGrey, ui::Justify::Centre, 8), 11.0f / 9.0f);
    panel_style(p, p.plain_label(i18n::tr("sidebar.click_a_monster"), {x, y + 116.0f, w}, kDimGrey, ui::Justify::Centre, 8),
                10.0f / 9.0f);
    panel_style(p, p.plain_label(i18n::tr("sidebar.to_see_it_here"), {x, y + 130.0f, w}, kDimGrey, ui::Justify::Centre, 8),
                10.0f / 9.0f);
    return;
  }
  panel_style(p, p.text(v->name, {x, y + 70.0f, w}, kWhite, ui::Justify::Centre, 8), 23.0f / 18.0f);
  if (v->level)
    panel_style(p,
                p.text(i18n::fill_placeholders(i18n::tr("sidebar.level_lv"), {{"lv", *v->level}}), {x, y + 85.0f, w}, kGold,
                       ui::Justify::Centre, 8),
                10.0f / 9.0f);
  // Health arrives as a share of 250, so 125 fills half the meter. An unknown share counts as
  // full, the same rule share_percent and share_life follow.
  const float f = v->share ? static_cast<float>(std::min<std::uint8_t>(*v->share, 250)) / 250.0f : 1.0f;
  panel_meter(p, x + 22.0f, y + 107.0f, kContentWidth, 15.0f, f, kHealthRed, 10);
  const std::string percent = fmt::format("{} %", share_percent(v->share));
  // With a known maximum the content width is split into two columns of 73, life on the left and
  // percentage on the right. Otherwise the percentage is centred across the panel.
  if (v->max_life) {
    panel_style(p, p.text(with_thousands(share_life(v->share, *v->max_life)), {x + 22.0f, y + 128.0f, 73.0f}, kWhite,
                          ui::Justify::Centre, 8),
                14.0f / 9.0f);
    panel_style(p,
                p.plain_text(i18n::fill_placeholders(i18n::tr("sidebar.of_max_hp"), {{"max", with_thousands(*v->max_life)}}),
                             {x + 22.0f, y + 145.0f, 73.0f}, kDimGrey, ui::Justify::Centre, 8),
                1.0f);
    panel_style(p, p.text(percent, {x + 95.0f, y + 128.0f, 73.0f}, kGold, ui::Justify::Centre, 8), 14.0f / 9.0f);
    panel_style(p, p.plain_label("left", {x + 95.0f, y + 145.0f, 73.0f}, kDimGrey, ui::Justify::Centre, 8), 1.0f);
  } else {
    panel_style(p, p.text(percent, {x, y + 128.0f, w}, kGold, ui::Justify::Centre, 8), 14.0f / 9.0f);
    panel_style(p, p.plain_label("left", {x, y + 145.0f, w}, kDimGrey, ui::Justify::Centre, 8), 1.0f);
  }
}

// The result's variant alternative must match kind, because draw_panels unpacks it with std::get
// by kind. For the target panel, having no target is itself a view, an empty optional, and not a
// missing one.
PanelView build_view(engine::World& world, PanelKind kind) {
  if (kind == PanelKind::Xp) {
    const double now = world.resource<engine::Time>().elapsed_secs_f64;
    const canvas::Stats* stats = world.get_resource<canvas::Stats>();
    const Tracker& t = world.resource<Tracker>();
    XpView v;
    if (stats) {
      v.name = stats->name;
      v.level = stats->level;
      v.exp = stats->experience;
    }
    v.secs = session_secs(t, now);
    // The tracker is copied, so the stored view keeps the old numbers and can be compared with
    // later ones.
    v.t = t;
    v.dps_now = dps_now(t, now);
    v.dps_average = dps_average(t, now);
    return v;
  }
  const std::optional<std::uint16_t> id = world.resource<Aim>().id;
  const auto* list = world.get_resource<actors::Actors>();
  if (!id || !list) return std::optional<TargetView>{};
  const std::optional<engine::Entity> e = list->find(*id);
  // The list may still name an entity that is gone, so it is checked for life before its Actor is
  // read.
  const actors::Actor* actor = e && world.alive(*e) ? world.get<actors::Actor>(*e) : nullptr;
  if (!actor) return std::optional<TargetView>{};
  TargetView v;
  v.name = actor->name;
  // The table is looked up by class number for players too. The kind checks below keep a monster's
  // level or life from being shown for a player.
  const std::optional<assets::MonsterLevel> ml = assets::monster_level(actor->class_number);
  if (actor->is_monster() && ml && ml->level != 0) v.level = ml->level;
  // A dying actor shows 0 whatever health was last reported for it. If nothing was reported, share
  // stays empty and is drawn as full.
  if (actor->dying) v.share = 0;
  else if (const auto* th = world.get_resource<hud::TargetHealth>(); th && th->health.contains(*id)) v.share = th->health.at(*id);
  if (actor->kind != actors::ActorKind::Player && ml && ml->max_life != 0) v.max_life = ml->max_life;
  return std::optional<TargetView>{std::move(v)};
}

}  // namespace

std::string debug_text(const PanelView& view) {
  if (const auto* x = std::get_if<XpView>(&view)) {
    const Tracker& t = x->t;
    return fmt::format(
        "Xp {{ name: {:?}, level: {}, secs: {}, t: Tracker {{ start: {}, gained: {}, kills: {}, damage: {}, pelk: {}, "
        "fight_start: {}, last_hit: {}, fought: {} }}, exp: {}, dps: ({}, {}) }}",
        x->name, x->level, x->secs, t.start, t.gained, t.kills, t.damage, t.pelk, t.fight_start,
        t.last_hit ? fmt::format("Some({})", *t.last_hit) : std::string("None"), t.fought, x->exp, panel_opt_text(x->dps_now),
        panel_opt_text(x->dps_average));
  }
  const auto& target = std::get<std::optional<TargetView>>(view);
  if (!target) return "Target(None)";
  return fmt::format("Target(Some(({:?}, {}, {}, {})))", target->name, panel_opt_num(target->level),
                     panel_opt_num(target->share), panel_opt_num(target->max_life));
}

std::string with_thousands(std::uint64_t n) { return shell::grouped_digits(n); }

// Hours are not wrapped into days: 3725 seconds give 1:02:05, and 100 hours give 100:00:00.
std::string session_text(std::uint64_t secs) {
  return fmt::format("{}:{:02}:{:02}", secs / 3600, (secs / 60) % 60, secs % 60);
}

// The level runs from the experience for level - 1 to that for level. If those were 1000 and 3000,
// an experience of 1500 would leave 1500 needed and a fraction of 0.25.
LevelProgress level_progress(std::uint16_t level, std::uint64_t experience) {
  const std::uint64_t l = hud::exp_for_level(level == 0 ? 0u : level - 1u), m = hud::exp_for_level(level);
  // clamp requires its lower bound not to exceed the upper, hence the min and max. Experience
  // outside the level is pulled to its nearer end.
  const std::uint64_t cur = std::clamp(experience, std::min(l, m), std::max(l, m));
  LevelProgress out;
  out.needed = m > cur ? m - cur : 0;
  // The fallback of 1 avoids a division by zero when both bounds are equal, as they are for level
  // 0.
  const double span = m > l ? static_cast<double>(m - l) : 1.0;
  out.fraction = static_cast<float>(static_cast<double>(cur - std::min(cur, l)) / span);
  return out;
}

std::string meter_percent_text(float fraction) {
  // Rounded to tenths of a percent before formatting: 0.1234 becomes 123 and prints as 12.3 %.
  const double tenths = std::round(static_cast<double>(fraction) * 1000.0);
  return fmt::format("{:.1f} %", tenths / 10.0);
}

// No hourly rate means no estimate. With 5000 needed at 40000 an hour the result is 450 seconds,
// which rounds up to 8 minutes.
std::string time_to_level_text(std::uint64_t needed, std::uint64_t xph) {
  if (xph == 0) return "-";
  const std::uint64_t s = saturating_round(static_cast<double>(needed) * 3600.0 / static_cast<double>(xph));
  const std::uint64_t m = s / 60 + (s % 60 != 0 ? 1 : 0);
  if (m < 60) return fmt::format("~ {} m", m);
  if (m < 1440) return fmt::format("~ {} h {:02} m", m / 60, m % 60);
  // From one day on the minutes are dropped: 1500 minutes print as 1 d 01 h.
  return fmt::format("~ {} d {:02} h", m / 1440, (m / 60) % 24);
}

std::string kills_to_level_text(std::uint64_t needed, std::uint32_t kills, std::uint64_t gained) {
  if (gained == 0 || kills == 0) return "-";
  // needed times kills can exceed 64 bits, so it is formed in 128 and capped at the 64-bit maximum
  // before the division.
  const unsigned __int128 product = static_cast<unsigned __int128>(needed) * kills;
  const std::uint64_t p = product > std::numeric_limits<std::uint64_t>::max() ? std::numeric_limits<std::uint64_t>::max()
                                                                               : static_cast<std::uint64_t>(product);
  // Rounded up, as a part of a kill still takes a whole one: 1000 needed after 3 kills worth 400
  // is 3000 / 400 = 7.5, so 8.
  const std::uint64_t n = p / gained + (p % gained != 0 ? 1 : 0);
  return "~ " + with_thousands(n);
}

std::uint32_t share_percent(std::optional<std::uint8_t> share) {
  const std::uint32_t s = share ? std::min<std::uint32_t>(*share, 250) : 250;
  // Adding 124 before the division rounds to the nearest percent: a share of 1 is 0.4 and gives 0,
  // a share of 2 is 0.8 and gives 1.
  return (s * 100 + 124) / 250;
}

std::uint32_t share_life(std::optional<std::uint8_t> share, std::uint32_t max_life) {
  // The share is 64 bits wide so that the product with max_life cannot overflow. A share of 100
  // with 999 life is 399.6 and gives 400.
  const std::uint64_t s = share ? std::min<std::uint32_t>(*share, 250) : 250;
  return static_cast<std::uint32_t>((s * max_life + 125) / 250);
}

// The hero's attack target comes first and the hovered actor second. With neither, the held target
// stays, so moving the pointer away does not empty the panel; it is dropped once its id no longer
// resolves to an actor.
void choose_target(engine::World& world) {
  std::optional<std::uint16_t> candidate;
  if (const auto* control = world.get_resource<player::HeroControl>(); control && control->attack_target)
    candidate = brennisk_hud::actor_state_by_id(world, *control->attack_target);
  if (!candidate)
    if (const auto* hovered = world.get_resource<combat::Hovered>(); hovered && hovered->entity && world.alive(*hovered->entity))
      if (const actors::Actor* actor = world.get<actors::Actor>(*hovered->entity);
          actor && brennisk_hud::is_target_actor(world, *hovered->entity))
        candidate = actor->index;
  const std::optional<std::uint16_t> held = world.resource<Aim>().id;
  if (candidate) {
    if (held != candidate) world.resource_mut<Aim>().id = candidate;
  } else if (held && !brennisk_hud::actor_state_by_id(world, *held)) {
    world.resource_mut<Aim>().id.reset();
  }
}

void draw_panels(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  if (!panes) return;
  // A moved pane or a changed sidebar needs a redraw even when the numbers are the same.
  const bool layout_changed = world.resource_changed<ui::Panes>() || world.resource_changed<Sidebar>();
  const bool phone = sidebar_phone(world);
  const engine::text::FontId font = world.resource<canvas::BoldFont>().font;
  for (PanelKind kind : kPanelKinds) {
    const auto i = static_cast<std::size_t>(kind);
    const ui::Panes& list = world.resource<ui::Panes>();
    const ui::PaneEntry* entry = list.find(pane_name(kind));
    if (!entry) {
      // A pane that has just closed is begun once more with nothing drawn into it, which clears
      // its old content. Resetting the memory makes this happen once and forces a full draw when
      // the pane opens again.
      if (world.resource<PanelMemory>().drawn[i]) {
        world.resource_mut<PanelMemory>().drawn[i].reset();
        ui::Painter::begin(world, font, pane_name(kind));
      }
      continue;
    }
    const float x = entry->rect.x0, y = entry->rect.y0, y1 = entry->rect.y1;
    PanelView view = build_view(world, kind);
    const std::optional<PanelView>& last = world.resource<PanelMemory>().drawn[i];
    const bool differs = !last || *last != view;
    if (!differs && !layout_changed) continue;
    if (differs) ORV_LOG(info, kLog, "sidebar: {} drawn at {},{}: {}", title(kind), x, y, debug_text(view));

    // The later of two open sidebar panes draws above the other.
    std::int32_t z = 24;
    const ui::PaneEntry* other = list.find(pane_name(kind == PanelKind::Xp ? PanelKind::Target : PanelKind::Xp));
    // The order is read from the entries' addresses, so it depends on Panes keeping them in one
    // sequence, in the order they were opened.
    if (other && entry > other) z = 31;
    ui::Painter p = ui::Painter::begin(world, font, pane_name(kind));
    p.z = z;
    p.on_top = true;
    p.panel_back({x, y, kPanelWidth, y1 - y}, title(kind), std::nullopt);
    float cy = y;
    // On a phone the two tabs take a strip under the title and the content moves down 22 units.
    // The buttons at the bottom are placed from y1 and stay where they are.
    if (phone) {
      draw_tab(p, world, PanelKind::Xp, {x + 22.0f, y + 34.0f, x + 46.0f, y + 52.0f}, 9.0f, 7, kind == PanelKind::Xp, true);
      draw_tab(p, world, PanelKind::Target, {x + 50.0f, y + 34.0f, x + 74.0f, y + 52.0f}, 9.0f, 7, kind == PanelKind::Target,
               true);
      cy += 22.0f;
    }
    if (kind == PanelKind::Xp) draw_xp_content(p, std::get<XpView>(view), x, cy, y1);
    else draw_target_content(p, std::get<std::optional<TargetView>>(view), x, cy);
    const std::optional<engine::Entity> close = p.image("newui_exit_00.OZT", {x + 13.0f, y1 - 37.0f, 36.0f, 29.0f}, 7);
    engine::Entity close_node;
    if (close) {
      close_node = *close;
    } else {  // without the picture: a plain box with a cross
      close_node = p.fill({x + 13.0f, y1 - 37.0f, 36.0f, 29.0f}, ui::rgb255(90, 30, 24), 7);
      p.plain_label("X", {x + 13.0f, y1 - 29.0f, 36.0f}, kWhite, ui::Justify::Centre, 8);
    }
    // The picture and the plain box get the same components, so closing works either way.
    p.commands.entity(close_node).insert(engine::Button{}, ui::Close{pane_name(kind)});
    // Moved only now, because the content above was drawn from view.
    world.resource_mut<PanelMemory>().drawn[i] = std::move(view);
  }
}

}  // namespace orv::sidebar
