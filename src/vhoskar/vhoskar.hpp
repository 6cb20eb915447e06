#pragma once
// The Vhoskar tower event (map 39): the client's mirror of the server's D1 packets, the gateway
// dialog, the enter request, and the tower's time box and result picture.
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace orv::inventory {
struct Inventory;
}

namespace orv::vhoskar {

inline constexpr std::uint16_t kTowerMap = 39;
inline constexpr std::uint16_t kMachineClass = 367;
inline constexpr std::string_view kDialogPane = "vhoskar";
inline constexpr std::string_view kInfoPane = "vhoskar_info";
inline constexpr std::string_view kResultPane = "vhoskar_result";

// The gateway's state record (D1 00).
struct Info {
  std::uint8_t state = 0;
  std::uint8_t detail = 0;
  bool enter = false;  // the dialog offers Enter
  std::uint8_t users = 0;
  std::uint32_t remain = 0;  // seconds
  bool operator==(const Info&) const = default;
};
std::string debug_form(const Info& info);

struct Vhoskar {
  std::uint32_t time_limit = 0;  // seconds left in the phase
  float time_limit_at = 0.0f;
  std::optional<bool> result;  // the result picture shown; true: success
  float result_at = 0.0f;
  std::optional<Info> info;  // none: the gateway dialog is hidden
  float info_at = 0.0f;      // paces the dialog's refresh
  std::uint8_t state = 0;
  std::uint8_t detail = 0;
  std::uint8_t monsters = 0;
  std::uint8_t players = 0;
  std::optional<bool> enter;  // false: the machine turns; true: the request went out
  bool info_box = false;
  bool tower_open = false;
  bool tower_applied = false;
};

enum class DirectionKind : std::uint8_t { Notify = 0, NyratheEnd = 1, NyratheFight = 2, Victory = 3 };
const char* direction_name(DirectionKind kind);

// The hero's fall after Nyrathe's end.
struct Fall {
  float speed = 0.0f;
  float depth = 0.0f;
  float tilt = 0.0f;  // degrees
  engine::Transform start;
};

// The camera's flights on the tower and the hero's fall.
struct Direction {
  std::optional<Fall> fall;
  glm::vec3 target{0.0f};
  std::optional<DirectionKind> kind;
  float pace = 0.0f;
  glm::vec3 point{0.0f};
  float held = 0.0f;
  float ticks = 0.0f;
  std::optional<std::pair<std::uint8_t, std::uint8_t>> seen;
};

enum class Btn : std::uint8_t { Refresh = 0, Enter = 1, Close = 2 };

// The text number that refuses entry before asking the server, by the hero's worn items; none
// lets the request go.
std::optional<std::uint32_t> entry_refusal(const inventory::Inventory& bag);

// The refusal text for a D1 01 code.
std::uint32_t refusal_text(std::uint8_t code);

void update_vhoskar(engine::World& world);       // the D1 packets
void run_gateway_dialog(engine::World& world);   // the dialog's buttons and refresh
void run_enter_request(engine::World& world);    // the machine's turn and C1 04 D1 01
void draw_vhoskar_panes(engine::World& world);   // "vhoskar", "vhoskar_info", "vhoskar_result"
void apply_tower_walk_map(engine::World& world);  // the open tower's walk map, or the server's again
void place_nyrathe_body(engine::World& world);    // the ground and Nyrathe's body by the event state
void fly_and_fall(engine::World& world);          // the camera's flights and the hero's fall

struct VhoskarPlugin {
  void build(engine::App& app);
};

}  // namespace orv::vhoskar
