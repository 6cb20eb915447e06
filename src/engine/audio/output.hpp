#pragma once
// Sound output through OpenAL: decoded sounds are uploaded once, then played by voices. Voices are
// not spatialised (no distance model, no panning): callers mix loudness and stereo themselves.
//
// When no sound device can be opened (no ALSA device, a headless machine) the output runs silent:
// every call succeeds, voices keep time on the steady clock as if they played, and one info line
// says so. OutputOptions::silent asks for that mode directly.
//
// Threads: everything here is called from the main thread only. An Output owns the process's
// current OpenAL context; keep one open at a time.
#include "engine/audio/decode.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::audio {

// Plain ids; 0 is "none". Ids are never reused within one Output.
struct SoundId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(SoundId, SoundId) = default;
};
struct VoiceId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(VoiceId, VoiceId) = default;
};

struct PlaySettings {
  bool loop = false;
  float volume = 1.0f;  // linear gain, 0 and up
  float speed = 1.0f;   // playback rate (and pitch) factor
  bool paused = false;  // start paused; resume() starts it
};

struct OutputOptions {
  bool silent = false;  // never touch a sound device
};

struct OutputState;
struct Output {
  std::unique_ptr<OutputState> state;

  Output();
  Output(Output&&) noexcept;
  Output& operator=(Output&&) noexcept;
  ~Output();  // stops every voice, frees every buffer, closes the device
};

Output open_output(const OutputOptions& options = {});
bool is_silent(const Output& out);

// Copies PCM into a device buffer. Gives no id (and logs why) for empty or malformed PCM.
SoundId upload(Output& out, const Pcm& pcm);
// Stops the voices that play the sound, then frees it.
void release(Output& out, SoundId sound);
double sound_seconds(const Output& out, SoundId sound);

// Starts a voice; no id when the sound is unknown or the device has no free source.
VoiceId play(Output& out, SoundId sound, const PlaySettings& settings = {});
void set_volume(Output& out, VoiceId voice, float volume);
void set_speed(Output& out, VoiceId voice, float speed);
void pause(Output& out, VoiceId voice);
void resume(Output& out, VoiceId voice);
// Ends the voice and frees its source; the id becomes unknown.
void stop(Output& out, VoiceId voice);

bool is_paused(const Output& out, VoiceId voice);
// The volume and speed last set on the voice (0 and 1 for an unknown id).
float voice_volume(const Output& out, VoiceId voice);
float voice_speed(const Output& out, VoiceId voice);
// A voice that played to its end (never a looping one), or an unknown id.
bool is_finished(const Output& out, VoiceId voice);
// Play position in seconds of sound, within the current pass for a looping voice.
double position_seconds(const Output& out, VoiceId voice);
// Frees the voices that have finished and returns their ids (for despawning their owners).
std::vector<VoiceId> reap_finished(Output& out);
std::size_t voice_count(const Output& out);

// Gain applied to everything (the listener's gain).
void set_master_volume(Output& out, float volume);

}  // namespace engine::audio
