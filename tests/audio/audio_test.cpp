// The audio module through its systems: which sounds start, on which channel, at what gain, and
// the music that follows the map and the hero's tile.
#include "audio_fixture.hpp"

#include "audio_core/sfx.hpp"
#include "audio_core/sound_files.hpp"
#include "audio/ambience.hpp"
#include "audio/monster_sounds.hpp"
#include "audio/playback.hpp"
#include "hud/hud_types.hpp"
#include "inventory/inventory.hpp"
#include "items/item.hpp"
#include "net/events.hpp"
#include "siege_war/siege_war.hpp"
#include "support/log_capture.hpp"
#include "support/recording_session.hpp"
#include "engine/ui/interaction.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"
#include "world/components.hpp"
#include "world/systems.hpp"
#include "world/world_state.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace audio_test;
using orv::audio::Channel;

constexpr float kEffects = 0.6f * 0.25f;  // master 100, effects 50
constexpr float kArea = 0.3f * 0.25f;     // master 100, area 50
constexpr float kMusic = 0.35f * 0.25f;   // master 100, music 50

TEST(AudioModule, DoorHitMonsterSetAndMusicStartWithTheirChannelAndGain) {
  DataFolder data;
  data.sounds({"Sound/aDoor.wav", "Sound/eFar.wav", "Sound/eMeleeHit1.wav", "Sound/eMeleeHit2.wav", "Sound/eMeleeHit3.wav",
               "Sound/eMeleeHit4.wav", "Sound/mBull1.wav", "Sound/mBull2.wav", "Sound/mBullAttack1.wav",
               "Sound/mBullAttack2.wav", "Sound/mBullDie.wav", "Music/main_theme.mp3", "Music/Pub.mp3"});
  AudioApp a;
  a.app.add_systems(engine::Update, orv::world::swing_doors);
  orv::world::TerrainMap& map = a.map(0);
  map.terrain.layer1[60 * 256 + 60] = 4;  // the pub's floor
  a.update();

  // The map's music: one looping stream at the music gain.
  const orv::audio::Track& track = a.world().resource<orv::audio::Track>();
  ASSERT_TRUE(track.single);
  EXPECT_EQ(track.single_file, "Music/main_theme.mp3");
  EXPECT_TRUE(voiced(a.world(), *track.single));
  EXPECT_FLOAT_EQ(a.world().get<engine::AudioSink>(*track.single)->volume, kMusic);

  // A door swinging open beside the hero (the world's door system): the area channel ("Sound/a").
  a.world().resource_mut<orv::world::TerrainMap>().record.folder = 3;
  a.world().spawn(engine::Transform::from_xyz(5200, 5050, 0),
                  orv::world::MapObject{glm::quat(1, 0, 0, 0), glm::vec3(5200, 5050, 0), glm::vec3(1.0f), glm::vec3(0.0f), 20, false});
  // A sound 1000 units away: a quarter of the full gain.
  a.world().write(orv::audio::SfxAt{"Sound/eFar.wav", {5050.0f + 1000.0f, 5050.0f, 0.0f}});
  // A hit on a bull (class 0, Monster01.bmd) for 30 damage: a hit sound and the bull's grunt.
  const glm::vec3 bull_at{5150.0f, 5050.0f, 0.0f};
  a.monster(7, 0, bull_at);
  a.world().write(orv::net::NetEvent{orv::net::Hit{std::uint16_t{7}, 30, 0, 0}});
  a.update();
  std::vector<Started> now = started(a.world());
  const Started* door = find_started(now, "Sound/aDoor.wav");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->channel, Channel::area);
  EXPECT_FLOAT_EQ(door->gain, kArea);
  EXPECT_TRUE(door->voiced);
  const Started* far = find_started(now, "Sound/eFar.wav");
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->channel, Channel::effects);
  EXPECT_NEAR(far->gain, kEffects * 0.25f, 1e-6);
  const Started* hit = find_started(now, "Sound/eMeleeHit");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->channel, Channel::effects);
  EXPECT_FLOAT_EQ(hit->gain, kEffects);
  EXPECT_TRUE(hit->voiced);
  const Started* grunt = find_started(now, "Sound/mBullAttack");
  ASSERT_NE(grunt, nullptr);
  EXPECT_EQ(grunt->channel, Channel::area);
  EXPECT_FLOAT_EQ(grunt->gain, kArea);  // within 250 units: full

  // The bull walks: idle grunts of its set, and its death cry when it falls.
  a.world().get_mut<orv::assets::Animated>(a.world().resource<orv::actors::Actors>().by_index.at(7))->action = 2;
  bool idle = false;
  for (int i = 0; i < 200 && !idle; ++i) {
    a.update();
    for (const Started& s : started(a.world())) idle = idle || s.path == "Sound/mBull1.wav" || s.path == "Sound/mBull2.wav";
  }
  EXPECT_TRUE(idle);
  a.world().write(orv::actors::Fell{7});
  a.update();
  now = started(a.world());
  const Started* die = find_started(now, "Sound/mBullDie.wav");
  ASSERT_NE(die, nullptr);
  EXPECT_EQ(die->channel, Channel::area);

  // Onto the pub's floor: the pub's music replaces the town theme.
  a.place_hero(6050.0f, 6050.0f);
  a.update();
  ASSERT_TRUE(track.single);
  EXPECT_EQ(track.single_file, "Music/Pub.mp3");
  EXPECT_TRUE(voiced(a.world(), *track.single));
  // Off the safe zone the town's family keeps playing; another map without music stops it.
  map.terrain.attributes.assign(orv::terrain::kCells, 0);
  a.update();
  EXPECT_EQ(track.single_file, "Music/Pub.mp3");
  a.map(99);
  a.update();
  EXPECT_FALSE(track.single);
}

