/*
 * Splits the text of the letter switches into parts and acts on them once the messenger has a
 * letter box. Both delays run from one start time, kept in the world's local state beside two done
 * flags, so the hook has to be called repeatedly and each call does only what has come due.
 */
#include "friends/test_hooks.hpp"

#include "dev_core/acts_here.hpp"
#include "friends/actions.hpp"
#include "friends/answers.hpp"
#include "friends/log_target.hpp"
#include "friends/packets.hpp"
#include "friends_core/messenger.hpp"
#include "shell/switches.hpp"
#include "shell/utf8.hpp"
#include "ui/panes.hpp"

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"

#include <charconv>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace orv::friends {

// The body is whatever follows the second bar: "x|y|a|b" gives to x, title y and body a|b, while
// "x" alone leaves title and body empty.
LetterSwitch parse_letter_switch(std::string_view value) {
  LetterSwitch out;
  const auto first = value.find('|');
  out.to = std::string(value.substr(0, first));
  if (first == std::string_view::npos) return out;
  const std::string_view rest = value.substr(first + 1);
  const auto second = rest.find('|');
  out.title = std::string(rest.substr(0, second));
  if (second != std::string_view::npos) out.body = std::string(rest.substr(second + 1));
  return out;
}

std::vector<std::uint8_t> parse_show_switch(std::optional<std::string_view> value) {
  std::vector<std::uint8_t> out;
  if (!value) return out;
  std::string_view rest = *value;
  while (out.size() < kShowSlotCount) {
    const auto comma = rest.find(',');
    std::string_view part = shell::trim_white_space(rest.substr(0, comma));
    // from_chars takes no plus sign, so one is cut off first; a minus stays in place and fails the
    // parse.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    unsigned n = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), n);
    // The end check refuses trailing text such as 7x. For "3,+7,300,4" the result is 3 and 7: 300
    // does not fit a byte, and the 4 after it is not reached.
    if (part.empty() || error != std::errc() || end != part.data() + part.size() || n > 255) break;
    out.push_back(static_cast<std::uint8_t>(n));
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return out;
}

void letter_test_hooks(engine::World& world) {
  struct State {
    std::optional<float> start;
    bool letter_done = false;
    bool mailbox_done = false;
  };
  State& s = world.local<State>();
  const Messenger& seen = world.resource<Messenger>();
  if (seen.letter_box_size == 0 || (s.letter_done && s.mailbox_done)) return;
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  if (!s.start) s.start = now;
  const float t = now - *s.start;
  if (t > 5.0f && !s.letter_done) {
    // Set before the environment is read, so an absent switch settles this half too.
    s.letter_done = true;
    if (const std::optional<std::string> value = shell::env_text("ORV_LETTER"); value && dev::acts_here(world, "ORV_LETTER")) {
      const LetterSwitch letter = parse_letter_switch(*value);
      Messenger& m = world.resource_mut<Messenger>();
      ++m.letter_serial;
      const auto show = shell::env_text("ORV_LETTER_SHOW");
      const std::vector<std::uint8_t> positions =
          parse_show_switch(show ? std::optional<std::string_view>(*show) : std::nullopt);
      ORV_LOG(info, kLog, "friends: send letter to {}: {} (ORV_LETTER), showing bag slots {}", letter.to, letter.title,
              positions);
      send_letter_packet(world, build_letter_packet(m.letter_serial, letter.to, letter.title, letter.body, positions));
    }
  }
  if (t > 3.0f && !s.mailbox_done) {
    // An empty letter box returns before mailbox_done is set, so a later call tries again once a
    // letter has arrived.
    if (shell::env_text("ORV_MAILBOX") != std::optional<std::string>("1") || seen.letters.empty() ||
        !dev::acts_here(world, "ORV_MAILBOX"))
      return;
    s.mailbox_done = true;
    Messenger& m = world.resource_mut<Messenger>();
    // The map is ordered by id, so its last entry has the highest one; the check above guarantees
    // that there is an entry.
    const std::uint16_t id = m.letters.rbegin()->first;
    m.opened_by_request = true;
    m.tab = 1;
    m.selected_letter = id;
    world.resource_mut<ui::Panes>().open("friends", 390, 259, 250, 170);
    ORV_LOG(info, kLog, "friends: letter box open on letter {} (ORV_MAILBOX)", id);
    send_to_server(world, read_letter_packet(id));
  }
}

}  // namespace orv::friends
