// The test binaries' precompiled header: the libraries' one and GoogleTest.
#pragma once

#include "common.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
