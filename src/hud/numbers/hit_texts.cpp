/*
 * Turns hit packets into floating numbers, timed to match what the hero and the spells are seen
 * doing. Each frame show_hit_texts works out which spells arrived and whether hits must wait,
 * releases held hits, sorts new packets into held or ready, and then shows the ready ones through
 * show_hit. The Held resource carries waiting packets between frames, and a system-local memory
 * keeps last frame's spell counts and the running streaks. Showing a hit also writes the Struck
 * message and updates TargetHealth, so those follow the delayed moment and not the packet's
 * arrival.
 */
#include "hud/numbers/hit_texts.hpp"

#include "actors/actor.hpp"
#include "actors/motion/frame_rules.hpp"
#include "assets/models/animated.hpp"
#include "canvas/canvas.hpp"
#include "effects/events/event_state.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "hud/hud_types.hpp"
#include "hud/log_target.hpp"
#include "hud/numbers/points.hpp"
#include "hud/packet_bytes.hpp"
#include "hud/targets/summons.hpp"
#include "hud_core/hit_texts.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "shell/content.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <variant>
#include <vector>

namespace orv::hud {
namespace {

// The last field read is the 32-bit shield damage at bytes 12 to 15, so a shorter packet must not
// reach show_hit.
constexpr std::size_t kHitPacketMin = 16;
constexpr float kSwingStrikeFrame = 5.0f;
// Animations that never count as a swing, so hits are not held on their account.
constexpr std::array<std::size_t, 6> kSwingFreeActions{106, 107, 108, 109, 230, 231};

// One drawn copy of a number: darken is taken from each colour channel, lift is added to the
// height and grow to the glyph size.
struct HitCopy {
  float darken = 0.0f, lift = 0.0f, grow = 0.0f;
};
constexpr std::array<HitCopy, 1> kSingleCopy{{{0, 0, 0}}};
constexpr std::array<HitCopy, 3> kDoubleCopies{{{0.4f, 0, 0}, {0.2f, 10, 5}, {0, 0, 0}}};
constexpr std::array<HitCopy, 4> kTripleCopies{{{0.4f, 0, 0}, {0.2f, 10, 5}, {0, 20, 10}, {0, 0, 0}}};

// What the hit texts keep between frames.
struct HitTextMemory {
  std::map<std::uint16_t, std::int32_t> inbound_before;  // last frame's spells on their way
  std::unordered_map<std::uint16_t, std::pair<std::uint32_t, float>> streaks;  // id -> (count, last time)
};

struct HeroSwing {
  std::optional<engine::Entity> entity;
  std::size_t action = 0;
  float frame = 0.0f;
};

// Finds the hero's entity and animation state. The entity is recorded even when there is no model
// yet, so hits on the hero still find their target, but without a model mid_swing stays false.
HeroSwing find_hero_swing(engine::World& world, bool& mid_swing) {
  HeroSwing hero;
  mid_swing = false;
  for (auto [e, player, model] : world.query<const player::Player, engine::Maybe<const assets::Animated>>()) {
    hero.entity = e;
    if (model == nullptr) continue;
    hero.action = model->action;
    hero.frame = model->frame;
    // The last key frame as the actors' last-frame rule counts it: one less where the model marks
    // the action's last key as a repeat of its first, whether or not it is played as a loop.
    const float last_key = static_cast<float>(actors::key_span(*model)) - 1.0f;
    const bool free_action = std::ranges::find(kSwingFreeActions, model->action) != kSwingFreeActions.end();
    // The last key limits the wait for short actions: with a key span of 4 the swing stops
    // counting at frame 3, since it would never reach the striking frame 5.
    mid_swing = !assets::held_still(*model) && !free_action && model->frame < kSwingStrikeFrame && model->frame < last_key;
  }
  return hero;
}

// An object without an entry has no spells on the way, so a vanished entry reads as a drop to 0.
std::int32_t inbound_count(const std::map<std::uint16_t, std::int32_t>& counts, std::uint16_t id) {
  const auto it = counts.find(id);
  return it == counts.end() ? 0 : it->second;
}

// Working state for one call of show_hit_texts. It only borrows the world, the memory and the
// spell counts, so it must not outlive that call.
struct HitFrame {
  engine::World& world;
  HitTextMemory& memory;
  const effects::Inbound& inbound;
  std::set<std::uint16_t> arrivals;
  HeroSwing hero;
  bool hold = false;
  float now = 0.0f;
};

// Uses up the arrival, so that one spell reaching an object does not release several hits waiting
// for it.
bool take_arrival(HitFrame& f, std::uint16_t id) { return f.arrivals.erase(id) > 0; }

// Whether a held hit is let go this frame (updating its ready flag).
bool release_held_hit(HitFrame& f, HeldHit& hit) {
  // The serial was noted when the hit was put on hold, so a higher value means something has been
  // launched since then.
  const bool launched = f.inbound.value > hit.launch_serial;
  // Once ready, a hit stays ready, even if a later swing or cast turns the hold on again.
  hit.ready = hit.ready || launched || !f.hold;
  const std::uint16_t t = hit.object;
  bool release = false;
  if (inbound_count(f.inbound.counts, t) > 0) {
    // More spells are still on their way to this object, so the hit waits for an arrival of its
    // own. A count going from 3 to 2 lets one ready hit go.
    release = hit.ready && f.arrivals.contains(t) && take_arrival(f, t);
  } else if (t == net::kHeroIndex || !f.hold) {
    // Nothing is on its way any more and no hold applies to this object, so the hit needs no
    // arrival, though a ready one still uses up a recorded arrival.
    release = true;
    if (hit.ready) take_arrival(f, t);
  } else {
    // The hero's hold is still on and no spell is on its way to the object: either an arrival or a
    // new launch lets the hit go.
    release = (hit.ready && f.arrivals.contains(t) && take_arrival(f, t)) || launched;
  }
  // The time limit overrides every other condition, so a hit whose launch or arrival never comes
  // is still shown.
  if (!release && f.now - hit.arrived > kHeldHitLongest) release = true;
  if (release)
    ORV_LOG(info, kLog, "hud: held hit {} shown after {:.2f}s (action {} frame {:.1f})", t, f.now - hit.arrived,
            f.hero.action, f.hero.frame);
  return release;
}

glm::vec3 darker(glm::vec3 c, float by) { return glm::max(c - glm::vec3(by), glm::vec3(0.0f)); }

// Expects a packet that passed the length and header test in show_hit_texts, because the bytes are
// indexed here without further checks.
void show_hit(HitFrame& f, const std::vector<std::uint8_t>& p) {
  engine::World& world = f.world;
  const std::uint8_t flags = p[3];
  const std::uint16_t id = packet_le_index(p, 4);
  const std::uint8_t health = p[6];
  const std::uint32_t damage = packet_le32(p, 8), shield = packet_le32(p, 12);
  const bool on_hero = id == net::kHeroIndex;
  // Written before the early returns below, so readers learn of the hit even when no number can be
  // drawn for it.
  world.write(Struck{!on_hero, id, damage + shield});

  std::optional<engine::Entity> target;
  if (on_hero) {
    target = f.hero.entity;
  } else if (const auto* actors = world.get_resource<actors::Actors>()) {
    target = actors->find(id);
    if (target) {
      auto& known = world.init_resource<TargetHealth>().health;
      // A health byte of 255 is not a reading: it removes what was known about the object.
      if (health == 255) known.erase(id);
      else known[id] = health;
    }
  }
  // Hits on a summon stop here: the message and the health are recorded, but no number appears.
  if (const auto* summon = world.get_resource<Summon>(); summon && summon->has(id)) return;
  const engine::GlobalTransform* at = target ? world.get<engine::GlobalTransform>(*target) : nullptr;
  if (at == nullptr) return;

  HitLook look = hit_look(damage, flags & 0x0F, on_hero);
  std::uint32_t streak = 0;
  // Either bit marks a streak hit, and 0x20 also ends the streak. Flags 0x10, 0x10, 0x20 in quick
  // succession are counted 0, 1, 2, and the next streak hit starts from 0 again.
  if (flags & 0x30) {
    auto [it, fresh] = f.memory.streaks.try_emplace(id, 0u, f.now);
    // The gap is measured from the previous streak hit on the same object, not from the first, so
    // a long streak lasts as long as its hits keep coming.
    if (f.now - it->second.second > kStreakGapSecs) it->second.first = 0;
    streak = it->second.first;
    ORV_LOG(info, kLog, "hud: streak hit {} on {}", streak, id);
    it->second = {(flags & 0x20) ? 0u : streak + 1, f.now};
  }
  std::span<const HitCopy> copies = kSingleCopy;
  // The triple bit is tested first and wins when both are set. A hit without damage stays a single
  // copy, so the miss word is never stacked.
  if ((flags & 0x80) && damage != 0) {
    look.size = 50.0f;
    copies = kTripleCopies;
  } else if ((flags & 0x40) && damage != 0) {
    copies = kDoubleCopies;
  }
  ORV_LOG(info, kLog, "hud: {} points for hit {}", copies.size(), id);

  // Each streak hit starts 20 units lower than the one before, and odd ones are shifted 40 along
  // z, so the numbers do not cover one another. Hit 3 is 60 lower and shifted.
  glm::vec3 base = at->translation() + glm::vec3(0.0f, -20.0f * static_cast<float>(streak), 0.0f);
  if (streak % 2 == 1) base.z += 40.0f;
  const Sheets& sheets = world.init_resource<Sheets>();
  auto cmd = world.commands();
  for (const HitCopy& c : copies)
    spawn_point(cmd, sheets, base + glm::vec3(0.0f, 140.0f + c.lift, 0.0f), damage != 0, damage,
                darker(look.colour, c.darken), look.size + c.grow);
  // Shield damage is a separate number at height 165, above the 140 to 160 used by the damage
  // copies.
  if (shield != 0 && shell::content_enabled(kShieldContentTier))
    spawn_point(cmd, sheets, base + glm::vec3(0.0f, 165.0f, 0.0f), true, shield, {0.8f, 1.0f, 0.0f}, 15.0f);
  ORV_LOG(info, kLog, "hud: hit {} for {} (kind {}{})", id, damage, flags & 0x0F,
          (flags & 0x40) ? ", double" : (flags & 0x80) ? ", triple" : "");
}

}  // namespace

HitLook hit_look(std::uint32_t damage, std::uint8_t kind, bool on_hero) {
  // Without damage the kind is ignored: white on the hero, grey on others.
  if (damage == 0) return on_hero ? HitLook{{1, 1, 1}, 15} : HitLook{{0.5f, 0.5f, 0.5f}, 15};
  switch (kind) {
    // Only the plain kind looks different on the hero; the kinds below share one look for both
    // sides.
    case 0: return on_hero ? HitLook{{1, 0, 0}, 15} : HitLook{{1, 0.6f, 0}, 15};
    case 1: return {{0, 1, 1}, 50};
    case 2: return {{0, 1, 0.6f}, 50};
    case 3: return {{0, 0.6f, 1}, 50};
    case 4: return {{1, 0, 1}, 15};
    case 5: return {{0, 1, 0}, 15};
    case 6: return {{0.7f, 0.4f, 1}, 15};
    default: return {{1, 1, 1}, 15};
  }
}

void show_hit_texts(engine::World& world) {
  // Stands in when there is no Inbound resource, so the rest of the frame can treat it as no
  // spells under way.
  static const effects::Inbound kNoInbound{};
  HitTextMemory& memory = world.local<HitTextMemory>();
  const effects::Inbound* inbound_now = world.get_resource<effects::Inbound>();
  const effects::Inbound& inbound = inbound_now ? *inbound_now : kNoInbound;
  HitFrame f{world, memory, inbound};
  f.now = world.resource<engine::Time>().elapsed_secs;

  // 1. Arrivals: every object whose count of spells on their way went down.
  for (const auto& [id, before] : memory.inbound_before)
    if (inbound_count(inbound.counts, id) < before) f.arrivals.insert(id);
  // Must follow the comparison above; stored earlier, the counts would equal themselves and no
  // arrival would ever be seen.
  memory.inbound_before = inbound.counts;

  // 2. The hold condition.
  canvas::Casting& casting = world.init_resource<canvas::Casting>();
  // Once the hero's own spell is under way it keeps the hold by itself. Clearing the cast mark
  // stops it from prolonging the hold after the spell has ended.
  if (inbound.ours && casting.until != 0.0f) casting.until = 0.0f;
  bool mid_swing = false;
  f.hero = find_hero_swing(world, mid_swing);
  f.hold = inbound.ours || casting.until > f.now || mid_swing;

  // 3. Release, then 4. the new packets.
  std::vector<std::vector<std::uint8_t>> work;
  // Held hits are handled before new packets, so older hits are shown first and a packet held in
  // this frame is not tested for release until the next.
  Held& held = world.init_resource<Held>();
  std::erase_if(held.hits, [&](HeldHit& hit) {
    if (!release_held_hit(f, hit)) return false;
    work.push_back(std::move(hit.packet));
    return true;
  });
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    const auto* raw = std::get_if<net::Raw>(&event);
    if (raw == nullptr || raw->bytes.size() < kHitPacketMin || raw->bytes[0] != 0xC1 || raw->bytes[2] != 0x11) continue;
    const std::uint16_t id = packet_le_index(raw->bytes, 4);
    // Hits on the hero wait only for spells flying at the hero; the hero's own swing or cast
    // delays hits on others alone.
    if (inbound_count(inbound.counts, id) > 0 || (id != net::kHeroIndex && f.hold)) {
      // A hit held only because of a spell in flight is ready at once and needs just the arrival.
      // One caught by the hold must first see it end or a new launch.
      held.hits.push_back({raw->bytes, f.now, id, !f.hold, inbound.value});
      ORV_LOG(info, kLog, "hud: hit {} held for the spell", id);
    } else {
      work.push_back(raw->bytes);
    }
  }

  // 5. Show.
  for (const auto& packet : work) show_hit(f, packet);
}

void add_hit_texts_systems(engine::App& app) {
  app.init_resource<Held>();
  app.init_resource<canvas::Casting>();
  app.init_resource<TargetHealth>();
  app.init_resource<Sheets>();
  app.add_message<Struck>();
  app.add_message<net::NetEvent>();
  app.add_systems(engine::Update, show_hit_texts)
      .in_set(HudStep::HitTexts)
      .run_if(screen::in_screen(screen::Screen::World));
}

}  // namespace orv::hud
