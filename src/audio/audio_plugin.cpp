/*
 * Registers the audio resources, messages and systems, and fixes the order in which they run each
 * frame. Resources and messages are set up before the systems that use them, and three ordered
 * sets carry a frame from music through world sounds to playback.
 */
#include "audio/audio_plugin.hpp"

#include "actors/actor.hpp"
#include "audio/ambience.hpp"
#include "audio/event_sounds.hpp"
#include "audio/hero_sounds.hpp"
#include "audio/monster_sounds.hpp"
#include "audio/music.hpp"
#include "audio/playback.hpp"
#include "audio_core/sfx.hpp"
#include "audio_core/sound_files.hpp"
#include "audio_core/sound_state.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/core/app.hpp"
#include "hud/hud_types.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"

namespace orv::audio {
namespace {

enum class AudioChain : std::uint8_t { Music, World, Play };

}  // namespace

void OrvAudioPlugin::build(engine::App& app) {
  app.init_resource<Sounds>();
  app.init_resource<Track>();
  app.init_resource<Heard>();
  app.insert_resource(Dice{});
  app.add_message<Sfx>();
  app.add_message<SfxAt>();
  app.add_message<AreaAt>();
  app.add_message<AreaMix>();
  app.init_resource<Beds>();
  // What the systems read from other modules, so the module runs beside any set of features.
  app.add_message<actors::Fell>();
  app.add_message<hud::Struck>();
  app.add_message<hud::Looted>();
  app.add_message<net::NetEvent>();
  // Volumes or switches inserted before build are kept; the defaults fill in only when they are
  // absent.
  if (!app.world().has_resource<Volumes>()) app.insert_resource(volumes_from_switches());
  if (!app.world().has_resource<AudioSwitches>()) app.insert_resource(audio_switches_from_environment());
  app.init_resource<Voices>();
  app.init_resource<PannedCopies>();
  screen::init_screen_state(app);
  app.add_systems(engine::OnExit(screen::Screen::World), reset_beds);
  // One chain, before the engine's playback: the requests of the frame start in the same frame.
  app.configure_sets(engine::PostUpdate, {AudioChain::Music, AudioChain::World, AudioChain::Play}).chain();
  // Play is last in the chain, so this one constraint also places the other two sets' work ahead
  // of the engine.
  app.configure_sets(engine::PostUpdate, {AudioChain::Play}).before(engine::AudioSystems{});
  // Music has no screen condition, unlike the world sounds below.
  app.add_systems(engine::PostUpdate, choose_music).in_set(AudioChain::Music);
  // The chain also fixes who draws first from the shared Dice, which area_mix and event_sounds
  // both change.
  app.add_systems(engine::PostUpdate, {ambient_loops, area_mix, footsteps, monster_sounds, click_sounds, event_sounds,
                                   pickup_sounds, use_item_sounds})
      .chain()
      .in_set(AudioChain::World)
      .run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::PostUpdate, play_sounds).in_set(AudioChain::Play);
}

}  // namespace orv::audio