// The valley's music follows the siege war's battle flag, not the world's copy of the siege byte
// it keeps for the map's light.
TEST(AudioModule, TheValleysMusicFollowsTheSiegeWarsBattleFlag) {
  DataFolder data;
  data.sounds({"Music/castle.mp3", "Music/charge.mp3"});
  AudioApp a;
  a.map(30);
  a.world().insert_resource(orv::world::WarLight{true, 0});
  orv::siege_war::set_siege_battle(false);
  a.update();
  const orv::audio::Track& track = a.world().resource<orv::audio::Track>();
  ASSERT_TRUE(track.single);
  EXPECT_EQ(track.single_file, "Music/castle.mp3");

  a.world().insert_resource(orv::world::WarLight{});
  orv::siege_war::set_siege_battle(true);
  a.update();
  ASSERT_TRUE(track.single);
  EXPECT_EQ(track.single_file, "Music/charge.mp3");
  orv::siege_war::set_siege_battle(false);
  a.update();
  EXPECT_EQ(track.single_file, "Music/castle.mp3");
}

// A normal run's log names each sound played, and a muted one as muted.
TEST(AudioModule, VoicesPerFileAndMutedChannels) {
  orv::test::LogCapture log;
  DataFolder data;
  data.sounds({"Sound/eSwing.wav", "Sound/eBow.wav", "Sound/aWind.wav"});
  AudioApp a({100, 50, 50, 0});
  a.map(99);
  for (int i = 0; i < 3; ++i) a.world().write(orv::audio::Sfx{"Sound/eSwing.wav"});
  for (int i = 0; i < 2; ++i) a.world().write(orv::audio::Sfx{"Sound/eBow.wav"});
  a.world().write(orv::audio::Sfx{"Sound/aWind.wav"});  // the area channel, muted
  a.update();
  int swings = 0, bows = 0, winds = 0;
  for (const Started& s : started(a.world())) {
    swings += s.path == "Sound/eSwing.wav";
    bows += s.path == "Sound/eBow.wav";
    winds += s.path == "Sound/aWind.wav";
  }
  EXPECT_EQ(swings, 2);
  EXPECT_EQ(bows, 1);
  EXPECT_EQ(winds, 0);
  EXPECT_EQ(log.count("audio: play Sound/eSwing.wav [effects] gain=0.15"), 2);
  EXPECT_EQ(log.count("audio: play Sound/aWind.wav [area] gain=0.00 (muted)"), 1);
}

TEST(AudioModule, FootstepsReadTheTileAndNeverAnotherRow) {
  DataFolder data;
  data.sounds({"Sound/pWalk(Grass).wav", "Sound/pWalk(Soil).wav"});
  AudioApp a;
  orv::world::TerrainMap& map = a.map(0);
  // Tile x 300 is off the grid; as a flat index it would be tile (44, 1), soil here.
  map.terrain.layer1[300] = 1;
  struct Case {
    float x, y;
    const char* expected;
  } cases[] = {{30050.0f, 50.0f, "Sound/pWalk(Grass).wav"},
               {4450.0f, 150.0f, "Sound/pWalk(Soil).wav"},
               {std::nanf(""), 50.0f, "Sound/pWalk(Grass).wav"},
               {1e30f, -1e30f, "Sound/pWalk(Grass).wav"}};
  for (const Case& c : cases) {
    a.place_hero(c.x, c.y);
    auto* animated = a.world().get_mut<orv::assets::Animated>(a.hero);
    animated->action = 15;
    animated->frame = 1.0f;
    a.update();
    std::vector<engine::Entity> old;
    for (auto [e, inst] : a.world().query<const orv::audio::Inst>()) old.push_back(e);
    for (engine::Entity e : old) a.world().despawn(e);
    a.world().resource_mut<orv::audio::Voices>().by_path.clear();
    a.update();
    a.world().get_mut<orv::assets::Animated>(a.hero)->frame = 1.6f;
    a.update();
    const std::vector<Started> now = started(a.world());
    ASSERT_EQ(now.size(), 1u) << c.x;
    EXPECT_EQ(now[0].path, c.expected) << c.x << "," << c.y;
  }
}

