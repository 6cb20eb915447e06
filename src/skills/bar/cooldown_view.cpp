// The shades over the icons of skills still cooling down, on the bar, in the current-skill box and
// in the skill list: as tall as the share of the cooldown still to run, derived afresh each frame.
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "pet/pets.hpp"
#include "skills/bar/bar_layout.hpp"
#include "skills/bar/bar_nodes.hpp"
#include "skills/bar/bar_view.hpp"

#include <vector>

namespace orv::skills {
namespace {

// Skill 77 gets no shade, even while an entry for it stands in the cooldowns.
constexpr std::uint16_t kNeverShaded = 77;

// One node's outcome for this frame. An empty rect means the node is to be hidden.
struct Shade {
  engine::Entity node;
  std::optional<canvas::Virt> rect;
};

// Picks the skill a node stands for. A list button's own skill wins; a negative slot means the
// current-skill box, which has none while a raven command is shown; any other slot goes through
// present_slot_skill, so a skill that does not count as present gets no shade.
std::optional<std::uint16_t> shade_skill(const Skills& skills, const Cool& cool, const ListedButton* listed,
                                         bool raven_mode) {
  if (listed) return listed->skill;
  if (cool.slot < 0) return raven_mode ? std::nullopt : skills.current_skill;
  return present_slot_skill(skills, static_cast<std::uint8_t>(cool.slot));
}

}  // namespace

void cooldown_view(engine::World& world) {
  const Skills* skills = world.get_resource<Skills>();
  if (!skills) return;
  const SkillTable* table = world.get_resource<SkillTable>();
  // The table's records are preferred; the copy in Skills serves when there is no table.
  const std::vector<SkillRecord>& records = table ? table->records : skills->records;
  const auto* time = world.get_resource<engine::Time>();
  const double now = time ? time->elapsed_secs_f64 : 0.0;
  const bool raven_mode = raven_command_shown(world.get_resource<pet::Pets>()).has_value();

  std::vector<Shade> shades;
  std::optional<std::pair<std::uint16_t, double>> last_drawn;  // skill and seconds left
  for (auto [e, cool, listed] : world.query<const Cool, engine::Maybe<const ListedButton>>()) {
    Shade shade{e, std::nullopt};
    const std::optional<std::uint16_t> skill = shade_skill(*skills, cool, listed, raven_mode);
    const auto end = skill ? skills->cooldowns.find(*skill) : skills->cooldowns.end();
    // The range test must come before records[*skill] is read, since a skill number may lie past
    // the end of the records.
    if (skill && *skill != kNeverShaded && *skill < records.size() && !records[*skill].name.empty() &&
        end != skills->cooldowns.end()) {
      // When cooldown_share gives nothing, the rect stays empty and the node is hidden below.
      if (const auto share = cooldown_share(end->second, now, records[*skill].delay_ms)) {
        shade.rect = listed ? std::optional(list_shade_rect(cool.left, cool.top, cool.scale, *share))
                            : bar_shade_rect(cool.slot, skills->page_slide, *share);
        if (shade.rect) last_drawn = {{*skill, end->second - now}};
      }
    }
    shades.push_back(shade);
  }
  // Nodes are written in a second pass, after the query loop has ended, so no component changes
  // while it is being iterated.
  for (const Shade& s : shades) {
    engine::Node n = *world.get<engine::Node>(s.node);
    n.display = s.rect ? engine::Display::Flex : engine::Display::None;
    world.set_if_neq(s.node, n);
    // A hidden node keeps its last rect; only its display changes.
    if (s.rect) world.set_if_neq(s.node, *s.rect);
  }

  // Remembers the skill last logged, so a cooldown drawn over many frames gives one line. A frame
  // with no shade clears it, and the same skill is then logged again at its next cooldown.
  std::optional<std::uint16_t>& logged = world.local<std::optional<std::uint16_t>>();
  if (!last_drawn) {
    logged.reset();
  } else if (logged != last_drawn->first) {
    ORV_LOG(info, "orv_client::skills", "skills: cooldown {} drawn, {:.1f} s left", last_drawn->first, last_drawn->second);
    logged = last_drawn->first;
  }
}

}  // namespace orv::skills
