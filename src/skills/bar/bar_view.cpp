/*
 * Spawns the bar's nodes once at startup and afterwards updates them from Skills and Pets. The
 * nodes are found again through their marker components, so no entity ids are stored. hot_bar_view
 * and current_skill_icon each keep a snapshot of what they drew last and return early while it
 * still matches; a new input that affects the drawing has to join that snapshot or its changes
 * will not show. The PostUpdate systems run as a chain ahead of the HUD layout, because the
 * rectangles set here are what the layout needs.
 */
#include "skills/bar/bar_view.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/app.hpp"
#include "engine/core/commands.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "pet/pets.hpp"
#include "screen/screen.hpp"
#include "skills/bar/bar_layout.hpp"
#include "skills/bar/bar_nodes.hpp"
#include "skills/icons/icon_look.hpp"
#include "skills_core/icon_cells.hpp"
#include "skills/icons/slot_icons.hpp"
#include "skills/plugin_parts.hpp"

#include <algorithm>
#include <vector>

namespace orv::skills {
namespace {

constexpr std::string_view kPageBackdrop = "newui_menu02-03.OZJ";
constexpr std::string_view kSlotFrame = "newui_skillbox2.ozj";
constexpr std::string_view kNumbers = "newui_number1.OZT";

bool is_greyed(const Skills& skills, std::uint16_t skill) {
  return std::find(skills.greyed.begin(), skills.greyed.end(), skill) != skills.greyed.end();
}

engine::Node absolute_node(bool shown) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.display = shown ? engine::Display::Flex : engine::Display::None;
  return n;
}

// Shows the node at the rectangle, or hides it.
void place(engine::World& world, engine::Entity e, const std::optional<canvas::Virt>& rect) {
  // The node must carry an engine::Node, as the pointer is dereferenced directly. Working on a
  // copy keeps its other fields, and a hidden node keeps its last rectangle.
  engine::Node n = *world.get<engine::Node>(e);
  n.display = rect ? engine::Display::Flex : engine::Display::None;
  world.set_if_neq(e, n);
  if (rect) world.set_if_neq(e, *rect);
}

template <class Marker>
std::vector<std::pair<engine::Entity, Marker>> nodes_of(engine::World& world) {
  // The matches are collected first, so callers change components only after the query has
  // finished.
  std::vector<std::pair<engine::Entity, Marker>> out;
  for (auto [e, m] : world.query<const Marker>()) out.emplace_back(e, m);
  return out;
}

// The marker argument serves only to name the type; its value is not read. The first match is
// returned, which suits markers spawned once.
std::optional<engine::Entity> node_of(engine::World& world, auto marker) {
  for (auto [e, m] : world.query<const decltype(marker)>()) return e;
  return std::nullopt;
}

// What the bar view drew last.
struct BarDrawn {
  // False until the first pass, so that pass draws even if the state equals these defaults.
  bool drawn = false;
  HotSlots keys{};
  std::vector<std::uint16_t> greyed;
  std::optional<std::uint16_t> current;
  float slide = 0.0f;
  bool in_world = false;
};

struct BoxDrawn {
  std::optional<std::uint16_t> skill;
  bool greyed = false;
  bool in_world = false;
};

}  // namespace

// The slot itself is not changed when its skill is absent: a slot holding 121 shows nothing while
// the raven is away, unless that number is learned, and shows again when the raven returns.
std::optional<std::uint16_t> present_slot_skill(const Skills& skills, std::uint8_t slot) {
  if (slot >= skills.hot_slots.size() || !skills.hot_slots[slot]) return std::nullopt;
  const std::uint16_t s = *skills.hot_slots[slot];
  if (s >= 120 && s <= 123 && skills.raven_out) return s;
  for (const ListedSkill& l : skills.learned)
    if (l.skill == s) return s;
  return std::nullopt;
}

HotSlots shown_keys(const Skills& skills) {
  HotSlots keys{};
  for (std::uint8_t i = 0; i < keys.size(); ++i) keys[i] = present_slot_skill(skills, i);
  return keys;
}

std::optional<std::uint16_t> raven_command_shown(const pet::Pets* pets) {
  if (!pets || !pets->armed) return std::nullopt;
  // The cap keeps the result within 120..123: a pick of 7 gives 123.
  return static_cast<std::uint16_t>(120 + std::min<std::uint8_t>(pets->picked, 3));
}

