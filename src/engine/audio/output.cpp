/*
 * Plays uploaded sounds through OpenAL, or keeps their time on the steady clock when there is no
 * context. OutputState owns the device, the context and two tables of records, found by the
 * numbers inside SoundId and VoiceId; an OpenAL name of 0 in a record marks the silent case. The
 * usual path is open_output(), upload(), play(), then stop() or reap_finished() for the voice and
 * release() for the sound. Calls with an unknown id do nothing or return a neutral value, so
 * callers may hold ids of voices that have ended.
 */
#include "engine/audio/output.hpp"

#include "engine/log/log.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <unordered_map>

namespace engine::audio {

using Clock = std::chrono::steady_clock;

// The records OutputState holds: outside the unnamed namespace, since OutputState itself is the
// header's type.
struct SoundRecord {
  ALuint buffer = 0;  // 0 when silent
  double seconds = 0;
};

struct VoiceRecord {
  ALuint source = 0;  // 0 when silent
  SoundId sound;
  double seconds = 0;  // length of the sound
  bool loop = false;
  bool paused = false;
  float volume = 1.0f;
  float speed = 1.0f;
  // The silent clock: sound seconds played before the current run, and when that run began.
  double played = 0;
  Clock::time_point run_start;
};

namespace {

// Negative, infinite and NaN volumes become 0; there is no upper limit.
float clean_volume(float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; }
// The lower bound keeps the speed positive, as OpenAL's pitch requires, so a speed of 0 plays at
// 0.01. NaN and infinity become 1.
float clean_speed(float s) { return std::isfinite(s) ? std::clamp(s, 0.01f, 64.0f) : 1.0f; }

}  // namespace

struct OutputState {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // Numbering starts at 1, which leaves 0 for ids that name nothing.
  std::uint32_t next_sound = 1;
  std::uint32_t next_voice = 1;
  std::unordered_map<std::uint32_t, SoundRecord> sounds;
  std::unordered_map<std::uint32_t, VoiceRecord> voices;

  bool silent() const { return context == nullptr; }