TEST(SoundFiles, LengthsFromHeaders) {
  using orv::audio::wav_length;
  std::vector<std::uint8_t> second = wav(44100, 2, 44100);
  EXPECT_FLOAT_EQ(*wav_length(second), 1.0f);
  second.resize(44 + 88200);  // the data chunk claims twice what is there
  EXPECT_FLOAT_EQ(*wav_length(second), 0.5f);
  const std::vector<std::uint8_t> mp3{0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(wav_length(mp3));
  // A data chunk before the format: no length.
  std::vector<std::uint8_t> data_first{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 2, 3, 4};
  EXPECT_FALSE(wav_length(data_first));
  const std::vector<std::uint8_t> ping = orv::audio::pcm_wav(orv::audio::synth_ping_samples(), 1, 22050);
  EXPECT_EQ(ping.size(), 44u + 6614u);
  EXPECT_EQ(ping[4] | (ping[5] << 8), 6650);
}

// An Ogg file: a page with the identification header at the given rate, then a last page whose
// granule position counts 88200 samples.
std::vector<std::uint8_t> ogg(std::uint32_t rate) {
  std::vector<std::uint8_t> b{'O', 'g', 'g', 'S', 0, 2};
  for (int i = 0; i < 8; ++i) b.push_back(0);
  b.resize(28, 0);
  for (char c : std::string("\x01vorbis")) b.push_back(static_cast<std::uint8_t>(c));
  put32(b, 0);
  b.push_back(2);
  put32(b, rate);
  b.resize(b.size() + 12, 0);
  const std::size_t last = b.size();
  for (char c : std::string("OggS")) b.push_back(static_cast<std::uint8_t>(c));
  b.push_back(0);
  b.push_back(4);
  std::uint64_t granule = 88200;
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
  b.resize(last + 28, 0);
  return b;
}

TEST(SoundFiles, OggLengthGuardsItsRate) {
  EXPECT_FLOAT_EQ(*orv::audio::ogg_length(ogg(44100)), 2.0f);
  // Rate 0 would make the length infinite or not a number: no length, the stream plays on.
  EXPECT_FALSE(orv::audio::ogg_length(ogg(0)));
}

TEST(AreaMix, GullPanFollowsBothGroundDirections) {
  using orv::audio::ground_pan;
  // A camera whose right axis is the map's +y hears a gull north of the hero on the right.
  EXPECT_FLOAT_EQ(ground_pan(0.0f, 10.0f, {0.0f, 1.0f, 0.0f}), 0.7f);
  EXPECT_FLOAT_EQ(ground_pan(0.0f, -10.0f, {0.0f, 1.0f, 0.0f}), -0.7f);
  EXPECT_FLOAT_EQ(ground_pan(10.0f, 0.0f, {1.0f, 0.0f, 0.0f}), 0.7f);
  EXPECT_FLOAT_EQ(ground_pan(0.3f, 0.0f, {1.0f, 0.0f, 0.0f}), 0.0f);  // within half a tile
  EXPECT_NEAR(ground_pan(10.0f, 10.0f, {0.0f, 1.0f, 0.0f}), 0.7f * std::sqrt(0.5f), 1e-6);
}

TEST(AreaMix, PannedCopiesAreConstantPower) {
  const std::vector<std::uint8_t> mono = wav(16);
  const auto right = orv::audio::panned_wav(mono, 1.0f);
  ASSERT_TRUE(right);
  EXPECT_EQ(right->size(), 44u + 16u * 4u);
  const auto s = [&](std::size_t frame, int ch) {
    return static_cast<std::int16_t>((*right)[44 + frame * 4 + ch * 2] | ((*right)[45 + frame * 4 + ch * 2] << 8));
  };
  EXPECT_EQ(s(0, 0), 0);
  EXPECT_EQ(s(0, 1), static_cast<std::int16_t>(std::round(-1000 * std::sqrt(2.0))));
  std::vector<std::uint8_t> eight_bit = mono;
  eight_bit[34] = 8;
  EXPECT_FALSE(orv::audio::panned_wav(eight_bit, 0.0f));
}

}  // namespace

