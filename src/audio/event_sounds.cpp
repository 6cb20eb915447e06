/*
 * Turns a frame's game events into sound requests for swings, hits, deaths, drops, trades and
 * effects. event_sounds first settles what earlier frames left open, then handles the fallen, then
 * walks the net events in order, and last voices the hits it gathered. Raw packets go to
 * raw_packet, which besides writing sounds leaves state in Heard, such as rain, bleeding actors
 * and announced drops; a ground drop sounds only if it was announced before. For actors the
 * monster sound set is asked first, and the look and class of a character come second.
 */
#include "audio/event_sounds.hpp"

#include "actors/actor.hpp"
#include "actors/looks/monster_looks.hpp"
#include "assets/models/animated.hpp"
#include "audio/monster_sounds.hpp"
#include "audio/world_view.hpp"
#include "audio_core/sfx.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "hud/hud_types.hpp"
#include "items/item_wire.hpp"
#include "menu/menu_options.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "shell/content.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <variant>

namespace orv::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Common form for hits from either source, the net event or the shown damage number. When other is
// false the hero was struck, and victim is not used for lookup.
struct HitRecord {
  bool other = false;
  std::uint16_t victim = 0;
  std::uint32_t damage = 0;
};

// Copied out of the actor's components, so the sound code needs no further lookups. may_cry
// affects hit cries only; death voices ignore it.
struct CharacterInfo {
  std::uint32_t class_kind = 0;
  glm::vec3 at{0.0f};
  actors::ActorLook look{};
  bool may_cry = true;
};

struct Firecracker {
  float due = 0.0f;
  glm::vec3 at{0.0f};
};

// Local to the event_sounds system and kept between frames, which the delayed pops in pending rely
// on.
struct EventState {
  SoundSetCache cache;
  std::vector<Firecracker> pending;
};

// Gives nothing unless the actor is registered, has all three components and shows a look. Callers
// take that as silence.
std::optional<CharacterInfo> character_sound_info(engine::World& world, std::uint16_t index) {
  const auto* registry = world.get_resource<actors::Actors>();
  const std::optional<engine::Entity> e = registry ? registry->find(index) : std::nullopt;
  if (!e) return std::nullopt;
  const auto* actor = world.get<actors::Actor>(*e);
  const auto* t = world.get<engine::Transform>(*e);
  const auto* animated = world.get<assets::Animated>(*e);
  if (!actor || !t || !animated || !actors::look_present(actor->look)) return std::nullopt;
  // A non-player passes only if it wears a player look; other creatures have no class voice or
  // weapon slots to judge by.
  if (actor->kind != actors::ActorKind::Player && !actor->player_look) return std::nullopt;
  const std::size_t a = animated->action;
  const actors::LookSlot& pet = actor->look[8];
  // Riding one of these three pets silences cries only while the actor is off a safe tile; the
  // three actions below silence them anywhere.
  const bool riding_small = !pet.empty() && pet.group == 13 && pet.index >= 2 && pet.index <= 4;
  const bool may_cry = a != 66 && a != 67 && a != 72 && !(riding_small && !actor->on_safe_tile);
  // The floor at 0 matters because the cast is unsigned: a body of -1 would become 4294967295.
  return CharacterInfo{static_cast<std::uint32_t>(std::max(actor->body, 0)), t->translation, actor->look, may_cry};
}

std::vector<std::string> voices_of(const CharacterInfo& c, bool dying, Dice& dice) {
  const actors::LookSlot& pet = c.look[8];
  return character_voices(c.class_kind, pet.group, pet.index, !pet.empty(), dying, dice);
}

