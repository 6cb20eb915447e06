#pragma once
// Indexed drawing of posed meshes: a BMD mesh's corners reduced to their distinct (vertex, normal,
// texture coordinate) triples, each posed once a frame, and the index of each corner into them.
// The drawn triangles are the same as the corner list's; a frame of posed models then skins,
// colours and uploads each shared corner once instead of once per triangle that meets it.
#include "orv/models/bmd_model.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace orv::assets {

struct CornerTable {
  std::vector<bmd::MeshCorner> distinct;  // in the order first met
  bmd::MeshCorner top{0, 0, 0};           // the largest index of each kind among them
  // Per corner of the mesh, into `distinct`; never changed once built, so every mesh posed from
  // it draws with this one list (the renderer keeps a single copy).
  std::shared_ptr<const std::vector<std::uint32_t>> indices;
};

CornerTable build_corner_table(const bmd::BmdMesh& mesh);

// The tables of every model the posing has met, one per mesh, built on first sight; a model
// not posed for a while is dropped (its tables are cheap to build again).
struct CornerTables {
  struct Entry {
    bmd::SharedBmd model;  // held, so its address is not reused while it is a key
    std::vector<CornerTable> meshes;
    std::uint64_t used = 0;
  };
  std::unordered_map<const bmd::BmdModel*, Entry> models;
  std::uint64_t frame = 0;
};

// The model's tables, built if new, marked used this frame.
const std::vector<CornerTable>& corner_tables(CornerTables& tables, const bmd::SharedBmd& model);
// Starts a frame: every so often, drops the models not posed for that long.
void age_corner_tables(CornerTables& tables);

}  // namespace orv::assets
