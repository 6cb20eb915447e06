/*
 * Loads models through a cache that keeps failures as null entries beside the successes. A hit
 * returns at once; a miss resolves the file, parses it with read_bmd_bytes and stores whatever
 * came out. The map has no lock here, so callers must not share it between threads unguarded.
 */
#include "orv/models/bmd_files.hpp"

#include "engine/log/log.hpp"
#include "orv/models/bmd_reader.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"

namespace orv::bmd {

SharedBmd read_bmd(BmdCache& cache, std::string_view relative_path) {
  std::string key = (orv::paths::data_dir() / std::string(relative_path)).string();
  if (auto found = cache.models.find(key); found != cache.models.end()) return found->second;

  SharedBmd model;
  auto file = orv::paths::resolve_data_file(key);
  if (file.ok()) {
    const auto cipher = chain_cipher_from_settings();
    // Only version 12 needs the cipher. Other files go on without one, and the default ChainCipher
    // passed below is then never applied.
    if (!cipher && file.bytes.size() > 3 && file.bytes[3] == 12) {
      ORV_LOG(warn, "orv_client::orv", "orv: model {} refused: no cipher key for version 12", relative_path);
    } else {
      auto read = read_bmd_bytes(file.bytes, cipher ? *cipher : ChainCipher{});
      if (read)
        model = std::make_shared<const BmdModel>(std::move(*read.value));
      else
        ORV_LOG(warn, "orv_client::orv", "orv: model {} refused: {}", relative_path, read.refusal);
    }
  }
  cache.models.emplace(std::move(key), model);
  return model;
}

}  // namespace orv::bmd
