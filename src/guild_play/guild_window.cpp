/*
 * Toggles our guild's window with a key and draws it from the shared guild state. Opening it sends
 * a request for the member list; the answer reaches the guild state elsewhere, and the drawing
 * picks it up from there. The drawing is not redone each frame: draw_guild_window gathers what it
 * shows into a GuildDrawn and repaints when that differs from the one it kept.
 */
#include "guild_play/guild_window.hpp"

#include "canvas/canvas.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "guild_play/guild_core.hpp"
#include "item_info/game_text.hpp"
#include "menu/menu_options.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"

#include <fmt/format.h>

#include <unordered_map>

namespace orv::guild {
namespace {

// The packet handlers name this pane by the same literal when they check or close it, so the two
// must stay equal.
constexpr std::string_view kGuildPane = "guild";

// Text number 0 means no title, so a plain member gets an empty string without a lookup.
std::string role_text(std::uint8_t role) {
  const std::uint32_t text = role == kGuildMaster ? 1300 : role == kOfficerHigh ? 1301 : role == kOfficerLow ? 1302 : 0;
  return text ? item_info::game_text(text) : std::string();
}

// The snapshot that decides on a repaint. Whatever the window shows from the guild state must be
// held here, or a change to it would not appear until something else changed.
struct GuildDrawn {
  bool open = false;
  float x = 0.0f;
  std::string name;
  std::vector<std::uint8_t> mark;
  std::vector<RosterMember> roster;
  std::uint32_t score = 0;
  bool in_guild = false;
  friend bool operator==(const GuildDrawn&, const GuildDrawn&) = default;
};

}  // namespace

void guild_key(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !keys->just_pressed(engine::KeyCode::KeyG)) return;
  // While the player types or an NPC window is up, the key must not toggle the window.
  if (const auto* typing = world.get_resource<canvas::Typing>();
      typing && (typing->chat_typing || typing->in_field || typing->npc_window))
    return;
  if (const auto* menu = world.get_resource<menu::MenuOptions>(); menu && menu->menu_open) return;
  ui::Panes& panes = world.resource_mut<ui::Panes>();
  // A successful close ends the press here, which makes one key both open and close the window.
  if (panes.close(kGuildPane)) return;
  panes.open_right(kGuildPane);
  Guild& guild = world.resource_mut<Guild>();
  guild.alliance_asked = false;
  // The list is asked for again at each opening, so the window first shows the roster already
  // held.
  if (guild.hero_in_guild) send_guild_packet(world, members_request());
}

void draw_guild_window(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  const auto at = panes ? panes->rect_of(kGuildPane) : std::nullopt;
  const Guild& guild = world.resource<Guild>();
  GuildDrawn now{at.has_value(), at ? at->x0 : 0.0f, {}, {}, guild.roster, guild.score, guild.hero_in_guild};
  // The record may not have arrived yet. Until then the name and mark stay empty, and its arrival
  // changes the snapshot and brings the repaint.
  if (const auto it = guild.guilds.find(guild.hero_guild_id); guild.hero_in_guild && it != guild.guilds.end()) {
    now.name = it->second.name;
    now.mark = it->second.mark;
  }
  // Empty before the first run, so the first comparison always fails and the window state is taken
  // over.
  std::optional<GuildDrawn>& kept = world.local<std::optional<GuildDrawn>>();
  if (kept == now) return;
  kept = now;
  const auto* bold = world.get_resource<canvas::BoldFont>();
  // The painter begins before the check for a closed pane, so the change to closed also passes
  // through it.
  ui::Painter p = ui::Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, kGuildPane);
  if (!now.open) return;
  const float x = now.x;
  p.panel_back({x, 0, 190, 429}, item_info::game_text(180), std::nullopt);
  p.commands.entity(p.fill({x, 0, 190, 429}, engine::colors::transparent, 5)).insert(engine::Pickable{true, false});
  std::optional<engine::Entity> close = p.image("newui_exit_00.OZT", {x + 13, 392, 36, 29}, 7);
  // Without the picture a red rectangle takes its place, so the window keeps a close button.
  if (!close) close = p.fill({x + 13, 392, 36, 29}, ui::rgb255(150, 30, 20), 7);
  p.commands.entity(*close).insert(engine::Button{}, ui::Close{kGuildPane});
  if (!now.in_guild) {
    p.plain_text(item_info::game_text(185), {x, 60, 190}, engine::colors::white, ui::Justify::Centre, 6);
    return;
  }
  if (!now.mark.empty()) {
    p.fill({x + 15, 40, 52, 52}, ui::rgb255(140, 110, 60), 6);
    // The black square sits 2 inside the 52-wide frame and shows through the clear cells of the
    // mark.
    p.fill({x + 17, 42, 48, 48}, engine::colors::black, 7);
    draw_mark(p, now.mark, x + 17, 42, 48, 8);
  }
  p.text(now.name, {x + 75, 50, 110}, ui::rgb255(255, 176, 73), ui::Justify::Left, 6);
  p.plain_text(fmt::format("{}", now.score), {x + 75, 68, 110}, engine::colors::white, ui::Justify::Left, 6);
  // Rows are 15 apart, so the eighteenth starts at 365 and stays above the close button at 392.
  // Further members are not drawn.
  for (std::size_t i = 0; i < now.roster.size() && i < 18; ++i) {
    const RosterMember& m = now.roster[i];
    const float y = 110 + 15.0f * static_cast<float>(i);
    const engine::Color colour = m.online ? engine::colors::white : ui::rgb255(150, 150, 150);
    p.plain_text(m.name, {x + 15, y, 70}, colour, ui::Justify::Left, 6);
    p.plain_text(role_text(m.role), {x + 85, y, 60}, colour, ui::Justify::Left, 6);
    // Servers are counted from 0 in the data and from 1 on screen: server 2 reads as 3.
    p.plain_text(m.online ? fmt::format("{}", m.server + 1) : std::string("-"), {x + 150, y, 25}, colour,
                 ui::Justify::Right, 6);
  }
}

}  // namespace orv::guild
