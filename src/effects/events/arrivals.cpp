/*
 * Turns session events into circles, flashes, sounds and fades where characters arrive. Each frame
 * arrival_effects first reads the events, sorting them into circles held for the hero, arrivals of
 * others and the hero's last move. Once a hero exists, it shows the held circles, then the
 * arrivals, then ends vanishings that are due, and finally plays the hero's move. The packet
 * readers only parse bytes, while the helpers queue effects through the shared context or change
 * components directly.
 */
#include "effects/events/arrivals.hpp"

#include "actors/looks/animation_rules.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/schedule.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"

#include <variant>
#include <vector>

namespace orv::effects {
namespace {

constexpr const char* kArrivalSound = "Sound/sMagic.wav";
constexpr std::int32_t kArrivalCircleLife = 20;
constexpr std::int32_t kArrivalFlashLife = 10;
constexpr std::uint32_t kMostVanishTicks = 100;
constexpr std::size_t kLandingAction = 151;
constexpr float kLandingFrame = 5.0f;
// Fully faded out, coming to full sight at 1.25 a second.
assets::Fade arrival_fade_in() { return assets::Fade{0.0f, 1.0f, 1.25f}; }

struct ArrivalTile {
  std::uint8_t x = 0, y = 0;
};

// A circle the hero's own record asks for, waiting for the hero's entity.
struct HeldCircle {
  ArrivalTile tile;
  bool login = false;  // entering the world: two circles and the fade-in; else a respawn
};

// Lives in the system's local state, so a circle read before the hero's entity exists is still
// there in a later frame.
struct ArrivalsHeld {
  std::vector<HeldCircle> circles;
};

glm::vec3 arrival_point(const FxContext& ctx, ArrivalTile tile) {
  // The half puts the point in the middle of the tile: tile 10 gives 1050. The height comes from
  // the ground there.
  const float x = (static_cast<float>(tile.x) + 0.5f) * 100.0f;
  const float y = (static_cast<float>(tile.y) + 0.5f) * 100.0f;
  return {x, y, ground_at(ctx, x, y)};
}

void queue_arrival(FxContext& ctx, FxKind kind, std::int32_t life, glm::vec3 at) {
  queue_fx_spawn(ctx, KindPart::of(kind), life, at, {0.0f, -1.0f, 0.0f}, std::nullopt, std::nullopt);
}

void show_held_circle(FxContext& ctx, engine::Entity hero, const HeldCircle& held) {
  const glm::vec3 at = arrival_point(ctx, held.tile);
  queue_arrival(ctx, FxKind::MagicCircle, kArrivalCircleLife, at);
  if (held.login) {
    // Entering the world queues a second circle at the same point, where a respawn has one.
    queue_arrival(ctx, FxKind::MagicCircle, kArrivalCircleLife, at);
    ctx.commands.entity(hero).insert(arrival_fade_in());
  }
  ORV_LOG(info, kLog, "effects: arrival circle at ({}, {}) ({})", held.tile.x, held.tile.y,
          held.login ? "login" : "respawn");
}

// Brings back every vanished entity after 100 ticks, and the hero at once when it moves.
void end_vanishing(engine::World& world, engine::Entity hero, std::uint32_t due, bool hero_moves) {
  std::vector<engine::Entity> back;
  for (auto [e, vanish, fade] : world.query<Vanish, assets::Fade>()) {
    vanish.ticks += due;
    // The test is at or above the limit because several ticks can fall in one frame: 98 with 3 due
    // gives 101.
    if ((hero_moves && e == hero) || vanish.ticks >= kMostVanishTicks) {
      // Only target and speed change, so the fade continues from the value it has reached instead
      // of jumping.
      fade.target = 1.0f;
      fade.speed = 1.25f;
      back.push_back(e);
    }
  }
  engine::Commands commands = world.commands();
  // The components are removed after the loop, so the query's own set is not changed while it is
  // being walked.
  for (const engine::Entity e : back) commands.entity(e).remove<Vanish>();
}

void land_hero(engine::World& world, engine::Entity hero) {
  auto* model = world.get_mut<assets::Animated>(hero);
  if (model == nullptr) return;
  const auto* stats = world.get_resource<canvas::Stats>();
  const std::uint16_t attack = stats != nullptr ? stats->attack_speed : 0;
  const std::uint16_t magic = stats != nullptr ? stats->magic_speed : 0;
  // The blend must take the old action and frame before the next lines overwrite them, or it would
  // start from the landing pose itself.
  model->blend = assets::ActionBlend{model->action, model->frame};
  model->action = kLandingAction;
  model->frame = kLandingFrame;
  // Where the rules give no speed for this action, the model keeps its present one. Without stats
  // both speeds count as 0.
  model->speed = actors::action_speed(kLandingAction, attack, magic).value_or(model->speed);
  model->hold_frame = 0.0f;
}

}  // namespace

std::optional<ViewArrival> teleport_arrival(std::span<const std::uint8_t> p) {
  // Any character in view of at least 28 bytes whose byte 27 says it came by teleport: the
  // flash needs only its index and tile, not the whole record the parser asks for.
  if (p.size() < 28 || p[0] != 0xC2 || p[3] != 0x12 || (p[27] & 0x07) != 1) return std::nullopt;
  // The low byte comes first: bytes 0x02, 0x81 give 0x0102, or 258, once the top bit is cleared.
  return ViewArrival{static_cast<std::uint16_t>(p[4] | (p[5] & 0x7F) << 8), p[6], p[7]};
}

std::optional<HeroMove> hero_move(std::span<const std::uint8_t> p) {
  // The length is tested first, so the reads up to byte 8 stay inside the packet.
  if (p.size() < 9 || p[0] != 0xC3 || p[2] != 0x1C || p[3] != 0x0F) return std::nullopt;
  // Unlike the arrival's index, the map number has its high byte first: 0x01, 0x02 gives 258.
  return HeroMove{p[4], static_cast<std::uint16_t>((p[5] << 8) | p[6]), p[7], p[8]};
}

void arrival_effects(engine::World& world) {
  ArrivalsHeld& held = world.local<ArrivalsHeld>();
  std::vector<ViewArrival> arrivals;
  std::optional<HeroMove> move;  // the frame's last
  // Reading comes before the early returns below, so events are taken in even while there is no
  // scene or hero. Arrivals and moves are locals and lapse with such a frame; held circles wait.
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (const auto* entered = std::get_if<net::EnteredWorld>(&event)) {
      // A new entry: whatever an earlier one left waiting belongs to a world no longer there.
      held.circles.clear();
      held.circles.push_back({{entered->x, entered->y}, true});
    } else if (const auto* back = std::get_if<net::Respawned>(&event)) {
      held.circles.push_back({{back->x, back->y}, false});
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      if (const auto arrival = teleport_arrival(raw->bytes)) {
        arrivals.push_back(*arrival);
      } else if (const auto moved = hero_move(raw->bytes)) {
        ORV_LOG(info, kLog, "effects: moved, flag {} map {} at ({}, {})", moved->flag, moved->map, moved->x,
                moved->y);
        // A later move in the same frame replaces the earlier one, so at most one is played.
        move = moved;
      }
    }
  }

