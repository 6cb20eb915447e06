// The library headers almost every source of the test tree parses: compiled once into the precompiled
// header the sanitized libraries share (cmake/OrvBuild.cmake, docs/build.md). Only third-party and
// standard headers: the project's own headers stay where sources include them, so a file that
// forgets one still fails in the trees built without this header.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
