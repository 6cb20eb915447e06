/*
 * Answers separate questions for other effect code from the data handed in; the functions do not
 * depend on one another and can be called in any order. The bag test, the packet entry and the
 * tinted image each stand alone. The weapon trail is chosen in stages: a worn look first, then a
 * monster drawn with the player model, then a monster with its own model, where class numbers pick
 * the trail. The mount search reads one worn slot, then walks the candidates.
 */
#include "effects/items/helpers.hpp"

#include "actors/actor.hpp"
#include "assets/effect_textures.hpp"
#include "engine/asset/assets.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "inventory/inventory.hpp"
#include "monsters/monster_gear.hpp"
#include "monsters/monster_info.hpp"
#include "orv/text.hpp"
#include "player_core/hero_control.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace orv::effects {
namespace {

struct Listed {
  std::uint8_t group;
  std::uint16_t index;
};
// The position in this table is the number callers pass as n, so reordering it changes what they
// ask for: 0 is group 14 index 13, 7 is group 12 index 15.
constexpr std::array<Listed, 10> kListedItems{{{14, 13}, {14, 14}, {14, 16}, {14, 22}, {14, 31},
                                               {14, 41}, {14, 42}, {12, 15}, {14, 43}, {14, 44}}};
constexpr std::uint8_t kFirstBagSlot = 12;
constexpr std::uint8_t kBagSlotEnd = 204;

constexpr std::size_t kHeaderBytes = 5;
constexpr std::size_t kEntryBytes = 24;
constexpr std::size_t kNameBytes = 10;

// Lowest byte first, with no bounds check: the caller must have at + 3 inside the span. Four bytes
// of FF give -1.
std::int32_t le_i32(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(bytes[at + k]) << (8 * k);
  return static_cast<std::int32_t>(v);
}

HandRecord hand_of(const actors::LookSlot& slot) { return {slot.index, slot.group, slot.level, 0, slot.state}; }

HandRecord hand_of(const std::optional<monsters::HeldItem>& item) {
  if (!item) return {};
  return {item->index, item->group, item->level, 0, 0};
}

// The monster looked up for the model and bones: some classes show a second form (by the object
// number), three take another class's model.
std::uint16_t looked_up_class(std::uint16_t t, std::uint16_t object) {
  switch (t) {
    case 163: case 165: case 167: case 169: case 171: case 173: {
      // The product keeps its low 16 bits and their sign picks the form, so one object number gets
      // the same form on each call. Object 1 gives -25033 and turns class 163 into 1163; object 2
      // gives 15470 and leaves it 163.
      const auto mixed = static_cast<std::int16_t>(static_cast<std::uint16_t>(object * 40503u));  // object x -25033
      return mixed < 0 ? static_cast<std::uint16_t>(t + 1000) : t;
    }
    case 721: return 19;
    case 722: return 23;
    case 723: return 20;
    default: return t;
  }
}

bool in(std::uint16_t t, std::initializer_list<std::uint16_t> list) { return std::ranges::find(list, t) != list.end(); }

glm::vec3 held_item_colour(const monsters::HeldItem& item) {
  // Order matters: index 13 wins over the level, and 99 must be tested before 7, which would take
  // it too. Level 6 ends blue, 4 red, 2 grey.
  if (item.index == 13) return {1.0f, 0.2f, 0.2f};
  if (item.level == 99) return {0.3f, 0.2f, 1.0f};
  if (item.level >= 7) return {1.0f, 0.6f, 0.2f};
  if (item.level >= 5) return {0.2f, 0.4f, 1.0f};
  if (item.level >= 3) return {1.0f, 0.2f, 0.2f};
  return {0.8f, 0.8f, 0.8f};
}

}  // namespace

bool carries_listed_item(const inventory::Inventory& inventory, std::uint32_t n) {
  if (n >= kListedItems.size()) return false;  // no such entry: never carried
  const Listed want = kListedItems[n];
  for (const auto& [slot, item] : inventory.items) {
    if (slot < kFirstBagSlot || slot >= kBagSlotEnd) continue;
    if (item.group == want.group && item.index == want.index) return true;
  }
  return false;
}

std::optional<NamedEntry> named_entry_at(std::span<const std::uint8_t> packet, std::size_t a) {
  // Entry 1 starts at 5 + 24 = 29 and needs a packet of 53 bytes. Inside an entry the name takes
  // bytes 0 to 9 and the values start at 12, 16 and 20; bytes 10 and 11 are not read.
  const std::size_t start = kHeaderBytes + kEntryBytes * a;
  if (packet.size() < start + kEntryBytes) return std::nullopt;  // no name, or no values
  const std::span<const std::uint8_t> name_bytes = packet.subspan(start, kNameBytes);
  // A name that fills its ten bytes has no zero; the search then stops at the end of the field and
  // all ten are kept.
  const auto end = std::ranges::find(name_bytes, std::uint8_t{0});
  NamedEntry entry;
  entry.name = lossy_utf8(name_bytes.first(static_cast<std::size_t>(end - name_bytes.begin())));
  entry.value1 = le_i32(packet, start + 12);
  entry.value2 = le_i32(packet, start + 16);
  entry.value3 = le_i32(packet, start + 20);
  return entry;
}

