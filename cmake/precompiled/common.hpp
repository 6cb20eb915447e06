// The standard library headers almost every source of the test tree parses: compiled once into the
// precompiled header the sanitized libraries share (cmake/OrvBuild.cmake, docs/build.md). The
// standard library only: fmt, glm and the project's own headers stay where sources include them,
// so a file that forgets one fails in the sanitized tree as in every other.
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
