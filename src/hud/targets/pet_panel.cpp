/*
 * Shows the hero's companions and ammunition as a column of small framed bars. pet_panel_lines
 * works out the content from equipment, bag, summons and health without touching the world, and
 * the geometry helpers derive positions from that result. update_pet_panel runs them when an input
 * changed, then writes the outcome into the existing frame and arrow nodes, the shared panel edge
 * and RavenFrame.
 */
#include "hud/targets/pet_panel.hpp"

#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud/bar/bar_parts.hpp"
#include "hud/log_target.hpp"
#include "hud_core/pet_panel_edge.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "screen/screen.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace orv::hud {
namespace {

constexpr std::uint32_t kLunethe = 3, kOstrane = 5;
constexpr std::string_view kNightRaven = "Night Raven";
// Canvas units: a full bar covers 49 of the frame's 57.
constexpr float kFrameWidth = 57.0f, kBarWidth = 49.0f;

// Both ends of each range are included, so {17, 17} matches the single index 17.
bool pet_in(std::uint16_t v, std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> ranges) {
  for (auto [lo, hi] : ranges)
    if (v >= lo && v <= hi) return true;
  return false;
}

// An empty slot matches nothing, so callers may read the item once this returns true.
bool is_kind(const std::optional<items::Item>& item, std::uint8_t group, std::uint16_t index) {
  return item && item->group == group && item->index == index;
}

std::string pet_lines_text(const std::vector<PetLine>& lines) {
  std::vector<std::string> parts;
  for (const PetLine& l : lines) parts.push_back(fmt::format("({:?}, {})", l.name, l.value));
  return fmt::format("[{}]", fmt::join(parts, ", "));
}

}  // namespace

std::optional<std::string_view> pet_name(std::uint16_t index) {
  switch (index) {
    case 0: return "Voravaze Zuzav";
    case 1: return "Imp";
    case 2: return "Selkirra";
    case 3: return "Pothrak";
    case 4: return "Zavu Rizer";
    case 37: return "Stormwolf";
    default: return std::nullopt;
  }
}

float name_width(std::string_view name) { return canvas::text_width(name, canvas::WrapFont::Regular); }

// Lines go in a fixed order: worn pet, raven, summons. update_pet_panel relies on the summons
// being last when it picks the look of each frame.
PetPanel pet_panel_lines(std::uint32_t class_code, const item_info::Equipment& worn,
                         const std::map<std::uint8_t, items::Item>& bag, const Summon& summon, const TargetHealth& health) {
  PetPanel panel;
  if (class_code == kLunethe) {
    // Each weapon is paired with the ammunition index it uses and the other hand's slot: a match
    // in worn[1] looks for index 15 in worn[0], and one in worn[0] looks for index 7 in worn[1].
    std::optional<std::pair<std::uint16_t, std::size_t>> kind;  // (index of the group-4 kind, its slot)
    const auto& left = worn[1];
    const auto& right = worn[0];
    if (left && left->group == 4 && pet_in(left->index, {{0, 6}, {17, 17}, {20, 24}})) kind = {{15, 0}};
    else if (right && right->group == 4 && pet_in(right->index, {{8, 14}, {16, 16}, {18, 19}})) kind = {{7, 1}};
    if (kind) {
      const auto [index, slot] = *kind;
      const std::uint32_t held = is_kind(worn[slot], 4, index) ? worn[slot]->durability : 0;
      // Counts the stacks in bag slots 12 to 203, not the pieces in them: 120 in hand and two
      // stacks in the bag fill the text with 120 and 2. With both at zero there is no ammunition
      // line.
      std::uint32_t stacks = 0;
      for (const auto& [bag_slot, item] : bag)
        if (bag_slot >= 12 && bag_slot <= 203 && item.group == 4 && item.index == index) ++stacks;
      if (held != 0 || stacks != 0) panel.ammunition = item_info::game_text_fmt(index == 15 ? 351 : 352, {held, stacks});
    }
  }
  // A group 13 item that pet_name does not know adds no line. Durability goes straight in as the
  // bar value, where 255 is full.
  if (const auto& pet = worn[item_info::slot::kPet]; pet && pet->group == 13)
    if (const auto name = pet_name(pet->index)) panel.lines.push_back({std::string(*name), pet->durability});
  if (class_code == kOstrane && is_kind(worn[1], 13, 5)) panel.lines.push_back({std::string(kNightRaven), worn[1]->durability});
  for (const SummonEntry& s : summon.entries) {
    // A summon with no health entry yet is drawn with a full bar.
    std::uint8_t v = 255;
    if (const auto it = health.health.find(s.id); it != health.health.end())
      v = static_cast<std::uint8_t>(std::min<std::uint32_t>(it->second, 250) * 255 / 250);
    panel.lines.push_back({s.name, v});
    if (class_code == kLunethe && v != 0) ++panel.living_summons;
  }
  return panel;
}

