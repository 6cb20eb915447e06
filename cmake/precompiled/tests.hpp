// The test binaries' precompiled header: the libraries' one (the standard library) and GoogleTest,
// which every test file includes. GoogleMock stays with the files that include it.
#pragma once

#include "common.hpp"

#include <gtest/gtest.h>
