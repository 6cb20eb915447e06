#pragma once
// The mix window's button: the checks made before the server is asked (a recipe in the box, the
// pelk with the tax, the hero's level, room in the bag for the result) and, when they pass, the
// yes/no question whose yes sends the mix.
#include "engine/core/world.hpp"
#include "items/item.hpp"
#include "zaldrin/mix_flow.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace orv::zaldrin {

// The button node of the mix window.
struct MixButton {};

// What the hero brings to the button.
struct MixHero {
  std::uint64_t pelk = 0;
  std::int32_t level = 0;
  const std::map<std::uint8_t, items::Item>* bag = nullptr;  // none: no bag test can pass
  std::uint8_t open_pages = 0;
};

enum class MixRefusal : std::uint8_t { NoRecipe, Pelk, Level, BagRoom };

// A press's outcome: a refusal with its notice, or the question (recipe index and text) to ask.
struct MixPress {
  std::optional<MixRefusal> refusal;
  std::optional<std::size_t> recipe;
  std::string text;  // the notice or the question
};

inline constexpr std::uint32_t kMixRefusalRgb = 0xFF5050;

MixPress press_mix_button(const MixTable& table, const Mix& mix, std::span<const items::Item> box, const MixHero& hero);

// Reads the presses of the MixButton node (one a frame); ignored while a mix runs or no box is open.
void mix_button_system(engine::World& world);

}  // namespace orv::zaldrin