// The ammunition line takes 15 units above the frames, moving them from 26 down to 41.
float pet_frames_top(const PetPanel& panel) { return panel.ammunition ? 41.0f : 26.0f; }

// Equals the bottom of the last frame: frames are 23 high and 24 apart, so two without ammunition
// end at 26 + 48 - 1 = 73.
float pet_panel_edge(const PetPanel& panel) {
  if (panel.lines.empty()) return panel.ammunition ? 39.0f : 25.0f;
  return pet_frames_top(panel) + 24.0f * static_cast<float>(panel.lines.size()) - 1.0f;
}

// Finds the raven by its name and repeats the placement used in fill_frame, so both must change
// together. As second line without ammunition it spans 50 to 73. No raven gives a default
// RavenFrame.
RavenFrame raven_frame_of(const PetPanel& panel) {
  const float y0 = pet_frames_top(panel);
  for (std::size_t i = 0; i < panel.lines.size(); ++i)
    if (panel.lines[i].name == kNightRaven) {
      const float top = y0 + 24.0f * static_cast<float>(i);
      return {true, 2.0f, top, 59.0f, top + 23.0f};
    }
  return {};
}

namespace {

struct PetPanelMemory {
  bool ran = false;
  std::vector<PetLine> logged;
};

// Looks through the read-only access first, so a node that already has this display is not opened
// for writing.
void pet_set_display(engine::World& world, engine::Entity e, engine::Display d) {
  if (const engine::Node* n = world.get<engine::Node>(e); n && n->display != d) world.get_mut<engine::Node>(e)->display = d;
}

void pet_set_text(engine::World& world, engine::Entity e, const std::string& text) {
  if (const auto* t = world.get<engine::Text>(e); t && t->text != text) world.get_mut<engine::Text>(e)->text = text;
}

// Returns a copy, so callers can change components while they walk the children.
std::vector<engine::Entity> pet_children(engine::World& world, engine::Entity e) {
  const engine::Children* c = world.get<engine::Children>(e);
  return c ? std::vector<engine::Entity>(c->begin(), c->end()) : std::vector<engine::Entity>{};
}

void fill_frame(engine::World& world, engine::Entity frame, const PetLine& line, bool summon_look, float top) {
  world.set_if_neq(frame, canvas::Virt{2.0f, top, 59.0f, top + 23.0f});
  // Shrinks a name to fit 51 units and never enlarges it: a width of 68 gives 0.75. The lower
  // bound avoids dividing by zero for an empty name.
  world.set_if_neq(frame, canvas::FontScale{std::min(1.0f, 51.0f / std::max(name_width(line.name), 0.001f))});
  // A value of 255 gives 49 units, about 86% of the frame's width; 127 gives about 24.4 units.
  const float bar_units = static_cast<float>(line.value) * kBarWidth / 255.0f;
  for (engine::Entity child : pet_children(world, frame)) {
    if (world.has<PetTrack>(child)) {
      // Summons are drawn with flat colours and their bar image made transparent; the other lines
      // do the reverse and show the image.
      world.set_if_neq(child, engine::BackgroundColor{summon_look ? engine::Color::linear_rgba(6.0f / 255.0f, 12.0f / 255.0f, 40.0f / 255.0f, 1.0f)
                                                                  : engine::colors::transparent});
    } else if (world.has<PetBar>(child)) {
      const engine::Val width = engine::Val::percent(bar_units / kFrameWidth * 100.0f);
      if (world.get<engine::Node>(child)->width != width) world.get_mut<engine::Node>(child)->width = width;
      world.set_if_neq(child, engine::BackgroundColor{summon_look ? engine::Color::linear_rgba(40.0f / 255.0f, 110.0f / 255.0f, 230.0f / 255.0f, 1.0f)
                                                                  : engine::colors::transparent});
      if (const auto* image = world.get<engine::ImageNode>(child)) {
        engine::ImageNode next = *image;
        // Crops the source at three image pixels per unit, 147 wide when full, so a shorter bar
        // shows a cut picture and not a squeezed one.
        next.rect = engine::ImageRect{{0.0f, 0.0f}, {bar_units * 3.0f, 9.0f}};
        next.color = summon_look ? engine::colors::transparent : engine::colors::white;
        world.set_if_neq(child, next);
      }
    } else if (world.has<engine::Text>(child)) {
      pet_set_text(world, child, line.name);
    }
  }
}

}  // namespace

