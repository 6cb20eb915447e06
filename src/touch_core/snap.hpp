#pragma once
// Small buttons made fit for a finger: a finger going down near a button drawn smaller than a
// fingertip acts at that button's centre.
#include <glm/vec2.hpp>

#include <cstddef>
#include <optional>
#include <span>

namespace orv::touch {

// A fingertip's box on the canvas: buttons drawn smaller grow to it round their centre.
inline constexpr glm::vec2 kFingerBox{36.0f, 38.0f};

// A button's centre and drawn size, canvas units.
struct SmallButton {
  glm::vec2 centre{0.0f};
  glm::vec2 size{0.0f};
};

// Of the buttons drawn smaller than the fingertip's box, the one whose grown box holds the point
// and whose centre is nearest to it (the first found keeps a tie); none when no grown box holds it.
std::optional<std::size_t> nearest_small_button(std::span<const SmallButton> buttons, glm::vec2 point);

}  // namespace orv::touch