void skill_bar_spawn(engine::World& world) {
  engine::Commands cmd = world.commands();
  const auto bar_node = [&](bool shown, canvas::Virt rect, std::int32_t z) {
    return cmd.spawn(absolute_node(shown), canvas::HudPart{}, canvas::OnBar{}, rect, engine::GlobalZIndex{z});
  };
  cmd.entity(spawn_icon_node(cmd, kBarZ)).insert(HotPage{});
  for (std::uint8_t i = 0; i < 10; ++i) {
    // At slide 0 the cut leaves slots 0..4 whole and slots 5..9 empty, so the second page's
    // buttons start hidden.
    const auto cut = slot_button_cut(i, 0.0f);
    bar_node(cut.has_value(), cut ? cut->rect : canvas::Virt{}, kBarZ + 1).insert(HotSlot{i}, engine::Button{});
  }
  for (std::uint8_t i = 0; i < 10; ++i) cmd.entity(spawn_icon_node(cmd, kBarZ + 2)).insert(HotIcon{i});
  bar_node(true, {386.0f, 431.0f, 418.0f, 469.0f}, kBarZ + 1).insert(CurrentBox{}, engine::Button{});
  cmd.entity(spawn_icon_node(cmd, kBarZ + 2)).insert(SkillIcon{}, kBoxIcon);
  // The shades lie over the icons, the frame and the key digits over everything of the bar.
  const engine::BackgroundColor shade{engine::Color::srgba_u8(0, 0, 0, 150)};
  // Eleven shades: -1 for the current-skill box, then one per slot. The signed counter is needed
  // for that first value.
  for (std::int16_t i = -1; i < 10; ++i) bar_node(false, {}, kBarZ + 3).insert(Cool{i}, shade);
  cmd.entity(spawn_icon_node(cmd, kBarZ + 4)).insert(HotBox{});
  for (std::uint8_t i = 0; i <= 10; ++i) {
    const canvas::Virt box_digit{407.8f, 457.0f, 416.2f, 468.2f};
    cmd.entity(spawn_icon_node(cmd, kBarZ + 5)).insert(HotDigit{i}, i == 10 ? box_digit : canvas::Virt{});
  }
  bar_node(false, {}, kGhostZ + 2).insert(SkillTip{});
  cmd.entity(spawn_icon_node(cmd, kGhostZ))
      .insert(Ghost{}, canvas::Virt{0.0f, 0.0f, kIconWidth, kIconHeight}, engine::Pickable::ignore(),
              engine::Outline{engine::Val::px(1), engine::Val::px(0), engine::Color::srgb_u8(255, 222, 120)});
}

