// Random edit scripts, as the fuzz target runs them, from fixed seeds: after
// every step of typing, deleting, moving, selecting, undo and redo, and of
// the misuses (a caret past the text, marked text over a deleted range, an
// edit with the triggers disabled), the editor and the flowed document
// still agree.

#include "text-editing/testing/EditScript.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(EditScripts, AResetDocumentRunsAScriptAsAFreshOneDoes)
{
    std::mt19937 random(99);
    std::vector<uint8_t> script(64);
    for (uint8_t& byte : script)
        byte = uint8_t(random());
    editingtest::EditScriptDocument fresh;
    editingtest::EditScriptDocument reused;
    ASSERT_EQ(reused.run(script.data(), script.size()).toStdString(), "");
    reused.reset();
    EXPECT_EQ(reused.model()->mainTextString()->string(), fresh.model()->mainTextString()->string());
    EXPECT_EQ(reused.run(script.data(), script.size()).toStdString(), "");
    ASSERT_EQ(fresh.run(script.data(), script.size()).toStdString(), "");
    EXPECT_EQ(reused.model()->mainTextString()->string(), fresh.model()->mainTextString()->string());
}

TEST(EditScripts, RandomScriptsKeepTheTextTheSelectionAndThePagesTogether)
{
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        std::vector<uint8_t> script(96);
        for (uint8_t& byte : script)
            byte = uint8_t(random());
        editingtest::EditScriptDocument document;
        EXPECT_EQ(document.run(script.data(), script.size()).toStdString(), "") << "seed " << seed;
    }
}

} // namespace
