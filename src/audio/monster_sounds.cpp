#include "audio/monster_sounds.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "audio/world_view.hpp"
#include "audio_core/sfx.hpp"
#include "audio_core/sound_state.hpp"
#include "engine/core/transform.hpp"
#include "monsters/monster_info.hpp"

#include <charconv>
#include <string>

namespace orv::audio {
namespace {

// Model number -> "idle1 idle2 attack1 attack2 die" ("-" for none). Rows of models whose sound
// files are not known yet are left out: those monsters stay silent.
struct NameRow {
  std::uint16_t model;
  std::string_view names;
};
constexpr NameRow kNameRows[] = {
    {1, "mBull1 mBull2 mBullAttack1 mBullAttack2 mBullDie"},
    {2, "mHound1 mHound2 mHoundAttack1 mHoundAttack2 mHoundDie"},
    {10, "mSpider1 mSpider1 mSpider1 mSpider1 mSpider1"},
    {15, "- - mAssassinAttack1 mAssassinAttack2 mAssassinDie"},
    {18, "mWorm1 mWorm1 mWormDie mWormDie mWormDie"},
    {65, "mXelvornIdle mXelvornIdle mXelvornAttack1 mXelvornAttack2 -"},
};

MonsterSounds five_names(std::string_view text) {
  MonsterSounds s;
  std::size_t slot = 0;
  while (slot < 5 && !text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    s.names[slot++] = word == "-" ? std::string_view() : word;
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
  }
  return s;
}

std::optional<MonsterSounds> from_table(std::uint16_t model) {
  for (const NameRow& row : kNameRows)
    if (row.model == model) return five_names(row.names);
  return std::nullopt;
}

std::optional<std::uint16_t> model_number(std::string_view stem) {
  std::string lower(stem);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (!lower.starts_with("monster")) return std::nullopt;
  std::string_view digits = std::string_view(lower).substr(7);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  unsigned n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(n);
}

void idle_sound(engine::World& world, Dice& dice, const MonsterSounds& set, glm::vec3 at) {
  const std::string_view name = (dice.draw() & 1u) == 0 ? set.names[0] : set.names[1];
  if (!name.empty()) world.write(SfxAt{"Sound/" + std::string(name) + ".wav", at});
}

}  // namespace

std::optional<MonsterSounds> monster_sound_set(std::uint16_t class_number) {
  const std::optional<monsters::MonsterInfo> info = monsters::monster_info(class_number);
  if (!info) return std::nullopt;
  std::string_view file = info->model;
  if (const auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  if (file.size() < 4 || !file.ends_with(".bmd")) return std::nullopt;
  if (file == "player.bmd" && !info->parts.empty()) return MonsterSounds{SoundKind::player_look, {}};
  if (file == "Smith01.bmd") return MonsterSounds{SoundKind::smith, {}};
  if (file == "MixNpc01.bmd") return MonsterSounds{SoundKind::mix_npc, {}};
  if (file == "LunetheWizard01.bmd") return MonsterSounds{SoundKind::wizard_npc, {}};
  if (file == "SandGolem.bmd")
    return five_names("mSandGolem1 mSandGolem2 mSandGolemAttack1 mSandGolemAttack2 mSandGolemDie");
  std::string_view stem = file.substr(0, file.size() - 4);
  if (file == "YetiKing.bmd") stem = "Monster14";
  if (file == "GlacierGiant.bmd" || file == "GlacierColossus.bmd") stem = "Monster16";
  const std::optional<std::uint16_t> n = model_number(stem);
  if (!n) return std::nullopt;
  if (*n == 157) return from_table(20);
  return from_table(*n);
}

std::uint16_t sound_class(const actors::Actor& actor) {
  const std::uint16_t c = actor.class_number;
  if ((c == 163 || c == 165 || c == 167 || c == 169 || c == 171 || c == 173) && actor.variant_action != 0)
    return static_cast<std::uint16_t>(c + 1000);
  if (c == 721) return 19;
  if (c == 722) return 23;
  if (c == 723) return 20;
  return c;
}

const std::optional<MonsterSounds>& SoundSetCache::get(std::uint16_t class_number) {
  auto it = by_class.find(class_number);
  if (it == by_class.end()) it = by_class.emplace(class_number, monster_sound_set(class_number)).first;
  return it->second;
}

std::optional<MonsterSoundInfo> monster_sound_info(engine::World& world, SoundSetCache& cache, std::uint16_t index) {
  const auto* registry = world.get_resource<actors::Actors>();
  if (!registry) return std::nullopt;
  const std::optional<engine::Entity> e = registry->find(index);
  if (!e) return std::nullopt;
  const auto* actor = world.get<actors::Actor>(*e);
  const auto* t = world.get<engine::Transform>(*e);
  const auto* animated = world.get<assets::Animated>(*e);
  if (!actor || !t || !animated || !actor->is_monster()) return std::nullopt;
  const std::optional<MonsterSounds>& set = cache.get(sound_class(*actor));
  if (!set) return std::nullopt;
  return MonsterSoundInfo{*set, t->translation, actor->plain_monster, animated->action};
}

void monster_sounds(engine::World& world) {
  SoundSetCache& cache = world.local<SoundSetCache>();
  MonsterActions& actions = world.init_resource<MonsterActions>();
  std::unordered_map<engine::Entity, std::size_t> seen;
  Dice& dice = world.resource_mut<Dice>();
  const float e = 25.0f * frame_seconds(world);
  struct Seen {
    MonsterSounds set;
    glm::vec3 at;
    bool monster, dead;
    std::size_t action;
    std::optional<std::size_t> previous;
    float frame;
  };
  std::vector<Seen> actors_heard;
  for (auto [entity, actor, t, animated] :
       world.query<const actors::Actor, const engine::Transform, const assets::Animated>()) {
    if (!actor.is_monster()) continue;
    const std::optional<MonsterSounds>& set = cache.get(sound_class(actor));
    if (!set) continue;
    std::optional<std::size_t> previous;
    if (const auto it = actions.last.find(entity); it != actions.last.end()) previous = it->second;
    seen.emplace(entity, animated.action);
    actors_heard.push_back({*set, t.translation, actor.plain_monster, actor.dying, animated.action, previous, animated.frame});
  }
  actions.last = std::move(seen);
  for (const Seen& h : actors_heard) {
    switch (h.set.kind) {
      case SoundKind::five_names:
        if (!h.monster || h.dead) break;
        if (h.action == 2) {
          if (dice.chance() < e / 16.0f) idle_sound(world, dice, h.set, h.at);
        } else if (h.previous == 2u) {
          if (dice.chance() < 1.0f / 16.0f) idle_sound(world, dice, h.set, h.at);
        }
        break;
      case SoundKind::player_look:
        if (h.monster && !h.dead && h.action == 17 && dice.chance() < e / 16.0f) world.write(SfxAt{"Sound/mBone1.wav", h.at});
        break;
      case SoundKind::smith:
        if (h.action == 0 && h.frame >= 5.0f && h.frame <= 10.0f) world.write(Sfx{"Sound/nBlackSmith.wav"});
        break;
      case SoundKind::mix_npc:
        if (dice.chance() < e / 64.0f) world.write(Sfx{"Sound/nMix.wav"});
        break;
      case SoundKind::wizard_npc:
        if (dice.chance() < e / 256.0f) world.write(Sfx{"Sound/nHarp.wav"});
        break;
    }
  }
}

}  // namespace orv::audio
