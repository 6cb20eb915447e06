#pragma once
// The fight of Xelvorn's twin shadows (monsters 760 and 761): one per-frame system that recognises
// the twins, sways and bobs them on their own, follows their summons, deaths, departures and the
// states the server hangs on actors, and dresses them every effect tick with their aura.
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class App;
class World;
}

namespace orv::effects::twins {

inline constexpr std::uint16_t kFirstTwin = 760;
inline constexpr std::uint16_t kSecondTwin = 761;

// What the effects of one twin use: its bones, colours, mark byte and build.
struct Twin {
  std::uint16_t cls = kFirstTwin;
  std::uint64_t first_hand = 11;
  std::uint64_t second_hand = 24;
  std::uint64_t body = 5;
  std::uint64_t core = 7;
  std::array<std::uint64_t, 3> wisps{35, 36, 37};
  glm::vec3 colour{1.0f, 0.16f, 0.08f};
  glm::vec3 shade{0.55f, 0.05f, 0.03f};
  std::uint8_t mark = 91;
  bool heavy = true;
};

bool is_twin(std::uint16_t cls);
// The row of a class (760's for any other).
const Twin& twin_of(std::uint16_t cls);
// The frame at which a swing of `action` lands, or a negative value for an action that does not strike.
float strike_frame(std::uint16_t cls, std::uint64_t action);

enum class Mode : std::uint8_t { None = 0, Ours = 1, ClassicLight = 2 };
// The mode a value of ORV_TWINS_FX asks for (nullptr: unset); "cycle" is handled by the caller.
Mode mode_of(const char* value);

// A ground ring that widens fast, then slowly, fading out.
struct GroundRing {
  glm::vec3 at{0.0f};
  glm::vec3 colour{1.0f};
  float start = 0.0f;
  float end = 0.0f;
  std::uint32_t life = 0;
  std::uint32_t age = 0;
};

struct TwinGait {
  std::vector<std::pair<std::uint32_t, std::uint8_t>> trails;  // trail id, hand
  std::uint64_t last_action = 0;
  float last_frame = 0.0f;
  float phase = 0.0f, pace = 1.0f, strikes = 1.0f, bob = 1.0f, sway = 1.0f;
};

struct SeenTwin {
  glm::vec3 at{0.0f};
  std::uint16_t cls = 0;
  bool dead = false;
};

struct StateFlags {
  bool frenzy = false, bulwark = false, undying = false;
};

// An Echo or Pact to be cast by the nearest twin of the class, while it is due.
struct CastRequest {
  std::uint32_t index = 0;
  std::uint16_t cls = kFirstTwin;
  float due = 0.0f;
};

struct TwinsFx {
  std::vector<CastRequest> pending_casts;
  std::unordered_map<std::uint32_t, std::pair<bool, bool>> marks;  // index -> Echo (93), Pact (94)
  std::vector<GroundRing> rings;
  std::unordered_map<engine::Entity, SeenTwin> seen;
  std::unordered_map<engine::Entity, TwinGait> gaits;
  std::unordered_map<std::uint32_t, StateFlags> states;
  std::unordered_map<std::uint16_t, std::uint16_t> targets;  // twin index -> whom it last attacked
  bool apart_seen = false;
  float apart_min = 0.0f;
  float next_apart_log = 0.0f;
  // Self-timing under ORV_TWINS_FX=cycle: the mode measured, its frames, their time and ours.
  float time_sum = 0.0f;
  Mode phase = Mode::None;
  std::uint32_t frames = 0;
  float system_time = 0.0f;
};

void twins_fx(engine::World& world);
void add_twins_systems(engine::App& app);

}  // namespace orv::effects::twins
