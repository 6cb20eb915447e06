// The player menu of the touch layout: a panel beside a held player with the command window's
// social commands, one row each; a row pressed by the emulated pointer runs its command.
#include "actors/actor.hpp"
#include "canvas/on_top.hpp"
#include "cmdwin/command_state.hpp"
#include "cmdwin/commands.hpp"
#include "cmdwin/menu_buttons.hpp"
#include "player_core/hero_state.hpp"
#include "player_core/hero_control.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/menu_row.hpp"
#include "touch_core/pictures.hpp"
#include "touch/actor_points.hpp"
#include "touch/touch_plugin.hpp"
#include "trade_core/state.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace orv::touch_play {
namespace {

struct MenuPart {};

struct Built {
  bool open = false;
  std::uint16_t player = 0;
};

// The social entries with the text numbers they are labelled with; the store's row leads while
// the player's personal store is open.
constexpr std::pair<cmdwin::CommandKind, std::int32_t> kStoreRow{cmdwin::CommandKind::Buy, 1124};
constexpr std::pair<cmdwin::CommandKind, std::int32_t> kRows[] = {
    {cmdwin::CommandKind::Trade, 943},  {cmdwin::CommandKind::Party, 944},  {cmdwin::CommandKind::Whisper, 945},
    {cmdwin::CommandKind::Guild, 946},  {cmdwin::CommandKind::Friend, 947}, {cmdwin::CommandKind::Follow, 948},
    {cmdwin::CommandKind::Duel, 949}};

}  // namespace

void show_player_menu(engine::World& world) {
  touch::Fingers* f = world.get_resource_mut<touch::Fingers>();
  if (!f) return;
  Built& built = world.local<Built>();
  const bool rebuild = built.open != f->menu_open || (f->menu_open && built.player != f->menu_player);
  if (!rebuild) return;
  built = {f->menu_open, f->menu_player};
  auto commands = world.commands();
  for (auto [e] : world.query<>(engine::With<MenuPart>{})) commands.entity(e).despawn();
  touch::MenuRows* rows = world.get_resource_mut<touch::MenuRows>();
  if (rows) rows->rows.clear();
  // The last panel's rectangle stays: the touch controls own it while no panel stands.
  if (!f->menu_open) return;
  const auto camera = engine::sole_active_camera_3d(world);
  const auto metrics = ui::primary_window_metrics(world);
  const player::Player* hero = player::hero_state(world);
  if (!camera || !metrics || !hero) return;
  const float width = metrics->width(), height = ui::usable_height(*metrics, ui::placement_env());
  std::optional<glm::vec3> anchor_point;
  std::string name;
  bool near = false;
  for (auto [e, a, t] : world.query<const actors::Actor, const engine::GlobalTransform>()) {
    if (a.index != f->menu_player) continue;
    // Over his feet, up his own figure: the map root turns the ground's up into the world's.
    anchor_point = point_up(t, 60.0f);
    name = a.name;
    // A trade is with a character (a monster or an NPC has no character class) within two tiles.
    near = a.kind == actors::ActorKind::Player && !a.dying &&
           std::max(std::abs(a.tile.first - hero->tile.first), std::abs(a.tile.second - hero->tile.second)) < 3;
    break;
  }
  if (!anchor_point) return;
  std::vector<std::pair<cmdwin::CommandKind, std::int32_t>> listed_rows;
  if (const auto* store = world.get_resource<trade::Store>(); store && store->has_open_store(f->menu_player))
    listed_rows.push_back(kStoreRow);
  listed_rows.insert(listed_rows.end(), std::begin(kRows), std::end(kRows));
  const glm::vec2 anchor = engine::world_to_viewport(camera->computed, camera->transform, *anchor_point)
                               .value_or(glm::vec2(width / 2.0f, height / 2.0f));
  const auto [low, high] = touch::player_menu_rect(anchor, listed_rows.size(), width, height);
  const float x = low.x, y = low.y, h = high.y - low.y;
  f->menu_rect = std::pair{low, high};
  std::string listed;
  for (std::size_t i = 0; i < listed_rows.size(); ++i) {
    if (rows)
      rows->rows.emplace_back(static_cast<std::uint64_t>(listed_rows[i].first),
                              glm::vec2(x + touch::kMenuWidth / 2.0f, y + touch::kMenuHead + (static_cast<float>(i) + 0.5f) * touch::kMenuRow));
    listed += (i ? "," : "") + std::to_string(static_cast<std::uint64_t>(listed_rows[i].first));
  }
  ORV_LOG(info, "orv_client::touch", "touch: menu for player {} at {:.0f},{:.0f}, rows [{}]", f->menu_player, x, y, listed);
  engine::Node panel = touch::absolute_node(x, y, touch::kMenuWidth, h);
  panel.border = engine::UiRect::all(engine::Val::px(2.0f));
  const engine::Entity root =
      commands
          .spawn(panel, engine::BackgroundColor{{0.09f, 0.07f, 0.05f, 0.94f}},
                 engine::BorderColor::all({0.91f, 0.77f, 0.42f, 0.75f}), engine::GlobalZIndex{62}, canvas::OnTop{}, MenuPart{})
          .id();
  cmdwin::spawn_cmd_button(commands, root, name, near, listed_rows);
}

void pick_menu_row(engine::World& world) {
  touch::Fingers* f = world.get_resource_mut<touch::Fingers>();
  if (!f || !f->menu_open) return;
  std::vector<std::uint64_t> picked;
  for (auto [e, row, state] :
       world.query<const touch::MenuRow, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) picked.push_back(row.entry);
  for (const std::uint64_t entry : picked) {
    const auto kind = cmdwin::command_of_value(entry);
    if (!kind) continue;
    ORV_LOG(info, "orv_client::touch", "touch: menu picks command {} on player {}", entry, f->menu_player);
    world.write(cmdwin::Command{*kind, f->menu_player});
    f->menu_open = false;
  }
}

}  // namespace orv::touch_play
