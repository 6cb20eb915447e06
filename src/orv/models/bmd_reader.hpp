#pragma once
// Reading BMD model files from bytes: version 10 (plain body) and version 12 (enciphered body).
#include "orv/bytes/chain_cipher.hpp"
#include "orv/models/bmd_model.hpp"
#include "orv/read_result.hpp"

#include <cstdint>
#include <span>

namespace orv::bmd {

// The whole file. Every count is checked against the bytes present before anything is reserved.
Read<BmdModel> read_bmd_bytes(std::span<const std::uint8_t> file, const ChainCipher& cipher);

// Rotation about x by rx, then y by ry, then z by rz (fixed axes, radians), normalised.
glm::quat euler_to_quat(glm::vec3 radians);

}  // namespace orv::bmd
