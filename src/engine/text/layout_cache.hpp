#pragma once
// Reuses layouts across frames: a request with the same spans (text, font, size, line height,
// weight, colour), width, alignment and break mode returns the layout made before, its atlas
// cells refreshed when the atlas changed. Any change to the font store empties the cache.
#include "engine/text/layout.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine::text {

struct LayoutCache {
  struct Entry {
    std::shared_ptr<TextLayoutResult> layout;
    std::uint64_t last_used = 0;
  };
  std::unordered_map<std::string, Entry> entries;  // key: the request's bytes
  std::string scratch_key;
  std::uint64_t frame = 0;
  std::uint64_t font_revision = 0;
  std::uint32_t keep_frames = 120;  // entries unused this long are dropped by cache_end_frame
  std::uint64_t hits = 0;
  std::uint64_t misses = 0;
};

// The layout for a request, shaped only when not cached; cells are ready to draw.
std::shared_ptr<const TextLayoutResult> layout_cached(LayoutCache& cache, FontStore& store, GlyphAtlas& atlas,
                                                      const LayoutRequest& request);

// Once per frame: forgets layouts no request asked for in the last keep_frames frames.
void cache_end_frame(LayoutCache& cache);

}  // namespace engine::text
