/*
 * Shows the tip under the buff icon the pointer is on. show_buff_tips finds that icon, puts the
 * wiki spot over it, places the one tip box, and gathers the facts from the clock, the run book
 * and the buff amounts. buff_tip_lines turns these facts into text, but just when they differ from
 * the remembered ones, so the box can follow its icon without being rebuilt. With no icon hovered,
 * hide_buff_tip clears the spot and the memory and hides the box, which is kept for the next tip.
 */
#include "hud/buffs/buff_tips.hpp"

#include "canvas/canvas.hpp"
#include "canvas/stacking.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "hud/buffs/buff_icons.hpp"
#include "hud/buffs/buff_runs.hpp"
#include "hud/hud_layout.hpp"
#include "hud/log_target.hpp"
#include "hud_core/buff_clocks.hpp"
#include "i18n/text_table.hpp"
#include "item_info/buff_effects.hpp"
#include "item_info/game_text.hpp"
#include "item_info/help_lines.hpp"
#include "item_info/skill_names.hpp"
#include "items/item_def.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/window_env.hpp"
#include "web/under.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <fmt/format.h>

namespace orv::hud {
namespace {

// How far the end worked out now may lie from the end in the book and still count as the same run:
// 180 s apart matches, 240 s does not.
constexpr std::uint64_t kTipSameRunSecs = 180;
constexpr std::uint32_t kTipDaySecs = 86400;
constexpr std::int32_t kBuffTipZ = 300;
constexpr float kTouchTipScale = 1.6f;

// An empty tag by which buff_tip_box finds the box again, so no entity id has to be stored.
struct BuffTipBox {};

// What the shown tip was built from; the tip is rebuilt only when one of these changes.
struct BuffTipMemory {
  // False just in a cleared memory. Every wanted state has it true, so the first tip after a hide
  // is always rebuilt.
  bool built = false;
  std::optional<std::uint32_t> left;
  std::optional<std::uint32_t> amount;
  // Part of the comparison because the lines are built for one scale: resizing the window has to
  // build them again.
  float scale = 0.0f;
  std::uint8_t type = 0;
  std::optional<std::uint64_t> since;
  std::optional<std::uint32_t> uses;
  std::uint64_t ends = 0;
  friend bool operator==(const BuffTipMemory&, const BuffTipMemory&) = default;
};

// Hours and minutes, with leftover seconds dropped: 8130 s gives "2:15".
std::string clock_left_text(std::uint32_t secs) { return fmt::format("{}:{:02}", secs / 3600, secs % 3600 / 60); }

std::string tip_lines_for_log(const std::vector<TipLine>& lines) {
  std::string out = "[";
  for (std::size_t i = 0; i < lines.size(); ++i) out += fmt::format("{}\"{}\"", i ? ", " : "", lines[i].text);
  return out + "]";
}

// An item without a definition gives an empty title; a page is titled by its own path.
std::string wiki_title(const BuffWiki& wiki) {
  switch (wiki.kind) {
    case BuffWiki::Kind::Skill: return item_info::skill_name(wiki.number);
    case BuffWiki::Kind::Item: {
      const auto def = items::item_def(wiki.group, wiki.number);
      return def ? std::string(def->name) : std::string();
    }
    case BuffWiki::Kind::Page: break;
  }
  return std::string(wiki.page);
}

std::optional<engine::Entity> buff_tip_box(engine::World& world) {
  for (auto [e] : world.query<>(engine::With<BuffTipBox>{})) return e;
  return std::nullopt;
}

// Spawned hidden, as neither its place nor its text is known yet. Picking ignores the box, since
// one that caught the pointer could end the very hover that shows it.
engine::Entity spawn_buff_tip_box(engine::World& world) {
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  node.display = engine::Display::None;
  node.flex_direction = engine::FlexDirection::Column;
  node.align_items = engine::AlignItems::Center;
  return world.spawn(node, BuffTipBox{}, canvas::HudPart{},
                     engine::BackgroundColor{engine::Color::srgba(0.0f, 0.0f, 0.0f, 0.82f)},
                     engine::GlobalZIndex{kBuffTipZ}, canvas::InLayer{canvas::Layer::Tips}, engine::Pickable::ignore());
}

// Runs on every call without a usable hovered icon, so it has to cope with a box that was never
// spawned or is already hidden. The old lines stay in the box; the cleared memory makes sure they
// are replaced before it is shown again.
void hide_buff_tip(engine::World& world, BuffTipMemory& memory) {
  web::put_spot(world, "buff", std::nullopt);
  memory = {};
  const auto tip = buff_tip_box(world);
  if (!tip) return;
  const engine::Node* node = world.get<engine::Node>(*tip);
  if (node && node->display != engine::Display::None) world.get_mut<engine::Node>(*tip)->display = engine::Display::None;
}

}  // namespace

// `show_seconds` matters just below one minute: without it the text is the fixed `no_seconds`
// wording. From a minute up, the seconds are shown until the day form drops them.
std::string time_left_text(std::uint32_t s, const TimeWords& w, bool show_seconds) {
  // 90061 s gives "1d 01:01": one day, 25 % 24 = 1 hour, and 61 / 60 = 1 minute.
  if (s >= kTipDaySecs) return fmt::format("{}d {:02}:{:02}", s / kTipDaySecs, s / 3600 % 24, s % 3600 / 60);
  if (s >= 3600)
    return fmt::format("{} {} {} {} {} {}", s / 3600, w.hours, s % 3600 / 60, w.minutes, s % 60, w.seconds);
  if (s >= 60) return fmt::format("{} {} {} {}", s / 60, w.minutes, s % 60, w.seconds);
  if (show_seconds) return fmt::format("{} {}", s, w.seconds);
  return w.no_seconds;
}

// The listed types have a target whatever `in_table` says; the flag decides just for the rest,
// between the general skills page and no target.
std::optional<BuffWiki> buff_wiki_target(std::uint8_t type, bool in_table) {
  using K = BuffWiki::Kind;
  switch (type) {
    case 1: return BuffWiki{K::Skill, 28};
    case 2: return BuffWiki{K::Skill, 27};
    case 4: return BuffWiki{K::Skill, 16};
    case 6: return BuffWiki{K::Skill, 77};
    case 8: return BuffWiki{K::Skill, 48};
    case 9: return BuffWiki{K::Skill, 69};
    case 11: return BuffWiki{K::Item, 9, 14};
    case 18: return BuffWiki{K::Skill, 70};
    case 55: return BuffWiki{K::Skill, 1};
    case 56: return BuffWiki{K::Skill, 7};
    case 57: return BuffWiki{K::Skill, 51};
    case 30: case 41: return BuffWiki{K::Page, 0, 0, "guide-tarn-gold-shop.html#golden-member"};
    case 89: case 121: return BuffWiki{K::Page, 0, 0, "guide-tarn-gold-shop.html#luck-items"};
    case 90: return BuffWiki{K::Page, 0, 0, "guide-tarn-gold-shop.html#characters"};
    case 44: case 45: case 46: case 47: case 48: case 49:
      return BuffWiki{K::Page, 0, 0, "guide-tarn-gold-shop.html#stat-scrolls"};
    default: break;
  }
  if (!in_table) return std::nullopt;
  return BuffWiki{K::Page, 0, 0, "guide-skills.html"};
}

// The order of the pushes is the order on screen: name, table lines, amount, time left, then the
// run. A fact that is not set leaves out its line.
std::vector<TipLine> buff_tip_lines(const TipFacts& f, const TimeWords& words) {
  std::vector<TipLine> out;
  out.push_back({f.name, 1, 1});
  for (const std::string& line : f.lines) out.push_back({line, 0, 0});
  if (f.amount) {
    // Anything but type 1 is labelled as defense, so `amount` should be set for types 1 and 2
    // alone, as show_buff_tips does.
    const std::string_view label = i18n::tr(f.type == 1 ? "hud.damage" : "hud.defense");
    out.push_back({fmt::format("{} +{}", label, *f.amount), 0, 0});
  }
  if (f.left) {
    const std::uint32_t left = *f.left;
    // A long buff in its last day gets the "runs out" line: 7260 s reads "2:01", while below an
    // hour the words and seconds return. With a day or more left it takes the general line below,
    // in the day form.
    if (f.run_facts && left < kTipDaySecs) {
      const std::string shown = left >= 3600 ? clock_left_text(left) : time_left_text(left, words, true);
      out.push_back({i18n::fill_placeholders(i18n::tr("hud.buff_runs_out"), {{"left", shown}}), 0,
                     static_cast<std::uint8_t>(left >= 3600 ? 3 : 2)});
      ORV_LOG(info, kLog, "hud: buff tip {} {}s \"{}\" (last day)", f.type, left, out.back().text);
    } else {
      // Kind 0 counts its last minute in seconds; other kinds show the `no_seconds` wording there.
      const std::string shown = time_left_text(left, words, f.kind == 0);
      const item_info::TextArg arg(shown);
      out.push_back({item_info::fill_game_text(words.time_left_line, std::span(&arg, 1)), 0, 6});
      ORV_LOG(info, kLog, "hud: buff tip {} {}s \"{}\"", f.type, left, out.back().text);
    }
  }
  if (f.run_facts) {
    // Remembers where the run lines begin, so the log below repeats those and not the whole tip.
    const std::size_t first = out.size();
    if (f.since) {
      const std::string when = date_text(*f.since);
      // A count of 1 is the start itself, so stacking is mentioned from 2 on. An unknown count is
      // treated like 1.
      if (f.uses && *f.uses > 1)
        out.push_back({i18n::fill_placeholders(i18n::tr("hud.buff_started_stacked"), {{"when", when}, {"n", *f.uses}}), 0, 1});
      else
        out.push_back({i18n::fill_placeholders(i18n::tr("hud.buff_started"), {{"when", when}}), 0, 1});
    }
    // Needs no record in the book: without a matching run the caller passes the end worked out
    // from the clock.
    out.push_back({i18n::fill_placeholders(i18n::tr("hud.buff_ends"), {{"when", date_text(f.ends)}}), 0, 1});
    ORV_LOG(info, kLog, "hud: buff tip {} run {}", f.type,
            tip_lines_for_log(std::vector<TipLine>(out.begin() + static_cast<std::ptrdiff_t>(first), out.end())));
  }
  return out;
}

void show_buff_tips(engine::World& world) {
  BuffTipMemory& memory = world.local<BuffTipMemory>();
  std::optional<std::pair<std::uint8_t, engine::ComputedNode>> hovered;
  for (auto [e, icon, interaction, computed] :
       world.query<const BuffIcon, const engine::Interaction, const engine::ComputedNode>()) {
    // Pressed counts too, so the tip does not vanish while the icon is held down.
    if (interaction == engine::Interaction::Hovered || interaction == engine::Interaction::Pressed) {
      // Copied by value, because the box is spawned and changed after the query has ended.
      hovered.emplace(icon.buff_type, computed);
      break;
    }
  }
  const item_info::BuffEffect* row = hovered ? item_info::buff_effect(hovered->first) : nullptr;
  // A type missing from the effect table has no name or lines to show, so it is treated like no
  // hover. This is also why the wiki lookup below can pass true for `in_table`.
  if (!hovered || !row) {
    hide_buff_tip(world, memory);
    return;
  }
  const std::uint8_t t = hovered->first;
  const engine::ComputedNode& icon = hovered->second;
  // Layout sizes are in physical pixels; this factor brings them to the logical ones nodes are
  // placed in. At a display scale of 2, 64 becomes 32.
  const float inv = icon.inverse_scale_factor;
  const glm::vec2 icon_min = icon.position * inv, icon_size = icon.size * inv;

  // The wiki's hot spot over the icon.
  if (const auto wiki = buff_wiki_target(t, true)) {
    const ui::CanvasPlacement fit = ui::primary_canvas_fit(world);
    // The lower limit keeps the divisions below from dividing by zero.
    const float s = std::max(fit.scale, 0.01f);
    web::WikiTarget target = web::GuidePage{std::string(wiki->page)};
    if (wiki->kind == BuffWiki::Kind::Skill) target = web::SkillPage{wiki->number};
    if (wiki->kind == BuffWiki::Kind::Item) target = web::ItemPage{wiki->group, wiki->number};
    // The spot is given in canvas units: the canvas offset is taken off, then the scale. An icon
    // edge at 420 with offset 100 and scale 2 lands at 160.
    web::put_spot(world, "buff",
                  web::Spot{wiki_title(*wiki), std::move(target),
                            {(icon_min.x - fit.x) / s, (icon_min.y - fit.y) / s, (icon_min.x + icon_size.x - fit.x) / s,
                             (icon_min.y + icon_size.y - fit.y) / s}});
  }

  const auto metrics = ui::primary_window_metrics(world);
  const ui::PlacementEnv env = ui::placement_env();
  float scale = metrics ? ui::ui_canvas_fit(*metrics, env).scale : 1.0f;
  if (small_touch_screen(world)) scale *= kTouchTipScale;

  const engine::Entity tip = buff_tip_box(world).value_or(engine::Entity::null());
  const engine::Entity box = tip == engine::Entity::null() ? spawn_buff_tip_box(world) : tip;
  if (const engine::Node* node = world.get<engine::Node>(box)) {
    const engine::ComputedNode* laid = world.get<engine::ComputedNode>(box);
    // The width comes from the last layout, so it is 0 for a box not yet laid out and lags behind
    // new text; a later call then corrects the position.
    const float w = laid ? laid->size.x * laid->inverse_scale_factor : 0.0f;
    const float window_w = metrics ? metrics->width() : 640.0f;
    // Centred under the icon but kept 1 px inside the right edge: in a 640 px window, a 100 px tip
    // for an icon centred at 620 moves from 570 to 539. The outer max wins for a tip wider than
    // the window, which then starts at 0.
    const float x = std::round(std::max(0.0f, std::min(window_w - w - 1.0f, icon_min.x + icon_size.x / 2.0f - w / 2.0f)));
    const float y = std::round(icon_min.y + icon_size.y + 4.0f);
    if (node->left != engine::Val::px(x) || node->top != engine::Val::px(y)) {
      engine::Node next = *node;
      next.left = engine::Val::px(x);
      next.top = engine::Val::px(y);
      next.padding = engine::UiRect::px(2.0f * scale, 2.0f * scale, 0.0f, 0.0f);
      next.display = engine::Display::Flex;
      world.set_if_neq(box, next);
    }
  }

  // The facts the lines show.
  TipFacts facts{t, row->name, row->lines, row->kind};
  const double now = world.get_resource<engine::Time>() ? world.get_resource<engine::Time>()->elapsed_secs_f64 : 0.0;
  std::optional<std::uint32_t> duration;
  if (const auto* clocks = world.get_resource<BuffClock>())
    if (const auto it = clocks->clocks.find(t); it != clocks->clocks.end() && it->second.duration) {
      duration = it->second.duration;
      // Whole seconds, so the passing of time changes the facts once a second at most, not every
      // frame. With 12.7 s gone of 90, `left` is 78.
      const double elapsed = std::floor(std::max(0.0, now - it->second.start));
      // The test keeps the unsigned subtraction from wrapping. A buff past its length has no
      // `left`, and so no time or run lines.
      if (elapsed < *duration) facts.left = *duration - static_cast<std::uint32_t>(elapsed);
    }
  const canvas::Stats* stats = world.get_resource<canvas::Stats>();
  // `left` is set just together with `duration`, so testing it first makes the dereference valid.
  if (facts.left && is_long_buff(t, true, *duration)) {
    facts.run_facts = true;
    // A first estimate, replaced below by the stored end when the book has this run. The stored
    // one does not shift with the rounding from call to call.
    facts.ends = run_end(unix_now_secs().secs, *facts.left);
    if (const Runs* runs = world.get_resource<Runs>()) {
      const auto it = std::ranges::find_if(runs->runs, [&](const BuffRun& r) {
        // Without character stats the hero is unknown, so no record matches.
        return r.server == runs->server && stats && r.hero == stats->name && r.buff_type == t;
      });
      // Both ends are unsigned, so the smaller is taken from the larger to get the distance either
      // way round.
      if (it != runs->runs.end() && (it->ends > facts.ends ? it->ends - facts.ends : facts.ends - it->ends) <= kTipSameRunSecs) {
        facts.since = it->since;
        facts.uses = it->uses;
        facts.ends = it->ends;
      }
    }
  }
  const auto* amounts = world.get_resource<BuffAmounts>();
  const auto* own = world.get_resource<OwnBuffs>();
  // An amount held in BuffAmounts goes first; failing that, a buff listed among the own ones is
  // worked out from the hero's energy, with 0 standing in when there are no stats.
  if ((t == 1 || t == 2) && amounts && amounts->amounts.contains(t)) facts.amount = amounts->amounts.at(t);
  else if ((t == 1 || t == 2) && own && own->types.contains(t)) facts.amount = own_buff_amount(t, stats ? stats->energy : 0);

  const BuffTipMemory want{true, facts.left, facts.amount, scale, t, facts.since, facts.uses, facts.run_facts ? facts.ends : 0};
  // The wiki spot and the box position are already up to date here; what is skipped is rebuilding
  // the text.
  if (memory == want) return;
  memory = want;

  const TimeWords words{item_info::game_text(2299), item_info::game_text(2300), item_info::game_text(2301),
                        item_info::game_text(2308), item_info::game_text(2533)};
  std::vector<item_info::DescLine> desc;
  for (TipLine& line : buff_tip_lines(facts, words)) desc.push_back({std::move(line.text), line.bold, line.colour});
  auto cmd = world.commands();
  if (const auto* children = world.get<engine::Children>(box))
    for (engine::Entity child : children->entities) cmd.entity(child).despawn();
  item_info::FontSet fonts;
  if (const auto* bold = world.get_resource<canvas::BoldFont>()) fonts.bold = bold->font;
  item_info::item_help_line(cmd, box, desc, fonts, scale);
  // A box reopened over the same icon has not moved, so the placing step above did not show it;
  // this does.
  if (world.get<engine::Node>(box)->display != engine::Display::Flex)
    world.get_mut<engine::Node>(box)->display = engine::Display::Flex;
}

}  // namespace orv::hud