void update_pet_panel(engine::World& world) {
  PetPanelMemory& memory = world.local<PetPanelMemory>();
  const Summon* summon = world.get_resource<Summon>();
  // Health changes count just while there are summons, since no other line reads them. The first
  // run passes whatever has changed, so the nodes get their initial state.
  const bool changed = !memory.ran || world.resource_changed<canvas::Stats>() ||
                       world.resource_changed<inventory::Inventory>() || world.resource_changed<Summon>() ||
                       (summon && !summon->entries.empty() && world.resource_changed<TargetHealth>());
  if (!changed) return;
  memory.ran = true;

  static const Summon kNoSummons{};
  static const TargetHealth kNoHealth{};
  static const inventory::Inventory kNoInventory{};
  const canvas::Stats* stats = world.get_resource<canvas::Stats>();
  const inventory::Inventory* inv = world.get_resource<inventory::Inventory>();
  const TargetHealth* health = world.get_resource<TargetHealth>();
  const inventory::Inventory& carried = inv ? *inv : kNoInventory;
  const PetPanel panel = pet_panel_lines(stats ? stats->class_code : 0, inventory::worn_equipment(carried),
                                         carried.items, summon ? *summon : kNoSummons,
                                         health ? *health : kNoHealth);
  const std::size_t n = panel.lines.size(), k = panel.living_summons;
  const float y0 = pet_frames_top(panel);
  set_pet_panel_bottom(pet_panel_edge(panel));
  // Reads RavenFrame without a null check, so the resource must exist before this runs;
  // add_pet_panel_systems creates it. It is written when the value differs.
  if (const RavenFrame raven = raven_frame_of(panel); world.resource<RavenFrame>() != raven) world.resource_mut<RavenFrame>() = raven;

  // Entities are gathered before any are changed, so the query is finished by the time components
  // are written.
  std::vector<std::pair<engine::Entity, std::uint8_t>> frames;
  for (auto [e, frame] : world.query<const PetFrame>()) frames.emplace_back(e, frame.index);
  for (auto [e, i] : frames) {
    // Frames beyond the last line are hidden, not removed, and come back when the list grows.
    if (i >= n) {
      pet_set_display(world, e, engine::Display::None);
      continue;
    }
    pet_set_display(world, e, engine::Display::Flex);
    // The last k lines get the summon look: with n = 3 and k = 2, i = 0 gives 2 and fails, while 1
    // and 2 pass.
    fill_frame(world, e, panel.lines[i], i + k >= n && k > 0, y0 + 24.0f * static_cast<float>(i));
  }

  if (panel.lines != memory.logged) {
    ORV_LOG(info, kLog, "hud: pet lines {}", pet_lines_text(panel.lines));
    memory.logged = panel.lines;
  }
  // Without ammunition the line is hidden and its text emptied as well.
  const std::string arrow = panel.ammunition.value_or("");
  std::vector<engine::Entity> arrows;
  for (auto [e] : world.query<>(engine::With<ArrowLine>{})) arrows.push_back(e);
  for (engine::Entity e : arrows) {
    pet_set_display(world, e, panel.ammunition ? engine::Display::Flex : engine::Display::None);
    for (engine::Entity child : pet_children(world, e)) {
      const engine::Text* text = world.get<engine::Text>(child);
      if (!text || text->text == arrow) continue;
      ORV_LOG(info, kLog, "hud: arrow line {}", arrow);
      world.get_mut<engine::Text>(child)->text = arrow;
    }
  }
}

// Limited to the Playing screen, so nodes and panel edge keep their last values on other screens
// as far as this system goes.
void add_pet_panel_systems(engine::App& app) {
  app.init_resource<RavenFrame>();
  app.init_resource<Summon>();
  app.add_systems(engine::Update, update_pet_panel).run_if(engine::in_state(screen::Screen::Playing));
}

}  // namespace orv::hud
