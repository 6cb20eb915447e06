#pragma once
// Least form of the hero's party (the party module fills it from the server once it is built).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orv::party {

struct PartyMember {
  std::string name;
};

struct Party {
  std::vector<PartyMember> members;  // empty while the hero is in no party
  friend bool operator==(const Party&, const Party&) = default;
};

// The party's sharing rules; pelk 1: pelk picked up is shared equally among the members.
struct Rules {
  std::uint8_t pelk = 0;
  friend bool operator==(const Rules&, const Rules&) = default;
};

// Least form of the party window's hover: the card under the pointer (its index in `members`).
struct ListHover {
  std::optional<std::size_t> card;
};

}  // namespace orv::party
