/*
 * Picks the music for the current screen and place and keeps its streams running. On each run
 * choose_music updates Track.chosen, then hands it on by type: files with variants go to run_mix,
 * which crossfades between streams and leaves silences, the others to run_single, which holds one
 * stream. Each treats a choice of the other type as no music, so a switch between them ends the
 * old side by itself. Track is the shared state, and map_music holds the rules per map.
 */
#include "audio/music.hpp"

#include "audio/playback.hpp"
#include "audio/world_view.hpp"
#include "audio_core/sound_files.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/audio/playback.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"
#include "screen/screen.hpp"
#include "siege_war/brennisk.hpp"
#include "siege_war/siege_war.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace orv::audio {
namespace {

constexpr std::string_view kLoginTheme = "Music/login_theme.mp3";

// previous_screen lets choose_music notice the one run on which the world is left; announced is
// the last choice logged, so that a lasting choice is logged once.
struct MusicMemory {
  std::uint8_t previous_screen = 255;
  std::optional<std::string_view> announced;
  bool announced_once = false;
};

void despawn_if_there(engine::World& world, std::optional<engine::Entity> e) {
  if (e && world.alive(*e)) world.despawn(*e);
}

// Null when there is no entity, when it has been despawned or when it has no sink, so callers must
// test the result.
engine::AudioSink* sink_of(engine::World& world, const std::optional<engine::Entity>& e) {
  return e && world.alive(*e) ? world.get_mut<engine::AudioSink>(*e) : nullptr;
}

// Leaving the world: the music state starts over and every sound stops.
void leave_world(engine::World& world, Track& track) {
  std::optional<engine::Entity> single = track.single;
  std::string_view single_file = track.single_file;
  float single_gain = track.single_gain;
  // Streams, silence, the settled family and the variant history are cleared. The single fields
  // survive, so run_single can still compare the next choice with the file it started last.
  track = Track{};
  track.single = single;
  track.single_file = single_file;
  track.single_gain = single_gain;
  // Collected first and despawned afterwards, so the query is not changed while it is being
  // walked.
  std::vector<engine::Entity> playing;
  for (auto [e] : world.query<>(engine::With<engine::AudioPlayer>{})) playing.push_back(e);
  for (engine::Entity e : playing) world.despawn(e);
}

void choose_file(engine::World& world, Track& track, screen::Screen now) {
  if (now == screen::Screen::Front) {
    track.chosen = kLoginTheme;
    return;
  }
  // On screens other than Front and World the earlier choice stands.
  if (now != screen::Screen::World) return;
  if (track.chosen == kLoginTheme) track.chosen.reset();
  const auto hero = hero_position(world);
  const auto map = current_map(world);
  // Without a hero or a map the place is unknown, so the current choice is kept.
  if (!hero || !map) return;
  const std::int32_t x = orv::terrain::tile_of(hero->x), y = orv::terrain::tile_of(hero->y);
  const bool safe = safe_at(*map->terrain, x, y);
  const bool pub = layer_at(map->terrain->layer1, x, y) == 4;
  const auto* fortress = world.get_resource<brennisk::Brennisk>();
  const MapMusic m = map_music(map->number, x, y, safe, pub, siege_war::siege_battle(), fortress ? fortress->state : 0);
  if (m.stops) {
    track.chosen.reset();
    return;
  }
  // A file of the map's family may play on where nothing is wanted. On map 0 the main theme
  // continues outside the safe zone; entering map 3 outside its safe zone drops it, because that
  // family holds only Ebrith.
  if (track.chosen && std::find(m.family.begin(), m.family.end(), *track.chosen) == m.family.end()) track.chosen.reset();
  if (m.wanted) track.chosen = m.wanted;
}

bool is_mix_music(std::string_view file) { return !mix_variants(file).empty(); }

void run_mix(engine::World& world, Track& track, float gain, bool offscreen) {
  const float dt = frame_seconds(world);
  const std::optional<std::string_view> wanted =
      track.chosen && is_mix_music(*track.chosen) ? track.chosen : std::nullopt;
  const bool any_playing = std::any_of(track.streams.begin(), track.streams.end(), [](const MixStream& s) { return !s.ending; });
  if (!wanted) {
    // With nothing wanted there is no waiting: the loop below fades every stream out in this same
    // run.
    track.settled.reset();
  } else if (wanted == track.settled) {
    track.dwell = 0.0f;
  } else {
    track.dwell += dt;
    // A new family must stay wanted for 2.5 s before it replaces the settled one, so stepping over
    // a border for 1 s and back leaves the music unbroken. When nothing plays there is nothing to
    // protect, and it settles at once.
    if (track.dwell >= 2.5f || !any_playing) {
      track.settled = wanted;
      track.dwell = 0.0f;
    }
  }
  for (MixStream& s : track.streams) {
    if (s.ending || s.family == track.settled) continue;
    s.ending = true;
    s.fade = 4.0f;
    // Clears any pending pause, so the new family can start while the old one is still fading.
    track.silence = 0.0f;
    ORV_LOG(info, kLog, "audio: mix music {} out (border, {} s)", s.file, 4);
  }
  bool due = false;
  // Counted again, because the loop above may just have ended the last playing stream.
  const bool still_playing = std::any_of(track.streams.begin(), track.streams.end(), [](const MixStream& s) { return !s.ending; });
  if (!still_playing && track.settled) {
    // Searches from the newest stream back for one of this family that is fading out with more
    // than 5 s left, and turns it round at its present level. One that ended by its length fails
    // the test and needs a new start.
    auto revived = std::find_if(track.streams.rbegin(), track.streams.rend(), [&](const MixStream& s) {
      return s.family == *track.settled && s.played < s.length - 5.0f;
    });
    if (revived != track.streams.rend()) {
      revived->ending = false;
      revived->fade = 4.0f;
      ORV_LOG(info, kLog, "audio: mix music {} back in at {:.0f}%", revived->file, revived->level * 100.0f);
    } else {
      due = true;
    }
  }
  Dice& dice = world.resource_mut<Dice>();
  for (MixStream& s : track.streams) {
    s.played += dt;
    float aim = 1.0f;
    if (s.ending) {
      aim = 0.0f;
    } else if (s.played >= s.length - 5.0f) {
      // The extra 5 s cover the fade, since the countdown starts with it: a drawn silence of 10 s
      // sets 15.
      const float silence = 6.0f + 8.0f * unit(dice.draw());
      s.ending = true;
      s.fade = 5.0f;
      track.silence = silence + 5.0f;
      ORV_LOG(info, kLog, "audio: mix music {} ends: {} s fade, then {:.1f} s of silence", s.file, 5, silence);
      // The silence just set blocks a start now. due is local and is worked out anew on each run,
      // so the request returns until the countdown is over.
      due = true;
      aim = 0.0f;
    }
    // The step is the share of the fade that passed in this frame: 0.02 s of a 4 s fade is 0.005.
    // A fade of 0 jumps straight to the aim and avoids the division.
    s.level = s.fade > 0.0f ? approach(s.level, aim, dt / s.fade) : aim;
  }
  for (auto it = track.streams.begin(); it != track.streams.end();) {
    // The ending test spares a new stream, whose level may also be 0.
    if (it->ending && it->level <= 0.0f) {
      ORV_LOG(info, kLog, "audio: mix music {} gone", it->file);
      despawn_if_there(world, it->entity);
      it = track.streams.erase(it);
    } else {
      ++it;
    }
  }
  track.silence -= dt;
  if (track.settled && due && track.silence <= 0.0f) {
    const std::vector<std::string_view> variants = mix_variants(*track.settled);
    const std::size_t n = variants.size();
    const std::uint32_t r = dice.draw();
    std::size_t i = 0;
    const auto last = track.last_variant.find(*track.settled);
    if (last != track.last_variant.end() && n > 1) {
      // Avoids repeating the last variant: one fewer is drawn, and results from the last one
      // upward move up by one. With three variants and 1 played last, a draw of 0 stays 0 and a
      // draw of 1 becomes 2.
      i = r % (n - 1);
      if (i >= last->second) ++i;
    } else {
      i = r % std::max<std::size_t>(n, 1);
    }
    track.last_variant[*track.settled] = i;
    // Leaves at most one older stream beside the new one, dropping the quietest first, so no more
    // than two overlap.
    while (track.streams.size() > 1) {
      auto low = std::min_element(track.streams.begin(), track.streams.end(),
                                  [](const MixStream& a, const MixStream& b) { return a.level < b.level; });
      despawn_if_there(world, low->entity);
      track.streams.erase(low);
    }
    MixStream s{.family = *track.settled, .file = variants.empty() ? *track.settled : variants[i], .fade = 4.0f};
    // Beside a fading stream the new one starts one frame into its 4 s fade; alone it starts from
    // 0.
    s.level = track.streams.empty() ? 0.0f : dt * 0.25f;
    if (start_stream(world, s.file, s)) {
      ORV_LOG(info, kLog, "audio: mix music start {} ({}), {:.0f} s, fading in over {} s, gain={:.2f}", s.file, s.family,
              s.length, 4, gain);
      track.streams.push_back(s);
    }
  }
  // Set on every run, after all level changes; offscreen the streams are silent but their timing
  // goes on.
  for (MixStream& s : track.streams)
    if (auto* sink = sink_of(world, s.entity)) sink->set_volume(offscreen ? 0.0f : fade_gain(s.level) * gain);
}

void run_single(engine::World& world, Track& track, float gain, bool offscreen) {
  const std::optional<std::string_view> file =
      track.chosen && !is_mix_music(*track.chosen) ? track.chosen : std::nullopt;
  if (track.single) {
    // For an unchanged file only the gain is adjusted. A gain of 0 pauses the sink, so unmuting
    // resumes at the same position. If the sink is missing, single_gain stays as it was and the
    // next run tries again.
    if (file && *file == track.single_file) {
      if (gain == track.single_gain) return;
      if (auto* sink = sink_of(world, track.single)) {
        sink->set_volume(offscreen ? 0.0f : gain);
        if (gain == 0.0f) sink->pause();
        else sink->resume();
        track.single_gain = gain;
        ORV_LOG(info, kLog, "audio: music {} {} gain={:.2f}{}, the same stream at {:.1f}s", *file, track.single->index,
                gain, gain == 0.0f ? " (paused)" : "", engine::playback_position(world, *sink));
      }
      return;
    }
    despawn_if_there(world, track.single);
    track.single.reset();
    track.single_file = {};
  }
  // Nothing is started while muted. The choice remains in Track, so the first run with a gain
  // above 0 starts it.
  if (!file || gain <= 0.0f) return;
  const std::optional<SoundHandle> handle = load_sound(world, std::string(*file));
  if (!handle) return;
  const engine::Entity e = spawn_sound(world, *handle, offscreen ? 0.0f : gain, 1.0f, true);
  track.single = e;
  track.single_file = *file;
  track.single_gain = gain;
  ORV_LOG(info, kLog, "audio: music start {} {} gain={:.2f}", *file, e.index, gain);
}

}  // namespace