// The order decides. A left-hand group 4 item other than index 7 wins over whatever the right hand
// holds, and two empty hands make no sound. Left (4, 7) with right (4, 3) passes the first test
// and ends as a crossbow; right (4, 15) falls through to a random swing.
std::optional<std::string> weapon_swing(const actors::ActorLook& look, Dice& dice) {
  const actors::LookSlot& right = look[0];
  const actors::LookSlot& left = look[1];
  if (!left.empty() && left.group == 4 && left.index != 7) return "Sound/eBow.wav";
  if (right.empty() && left.empty()) return std::nullopt;
  if (!right.empty()) {
    if ((right.group == 0 && right.index == 10) || (right.group == 3 && right.index == 0)) return "Sound/eSwingLightSword.wav";
    if (right.group == 4 && right.index != 15) return "Sound/eCrossbow.wav";
  }
  return (dice.draw() & 1u) == 0 ? "Sound/eSwingWeapon1.wav" : "Sound/eSwingWeapon2.wav";
}

std::string named(std::string_view name) { return "Sound/" + std::string(name) + ".wav"; }

// The two monster kinds handled here return even when they stay silent, so such a monster never
// gets a weapon swing on top. Everything else is tried as a character.
void attack_sound(engine::World& world, EventState& state, Dice& dice, std::uint16_t attacker) {
  if (auto m = monster_sound_info(world, state.cache, attacker); m && m->monster) {
    if (m->sounds.kind == SoundKind::five_names) {
      const std::string_view name = (dice.draw() & 1u) == 0 ? m->sounds.names[2] : m->sounds.names[3];
      // An empty table name means this attack has no sound.
      if (!name.empty()) world.write(SfxAt{named(name), m->at});
      return;
    }
    if (m->sounds.kind == SoundKind::player_look) {
      const auto* registry = world.get_resource<actors::Actors>();
      const auto e = registry ? registry->find(attacker) : std::nullopt;
      const auto* actor = e ? world.get<actors::Actor>(*e) : nullptr;
      if (actor && actor->class_number == 34) return;
      world.write(AreaAt{(dice.draw() & 1u) == 0 ? "Sound/eSwingWeapon1.wav" : "Sound/eSwingWeapon2.wav", m->at});
      return;
    }
  }
  if (auto c = character_sound_info(world, attacker)) {
    if (auto swing = weapon_swing(c->look, dice)) world.write(AreaAt{*swing, c->at});
  }
}

void landing_sound(engine::World& world, const net::GroundDrop& drop) {
  // A drop without item bytes is money.
  if (!drop.item) {
    world.write(Sfx{"Sound/pDropMoney.wav"});
    return;
  }
  // Only an item that parses can be held back by its content tier. One that does not parse still
  // sounds, because item_sound returns its fallback.
  if (const auto item = items::parse_item(*drop.item)) {
    if (!shell::content_enabled(shell::item_content_tier(item->group, item->index))) {
      ORV_LOG(info, kLog, "audio: drop {} is later content, silent", drop.index);
      return;
    }
  }
  world.write(Sfx{item_sound(*drop.item, "Sound/pDropItem.wav")});
}

// The indexes of the records of a C2 20 list marked as new drops.
void announced_drops(const Bytes& p, std::vector<ExpectedDrop>& out, float until) {
  // Reads p[4] unchecked, so the caller must ensure five bytes. The count is only an upper bound;
  // the walk also stops when no full four-byte record head is left.
  const std::size_t count = p[4];
  std::size_t at = 5;
  for (std::size_t k = 0; k < count && at + 4 <= p.size(); ++k) {
    // The item's length as the client's one item reader counts it; a record cut short ends the walk.
    const items::ItemRecordLen record = items::item_record_len(std::span<const std::uint8_t>(p).subspan(at + 4));
    if (!record.complete) return;
    // The top bit of the first byte marks a new drop and the other 15 bits are the index: bytes
    // 0x81 0x02 give 1 * 256 + 2 = 258.
    if (p[at] & 0x80u) out.push_back({static_cast<std::uint16_t>((p[at] & 0x7Fu) * 256 + p[at + 1]), until});
    // The length is read only after the complete check above; it varies by item, so the next
    // record can be found in no other way.
    at += 4 + *record.length;
  }
}