  if (!world_or_showcase(world) || !world.has_resource<Scene>()) return;
  std::optional<engine::Entity> hero;
  glm::vec3 hero_at{0.0f};
  for (auto [e, player, place] : world.query<const player::Player, const engine::Transform>()) {
    hero = e;
    hero_at = place.translation;
  }
  if (!hero) return;

  FxContext ctx = fx_context(world, nullptr);
  for (const HeldCircle& circle : held.circles) show_held_circle(ctx, *hero, circle);
  // Cleared once shown, or the same circles would be queued again next frame.
  held.circles.clear();
  for (const ViewArrival& a : arrivals) {
    const glm::vec3 at = arrival_point(ctx, {a.x, a.y});
    queue_arrival(ctx, FxKind::SparkColumn, kArrivalFlashLife, at);
    world.write(audio::SfxAt{kArrivalSound, at});
    ORV_LOG(info, kLog, "effects: {} arrives at ({}, {})", a.index, a.x, a.y);
  }

  const Clock* clock = world.get_resource<Clock>();
  // Runs every frame with a hero, move or not, since this is where the vanish ticks are counted.
  // Without a clock no ticks pass, but a move still brings the hero back.
  end_vanishing(world, *hero, clock != nullptr ? clock->ticks_due : 0, move.has_value());

  if (!move) return;
  const ArrivalTile tile{move->x, move->y};
  const glm::vec3 at = arrival_point(ctx, tile);
  // A warp gets the circle and restarts the fade from nothing; a teleport within reach gets the
  // flash and the landing pose.
  if (move->flag != 0) {
    queue_arrival(ctx, FxKind::MagicCircle, kArrivalCircleLife, at);
    ctx.commands.entity(*hero).insert(arrival_fade_in());
    ORV_LOG(info, kLog, "effects: warp circle at ({}, {}) (flag {})", tile.x, tile.y, move->flag);
  } else {
    queue_arrival(ctx, FxKind::SparkColumn, kArrivalFlashLife, at);
    // The sound plays at the position the hero's transform held when read above, while the flash
    // is placed on the target tile.
    world.write(audio::SfxAt{kArrivalSound, hero_at});
    land_hero(world, *hero);
  }
}

void add_arrival_systems(engine::App& app) {
  app.add_message<audio::SfxAt>();
  // Like the level-ups: outside the main set, so no frame's events go unread.
  app.add_systems(engine::Update, arrival_effects).after(EffectSystems::Clock).before(EffectSystems::Main);
}

}  // namespace orv::effects
