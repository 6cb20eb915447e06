#pragma once
// The frame's hot spots of the interface for the wiki's look-up. Windows and bars are drawn on the
// 640x480 canvas and are not entities, so each producer puts, under its own key and every frame,
// the spot under the pointer (or nothing). The list keeps the most recently changed entry last:
// that is the one the look-up names.
#include "engine/core/world.hpp"
#include "web/wiki_target_kinds.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::web {

// Canvas units.
struct SpotRect {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  friend bool operator==(const SpotRect&, const SpotRect&) = default;
};

struct Spot {
  std::string label;  // what the look-up's hint names
  WikiTarget target;
  SpotRect rect;
  friend bool operator==(const Spot&, const Spot&) = default;
};

struct Under {
  // At most one entry per key; the key is a static text.
  std::vector<std::pair<std::string_view, Spot>> entries;

  // An equal spot keeps its entry and place; a different one moves to the end; nothing removes
  // the key's entry.
  void put(std::string_view key, std::optional<Spot> spot);
  // Whether put would change the list.
  bool changes(std::string_view key, const std::optional<Spot>& spot) const;
  const Spot* find(std::string_view key) const;
  // The hot spot under the pointer: the last entry.
  const Spot* last() const { return entries.empty() ? nullptr : &entries.back().second; }
};

// Puts through the world, touching the resource only when the list changes (an unchanged spot
// leaves its readers' change ticks alone).
void put_spot(engine::World& world, std::string_view key, std::optional<Spot> spot);

// A spot with the rectangle (x, y, w, h) when the point lies in it, edges included; a negative
// width or height spans to the other side.
std::optional<Spot> spot_if_under(WikiTarget target, std::string_view label, float px, float py, float x, float y, float w,
                                  float h);

// Percent-encoding of a page title for a URL: unreserved characters (letters, digits, - . _ ~)
// and those of `also_kept` stay, every other byte (UTF-8 bytes included) becomes %XX.
std::string url_encode(std::string_view text, std::string_view also_kept = {});

}  // namespace orv::web
