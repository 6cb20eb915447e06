/*
 * Starts, steers and ends the voices behind AudioPlayer entities. A player without a sink has its
 * source decoded and uploaded, gets a voice and an AudioSink, and from then on the sink holds what
 * game code wants while AudioOutput::voices holds what was last applied. The voice id links the
 * two, and the sounds table keeps one decoded entry per source. The systems run chained, so
 * changed sources are dropped before new players look them up. When a voice ends, for whatever
 * reason the systems see, its PlaybackMode decides what happens to the entity.
 */
#include "engine/audio/audio_plugin.hpp"

#include "engine/asset/asset_plugin.hpp"
#include "engine/audio/decode.hpp"
#include "engine/log/log.hpp"

#include <memory>
#include <vector>

namespace engine {

namespace {

using SoundState = AudioOutput::SoundState;

// What a played-out (or unplayable) sound leaves behind, by its mode.
void finish_playback(Commands& cmd, Entity e, PlaybackMode mode) {
  switch (mode) {
    case PlaybackMode::despawn: cmd.entity(e).despawn(); break;
    case PlaybackMode::remove: cmd.entity(e).remove<AudioPlayer>().remove<PlaybackSettings>().remove<AudioSink>(); break;
    // These modes keep their components. The AudioSink left behind also keeps start_audio_players
    // from starting the sound again.
    case PlaybackMode::once:
    case PlaybackMode::loop: break;
  }
}

// Runs on the main thread, for inline decodes and for results coming back from a worker. A failed
// sound keeps its entry, so later players of the same source find the failure instead of decoding
// again.
void take_decoded(AudioOutput& out, AssetId source, const audio::SoundResult& result) {
  AudioOutput::Sound& sound = out.sounds[source];
  if (!result) {
    ORV_LOG(warn, "engine::audio", "audio: sound {} does not decode: {}", source, result.error);
    sound.state = SoundState::failed;
    return;
  }
  sound.id = audio::upload(out.output, *result.pcm);
  sound.state = sound.id ? SoundState::ready : SoundState::failed;
}

// Where the sound of a source stands; starts decoding it the first time.
AudioOutput::Sound* prepare_sound(World& world, AudioOutput& out, AssetId source_id) {
  // Entries still decoding or failed are returned too, so one source is not decoded twice at once.
  if (auto it = out.sounds.find(source_id); it != out.sounds.end()) return &it->second;
  const AudioSource* source = world.resource<Assets<AudioSource>>().get(source_id);
  if (!source) return nullptr;  // not loaded yet
  const std::span<const std::uint8_t> bytes = source->view();
  std::size_t limit = out.inline_decode_limit;
  // With the default limit, a WAV file of up to 64 KiB * 16 = 1 MiB still decodes inline.
  if (audio::sniff_sound(bytes) == audio::SoundFileType::wav) limit *= 16;
  AudioOutput::Sound& sound = out.sounds[source_id];
  sound.epoch = out.next_epoch++;
  // Without an AssetServer there is no worker to hand the job to, so a source of any size decodes
  // here.
  if (bytes.size() <= limit || !world.has_resource<AssetServer>()) {
    take_decoded(out, source_id, audio::decode_sound(bytes));
    return &sound;
  }
  sound.state = SoundState::decoding;
  // The job holds its own reference to the bytes, so they outlive the asset if it is removed
  // during decoding.
  world.resource_mut<AssetServer>().spawn(
      [source_id, epoch = sound.epoch, data = source->bytes]() -> MainThreadStep {
        auto result = std::make_shared<audio::SoundResult>(audio::decode_sound(*data));
        return [source_id, epoch, result](World& w) {
          AudioOutput* out = w.get_resource_mut<AudioOutput>();
          if (!out) return;
          auto it = out->sounds.find(source_id);
          // If a source changes while epoch 1 is decoding, its entry is erased, and the next
          // player makes one with epoch 2. The late result carrying 1 is then dropped rather than
          // overwriting the newer sound.
          if (it == out->sounds.end() || it->second.epoch != epoch) return;  // the source changed meanwhile
          take_decoded(*out, source_id, *result);
        };
      });
  return &sound;
}

// Without a server this is false, so a player whose asset is missing goes on waiting.
bool load_failed(const World& world, AssetId source) {
  const AssetServer* server = world.get_resource<AssetServer>();
  return server && server->load_state<AudioSource>(source) == LoadState::failed;
}

void apply_global_volume(World& world) {
  if (!world.resource_changed<GlobalVolume>()) return;
  audio::set_master_volume(world.resource_mut<AudioOutput>().output, world.resource<GlobalVolume>().volume);
}

// A source that changed or went takes its uploaded sound, and the voices playing it, along.
void drop_changed_sources(World& world) {
  std::vector<AssetId> changed;
  for (const AssetEvent<AudioSource>& e : world.read<AssetEvent<AudioSource>>()) {
    if (e.kind == AssetEventKind::modified || e.kind == AssetEventKind::removed) changed.push_back(e.id);
  }
  if (changed.empty()) return;
  AudioOutput& out = world.resource_mut<AudioOutput>();
  Commands cmd = world.commands();
  for (AssetId id : changed) {
    auto it = out.sounds.find(id);
    // Sources that were never played have no entry, and neither does an id listed twice once its
    // first pass is done.
    if (it == out.sounds.end()) continue;
    for (auto v = out.voices.begin(); v != out.voices.end();) {
      if (v->second.source != id) {
        ++v;
        continue;
      }
      finish_playback(cmd, v->second.entity, v->second.mode);
      v = out.voices.erase(v);
    }
    // release() also frees the voices using the sound, which is why the loop above erases records
    // without stopping them. In the other states there is no upload to give back.
    if (it->second.state == SoundState::ready) audio::release(out.output, it->second.id);
    out.sounds.erase(it);
  }
}

// Compares each sink with the values last applied and passes on the differences. The sink's raw
// value is remembered, not the limited one, so a volume of -1 is sent once, played as 0, and then
// counts as applied.
void apply_audio_sinks(World& world) {
  AudioOutput& out = world.resource_mut<AudioOutput>();
  if (out.voices.empty()) return;
  Commands cmd = world.commands();
  for (auto [e, sink] : world.query<const AudioSink>()) {
    auto it = out.voices.find(sink.voice.value);
    if (it == out.voices.end()) continue;
    AudioOutput::Voice& voice = it->second;
    // Stopping comes first, since the voice is gone afterwards and other changes in the sink no
    // longer matter.
    if (sink.stopped) {
      audio::stop(out.output, sink.voice);
      finish_playback(cmd, e, voice.mode);
      out.voices.erase(it);
      continue;
    }
    if (sink.volume != voice.volume) {
      audio::set_volume(out.output, sink.voice, sink.volume);
      voice.volume = sink.volume;
    }
    if (sink.speed != voice.speed) {
      audio::set_speed(out.output, sink.voice, sink.speed);
      voice.speed = sink.speed;
    }
    if (sink.paused != voice.paused) {
      if (sink.paused) audio::pause(out.output, sink.voice);
      else audio::resume(out.output, sink.voice);
      voice.paused = sink.paused;
    }
  }
}

void start_audio_players(World& world) {
  struct Waiting {
    Entity entity;
    AssetId source;
    PlaybackSettings settings;
  };
  // Entities with a sink are left out, so a player starts once. Those that must wait get no sink
  // and are therefore found again on the next run.
  std::vector<Waiting> waiting;
  for (auto [e, player, settings] : world.query<const AudioPlayer, Maybe<const PlaybackSettings>>(Without<AudioSink>{})) {
    waiting.push_back({e, player.source.id(), settings ? *settings : PlaybackSettings{}});
  }
  if (waiting.empty()) return;
  AudioOutput& out = world.resource_mut<AudioOutput>();
  Commands cmd = world.commands();
  for (const Waiting& w : waiting) {
    const PlaybackSettings& s = w.settings;
    AudioOutput::Sound* sound = prepare_sound(world, out, w.source);
    if (sound && sound->state == SoundState::decoding) continue;
    if (!sound && !load_failed(world, w.source)) continue;  // its asset has not arrived yet
    audio::VoiceId voice;
    if (sound && sound->state == SoundState::ready) {
      voice = audio::play(out.output, sound->id,
                          {.loop = s.mode == PlaybackMode::loop, .volume = s.volume, .speed = s.speed, .paused = s.paused});
    }
    // An unplayable sound gets an empty sink, so it is not tried again, and ends at once.
    cmd.entity(w.entity).insert(AudioSink{voice, s.volume, s.speed, s.paused, false});
    // Covers a failed load, a failed decode and a refusal by play() alike.
    if (!voice) {
      finish_playback(cmd, w.entity, s.mode);
      continue;
    }
    // Same values as in the new sink, so apply_audio_sinks sees no difference until something
    // edits the sink.
    out.voices[voice.value] = {w.entity, w.source, s.mode, s.volume, s.speed, s.paused};
  }
}

void end_finished_voices(World& world) {
  if (world.resource<AudioOutput>().voices.empty()) return;
  AudioOutput& out = world.resource_mut<AudioOutput>();
  Commands cmd = world.commands();
  // reap_finished() has already freed these voices, so just the records and entities are left to
  // settle.
  for (audio::VoiceId id : audio::reap_finished(out.output)) {
    auto it = out.voices.find(id.value);
    if (it == out.voices.end()) continue;
    finish_playback(cmd, it->second.entity, it->second.mode);
    out.voices.erase(it);
  }
}

// Despawning the entity, or taking its sink away, stops the voice.
void stop_removed_sink(World& world, Entity e) {
  const AudioSink* sink = world.get<AudioSink>(e);
  AudioOutput* out = world.get_resource<AudioOutput>() ? &world.resource_mut<AudioOutput>() : nullptr;
  if (!sink || !out || !sink->voice) return;
  // The erase finds nothing when a system has already dropped the record, so a voice that has
  // ended is not stopped again.
  if (out->voices.erase(sink->voice.value) > 0) audio::stop(out->output, sink->voice);
}

}  // namespace

double playback_position(const World& world, const AudioSink& sink) {
  const AudioOutput* out = world.get_resource<AudioOutput>();
  return out && sink.voice ? audio::position_seconds(out->output, sink.voice) : 0.0;
}

bool playback_finished(const World& world, const AudioSink& sink) {
  const AudioOutput* out = world.get_resource<AudioOutput>();
  // The record disappears when end_finished_voices runs. Asking the output as well covers the time
  // between the sound's end and that run.
  return !out || !sink.voice || sink.stopped || !out->voices.contains(sink.voice.value) ||
         audio::is_finished(out->output, sink.voice);
}

void AudioPlugin::build(App& app) {
  init_asset<AudioSource>(app);
  AudioOutput out;
  out.output = audio::open_output({.silent = silent});
  out.inline_decode_limit = inline_decode_limit;
  app.insert_resource(std::move(out));
  app.init_resource<GlobalVolume>();
  app.world().on_remove<AudioSink>(stop_removed_sink);
  // The order matters: if a source changes in the frame a new player asks for it, the old upload
  // goes first and the player gets the new bytes.
  app.add_systems(PostUpdate, {apply_global_volume, drop_changed_sources, apply_audio_sinks, start_audio_players,
                               end_finished_voices})
      .chain()
      .in_set(AudioSystems{});
}

}  // namespace engine
