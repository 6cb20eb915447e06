/*
 * Shows a running guild war in two ways: the score box, and the rival flag on actors. Both read
 * the Guild resource and look the enemy up by the name stored in the war, because the war holds no
 * guild number. Until the enemy's record has arrived, the box shows its name without a mark and
 * none of its members are flagged. The flags are kept in step by mark_rivals, which remembers the
 * indexes it set.
 */
#include "guild/war.hpp"

#include "actors/actor.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "guild/guild_core.hpp"
#include "guild/widgets.hpp"
#include "monsters/monster_info.hpp"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace orv::guild {
namespace {

const engine::Color kRedTeam = ui::rgb255(255, 60, 0);
const engine::Color kBlueTeam = ui::rgb255(0, 150, 255);
const engine::Color kBacking = ui::rgb255(0, 0, 0, 128);

// The kickable ball of the ball-game match, and the display name the monster table gives it
// (empty while the game data names no such monster: then no actor is the match ball).
constexpr std::uint16_t kBallMonster = 200;
std::string_view match_ball_name() {
  const auto info = monsters::monster_info(kBallMonster);
  return info ? info->name : std::string_view();
}

// Fills id only on a match, so the caller must check the result before using the number.
const GuildRecord* guild_named(const Guild& g, std::string_view name, std::int32_t* id = nullptr) {
  for (const auto& [number, record] : g.guilds)
    if (record.name == name) {
      if (id) *id = number;
      return &record;
    }
  return nullptr;
}

void score_text(ui::Painter& p, const std::string& text, float x, float y, engine::Color colour) {
  const float w = std::ceil(bold_width(text)) + 1;
  const engine::Entity e = p.text(text, {x, y, w}, colour, ui::Justify::Left, 4);
  p.commands.entity(e).insert(engine::BackgroundColor{kBacking});
}

}  // namespace

void draw_score_box(ui::Painter& p, engine::World& world) {
  const Guild& g = world.resource<Guild>();
  const GuildRecord* ours = own_guild_info(g);
  if (!g.war || !ours) return;
  p.image("newui_Figure_ground.OZT", {509, 359, 131, 70}, 3);
  const GuildRecord* theirs = guild_named(g, g.war->name);
  struct Row {
    std::uint8_t score;
    std::string name;
    std::optional<engine::Handle<engine::Image>> mark;
  };
  const Row rows[2] = {{g.war->ours, ours->name, ours->image},
                       {g.war->theirs, g.war->name, theirs ? theirs->image : std::nullopt}};
  for (int k = 0; k < 2; ++k) {
    // Team 0 makes the hero's row red and the enemy's blue; any other team swaps them.
    const bool red = (g.war->team == 0) == (k == 0);
    const float y = 392 + 22.0f * static_cast<float>(k);
    score_text(p, fmt::format("{}", rows[k].score), 539, y, red ? kRedTeam : kBlueTeam);
    score_text(p, rows[k].name, 572, y, red ? kRedTeam : kBlueTeam);
    if (rows[k].mark) mark_image_node(p, *rows[k].mark, {560, y, 8, 8}, 4);
  }
  ORV_LOG(debug, kLog, "guild: score box rows at {} {}", "539 560 572", "392 414");
}

void mark_rivals(engine::World& world) {
  // Indexes flagged here and not yet cleared. Only these are ever unflagged, so a flag set
  // elsewhere stays.
  std::set<std::uint16_t>& marked = world.local<std::set<std::uint16_t>>();
  const Guild& g = world.resource<Guild>();
  std::int32_t enemy = 0;
  const bool have_enemy = g.war && guild_named(g, g.war->name, &enemy);
  const bool ball_game = g.war && g.war->kind_one;
  const std::string_view ball = ball_game ? match_ball_name() : std::string_view();
  std::vector<std::pair<engine::Entity, bool>> flips;
  for (auto [e, actor] : world.query<const actors::Actor>()) {
    bool rival = false;
    if (actor.kind != actors::ActorKind::Player) {
      // Without the empty check, actors with no name would match a missing ball name.
      rival = !ball.empty() && actor.name == ball;
    } else if (have_enemy) {
      const auto it = g.members.find(actor.index);
      rival = it != g.members.end() && it->second.guild_id == enemy;
    }
    if (rival && !actor.rival) {
      flips.emplace_back(e, true);
      marked.insert(actor.index);
    } else if (!rival && marked.erase(actor.index)) {
      flips.emplace_back(e, false);
    }
  }
  // The changes are applied after the query has ended, and only to actors whose flag really flips.
  for (auto [e, on] : flips) world.get_mut<actors::Actor>(e)->rival = on;
  // The loop has already cleared the flags of the actors present; this drops the indexes of those
  // that are gone.
  if (!g.war) marked.clear();
}

}  // namespace orv::guild
