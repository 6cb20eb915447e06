/*
 * Builds the invisible, pressable boxes whose Hit the click, tip and tint systems later query for.
 */
#include "chatwin/hit.hpp"

#include "engine/ui/interaction.hpp"
#include "ui/components.hpp"

namespace orv::chatwin {

engine::Entity hit_box(ui::Painter& p, ui::Rect rect, Hit value, std::int32_t z, bool clicks) {
  // The kind is tested here because value is moved into the entity below.
  const bool with_clicks = clicks && value.kind != HitKind::Inert && value.kind != HitKind::Friend && value.kind != HitKind::Name;
  engine::Entity e = p.fill(rect, engine::colors::transparent, z + 5);
  auto cmd = p.commands.entity(e);
  cmd.insert(engine::Button{}, std::move(value));
  if (with_clicks) cmd.insert(ui::Clicks{});
  return e;
}

}  // namespace orv::chatwin