namespace {

TEST(EventSounds, DropsLandAudiblyAndNeverArrivingOnesArePruned) {
  DataFolder data;
  data.sounds({"Sound/pDropMoney.wav"});
  AudioApp a;
  a.map(99);
  // Two piles announced (C1 2F, new): one lands at once, the other never comes.
  for (std::uint8_t index : {5, 6})
    a.world().write(orv::net::NetEvent{orv::net::Raw{{0xC1, 0x0C, 0x2F, 0x01, index, 0x80, 0, 0, 0, 0, 0, 0}}});
  a.world().write(orv::net::NetEvent{orv::net::GroundDrop{std::nullopt, 100u, 5, 10, 10}});
  a.update();
  std::vector<Started> now = started(a.world());
  const Started* money = find_started(now, "Sound/pDropMoney.wav");
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->channel, Channel::effects);
  const orv::audio::Heard& heard = a.world().resource<orv::audio::Heard>();
  ASSERT_EQ(heard.expected_drops.size(), 1u);
  EXPECT_EQ(heard.expected_drops[0].index, 6);
  a.update(static_cast<int>(orv::audio::kDropWait / 0.04f) + 2);
  EXPECT_TRUE(heard.expected_drops.empty());
}

// A C2 20 list announces new drops (the high bit of a record's index); an item with the extension
// bit carries a count byte and that many bytes more. Every announced drop lands audibly, the ones
// after such an item included.
TEST(EventSounds, AnnouncedDropsAreReadRecordByRecord) {
  using Bytes = std::vector<std::uint8_t>;
  const Bytes gem{0xE0, 0x0D, 0, 0, 0x80, 0x02, 0xAA, 0xBB};  // group 14 index 13, two extension bytes
  const Bytes jewel{0xE0, 0x29, 0, 0, 0};                      // group 14 index 41
  const auto list = [](std::vector<std::pair<std::uint8_t, Bytes>> records) {
    Bytes p{0xC2, 0, 0, 0x20, static_cast<std::uint8_t>(records.size())};
    for (const auto& [index, item] : records) {
      p.insert(p.end(), {0x80, index, 10, 10});
      p.insert(p.end(), item.begin(), item.end());
    }
    p[2] = static_cast<std::uint8_t>(p.size());
    return p;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint8_t, Bytes>> records;
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {"one extended item", {{5, gem}}, {"Sound/eGem.wav"}},
      {"a plain item after an extended one", {{5, gem}, {6, jewel}}, {"Sound/Jewel_Sound.wav", "Sound/eGem.wav"}},  // sorted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataFolder data;
    data.sounds({"Sound/eGem.wav", "Sound/Jewel_Sound.wav", "Sound/pDropItem.wav"});
    AudioApp a;
    a.map(99);
    a.world().write(orv::net::NetEvent{orv::net::Raw{list(c.records)}});
    for (const auto& [index, item] : c.records)
      a.world().write(orv::net::NetEvent{orv::net::GroundDrop{item, std::nullopt, index, 10, 10}});
    a.update();
    std::vector<std::string> paths;
    for (const Started& s : started(a.world())) paths.push_back(s.path);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, c.sounds);
    EXPECT_TRUE(a.world().resource<orv::audio::Heard>().expected_drops.empty());
  }
}

