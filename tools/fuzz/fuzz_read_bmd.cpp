// Any bytes as a BMD file; a model that is read is also posed and skinned, so the indices a file
// carries reach the code that follows them.
#include "orv/models/bmd_reader.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"

#include "fixtures/keys.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orv::bmd;
  static const ChainCipher cipher = orv::fixtures::test_chain_cipher();
  auto read = read_bmd_bytes({data, size}, cipher);
  if (!read) return 0;
  const BmdModel& model = *read.value;
  const float frame = size > 0 ? static_cast<float>(data[size - 1]) * 0.37f - 20.0f : 0.0f;
  const BoneOverride overrides[] = {{1, glm::quat(0.0f, 0.0f, 0.0f, 1.0f)}};
  const auto bones = bone_matrices(model, size % 5, frame, PoseBlend{true, 1, frame * 0.5f, 0.3f},
                                   PoseTurn{true, 0, 20.0f, -35.0f}, overrides);
  for (const BmdMesh& mesh : model.meshes) {
    PosedMesh posed = pose_mesh_vertices(mesh, bones);
    if (posed.positions.size() != mesh.corners.size()) __builtin_trap();
  }
  posed_height_range(model.meshes, bones, 1.5f, 1e30f, -1e30f);
  return 0;
}
