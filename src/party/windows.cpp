/*
 * Draws the party window and the rules window, each 190 by 429 canvas units, and only when
 * something they show may have changed. Each draw function checks for changes, begins its painter
 * group, stops if the pane is closed and then lays out its parts at fixed offsets from the pane's
 * left edge. No party state is changed here: the buttons carry components such as RuleBtn, which
 * rule_buttons in settings.cpp acts on. Row positions are repeated in party_help_spot, so a layout
 * change has to be made in both.
 */
#include "party/windows.hpp"

#include "canvas/canvas.hpp"
#include "engine/ui/interaction.hpp"
#include "hud/bar/bar_readouts.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "party/components.hpp"
#include "party/hero.hpp"
#include "party_core/party.hpp"
#include "pings/marks.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/pane_redraw.hpp"
#include "ui/panes.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orv::party {
namespace {

constexpr engine::Color kWhite = engine::Color::linear_rgba(1, 1, 1, 1);
constexpr engine::Color kGrey = engine::Color::linear_rgba(0.7608f, 0.7608f, 0.7608f, 1);
constexpr engine::Color kGreen = engine::Color::linear_rgba(0, 1, 0, 1);

engine::text::FontId bold_font(engine::World& world) {
  const auto* bold = world.get_resource<canvas::BoldFont>();
  return bold ? bold->font : engine::text::kDefaultFont;
}

// The toolkit's picture button (a plain box with its label where the game's art is missing).
engine::Entity picture_button(ui::Painter& p, std::string_view file, ui::Rect rect, std::int32_t z,
                              std::optional<ui::Source> source = std::nullopt) {
  return p.picture_button(file, rect, source, z);
}

// The window's area takes the pointer, so a click on it never reaches the world.
void block_pointer(ui::Painter& p, float x) {
  // Layer 5 is below the window's labels and buttons, which start at 6, so the fill does not cover
  // them.
  p.commands.entity(p.fill({x, 0, 190, 429}, engine::colors::transparent, 5)).insert(engine::Pickable{true, false});
}

void close_button(ui::Painter& p, float x, std::string_view pane) {
  const engine::Entity close = picture_button(p, "newui_exit_00.OZT", {x + 13.0f, 392.0f, 36.0f, 29.0f}, 7);
  p.commands.entity(close).insert(ui::Close{pane});
}

void member_box(ui::Painter& p, const PartyMember& m, std::size_t i, float x, bool cross) {
  const float b = 40.0f + 71.0f * static_cast<float>(i);
  p.fill({x + 13, b + 2, 62, 20}, engine::Color::linear_rgba(0, 0, 0, 0.902f), 6);
  p.fill({x + 13, b + 22, 163, 43}, engine::Color::linear_rgba(0, 0, 0, 0.6f), 6);
  struct Piece {
    const char* file;
    float l, t, w, h;
  };
  // Offsets count from (x, b). The name tab ends at 80 and the wider body below it at 180, which
  // is why the top right corner piece appears twice, at 66 and at 166.
  const std::array<Piece, 11> frame{{{"newui_item_table01(L).OZT", 10, 0, 14, 14},
                                     {"newui_item_table01(R).OZT", 66, 0, 14, 14},
                                     {"newui_item_table01(R).OZT", 166, 20, 14, 14},
                                     {"newui_item_table02(L).OZT", 10, 56, 14, 14},
                                     {"newui_item_table02(R).OZT", 166, 56, 14, 14},
                                     {"newui_item_table03(Up).OZT", 16, 0, 58, 14},
                                     {"newui_item_table03(R).OZT", 66, 6, 14, 14},
                                     {"newui_item_table03(Up).OZT", 75, 20, 94, 14},
                                     {"newui_item_table03(R).OZT", 166, 26, 14, 36},
                                     {"newui_item_table03(Dw).OZT", 16, 56, 158, 14},
                                     {"newui_item_table03(L).OZT", 10, 6, 14, 56}}};
  for (const Piece& f : frame) p.image(f.file, {x + f.l, b + f.t, f.w, f.h}, 7);
  p.label(m.name, {x + 10, b + 7, 70}, i == 0 ? kGreen : kWhite, ui::Justify::Centre, 8);
  if (i == 0) p.image_stretched("newui_Party_flag.OZT", {x + 146, b + 23, 10, 12}, 8);
  p.plain_label(hud::map_display_name(m.map), {x + 20, b + 25, 75}, kGrey, ui::Justify::Left, 8);
  p.plain_text(fmt::format("({},{})", m.x, m.y), {x + 95, b + 25, 60}, kGrey, ui::Justify::Left, 8);
  p.image("newui_Party_Lifebar01.OZJ", {x + 18, b + 39, 151, 8}, 8);
  // No picture is asked for at zero width. The source width equals the drawn width, so the bar is
  // cut off and not squeezed.
  if (const std::uint32_t w = life_fill_width(m.life, m.max_life); w >= 1) {
    const float fw = static_cast<float>(w);
    p.image_part("newui_Party_Lifebar02.OZJ", {x + 20, b + 41, fw, 4}, {0, 0, fw, 4}, 9);
  }
  p.plain_text(fmt::format("{} {} {}", m.life, item_info::game_text(2374), m.max_life), {x + 98, b + 50, 70}, kGrey,
               ui::Justify::Right, 8);
  // A lasting marker of this member on another map.
  if (const pings::Marks* marks = p.world->get_resource<pings::Marks>()) {
    const auto* terrain = p.world->get_resource<world::TerrainMap>();
    const std::uint16_t here = terrain ? terrain->record.map : 0;
    // Only the first marker that fits is shown, as the box has one line for it; markers on the
    // hero's own map are passed over.
    for (const pings::PingMark& mark : marks->marks) {
      if (mark.kind != 1 || mark.owner != m.name || mark.map == here) continue;
      const pings::Rgb8 c = pings::party_colour(static_cast<std::uint32_t>(i));
      p.plain_text(i18n::fill_placeholders(i18n::tr("party.marker_on"), {{"map", hud::map_display_name(mark.map)}}), {x + 20, b + 50, 80},
                   engine::Color::srgb_u8(c.r, c.g, c.b), ui::Justify::Left, 8);
      break;
    }
  }
  if (cross) {
    const engine::Entity e = picture_button(p, "newui_Party_X.OZT", {x + 159, b + 23, 13, 13}, 9, ui::Source{0, 0, 11, 11});
    // Kick carries the member's number and not i, so the button does not depend on the list order.
    p.commands.entity(e).insert(Kick{m.number}, ui::Clicks{});
  }
}

// What the rules window shows; it is drawn again only when this changes.
struct RulesSnapshot {
  // A value on show needs a field here, or a change to it alone leaves the window as it was.
  // Members' life and position are not shown there and have no field, so Party updates that touch
  // only those do not rebuild the buttons.
  bool open = false;
  float x = 0.0f;
  bool pelk = false, join = false;
  Settings settings;
  std::vector<std::string> names;
  std::string hero;
  friend bool operator==(const RulesSnapshot&, const RulesSnapshot&) = default;
};

std::string_view mode_text(AutoMode m) {
  switch (m) {
    case AutoMode::Anyone: return i18n::tr("party.everyone");
    case AutoMode::Friends: return i18n::tr("party.friends_guild");
    case AutoMode::Ask: break;
  }
  return i18n::tr("party.ask");
}

void rule_button(ui::Painter& p, std::string_view label, ui::At at, RuleBtn button) {
  p.commands.entity(p.text_button(label, at, 6)).insert(std::move(button));
}

// Row j starts at 45 + 32 * j, so row 3 is at 141. A row that cannot be edited is a plain label
// without a RuleBtn, so rule_buttons has nothing to react to.
void rule_row(ui::Painter& p, float x, int j, std::string_view label, std::string_view value, bool editable,
              RuleBtn::Kind kind) {
  const float y = 45.0f + 32.0f * static_cast<float>(j);
  p.plain_label(label, {x + 14, y + 9, 80}, kWhite, ui::Justify::Left, 6);
  if (editable) rule_button(p, value, {x + 94, y, 86}, RuleBtn{kind, {}});
  else p.plain_label(value, {x + 94, y + 9, 86}, kGrey, ui::Justify::Centre, 6);
}

}  // namespace

