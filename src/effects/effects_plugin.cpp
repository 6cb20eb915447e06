#include "effects/effects_plugin.hpp"

#include "assets/assets_plugin.hpp"
#include "assets/models/model_inputs.hpp"
#include "effects/buffs/buff_systems.hpp"
#include "effects/draw/draw_batches.hpp"
#include "effects/events/event_bursts.hpp"
#include "effects/events/event_effects.hpp"
#include "effects/events/event_state.hpp"
#include "effects/events/packet_effects.hpp"
#include "effects/events/rewards_and_spirits.hpp"
#include "effects/items/gear_effects.hpp"
#include "effects/items/held_glow.hpp"
#include "effects/items/plus15_extras.hpp"
#include "effects/items/sparkles.hpp"
#include "effects/items/weapon_blurs.hpp"
#include "effects/machinery/animator.hpp"
#include "effects/machinery/body_poses.hpp"
#include "effects/machinery/clear.hpp"
#include "effects/machinery/part_posing.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/schedule.hpp"
#include "effects/machinery/sprite_update.hpp"
#include "effects/monsters/death_bursts.hpp"
#include "effects/ribbons/ribbon_update.hpp"
#include "effects/skills/arrow_flight.hpp"
#include "effects/skills/cast_release.hpp"
#include "effects/skills/skill_read_ahead.hpp"
#include "effects/skills/test_caster.hpp"
#include "effects/wings/still_wing_meshes.hpp"
#include "effects/wings/wing_sprites.hpp"
#include "effects/world/ambience.hpp"
#include "effects/world/map_effects.hpp"
#include "effects/world/move_marker.hpp"
#include "effects/twins/twins_fx.hpp"
#include "effects/xelvorn/boss_system.hpp"
#include "effects_core/bomb.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/event_messages.hpp"
#include "effects_core/medal_lands.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "screen/screen.hpp"
#include "showcase/figure.hpp"
#include "showcase/showcase.hpp"
#include "siege_war/spirit_scan.hpp"
#include "world/world_plugin.hpp"
#include "world/world_state.hpp"

namespace orv::effects {

void EffectsPlugin::build(engine::App& app) {
  using engine::PostUpdate;
  using engine::Update;
  app.init_resource<Clock>();
  app.add_message<Flare>();
  app.add_message<Bomb>();
  app.add_message<TankerShot>();
  app.add_message<PersonaSpirits>();
  app.add_message<MapFlame>();
  app.add_message<MedalLands>();
  app.add_message<CastleSmoke>();
  app.add_message<Mist>();
  app.add_message<siege_war::SpiritScan>();  // written by the spirit ribbons
  app.init_resource<Buffs>();
  app.init_resource<Scene>();
  app.init_resource<BodyPoses>();
  app.init_resource<Quake>();
  app.init_resource<LevelUps>();
  app.init_resource<Inbound>();
  app.insert_resource(assets::PartFrames{&part_anim_frame});

  // Update (after the event pump, which runs in PreUpdate): the map-switch clear-out, then the
  // clock, then every per-tick effect system, so they all read this frame's ticks. The map
  // switch itself (the world's Switch set) comes first so its message is seen in the same frame.
  app.configure_sets(Update, {EffectSystems::MapSwitch, EffectSystems::Clock, EffectSystems::Main}).chain();
  app.configure_sets(Update, {EffectSystems::MapSwitch}).after(world::WorldSystems::Switch);
  app.configure_sets(Update, {EffectSystems::Clock}).run_if(world_or_showcase);
  app.configure_sets(Update, {EffectSystems::Main}).run_if(world_or_showcase);
  // The drawing preparation: after the models are posed, before transforms are propagated.
  app.configure_sets(PostUpdate, {EffectSystems::Draw})
      .after(assets::ModelSystems::Animate)
      .before(engine::TransformSystems::Propagate)
      .run_if(world_or_showcase);

  app.add_systems(Update, clear_effects_on_map_switch)
      .in_set(EffectSystems::MapSwitch)
      .run_if(engine::on_message<world::MapSwitched>());
  app.add_systems(Update, {advance_effect_clock, forget_unused_poses}).in_set(EffectSystems::Clock);
  // The main effect set: its members have no order among themselves, so they run (and draw from
  // the shared generator) in the order they are registered here: the packet effects and the cast
  // release first (casts born this frame are stepped in it), and the event effect systems join it
  // the same way.
  app.add_systems(Update, {spawn_packet_effects, release_cast_effects}).in_set(EffectSystems::Main);
  app.add_systems(Update, {animate_effects, explode_bombs, update_sprites, update_ribbons}).in_set(EffectSystems::Main);
  add_buff_systems(app);
  xelvorn::add_xelvorn_systems(app);
  twins::add_twins_systems(app);
  add_held_glow_systems(app);
  add_ambience_systems(app);
  add_arrow_systems(app);
  add_map_effect_systems(app);
  add_event_effect_systems(app);
  add_gear_effect_systems(app);
  add_weapon_blur_systems(app);
  add_plus15_systems(app);
  add_skill_read_ahead_systems(app);
  add_test_caster_systems(app);
  add_move_marker_systems(app);
  add_death_burst_systems(app);
  add_sparkle_systems(app);
  add_reward_and_spirit_systems(app);
  add_wing_sprite_systems(app);
  add_still_wing_systems(app);
  app.add_systems(PostUpdate, {shake_camera, draw_effect_batches}).in_set(EffectSystems::Draw);
  add_event_burst_systems(app);

  app.add_systems(Update, clear_effects_after_showcase)
      .run_if(showcase::showcase_over)
      .before(showcase::showcase_end);
  app.add_systems(engine::OnExit(screen::Screen::World), leave_effects);
}

}  // namespace orv::effects
