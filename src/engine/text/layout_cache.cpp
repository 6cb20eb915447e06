/*
 * Turns a layout request into a byte string and uses it to find a layout that was already shaped.
 * layout_cached first drops everything if the font revision moved, then looks up or shapes, stamps
 * the entry with the current frame and has its atlas cells ensured. cache_end_frame advances that
 * frame counter and sweeps stale entries, so eviction by age depends on it being called.
 */
#include "engine/text/layout_cache.hpp"

#include <cstring>

namespace engine::text {

namespace {

template <typename T>
void put(std::string& key, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

void make_key(std::string& key, const LayoutRequest& request) {
  key.clear();
  put(key, request.max_width);
  put(key, static_cast<std::uint8_t>(request.justify));
  put(key, static_cast<std::uint8_t>(request.line_break));
  for (const TextSpanInput& span : request.spans) {
    // The length prefix marks where the variable-length text ends, so text bytes cannot pass for
    // the fields that follow.
    put(key, static_cast<std::uint64_t>(span.text.size()));
    key.append(span.text);
    put(key, span.font.index);
    put(key, span.font.generation);
    put(key, span.size);
    put(key, span.line_height);
    put(key, span.weight);
    put(key, span.colour.r);
    put(key, span.colour.g);
    put(key, span.colour.b);
    put(key, span.colour.a);
  }
}

}  // namespace

std::shared_ptr<const TextLayoutResult> layout_cached(LayoutCache& cache, FontStore& store, GlyphAtlas& atlas,
                                                      const LayoutRequest& request) {
  const std::uint64_t revision = font_store_revision(store);
  if (revision != cache.font_revision) {
    cache.entries.clear();
    cache.font_revision = revision;
  }
  make_key(cache.scratch_key, request);
  auto it = cache.entries.find(cache.scratch_key);
  if (it == cache.entries.end()) {
    ++cache.misses;
    auto layout = std::make_shared<TextLayoutResult>(shape(static_cast<const FontStore&>(store), request));
    // The key is copied, which leaves scratch_key's buffer in place for the next request.
    it = cache.entries.emplace(cache.scratch_key, LayoutCache::Entry{std::move(layout), 0}).first;
  } else {
    ++cache.hits;
  }
  it->second.last_used = cache.frame;
  // Runs on hits too, because the atlas can change after a layout was shaped.
  ensure_cells(*it->second.layout, store, atlas);
  return it->second.layout;
}

void cache_end_frame(LayoutCache& cache) {
  ++cache.frame;
  if (cache.frame % 16 != 0) return;  // sweeping every frame would cost more than it saves
  std::erase_if(cache.entries,
                [&](const auto& entry) { return cache.frame - entry.second.last_used > cache.keep_frames; });
}

}  // namespace engine::text