// Raw rows that hang on a length, a byte or what came earlier in the frame: a 4-byte C1 32 sounds
// only after a C1 2A of the same frame; a refused item move is silent; a bleeding actor cries once
// until its bleeding ends.
TEST(EventSounds, RowsHangOnTheirLengthsAndOnWhatCameBefore) {
  using Bytes = std::vector<std::uint8_t>;
  const Bytes bleeds{0xC1, 0x07, 0x07, 0x01, 0x00, 0x07, 0x3A}, stops{0xC1, 0x07, 0x07, 0x00, 0x00, 0x07, 0x3A};
  struct Case {
    const char* name;
    std::vector<std::vector<Bytes>> frames;  // the raw packets of each frame
    std::string sound;
    std::size_t times;
  };
  const Case cases[] = {
      {"a 4-byte bought answer alone", {{{0xC1, 0x04, 0x32, 0xFF}}}, "Sound/pGetItem.wav", 0},
      {"a 4-byte bought answer after a durability change", {{{0xC1, 0x05, 0x2A, 0x00, 0x00}, {0xC1, 0x04, 0x32, 0xFF}}},
       "Sound/pGetItem.wav", 1},
      {"the durability change a frame before", {{{0xC1, 0x05, 0x2A, 0x00, 0x00}}, {{0xC1, 0x04, 0x32, 0xFF}}},
       "Sound/pGetItem.wav", 0},
      {"a 3-byte bought answer", {{{0xC1, 0x03, 0x32}}}, "Sound/pGetItem.wav", 0},
      {"a refused item move", {{{0xC3, 0x05, 0x24, 0xFF, 0x00}}}, "Sound/pGetItem.wav", 0},
      {"an item put down", {{{0xC3, 0x05, 0x24, 0x0C, 0x00}}}, "Sound/pGetItem.wav", 1},
      {"bleeding reported twice", {{bleeds}, {bleeds}}, "Sound/eBloodAttack.wav", 1},
      {"bleeding, its end, bleeding again", {{bleeds}, {stops}, {bleeds}}, "Sound/eBloodAttack.wav", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataFolder data;
    data.write(c.sound, wav(200));
    AudioApp a;
    a.map(99);
    a.monster(7, 0, {5100.0f, 5050.0f, 0.0f});
    a.update();
    std::set<engine::Entity> heard;
    for (const auto& frame : c.frames) {
      for (const Bytes& p : frame) a.world().write(orv::net::NetEvent{orv::net::Raw{p}});
      run_gathering(a, 10, c.sound, heard);
    }
    EXPECT_EQ(heard.size(), c.times);
  }
}

// The name table has a row for every model number the game keys, the telling rows as the game has
// them, the shared rows pointing at a row of their own (157's text is 20's); the others are marked
// placeholders. A class drawn with a keyed model so finds its row.
TEST(MonsterSounds, EveryKeyOfTheNameTableHasItsRow) {
  using orv::audio::model_sounds;
  std::vector<std::uint16_t> keys;
  for (const auto& [first, last] : {std::pair{1, 38}, {40, 56}, {58, 60}, {63, 74}, {77, 78}, {157, 157}})
    for (int k = first; k <= last; ++k) keys.push_back(static_cast<std::uint16_t>(k));
  ASSERT_EQ(keys.size(), 73u);
  std::vector<std::uint16_t> rows;
  for (const orv::audio::SoundRow& row : orv::audio::monster_sound_rows()) {
    rows.push_back(row.model);
    EXPECT_TRUE(model_sounds(row.model)) << row.model;
    if (row.same_as != 0) EXPECT_EQ(std::ranges::count(keys, row.same_as), 1) << row.model << " shares a row that is none";
  }
  EXPECT_EQ(rows, keys);
  EXPECT_FALSE(model_sounds(39));

  using Names = std::array<std::string_view, 5>;
  const auto names = [&](std::uint16_t model) { return model_sounds(model).value_or(orv::audio::MonsterSounds{}).names; };
  EXPECT_EQ(names(15), (Names{"", "", "mAssassinAttack1", "mAssassinAttack2", "mAssassinDie"}));
  EXPECT_EQ(names(65), (Names{"mXelvornIdle", "mXelvornIdle", "mXelvornAttack1", "mXelvornAttack2", ""}));
  const std::pair<std::uint16_t, std::uint16_t> shared[] = {{157, 20}, {30, 4}, {40, 4}, {41, 37}, {72, 71}};
  for (const auto& [row, text] : shared) {
    const auto entry = std::ranges::find(orv::audio::monster_sound_rows(), row, &orv::audio::SoundRow::model);
    ASSERT_NE(entry, orv::audio::monster_sound_rows().end());
    EXPECT_EQ(entry->same_as, text) << row;
    EXPECT_EQ(names(row), names(text)) << row;
  }
  for (const orv::audio::SoundRow& row : orv::audio::monster_sound_rows())
    EXPECT_EQ(row.placeholder, row.same_as == 0 && row.names.empty()) << row.model << ": a row without text is a marked placeholder";

  // Classes 0 (Monster01.bmd, the bull's row), 2 (Monster03.bmd) and 26 (Monster20.bmd).
  EXPECT_EQ(orv::audio::monster_sound_set(0).value_or(orv::audio::MonsterSounds{}).names, names(1));
  EXPECT_TRUE(orv::audio::monster_sound_set(2));
  EXPECT_TRUE(orv::audio::monster_sound_set(26));
}

// The event-castle fighters sound as they look: the variant that an index draws with the other
// model (class + 1000) is heard under that class too; three renamed NPCs take their models'.
TEST(MonsterSounds, FightersAreHeardUnderTheClassTheyAreDrawnAs) {
  struct Case {
    std::uint16_t class_number, index, heard_as;
  };
  // Index 1: 1 x -25033 = 0x9E37 in 16 bits (top bit set); index 2: 0x3C6E (clear).
  const Case cases[] = {{163, 1, 1163}, {173, 1, 1173}, {163, 2, 163}, {169, 2, 169}, {164, 1, 164},
                        {721, 1, 19},   {722, 2, 23},   {723, 1, 20},  {0, 1, 0}};
  DataFolder data;
  AudioApp a;
  for (const Case& c : cases) {
    const engine::Entity e = a.monster(c.index, c.class_number, {5100.0f, 5050.0f, 0.0f});
    EXPECT_EQ(orv::audio::sound_class(*a.world().get<orv::actors::Actor>(e)), c.heard_as)
        << c.class_number << " at index " << c.index;
    a.world().despawn(e);
  }
}

TEST(MonsterSounds, DespawnedMonstersLeaveNoMemory) {
  DataFolder data;
  AudioApp a;
  a.map(99);
  const engine::Entity bull = a.monster(7, 0, {5100.0f, 5050.0f, 0.0f}, 2);
  a.update();
  EXPECT_EQ(a.world().resource<orv::audio::MonsterActions>().last.size(), 1u);
  a.world().resource_mut<orv::actors::Actors>().by_index.erase(7);
  a.world().despawn(bull);
  a.update();
  EXPECT_TRUE(a.world().resource<orv::audio::MonsterActions>().last.empty());
}

}  // namespace

