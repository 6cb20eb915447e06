#pragma once
// The card's two windows: the card ("playercard": name, class, guild and its button groups) and
// the gear view ("playergear": what the player wears, from the public profile), drawn only when
// what they show changed.
#include "cmdwin/commands.hpp"
#include "cmdwin/refusals.hpp"
#include "engine/core/world.hpp"
#include "player_info/card.hpp"
#include "windows_core/records.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace orv::player_info {

struct CardButton {
  enum class Kind : std::uint8_t { Profile, Cmd, Gear, Stall, Commend, Report };
  Kind kind = Kind::Profile;
  std::uint32_t value = 0;  // the entry of Cmd, the item count of Stall
  friend bool operator==(const CardButton&, const CardButton&) = default;
};
// The button as the log writes it: "Cmd(2)", "Stall(4)", "Gear".
std::string card_button_text(const CardButton& b);

// The big button of the gear view: the player's wiki profile.
struct FullDetails {};

using CardCommand = std::pair<cmdwin::CommandKind, std::optional<cmdwin::Refusal>>;

struct ButtonGroup {
  std::vector<std::pair<CardButton, std::optional<cmdwin::Refusal>>> buttons;
  std::size_t per_row = 1;
};

std::vector<ButtonGroup> card_button_rows(bool ours, const std::optional<PublicProfile>& profile,
                                          const std::vector<CardCommand>& commands, std::size_t per_row);
std::vector<CardButton> card_button_list(bool ours, const std::optional<PublicProfile>& profile);
std::vector<windows::Picture> rows_without_gear(const std::vector<windows::Picture>& rows);

struct PlacedButton {
  CardButton button;
  std::optional<cmdwin::Refusal> refusal;
  float x = 0.0f, y = 0.0f, w = 0.0f;  // from the card's top-left corner
};
// The buttons laid out in centred rows, and the content's height.
std::pair<std::vector<PlacedButton>, float> lay_out_card(const std::vector<ButtonGroup>& groups, bool phone);

void card_window(engine::World& world);
void gear_window(engine::World& world);

}  // namespace orv::player_info
