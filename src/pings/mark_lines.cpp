/*
 * Carries marks between the hero, the party and the chat. place_marks stores the hero's requests,
 * then adjusts the store to party changes and announces the hero's pin; receive_and_expire_marks
 * turns raw chat packets into marks and then drops old ones. Both work on the shared Marks
 * resource, whose last_line_at makes pings and pin announcements share one limit on outgoing
 * lines.
 */
#include "pings/mark_lines.hpp"

#include "audio_core/sfx.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "orv/text.hpp"
#include "pings/frame_facts.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cstdlib>

namespace orv::pings {
namespace {

constexpr const char* kPingSound = "Synth/ping.wav";

// False until a first line has been sent; a gap of exactly 1 s is long enough.
bool line_within_second(const Marks& marks, float now) { return marks.last_line_at && now - *marks.last_line_at < 1.0f; }

// Marks of owners gone from the party go; a party that falls apart keeps only the hero's pings.
// Returns whether someone joined.
bool party_step(Marks& marks, std::vector<std::string>& kept, const std::vector<std::string>& now_names,
                std::string_view hero) {
  // The order of names counts here, so a mere reordering gets past this test, but it is not
  // reported as a join.
  if (now_names == kept) return false;
  const std::size_t before = marks.marks.size();
  if (now_names.size() > 1) {
    std::erase_if(marks.marks, [&](const PingMark& m) {
      return m.owner != hero && std::find(now_names.begin(), now_names.end(), m.owner) == now_names.end();
    });
  } else if (kept.size() > 1) {
    // Testing the old list limits this to the moment the party falls apart. A pin placed later
    // while alone is not touched.
    std::erase_if(marks.marks, [&](const PingMark& m) { return !(m.owner == hero && m.kind == 0); });
  }
  if (marks.marks.size() != before)
    ORV_LOG(info, kLog, "pings: party now {}: {} marks went with it", now_names, before - marks.marks.size());
  bool joined = false;
  for (const std::string& name : now_names)
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) joined = true;
  // Updated last, because the join test above needs the old list. On the first call that list is
  // empty, so each name present counts as joined.
  kept = now_names;
  return joined;
}

// Sends a line only when the hero's pin differs from marks.announced, the spot last told. That
// field is set or cleared after a send only if the line really left, so an announcement held back
// by the one-second limit is tried again on the next call.
void announce_pin(Marks& marks, float now, const net::Server* server, std::string_view hero, std::size_t party, bool joined) {
  const PingMark* own = marks.pin_of(hero);
  if (party < 2) {
    // Forgetting the spot while alone means that a pin still standing is announced once a party
    // forms.
    marks.announced.reset();
    return;
  }
  if (own) {
    const Marks::Spot spot{own->map, own->x, own->y};
    // joined holds for a single call; clearing the spot lets the repeat wait for a free second if
    // this send is refused.
    if (joined) marks.announced.reset();
    else if (marks.announced == spot) return;
    if (send_mark_line(now, server, hero, marks, MarkTag{MarkKind::Pin, spot.map, spot.x, spot.y})) marks.announced = spot;
    return;
  }
  // The pin is gone, whether taken away or expired; the party hears of it only if it was told of
  // the pin before.
  if (!marks.announced) return;
  if (send_mark_line(now, server, hero, marks, MarkTag{MarkKind::PinOff})) marks.announced.reset();
}

}  // namespace

bool send_mark_line(float now, const net::Server* server, std::string_view hero, Marks& marks, const MarkTag& tag) {
  if (line_within_second(marks, now)) return false;
  // The time is taken even without a server, so the limit works the same offline.
  marks.last_line_at = now;
  const std::string text = format_mark_tag(tag);
  ORV_LOG(info, kLog, "pings: sent {}", text);
  if (server) net::send_chat_line(*server, hero, "~" + text);
  return true;
}

