/*
 * Runs the skill list as one system that reads presses, updates the shared Skills resource and
 * redraws from it. Its steps are ordered: raven state, opening and closing, then picks, so the
 * list built at the end reflects this frame's input. list_layout_for chooses the arrangement,
 * list_entries turns skills and raven commands into placed entries, and spawn_list_entry makes
 * their nodes. ListWindowState keeps the key of the last build; an equal key ends the run early, a
 * different one replaces the nodes.
 */
#include "skills/list/list_window.hpp"

#include "assets/asset_context.hpp"
#include "assets/shading/textures.hpp"
#include "canvas/canvas.hpp"
#include "chat/covered_areas.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "paths/folders.hpp"
#include "pet/pets.hpp"
#include "skills/bar/bar_layout.hpp"
#include "skills/bar/bar_nodes.hpp"
#include "skills/bar/bar_rules.hpp"
#include "skills/bar/touch_buttons.hpp"
#include "skills/plugin_parts.hpp"
#include "skills_core/icon_cells.hpp"
#include "touch_core/touch.hpp"
#include "ui/art.hpp"
#include "ui/missing_art.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace orv::skills {
namespace {

constexpr const char* kListLog = "orv_client::skills";
constexpr std::string_view kListFrame = "newui_skillbox.OZJ";
constexpr std::string_view kListFrameLit = "newui_skillbox2.ozj";
// An entry's parts are separate nodes, not children of its frame, so these indices alone stack
// them: frame, icon, digit, then the shade on top.
constexpr std::int32_t kListFrameZ = 210, kListIconZ = 211, kListDigitZ = 212, kListShadeZ = 213;

constexpr const char* kListRavenNames[4] = {"Basic", "Random", "WithOwner", "Target"};

// Smoothstep from 0 to 1, with 0.5 staying at 0.5. NaN is caught first because clamp would let it
// through.
float list_slide_eased(float u) {
  u = std::isnan(u) ? 0.0f : std::clamp(u, 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

bool list_holds(const std::vector<std::uint16_t>& list, std::uint16_t n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

// The first slot holding the skill wins. Index 0 gives digit 1 and index 9 gives 0, in the order
// of a keyboard's number row.
std::optional<std::uint8_t> list_key_digit(const HotSlots& slots, std::uint16_t skill) {
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i] == skill) return static_cast<std::uint8_t>((i + 1) % 10);
  return std::nullopt;
}

// What the system remembers between frames.
// Everything the built list depends on; a change of any of it rebuilds the list.
struct ListBuildKey {
  bool open = false;
  std::vector<ListedSkill> learned;
  std::optional<std::uint16_t> current_skill;
  HotSlots slots{};
  std::vector<std::uint16_t> greyed;
  bool raven_out = false;
  bool raven_on = false;
  std::uint8_t raven_command = 0;
  float window_w = 0.0f, window_h = 0.0f;
  std::vector<ListEntry> entries;  // the places, which follow the layout
  bool operator==(const ListBuildKey&) const = default;
};

// `seen_open` is the last open state this system has dealt with, and `changed_at` the time it
// changed. The start value lies far in the past so that the phone's press delay is not running at
// launch. An empty `built` equals no key, which forces the first build.
struct ListWindowState {
  bool seen_open = false;
  double changed_at = -1.0e9;
  std::optional<ListBuildKey> built;
};

// An interface picture, whole or cut to a rectangle of its texels as held (three a canvas unit).
struct ListPicture {
  engine::Handle<engine::Image> image;
  engine::ImageRect rect;
};

// Gives nothing when the file is absent, no asset context is to be had, or loading fails. An empty
// texture is refused too, since its size is divided by below.
std::optional<ListPicture> list_picture(engine::World& world, std::string_view file, std::optional<TexelRect> cut) {
  if (!assets::interface_file_exists(file)) return std::nullopt;
  auto ctx = assets::asset_context(world, "skill_list_window");
  if (!ctx) return std::nullopt;
  auto tex = assets::load_texture(*ctx, paths::data_dir() / "Interface" / std::string(file), false);
  if (!tex || tex->width == 0 || tex->height == 0) return std::nullopt;
  const engine::Image* image = ctx->images.get(tex->image);
  const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
  // A picture too large to enlarge is held as read: the cut shrinks with it.
  const float sx = image ? static_cast<float>(image->width()) / w / ui::kTexelsPerUnit : 1.0f;
  const float sy = image ? static_cast<float>(image->height()) / h / ui::kTexelsPerUnit : 1.0f;
  // The cut is given in enlarged texels. A 256-wide file held at 256 instead of 768 has sx 1/3, so
  // a cut from 0 to 180 becomes 0 to 60.
  const TexelRect t = cut.value_or(TexelRect{0.0f, 0.0f, ui::kTexelsPerUnit * w, ui::kTexelsPerUnit * h});
  return ListPicture{tex->image, engine::ImageRect{{t.x0 * sx, t.y0 * sy}, {t.x1 * sx, t.y1 * sy}}};
}

engine::Node list_node() {
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  return node;
}

// Spawns the nodes of one entry at places worked out from its rectangle and scale. Each node
// carries ListPart, by which the next rebuild finds and despawns it; a node added here without
// that marker would outlive the list.
void spawn_list_entry(engine::World& world, engine::Commands& cmd, const ListEntry& e) {
  const float x = e.rect.x, y = e.rect.y, k = e.k;
  const canvas::Virt frame_rect = canvas::Virt::from_rect(x, y, e.rect.w, e.rect.h);
  engine::Node frame_node = list_node();
  auto entry = cmd.spawn(frame_node, frame_rect, engine::Button{}, canvas::HudPart{}, canvas::OnBar{},
                         canvas::ListPart{}, engine::GlobalZIndex{kListFrameZ});
  // The marker decides which press query in skill_list_window finds the entry. Commands are
  // numbered from 120, so 122 goes back to command 2.
  if (e.command) entry.insert(ListedCommand{static_cast<std::uint8_t>(e.number - 120)});
  else entry.insert(ListedButton{e.number});
  const std::string_view frame_file = e.highlighted ? kListFrameLit : kListFrame;
  // Without the frame picture the entry is a button's plain box (ui/missing_art.hpp), the current
  // skill's held lit.
  if (auto pic = list_picture(world, frame_file, std::nullopt))
    entry.insert(engine::ImageNode{.image = pic->image, .rect = pic->rect});
  else
    ui::stand_in_button(cmd, entry.id(), {}, e.rect.w, e.highlighted ? ui::kHeldStandInLook : ui::kStandInLook);

  // The icon; without its sheet the entry shows its frame empty.
  const canvas::Virt icon_rect = canvas::Virt::from_rect(x + 6.0f * k, y + 6.0f * k, 20.0f * k, 28.0f * k);
  const IconCell cell = skill_icon_cell(e.number, e.greyed);
  if (const auto pic = list_picture(world, cell.file, cell_texels(cell)))
    cmd.spawn(list_node(), icon_rect, canvas::HudPart{}, canvas::OnBar{}, canvas::ListPart{}, engine::GlobalZIndex{kListIconZ},
              engine::ImageNode{.image = pic->image, .rect = pic->rect});

  if (e.digit) {
    // Just the 6-unit inset follows the entry scale; the digit's further offset and its size are
    // fixed canvas units.
    const canvas::Virt digit_rect = canvas::Virt::from_rect(x + 6.0f * k + 15.8f, y + 6.0f * k + 20.0f, 8.4f, 11.2f);
    // The digit as the bar and the readouts cut it.
    if (auto sheet = list_picture(world, "newui_number1.OZT", digit_texels(*e.digit)))
      cmd.spawn(list_node(), digit_rect, canvas::HudPart{}, canvas::OnBar{}, canvas::ListPart{}, engine::GlobalZIndex{kListDigitZ},
                engine::ImageNode{.image = sheet->image, .rect = sheet->rect});
  }

  // The cooldown shade, placed and shown by the cooldown view.
  if (!e.command) {
    // Covers the same rectangle as the icon and starts hidden. It carries the skill's number in
    // ListedButton but has no Button of its own; the frame is the part made to be pressed.
    engine::Node shade = list_node();
    shade.display = engine::Display::None;
    cmd.spawn(shade, icon_rect, engine::BackgroundColor{engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 0.6f)},
              Cool{-2, x + 6.0f * k, y + 6.0f * k, k}, ListedButton{e.number}, canvas::HudPart{}, canvas::OnBar{},
              canvas::ListPart{}, engine::GlobalZIndex{kListShadeZ});
  }
}

}  // namespace

