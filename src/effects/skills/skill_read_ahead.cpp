/*
 * Maps skill numbers to the files their effects use and loads them when the hero's skill list
 * changes. The system compares the list in the Skills resource with the copy in ReadAheadState; on
 * a difference it looks up the files of the listed skills and preloads them. Skills whose files
 * all loaded are remembered and skipped from then on, while the rest are tried again at the next
 * change of the list.
 */
#include "effects/skills/skill_read_ahead.hpp"
#include "effects/log_target.hpp"

#include "assets/asset_context.hpp"
#include "effects/machinery/preload.hpp"
#include "effects/skills/cast_release.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "screen/screen.hpp"
#include "skills_core/skills.hpp"

#include <array>
#include <optional>
#include <unordered_set>
#include <vector>

namespace orv::effects {
namespace {

// The lists overlap on purpose of lookup: each names all the files counted for its skill, so a
// skill's readiness does not depend on another being listed. Keep the size in the type equal to
// the entries, since a size too large leaves an empty path at the end that would be counted as a
// file.
constexpr std::array<std::string_view, 3> kReadPoison{"Skill/Poison01.bmd", "Effect/smoke01.OZJ", "Effect/Flame01.OZJ"};
constexpr std::array<std::string_view, 6> kReadMeteor{"Skill/Fire01.bmd",   "Effect/Fire01.OZJ",  "Effect/Explotion01.OZJ",
                                                      "Skill/Stone01.bmd",  "Skill/Stone02.bmd",  "Effect/smoke01.OZJ"};
constexpr std::array<std::string_view, 2> kReadThunder{"Effect/Thunder01.OZJ", "Effect/JointThunder01.OZJ"};
constexpr std::array<std::string_view, 5> kReadFireball{"Skill/Fire01.bmd", "Effect/Fire01.OZJ", "Skill/Stone01.bmd",
                                                        "Skill/Stone02.bmd", "Effect/smoke01.OZJ"};
constexpr std::array<std::string_view, 2> kReadFlame{"Effect/Flame01.OZJ", "Effect/smoke01.OZJ"};
constexpr std::array<std::string_view, 3> kReadIce{"Skill/Ice01.bmd", "Skill/Ice02.bmd", "Effect/smoke01.OZJ"};
constexpr std::array<std::string_view, 4> kReadStorm{"Skill/Storm01.bmd", "Effect/smoke01.OZJ", "Skill/Stone01.bmd",
                                                     "Skill/Stone02.bmd"};
constexpr std::array<std::string_view, 2> kReadLaser{"Skill/Laser01.bmd", "Effect/JointSpirit01.OZJ"};
constexpr std::array<std::string_view, 3> kReadHellfire{"Skill/Circle01.bmd", "Skill/Circle02.bmd", "Effect/Fire01.OZJ"};
constexpr std::array<std::string_view, 1> kReadAquaBeam{"Effect/JointLaser02.OZJ"};
constexpr std::array<std::string_view, 5> kReadBlast{"Effect/Fire01.OZJ", "Effect/Explotion01.OZJ", "Skill/Stone01.bmd",
                                                     "Skill/Stone02.bmd", "Effect/smoke01.OZJ"};
constexpr std::array<std::string_view, 2> kReadSpark{"Effect/Thunder01.OZJ", "Effect/Spark03.OZJ"};
constexpr std::array<std::string_view, 5> kReadScream{"Skill/darkfirescrem01.bmd", "Skill/darkfirescrem02.bmd",
                                                      "Effect/Flame01.OZJ", "Effect/inferno.OZJ",
                                                      "Effect/PoundingBall.OZJ"};

// What the read-ahead remembers: the skills whose files all loaded, and the list it last read.
struct ReadAheadState {
  std::unordered_set<std::uint16_t> ready;
  std::vector<skills::ListedSkill> last_list;
};

}  // namespace

// The spans point at constants that live as long as the program, so callers may keep them. Skills
// 13 and 14 share one list.
std::span<const std::string_view> skill_effect_files(std::uint16_t skill) {
  switch (skill) {
    case 1: return kReadPoison;
    case 2: return kReadMeteor;
    case 3: return kReadThunder;
    case 4: return kReadFireball;
    case 5: return kReadFlame;
    case 7: return kReadIce;
    case 8: return kReadStorm;
    case 9: return kReadLaser;
    case 10: return kReadHellfire;
    case 12: return kReadAquaBeam;
    case 13: case 14: return kReadBlast;
    case 17: return kReadSpark;
    case 78: return kReadScream;
    default: return {};
  }
}

void read_ahead_skill_files(engine::World& world) {
  const skills::Skills* skills = world.get_resource<skills::Skills>();
  if (skills == nullptr || !world.resource_changed<skills::Skills>()) return;
  // The skill systems write Skills every frame; only a change of the list itself is news.
  ReadAheadState& state = world.local<ReadAheadState>();
  // Compares the whole list, so a skill that is removed or moved also starts a pass; the ready set
  // keeps that pass cheap.
  if (skills->server_list == state.last_list) return;
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "read_ahead_skill_files");
  if (!ctx) return;
  // Stored only once the asset context is there. Storing it earlier would mark the list as handled
  // on a frame that read nothing.
  state.last_list = skills->server_list;

  for (const skills::ListedSkill& entry : state.last_list) {
    const std::uint16_t s = entry.skill;
    const std::span<const std::string_view> files = skill_effect_files(s);
    if (files.empty() || state.ready.contains(s)) continue;
    std::size_t loaded = 0;
    // A failed file does not end the loop, so the others are still read. With 4 of 5 loaded the
    // skill stays out of the ready set.
    for (const std::string_view file : files) loaded += preload_asset(*ctx, file) ? 1 : 0;
    if (loaded == files.size()) state.ready.insert(s);
    ORV_LOG(info, kLog, "effects: skill {}'s files read ahead, {} of {}", s, loaded, files.size());
  }
}

void add_skill_read_ahead_systems(engine::App& app) {
  // Running before the cast release lets a skill that enters the list this frame have its files
  // read before a cast of it is released.
  app.add_systems(engine::Update, read_ahead_skill_files)
      .run_if(engine::in_state(screen::Screen::World))
      .before(release_cast_effects);
}

}  // namespace orv::effects