void hot_bar_view(engine::World& world) {
  const Skills* skills = world.get_resource<Skills>();
  if (!skills) return;
  const HotSlots keys = shown_keys(*skills);
  BarDrawn& last = world.local<BarDrawn>();
  if (!last.drawn || keys != last.keys)
    ORV_LOG(info, "orv_client::skills", "skills: bar keys show {}", engine::debug_form(keys));
  const std::optional<std::uint16_t> raven = raven_command_shown(world.get_resource<pet::Pets>());
  // An armed raven command stands in for the current skill on screen only; pick_skill leaves the
  // stored skill as it was.
  const std::optional<std::uint16_t> current = raven ? raven : skills->current_skill;
  const float s = skills->page_slide;
  // Outside the world the bar is hidden: its buttons would catch the other screens' clicks.
  const bool in_world = canvas::in_world();
  // The keys are compared as shown, after absent skills are dropped, so learning or losing a
  // slotted skill or the raven leaving also causes a redraw. While the pages slide, each new slide
  // value does too.
  if (last.drawn && keys == last.keys && skills->greyed == last.greyed && current == last.current && s == last.slide &&
      in_world == last.in_world)
    return;
  last = {true, keys, skills->greyed, current, s, in_world};

  if (auto page = node_of(world, HotPage{})) {
    const auto cut = in_world ? page_backdrop_cut(s) : std::nullopt;
    // The rectangle and the picture share come from the same cut. Using one without the other
    // would squeeze the whole picture into the visible part.
    place(world, *page, cut ? std::optional(cut->rect) : std::nullopt);
    if (cut) show_picture_share(world, *page, kPageBackdrop, cut->u0, cut->u1);
  }
  for (auto [e, slot] : nodes_of<HotSlot>(world)) {
    const auto cut = in_world ? slot_button_cut(slot.slot, s) : std::nullopt;
    place(world, e, cut ? std::optional(cut->rect) : std::nullopt);
  }
  for (auto [e, icon] : nodes_of<HotIcon>(world)) {
    const std::optional<std::uint16_t> skill = icon.slot < keys.size() ? keys[icon.slot] : std::nullopt;
    // The keys already leave out absent skills, so such a slot keeps its button but shows no icon.
    const auto cut = in_world && skill ? slot_icon_cut(icon.slot, s) : std::nullopt;
    place(world, e, cut ? std::optional(cut->rect) : std::nullopt);
    if (cut) show_skill_icon(world, e, *skill, is_greyed(*skills, *skill), cut->u0, cut->u1);
  }
  if (auto frame = node_of(world, HotBox{})) {
    std::optional<BarCut> cut;
    // The test for a current skill is needed because two empty optionals compare equal: without it
    // the frame would settle on the first empty slot.
    if (in_world && current)
      for (std::uint8_t i = 0; i < keys.size(); ++i)
        if (keys[i] == current) {
          // The first matching slot wins, so a skill in slots 2 and 8 is framed at 2, in line with
          // page_follow_step, which also looks at the first page first.
          cut = slot_button_cut(i, s);
          break;
        }
    place(world, *frame, cut ? std::optional(cut->rect) : std::nullopt);
    if (cut) show_picture_share(world, *frame, kSlotFrame, cut->u0, cut->u1);
  }
  for (auto [e, digit] : nodes_of<HotDigit>(world)) {
    // The index test has to come first: index 10 exists among these nodes and would read past the
    // ten keys. A digit also needs its slot's icon to be visible.
    const bool icon_shown = digit.index < 5 && keys[digit.index] && slot_icon_cut(digit.index, s);
    const auto rect = in_world && icon_shown ? key_digit_rect(digit.index, s) : std::nullopt;
    place(world, e, rect);
    if (!rect) continue;
    // Slot 0 shows digit 1, which is texels 36 to 72 across in the number sheet.
    const auto number = static_cast<std::uint8_t>((digit.index + 1) % 10);
    const TexelRect t = digit_texels(number);
    show_picture(world, e, kNumbers, t.x0, t.y0, t.x1, t.y1);
  }
}

void current_skill_icon(engine::World& world) {
  const Skills* skills = world.get_resource<Skills>();
  if (!skills) return;
  const std::optional<std::uint16_t> raven = raven_command_shown(world.get_resource<pet::Pets>());
  const std::optional<std::uint16_t> skill = raven ? raven : skills->current_skill;
  const bool greyed = skill && is_greyed(*skills, *skill);
  const bool in_world = canvas::in_world();
  BoxDrawn& last = world.local<BoxDrawn>();
  // There is no drawn flag here, so a first pass with no skill outside the world counts as already
  // drawn.
  if (skill == last.skill && greyed == last.greyed && in_world == last.in_world) return;
  last = {skill, greyed, in_world};
  const auto icon = node_of(world, SkillIcon{});
  if (!icon) return;
  place(world, *icon, skill && in_world ? std::optional(kBoxIcon) : std::nullopt);
  if (!skill || !in_world) return;
  // The picture is the icon cache's entry for the current skill; without one the sheet could not
  // be loaded and the previous picture stays.
  const SlotIcons* icons = world.get_resource<SlotIcons>();
  // cache_skill_icons runs earlier in the same chain, so the entry is read after this frame's
  // caching. Moving this system ahead of it could show the picture of the skill before.
  const std::optional<SlotPicture> picture = icons ? icons->entries[kCurrentSkillEntry] : std::nullopt;
  if (picture) show_image(world, *icon, engine::ImageNode{.image = picture->image, .rect = picture->rect});
}

void add_bar_display(engine::App& app) {
  app.add_systems(engine::Startup, skill_bar_spawn);
  // After this frame's input, casts and page slide; before the HUD lays the nodes out.
  app.add_systems(engine::PostUpdate,
                  {hot_bar_view, cache_skill_icons, current_skill_icon, cooldown_view})
      .chain()
      .before(canvas::HudLayout);
  // Naming the chain's first system puts the greying ahead of all four. It runs only in the World
  // state, whereas the chain has no such condition: hot_bar_view must still run after leaving the
  // world in order to hide the bar.
  app.add_systems(engine::PostUpdate, skill_greying)
      .before(hot_bar_view)
      .run_if(engine::in_state(screen::Screen::World));
}

}  // namespace orv::skills
