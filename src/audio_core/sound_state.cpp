/*
 * Builds the starting audio options from the environment switches and holds the fixed tables for
 * channel names and mix families. The functions keep no state of their own.
 */
#include "audio_core/sound_state.hpp"

#include "shell/switches.hpp"
#include "shell/text.hpp"

#include <cmath>
#include <optional>
#include <string>

namespace orv::audio {

Volumes volumes_from_switches() {
  Volumes v;
  // Volumes act squared in volume_gain, so 50 gives a quarter of the base: effects play at 0.6 x
  // 0.25 = 0.15.
  if (shell::switch_present("ORV_SOUND")) v.effects = v.music = v.area = 50;
  return v;
}

AudioSwitches audio_switches_from_environment() {
  AudioSwitches s;
  s.offscreen = shell::orv_offscreen();
  if (const std::optional<std::string> max = shell::env_text("ORV_MUSIC_MAX"))
    if (const std::optional<float> v = shell::parse_float(*max); v && std::isfinite(*v)) s.music_max = *v;
  return s;
}

const char* channel_name(Channel channel) {
  switch (channel) {
    case Channel::effects: return "effects";
    case Channel::area: return "area";
    case Channel::music: return "music";
  }
  // Reached only by a value outside the enum.
  return "effects";
}

// A family is named by its first file, so asking with a later variant such as
// "Music/seravond_calm2.ogg" gives an empty list. The views point at string literals and may be
// kept. Families differ in size, the torch having two files, so take the count from the result.
std::vector<std::string_view> mix_variants(std::string_view family) {
  if (family == "Music/seravond_calm.ogg")
    return {"Music/seravond_calm.ogg", "Music/seravond_calm2.ogg", "Music/seravond_calm3.ogg"};
  if (family == "Music/seravond_fort.ogg")
    return {"Music/seravond_fort.ogg", "Music/seravond_fort2.ogg", "Music/seravond_fort3.ogg"};
  if (family == "Music/seravond_badlands.ogg")
    return {"Music/seravond_badlands.ogg", "Music/seravond_badlands2.ogg", "Music/seravond_badlands3.ogg"};
  if (family == "Sound/aSeravoSurf.wav")
    return {"Sound/aSeravoSurf.wav", "Sound/aSeravoSurf2.wav", "Sound/aSeravoSurf3.wav"};
  if (family == "Sound/aSeravoMeadow.wav")
    return {"Sound/aSeravoMeadow.wav", "Sound/aSeravoMeadow2.wav", "Sound/aSeravoMeadow3.wav"};
  if (family == "Sound/aSeravoDesert.wav")
    return {"Sound/aSeravoDesert.wav", "Sound/aSeravoDesert2.wav", "Sound/aSeravoDesert3.wav"};
  if (family == "Sound/aSeravoTorch.wav") return {"Sound/aSeravoTorch.wav", "Sound/aSeravoTorch2.wav"};
  return {};
}

}  // namespace orv::audio
