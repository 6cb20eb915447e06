#pragma once
// Commending and reporting a player from the card: the pick menu ("playerpick") with the five
// kudos kinds or the four report reasons, the request to the web front (a five-line text body
// with the account's name and password, sent only over verified HTTPS or to this computer), and
// the answers: kudos counts on the kind buttons and a notice.
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"
#include "player_info/card.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::player_info {

// On each kind or reason button of the pick menu.
struct PickButton {
  std::string_view word;  // static
};

// A button picture tinted when drawn (a greyed command, a kind button while its request runs).
struct Tinted {
  engine::Color colour;
};
// Tints the pictures of newly drawn Tinted buttons.
void apply_tints(engine::World& world);

inline constexpr std::string_view kKudosWords[5] = {"helpful", "fair", "party", "fighter", "funny"};
inline constexpr std::string_view kReportWords[4] = {"cheating", "scam", "harassment", "name"};

// The label of a kudos kind (its word for any other word), and of a report reason.
std::string kudos_label(std::string_view word);
std::string report_label(std::string_view word);

// Control characters (and DEL) would shift the body's lines.
bool has_control_characters(std::string_view text);
// account, password, server kind, target, and "" / word / "-word" by the mode, joined by line
// feeds; nothing when a line would hold a control character.
std::optional<std::string> kudos_body(std::string_view account, std::string_view password, std::string_view kind,
                                      std::string_view target, KudosMode mode, std::string_view word);

// Whether a request went out: without an account nothing does (a commend's asking flag then stays
// until the card opens again); a name the body cannot carry is refused outright.
enum class PostStart : std::uint8_t { Sent, NoAccount, Unsendable };
// Starts the request, unless there is no account or the body cannot carry the name.
PostStart post_to_front(engine::World& world, PostKind kind, KudosMode mode, std::string target, std::string word);

void pick_window(engine::World& world);
void pick_presses(engine::World& world);
void pick_pressed(engine::World& world, std::string_view word);
// A Posted answer taken off the channel (card_answers calls it).
void apply_posted_answer(engine::World& world, const PostedAnswer& answer);

}  // namespace orv::player_info