void bleeding_starts(engine::World& world, Heard& heard, std::uint16_t index) {
  // The insert doubles as the test for a new bleed, so repeated packets stay quiet until the index
  // is erased by an end packet or by leaving view. The actor is recorded even if it cannot be
  // placed for a sound.
  if (!heard.bleeding.insert(index).second) return;
  const auto* registry = world.get_resource<actors::Actors>();
  const auto e = registry ? registry->find(index) : std::nullopt;
  if (!e || !world.get<actors::Actor>(*e) || !world.get<assets::Animated>(*e)) return;
  const auto* t = world.get<engine::Transform>(*e);
  if (!t) return;
  ORV_LOG(info, kLog, "audio: {} bleeds, eBloodAttack", index);
  world.write(SfxAt{"Sound/eBloodAttack.wav", t->translation});
}

void pick_up_sound(engine::World& world) {
  ORV_LOG(info, kLog, "audio: item sold or put down, pGetItem");
  world.write(Sfx{"Sound/pGetItem.wav"});
}

// The raw rows: C1 packets (and C2 20) matched by code and length.
void raw_packet(engine::World& world, Heard& heard, EventState& state, const Bytes& p, bool& durability_changed,
                float now) {
  if (p.size() < 3) return;
  const std::uint8_t head = p[0];
  const std::uint8_t code = p[2];
  const std::size_t n = p.size();
  // In a C2 packet the code is matched at p[3], not p[2], so this head is handled before the
  // switch.
  if (head == 0xC2) {
    if (n >= 5 && p[3] == 0x20 && p[4] != 0) announced_drops(p, heard.expected_drops, now + kDropWait);
    return;
  }
  if (head == 0xC3) {
    if (code == 0x24 && n >= 4 && p[3] != 0xFF) pick_up_sound(world);
    return;
  }
  if (head != 0xC1) return;
  switch (code) {
    case 0xF3:
      if (n >= 7 && p[3] == 0x40 && (p[4] == 0x3B || p[4] == 0x00)) {
        // Tile numbers become the world position of the tile's centre: tile 120 gives 12050. The
        // height stays 0 when there is no current map.
        glm::vec3 at{(p[5] + 0.5f) * 100.0f, (p[6] + 0.5f) * 100.0f, 0.0f};
        if (auto map = current_map(world)) at.z = terrain::terrain_height_at(*map->terrain, at.x, at.y);
        world.write(AreaAt{"Sound/eFirecracker1.wav", at});
        // The second bang follows one second later at the same spot, from the pending list in
        // event_sounds.
        state.pending.push_back({now + 1.0f, at});
      } else if (n >= 4 && p[3] == 0x14) {
        std::string path = "Sound/eGem.wav";
        if (n >= 5) {
          // With exactly five bytes the span is empty but still valid; an item that does not parse
          // keeps the gem sound.
          const auto item = items::parse_item(std::span<const std::uint8_t>(p).subspan(5));
          if (item && item->group == 14 && item->index == 28) path = "Sound/xelvornitem.wav";
        }
        ORV_LOG(info, kLog, "audio: item changed, {}", path);
        world.write(Sfx{path});
      }
      break;
    case 0x2F:
      if (n >= 6 && p[3] != 0)
        heard.expected_drops.push_back({static_cast<std::uint16_t>((p[5] & 0x7Fu) * 256 + p[4]), now + kDropWait});
      break;
    case 0x07:
      if (n >= 7 && p[6] == 0x3A) {
        const auto index = static_cast<std::uint16_t>((p[4] & 0x7Fu) * 256 + p[5]);
        if (p[3] != 0) bleeding_starts(world, heard, index);
        else heard.bleeding.erase(index);
      }
      break;
    case 0x0F:
      // Rain needs a high nibble of 1 and a nonzero low one: 0x13 turns it on, 0x10 off.
      if (n == 4 && p[1] == 0x04) heard.rain = (p[3] >> 4) == 1 && (p[3] & 0x0F) != 0;
      break;
    case 0x1B:
      if (n >= 7 && p[3] == 0 && p[4] == 0x37) heard.bleeding.erase(static_cast<std::uint16_t>((p[5] & 0x7Fu) * 256 + p[6]));
      break;
    case 0x2A:
      if (n >= 5) durability_changed = true;
      break;
    case 0x32:
      // The short form with 0xFF counts as bought only if a 0x2A packet came earlier among the
      // events of this same call, so the order of events matters.
      if (n >= 5 || (n == 4 && p[3] == 0xFF && durability_changed)) {
        ORV_LOG(info, kLog, "audio: bought, pGetItem");
        world.write(Sfx{"Sound/pGetItem.wav"});
      }
      break;
    case 0x9B:
      if (n >= 4) {
        // Values not listed here leave the current loop as it is.
        if (p[3] == 0) heard.event_loop = "Sound/iSkarvaneKeep.wav";
        else if (p[3] == 5) heard.event_loop = "Sound/iZaldrinCastle.wav";
        else if (p[3] == 2 || p[3] == 7) heard.event_loop.reset();
      }
      break;
    default: break;
  }
}

}  // namespace

