#include "drops/drops_plugin.hpp"

#include "actors/actors_plugin.hpp"
#include "drops/drop_systems.hpp"
#include "effects_core/medal_lands.hpp"
#include "engine/core/app.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "world/world_plugin.hpp"
#include "world/world_state.hpp"

namespace orv::drops {

void DropsPlugin::build(engine::App& app) {
  using engine::Update;
  app.init_resource<Drops>();
  app.add_message<Hop>();
  app.init_resource<HoveredDrop>();
  app.init_resource<ShowNames>();
  app.add_message<net::NetEvent>();
  app.add_message<world::MapSwitched>();
  app.add_message<effects::MedalLands>();
  // No run conditions: with no messages, no items and no keys every system does nothing.
  // The pointer is tested against the actors where they stand this frame, before the hero's
  // click handling reads the hovered item.
  app.add_systems(Update, {hover_ground_item}).after(actors::ActorStep::Move).before(player::HeroInput{});
  app.add_systems(Update, {click_pick_up, share_hovered_drop}).after(hover_ground_item).before(player::HeroInput{});
  app.add_systems(Update, {forget_drops_on_map_switch, ground_item_messages, hop_when_bag_full, fall_ground_items,
                           show_ground_item_names, highlight_hovered_drop, space_pick_up})
      .chain()
      .after(world::WorldSystems::Switch);
}

}  // namespace orv::drops