// Width of the life bar's fill, at most 147: the bar is 151 wide with 2 left free on each side. It
// rounds down, so 50 of 200 gives 36 and 1 of 200 gives 0. Life above the maximum counts as full,
// and a maximum of 0 gives an empty bar without a division. The product is 64 bits wide because
// 147 times a life above about 29 million overflows 32 bits.
std::uint32_t life_fill_width(std::uint32_t life, std::uint32_t max_life) {
  if (max_life == 0) return 0;
  return static_cast<std::uint32_t>(147 * std::uint64_t{std::min(life, max_life)} / max_life);
}

void draw_party_window(engine::World& world) {
  // The map is watched as well because member_box shows markers from other maps only, and that
  // depends on where the hero is.
  if (!ui::panes_moved(world, {"party"}, world.local<ui::DrawnPanes>()) && !world.resource_changed<Party>() &&
      !world.resource_changed<pings::Marks>() && !world.resource_changed<world::TerrainMap>())
    return;
  // Begun before the test for a closed pane, so that closing the window also clears what was
  // drawn.
  ui::Painter p = ui::Painter::begin(world, bold_font(world), "party");
  const auto at = world.resource<ui::Panes>().rect_of("party");
  if (!at) return;
  const float x = at->x0;
  p.panel_back({x, 0, 190, 429}, item_info::game_text(190), std::nullopt);
  block_pointer(p, x);
  close_button(p, x, "party");
  rule_button(p, i18n::tr("party.rules"), {x + 70, 392, 108}, RuleBtn{RuleBtn::Kind::Window, {}});
  const Party& party = world.resource<Party>();
  if (party.members.empty()) {
    constexpr std::array<float, 7> kYs{60, 75, 90, 110, 125, 140, 155};
    for (std::size_t i = 0; i < kYs.size(); ++i)
      p.plain_text(item_info::game_text(191 + static_cast<std::uint32_t>(i)), {x, kYs[i], 190}, kWhite,
                   ui::Justify::Centre, 6);
    return;
  }
  const std::string hero = hero_name(world);
  const bool lead = we_lead(party, hero);
  // The leader gets a cross on each box, the leader's own included; other members get one on their
  // own box only.
  for (std::size_t i = 0; i < party.members.size(); ++i)
    member_box(p, party.members[i], i, x, lead || party.members[i].name == hero);
}