// Used for drops with their own fallback, so a few item kinds get a special sound and the caller
// decides the rest, including bytes that do not parse.
std::string item_sound(std::span<const std::uint8_t> bytes, std::string_view fallback) {
  const auto item = items::parse_item(bytes);
  if (!item) return std::string(fallback);
  const std::uint16_t i = item->index;
  if ((item->group == 12 && i == 15) || (item->group == 14 && (i == 13 || i == 14 || i == 16 || i == 22 || i == 31)))
    return "Sound/eGem.wav";
  if (item->group == 14 && i == 41) return "Sound/Jewel_Sound.wav";
  return std::string(fallback);
}

// Death voices are fixed and take no draw. For a cry the draw picks the number: 7 & 1 is 1, so
// class 3 gets pFemaleScream2.
std::string voice_for_class(std::uint32_t class_kind, bool dying, Dice& dice) {
  if (class_kind == 3) {
    if (dying) return "Sound/pFemaleScream2.wav";
    return "Sound/pFemaleScream" + std::to_string((dice.draw() & 1u) + 1) + ".wav";
  }
  if (class_kind == 5) {
    if (dying) return "Sound/pDarkDeath.wav";
    // Four draws in five give the class's own pain sound; the fifth costs a second draw and
    // borrows a male scream.
    if (dice.draw() % 5 != 0) return "Sound/pDarkPain.wav";
    return "Sound/pMaleScream" + std::to_string(dice.draw() % 3 + 1) + ".wav";
  }
  if (dying) return "Sound/pMaleDie.wav";
  return "Sound/pMaleScream" + std::to_string(dice.draw() % 3 + 1) + ".wav";
}

// The result may hold no, one or two paths, and an empty list means silence. With the (13, 37)
// pet, death plays both voices, while a wound is silent two times in three and otherwise voices
// the pet alone.
std::vector<std::string> character_voices(std::uint32_t class_kind, std::uint8_t pet_group, std::uint16_t pet_index,
                                          bool pet_present, bool dying, Dice& dice) {
  if (pet_present && pet_group == 13 && pet_index == 37) {
    if (dying) return {voice_for_class(class_kind, true, dice), "Sound/pWdeath.wav"};
    if (dice.draw() % 3 != 0) return {};
    return {"Sound/pWpain" + std::to_string((dice.draw() & 1u) + 1) + ".wav"};
  }
  return {voice_for_class(class_kind, dying, dice)};
}

