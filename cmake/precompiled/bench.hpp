// The benchmark binaries' precompiled header: the libraries' one (the standard library) and Google
// Benchmark, compiled as the test tree compiles the benchmarks' own code (no sanitizers, no line
// tables).
#pragma once

#include "common.hpp"

#include <benchmark/benchmark.h>
