/*
 * Finds which sounds a monster class has and plays the ones that need no server event. A class
 * number leads to a model file, the file to a fixed kind or a model number, and the number to a
 * row of the compile-time table, whose text is split into five names. SoundSetCache keeps the
 * outcome per class, for monster_sounds on every frame and for callers of monster_sound_info.
 * monster_sounds also keeps the last actions in MonsterActions, so that it can tell who has just
 * stopped walking.
 */
#include "audio/monster_sounds.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "audio/world_view.hpp"
#include "audio_core/sfx.hpp"
#include "audio_core/sound_state.hpp"
#include "engine/core/transform.hpp"
#include "monsters/look_class.hpp"
#include "monsters/monster_info.hpp"
#include "shell/text.hpp"

#include <charconv>
#include <iterator>
#include <string>

namespace orv::audio {
namespace {

// The included rows are written with these three macros, so each must expand to a SoundRow with
// its trailing comma. A zero in the third field means the row shares nothing, so model 0 can't be
// the target of a shared row.
#define ORV_SOUND_ROW(model, names) SoundRow{model, names, 0, false},
#define ORV_SOUND_SAME(model, other) SoundRow{model, {}, other, false},
#define ORV_SOUND_PLACEHOLDER(model) SoundRow{model, {}, 0, true},
constexpr SoundRow kSoundRows[] = {
#include "audio/monster_sound_rows.inc"
};
#undef ORV_SOUND_ROW
#undef ORV_SOUND_SAME
#undef ORV_SOUND_PLACEHOLDER

// Sorted keys, and every shared row names a row with a text of its own.
constexpr bool rows_in_order() {
  for (std::size_t i = 0; i < std::size(kSoundRows); ++i) {
    // Strictly less, so a duplicate model number fails the build as well as a wrong order.
    if (i > 0 && !(kSoundRows[i - 1].model < kSoundRows[i].model)) return false;
    if (kSoundRows[i].same_as == 0) continue;
    bool shared = false;
    // The target must not itself be shared. This rules out chains and lets model_sounds stop after
    // one hop.
    for (const SoundRow& other : kSoundRows) shared = shared || (other.model == kSoundRows[i].same_as && other.same_as == 0);
    if (!shared) return false;
  }
  return true;
}
static_assert(rows_in_order(), "monster_sound_rows.inc: keys out of order, or a shared row names no row of its own");

const SoundRow* row_of(std::uint16_t model) {
  for (const SoundRow& row : kSoundRows)
    if (row.model == model) return &row;
  return nullptr;
}

// Splits at single spaces, by position: "a - b" gives a, none, b, none, none. Words beyond the
// fifth are ignored. The names are views into the text, which must therefore outlive the result;
// the table and the literals here do.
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

std::optional<std::uint16_t> model_number(std::string_view stem) {
  const std::string lower = shell::ascii_lower(stem);
  if (!lower.starts_with("monster")) return std::nullopt;
  std::string_view digits = std::string_view(lower).substr(7);
  // from_chars accepts no plus sign, so one is removed first.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  unsigned n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole rest must be a number from 1 to 65535: "Monster07" gives 7, while "Monster",
  // "Monster7b" and "Monster65536" give nothing. The range test comes before the cast, which would
  // otherwise wrap 65536 to 0.
  if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(n);
}

void idle_sound(engine::World& world, Dice& dice, const MonsterSounds& set, glm::vec3 at) {
  // The low bit of one draw picks the idle name. An empty pick stays silent and doesn't fall back
  // to the other, so a set with one idle name is heard on only one value of the bit.
  const std::string_view name = (dice.draw() & 1u) == 0 ? set.names[0] : set.names[1];
  if (!name.empty()) world.write(SfxAt{"Sound/" + std::string(name) + ".wav", at});
}

}  // namespace

std::span<const SoundRow> monster_sound_rows() { return kSoundRows; }

std::optional<MonsterSounds> model_sounds(std::uint16_t model) {
  const SoundRow* row = row_of(model);
  // A placeholder row passes through here and yields a set of five empty names, which differs from
  // the nothing returned for a model without a row.
  if (row && row->same_as != 0) row = row_of(row->same_as);
  if (!row) return std::nullopt;
  return five_names(row->names);
}

std::optional<MonsterSounds> monster_sound_set(std::uint16_t class_number) {
  const std::optional<monsters::MonsterInfo> info = monsters::monster_info(class_number);
  if (!info) return std::nullopt;
  std::string_view file = info->model;
  if (const auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  if (file.size() < 4 || !file.ends_with(".bmd")) return std::nullopt;
  // A player model without parts falls through to the number lookup, where the stem "player"
  // yields nothing.
  if (file == "player.bmd" && !info->parts.empty()) return MonsterSounds{SoundKind::player_look, {}};
  if (file == "Smith01.bmd") return MonsterSounds{SoundKind::smith, {}};
  if (file == "MixNpc01.bmd") return MonsterSounds{SoundKind::mix_npc, {}};
  if (file == "LunetheWizard01.bmd") return MonsterSounds{SoundKind::wizard_npc, {}};
  if (file == "SandGolem.bmd")
    return five_names("mSandGolem1 mSandGolem2 mSandGolemAttack1 mSandGolemAttack2 mSandGolemDie");
  std::string_view stem = file.substr(0, file.size() - 4);
  // These files carry no number of their own, so they borrow the stem of a numbered model and go
  // through the table like the rest.
  if (file == "YetiKing.bmd") stem = "Monster14";
  if (file == "GlacierGiant.bmd" || file == "GlacierColossus.bmd") stem = "Monster16";
  const std::optional<std::uint16_t> n = model_number(stem);
  if (!n) return std::nullopt;
  return model_sounds(*n);
}

std::uint16_t sound_class(const actors::Actor& actor) { return monsters::look_class(actor.class_number, actor.index); }

const std::optional<MonsterSounds>& SoundSetCache::get(std::uint16_t class_number) {
  auto it = by_class.find(class_number);
  // A class without sounds is stored too, as an empty optional, so its model file is not examined
  // again on every frame.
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
  // The set is copied out of the cache, so the result doesn't depend on the cache's lifetime.
  return MonsterSoundInfo{*set, t->translation, actor->plain_monster, animated->action};
}

void monster_sounds(engine::World& world) {
  SoundSetCache& cache = world.local<SoundSetCache>();
  MonsterActions& actions = world.init_resource<MonsterActions>();
  std::unordered_map<engine::Entity, std::size_t> seen;
  Dice& dice = world.resource_mut<Dice>();
  // Frame time in units of 1/25 s, which keeps the odds per second independent of the frame rate.
  // At 0.04 s a frame e is 1 and the walking threshold 1/16; at 0.02 s it is 1/32, tried twice as
  // often.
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
    // Must be read before actions.last is replaced below. A monster seen for the first time has no
    // previous action and can't count as having stopped.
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
          // True only on the first frame after walking, so this single try is not scaled by e.
          if (dice.chance() < 1.0f / 16.0f) idle_sound(world, dice, h.set, h.at);
        }
        break;
      case SoundKind::player_look:
        if (h.monster && !h.dead && h.action == 17 && dice.chance() < e / 16.0f) world.write(SfxAt{"Sound/mBone1.wav", h.at});
        break;
      case SoundKind::smith:
        // Follows the animation frame and draws no dice, unlike the other kinds.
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
