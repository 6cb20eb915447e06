// The intro's script: the camera's flights, the monsters staged, their walks and acts.
#include "brennisk_intro/brennisk_intro.hpp"

#include <fmt/format.h>

namespace orv::brennisk_intro {
namespace {

using namespace step;

// Walk and Act name a monster by its place among the Summons since the last Clear. Adding,
// removing or moving a Summon shifts the index of each later one, so the Walk and Act steps after
// it have to be renumbered.
std::vector<IntroStep> build_script() {
  std::vector<IntroStep> s;
  auto summon = [&](std::uint16_t monster, std::uint8_t x, std::uint8_t y, bool sound) { s.push_back(Summon{x, y, monster, sound}); };
  s.push_back(Camera{113, 232, 300.0f});
  summon(349, 114, 238, true);
  summon(340, 113, 238, true);
  summon(340, 115, 238, true);
  s.push_back(Wait{1.0f});
  // Index 0 is the 349 and 1 and 2 are the two 340s, in the order summoned above.
  s.push_back(Walk{{{0, 114, 234}, {1, 112, 232}, {2, 116, 232}}});
  s.push_back(Wait{1.0f});
  s.push_back(Act{1, 8, false});
  const std::uint8_t row_345[4][2] = {{109, 229}, {110, 230}, {112, 230}, {113, 229}};
  for (int i = 0; i < 4; ++i) {
    // The pause stands between summons, not before the first, so a row of four takes 3 * 0.66 =
    // 1.98 seconds to appear.
    if (i > 0) s.push_back(Wait{0.66f});
    summon(345, row_345[i][0], row_345[i][1], true);
  }
  s.push_back(Wait{1.0f});
  s.push_back(Act{2, 8, false});
  const std::uint8_t row_344[4][2] = {{114, 229}, {115, 230}, {117, 230}, {118, 229}};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) s.push_back(Wait{0.66f});
    summon(344, row_344[i][0], row_344[i][1], true);
  }
  s.push_back(Wait{1.0f});
  // Four more at x 110, 112, 114 and 116. Each is followed by a Level step, so the camera draws
  // back as they appear and ends at the highest level, 4.
  for (int i = 0; i < 4; ++i) {
    if (i > 0) s.push_back(Wait{0.66f});
    summon(341, static_cast<std::uint8_t>(110 + 2 * i), 227, true);
    s.push_back(Level{});
  }
  s.push_back(Wait{1.0f});
  s.push_back(Act{0, 8, false});
  s.push_back(Wait{2.0f});
  s.push_back(Camera{114, 220, 40.0f});
  for (std::uint8_t x : {110, 114, 118}) summon(348, x, 240, false);
  for (std::uint8_t x : {110, 112, 114, 116, 118}) summon(341, x, 242, false);
  // Only the last monster of this row makes the spawn sound; the twelve summoned just before it
  // are silent.
  for (std::uint8_t x : {110, 112, 114, 116, 118}) summon(341, x, 244, x == 118);
  s.push_back(Wait{1.0f});
  // Moves all 28 staged monsters: 0 to 14 from the opening, 15 to 17 the 348s, 18 to 27 the two
  // rows of 341s. The last three rows go 13 tiles, the farthest, so the step lasts 13 / 3, about
  // 4.3 seconds.
  s.push_back(Walk{{{0, 114, 222},  {1, 110, 222},  {2, 118, 222},  {3, 107, 219},  {4, 108, 220},  {5, 110, 220},
                    {6, 111, 219},  {7, 116, 219},  {8, 117, 220},  {9, 119, 220},  {10, 120, 219}, {11, 110, 217},
                    {12, 112, 217}, {13, 114, 217}, {14, 116, 217}, {15, 110, 227}, {16, 114, 227}, {17, 118, 227},
                    {18, 110, 229}, {19, 112, 229}, {20, 114, 229}, {21, 116, 229}, {22, 118, 229}, {23, 110, 231},
                    {24, 112, 231}, {25, 114, 231}, {26, 116, 231}, {27, 118, 231}}});
  s.push_back(Wait{1.0f});
  s.push_back(Act{0, 8, false});
  s.push_back(Wait{2.7f});
  s.push_back(Act{0, 9, false});
  s.push_back(Wait{3.0f});
  s.push_back(Camera{114, 160, 300.0f});
  // Comes after the camera has flown off, and starts the monster indexes again at 0 for the second
  // scene.
  s.push_back(Clear{});
  summon(340, 110, 77, false);
  summon(340, 125, 77, false);
  summon(341, 90, 37, false);
  for (auto [x, y] : {std::pair{108, 73}, {109, 75}, {110, 73}, {111, 75}, {112, 73}, {123, 73}, {124, 75}, {125, 73},
                      {126, 75}, {127, 73}, {176, 20}, {117, 77}, {119, 77}, {121, 77}})
    summon(341, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), false);
  summon(340, 119, 83, false);
  for (auto [x, y] : {std::pair{118, 79}, {120, 79}, {119, 90}}) summon(344, x, y, false);
  for (auto [x, y] : {std::pair{116, 81}, {119, 81}, {122, 81}}) summon(345, x, y, false);
  summon(340, 119, 87, false);
  summon(348, 116, 90, false);
  summon(348, 122, 90, false);
  s.push_back(Camera{121, 75, 300.0f});
  s.push_back(Wait{3.0f});
  s.push_back(Camera{121, 87, 40.0f});
  s.push_back(Wait{2.0f});
  // 25 and 26 are the two 348s at (116, 90) and (122, 90): 3 + 14 + 1 + 3 + 3 + 1 = 25 monsters
  // are summoned before them.
  s.push_back(Act{25, 3, true});
  s.push_back(Act{26, 3, true});
  s.push_back(Wait{4.0f});
  // Leaves nothing staged when run_intro marks the intro done.
  s.push_back(Clear{});
  return s;
}

// Needs an overload for each alternative of IntroStep, as Runner does; std::visit does not compile
// without one.
struct Namer {
  std::string operator()(const Camera& c) const { return fmt::format("Camera {{ x: {}, y: {}, speed: {} }}", c.x, c.y, c.speed); }
  std::string operator()(const Summon& c) const {
    return fmt::format("Summon {{ x: {}, y: {}, monster: {}, sound: {} }}", c.x, c.y, c.monster, c.sound);
  }
  std::string operator()(const Wait& c) const { return fmt::format("Wait({})", c.seconds); }
  std::string operator()(const Walk& c) const { return fmt::format("Walk({} moves)", c.moves.size()); }
  std::string operator()(const Act& c) const {
    return fmt::format("Act {{ monster: {}, action: {}, ballista: {} }}", c.monster, c.action, c.ballista);
  }
  std::string operator()(const Level&) const { return "Level"; }
  std::string operator()(const Clear&) const { return "Clear"; }
};

}  // namespace

// Built on the first call and kept for the whole run, so run_intro can ask for it every frame at
// no cost.
const std::vector<IntroStep>& intro_script() {
  static const std::vector<IntroStep> script = build_script();
  return script;
}

std::string step_name(const IntroStep& s) { return std::visit(Namer{}, s); }

}  // namespace orv::brennisk_intro