  // The order is fixed by OpenAL: a buffer cannot be deleted while a source uses it, both need the
  // context, and the device closes last.
  ~OutputState() {
    for (auto& [id, voice] : voices) {
      if (voice.source) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
      }
    }
    for (auto& [id, sound] : sounds)
      if (sound.buffer) alDeleteBuffers(1, &sound.buffer);
    if (context) {
      // A context is released before it is destroyed, but another one that has been made current
      // is left in place.
      if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

namespace {

// With 2 s already played and a run of 3 s at speed 1.5, this gives 2 + 4.5 = 6.5. The value is
// not limited to the sound's length; callers cap or wrap it.
double silent_played(const VoiceRecord& v) {
  if (v.paused) return v.played;
  const std::chrono::duration<double> run = Clock::now() - v.run_start;
  return v.played + run.count() * v.speed;
}

// The pointer is valid until the voice is freed. Constness stops at the state pointer, so a const
// Output still yields a record that can be changed.
VoiceRecord* find_voice(const Output& out, VoiceId id) {
  if (!out.state) return nullptr;
  auto it = out.state->voices.find(id.value);
  return it == out.state->voices.end() ? nullptr : &it->second;
}

ALint source_state(const VoiceRecord& v) {
  ALint state = AL_STOPPED;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  return state;
}

// A source created paused is in the initial state, not stopped, so it does not count as finished.
// A silent loop never finishes.
bool voice_finished(const VoiceRecord& v) {
  if (v.source) return source_state(v) == AL_STOPPED;
  return !v.loop && silent_played(v) >= v.seconds;
}

void free_voice(OutputState& state, std::uint32_t id) {
  auto it = state.voices.find(id);
  if (it == state.voices.end()) return;
  if (it->second.source) {
    alSourceStop(it->second.source);
    // Detached here because release() deletes the buffer right after freeing its voices.
    alSourcei(it->second.source, AL_BUFFER, 0);
    alDeleteSources(1, &it->second.source);
  }
  state.voices.erase(it);
}

}  // namespace

// These are defined where OutputState is complete, which unique_ptr needs in order to delete it.
Output::Output() = default;
Output::Output(Output&&) noexcept = default;
Output& Output::operator=(Output&&) noexcept = default;
Output::~Output() = default;

Output open_output(const OutputOptions& options) {
  Output out;
  // The state exists even when running silent, since the tables and the clock are used there too.
  out.state = std::make_unique<OutputState>();
  if (options.silent) {
    ORV_LOG(info, "engine::audio", "audio: sound output switched off; running silent");
    return out;
  }
  OutputState& s = *out.state;
  s.device = alcOpenDevice(nullptr);
  if (!s.device) {
    ORV_LOG(info, "engine::audio", "audio: no sound device could be opened; running silent");
    return out;
  }
  s.context = alcCreateContext(s.device, nullptr);
  if (!s.context || !alcMakeContextCurrent(s.context)) {
    if (s.context) alcDestroyContext(s.context);
    // Both pointers go back to null, so silent() holds and the destructor does not close the
    // device a second time.
    s.context = nullptr;
    alcCloseDevice(s.device);
    s.device = nullptr;
    ORV_LOG(info, "engine::audio", "audio: the sound device refused a context; running silent");
    return out;
  }
  const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
  ORV_LOG(info, "engine::audio", "audio: output on {}", name ? name : "the default device");
  return out;
}

bool is_silent(const Output& out) { return !out.state || out.state->silent(); }

SoundId upload(Output& out, const Pcm& pcm) {
  if (!out.state) return {};
  // OpenAL takes the size in bytes as an int. At two bytes a sample, INT_MAX / 2 samples are
  // 2147483646 bytes, which just fits.
  if ((pcm.channels != 1 && pcm.channels != 2) || pcm.sample_rate == 0 || pcm.samples.empty() ||
      pcm.samples.size() % pcm.channels != 0 || pcm.samples.size() > INT_MAX / 2) {
    ORV_LOG(warn, "engine::audio", "audio: cannot upload {} samples of {} channels at {} Hz", pcm.samples.size(),
            pcm.channels, pcm.sample_rate);
    return {};
  }
  OutputState& s = *out.state;
  SoundRecord record{0, pcm.seconds()};
  if (!s.silent()) {
    // Clears any older error, so the check below speaks for alGenBuffers alone.
    alGetError();
    alGenBuffers(1, &record.buffer);
    if (alGetError() != AL_NO_ERROR) {
      ORV_LOG(warn, "engine::audio", "audio: no buffer for a sound of {:.2f} s", record.seconds);
      return {};
    }
    alBufferData(record.buffer, pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)),
                 static_cast<ALsizei>(pcm.sample_rate));
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
      ORV_LOG(warn, "engine::audio", "audio: the device refused a sound of {:.2f} s (error {:#x})", record.seconds,
              error);
      alDeleteBuffers(1, &record.buffer);
      return {};
    }
  }
  // A silent sound gets a record as well, with buffer 0 and its length, which is what times its
  // voices.
  const SoundId id{s.next_sound++};
  s.sounds.emplace(id.value, record);
  return id;
}

void release(Output& out, SoundId sound) {
  if (!out.state) return;
  OutputState& s = *out.state;
  auto it = s.sounds.find(sound.value);
  if (it == s.sounds.end()) return;
  // The ids are gathered first because free_voice() erases from the table being walked. The voices
  // must go before the buffer they play.
  std::vector<std::uint32_t> users;
  for (const auto& [id, voice] : s.voices)
    if (voice.sound == sound) users.push_back(id);
  for (std::uint32_t id : users) free_voice(s, id);
  if (it->second.buffer) alDeleteBuffers(1, &it->second.buffer);
  s.sounds.erase(it);
}

double sound_seconds(const Output& out, SoundId sound) {
  if (!out.state) return 0;
  auto it = out.state->sounds.find(sound.value);
  return it == out.state->sounds.end() ? 0.0 : it->second.seconds;
}

VoiceId play(Output& out, SoundId sound, const PlaySettings& settings) {
  if (!out.state) return {};
  OutputState& s = *out.state;
  auto it = s.sounds.find(sound.value);
  if (it == s.sounds.end()) return {};
  VoiceRecord voice;
  voice.sound = sound;
  voice.seconds = it->second.seconds;
  voice.loop = settings.loop;
  voice.paused = settings.paused;
  voice.volume = clean_volume(settings.volume);
  voice.speed = clean_speed(settings.speed);
  voice.run_start = Clock::now();
  if (!s.silent()) {
    // As in upload(), an old error must not be taken for a failure to get a source.
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) {
      ORV_LOG(warn, "engine::audio", "audio: no free voice; {} are playing", s.voices.size());
      return {};
    }
    const ALuint src = voice.source;
    alSourcei(src, AL_BUFFER, static_cast<ALint>(it->second.buffer));
    alSourcei(src, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    alSourcef(src, AL_GAIN, clean_volume(settings.volume));
    alSourcef(src, AL_PITCH, voice.speed);
    // Heard as is: at the listener, no distance attenuation.
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
    // A voice that begins paused stays in the initial state until resume() starts it.
    if (!settings.paused) alSourcePlay(src);
  }
  const VoiceId id{s.next_voice++};
  s.voices.emplace(id.value, voice);
  return id;
}