void place_marks(engine::World& world) {
  // The party list as of the previous call, kept for this system; party_step compares it and
  // brings it up to date.
  auto& kept = world.local<std::vector<std::string>>();
  std::vector<Place> places;
  for (const Place& p : world.read<Place>()) places.push_back(p);
  const float now = now_secs(world);
  const std::string hero = hero_name(world);
  const std::uint16_t map = current_map(world);
  const std::vector<std::string> party = party_names(world);
  const auto* server = world.get_resource<net::Server>();
  Marks& marks = world.resource_mut<Marks>();
  for (const Place& p : places) {
    const auto [x, y] = p.tile;
    // Tile coordinates run from 0 to 255 on both axes; a request outside them is dropped without a
    // mark.
    if (x < 0 || x > 255 || y < 0 || y > 255) continue;
    MarkTag tag{MarkKind::Ping, map, x, y};
    if (p.pin) {
      tag.kind = MarkKind::Pin;
      // A pin within two tiles of one's own pin takes it away.
      if (const PingMark* own = marks.pin_of(hero); own && own->map == map && std::max(std::abs(own->x - x), std::abs(own->y - y)) < 3)
        tag = MarkTag{MarkKind::PinOff};
    }
    // Tested before place() so that a ping the party could not be told of is neither stored nor
    // counted by the ping throttle. Alone, no line is needed and the limit does not apply.
    if (!p.pin && party.size() >= 2 && line_within_second(marks, now)) {
      ORV_LOG(info, kLog, "pings: ping dropped (one chat line a second)");
      continue;
    }
    if (!marks.place(hero, tag, false, now)) {
      ORV_LOG(info, kLog, "pings: {} throttled (one per {} s)", p.pin ? "pin" : "ping", 2);
      continue;
    }
    ORV_LOG(info, kLog, "pings: placed {}{}", format_mark_tag(tag), party.size() < 2 ? ", alone: shown only to us" : "");
    if (p.pin) continue;  // the pin goes to the party with the announcement below
    world.write(audio::Sfx{kPingSound});
    if (party.size() >= 2) send_mark_line(now, server, hero, marks, tag);
  }
  const bool joined = party_step(marks, kept, party, hero);
  announce_pin(marks, now, server, hero, party.size(), joined && marks.pin_of(hero) != nullptr);
}

void receive_and_expire_marks(engine::World& world) {
  std::vector<std::vector<std::uint8_t>> lines;
  // The sender's name takes 10 bytes from offset 3 and the text starts at 13, so the minimum of 14
  // bytes keeps both subspans below in range with at least one byte of text.
  for (const net::NetEvent& event : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&event); raw && raw->bytes.size() >= 14 && raw->bytes[0] == 0xC1 && raw->bytes[2] == 0x00)
      lines.push_back(raw->bytes);
  const float now = now_secs(world);
  const std::string hero = hero_name(world);
  const std::uint16_t map = current_map(world);
  const std::vector<std::string> party = party_names(world);
  Marks& marks = world.resource_mut<Marks>();
  for (const auto& bytes : lines) {
    const std::span<const std::uint8_t> all(bytes);
    const std::string sender = orv::lossy_utf8(orv::until_nul(all.subspan(3, 10)));
    const std::string text = orv::lossy_utf8(orv::until_nul(all.subspan(13)));
    if (!text.starts_with("~")) continue;
    const std::optional<MarkTag> tag = read_mark_tag(std::string_view(text).substr(1));
    if (!tag) continue;
    const std::string tag_text = format_mark_tag(*tag);
    // place_marks has already stored the hero's own mark; storing it again here would restart a
    // ping's age or run into the throttle.
    if (sender == hero) {
      ORV_LOG(info, kLog, "pings: our own {} came back", tag_text);
      continue;
    }
    if (std::find(party.begin(), party.end(), sender) == party.end()) {
      ORV_LOG(info, kLog, "pings: {} from {}, not in our party: ignored", tag_text, sender);
      continue;
    }
    if (!marks.place(sender, *tag, true, now)) {
      ORV_LOG(info, kLog, "pings: {}'s {} throttled", sender, tag_text);
      continue;
    }
    ORV_LOG(info, kLog, "pings: received {} from {}", tag_text, sender);
    // A mark on another map is stored all the same, but only a ping on the current map makes a
    // sound.
    if (tag->kind == MarkKind::Ping && tag->map == map) world.write(audio::Sfx{kPingSound});
    if (tag->kind == MarkKind::Pin)
      ORV_LOG(info, kLog, "pings: marker from {} at {},{} on {}", sender, tag->x, tag->y,
              tag->map == map ? std::string("this map") : fmt::format("map {}", tag->map));
  }
  const std::size_t before = marks.marks.size();
  // When the hero's own pin expires here, announce_pin later finds it missing and tells the party
  // with a pin-off line.
  std::erase_if(marks.marks, [&](const PingMark& m) { return now - m.placed_at >= (m.kind == 1 ? kPinLife : kPingLife); });
  if (marks.marks.size() != before) ORV_LOG(info, kLog, "pings: marks past their time let go");
}

}  // namespace orv::pings