ListLayout list_layout_for(const ui::WindowMetrics& window, const ui::PlacementEnv& env) {
  ListLayout out;
  out.bottom = ui::bottom_bar_offset(window, env);
  out.phone = ui::place_for_phone(window, env);
  const float h = ui::usable_height(window, env);
  // A phone with 460 or more of usable height gets the desktop places, and its grid stays at zero
  // because the function returns before filling it.
  out.small_phone = ui::phone_arrangement(window, env) && h < 460.0f;
  if (!out.small_phone) return out;
  // The scale is 1 at a height of 402 and stops falling at 0.85, reached near 342. Heights here
  // are below 460, so it stays under 1.15.
  const float s = std::clamp(h / 402.0f, 0.85f, 1.6f);
  const ui::Margins inset = ui::inset_offset(env);
  const chat::CoveredRects covered = chat::covered_rects(window, env);
  // The left bound clears both the window inset and the chat key by 4 pixels, whichever reaches
  // further in. The right bound stops 8 pixels short of a touch button's edge, with 27 scaled by
  // the same factor.
  out.grid.left = std::max(inset.left + 4.0f, covered.chat_key.x1 + 4.0f);
  out.grid.right = touch_button_rect(1, 0, touch_layout(window, env))[0] - 27.0f * s - 8.0f;
  // The centre does not glide with the bar: it switches at half the slide. Once it equals the
  // right bound, each row fills from its right end leftward.
  out.grid.centre = list_slide_eased(env.bar_slide) < 0.5f ? out.phone.x + 402.0f * out.phone.scale : out.grid.right;
  return out;
}