// Returns the file wanted here, the family of files that may play on, and whether music must stop.
// Wanting nothing is not stopping: a playing member of the family continues.
MapMusic map_music(std::uint16_t map, std::int32_t x, std::int32_t y, bool safe, bool pub_floor, bool siege,
                   std::uint8_t fortress) {
  auto one = [](std::string_view f) { return MapMusic{f, {f}, false}; };
  switch (map) {
    case 0:
      return {safe ? std::optional<std::string_view>(pub_floor ? "Music/Pub.mp3" : "Music/main_theme.mp3") : std::nullopt,
              {"Music/Pub.mp3", "Music/main_theme.mp3"}, false};
    case 1:
    case 5: return one("Music/Dungeon.mp3");
    case 2: {
      std::optional<std::string_view> f;
      // The church is a rectangle inside the safe zone: (210, 20) gives Church, (204, 20)
      // Kessvald.
      if (safe) f = x >= 205 && x <= 214 && y >= 13 && y <= 31 ? "Music/Church.mp3" : "Music/Kessvald.mp3";
      return {f, {"Music/Church.mp3", "Music/Kessvald.mp3"}, false};
    }
    case 3: return {safe ? std::optional<std::string_view>("Music/Ebrith.mp3") : std::nullopt, {"Music/Ebrith.mp3"}, false};
    case 4: return one("Music/lost_tower_a.mp3");
    case 7: return one("Music/oshkara.mp3");
    case 8: return one("Music/ghurmesh.mp3");
    case 10: return one("Music/velisse.mp3");
    case 24: case 25: case 26: case 27: case 28: case 29: case 36: return one("Music/nethrine.mp3");
    case 30: return one(siege ? "Music/charge.mp3" : "Music/castle.mp3");
    case 31: return one("Music/huntingground.mp3");
    case 33: return one("Music/Huldrim.mp3");
    case 34: {
      // States 2 to 4 index kPhases, so state 3 gives the second entry; 5 stops the music, and
      // other values play the map's usual piece.
      if (fortress < 2 || fortress > 5) return one("Music/brennisk1st.mp3");
      if (fortress == 5) return {std::nullopt, {}, true};
      constexpr std::string_view kPhases[] = {"Music/brennisk_before-01.ogg", "Music/brennisk_ready-02.ogg",
                                              "Music/brennisk_back-03.ogg"};
      return {kPhases[fortress - 2], {"Music/brennisk1st.mp3", kPhases[0], kPhases[1], kPhases[2]}, false};
    }
    case 37: return one("Music/vhoskar_1st.mp3");
    case 38: return one("Music/vhoskar_2nd.mp3");
    case 39: return one("Music/VhoskarTower.mp3");
    case 41: return one("Music/DrezhalBarrack.mp3");
    case 42: return one("Music/DrezhalRefuge.mp3");
    case 45: case 46: case 47: case 48: case 49: case 50: return one("Music/cursedtemplewait.mp3");
    case 64: return one("Music/DuelArena.mp3");
    case 83: {
      std::string_view f = "Music/seravond_calm.ogg";
      // Tested in order, with calm as the rest: (100, 200) is the fort, (150, 200) the badlands
      // and (210, 200) calm.
      if (x >= 20 && x <= 116 && y >= 156 && y <= 234) f = "Music/seravond_fort.ogg";
      else if ((x >= 117 && x <= 198 && y >= 156) || (x >= 218 && y > 195)) f = "Music/seravond_badlands.ogg";
      return {f, {"Music/seravond_calm.ogg", "Music/seravond_fort.ogg", "Music/seravond_badlands.ogg"}, false};
    }
    default: return {std::nullopt, {}, true};
  }
}

