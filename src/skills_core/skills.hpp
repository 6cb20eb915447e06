#pragma once
// The skills module's state: the skill table's records, the learned skills and the current skill,
// the bar's ten slots and the server's key configuration. Casting and the skill bar join this.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::skills {

// One skill number's row of the skill table.
struct SkillRecord {
  std::string name;
  std::uint16_t figure = 0;  // the skill's own damage, as the tooltip and the pet window read it
  std::uint32_t distance = 0;     // range in tiles
  std::uint32_t delay_ms = 0;     // cooldown after a cast (0 = none)
  std::uint32_t energy_base = 0;  // base of the energy requirement
  std::uint16_t level = 0;        // level factor of the energy requirement
  std::uint16_t damage = 0;       // same value as `figure`
  std::uint16_t mana = 0;
  std::uint16_t ability = 0;      // ability-gauge cost (0 = none)
  std::uint16_t command = 0;      // command requirement (0 = none)
  std::uint8_t use_type = 0;      // 1 and 3 mark a buff
};

// The skill table read once at start-up, indexed by skill number; read-only afterwards.
struct SkillTable {
  std::vector<SkillRecord> records;
};

// A raven order the skill bar leaves for the pet module, which takes it out when it reads it.
struct RavenOrder {
  std::uint8_t command = 0;
  bool has_target = false;
  std::uint16_t target = 0;
};

// One entry of the server's learned-skill list.
struct ListedSkill {
  std::uint8_t index = 0;  // the server's list index
  std::uint16_t skill = 0;
  bool operator==(const ListedSkill&) const = default;
};

// What a cast request aims at. The kind names are the texts the log lines print.
enum class AimKind : std::uint16_t { Monster = 0, Player = 1, Me = 2, Ground = 3 };

struct CastAim {
  AimKind kind = AimKind::Me;
  std::uint16_t index = 0;    // network index for Monster and Player
  std::int32_t x = 0, y = 0;  // tile for Ground
  bool operator==(const CastAim&) const = default;
};

// A skill the input systems bound to an aim; cast instead of the current skill for that aim.
struct PendingCast {
  std::uint16_t skill = 0;
  CastAim aim;
};

// A cast refused for want of mana, waiting for a potion or regeneration to cover it.
struct ManaWait {
  std::optional<std::uint16_t> current_skill;  // the current skill when the wait began
  CastAim aim;
  double deadline = 0.0;
  std::uint16_t skill = 0;
};

// What the touch controls aim with: a ground point, a direction, or nothing.
struct TouchAim {
  std::uint8_t mode = 2;  // 0 ground point, 1 direction, 2 none
  float reach = 0.0f;     // tiles
  std::array<float, 2> point{};
  std::array<float, 2> direction{};
  std::uint16_t skill = 0;
};

// What a press on the skill bar or the skill list is on.
struct PressTarget {
  enum class Kind : std::uint8_t { Listed, Slot, Box } kind = Kind::Box;
  std::uint16_t number = 0;  // the listed skill or command (raven command c is 120 + c), or the slot
  bool operator==(const PressTarget&) const = default;
};

// A press in progress on the bar or the list.
struct HotPress {
  PressTarget target;
  std::uint64_t pointer = ~std::uint64_t{0};  // the touch id; all ones for the mouse
  std::array<float, 2> pressed_at{};          // window position, logical pixels
  std::array<float, 2> last_at{};
  double pressed_time = 0.0;
  bool dragging = false;  // moved more than 8 logical pixels from the press
};

struct CanvasRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  bool operator==(const CanvasRect&) const = default;
};

using HotSlots = std::array<std::optional<std::uint16_t>, 10>;

// What the bar's page follow last looked at.
struct PageSeen {
  HotSlots slots{};
  std::optional<std::uint16_t> current_skill;
  std::size_t learned_count = 0;
  bool operator==(const PageSeen&) const = default;
};

struct Skills {
  std::vector<SkillRecord> records;  // by skill number; a copy of SkillTable for older readers
  // A raven order the bar's touch quick slots leave; the pet module sends it and empties the slot.
  std::optional<RavenOrder> pending_raven;

  // The learned skills and the current skill.
  std::vector<ListedSkill> server_list;  // as the server sent it, in list-index order
  std::vector<ListedSkill> learned;      // the server list without the skills whose content is off
  std::optional<std::uint16_t> current_skill;
  std::vector<std::uint16_t> greyed;  // learned skills that cannot be cast now
  bool raven_out = false;             // raven commands 120..123 count as present

  // The skill bar and the key configuration the server stores.
  HotSlots hot_slots{};  // slot i belongs to digit key (i + 1) mod 10
  std::uint8_t hot_page = 0;  // page p shows slots 5p .. 5p + 4
  float page_slide = 0.0f;    // the drawn page position, moving toward hot_page
  std::optional<PageSeen> page_seen;
  bool list_open = false;
  std::optional<CanvasRect> list_rect;  // the open skill list's area, canvas units
  std::optional<HotPress> hot_press;
  std::optional<std::uint16_t> main_skill;       // from the key configuration
  std::optional<std::uint16_t> sent_main_skill;  // as last received from or sent to the server
  std::optional<std::uint16_t> seen_current_skill;
  std::optional<HotSlots> sent_slots;  // none until the server's copy arrives
  std::optional<double> key_save_due;  // clock time at which a main-skill change is sent
  std::optional<std::array<std::uint8_t, 30>> server_key_body;

  // The cast flow. Clock times are the engine clock's elapsed seconds.
  std::optional<CastAim> request;  // this frame's request; consumed by the cast system
  std::optional<PendingCast> pending;
  std::map<std::uint16_t, double> cooldowns;  // skill -> time its cooldown ends
  std::optional<ManaWait> mana_wait;
  std::optional<double> teleport_at;  // time of the last Teleport cast
  std::optional<double> last_cast_at;
  std::optional<std::array<float, 2>> ground_point;  // exact world point of a Ground aim (touch)
  std::optional<std::array<float, 2>> aim_dir;       // touch aim direction for the next cast
  std::optional<std::uint16_t> auto_attack;          // index the right button keeps casting on
  double sliding_until = 0.0;  // a server push lets a cast go off at any distance until then
  double safe_notice_at = -1.0e9;
  bool nova_charging = false;
  bool nova_by_slot = false;
  // The touch controls' release request for a running charge; nothing here lets a charge go by it
  // (only the server's release, the hero's death or the mouse's release end one).
  std::optional<std::uint16_t> nova_release;
  std::optional<std::pair<std::uint16_t, double>> picked_player;  // index and the time it was picked
  TouchAim touch_aim;
};

}  // namespace orv::skills
