// Least forms, replaced by the skill bar input's pick_skill, the touch skill buttons' layout and
// the skill bar's own tooltip box when they are joined.
#include "skills/list_seam.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "skills/bar_nodes.hpp"

#include <vector>

namespace orv::skills {
namespace {

struct SeamBox {};  // the box spawned here, not the skill bar's

}  // namespace

void list_pick_skill(Skills& skills, pet::Pets& pets, std::uint16_t number) {
  if (number >= 120 && number <= 123) {
    pets.armed = true;
    pets.picked = static_cast<std::uint8_t>(number - 120);
    ORV_LOG(info, "orv_client::skills", "skills: raven command {} picked from a key", number - 120);
    return;
  }
  if (pets.armed) {
    pets.armed = false;
    ORV_LOG(info, "orv_client::skills", "skills: raven command put away for skill {}", number);
  }
  skills.current_skill = number;
}

float touch_button_centre_x(const ui::WindowMetrics& window, const ui::PlacementEnv& env) {
  // The buttons stand at the right edge; their own layout gives the exact centre.
  return window.width() - ui::inset_offset(env).right - 60.0f;
}

void ensure_skill_tip(engine::World& world) {
  if (world.count<SkillTip>() > 0) return;
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  node.display = engine::Display::None;
  node.flex_direction = engine::FlexDirection::Column;
  node.align_items = engine::AlignItems::Center;
  node.padding = engine::UiRect::all(engine::Val::px(2));
  world.commands().spawn(node, engine::BackgroundColor{engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 0.8f)},
                         engine::GlobalZIndex{300}, canvas::HudPart{}, SkillTip{});
}

void ensure_current_box(engine::World& world) {
  // Shown in the world only, so it never takes clicks meant for the login screens.
  const engine::Display display = canvas::in_world() ? engine::Display::Flex : engine::Display::None;
  if (world.count<CurrentBox>() == 0) {
    engine::Node node;
    node.position_type = engine::PositionType::Absolute;
    node.display = display;
    world.commands().spawn(node, canvas::Virt::from_rect(386, 431, 32, 38), engine::Button{}, canvas::HudPart{},
                           canvas::OnBar{}, engine::GlobalZIndex{200}, CurrentBox{}, SeamBox{});
    return;
  }
  std::vector<engine::Entity> stale;
  for (auto [e, node] : world.query<const engine::Node>(engine::With<SeamBox>{}))
    if (node.display != display) stale.push_back(e);
  for (engine::Entity e : stale) world.get_mut<engine::Node>(e)->display = display;
}

}  // namespace orv::skills
