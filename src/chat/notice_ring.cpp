#include "chat/notice_ring.hpp"

#include "canvas/canvas.hpp"
#include "chat/log_target.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <vector>

namespace orv::chat {
namespace {

const engine::Color kNoticeRowBack = engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 153.0f / 255.0f);
constexpr canvas::Virt kSystemBoxRect{4.0f, 82.0f, 284.0f, 154.0f};

void spawn_notice_row(engine::World& world, engine::Entity box, const NoticeLine& entry, float scale) {
  engine::Node row;
  row.width = engine::Val::percent(100.0f);
  // One line high; a notice wider than the box wraps and its row grows, so it never runs over the next.
  row.min_height = engine::Val::px(12.0f * scale);
  row.flex_shrink = 0.0f;
  // Its see-through back hides the world's labels beneath it, as every such back does (ui/window_covers.hpp).
  const engine::Entity e = world.spawn(row, engine::BackgroundColor{kNoticeRowBack}, NoticeRingRow{}, engine::Pickable::ignore(),
                                       engine::ChildOf{box});
  engine::TextFont font;
  font.font_size = 10.0f * scale;
  world.spawn(engine::Node{}, engine::Text{entry.text}, font, engine::TextColor{entry.colour}, engine::Pickable::ignore(),
              engine::ChildOf{e});
}

}  // namespace

std::size_t expire_notice_ring(ChatLog& log, std::chrono::steady_clock::time_point now) {
  std::size_t gone = 0;
  while (!log.notice_ring.empty() && now - log.notice_ring.front().pushed_at >= kNoticeLifetime) {
    log.notice_ring.pop_front();
    log.notices_dirty = true;
    ++gone;
    ORV_LOG(info, kLog, "chat: a system line expired, {} left", log.notice_ring.size());
  }
  return gone;
}

void spawn_system_box(engine::World& world) {
  if (world.count<SystemBox>() > 0) return;
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.flex_direction = engine::FlexDirection::Column;
  n.justify_content = engine::JustifyContent::FlexStart;
  // Hidden until the HUD shows its parts in the world screen.
  world.spawn(n, SystemBox{}, kSystemBoxRect, canvas::HudPart{}, canvas::PinTop{}, engine::GlobalZIndex{3},
              engine::Visibility::Hidden, engine::Pickable::ignore());
}

void draw_notice_ring(engine::World& world) {
  const ChatLog* shown_log = world.get_resource<ChatLog>();
  if (shown_log == nullptr) return;
  engine::Entity box = engine::Entity::null();
  for (auto [e] : world.query<>(engine::With<SystemBox>{})) box = e;
  if (box == engine::Entity::null()) return;

  engine::Node n = *world.get<engine::Node>(box);
  n.display = shown_log->notices_shown ? engine::Display::Flex : engine::Display::None;
  world.set_if_neq(box, n);

  // Only a change takes the log mutably: its other readers rebuild on a change.
  const auto now = std::chrono::steady_clock::now();
  const bool expiring = !shown_log->notice_ring.empty() && now - shown_log->notice_ring.front().pushed_at >= kNoticeLifetime;
  if (expiring) expire_notice_ring(world.resource_mut<ChatLog>(), now);

  const float scale = ui::primary_canvas_fit(world).scale;
  const SystemBox& memory = *world.get<SystemBox>(box);
  if (!shown_log->notices_dirty && memory.built_scale == scale) return;
  ChatLog* log = world.get_resource_mut<ChatLog>();
  log->notices_dirty = false;
  world.get_mut<SystemBox>(box)->built_scale = scale;

  std::vector<engine::Entity> rows;
  if (const engine::Children* children = world.get<engine::Children>(box)) rows = children->entities;
  for (const engine::Entity row : rows) world.despawn(row);
  const std::size_t first = log->notice_ring.size() - std::min(log->notice_ring.size(), kNoticeRingSize);
  for (std::size_t i = first; i < log->notice_ring.size(); ++i) spawn_notice_row(world, box, log->notice_ring[i], scale);
}

}  // namespace orv::chat
