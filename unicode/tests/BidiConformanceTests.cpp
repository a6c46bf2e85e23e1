// The bidirectional algorithm against the Unicode conformance cases of
// BidiTest.txt, fed as direction classes.
//
// Cases that use isolates (LRI, RLI, FSI, PDI) are left out: the algorithm
// has none. So are cases whose embeddings go deeper than our deepest level,
// 61 (the standard allows 125). The conformance levels are those after rule
// L1, which line setting applies in the product, so the harness applies it.
//
// Where our algorithm differs from the standard by its own rules, a case may
// fail; every failure must be explained by one of these rules:
//  - Embedding codes stay in the text. LRE, RLE, LRO, RLO and PDF become
//    boundary neutrals with a level of their own (the level they open, or for
//    PDF the level it closes) and take part in the runs of equal levels, so
//    they bound runs and decide sor and eor of their neighbours; boundary
//    neutrals stay in place too, so a terminator sequence takes in only the
//    boundary neutrals between its terminators: one before the first or
//    after the last keeps it from touching a European number beyond. The
//    standard removes all of them before the runs are formed. A failure is
//    put down to this rule only when the case passes once those characters
//    are taken out of the runs.
//  - A paragraph separator does not close open embeddings. Our text never
//    holds one inside a paragraph (no character has class B), so the explicit
//    stage gives it the current level like any other character; the standard
//    closes every embedding there and puts it on the paragraph level. A
//    failure is put down to this rule only when the case passes once, beyond
//    the above, the separator closes the embeddings.
//  - The Hebrew hyphen rule and the bracket rule use classes of our own
//    (Hebrew letter, hyphen-minus, opening and closing bracket) that no case
//    here uses, so they cannot explain a failure (BidiTests.cpp covers them).

#include "unicode/bidi/StageX.h"
#include "unicode/bidi/VXBidiAlgorithm.h"
#include "unicode/database/VXReorderElements.h"
#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kBidiTestPath = "/usr/share/unicode/BidiTest.txt";

const std::map<std::string, int32_t>& classByName()
{
    static const std::map<std::string, int32_t> names = {
        {"L", VXDirL},     {"LRE", VXDirLRE}, {"LRO", VXDirLRO}, {"R", VXDirR},     {"AL", VXDirAL},
        {"RLE", VXDirRLE}, {"RLO", VXDirRLO}, {"PDF", VXDirPDF}, {"EN", VXDirEN},   {"ES", VXDirES},
        {"ET", VXDirET},   {"AN", VXDirAN},   {"CS", VXDirCS},   {"NSM", VXDirNSM}, {"BN", VXDirBN},
        {"B", VXDirB},     {"S", VXDirS},     {"WS", VXDirWS},   {"ON", VXDirON},
    };
    return names;
}

bool isRemovedByExplicitStage(int32_t c)
{
    return c == VXDirLRE || c == VXDirRLE || c == VXDirLRO || c == VXDirRLO || c == VXDirPDF || c == VXDirBN;
}

// Paragraph level for the "auto" column: the first strong character decides.
uint16_t autoParagraphLevel(const std::vector<int32_t>& classes)
{
    for (int32_t c : classes) {
        if (c == VXDirL)
            return 0;
        if (c == VXDirR || c == VXDirAL)
            return 1;
    }
    return 0;
}

// L1: separators, and white space (with boundary neutrals and embedding
// codes among it) before a separator or at the end, go to the paragraph level.
void applyRuleL1(const std::vector<int32_t>& classes, std::vector<uint16_t>& levels, uint16_t paragraphLevel)
{
    bool trailing = true;
    for (size_t i = classes.size(); i-- > 0;) {
        int32_t c = classes[i];
        if (c == VXDirB || c == VXDirS) {
            levels[i] = paragraphLevel;
            trailing = true;
        } else if (c == VXDirWS || isRemovedByExplicitStage(c)) {
            if (trailing)
                levels[i] = paragraphLevel;
        } else {
            trailing = false;
        }
    }
}

// The deepest explicit level the full algorithm (limit 125) would open.
int deepestExplicitLevel(const std::vector<int32_t>& classes, uint16_t paragraphLevel)
{
    std::vector<int> stack{paragraphLevel};
    int overflow = 0;
    int deepest = paragraphLevel;
    for (int32_t c : classes) {
        int top = stack.back();
        int next = -1;
        if (c == VXDirRLE || c == VXDirRLO)
            next = (top + 1) | 1;
        else if (c == VXDirLRE || c == VXDirLRO)
            next = (top + 2) & ~1;
        if (next >= 0) {
            if (next > 125 || overflow > 0)
                ++overflow;
            else
                stack.push_back(next);
            deepest = std::max(deepest, std::min(next, 126));
        } else if (c == VXDirPDF) {
            if (overflow > 0)
                --overflow;
            else if (stack.size() > 1)
                stack.pop_back();
        }
    }
    return deepest;
}

struct Tally {
    int run = 0;
    int passed = 0;
    int explainedByEmbeddingCodes = 0;
    int explainedByParagraphSeparator = 0;
    int excludedIsolates = 0;
    int excludedLevelLimit = 0;
    std::vector<std::string> unexplained;
};