bool start_stream(engine::World& world, std::string_view file, MixStream& stream) {
  const std::optional<SoundHandle> handle = load_sound(world, std::string(file));
  if (!handle) return false;
  const std::span<const std::uint8_t> bytes = sound_bytes(world, *handle);
  // When neither format yields a length it stays infinite, and run_mix never ends the stream by
  // time.
  float length = std::numeric_limits<float>::infinity();
  if (auto wav = wav_length(bytes)) length = *wav;
  else if (auto ogg = ogg_length(bytes)) length = *ogg;
  if (file.starts_with("Music/") && switches(world).music_max) length = std::min(length, *switches(world).music_max);
  stream.length = length;
  stream.file = file;
  // Starts at volume 0; run_mix sets the real volume at the end of the same run.
  const engine::Entity e = spawn_sound(world, *handle, 0.0f, 1.0f, false);
  world.insert(e, Take{});
  stream.entity = e;
  return true;
}

void choose_music(engine::World& world) {
  Track& track = world.init_resource<Track>();
  MusicMemory& memory = world.local<MusicMemory>();
  const screen::Screen now = screen::current_screen(world);
  // Compared before previous_screen is overwritten, so the cleanup runs once per departure and
  // ahead of the new choice.
  if (memory.previous_screen == static_cast<std::uint8_t>(screen::Screen::World) && now != screen::Screen::World)
    leave_world(world, track);
  memory.previous_screen = static_cast<std::uint8_t>(now);
  choose_file(world, track, now);

  const Volumes vol = volumes(world);
  const bool muted = vol.master == 0 || vol.music == 0;
  if (track.chosen != memory.announced && (track.chosen || memory.announced)) {
    memory.announced = track.chosen;
    ORV_LOG(info, kLog, "audio: music {}{}", track.chosen ? *track.chosen : std::string_view("none"),
            muted ? " (muted)" : "");
  }
  const float gain = muted ? 0.0f : volume_gain(kMusicBase, vol.master, vol.music);
  const bool offscreen = switches(world).offscreen;
  for (MixStream& s : track.streams) {
    // Because run_mix is skipped at gain 0, its clocks stop too. The sinks must pause with them,
    // or the sound would run ahead of the played time that decides when a stream ends.
    engine::AudioSink* sink = sink_of(world, s.entity);
    if (!sink) continue;
    if (sink->is_paused() && gain > 0.0f) sink->resume();
    else if (!sink->is_paused() && gain == 0.0f) sink->pause();
  }
  if (gain > 0.0f) run_mix(world, track, gain, offscreen);
  // Called even at gain 0, since it has to pause its stream or drop one whose file is no longer
  // chosen.
  run_single(world, track, gain, offscreen);
}

}  // namespace orv::audio