// Learned skills come first and the raven's commands after them. The placing code below relies on
// that order: everything from `skill_count` on is a command.
std::vector<ListEntry> list_entries(const Skills& skills, RavenMode raven, const ListLayout& layout) {
  std::vector<ListEntry> entries;
  for (const ListedSkill& l : skills.learned) {
    ListEntry e;
    e.number = l.skill;
    // While the raven's command mode is on no skill is lit, so the highlight marks either the
    // current skill or the chosen command.
    e.highlighted = !raven.on && skills.current_skill == l.skill;
    e.greyed = list_holds(skills.greyed, l.skill);
    e.digit = list_key_digit(skills.hot_slots, l.skill);
    entries.push_back(e);
  }
  const std::size_t skill_count = entries.size();
  if (skills.raven_out) {
    for (std::uint8_t c = 0; c < 4; ++c) {
      ListEntry e;
      e.command = true;
      e.number = static_cast<std::uint16_t>(120 + c);
      e.highlighted = raven.on && raven.command == c;
      entries.push_back(e);
    }
  }
  if (!layout.small_phone) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Commands restart at 0 in their own row, however many skills precede them. With 5 skills,
      // entry 6 is command 1 and goes to x 385 in the second row.
      const EntryPlace p = i < skill_count ? desktop_entry_place(i)
                                           : desktop_command_place(static_cast<std::uint8_t>(i - skill_count));
      entries[i].rect = {p.x, p.y, kEntryWidth, kEntryHeight};
      entries[i].k = 1.0f;
    }
    return entries;
  }
  // The small phone's grid in window pixels, taken into the bottom bar's canvas units.
  const std::vector<GridCell> cells = phone_grid_cells(entries.size(), layout.grid);
  const ui::CanvasPlacement& b = layout.bottom;
  const float k = phone_entry_scale(b.scale);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const float px = cells[i].x;
    // Rows stack upward by 56 pixels, the 52-pixel entry and a gap of 4. At phone scale 1 and
    // offset 0, row 0 lies at y 373 and row 1 at 317.
    const float py = 431.0f * layout.phone.scale + layout.phone.y - 58.0f - 56.0f * static_cast<float>(cells[i].row);
    // The nodes are placed in the bottom bar's canvas, so its offset is removed and its scale
    // divided out. At scale 1.375 and offset 0, pixel 55 becomes 40 and the 44-pixel width becomes
    // 32.
    entries[i].rect = {(px - b.x) / b.scale, (py - b.y) / b.scale, kPhoneEntryWidth / b.scale,
                       kPhoneEntryHeight / b.scale};
    entries[i].k = k;
  }
  return entries;
}

