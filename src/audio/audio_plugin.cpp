#include "audio/audio_plugin.hpp"

#include "audio/sfx.hpp"
#include "engine/asset/assets.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/audio/playback.hpp"
#include "engine/core/app.hpp"
#include "engine/log/log.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"

#include <optional>

namespace orv::audio {
namespace {

constexpr const char* kLog = "orv_client::audio";

std::optional<engine::Handle<engine::AudioSource>> sound_file(engine::World& world, SoundFiles& files,
                                                              const std::string& path) {
  if (const auto it = files.loaded.find(path); it != files.loaded.end()) return it->second;
  if (files.missing.contains(path)) return std::nullopt;
  auto* sources = world.get_resource_mut<engine::Assets<engine::AudioSource>>();
  if (sources == nullptr) return std::nullopt;
  paths::FileBytes file = paths::resolve_data_file(paths::data_dir() / path);
  if (!file.ok() || file.bytes.empty()) {
    // A game without this sound plays on silently.
    ORV_LOG(info, kLog, "audio: no sound file {} ({})", path, file.ok() ? "empty" : file.error.message());
    files.missing.insert(path);
    return std::nullopt;
  }
  engine::Handle<engine::AudioSource> handle = sources->add(engine::AudioSource::from_bytes(std::move(file.bytes)));
  files.loaded.emplace(path, handle);
  return handle;
}

}  // namespace

void play_sfx_at(engine::World& world) {
  SoundFiles& files = world.init_resource<SoundFiles>();
  std::vector<std::string> asked;
  for (const SfxAt& s : world.read<SfxAt>()) asked.push_back(s.path);
  for (const Sfx& s : world.read<Sfx>()) asked.push_back(s.path);
  for (const std::string& path : asked) {
    if (path.empty()) continue;
    const auto handle = sound_file(world, files, path);
    if (!handle) continue;
    world.spawn(engine::AudioPlayer{*handle}, engine::PlaybackSettings{.mode = engine::PlaybackMode::despawn});
  }
}

void OrvAudioPlugin::build(engine::App& app) {
  app.add_message<SfxAt>();
  app.add_message<Sfx>();
  app.init_resource<SoundFiles>();
  // Sounds asked for during the frame start in the same frame.
  app.add_systems(engine::PostUpdate, play_sfx_at).before(engine::AudioSystems{});
}

}  // namespace orv::audio