void event_sounds(engine::World& world) {
  EventState& state = world.local<EventState>();
  Heard& heard = world.resource_mut<Heard>();
  Dice& dice = world.resource_mut<Dice>();
  const float now = clock_seconds(world);

  // An announced drop that never arrived waits no longer.
  std::erase_if(heard.expected_drops, [&](const ExpectedDrop& d) { return d.until < now; });

  // Pops of earlier fireworks that are due.
  for (auto it = state.pending.begin(); it != state.pending.end();) {
    if (it->due <= now) {
      world.write(AreaAt{"Sound/eFirecracker2.wav", it->at});
      it = state.pending.erase(it);
    } else {
      ++it;
    }
  }

  const player::Player* hero = nullptr;
  if (auto e = hero_entity(world)) hero = world.get<player::Player>(*e);
  const std::uint32_t hero_class = hero ? hero->class_code : 0;
  // The hero's voice comes from the worn gear and class code rather than from an actor's look.
  // Without a hero entity, class 0 and no pet are assumed.
  auto hero_voices = [&](bool dying) {
    if (!hero) return character_voices(0, 0, 0, false, dying, dice);
    const player::WornSlot& pet = hero->worn[8];
    return character_voices(hero_class, pet.group, pet.index, pet.present(), dying, dice);
  };

  for (const actors::Fell& fell : world.read<actors::Fell>()) {
    const auto* registry = world.get_resource<actors::Actors>();
    const auto e = registry ? registry->find(fell.index) : std::nullopt;
    if (const auto* actor = e ? world.get<actors::Actor>(*e) : nullptr) {
      // Looks 0 and 1 die without any sound, skipping both the monster and the character path.
      const std::uint8_t look = actors::monster_look_kind(*actor);
      if (look == 0 || look == 1) continue;
    }
    if (auto m = monster_sound_info(world, state.cache, fell.index);
        m && m->sounds.kind == SoundKind::five_names && m->monster) {
      // An empty death name ends it here, so the monster does not borrow a character's voice.
      if (m->sounds.names[4].empty()) continue;
      const std::string path = named(m->sounds.names[4]);
      ORV_LOG(info, kLog, "audio: {} dies with {}", fell.index, path);
      world.write(SfxAt{path, m->at});
      continue;
    }
    if (auto c = character_sound_info(world, fell.index)) {
      for (const std::string& path : voices_of(*c, true, dice)) {
        ORV_LOG(info, kLog, "audio: {} dies with {}", fell.index, path);
        world.write(AreaAt{path, c->at});
      }
    }
  }

  const auto* options = world.get_resource<menu::MenuOptions>();
  // This switch selects one source of hits, Struck when on and net::Hit when off. Taking both
  // would sound each blow twice.
  const bool enhanced = options ? options->enhanced_looks : false;
  std::vector<HitRecord> hits;
  for (const hud::Struck& s : world.read<hud::Struck>())
    if (enhanced) hits.push_back({s.not_hero, s.not_hero ? s.target : actors::kHeroIndex, s.damage});
  if (enhanced && !hits.empty()) ORV_LOG(info, kLog, "audio: {} hit sounds waited with their numbers", hits.size());

  // Lives for one call only, so a 0x2A packet cannot vouch for a purchase in a later frame.
  bool durability_changed = false;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (const auto* gone = std::get_if<net::OutOfView>(&event)) {
      for (std::uint16_t i : gone->indexes) heard.bleeding.erase(i);
    } else if (const auto* swing = std::get_if<net::Swing>(&event)) {
      attack_sound(world, state, dice, swing->actor);
    } else if (const auto* hit = std::get_if<net::Hit>(&event)) {
      if (!enhanced) hits.push_back({hit->target.has_value(), hit->target.value_or(actors::kHeroIndex), hit->damage});
    } else if (const auto* killed = std::get_if<net::Killed>(&event)) {
      // No victim index means the hero died; other deaths are voiced through the Fell messages
      // above.
      if (!killed->victim)
        for (const std::string& path : hero_voices(true)) world.write(Sfx{path});
    } else if (const auto* vitals = std::get_if<net::Vitals>(&event)) {
      heard.life = vitals->life;
    } else if (const auto* most = std::get_if<net::VitalsMax>(&event)) {
      heard.max_life = most->life;
    } else if (const auto* drop = std::get_if<net::GroundDrop>(&event)) {
      // Drops that nobody announced, such as ones merely coming into view, find no entry and stay
      // silent.
      auto it = std::find_if(heard.expected_drops.begin(), heard.expected_drops.end(),
                             [&](const ExpectedDrop& d) { return d.index == drop->index; });
      if (it != heard.expected_drops.end()) {
        *it = heard.expected_drops.back();
        // The last entry has filled the gap, so removal moves no others. The list's order carries
        // no meaning, and one announcement pays for one sound.
        heard.expected_drops.pop_back();
        landing_sound(world, *drop);
      }
    } else if (const auto* skill = std::get_if<net::SkillUsed>(&event)) {
      if (skill->skill != 59) continue;
      // The hero's own combo is a plain sound without a place; another caster's is placed at its
      // transform and dropped if it has none.
      if (skill->caster == actors::kHeroIndex) {
        world.write(Sfx{"Sound/eCombo.wav"});
        ORV_LOG(info, kLog, "audio: combo sound");
      } else if (const auto* registry = world.get_resource<actors::Actors>()) {
        const auto e = registry->find(skill->caster);
        const auto* t = e ? world.get<engine::Transform>(*e) : nullptr;
        if (t) {
          world.write(AreaAt{"Sound/eCombo.wav", t->translation});
          ORV_LOG(info, kLog, "audio: combo sound");
        }
      }
    } else if (std::holds_alternative<net::NpcTalk>(event)) {
      heard.window_opened_at = now + 0.6f;
      world.write(Sfx{"Sound/iButtonClick.wav"});
      world.write(Sfx{"Sound/iCreateWindow.wav"});
    } else if (const auto* sold = std::get_if<net::Sold>(&event)) {
      if (sold->ok) pick_up_sound(world);
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      raw_packet(world, heard, state, raw->bytes, durability_changed, now);
    }
  }

  // Both hands must hold a group 4 item. The hero's gear names the hit sound for all hits of the
  // frame, whoever was struck.
  const bool missile = hero && !hero->worn[0].empty() && hero->worn[0].group == 4 && !hero->worn[1].empty() &&
                       hero->worn[1].group == 4;
  for (const HitRecord& hit : hits) {
    // A miss makes neither a hit sound nor a cry.
    if (hit.damage == 0) continue;
    // The two low bits choose one of four files: a draw of 6 gives 2 + 1, so eMeleeHit3 or
    // eMissileHit3.
    world.write(Sfx{std::string("Sound/e") + (missile ? "Missile" : "Melee") + "Hit" + std::to_string((dice.draw() & 3u) + 1) +
                    ".wav"});
    if (!hit.other) {
      for (const std::string& path : hero_voices(false)) world.write(Sfx{path});
      continue;
    }
    if (auto m = monster_sound_info(world, state.cache, hit.victim); m && m->monster) {
      if (m->sounds.kind == SoundKind::player_look) {
        world.write(SfxAt{"Sound/mBone1.wav", m->at});
        continue;
      }
      if (m->sounds.kind == SoundKind::five_names) {
        // During actions 3 and 4, and for these two sound sets, the monster adds no cry; the hit
        // sound has already been written.
        if (m->action == 3 || m->action == 4 || m->sounds.names[2] == "mXelvornAttack1" ||
            m->sounds.names[2] == "mAssassinAttack1")
          continue;
        const std::string_view name = (dice.draw() & 1u) == 0 ? m->sounds.names[2] : m->sounds.names[3];
        if (!name.empty()) world.write(SfxAt{named(name), m->at});
        continue;
      }
    }
    // Reached by characters and by monsters of other sound kinds; may_cry can still keep them
    // quiet.
    if (auto c = character_sound_info(world, hit.victim); c && c->may_cry) {
      for (const std::string& path : voices_of(*c, false, dice)) {
        ORV_LOG(info, kLog, "audio: {} cries {}", hit.victim, path);
        world.write(AreaAt{path, c->at});
      }
    }
  }
}

}  // namespace orv::audio