void set_volume(Output& out, VoiceId id, float volume) {
  VoiceRecord* v = find_voice(out, id);
  if (!v) return;
  v->volume = clean_volume(volume);
  if (v->source) alSourcef(v->source, AL_GAIN, v->volume);
}

void set_speed(Output& out, VoiceId id, float speed) {
  VoiceRecord* v = find_voice(out, id);
  if (!v) return;
  if (v->source) {
    v->speed = clean_speed(speed);
    alSourcef(v->source, AL_PITCH, v->speed);
    return;
  }
  // The time so far is banked at the old speed before the new one is set. After 4 s at speed 1 and
  // 3 s at speed 2 the position is 4 + 6 = 10; without banking, all 7 s would count double and
  // give 14.
  v->played = silent_played(*v);
  v->run_start = Clock::now();
  v->speed = clean_speed(speed);
}

void pause(Output& out, VoiceId id) {
  VoiceRecord* v = find_voice(out, id);
  // A finished voice is not marked paused, because reap_finished() skips paused voices and would
  // never free it.
  if (!v || v->paused || voice_finished(*v)) return;
  if (v->source) {
    alSourcePause(v->source);
  } else {
    // Must come before the flag is set, since silent_played() ignores the current run once the
    // voice is paused.
    v->played = silent_played(*v);
  }
  v->paused = true;
}

void resume(Output& out, VoiceId id) {
  VoiceRecord* v = find_voice(out, id);
  if (!v || !v->paused) return;
  if (v->source) {
    // Paused, or never started; a stopped source would start over, so it is left alone.
    const ALint state = source_state(*v);
    if (state == AL_PAUSED || state == AL_INITIAL) alSourcePlay(v->source);
  } else {
    // A new run starts now, so the time spent paused is not counted.
    v->run_start = Clock::now();
  }
  v->paused = false;
}

void stop(Output& out, VoiceId id) {
  if (out.state) free_voice(*out.state, id.value);
}

bool is_paused(const Output& out, VoiceId id) {
  const VoiceRecord* v = find_voice(out, id);
  return v && v->paused;
}

float voice_volume(const Output& out, VoiceId id) {
  const VoiceRecord* v = find_voice(out, id);
  return v ? v->volume : 0.0f;
}

float voice_speed(const Output& out, VoiceId id) {
  const VoiceRecord* v = find_voice(out, id);
  return v ? v->speed : 1.0f;
}

bool is_finished(const Output& out, VoiceId id) {
  const VoiceRecord* v = find_voice(out, id);
  // An unknown id counts as finished, which is what a reaped or stopped voice looks like.
  return !v || (!v->paused && voice_finished(*v));
}

double position_seconds(const Output& out, VoiceId id) {
  const VoiceRecord* v = find_voice(out, id);
  if (!v) return 0;
  if (v->source) {
    // A stopped source no longer reports where it ended, so the full length is given instead.
    if (!v->loop && source_state(*v) == AL_STOPPED) return v->seconds;
    ALfloat offset = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &offset);
    return offset;
  }
  const double played = silent_played(*v);
  // After 25 s of a 10 s loop this gives 5. A length of 0 would make fmod return NaN.
  if (v->loop) return v->seconds > 0 ? std::fmod(played, v->seconds) : 0.0;
  return std::min(played, v->seconds);
}

// Frees the finished voices and returns their ids, which by then no longer name a voice. Freeing
// waits until the walk over the table is done, and sorting gives a steady order, as the table has
// none.
std::vector<VoiceId> reap_finished(Output& out) {
  std::vector<VoiceId> done;
  if (!out.state) return done;
  for (const auto& [id, voice] : out.state->voices)
    if (!voice.paused && voice_finished(voice)) done.push_back(VoiceId{id});
  for (VoiceId id : done) free_voice(*out.state, id.value);
  std::sort(done.begin(), done.end(), [](VoiceId a, VoiceId b) { return a.value < b.value; });
  return done;
}

std::size_t voice_count(const Output& out) { return out.state ? out.state->voices.size() : 0; }

void set_master_volume(Output& out, float volume) {
  // The listener's gain scales every source in the context. When silent, nothing is stored.
  if (out.state && !out.state->silent()) alListenerf(AL_GAIN, clean_volume(volume));
}

}  // namespace engine::audio
