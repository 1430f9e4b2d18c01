#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the fuzzer with a message when a property does not hold: libFuzzer keeps the input
// that broke it.
#define FUZZ_CHECK(condition, what)                                                             \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "fuzz check failed: %s\n", what);                              \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)