CanvasRect entries_union(const std::vector<ListEntry>& entries) {
  // No entries: a rectangle of negative size, which no point lies in.
  if (entries.empty()) return {0.0f, 0.0f, -1.0f, -1.0f};
  // Starting from the first entry keeps the origin out of the union. Entries at x 353 and 385,
  // each 32 wide, give x 353 and width 64.
  float x0 = entries[0].rect.x, y0 = entries[0].rect.y;
  float x1 = x0 + entries[0].rect.w, y1 = y0 + entries[0].rect.h;
  for (const ListEntry& e : entries) {
    x0 = std::min(x0, e.rect.x);
    y0 = std::min(y0, e.rect.y);
    x1 = std::max(x1, e.rect.x + e.rect.w);
    y1 = std::max(y1, e.rect.y + e.rect.h);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void skill_list_window(engine::World& world) {
  Skills* skills_res = world.get_resource_mut<Skills>();
  if (!skills_res) return;
  Skills& skills = *skills_res;
  pet::Pets* pets = world.get_resource_mut<pet::Pets>();
  ListWindowState& state = world.local<ListWindowState>();
  const double now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs_f64 : 0.0;
  const auto window = ui::primary_window_metrics(world);
  const ui::PlacementEnv env = ui::placement_env();

  // 1. The raven's commands count while the raven is worn.
  const bool raven_out = pet::raven_worn(pet::worn_equipment(world));
  if (skills.raven_out != raven_out) skills.raven_out = raven_out;

  // 2. Opening and closing.
  if (skills.list_open != state.seen_open) {
    state.seen_open = skills.list_open;
    state.changed_at = now;
  }
  const bool phone = window && ui::phone_arrangement(*window, env);
  bool presses_ignored = false;
  if (phone) {
    // For 0.3 seconds after the list opens or closes, presses are dropped, so the touch that
    // toggled it cannot also pick the entry appearing under the finger.
    presses_ignored = now - state.changed_at < 0.3;
  } else {
    // Presses are gathered into one flag first, so several pressed boxes in a frame toggle the
    // list once instead of cancelling out.
    bool box_pressed = false;
    for (auto [e, interaction] : world.query<const engine::Interaction>(engine::With<CurrentBox>{},
                                                                        engine::Changed<engine::Interaction>{}))
      if (interaction == engine::Interaction::Pressed) box_pressed = true;
    if (box_pressed) {
      skills.list_open = !skills.list_open;
      // Recording the new state here keeps the next run from taking this toggle for an outside
      // change and stamping it again.
      state.seen_open = skills.list_open;
      state.changed_at = now;
    }
  }

  // 3. A press on an entry.
  if (!presses_ignored) {
    // One press is handled per run: the first skill found wins, and commands are looked at when no
    // skill was pressed.
    std::optional<std::uint16_t> listed;
    std::optional<std::uint8_t> command;
    for (auto [e, interaction, button] : world.query<const engine::Interaction, const ListedButton>(
             engine::Changed<engine::Interaction>{}))
      if (!listed && interaction == engine::Interaction::Pressed) listed = button.skill;
    if (!listed)
      for (auto [e, interaction, button] : world.query<const engine::Interaction, const ListedCommand>(
               engine::Changed<engine::Interaction>{}))
        if (!command && interaction == engine::Interaction::Pressed) command = button.command;
    // A choice of 0 to 2 sends the pick to that touch quick slot and leaves the current skill
    // alone. Any higher value means a pick for the current-skill box.
    const std::uint8_t k = touch::quick_slot_choice();
    if (listed) {
      if (k <= 2) {
        skills.hot_slots[kQuickSlotBase + k] = *listed;
        ORV_LOG(info, kListLog, "skills: listed skill {} onto cluster slot {} (touch)", *listed, k);
      } else {
        skills.current_skill = *listed;
        // Choosing a skill ends the raven's command mode; otherwise list_entries would keep the
        // command lit instead of the skill.
        if (pets) pets->armed = false;
        ORV_LOG(info, kListLog, "skills: listed skill {} picked for the box", *listed);
      }
      skills.list_open = false;
    } else if (command) {
      if (k <= 2) {
        // Slots hold skills and commands in one number range, so command 2 is stored as 122.
        skills.hot_slots[kQuickSlotBase + k] = static_cast<std::uint16_t>(120 + *command);
        ORV_LOG(info, kListLog, "skills: raven command {} onto cluster slot {} (touch)", *command, k);
      } else {
        pick_skill(skills, pets, static_cast<std::uint16_t>(120 + *command));
        ORV_LOG(info, kListLog, "skills: raven command {} picked in the skill list", *command);
      }
      skills.list_open = false;
    }
    if (skills.list_open != state.seen_open) {
      state.seen_open = skills.list_open;
      state.changed_at = now;
    }
  }

  // 4. Rebuild when what the list shows changed.
  const RavenMode raven = pets ? RavenMode{pets->armed, pets->picked} : RavenMode{};
  std::vector<ListEntry> entries;
  bool small_phone = false;
  if (skills.list_open) {
    // Without window metrics the default layout stands in, which has `small_phone` false and so
    // uses the desktop places.
    const ListLayout layout = window ? list_layout_for(*window, env) : ListLayout{};
    small_phone = layout.small_phone;
    entries = list_entries(skills, raven, layout);
  }
  // The values are matched to ListBuildKey's members by position, so a new member must be added in
  // the same place in both. `entries` is copied, not moved, because the spawning loop below still
  // needs it.
  ListBuildKey key{skills.list_open, skills.learned, skills.current_skill, skills.hot_slots, skills.greyed,
                   skills.raven_out, raven.on, raven.command, window ? window->width() : 0.0f,
                   window ? window->height() : 0.0f, entries};
  if (state.built == key) return;
  state.built = std::move(key);

  auto cmd = world.commands();
  // The old nodes are gathered before new ones are spawned, so the rebuild does not remove its own
  // work. This also runs on closing, where nothing follows it but clearing the rectangle.
  for (auto [e] : world.query<>(engine::With<canvas::ListPart>{})) cmd.entity(e).despawn();
  if (!skills.list_open) {
    if (skills.list_rect) skills.list_rect.reset();
    return;
  }
  for (const ListEntry& e : entries) spawn_list_entry(world, cmd, e);
  // Holds the list's extent in canvas units while it is open; closing clears it again.
  skills.list_rect = entries_union(entries);
  ORV_LOG(info, kListLog, "skills: list open, {} skills, phone {}", skills.learned.size(), small_phone);
  // The mask keeps the index within the four names even if the stored command is larger.
  if (skills.raven_out)
    ORV_LOG(info, kListLog, "skills: pet row shown, command {}", kListRavenNames[raven.command & 3]);
}

void add_list_window(engine::App& app) { app.add_systems(engine::Update, skill_list_window); }

}  // namespace orv::skills
