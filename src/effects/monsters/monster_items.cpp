/*
 * Gives newly added monsters a child entity for each glowing weapon they hold, so that the
 * weapon's sprites can be drawn. `arm_monster_items` gathers the new actors, drops those that
 * don't qualify, and looks up held items and hand bones by class and model. `monster_hands_to_arm`
 * keeps the hands whose item is on the glowing list, and each one left becomes a `Held` child with
 * the item's posed bones. The children are spawned through commands, so the world must apply those
 * before they can be found.
 */
#include "effects/monsters/monster_items.hpp"

#include "actors/actor.hpp"
#include "assets/cache.hpp"
#include "effects/log_target.hpp"
#include "effects_core/held.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "items/item_models.hpp"
#include "monsters/monster_info.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <set>

namespace orv::effects {
namespace {

constexpr std::string_view kMonsterItemsPlayerModel = "Player/player.bmd";

// The classes whose first armed hand was logged (once per class per run).
struct MonsterItemsLogged {
  std::set<std::uint16_t> classes;
};

bool monster_items_listed(std::uint16_t index, std::initializer_list<std::uint16_t> indices) {
  return std::ranges::find(indices, index) != indices.end();
}

// A monster without a `Children` component has no children yet, which counts as not armed.
bool monster_items_has_held_child(const engine::World& world, engine::Entity monster) {
  const engine::Children* children = world.get<engine::Children>(monster);
  if (children == nullptr) return false;
  return std::ranges::any_of(*children, [&world](engine::Entity child) { return world.has<Held>(child); });
}

}  // namespace

// The group selects the list and the index is looked up in it, so the same index can glow in one
// group and not in another: 15 does in group 2 but not in group 0.
bool is_glowing_monster_weapon(std::uint8_t group, std::uint16_t index) {
  switch (group) {
    case 0: return monster_items_listed(index, {4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 21, 24, 25, 31});
    case 2: return monster_items_listed(index, {5, 6, 13, 15});
    case 4: return monster_items_listed(index, {4, 5, 6, 13, 14, 16, 17, 18, 19, 20, 21, 22});
    case 5: return monster_items_listed(index, {4, 5, 6, 7, 9, 10, 11, 13});
    default: return false;
  }
}

std::vector<ArmedHand> monster_hands_to_arm(const monsters::HeldItems& items, const monsters::HandBones& hands) {
  std::vector<ArmedHand> out;
  // Each item is paired with the bone of its own hand before filtering, so dropping the first hand
  // cannot shift the second onto the wrong bone. Empty hands are skipped, and the result holds at
  // most two entries.
  for (const auto& [item, bone] : {std::pair{items.first, hands.first}, std::pair{items.second, hands.second}}) {
    if (item && is_glowing_monster_weapon(item->group, item->index)) out.push_back({bone, *item});
  }
  return out;
}

void arm_monster_items(engine::World& world) {
  std::vector<engine::Entity> fresh;
  for (auto [e, actor] : world.query<const actors::Actor>(engine::Added<actors::Actor>{})) fresh.push_back(e);
  if (fresh.empty()) return;

  assets::Cache* cache = world.get_resource_mut<assets::Cache>();
  // Kept by the world between calls, which is what makes the log line appear once per class and
  // not once per monster.
  MonsterItemsLogged& logged = world.local<MonsterItemsLogged>();
  engine::Commands commands = world.commands();
  for (const engine::Entity monster : fresh) {
    const actors::Actor* actor = world.get<actors::Actor>(monster);
    // The entity is read again by id, and one that already has a held child is passed over so that
    // its weapons are not doubled.
    if (actor == nullptr || monster_items_has_held_child(world, monster)) continue;
    if (actor->kind != actors::ActorKind::Monster || actors::look_present(actor->look)) continue;
    const std::optional<monsters::MonsterInfo> info = monsters::monster_info(actor->class_number);
    // Monsters built on the player model are left out here, as are those with a look of their own
    // in the test above.
    if (!info || info->model == kMonsterItemsPlayerModel) continue;

    const std::vector<ArmedHand> hands = monster_hands_to_arm(monsters::monster_held_items(actor->class_number),
                                                              monsters::monster_hand_bones(info->model));
    for (const ArmedHand& hand : hands) {
      const std::optional<items::ItemModelRow> row = items::item_model_file(hand.item.group, hand.item.index);
      // A missing file, cache or model skips just this hand, and the other can still be armed.
      if (!row || cache == nullptr) continue;
      const bmd::SharedBmd model = bmd::read_bmd(cache->models, row->path);
      if (!model) continue;
      Held held;
      held.bone = hand.bone;
      held.group = hand.item.group;
      held.index = hand.item.index;
      held.level = hand.item.level;
      // Posed once, at action 0 and frame 0, and stored, so the bones keep this pose relative to
      // the weapon.
      held.item_bones = bmd::bone_matrices(*model, 0, 0.0f);
      // `ChildOf` ties the weapon to its monster and is also what the held-child check relies on
      // to find it.
      commands.spawn(std::move(held), engine::Transform{}, engine::Visibility::Inherited, engine::ChildOf{monster});
      if (logged.classes.insert(actor->class_number).second) {
        ORV_LOG(info, kLog, "effects: monster {} holds {},{} on bone {}: its sprites drawn", actor->class_number,
                hand.item.group, hand.item.index, hand.bone);
      }
    }
  }
}

}  // namespace orv::effects
