// The learned skills the hero cannot cast now, kept in `greyed` for the bar, the box and the list.
#include "effects_core/buffs.hpp"
#include "engine/core/world.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"
#include "canvas/canvas.hpp"
#include "party_core/party.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_look.hpp"
#include "player_core/routines.hpp"
#include "skills/bar/bar_view.hpp"
#include "world/terrain/terrain_map.hpp"

#include <vector>

namespace orv::skills {
namespace {

// The id under which the hero's own buffs are looked up.
constexpr std::uint32_t kHero = 512;

// The greying rule's view of the skill table, made again only when the table changes size.
struct GreyTable {
  // No real table has this size, so the first call builds the entries even when there are no
  // records.
  std::size_t made_from = static_cast<std::size_t>(-1);
  std::vector<player::GreyEntry> entries;
};

// Reads the SkillTable resource if present, else the records in Skills, which must then exist;
// skill_greying checks that before calling. The returned reference points into this system's local
// state.
const std::vector<player::GreyEntry>& grey_table(engine::World& world) {
  GreyTable& t = world.local<GreyTable>();
  const SkillTable* table = world.get_resource<SkillTable>();
  const std::vector<SkillRecord>& records = table ? table->records : world.resource<Skills>().records;
  if (t.made_from == records.size()) return t.entries;
  t.made_from = records.size();
  t.entries.clear();
  t.entries.reserve(records.size());
  // Unnamed records get an entry too, flagged false, so entry i keeps matching record i.
  for (const SkillRecord& r : records)
    t.entries.push_back({!r.name.empty(), static_cast<std::int32_t>(r.energy_base), static_cast<std::int32_t>(r.level),
                         static_cast<std::int32_t>(r.command)});
  return t.entries;
}

// Gathers what the rule needs to know about the hero. Each source may be absent, and its facts
// then keep their defaults, so greying still runs before everything is loaded.
player::GreyFacts grey_facts(engine::World& world) {
  player::GreyFacts f;
  if (const auto* stats = world.get_resource<canvas::Stats>()) {
    f.class_code = static_cast<std::int32_t>(stats->class_code);
    f.energy = stats->energy;
    f.command = stats->command;
    f.agility = stats->agility;
    f.strength = stats->strength;
  }
  for (auto [e, look] : world.query<const player::HeroLook>(engine::With<player::Player>{})) {
    f.right = look.worn[player::kWornRight];
    f.left = look.worn[player::kWornLeft];
    f.pet = look.worn[player::kWornMount];
  }
  if (const auto* map = world.get_resource<world::TerrainMap>()) f.map = static_cast<std::uint16_t>(map->record.map);
  if (const auto* party = world.get_resource<party::Party>()) f.party_has_members = !party->members.empty();
  if (const auto* buffs = world.get_resource<effects::Buffs>()) f.buff_6 = buffs->has(kHero, 6);
  return f;
}

}  // namespace

void skill_greying(engine::World& world) {
  const Skills* skills = world.get_resource<Skills>();
  if (!skills) return;
  const std::vector<player::GreyEntry>& table = grey_table(world);
  const player::GreyFacts facts = grey_facts(world);
  // Built afresh in the order of `learned`, so the comparison below also sees a change in order.
  std::vector<std::uint16_t> greyed;
  for (const ListedSkill& l : skills->learned)
    if (player::skill_greyed(l.skill, table, facts)) greyed.push_back(l.skill);
  // An unchanged result leaves Skills unwritten and the log quiet. Mutable access is taken after
  // this check, when there is something to store.
  if (greyed == skills->greyed) return;
  ORV_LOG(info, "orv_client::skills", "skills: grey {}", engine::debug_form(greyed));
  world.resource_mut<Skills>().greyed = std::move(greyed);
}

}  // namespace orv::skills
