/*
 * Plays the one-shot sounds requested through world events, settling for each one whether a voice
 * is free, which channel it counts on and how loud it is. play_sounds loads the file, books a
 * voice until the predicted end, then spawns an entity tagged with Inst so that later frames can
 * find and remove it. Voices are tracked by clock time and not by entity, so muted and offscreen
 * requests are booked and logged like audible ones. Area mixes run after the plain requests and
 * share their voice records.
 */
#include "audio/playback.hpp"

#include "audio/world_view.hpp"
#include "audio_core/sfx.hpp"
#include "audio_core/sound_files.hpp"
#include "audio_core/sound_state.hpp"
#include "engine/asset/assets.hpp"
#include "engine/audio/playback.hpp"
#include "engine/log/log.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace orv::audio {
namespace {

// Common form of the three request events; an empty `at` means no distance falloff.
struct Request {
  std::string path;
  std::optional<glm::vec3> at;
  bool area = false;
};

// These files never overlap themselves; any other requested file may sound twice at once.
bool single_voice(std::string_view path) {
  return path == "Sound/eBow.wav" || path == "Sound/eCrossbow.wav" || path == "Sound/eMeteorite.wav" ||
         path == "Sound/sAquaFlash.wav";
}

// Bytes that give no WAV length still book a voice, for 0.3 s.
float sound_length(engine::World& world, const SoundHandle& handle) {
  return wav_length(sound_bytes(world, handle)).value_or(0.3f);
}

// Entities are gathered first and despawned after the loop, so the query is not changed while it
// is walked. Age alone decides: a one-shot running longer than 10 s is cut here.
void retire_old(engine::World& world, float now) {
  std::vector<engine::Entity> old;
  for (auto [e, inst] : world.query<const Inst>())
    if (now - inst.start > 10.0f) old.push_back(e);
  for (engine::Entity e : old) world.despawn(e);
}

// Besides ending the playing copies, this erases the file's voice record; otherwise its old busy
// times would keep blocking a fresh start of a sound that is already gone.
void cut_first_hellfire(engine::World& world, Voices& voices) {
  constexpr std::string_view kFirst = "Sound/eHellFire2_1.wav";
  std::vector<engine::Entity> cut;
  for (auto [e, inst] : world.query<const Inst>())
    if (inst.path == kFirst) cut.push_back(e);
  for (engine::Entity e : cut) world.despawn(e);
  voices.by_path.erase(std::string(kFirst));
  ORV_LOG(info, kLog, "audio: stop {}", kFirst);
}

const char* mute_mark(bool muted) { return muted ? " (muted)" : ""; }

// Turns a pan into tenths, the cache key for panned copies: 0.52 gives 5 and -0.25 gives -3. NaN
// and infinity become 0, and the clamp keeps the cast within int8 range.
std::int8_t pan_step(float pan) {
  const float step = std::round(pan * 10.0f);  // halves away from zero
  return static_cast<std::int8_t>(std::clamp(std::isfinite(step) ? step : 0.0f, -128.0f, 127.0f));
}

}  // namespace

engine::Entity spawn_sound(engine::World& world, const SoundHandle& handle, float volume, float speed, bool loop) {
  return world.spawn(engine::AudioPlayer{handle},
                     engine::PlaybackSettings{.mode = loop ? engine::PlaybackMode::loop : engine::PlaybackMode::despawn,
                                              .volume = volume,
                                              .speed = speed});
}

