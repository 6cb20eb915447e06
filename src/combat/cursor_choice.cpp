// The mouse cursor's picture: attack, talk, pick-up, push or plain, or a window's own; loaded
// from the game data's "Interface" folder and handed to the window.
#include "actors/actor.hpp"
#include "combat/hover.hpp"
#include "combat/combat_systems.hpp"
#include "combat_core/hovered.hpp"
#include "combat_core/pk_states.hpp"
#include "combat_core/targeting.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "orv/images/oz_texture.hpp"
#include "paths/folders.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "skills_core/target_rule.hpp"
#include "ui/ui_plugin.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/objects/object_entities.hpp"
#include "world/terrain/terrain_map.hpp"

#include <map>
#include <span>

namespace orv::combat {
namespace {

constexpr const char* kCursorLog = "orv_client::combat";

// `chosen` and `over_player` hold what was last logged, `applied` and `applied_frame` what the
// window was last given. They are compared separately because an animated cursor changes its frame
// without being a new choice.
struct CursorState {
  std::optional<CursorChoice> chosen;
  std::optional<std::uint16_t> over_player;
  std::optional<CursorChoice> applied;
  glm::uvec2 applied_frame{0, 0};
  std::map<std::string, std::optional<RgbaImage>, std::less<>> images;  // none: could not be read
};

// Each file is read once. A failure is stored as an empty entry, so it is neither retried nor
// logged again. The returned reference stays valid when more images are added, as std::map does
// not move its elements.
const std::optional<RgbaImage>& image_of(CursorState& state, std::string_view file) {
  if (const auto it = state.images.find(file); it != state.images.end()) return it->second;
  const auto path = paths::data_dir() / "Interface" / std::string(file);
  std::optional<RgbaImage> image;
  // A picture without width or height is treated like an unreadable one, so later steps never get
  // an empty image.
  if (auto decoded = oz::read_oz_texture(path); decoded && decoded->width > 0 && decoded->height > 0) {
    image = RgbaImage{std::move(decoded->pixels), decoded->width, decoded->height};
  } else {
    ORV_LOG(warn, kCursorLog, "combat: cursor image {} cannot be read: the plain pointer stands in", path.string());
  }
  return state.images.emplace(std::string(file), std::move(image)).first->second;
}

// The hero's tile (its state record's) and whether it is a safe one.
std::pair<player::Tile, bool> hero_tile(engine::World& world, const world::TerrainMap* map) {
  const player::Player* hero = player::hero_state(world);
  const player::Tile tile = hero != nullptr ? hero->tile : player::Tile{0, 0};
  const bool safe = map != nullptr && safe_tile_at(map->terrain.attributes, tile.first, tile.second);
  return {tile, safe};
}

}  // namespace

// The first match wins, and a window's own cursor beats everything. A hovered actor that can be
// neither attacked nor talked to falls through, so a drop under the pointer can still show its
// cursor.
CursorChoice cursor_for(const CursorFacts& f) {
  if (f.override_file) return {*f.override_file, *f.override_file == "CursorEye.ozt"};
  if (f.actor_hovered && !f.over_ui) {
    if (f.may_attack) return {"CursorAttack.ozt", false};
    if (f.talks) return {"CursorTalk.ozt", true};
  }
  if (f.drop_hovered && !f.over_ui) return {"CursorGet.ozt", false};
  // Unlike its neighbours this case does not ask whether the pointer is over a window, so a set
  // operate cursor shows there too.
  if (f.operate_file) return {*f.operate_file, false};
  if (f.left_held && !f.over_ui) return {"CursorPush.ozt", false};
  return {"Cursor.ozt", false};
}

// Gathers the facts from whichever resources exist, lets cursor_for choose, and hands the window a
// new icon only when the choice or its animation frame has changed.
void choose_cursor(engine::World& world) {
  const auto window_entity = engine::primary_window(world);
  if (!window_entity) return;
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto* time = world.get_resource<engine::Time>();
  const float clock = time != nullptr ? time->elapsed_secs : 0.0f;

  CursorFacts facts;
  const auto* over = world.get_resource<windows::PointerOverUi>();
  facts.over_ui = over != nullptr && over->value;
  if (const auto* o = world.get_resource<ui::CursorOverride>(); o != nullptr && o->file) facts.override_file = std::string(*o->file);
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const bool control = keys != nullptr && keys->any_pressed({engine::KeyCode::ControlLeft, engine::KeyCode::ControlRight});
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  facts.left_held = mouse != nullptr && mouse->pressed(engine::MouseButton::Left);
  if (const auto* drop = world.get_resource<DropUnderPointer>()) facts.drop_hovered = drop->present;
  if (const auto* spot = world.get_resource<world::HoveredOperate>(); spot != nullptr && spot->spot) {
    facts.operate_file = spot->cursor;
  }

  std::optional<std::uint16_t> over_player;
  const auto* hovered = world.get_resource<Hovered>();
  const actors::Actor* actor = nullptr;
  // The entity may have been removed since it was noted as hovered, so it must be alive before its
  // actor is read.
  if (hovered != nullptr && hovered->entity && world.alive(*hovered->entity) && !facts.over_ui) {
    actor = world.get<actors::Actor>(*hovered->entity);
  }
  if (actor != nullptr) {
    facts.actor_hovered = true;
    const auto [tile, safe] = hero_tile(world, map);
    static const PkStates kNone;
    const auto* pk = world.get_resource<PkStates>();
    const skills::TargetGround ground{map != nullptr ? map->record.map : std::uint16_t{0},
                                      map != nullptr ? std::span<const std::uint8_t>(map->terrain.attributes)
                                                     : std::span<const std::uint8_t>{}};
    // A hero on a safe tile sees no attack cursor, matching pursue_attack, which holds its swing
    // there.
    facts.may_attack = !safe && skills::can_attack_target(target_facts(*actor), control, pk != nullptr ? *pk : kNone,
                                                          ground, tile.first, tile.second);
    facts.talks = !actor->plain_monster && !actor->player_look && actor->class_number != 750;
    if (actor->player_look) over_player = actor->index;
  }

  CursorState& state = world.local<CursorState>();
  const CursorChoice choice = cursor_for(facts);
  // Logs changes only. `over_player` is set only from a found actor, so `actor` can be read in the
  // first branch.
  if (state.chosen != choice || state.over_player != over_player) {
    if (over_player) {
      ORV_LOG(info, kCursorLog, "combat: cursor {} over {} ({})", choice.file, actor->index, actor->name);
    } else {
      ORV_LOG(info, kCursorLog, "combat: cursor {}", choice.file);
    }
    state.chosen = choice;
    state.over_player = over_player;
  }

  // A still cursor has the fixed origin 0, 0 and is therefore applied once; an animated one is
  // applied again whenever the clock moves it to another frame.
  const glm::uvec2 frame = choice.animated ? cursor_frame_origin(clock) : glm::uvec2(0, 0);
  if (state.applied == choice && state.applied_frame == frame) return;
  state.applied = choice;
  state.applied_frame = frame;
  // The image is looked up by the file part alone, so a turned cursor shares its cached picture
  // with the upright one.
  const auto [file, turned] = split_turned_name(choice.file);
  const std::optional<RgbaImage>& image = image_of(state, file);
  engine::CursorIcon icon;
  // Without a picture the icon keeps its default, and it is still inserted so that the previous
  // cursor does not linger.
  if (image) icon.custom = cursor_picture(*image, choice.animated, turned, clock);
  world.insert(*window_entity, std::move(icon));
}

}  // namespace orv::combat
