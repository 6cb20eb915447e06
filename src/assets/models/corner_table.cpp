/*
 * Turns a mesh's corner list into distinct corners plus an index list, and caches the result per
 * model. Lookups stamp an entry with the current frame number, which the ageing step advances and
 * compares against when it sweeps.
 */
#include "assets/models/corner_table.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace orv::assets {

CornerTable build_corner_table(const bmd::BmdMesh& mesh) {
  CornerTable t;
  std::vector<std::uint32_t> indices;
  indices.reserve(mesh.corners.size());
  std::unordered_map<std::uint64_t, std::uint32_t> seen;
  seen.reserve(mesh.corners.size());
  for (const bmd::MeshCorner& c : mesh.corners) {
    // Vertex and normal take 16 bits each below the coordinate index, so two corners share a key
    // only when all three indices match.
    const std::uint64_t key = std::uint64_t{c.vertex} | std::uint64_t{c.normal} << 16 | std::uint64_t{c.uv} << 32;
    auto [it, fresh] = seen.try_emplace(key, static_cast<std::uint32_t>(t.distinct.size()));
    if (fresh) {
      t.distinct.push_back(c);
      t.top.vertex = std::max(t.top.vertex, c.vertex);
      t.top.normal = std::max(t.top.normal, c.normal);
      t.top.uv = std::max(t.top.uv, c.uv);
    }
    indices.push_back(it->second);
  }
  t.indices = std::make_shared<const std::vector<std::uint32_t>>(std::move(indices));
  return t;
}

const std::vector<CornerTable>& corner_tables(CornerTables& tables, const bmd::SharedBmd& model) {
  auto [it, fresh] = tables.models.try_emplace(model.get());
  CornerTables::Entry& entry = it->second;
  if (fresh) {
    entry.model = model;
    entry.meshes.reserve(model->meshes.size());
    std::transform(model->meshes.begin(), model->meshes.end(), std::back_inserter(entry.meshes), build_corner_table);
  }
  entry.used = tables.frame;
  return entry.meshes;
}

void age_corner_tables(CornerTables& tables) {
  constexpr std::uint64_t kKeep = 600;  // frames
  // The sweep runs on every 600th frame. An entry last used on frame 599 survives the sweep at 600
  // and goes at 1200, when its age is 601.
  if (++tables.frame % kKeep != 0) return;
  std::erase_if(tables.models, [&](const auto& kv) { return tables.frame - kv.second.used > kKeep; });
}

}  // namespace orv::assets
