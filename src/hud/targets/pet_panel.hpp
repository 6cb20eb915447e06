#pragma once
// The corner panel of the hero's companions: the pet or mount in the pet slot, the Night Raven of
// an Ostrane hero and the hero's own summons, one frame per line with a name and a life bar, and
// above them a Lunethe's ammunition line. It also publishes where the raven's frame stands and
// where the panel ends.
#include "engine/core/app.hpp"
#include "hud/hud_types.hpp"
#include "hud/targets/summons.hpp"
#include "item_info/equipment.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::hud {

struct PetLine {
  std::string name;
  std::uint8_t value = 255;  // 255 a full bar
  friend bool operator==(const PetLine&, const PetLine&) = default;
};

struct PetPanel {
  std::optional<std::string> ammunition;  // the arrow line's text
  std::vector<PetLine> lines;
  std::size_t living_summons = 0;         // k: a Lunethe's summons with life left, the last lines
  friend bool operator==(const PetPanel&, const PetPanel&) = default;
};

// The pet's name by the index of its group-13 item; nothing for other kinds.
std::optional<std::string_view> pet_name(std::uint16_t index);

// The panel from the hero's class code, worn and bag items, summons and their known health.
PetPanel pet_panel_lines(std::uint32_t class_code, const item_info::Equipment& worn,
                         const std::map<std::uint8_t, items::Item>& bag, const Summon& summon, const TargetHealth& health);

// A name's width at font size 10 in canvas units, from the interface's Helvetica advance widths
// (a character outside the printable ASCII range counts as a digit).
float name_width(std::string_view name);

// Where the first frame stands, the panel's lower edge, and the raven's frame.
float pet_frames_top(const PetPanel& panel);
float pet_panel_edge(const PetPanel& panel);
RavenFrame raven_frame_of(const PetPanel& panel);

void update_pet_panel(engine::World& world);
void add_pet_panel_systems(engine::App& app);

}  // namespace orv::hud
