#pragma once
// Seeds for the randomized tests: fixed, so a run repeats, unless
// TARSIN_TEST_SEED asks for another one (to replay or to explore).

#include <cstdint>
#include <cstdlib>
#include <string>

inline uint32_t testSeed(uint32_t fixed)
{
    if (const char* text = std::getenv("TARSIN_TEST_SEED"))
        return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
    return fixed;
}

inline std::string seedNote(uint32_t seed)
{
    return "seed " + std::to_string(seed) + " (replay with TARSIN_TEST_SEED=" + std::to_string(seed) + ")";
}