std::optional<assets::StandardMaterialHandle> load_tinted_effect_image(assets::AssetContext& ctx,
                                                                       const std::filesystem::path& path, float v,
                                                                       std::uint32_t a) {
  auto material = assets::load_effect_image(ctx, path, Rgb{v, 0.6f * v, 0.4f * v});
  if (!material) return std::nullopt;
  if (engine::StandardMaterial* m = ctx.materials.get_mut(*material)) {  // marks it modified
    // The scale shows a quarter of the width and the offset picks which one: a = 2 shows 0.5 to
    // 0.75.
    m->uv_transform = engine::UvTransform::from_scale_translation({0.25f, 1.0f}, {0.25f * static_cast<float>(a), 0.0f});
  }
  return material;
}

std::optional<WeaponTrail> weapon_trail_for(const actors::Actor& actor, std::uint64_t action, float frame, float speed) {
  // A worn look settles the answer, even when it yields no trail; the monster rules below are then
  // not tried.
  if (actors::look_present(actor.look)) {
    return weapon_trail_texture(action, {hand_of(actor.look[0]), hand_of(actor.look[1])}, speed);
  }
  if (!actor.is_monster()) return std::nullopt;
  const std::uint16_t t = actor.class_number;
  if (const auto info = monsters::monster_info(t); info && info->model == "Player/player.bmd") {
    const monsters::HeldItems held = monsters::monster_held_items(t);
    return weapon_trail_texture(action, {hand_of(held.first), hand_of(held.second)}, speed);
  }
  if ((action != 3 && action != 4) || frame < 3.0f) return std::nullopt;
  // Bones and held item come from u, while the lists below test the actor's own t. Class 721 takes
  // the hands and item of class 19.
  const std::uint16_t u = looked_up_class(t, actor.index);
  const auto info = monsters::monster_info(u);
  if (!info) return std::nullopt;
  const monsters::HandBones hands = monsters::monster_hand_bones(info->model);
  const std::uint64_t b1 = hands.first;
  const std::uint64_t b2 = hands.second;
  if (in(t, {145, 175, 183, 191, 261, 269})) return WeaponTrail{"Effect/blur01.OZJ", b1, b1, 0.0f, -200.0f, 10, {0.3f, 0.2f, 1.0f}};
  if (in(t, {147, 177, 185, 193, 263, 271, 331}))
    return WeaponTrail{"Effect/motion_blur_r.OZJ", b1, b2, 0.0f, -20.0f, 10, glm::vec3(1.0f)};
  if (in(t, {160, 180, 188, 196, 266, 274}))
    return WeaponTrail{"Effect/blur01.OZJ", b1, b1, -20.0f, -120.0f, 10, {0.3f, 0.2f, 1.0f}};
  const std::optional<monsters::HeldItem> first = monsters::monster_held_items(u).first;
  if (!first || first->group != 0) return std::nullopt;
  return WeaponTrail{"Effect/blur01.OZJ", b1, b1, -20.0f, -120.0f, 1, held_item_colour(*first)};
}

std::optional<MountFound> find_mount_model(const player::Player* hero, const actors::Actor* actor, glm::vec3 at,
                                           std::span<const MountCandidate> candidates) {
  constexpr std::uint8_t kMountGroup = 13;
  constexpr std::uint16_t kMountIndex = 37;
  constexpr std::uint32_t kMountModel = 58;
  std::optional<std::pair<bool, std::uint8_t>> slot;  // (holds the mount, variant)
  // A hero passed in settles the slot: the actor is then ignored, even if the hero wears no mount.
  if (hero) {
    const player::WornSlot& s = hero->worn[8];
    slot = std::pair{s.holds(kMountGroup, kMountIndex), s.spare};
  } else if (actor && actors::look_present(actor->look)) {
    const actors::LookSlot& s = actor->look[8];
    slot = std::pair{!s.empty() && s.group == kMountGroup && s.index == kMountIndex, s.grade};
  }
  if (!slot || !slot->first) return std::nullopt;
  for (const MountCandidate& c : candidates) {
    if (c.visibility == 1 || c.model_number != kMountModel) continue;
    const float dx = c.transform.translation.x - at.x;
    const float dy = c.transform.translation.y - at.y;
    if (std::sqrt(dx * dx + dy * dy) < 50.0f) return MountFound{c.transform, c.entity, slot->second};
  }
  return std::nullopt;
}

}  // namespace orv::effects
