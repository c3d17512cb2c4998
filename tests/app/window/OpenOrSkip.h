#pragma once

#include <gtest/gtest.h>

// Opens the test's window; only a missing display skips, any other failure to open is a fault
// of ours. `g` has Open(...) and the reason in `why`.
#define OPEN_OR_SKIP(g, ...)                                             \
    if (!(g).Open(__VA_ARGS__)) {                                        \
        if ((g).why.rfind("no display", 0) == 0)                         \
            GTEST_SKIP() << "no X server could be started: " << (g).why; \
        FAIL() << (g).why;                                               \
    }