void play_sounds(engine::World& world) {
  Voices& voices = world.init_resource<Voices>();
  const float now = clock_seconds(world);
  const Volumes vol = volumes(world);
  const bool offscreen = switches(world).offscreen;
  retire_old(world, now);

  // The order of these loops is the priority when voices run short: unplaced sounds first, then
  // placed ones, then the area-only ones.
  std::vector<Request> requests;
  for (const Sfx& s : world.read<Sfx>()) requests.push_back({s.path, std::nullopt, false});
  for (const SfxAt& s : world.read<SfxAt>()) requests.push_back({s.path, s.at, false});
  for (const AreaAt& s : world.read<AreaAt>()) requests.push_back({s.path, s.at, true});
  std::vector<AreaMix> mixes;
  for (const AreaMix& m : world.read<AreaMix>()) mixes.push_back(m);
  if (requests.empty() && mixes.empty()) return;
  const std::optional<glm::vec3> hero = hero_position(world);

  for (const Request& r : requests) {
    // The second hellfire sound replaces the first, even if it then finds no voice itself.
    if (r.path == "Sound/eHellFire2_2.wav") cut_first_hellfire(world, voices);
    const std::optional<SoundHandle> handle = load_sound(world, r.path);
    if (!handle) continue;
    const float length = sound_length(world, *handle);
    VoiceRecord& voice = voices.by_path[r.path];
    const bool two = !single_voice(r.path);
    int taken = -1;
    // Slots start at minus infinity, so the first request for a file always finds slot 0 free.
    if (now >= voice.busy[0]) taken = 0;
    else if (two && now >= voice.busy[1]) taken = 1;
    if (taken < 0) {
      // Logged once per busy spell; the flag is cleared when the file next gets a voice.
      if (!voice.warned) {
        voice.warned = true;
        ORV_LOG(info, kLog, "audio: busy {}, dropped until it ends (one voice per file)", r.path);
      }
      continue;
    }
    voice.busy[taken] = now + length;
    voice.warned = false;

    // The path prefix can move a plain Sfx or SfxAt to the area channel: "Sound/aDoor.wav" follows
    // the area volume however it was asked for.
    const bool area = r.area || r.path.starts_with("Sound/a") || r.path.starts_with("Sound/m");
    const Channel channel = area ? Channel::area : Channel::effects;
    const std::uint8_t level = area ? vol.area : vol.effects;
    float factor = 1.0f;
    std::optional<float> distance;
    if (r.at && hero) {
      distance = std::hypot(r.at->x - hero->x, r.at->y - hero->y);
      // Full volume up to 250 units on the ground, then inverse to distance: at 500 units the
      // factor is 0.5. The floor of 1 avoids dividing by zero when the hero stands on the spot.
      factor = std::min(250.0f / std::max(*distance, 1.0f), 1.0f);
    }
    const float gain = volume_gain(area ? kAreaBase : kEffectsBase, vol.master, level) * factor;
    const bool muted = vol.master == 0 || level == 0;
    if (distance) {
      ORV_LOG(info, kLog, "audio: play {} [{}] d={:.0f} gain={:.2f}{}", r.path, channel_name(channel), *distance, gain,
              mute_mark(muted));
    } else {
      ORV_LOG(info, kLog, "audio: play {} [{}] gain={:.2f}{}", r.path, channel_name(channel), gain, mute_mark(muted));
    }
    // Checked only after the voice is booked and the line logged, so both stay the same with sound
    // off.
    if (muted || offscreen) continue;
    const engine::Entity e = spawn_sound(world, *handle, gain, 1.0f, false);
    world.insert(e, Inst{r.path, now, channel, gain});
  }

  for (const AreaMix& m : mixes) {
    const std::optional<SoundHandle> handle = load_sound(world, m.path);
    if (!handle) continue;
    const float length = sound_length(world, *handle);
    // Speed divides the length below, so zero, negative, tiny or non-finite values fall back to 1.
    const float speed = std::isfinite(m.speed) && m.speed > 0.01f ? m.speed : 1.0f;
    VoiceRecord& voice = voices.by_path[m.path];
    // A mix uses slot 0 only and is dropped without a log line while that is busy. At speed 2 a 3
    // s file books 1.5 s.
    if (now < voice.busy[0]) continue;
    voice.busy[0] = now + length / speed;
    voice.warned = false;
    const float gain = volume_gain(kAreaBase, vol.master, vol.area) * m.gain;
    const bool muted = vol.master == 0 || vol.area == 0;
    ORV_LOG(info, kLog, "audio: play {} [area] pan={:.2f} speed={:.2f} gain={:.2f}{}", m.path, m.pan, speed, gain,
            mute_mark(muted));
    if (muted || offscreen) continue;
    const std::int8_t step = pan_step(m.pan);
    PannedCopies& copies = world.init_resource<PannedCopies>();
    auto key = std::make_pair(m.path, step);
    auto it = copies.copies.find(key);
    if (it == copies.copies.end()) {
      // The pan is baked into a stereo copy, made once per file and step and reused from then on.
      // It is built from the rounded step, not from m.pan, so that the copy matches its key.
      std::optional<std::vector<std::uint8_t>> copy = panned_wav(sound_bytes(world, *handle), step / 10.0f);
      if (!copy) continue;
      auto& sources = world.resource_mut<engine::Assets<engine::AudioSource>>();
      it = copies.copies.emplace(key, sources.add(engine::AudioSource::from_bytes(std::move(*copy)))).first;
    }
    const engine::Entity e = spawn_sound(world, it->second, gain, speed, false);
    world.insert(e, Inst{m.path, now, Channel::area, gain});
  }
}

}  // namespace orv::audio