void draw_party_rules(engine::World& world) {
  if (!world.resource_changed<ui::Panes>() && !world.resource_changed<Party>() && !world.resource_changed<Rules>() &&
      !world.resource_changed<Settings>())
    return;
  const auto& panes = world.resource<ui::Panes>();
  const Party& party = world.resource<Party>();
  const Rules& rules = world.resource<Rules>();
  RulesSnapshot now;
  const auto at = panes.rect_of("party_rules");
  now.open = at.has_value();
  now.x = at ? at->x0 : 0.0f;
  now.pelk = rules.pelk_shared;
  now.join = rules.join_on;
  now.settings = world.resource<Settings>();
  for (const PartyMember& m : party.members) now.names.push_back(m.name);
  now.hero = hero_name(world);
  std::optional<RulesSnapshot>& kept = world.local<std::optional<RulesSnapshot>>();
  if (kept == now) return;
  kept = now;
  ui::Painter p = ui::Painter::begin(world, bold_font(world), "party_rules");
  if (!now.open) return;
  const float x = now.x;
  const Settings& s = now.settings;
  p.panel_back({x, 0, 190, 429}, i18n::tr("party.party_rules"), std::nullopt);
  block_pointer(p, x);
  close_button(p, x, "party_rules");
  const bool solo = party.members.empty();
  const bool lead = we_lead(party, now.hero);
  // Without a party the stored choices are shown and can be edited; in a party its own rules are
  // shown. rule_buttons starts from the same values.
  const bool pelk = solo ? s.pelk_shared : rules.pelk_shared;
  const bool join = solo ? s.join_on : rules.join_on;
  const bool editable = solo || lead;
  rule_row(p, x, 0, i18n::tr("party.pelk"), i18n::tr(pelk ? "party.shared_equally" : "party.picker_keeps"), editable,
           RuleBtn::Kind::PelkRule);
  rule_row(p, x, 1, i18n::tr("party.join_requests"), i18n::tr(join ? "party.on" : "party.off"), editable,
           RuleBtn::Kind::Join);
  // This row and the next hold the hero's own choices and stay editable under another leader.
  rule_row(p, x, 2, i18n::tr("party.accept_requests"), mode_text(s.auto_requests), true, RuleBtn::Kind::Requests);
  rule_row(p, x, 3, i18n::tr("party.accept_invites"), mode_text(s.auto_invites), true, RuleBtn::Kind::Invites);
  // The fifth row (45 + 32 * 4 = 173) is laid out by hand because it holds two buttons.
  p.plain_label(i18n::tr("party.join_level"), {x + 14, 182, 70}, kWhite, ui::Justify::Left, 6);
  p.plain_label("-", {x + 128, 182, 8}, kWhite, ui::Justify::Centre, 6);
  const std::string any(i18n::tr("party.any_level"));
  rule_button(p, s.join_level == 0 ? any : fmt::format("{}+", s.join_level), {x + 84, 173, 46},
              RuleBtn{RuleBtn::Kind::JoinLevel, {}});
  rule_button(p, s.max_level == 0 ? any : fmt::format("{}", s.max_level), {x + 136, 173, 46},
              RuleBtn{RuleBtn::Kind::MaxLevel, {}});
  if (solo) {
    p.plain_label(i18n::tr("party.solo_rules_note"), {x, 214, 190}, kGrey, ui::Justify::Centre, 6);
    p.plain_label(i18n::tr("party.level_note"), {x + 10, 232, 170}, kGrey, ui::Justify::Centre, 6);
    return;
  }
  p.plain_text(i18n::fill_placeholders(i18n::tr("party.leader_head"), {{"head", party.members.front().name}}),
               {x + 18, 214, 160}, kGreen, ui::Justify::Left, 6);
  if (!lead) {
    p.plain_label(i18n::tr("party.only_the_leader_can_change"), {x, 240, 190}, kGrey, ui::Justify::Centre, 6);
    return;
  }
  p.plain_label(i18n::tr("party.make_leader"), {x + 18, 235, 160}, kWhite, ui::Justify::Left, 6);
  // Starts at 1 to leave out the leader. The buttons are 30 apart, at 252, 282 and so on, and each
  // carries a name, since /partylead names the new leader by it.
  for (std::size_t k = 1; k < party.members.size(); ++k)
    rule_button(p, party.members[k].name, {x + 41, 252 + 30.0f * static_cast<float>(k - 1), 108},
                RuleBtn{RuleBtn::Kind::MakeLeader, party.members[k].name});
}

}  // namespace orv::party