namespace {

// On the ship-reached map by the shore: the surf bed plays, and a gull crying from the shore
// beyond the hero (larger map y) is heard on the side the camera's right axis points to.
TEST(AreaMix, SurfBedPlaysAndGullsPanTowardTheShore) {
  DataFolder data;
  data.sounds({"Sound/aGull1.wav", "Sound/aGull2.wav", "Sound/aGull3.wav", "Sound/aGull4.wav"});
  for (const char* bed : {"Sound/aSeravoSurf", "Sound/aSeravoMeadow"})
    for (const char* n : {"", "2", "3"}) data.write(std::string(bed) + n + ".wav", wav(8000 * 6));  // 6 s variants
  AudioApp a;
  orv::world::TerrainMap& map = a.map(83);
  map.terrain.attributes.assign(orv::terrain::kCells, 0);  // no camps
  for (int x = 0; x < 60; ++x) {
    map.terrain.layer2[20 * 256 + x] = 5;
    map.terrain.alpha[20 * 256 + x] = 200;
  }
  engine::GlobalTransform camera;
  camera.matrix[0] = glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);  // right is the map's +y
  a.world().spawn(orv::player::OrbitCam{}, camera);
  a.place_hero(3050.0f, 1050.0f);  // tile (30, 10), 10 tiles from the shore
  std::vector<orv::audio::AreaMix> gulls;
  for (int i = 0; i < 8000 && gulls.size() < 3; ++i) {
    a.update();
    for (const orv::audio::AreaMix& m : a.world().read<orv::audio::AreaMix>()) gulls.push_back(m);
  }
  ASSERT_EQ(gulls.size(), 3u);
  for (const orv::audio::AreaMix& g : gulls) {
    EXPECT_TRUE(g.path.starts_with("Sound/aGull")) << g.path;
    EXPECT_GT(g.pan, 0.3f) << g.path;
  }
  EXPECT_NE(gulls[0].path, gulls[1].path);
  const orv::audio::Beds& beds = a.world().resource<orv::audio::Beds>();
  ASSERT_FALSE(beds.beds.empty());
  EXPECT_EQ(beds.beds[0].base, "Sound/aSeravoSurf.wav");
  EXPECT_NEAR(beds.beds[0].level, 0.75f, 1e-4);
  float loudest = 0.0f;
  for (const orv::audio::MixStream& s : beds.beds[0].streams)
    if (s.entity && a.world().alive(*s.entity))
      if (const auto* sink = a.world().get<engine::AudioSink>(*s.entity)) loudest = std::max(loudest, sink->volume);
  EXPECT_GT(loudest, 0.0f);
  EXPECT_LE(loudest, 0.7f * kArea);
}

}  // namespace

