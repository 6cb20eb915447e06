#pragma once
// The components the party puts on its buttons and its retained nodes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace orv::party {

// A cross: kicks the member with this number (the hero's own number leaves the party).
struct Kick {
  std::uint8_t number = 0;
};

// A rules button and what a press does.
struct RuleBtn {
  enum class Kind : std::uint8_t { Window = 0, PelkRule, Join, Requests, Invites, JoinLevel, MaxLevel, MakeLeader };
  Kind kind = Kind::Window;
  std::string name;  // MakeLeader: the member to hand the lead to
};

// The party list's root, its cards, their hover washes and their name texts.
struct List {};
struct Card {
  std::size_t position = 0;
};
struct CardGrey {
  std::size_t position = 0;
};
struct CardName {
  float factor = 1.0f;
};

// A life bar over a member's head, its tip and its ten steps.
struct Bar {
  std::string name;
};
struct BarTip {};
struct Seg {
  std::uint8_t step = 0;
};

}  // namespace orv::party