std::vector<std::string> split(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::vector<uint16_t> resolve(const std::vector<int32_t>& classes, uint16_t paragraphLevel)
{
    std::vector<int32_t> work = classes;
    std::vector<uint16_t> levels(classes.size());
    VXBidiAlgorithm::resolveDirectionsUnicodeDirectionsLevelsCount(paragraphLevel, work.data(), levels.data(),
                                                                 classes.size());
    applyRuleL1(classes, levels, paragraphLevel);
    return levels;
}

// The same resolution with the embedding codes and boundary neutrals taken
// out of the runs after the explicit stage, as the standard does, and, when
// asked, with a paragraph separator closing every open embedding.
std::vector<uint16_t> resolveAsStandard(const std::vector<int32_t>& classes, uint16_t paragraphLevel,
                                        bool separatorClosesEmbeddings)
{
    StageX explicitStage(paragraphLevel);
    std::vector<int32_t> keptClasses;
    std::vector<uint16_t> keptLevels;
    std::vector<size_t> keptIndex;
    for (size_t i = 0; i < classes.size(); ++i) {
        int32_t c = classes[i];
        if (c == VXDirB && separatorClosesEmbeddings)
            explicitStage = StageX(paragraphLevel);
        uint16_t level = explicitStage.process(c);
        if (isRemovedByExplicitStage(classes[i]))
            continue;
        keptClasses.push_back(c);
        keptLevels.push_back(level);
        keptIndex.push_back(i);
    }
    VXBidiResolveLevelRuns(keptClasses.data(), keptLevels.data(), keptClasses.size(), paragraphLevel);
    std::vector<uint16_t> levels(classes.size(), paragraphLevel);
    for (size_t k = 0; k < keptIndex.size(); ++k)
        levels[keptIndex[k]] = keptLevels[k];
    applyRuleL1(classes, levels, paragraphLevel);
    return levels;
}

// Levels and visual order as the conformance file states them; characters
// with level "x" are not checked and not shown.
bool matches(const std::vector<uint16_t>& levels, const std::vector<std::string>& expectedLevels,
             const std::vector<std::string>& expectedOrder)
{
    std::vector<int16_t> shownLevels;
    std::vector<size_t> shownIndex;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (expectedLevels[i] == "x")
            continue;
        if (std::stoi(expectedLevels[i]) != levels[i])
            return false;
        shownLevels.push_back(int16_t(levels[i]));
        shownIndex.push_back(i);
    }
    std::vector<uint64_t> order(shownLevels.size());
    ReorderElements(shownLevels.data(), order.data(), order.size());
    if (order.size() != expectedOrder.size())
        return false;
    for (size_t v = 0; v < order.size(); ++v)
        if (std::to_string(shownIndex[order[v]]) != expectedOrder[v])
            return false;
    return true;
}

}   // namespace

TEST(BidiConformance, BidiTestCasesWithoutIsolates)
{
    VXUDB_Initialize();
    std::ifstream in(kBidiTestPath);
    ASSERT_TRUE(in) << kBidiTestPath << " is missing (package unicode-data)";

    std::vector<std::string> expectedLevels;
    std::vector<std::string> expectedOrder;
    Tally tally;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("@Levels:", 0) == 0) {
            expectedLevels = split(line.substr(8));
            continue;
        }
        if (line.rfind("@Reorder:", 0) == 0) {
            expectedOrder = split(line.substr(9));
            continue;
        }
        if (line[0] == '@')
            continue;
        auto semicolon = line.find(';');
        std::vector<std::string> names = split(line.substr(0, semicolon));
        int bitset = std::stoi(line.substr(semicolon + 1), nullptr, 16);

        std::vector<int32_t> classes;
        bool usesIsolates = false;
        for (const std::string& name : names) {
            auto found = classByName().find(name);
            if (found == classByName().end()) {
                usesIsolates = true;
                break;
            }
            classes.push_back(found->second);
        }
        for (int bit : {1, 2, 4}) {
            if (!(bitset & bit))
                continue;
            if (usesIsolates) {
                ++tally.excludedIsolates;
                continue;
            }
            uint16_t paragraphLevel = bit == 1 ? autoParagraphLevel(classes) : bit == 2 ? 0 : 1;
            if (deepestExplicitLevel(classes, paragraphLevel) > StageX::kMaxLevel) {
                ++tally.excludedLevelLimit;
                continue;
            }
            ++tally.run;
            if (matches(resolve(classes, paragraphLevel), expectedLevels, expectedOrder))
                ++tally.passed;
            else if (matches(resolveAsStandard(classes, paragraphLevel, false), expectedLevels, expectedOrder))
                ++tally.explainedByEmbeddingCodes;
            else if (matches(resolveAsStandard(classes, paragraphLevel, true), expectedLevels, expectedOrder))
                ++tally.explainedByParagraphSeparator;
            else
                tally.unexplained.push_back(line.substr(0, semicolon) + " (paragraph level "
                                            + std::to_string(paragraphLevel) + ")");
        }
    }
    std::cout << "BidiTest.txt: " << tally.run << " cases run, " << tally.passed << " passed, "
              << tally.explainedByEmbeddingCodes
              << " differ by the embedding codes and boundary neutrals that stay in the runs, "
              << tally.explainedByParagraphSeparator << " by the separator that leaves embeddings open; excluded: "
              << tally.excludedIsolates << " with isolates, " << tally.excludedLevelLimit
              << " deeper than level 61\n";
    EXPECT_GT(tally.run, 0);
    EXPECT_EQ(tally.passed + tally.explainedByEmbeddingCodes + tally.explainedByParagraphSeparator, tally.run);
    for (size_t i = 0; i < tally.unexplained.size() && i < 20; ++i)
        ADD_FAILURE() << "unexplained: " << tally.unexplained[i];
}