namespace {

std::vector<std::string> loops(engine::World& w) {
  std::vector<std::string> out;
  for (auto [e, loop] : w.query<const orv::audio::Loop>()) {
    out.emplace_back(loop.path);
    EXPECT_TRUE(voiced(w, e)) << loop.path;
    EXPECT_FLOAT_EQ(w.get<engine::AudioSink>(e)->volume, kArea) << loop.path;
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(AmbientLoops, WindAndRainLoopAtTheAreaGainAndTheWindOutlastsTheRain) {
  DataFolder data;
  data.sounds({"Sound/aWind.wav", "Sound/aRain.wav", "Sound/pHeartBeat.wav"});
  AudioApp a;
  a.map(0);
  a.update(2);
  EXPECT_EQ(loops(a.world()), std::vector<std::string>{"Sound/aWind.wav"});
  a.world().write(orv::net::NetEvent{orv::net::Raw{{0xC1, 0x04, 0x0F, 0x15}}});  // rain starts
  a.update(2);
  EXPECT_EQ(loops(a.world()), (std::vector<std::string>{"Sound/aRain.wav", "Sound/aWind.wav"}));
  const std::vector<engine::Entity> before = [&] {
    std::vector<engine::Entity> v;
    for (auto [e, loop] : a.world().query<const orv::audio::Loop>())
      if (loop.path == "Sound/aWind.wav") v.push_back(e);
    return v;
  }();
  a.world().write(orv::net::NetEvent{orv::net::Raw{{0xC1, 0x04, 0x0F, 0x10}}});  // rain stops
  a.update(2);
  EXPECT_EQ(loops(a.world()), std::vector<std::string>{"Sound/aWind.wav"});
  ASSERT_EQ(before.size(), 1u);
  EXPECT_TRUE(a.world().alive(before[0])) << "the wind plays on";

  // Life under a fifth of the maximum: a heartbeat about once a second.
  a.world().write(orv::net::NetEvent{orv::net::VitalsMax{100, 0}});
  a.world().write(orv::net::NetEvent{orv::net::Vitals{19, 0}});
  std::set<engine::Entity> beat_entities;
  for (int i = 0; i < 75; ++i) {  // 3 s
    a.update();
    for (auto [e, inst] : a.world().query<const orv::audio::Inst>())
      if (inst.path == "Sound/pHeartBeat.wav") beat_entities.insert(e);
  }
  const auto beats = beat_entities.size();
  EXPECT_GE(beats, 2u);
  EXPECT_LE(beats, 3u);
}

// A picked-up jewel sounds as a gem, pelk and any other pick-up as a pick-up; a used potion
// drinks, an apple eats, another item is silent and an empty slot is skipped.
TEST(HeroSounds, PickUpsAndUsedItemsSound) {
  orv::test::LogCapture log;
  DataFolder data;
  data.sounds({"Sound/pGetItem.wav", "Sound/eGem.wav", "Sound/pDrink.wav", "Sound/pEatApple.wav"});
  AudioApp a;
  a.map(99);
  engine::Receiver<orv::net::Packet> out;
  std::shared_ptr<orv::net::SessionShared> shared;
  a.world().insert_resource(test_support::recording_server(out, shared));
  orv::inventory::Inventory bag;
  bag.items[20] = orv::items::Item{.index = 3, .group = 14};   // a potion
  bag.items[21] = orv::items::Item{.index = 10, .group = 14};  // no sound of its own
  bag.items[22] = orv::items::Item{.index = 0, .group = 14};   // an apple
  a.world().insert_resource(std::move(bag));
  a.update();

  a.world().write(orv::net::NetEvent{orv::net::ItemAdded{{0xE0, 0x0D, 0x00, 0x01, 0x00}}});  // jewel 14/13
  a.world().write(orv::net::NetEvent{orv::net::Raw{{0xC3, 0x04, 0x22, 0xFD}}});             // pelk
  a.world().write(orv::hud::Looted{120});
  for (std::uint8_t slot : {20, 21, 22, 23}) orv::net::send_use_item(a.world().resource<orv::net::Server>(), slot);
  a.update();
  std::multiset<std::string> heard;
  for (const Started& s : started(a.world())) heard.insert(s.path);
  EXPECT_EQ(heard.count("Sound/eGem.wav"), 1u);
  EXPECT_EQ(heard.count("Sound/pGetItem.wav"), 2u) << "the pelk and the loot";
  EXPECT_EQ(heard.count("Sound/pDrink.wav"), 1u);
  EXPECT_EQ(heard.count("Sound/pEatApple.wav"), 1u);
  EXPECT_EQ(log.count("audio: picked up, Sound/eGem.wav"), 1);
  EXPECT_EQ(log.count("audio: used 14/3 in slot 20, Sound/pDrink.wav"), 1);
  EXPECT_EQ(log.count("audio: used 14/10 in slot 21, silent"), 1);
  EXPECT_EQ(log.count("audio: used 14/0 in slot 22, Sound/pEatApple.wav"), 1);
  EXPECT_EQ(log.count("in slot 23"), 0) << "an empty slot";
}

TEST(ClickSounds, WindowsClickUnlessTheServerJustOpenedOne) {
  DataFolder data;
  data.sounds({"Sound/iButtonClick.wav", "Sound/iCreateWindow.wav"});
  AudioApp a;
  a.map(99);
  a.world().insert_resource(orv::ui::Panes{});
  std::set<engine::Entity> clicks;
  auto run = [&](int frames) { run_gathering(a, frames, "Sound/iButtonClick.wav", clicks); };
  run(10);
  a.world().resource_mut<orv::ui::Panes>().open("trade", 0, 0, 100, 100);
  run(1);
  EXPECT_EQ(clicks.size(), 1u);
  run(20);
  // The server opens an NPC window: its click and the window sound, not a second click.
  a.world().write(orv::net::NetEvent{orv::net::NpcTalk{1}});
  run(1);
  a.world().resource_mut<orv::ui::Panes>().open("shop", 0, 0, 100, 100);
  run(5);
  EXPECT_EQ(clicks.size(), 2u) << "the talk's click, not the window's";
}

// The windows record with no NPC window's answer kept (its kind 255) is no talk: a window opened by
// a key clicks. A kept kind, a shop's 0 among them, is the talk's window: silent.
TEST(ClickSounds, OnlyAKeptWindowKindOrATalkSilencesTheWindows) {
  DataFolder data;
  data.sounds({"Sound/iButtonClick.wav"});
  AudioApp a;
  a.map(99);
  a.world().insert_resource(orv::ui::Panes{});
  a.world().init_resource<orv::windows::Open>();
  std::set<engine::Entity> clicks;
  auto run = [&](int frames) { run_gathering(a, frames, "Sound/iButtonClick.wav", clicks); };
  run(10);
  a.world().resource_mut<orv::ui::Panes>().open("map", 0, 0, 100, 100);
  run(10);
  EXPECT_EQ(clicks.size(), 1u) << "no talk: the window clicks";
  a.world().resource_mut<orv::windows::Open>().server_window_kind = 0;  // a shop's answer
  a.world().resource_mut<orv::ui::Panes>().close("map");
  run(10);
  EXPECT_EQ(clicks.size(), 1u) << "the shop's talk";
  a.world().resource_mut<orv::windows::Open>().server_window_kind = orv::windows::kNoWindowKind;
  a.world().resource_mut<orv::windows::Open>().talk = orv::windows::Open::Talk{"Hilde", 10, 12};
  a.world().resource_mut<orv::ui::Panes>().open("map", 0, 0, 100, 100);
  run(10);
  EXPECT_EQ(clicks.size(), 1u) << "a talk in progress";
  a.world().resource_mut<orv::windows::Open>().talk.reset();
  a.world().resource_mut<orv::ui::Panes>().close("map");
  run(10);
  EXPECT_EQ(clicks.size(), 2u) << "the talk over";
}

// A button clicks once when it is pressed, not again while it stays pressed, and a redrawn button
// (a new node) clicks too. A window that closed by itself (the mark of Panes set) is silent; the
// sounds leave the mark to the toolkit's count, and once it is gone the next change clicks.
TEST(ClickSounds, PressesClickOnceAndAWindowClosingItselfIsSilent) {
  DataFolder data;
  data.write("Sound/iButtonClick.wav", wav(200));  // over before the next press
  AudioApp a;
  a.map(99);
  a.world().insert_resource(orv::ui::Panes{});
  std::set<engine::Entity> clicks;
  auto run = [&](int frames) { run_gathering(a, frames, "Sound/iButtonClick.wav", clicks); };
  const engine::Entity button = a.world().spawn(engine::Interaction::None, orv::ui::Frames{54, 30});
  run(10);
  *a.world().get_mut<engine::Interaction>(button) = engine::Interaction::Pressed;
  run(5);
  EXPECT_EQ(clicks.size(), 1u);
  a.world().despawn(button);
  a.world().spawn(engine::Interaction::Pressed, orv::ui::Frames{54, 30});
  run(5);
  EXPECT_EQ(clicks.size(), 2u) << "the redrawn button's press";

  a.world().resource_mut<orv::ui::Panes>().open("cashshop", 0, 0, 640, 429);
  run(10);
  ASSERT_EQ(clicks.size(), 3u);
  orv::ui::Panes& panes = a.world().resource_mut<orv::ui::Panes>();
  panes.click_guard = orv::ui::Panes::kClosedByItself;
  panes.close("cashshop");
  run(1);
  EXPECT_EQ(clicks.size(), 3u) << "the shop closed by itself";
  EXPECT_EQ(a.world().resource<orv::ui::Panes>().click_guard, orv::ui::Panes::kClosedByItself)
      << "the sounds only read the mark; the toolkit counts it down";
  a.world().resource_mut<orv::ui::Panes>().click_guard = 0;
  a.world().resource_mut<orv::ui::Panes>().open("trade", 0, 0, 100, 100);
  run(1);
  EXPECT_EQ(clicks.size(), 4u) << "the mark gone, the next change clicks";
}

}  // namespace
