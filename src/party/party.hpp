#pragma once
// Least form of the hero's party (the party module fills it from the server once it is built).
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

}  // namespace orv::party
