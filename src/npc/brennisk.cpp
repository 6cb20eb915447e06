/*
 * Shows a question box for one of two NPC classes and acts on its answer. Opening queues an Ask
 * whose value is the class; the answer brings that value back, and it selects the check and the
 * packet code. Talk::brennisk_box holds the class from opening until the answer, which keeps the
 * box from being queued twice.
 */
#include "npc/brennisk.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "net/server.hpp"
#include "npc/log_target.hpp"
#include "npc/talk.hpp"
#include "ui/asks.hpp"
#include "ui/painter.hpp"
#include "windows_core/open.hpp"

#include <array>
#include <string>
#include <vector>

namespace orv::npc {
namespace {

constexpr std::uint32_t kPelkNeeded = 3000000;
constexpr float kBoxTop = 50.0f;

struct BoxLook {
  std::vector<std::uint32_t> texts;
  std::array<engine::Color, 3> colours;
};

BoxLook look_of(std::uint16_t npc_class) {
  if (npc_class == 407)
    return {{1658, 1659, 1660, 1676, 1661},
            {engine::Color::srgb_u8(254, 176, 72), engine::Color::srgb_u8(255, 255, 255), engine::Color::srgb_u8(170, 218, 146)}};
  return {{1662, 1663, 1664, 1677},
          {engine::Color::srgb_u8(255, 176, 73), engine::Color::srgb_u8(255, 255, 255), engine::Color::srgb_u8(145, 241, 97)}};
}

}  // namespace

void open_brennisk_box(engine::World& world, std::uint16_t npc_class) {
  Talk& talk = world.resource_mut<Talk>();
  if (talk.brennisk_box == npc_class) return;
  talk.brennisk_box = npc_class;
  const BoxLook look = look_of(npc_class);
  ui::Ask ask;
  ui::AskStyle style;
  std::size_t paragraphs = 0;
  for (std::uint32_t number : look.texts) {
    if (!ask.text.empty()) ask.text += "\n\n";
    ask.text += item_info::game_text(number);
    // Counts the blank line joined in before each later text as a paragraph of its own. Five texts
    // give 1 + 4 * 2 = 9, so index 0 takes the first colour, index 8 the third, and 1 to 7 the
    // second.
    paragraphs += paragraphs == 0 ? 1 : 2;
  }
  // The paragraphs between the separating blank lines: the first in the first colour, the last in
  // the third, the others in the second.
  for (std::size_t i = 0; i < paragraphs; ++i)
    style.paragraphs.push_back({i == 0 ? look.colours[0] : i + 1 == paragraphs ? look.colours[2] : look.colours[1], false});
  style.top = kBoxTop;
  ask.style = std::move(style);
  ask.id = "brennisk";
  ask.value = npc_class;
  ask.two_buttons = true;
  world.resource_mut<ui::Asks>().queue.push_back(std::move(ask));
  const auto* open = world.get_resource<windows::Open>();
  ORV_LOG(info, kLog, "npc: {}'s box opens on talking, OK {}", open && open->talk ? open->talk->name : std::string(), "open");
}

void brennisk_box_answered(engine::World& world) {
  // The matching answers are copied out first, so the loop that changes resources does not run
  // over the message range itself.
  std::vector<ui::Answer> answers;
  for (const ui::Answer& a : world.read<ui::Answer>())
    if (a.id == "brennisk") answers.push_back(a);
  for (const ui::Answer& a : answers) {
    // Done for either button and before the early exits below, so that a later talk can queue the
    // box again.
    if (auto* talk = world.get_resource_mut<Talk>()) talk->brennisk_box.reset();
    windows::Open* open = world.get_resource_mut<windows::Open>();
    const net::Server* server = world.get_resource<net::Server>();
    if (!open) continue;
    if (a.button != 1) {
      end_npc_talk(*open, server);
      continue;
    }
    std::uint8_t code = 8;
    if (a.value == 407) {
      const auto* stats = world.get_resource<canvas::Stats>();
      // Missing stats count as 0 pelk, which takes the refusal path. 2,999,999 is refused as well,
      // while exactly 3,000,000 passes.
      const std::uint32_t pelk = stats ? stats->pelk : 0;
      if (pelk < kPelkNeeded) {
        ORV_LOG(info, kLog, "npc: Vorrask OK with {} pelk: short of pelk, system log line", pelk);
        if (auto* chat = world.get_resource_mut<chat::ChatLog>())
          chat::post_notice(*chat, item_info::game_text(423), engine::Color::srgb_u8(255, 30, 0));
        end_npc_talk(*open, server);
        continue;
      }
      code = 7;
    }
    ORV_LOG(info, kLog, "npc: D0 {:02X}", code);
    if (server) net::send_packet(*server, net::Packet{0xC1, 0x04, 0xD0, code});
    // After OK the talk is cleared directly, not through end_npc_talk as on the other paths, and
    // this happens even when there is no server to send to.
    open->talk.reset();
    open->npc_class.reset();
  }
}

}  // namespace orv::npc
