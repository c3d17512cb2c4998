// The test suites' precompiled header: the common one and the test framework.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Precompiled.h"
