// The Nethrine gates seen in the viewport, with their labels over the gate, and the Zozadurez's
// messages.
#include "actors/actor.hpp"
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "canvas/world_text.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "events/event_frame.hpp"
#include "events/event_texts.hpp"
#include "events/gates.hpp"
#include "events/log_target.hpp"
#include "i18n/text_table.hpp"
#include "net/wire.hpp"
#include "ui/asks.hpp"
#include "ui/painter.hpp"

#include <algorithm>
#include <map>

namespace orv::events {
namespace {

constexpr float kLabelHeight = 320.0f;

}  // namespace

// Takes one viewport record: bytes 5-6 hold the index and the fresh flag, bytes 7-8 the class,
// high byte first. Records under 9 bytes, with byte 4 zero or with a class outside 152..158 are
// dropped before anything is logged or stored.
void viewport_gates(EventFrame& f, std::span<const std::uint8_t> p) {
  if (p.size() < 9 || p[4] == 0) return;
  const auto gate_class = static_cast<std::uint16_t>(p[7] << 8 | p[8]);
  if (gate_class < 152 || gate_class > 158) return;
  // Classes 152..158 become gate kinds 1..7; 154 gives 3.
  const unsigned kind = gate_class - 151u;
  // The top bit is the flag and the low 15 bits the index: 0x8123 is fresh gate 0x0123.
  const auto word = static_cast<std::uint16_t>(p[5] << 8 | p[6]);
  const auto index = static_cast<std::uint16_t>(word & 0x7FFF);
  const bool fresh = (word & 0x8000) != 0;
  // The owner's ten bytes end at 24; a shorter record still makes a label, with an empty name.
  const std::string owner = p.size() >= 24 ? net::string_from_field(p, 14, 10) : std::string();
  ORV_LOG(info, kLog, "events: Nethrine gate {} of {} appears ({})", kind, owner, index);
  GateLabel label{i18n::fill_placeholders(i18n::tr("events.gate_to_nethrine_kind_of"), {{"kind", kind}, {"owner", owner}}),
                  f.now, index, fresh};
  // Every report is recorded in arrival order, a gate reported again too; the drawing shows one
  // label per gate.
  f.events().gate_labels.push_back(std::move(label));
  if (fresh) f.world.write(audio::Sfx{"Sound/eWallFall.wav"});
}

void zozadurez_message(EventFrame& f, std::span<const std::uint8_t> p) {
  const std::uint8_t n = p.size() > 5 ? p[5] : 0;
  ORV_LOG(info, kLog, "events: Zozadurez says {}", n);
  // Messages 0..19 use texts 650..669 and those from 20 on start at 830, so 25 reads text 835. A
  // packet without byte 5 counts as message 0.
  f.world.resource_mut<ui::Asks>().tell(event_text(n < 20 ? 650u + n : 810u + n));
}

// Compares the labels wanted now with those spawned earlier, removes the stale ones, then spawns
// the missing. A changed text is not edited in place: the old label is despawned and erased, which
// lets the second loop spawn a new one in the same run.
void show_gate_labels(engine::World& world) {
  struct Shown {
    std::map<std::uint16_t, std::pair<engine::Entity, std::string>> by_index;
  };
  Shown& shown = world.local<Shown>();
  const Events* ev = world.get_resource<Events>();
  const auto* registry = world.get_resource<actors::Actors>();
  // Keyed by gate index, so of several reports for a gate the last one's text wins; a gate the
  // registry does not find gets no entry.
  std::map<std::uint16_t, std::pair<engine::Entity, std::string>> wanted;
  if (ev && registry)
    for (const GateLabel& l : ev->gate_labels)
      if (const auto gate = registry->find(l.index)) wanted[l.index] = {*gate, l.text};
  for (auto it = shown.by_index.begin(); it != shown.by_index.end();) {
    const auto want = wanted.find(it->first);
    if (want != wanted.end() && want->second.second == it->second.second && world.alive(it->second.first)) {
      ++it;
      continue;
    }
    if (world.alive(it->second.first)) world.despawn(it->second.first);
    it = shown.by_index.erase(it);
  }
  for (const auto& [index, gate] : wanted) {
    if (shown.by_index.contains(index)) continue;
    engine::Node node;
    node.position_type = engine::PositionType::Absolute;
    const auto* bold = world.get_resource<canvas::BoldFont>();
    const engine::Entity label =
        world.spawn(node, engine::Text{gate.second},
                    engine::TextFont{bold ? bold->font : engine::text::kDefaultFont, 12.0f, engine::LineHeight::relative(1.0f), 700},
                    engine::TextColor{ui::rgb255(180, 220, 255)}, engine::Pickable::ignore(),
                    canvas::WorldText{canvas::EntityAnchor{gate.first, kLabelHeight}, glm::vec2(0.0f), std::nullopt, std::nullopt,
                                      0.0f, 0.0f});
    shown.by_index[index] = {label, gate.second};
  }
}

}  // namespace orv::events
