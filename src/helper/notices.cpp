/*
 * Gives the helper's systems their chat notices, server requests, local stop and tile arithmetic.
 * A chat, server or skills resource that is absent is passed over quietly, so the rest of a stop
 * still goes through.
 */
#include "helper/notices.hpp"

#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "helper_core/settings_block.hpp"
#include "i18n/text_table.hpp"
#include "net/server.hpp"
#include "skills_core/skills.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::helper {

void post(engine::World& world, std::string text, engine::Color colour) {
  if (auto* chat = world.get_resource_mut<chat::ChatLog>()) chat::post_notice(*chat, std::move(text), colour);
}

void send_start_request(engine::World& world) {
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, {0xC1, 0x05, 0xBF, 0x51, 0x00});
}

void send_stop_request(engine::World& world) {
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, {0xC1, 0x05, 0xBF, 0x51, 0x01});
}

void drop_cast(skills::Skills& skills) {
  skills.request.reset();
  skills.pending.reset();
}

void stop_helper(engine::World& world, std::string_view reason) {
  Helper& helper = world.resource_mut<Helper>();
  if (!helper.on) return;
  helper.on = false;
  if (auto* skills = world.get_resource_mut<skills::Skills>()) drop_cast(*skills);
  post(world, std::string(i18n::tr("helper.tarn_helper_stopped")), kInfo);
  ORV_LOG(info, kLog, "helper: stopped ({})", reason);
}

std::int32_t tile_distance(Tile a, Tile b) {
  // The subtraction is done in double, so tiles far apart cannot overflow an integer. (0,0) to
  // (1,1) gives 1.41, rounded up to 2.
  const double dx = static_cast<double>(a.first) - b.first, dy = static_cast<double>(a.second) - b.second;
  const double d = std::ceil(std::sqrt(dx * dx + dy * dy));
  // Checked before the cast, because converting a double beyond the 32-bit range is undefined.
  if (!(d < static_cast<double>(std::numeric_limits<std::int32_t>::max()))) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(d);
}

std::int32_t scaled_radius(std::uint8_t range) {
  // A range of 6 gives 8.49, so 9.
  return static_cast<std::int32_t>(std::ceil(static_cast<float>(range) * 1.4142135f));
}

}  // namespace orv::helper
