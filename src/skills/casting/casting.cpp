// The cast flow: the frame's cast request becomes nothing, a refusal, a walk toward the target, or
// one cast packet with the hero's cast action, the cooldown, the facing and the cast sound.
#include "skills/casting/casting.hpp"

#include "actors/actor.hpp"
#include "actors/looks/animation_rules.hpp"
#include "actors/messages/arrow_nocks.hpp"
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "combat/combat_systems.hpp"
#include "combat_core/pacing.hpp"
#include "combat_core/pk_states.hpp"
#include "combat_core/targeting.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "helper_core/mana_potion.hpp"
#include "inventory/bag_search.hpp"
#include "inventory/inventory.hpp"
#include "inventory/potions.hpp"
#include "items/item_names.hpp"
#include "menu/game_options.hpp"
#include "net/server.hpp"
#include "party_core/party.hpp"
#include "player/hero_access.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/move_rules.hpp"
#include "player_core/path_search.hpp"
#include "player_core/skill_kinds.hpp"
#include "screen/screen.hpp"
#include "shell/content.hpp"
#include "skills/casting/cast_rules.hpp"
#include "skills/casting/cast_world.hpp"
#include "skills/casting/charge.hpp"
#include "skills/casting/cursor_targeting.hpp"
#include "skills/plugin_parts.hpp"
#include "skills/skill_steps.hpp"
#include "skills/skill_table.hpp"
#include "skills_core/swing_sound.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orv::skills {
namespace {

constexpr const char* kSafeZoneNotice = "Skills can't be used in a safe zone.";

using player::UseKind;

// A stance (a looping action, a held pose among them) never holds a cast back; a one-shot action
// does until its last frame.
bool model_free(const assets::Animated* model) {
  // A hero without a model counts as free, so a missing model never blocks a cast.
  return model == nullptr || model->looping || assets::held_still(*model) || actors::action_at_last_frame(*model, false);
}

bool ranged_weapon(const player::Player& hero) {
  // A shooting weapon in either hand is enough.
  auto ranged = [](const player::WornSlot& s) { return s.present() && actors::shooting_weapon(s.group, s.index); };
  return ranged(hero.worn[0]) || ranged(hero.worn[1]);
}

float ground_height_at(engine::World& world, float x, float y) {
  const auto* map = world.get_resource<world::TerrainMap>();
  // The size check comes before the height lookup, so a missing or incomplete height grid reads as
  // height 0.
  if (map == nullptr || map->terrain.heights.size() < terrain::kCells) return 0.0f;
  return terrain::terrain_height_at(map->terrain, x, y);
}

std::string hero_name(const engine::World& world) {
  // The name in the stats comes first; the one kept with the PK states fills in while that is
  // empty.
  if (const auto* stats = world.get_resource<canvas::Stats>(); stats && !stats->name.empty()) return stats->name;
  if (const auto* pk = world.get_resource<combat::PkStates>()) return pk->hero_name;
  return {};
}

float tile_distance(TilePair a, TilePair b) {
  const double dx = static_cast<double>(a.first) - b.first, dy = static_cast<double>(a.second) - b.second;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// Living monsters within `distance` tiles of the tile, with their distances.
std::vector<std::pair<std::uint16_t, float>> monsters_near(engine::World& world, TilePair tile, float distance) {
  std::vector<std::pair<std::uint16_t, float>> out;
  for (auto [e, actor] : world.query<const actors::Actor>()) {
    if (!actor.is_monster() || actor.dying) continue;
    const float d = tile_distance(tile, actor.tile);
    if (d <= distance) out.emplace_back(actor.index, d);
  }
  // Sorting puts the lower index first, so the log list does not depend on the order of the query.
  std::sort(out.begin(), out.end());
  return out;
}

// The hero's facing as a ground vector: the -y axis turned by its rotation.
glm::vec2 facing_of(const engine::Transform* transform) {
  // Without a transform the hero is taken to face -y, which aim_angle turns into 0.
  if (transform == nullptr) return {0.0f, -1.0f};
  const glm::vec3 v = transform->rotation * glm::vec3(0.0f, -1.0f, 0.0f);
  return {v.x, v.y};
}

// The references and the time one cast_skill call works with. The time is read once, so the
// deadlines and cooldowns of a frame are all measured against the same moment. It must not be kept
// beyond the call.
struct Frame {
  engine::World& world;
  Skills& skills;
  player::Player& hero;
  engine::Entity hero_entity;
  double now = 0.0;

  // Consumed, and the hero's walk cancelled.
  void stop() {
    // Only the request and the walk end here. A pending cast, the automatic attack and a mana wait
    // stay unless the caller drops them as well.
    skills.request.reset();
    hero.path.clear();
    hero.goal.reset();
  }
  void refuse_with_hold() {
    skills.request.reset();
    // The maximum keeps a longer hold that is already running. The walk is not touched here, so a
    // caller that wants it ended clears it itself.
    hero.cast_hold = std::max(hero.cast_hold, kRefusalHold);
  }
};

// Step 5's follow-up for a refusal: the notice, the automatic attack, the mana potion and the
// waiting cast.
void after_refusal(Frame& f, std::uint16_t skill, const CastAim& aim, const SkillRecord& record, const Requirements& q,
                   const CastFacts& facts) {
  ORV_LOG(info, kLog, "skills: refused {}: dead {} safe {} mana {}/{} ag {}/{} cooling {} short {}", skill, q.dead,
          q.safe, facts.mana, record.mana, facts.ability, record.ability, q.cooling, q.short_of_stats);
  // The notice appears at most once in 3 seconds, since a held button or the automatic attack can
  // be refused again and again. A dead hero gets none.
  if (q.safe && !q.dead && f.now - f.skills.safe_notice_at > kSafeNoticeEvery) {
    f.skills.safe_notice_at = f.now;
    if (auto* chat = f.world.get_resource_mut<chat::ChatLog>()) {
      chat::post_notice(*chat, kSafeZoneNotice, engine::Color{100.0f / 255.0f, 150.0f / 255.0f, 1.0f, 1.0f});
    }
    ORV_LOG(info, kLog, "skills: said \"{}\"", kSafeZoneNotice);
  }
  // The automatic attack survives a refusal that time can cure, such as low mana or a cooldown.
  // Death, a safe tile, missing stats or a cost above the full mana end it.
  if (!q.keeps_auto_attack) {
    f.skills.auto_attack.reset();
  } else if (facts.mana < record.mana) {
    const auto* options = f.world.get_resource<menu::GameOptions>();
    auto* inventory = f.world.get_resource_mut<inventory::Inventory>();
    if (options && options->auto_mana_potion == 1 && inventory) {
      const auto* stats = f.world.get_resource<canvas::Stats>();
      const helper::ManaFigures figures{facts.mana, facts.max_mana, stats ? stats->level : std::uint16_t{0}};
      const auto slot_of = [](const inventory::BagFind& f) { return f.found ? std::optional(f.slot) : std::nullopt; };
      // The potion rule asks for items through this function, which turns a failed bag search into
      // an empty optional.
      const auto find = [&](std::uint8_t group, std::uint16_t index) {
        const inventory::ItemKind kind{group, index};
        return slot_of(inventory::find_bag_item(*inventory, std::span(&kind, 1), false, 0));
      };
      if (const auto slot = helper::pick_mana_potion(find, record.mana, figures)) {
        auto& drinks = f.world.init_resource<inventory::Drinks>();
        // The drink works on a copy of the stats carrying the mana figures of this check, so the
        // shown stats are not changed here.
        canvas::Stats vitals = stats ? *stats : canvas::Stats{};
        vitals.mana = facts.mana;
        vitals.max_mana = facts.max_mana;
        if (inventory::try_drink_potion(drinks, *inventory, *slot, vitals, 1.5f)) {
          const items::Item* drunk = inventory::item_at(*inventory, *slot);
          ORV_LOG(info, kLog, "skills: drank mana potion, slot {} ({}), for {}: mana {}/{}", *slot,
                  drunk ? items::item_name(*drunk) : std::string{}, skill, facts.mana,
                  record.mana);
          // The server hears of the potion only when the local drink was accepted.
          if (const auto* server = f.world.get_resource<net::Server>()) net::send_use_item(*server, *slot);
        }
        // The wait begins once a potion was found, even if this drink was not accepted. It is
        // pointless while a cooldown or the ability gauge also blocks the skill, because more mana
        // alone would not let it go.
        if (!q.cooling && !q.ability_short) {
          double deadline = f.now + kManaWait;
          // A repeated refusal of the same skill at the same aim keeps the first deadline. Refused
          // at 10.0 the wait ends at 12.5, and a second refusal at 11.0 leaves it there; renewing
          // it each time could keep it alive without end.
          if (f.skills.mana_wait && f.skills.mana_wait->skill == skill && f.skills.mana_wait->aim == aim) {
            deadline = f.skills.mana_wait->deadline;
          }
          // Both skills are stored: the selected one shows later whether the player picked
          // another, and the last field is the skill that waits.
          f.skills.mana_wait = ManaWait{f.skills.current_skill, aim, deadline, skill};
        }
      }
    }
  }
  f.refuse_with_hold();
  f.hero.path.clear();
  f.hero.goal.reset();
}

// Step 2: the charge's start from a slot, or the drop of a request that is not one.
void nova_request(Frame& f, const CastChoice& choice, const CastAim& aim, const assets::Animated* model) {
  ChargeStartFacts facts = charge_start_facts(f.world);
  // A charge starts from here only for a pending release skill, with no charge running, the
  // charge's own rules met and the model free. A selected Nova without a pending cast is dropped.
  const bool start = choice.from_pending && choice.skill == kChargeReleaseSkill && !f.skills.nova_charging &&
                     charge_start_allowed(facts) && model_free(model);
  if (start) {
    start_charge_by_slot(f.world);
  } else {
    ORV_LOG(info, kLog, "skills: dropped a waiting {}: Nova casts only by its charge", aim_text(aim));
  }
  // The pending cast goes in both cases, so a start that was not allowed is not tried again by the
  // next request.
  f.skills.pending.reset();
  f.skills.auto_attack.reset();
  f.stop();
}

}  // namespace

// Runs every frame and takes the request through numbered tests until it is sent, refused or kept.
// The way out matters: stop and refuse_with_hold consume the request, while a plain return leaves
// it for a later frame, which is how a cast waits for a walk, an action or the swing pacing. Tests
// that consume must therefore not stand where a wait is meant.
void cast_skill(engine::World& world) {
  if (world.get_resource<Skills>() == nullptr) return;
  const auto hero_e = hero_entity(world);
  if (!hero_e) return;
  const auto* time = world.get_resource<engine::Time>();
  const float dt = time ? time->delta_secs : 0.0f;
  {
    // The hold runs down before the request is looked at, so it also expires in frames without
    // one. The component is fetched for writing only while there is a hold to lower.
    const auto* view = world.get<player::Player>(*hero_e);
    if (view->cast_hold > 0.0f) {
      auto* hero = world.get_mut<player::Player>(*hero_e);
      hero->cast_hold = std::max(hero->cast_hold - dt, 0.0f);
    }
  }
  const Skills& view = world.resource<Skills>();
  const auto choice = choose_cast(view.request, view.pending, view.current_skill);
  if (!choice) return;

  Frame f{world, world.resource_mut<Skills>(), *world.get_mut<player::Player>(*hero_e), *hero_e, clock_now(world)};
  player::Player& hero = f.hero;
  Skills& skills = f.skills;
  // The aim is a copy, because a buff may be turned onto the hero below without changing the
  // request.
  CastAim aim = *skills.request;
  const std::uint16_t skill = choice->skill;
  const UseKind kind = player::skill_use_kind(skill);
  const auto* model = world.get<assets::Animated>(*hero_e);
  const auto* transform = world.get<engine::Transform>(*hero_e);
  const player::WalkGrid grid = map_grid(world);
  const auto* table = world.get_resource<SkillTable>();
  // Without a table or an entry the skill has an empty record: no costs, no delay and distance 0.
  const SkillRecord& record = record_of(table ? std::span<const SkillRecord>(table->records) : std::span<const SkillRecord>{}, skill);
  // The fallback is static so the reference below stays valid. Its zeros act as real figures, so a
  // skill with a mana cost is refused while the stats are absent.
  static const canvas::Stats kNoStats{};
  const auto* stats_ptr = world.get_resource<canvas::Stats>();
  const canvas::Stats& stats = stats_ptr ? *stats_ptr : kNoStats;

  // 2. The charge skill casts only by its charge.
  if (kind == UseKind::Nova) return nova_request(f, *choice, aim, model);
  // 3.
  if (aim.kind == AimKind::Me && kind == UseKind::Target) {
    ORV_LOG(info, kLog, "skills: refused {}: an attack on one foe never goes at us", skill);
    return f.stop();
  }
  // 4.
  if (skill == 77 && std::find(skills.greyed.begin(), skills.greyed.end(), 77) != skills.greyed.end()) {
    ORV_LOG(info, kLog, "skills: 77 refused, its icon is grey (Endless Arrow is on)");
    skills.auto_attack.reset();
    return f.refuse_with_hold();
  }
  // 5. Requirements.
  CastFacts facts;
  facts.skill = skill;
  facts.record = &record;
  facts.class_number = hero.class_code;
  facts.energy = stats.energy;
  facts.command = stats.command;
  facts.mana = stats.mana;
  facts.max_mana = stats.max_mana;
  facts.ability = stats.ag;
  facts.dead = hero.dead;
  facts.on_safe_tile = combat::safe_tile_at(grid.attributes, hero.tile.first, hero.tile.second);
  facts.map = grid.map;
  facts.now = f.now;
  // The facts only borrow the cooldown map and the record, and both outlive this check.
  facts.cooldowns = &skills.cooldowns;
  const Requirements q = check_requirements(facts);
  if (q.refused) return after_refusal(f, skill, aim, record, q, facts);
  // 6.
  if (skill == 62 && (!hero.worn[8].holds(13, 4) || hero.in_safe_zone)) {
    ORV_LOG(info, kLog, "skills: refused 62: not on the Zavu Rizer");
    return f.stop();
  }

  // 7. The target tile.
  TilePair target_tile = hero.tile;
  std::optional<IndexedActor> target_actor;
  // The landing is kept apart from the target tile, because a teleport at a monster ends beside
  // it. Range and facing still use the monster's own tile.
  TilePair landing = hero.tile;
  if (aim.kind == AimKind::Ground) {
    target_tile = {aim.x, aim.y};
    landing = target_tile;
  } else if (aim.kind == AimKind::Monster || aim.kind == AimKind::Player) {
    target_actor = actor_by_index(world, aim.index);
    // An actor that is gone ends the request and also the walk that may have been leading to it.
    if (!target_actor) return f.stop();
    target_tile = target_actor->actor->tile;
    landing = target_tile;
    const actors::Actor& a = *target_actor->actor;
    const bool own = same_name_as_hero(a.name, hero_name(world));
    if (aim.kind == AimKind::Monster) {
      // An owner marks a summon, except for monsters of class 700 and 701. An index can belong to
      // another actor by the time the cast is examined, so attacks are checked against what stands
      // there now; the hero's own summon passes.
      const bool summon = a.owner.has_value() && !(a.is_monster() && (a.class_number == 700 || a.class_number == 701));
      if ((kind == UseKind::Target || kind == UseKind::AroundUs || kind == UseKind::AtSpot) && summon && !own) {
        ORV_LOG(info, kLog, "skills: refused {}: {} is {}, a summon now, not the monster it was aimed at", skill, aim.index,
                a.name);
        return f.stop();
      }
      if (kind == UseKind::Ally) {
        ORV_LOG(info, kLog, "skills: refused {}: it goes at players, not the monster", skill);
        return f.stop();
      }
      if (kind == UseKind::Buff && !own) {
        // A buff at a monster that is not the hero's own summon goes to the hero instead. The
        // actor is dropped along with the aim, so the range, the target field and the log all see
        // a cast on the hero.
        aim = CastAim{AimKind::Me, 0, 0, 0};
        target_actor.reset();
        target_tile = hero.tile;
      }
      if (kind == UseKind::Teleport) {
        const bool wings = player::wears_cape(hero.worn);
        // Only a monster aim looks for a neighbouring tile. Ground and player aims keep the target
        // tile itself as the landing.
        landing = nearest_landing(target_tile, hero.tile, [&](TilePair t) {
          return teleport_landing_ok(world, {grid.attributes, grid.map}, hero.tile, wings, t.first, t.second);
        });
      }
    }
  }

  // 8. Teleport.
  if (kind == UseKind::Teleport) {
    // A teleport at 10.0 blocks the next one until 12.0.
    if (skills.teleport_at && f.now < *skills.teleport_at + kTeleportBlock) {
      ORV_LOG(info, kLog, "skills: refused 6: still teleporting");
      return f.stop();
    }
    // The landing is tested here for every aim: ground and player aims were not tested before, and
    // nearest_landing falls back to the hero's tile untested.
    if (!teleport_landing_ok(world, {grid.attributes, grid.map}, hero.tile, player::wears_cape(hero.worn), landing.first,
                             landing.second)) {
      ORV_LOG(info, kLog, "skills: refused 6: landing {} taken or closed (from {})", tile_text(landing), tile_text(hero.tile));
      return f.stop();
    }
  }

  // 9. Range.
  const bool actor_aim = (aim.kind == AimKind::Monster || aim.kind == AimKind::Player) && aim.index != 0 &&
                         aim.index != kHeroTarget;
  if (has_range_rule(kind)) {
    // The content switch decides whether skill 9 keeps its full distance or is capped at 4.
    const float range = skill_range(skill, record.distance, shell::content_enabled(13));
    if (tile_distance(hero.tile, target_tile) > range) {
      switch (out_of_range(kind, actor_aim, record.distance, skill, skills.pending.has_value())) {
        case OutOfRange::Stop: return f.stop();
        // The cast goes on from where the hero stands, although the target is out of range.
        case OutOfRange::CastHere: break;
        case OutOfRange::Walk: {
          // The path is not searched again while the hero walks to the same tile. A target that
          // moved has another tile, so it gets a new path.
          if (hero.goal == target_tile && !hero.path.empty()) return;  // already on the way
          std::deque<player::Tile> path = player::find_path_to_tile(player::path_hero(hero), grid, target_tile.first,
                                                                    target_tile.second);
          // The target's own tile is taken off the end, so the hero stops next to it. A path (4,
          // 4), (5, 5), (6, 6) to a target on (6, 6) ends at (5, 5).
          if (!path.empty() && path.back() == target_tile) path.pop_back();
          // Both a failed search and a path that held only the target's tile end here.
          if (path.empty()) {
            ORV_LOG(info, kLog, "skills: refused: {} out of reach from {}, nowhere closer to stand", tile_text(target_tile),
                    tile_text(hero.tile));
            return f.stop();
          }
          hero.path = std::move(path);
          hero.goal = target_tile;
          return;  // waits: examined again when the hero is in range
        }
      }
    }
  }

  // 10. In range: the walk toward it ends; the cast waits for the hero to be ready.
  if (hero.goal == target_tile) {
    // A walk to some other goal goes on for now and is cleared at step 13, once nothing holds the
    // cast back.
    hero.path.clear();
    hero.goal.reset();
  }
  if (transform) {
    const float cx = player::tile_centre(hero.tile.first), cy = player::tile_centre(hero.tile.second);
    const bool centred = std::hypot(transform->translation.x - cx, transform->translation.y - cy) < 1.0f;
    // Between two tiles the request waits until the hero is within one unit of the centre. The
    // window set by the server's push in cast_echoes lifts this rule.
    if (!centred && !(f.now < skills.sliding_until)) return;
  }
  // The request also stays while the hold runs or a one-shot action has not reached its last
  // frame.
  if (hero.cast_hold > 0.0f || !model_free(model)) return;

  // 11. Bow skills.
  if (skill_in(skill, {24, 51, 52})) {
    if (!ranged_weapon(hero)) {
      ORV_LOG(info, kLog, "skills: no bow, {} refused", skill);
      return f.stop();
    }
    if (auto* inventory = world.get_resource_mut<inventory::Inventory>()) {
      auto& quiver = world.init_resource<combat::Quiver>();
      // The arrows are asked for after the waits above, so a hero still walking or swinging does
      // not trigger a reload every frame. Without an inventory the test is skipped.
      if (!combat::arrows_or_reload(*inventory, world.get_resource<net::Server>(), world.get_resource_mut<chat::ChatLog>(),
                                    quiver, static_cast<float>(f.now))) {
        return f.stop();
      }
    }
  }
  // 12. The swing pacing.
  if (!tokenless_buff(skill)) {
    if (auto* tokens = world.get_resource_mut<combat::Tokens>()) {
      // Without a token the request stays and is tried again. The pacing comes after the other
      // tests, so a cast they refuse or delay never reaches the tokens.
      if (!combat::swing_throttle(*tokens, stats.attack_speed, static_cast<float>(f.now))) return;
    }
  }

  // 13. The direction.
  hero.path.clear();
  hero.goal.reset();
  // Without a transform the hero counts as standing on his tile's centre at height 0.
  const glm::vec3 hero_at = transform ? transform->translation
                                      : glm::vec3(player::tile_centre(hero.tile.first), player::tile_centre(hero.tile.second), 0.0f);
  float angle = 0.0f;
  glm::vec2 aim_vector{0.0f};
  float aim_rise = 0.0f;  // the target point's height over the hero's
  if (skills.aim_dir) {
    const auto d = *skills.aim_dir;
    // The direction is used once; left in place it would also steer the next cast. Scaled by 100,
    // a direction of length 1 is long enough to pass the length test before the hero's turn.
    skills.aim_dir.reset();
    angle = aim_angle(d[0], d[1]);
    aim_vector = glm::vec2(d[0], d[1]) * 100.0f;
  } else {
    glm::vec2 point{player::tile_centre(target_tile.first), player::tile_centre(target_tile.second)};
    // The exact ground point refines the turn of the hero, while the angle for the packet below
    // still comes from whole tiles.
    if (aim.kind == AimKind::Ground && skills.ground_point) point = {(*skills.ground_point)[0], (*skills.ground_point)[1]};
    aim_vector = point - glm::vec2(hero_at.x, hero_at.y);
    aim_rise = ground_height_at(world, point.x, point.y) - hero_at.z;
    // On the hero's own tile the difference is zero and has no direction, so the current facing is
    // sent.
    if (target_tile == hero.tile) {
      const glm::vec2 facing = facing_of(transform);
      angle = aim_angle(facing.x, facing.y);
    } else {
      // From (10, 10) to (12, 10) the difference (2, 0) gives 90 degrees, which direction_byte
      // turns into 63.
      angle = aim_angle(static_cast<float>(target_tile.first - hero.tile.first),
                        static_cast<float>(target_tile.second - hero.tile.second));
    }
  }
  const std::uint8_t direction = direction_byte(angle);

  // 14. Bookkeeping.
  const std::uint16_t target_field = packet_target(kind, aim);
  // This count around the target tile serves the log line only, as does the list around the hero
  // below.
  const std::size_t nearby = monsters_near(world, target_tile, static_cast<float>(record.distance)).size();
  if (kind == UseKind::AroundUs) {
    std::string list;
    for (const auto& [index, d] : monsters_near(world, hero.tile, static_cast<float>(record.distance))) {
      if (!list.empty()) list += ' ';
      list += fmt::format("{}@{:.1f}", index, d);
    }
    ORV_LOG(info, kLog, "skills: round us at {}: {}", skill, list);
  }
  ORV_LOG(info, kLog,
          "skills: cast {} ({}) at {} as {} from {} toward {}, rotation {} target {}, {} monsters within {} of it, mana {} ag {}",
          skill, record.name, aim_text(aim), use_kind_name(kind), tile_text(hero.tile), tile_text(target_tile), direction,
          target_field, nearby, record.distance, stats.mana, stats.ag);
  skills.last_cast_at = f.now;
  // A cast that gets this far ends any mana wait, also one that was meant for another skill or
  // aim.
  skills.mana_wait.reset();
  if (aim.kind == AimKind::Player && target_actor) {
    if (const auto* party = world.get_resource<party::Party>()) {
      for (const auto& member : party->members) {
        if (member.name == target_actor->actor->name) {
          ORV_LOG(info, kLog, "skills: cast {} ({}) on member {} ({})", skill, record.name, aim.index, member.name);
          break;
        }
      }
    }
  }

  // 15. Send.
  const auto* server = world.get_resource<net::Server>();
  // The packets carry a tile coordinate as one byte, so only the low eight bits are kept.
  const auto byte_of = [](std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
  switch (kind) {
    case UseKind::Own:
      // Without a server nothing is sent, but the bookkeeping, the action and the sound still
      // follow.
      if (server) net::send_skill_on_target(*server, skill, kHeroTarget);
      break;
    case UseKind::AroundUs:
      // A cast around the hero sends his own tile; the spot cast below sends the target's.
      if (server) net::send_skill_at_spot(*server, skill, byte_of(hero.tile.first), byte_of(hero.tile.second), direction, target_field);
      break;
    case UseKind::AtSpot:
      if (server) net::send_skill_at_spot(*server, skill, byte_of(target_tile.first), byte_of(target_tile.second), direction, target_field);
      break;
    case UseKind::Teleport: {
      if (server) net::send_teleport(*server, 0, byte_of(landing.first), byte_of(landing.second));
      skills.teleport_at = f.now;
      hero.awaited_moves.push_back(kHeroTarget);
      // The steps are held until the landing or the time limit. An echo wait of 0.7 s gives 2.5 s,
      // and a longer wait already set is kept.
      hero.steps_wait = std::max(hero.steps_wait, echo_wait() + kLandingWaitExtra);
      ORV_LOG(info, kLog, "skills: Teleport to {}; steps wait for the landing, {:.1f} s at most", tile_text(landing),
              hero.steps_wait);
      break;
    }
    case UseKind::Ally: {
      const auto candidates = ally_candidates(hero.tile, grid.attributes);
      // With no open neighbour there is nowhere to move the ally. The request ends without a
      // packet, and the cooldown and the cast action below are skipped too.
      if (candidates.empty()) return f.stop();
      const TilePair to = candidates[draw_candidate(candidates.size(), effects::shared_rng_draw())];
      if (server) net::send_packet(*server, ally_move_packet(aim.kind == AimKind::Me ? kHeroTarget : aim.index, byte_of(to.first), byte_of(to.second)));
      break;
    }
    case UseKind::Target:
    case UseKind::Buff:
    case UseKind::Nova:
      if (server) net::send_skill_on_target(*server, skill, target_field);
      break;
  }

  // 16. After sending.
  if (((skill >= 19 && skill <= 23) || skill == 44) && actor_aim) {
    // The awaited move is noted under the target's index here, whereas a teleport notes 512.
    hero.awaited_moves.push_back(aim.index);
    hero.steps_wait = std::max(hero.steps_wait, echo_wait());
    ORV_LOG(info, kLog, "skills: {} moves us onto {}; steps wait for {} move(s), {:.1f} s at most", skill, aim.index,
            hero.awaited_moves.size(), hero.steps_wait);
  }
  if (kind == UseKind::Target || kind == UseKind::AroundUs || kind == UseKind::AtSpot || kind == UseKind::Nova) {
    world.init_resource<canvas::Casting>().until = static_cast<float>(f.now + 0.4);
  }
  // The request has lived through all the waits above and is consumed only now.
  skills.request.reset();
  // The delay is in milliseconds and the stored value is the end time, which check_requirements
  // compares with the clock. A delay of 0 writes no entry.
  if (record.delay_ms != 0) skills.cooldowns[skill] = f.now + record.delay_ms / 1000.0;
  // A target less than about one unit away gives no usable direction, so the hero keeps his
  // facing. The height counts toward the length, but the turn uses only x and y.
  if (glm::length(glm::vec3(aim_vector, aim_rise)) > 1.0f) hero.turn_to = std::pair{aim_vector.x, aim_vector.y};

  const actors::GearLook gear = combat::hero_gear(hero);
  const actors::ActionPair cast = actors::skill_cast_action(skill, hero.class_code, gear, hero.in_safe_zone, stats.attack_speed,
                                                            stats.magic_speed, grid.map, &effects::shared_rng_draw);
  // The model is fetched again for writing, since the earlier pointer is read-only. From here on
  // model_free holds the next cast back until this action's last frame.
  if (auto* m = world.get_mut<assets::Animated>(*hero_e)) play_skill_cast(*m, skill, cast.action, cast.speed);
  ORV_LOG(info, kLog, "skills: cast {} action {} at {:.1f} frames/s{}", skill, cast.action, cast.speed,
          f.now < skills.sliding_until ? " (sliding)" : "");
  // Area casts set no extra hold, so only their running action delays the next cast; the other
  // kinds add 0.3 s.
  hero.cast_hold = (kind == UseKind::AroundUs || kind == UseKind::AtSpot) ? 0.0f : kCastHold;

  std::optional<std::string> sound;
  // Bow skills sound like a swing of the weapon in hand, and skills 40, 55 and 77 play no sound
  // from here. The others use the path of their skill, and an empty path plays nothing.
  if (skill_in(skill, {24, 51, 52})) {
    const skills::HandItem right{gear[0].index, gear[0].group, !gear[0].present()};
    const skills::HandItem left{gear[1].index, gear[1].group, !gear[1].present()};
    // The plain swing is always the first: the cast takes no draw from the effects' generator.
    if (const auto s = swing_sound_for(right, left, 0.0f)) sound = std::string(*s);
  } else if (!skill_in(skill, {40, 55, 77})) {
    sound = std::string(skill_sound_path(skill));
  }
  if (sound && !sound->empty()) world.write(audio::SfxAt{*sound, hero_at});

  // Arrows last: they are spawned through commands after the hero's records are written.
  if (skill == 24) {
    const float theta = static_cast<float>(direction) / 256.0f * 2.0f * 3.14159265358979f;
    // A point 600 units away along the direction byte that was sent. Sine on x and minus cosine on
    // y match aim_angle, where 0 is -y, so the volley follows the packet and not the exact cursor
    // point.
    const glm::vec3 toward{hero_at.x + 600.0f * std::sin(theta), hero_at.y - 600.0f * std::cos(theta), hero_at.z};
    actors::spawn_arrow_volley(world, *hero_e, gear, hero_at, toward);
  } else if (skill == 51 && actor_aim && target_actor) {
    // This arrow needs an actor to fly at, so a cast of skill 51 at the ground spawns none here.
    actors::shoot_arrow(world, *hero_e, target_actor->entity, gear, 51);
  }
}

void add_cast_systems(engine::App& app) {
  app.init_resource<canvas::Casting>();
  app.init_resource<inventory::Drinks>();
  app.add_message<net::NetEvent>();
  app.add_message<audio::SfxAt>();
  const auto in_world = engine::in_state(screen::Screen::World);
  // Together with the next two lines the order is Click, Input, Cast, Walk. A request made this
  // frame is examined this frame, and a path set by the cast is there before the walk step runs.
  app.configure_sets(engine::Update, {SkillSteps::Input, SkillSteps::Cast}).chain();
  app.configure_sets(engine::Update, {SkillSteps::Input}).after(player::HeroStep::Click);
  app.configure_sets(engine::Update, {SkillSteps::Cast}).before(player::HeroStep::Walk);
  // The echoes go first, so a push or a charge release from the server already counts when
  // cast_skill examines the request.
  app.add_systems(engine::Update, {cast_echoes, cast_skill}).chain().in_set(SkillSteps::Cast).run_if(in_world);
}

}  // namespace orv::skills
