#include "unicode/bidi/VXBidiAlgorithm.h"

#include "unicode/bidi/StageX.h"
#include "unicode/database/VXUDB.h"

#include <algorithm>
#include <vector>

namespace {

thread_local std::vector<int64_t> tParenthesisStack;

int32_t directionOfLevel(int level) { return (level & 1) ? VXDirR : VXDirL; }

// One run of equal levels, [start, end), with the classes being resolved.
struct LevelRun {
    int32_t* cls;
    size_t start;
    size_t end;
    int level;
    int32_t sor;
    int32_t eor;
};

// The bracket pairs of a paragraph: open positions, shared by all its runs so
// that a pair may span runs.
struct BracketStack {
    int64_t* positions;
    size_t depth = 0;
};

// W1: a non-spacing mark takes the class of the character before it.
void resolveNonSpacingMarks(const LevelRun& run)
{
    int32_t previous = run.sor;
    for (size_t i = run.start; i < run.end; ++i) {
        int32_t& c = run.cls[i];
        if (c == VXDirBN)
            continue;
        if (c == VXDirNSM)
            c = previous;
        previous = c;
    }
}

// W2: a European number in Arabic context is an Arabic number.
void resolveArabicContextNumbers(const LevelRun& run)
{
    int32_t lastStrong = VXDirON;   // the run start is neither
    for (size_t i = run.start; i < run.end; ++i) {
        int32_t& c = run.cls[i];
        if (c == VXDirL || c == VXDirR || c == VXDirAL)
            lastStrong = c;
        else if (c == VXDirEN && lastStrong == VXDirAL)
            c = VXDirAN;
    }
}

// W3, and our Hebrew rules: Arabic letters and Hebrew letters are plain
// right-to-left. A hyphen-minus is a number terminator, except between a
// Hebrew letter and a European number, where it is a dash of the text rather
// than a sign of the number and stays neutral.
void resolveLettersAndHyphens(const LevelRun& run)
{
    int32_t* cls = run.cls;
    bool afterHebrew = false;
    for (size_t i = run.start; i < run.end; ++i) {
        int32_t c = cls[i];
        bool isHebrew = c == VXDirHebrew;
        if (c == VXDirAL || isHebrew) {
            cls[i] = VXDirR;
        } else if (c == VXDirHyphenMinus) {
            bool beforeNumber = i + 1 < run.end && cls[i + 1] == VXDirEN;
            cls[i] = (afterHebrew && beforeNumber) ? VXDirON : VXDirET;
        }
        afterHebrew = isHebrew;
    }
}

size_t previousNonBoundary(const LevelRun& run, size_t i)
{
    while (i > run.start) {
        --i;
        if (run.cls[i] != VXDirBN)
            return i;
    }
    return run.end;   // none
}

size_t nextNonBoundary(const LevelRun& run, size_t i)
{
    for (++i; i < run.end; ++i)
        if (run.cls[i] != VXDirBN)
            return i;
    return run.end;
}

// W4: a single separator between two numbers of one kind joins them.
void resolveSeparators(const LevelRun& run)
{
    int32_t* cls = run.cls;
    for (size_t i = run.start; i < run.end; ++i) {
        if (cls[i] != VXDirES && cls[i] != VXDirCS)
            continue;
        size_t before = previousNonBoundary(run, i);
        size_t after = nextNonBoundary(run, i);
        if (before == run.end || after == run.end)
            continue;
        if (cls[before] == VXDirEN && cls[after] == VXDirEN)
            cls[i] = VXDirEN;
        else if (cls[i] == VXDirCS && cls[before] == VXDirAN && cls[after] == VXDirAN)
            cls[i] = VXDirAN;
    }
}

// W5: terminators next to a European number belong to it. Boundary neutrals
// between two terminators go with them; those before the first or after the
// last are not part of the sequence, so they neither join the number nor
// bridge a terminator to it.
void resolveTerminators(const LevelRun& run)
{
    int32_t* cls = run.cls;
    size_t i = run.start;
    while (i < run.end) {
        if (cls[i] != VXDirET) {
            ++i;
            continue;
        }
        const size_t first = i;
        size_t last = i;   // the last terminator of the sequence
        for (++i; i < run.end && (cls[i] == VXDirET || cls[i] == VXDirBN); ++i)
            if (cls[i] == VXDirET)
                last = i;
        i = last + 1;
        const bool touchesNumber =
            (first > run.start && cls[first - 1] == VXDirEN) || (i < run.end && cls[i] == VXDirEN);
        if (touchesNumber)
            std::fill(cls + first, cls + i, VXDirEN);
    }
}

// W6 and W7: leftover separators, terminators and boundary neutrals are
// neutral; a European number in left-to-right context is left-to-right.
void resolveRemainingWeakTypes(const LevelRun& run)
{
    int32_t lastStrong = run.sor;
    for (size_t i = run.start; i < run.end; ++i) {
        int32_t& c = run.cls[i];
        if (c == VXDirES || c == VXDirET || c == VXDirCS || c == VXDirBN)
            c = VXDirON;
        else if (c == VXDirL || c == VXDirR)
            lastStrong = c;
        else if (c == VXDirEN && lastStrong == VXDirL)
            c = VXDirL;
    }
}

// N1 and N2, with bracket pairs: a neutral stretch between two characters of
// the same direction takes it, any other takes the embedding direction. A
// closing bracket takes the direction its opening bracket has by then.
void resolveNeutrals(const LevelRun& run, BracketStack& brackets)
{
    int32_t* cls = run.cls;
    const int32_t embedding = directionOfLevel(run.level);
    int32_t lastStrong = run.sor;
    size_t neutralStart = run.end;   // none open

    auto closeNeutrals = [&](size_t end, int32_t direction) {
        if (neutralStart == run.end)
            return;
        std::fill(cls + neutralStart, cls + end, direction);
        neutralStart = run.end;
    };

    for (size_t i = run.start; i < run.end; ++i) {
        int32_t c = cls[i];
        if (c == VXDirOpeningBracket) {
            cls[i] = c = VXDirON;
            brackets.positions[brackets.depth++] = int64_t(i);
        } else if (c == VXDirClosingBracket) {
            c = brackets.depth > 0 ? cls[brackets.positions[--brackets.depth]] : VXDirON;
            cls[i] = c;
        }
        switch (c) {
        case VXDirL:
            closeNeutrals(i, lastStrong == VXDirL ? VXDirL : embedding);
            lastStrong = VXDirL;
            break;
        case VXDirR:
        case VXDirEN:
        case VXDirAN:
            closeNeutrals(i, lastStrong == VXDirR ? VXDirR : embedding);
            lastStrong = VXDirR;
            break;
        case VXDirB:
        case VXDirS:
        case VXDirWS:
        case VXDirON:
            if (neutralStart == run.end)
                neutralStart = i;
            break;
        default:
            break;
        }
    }
    closeNeutrals(run.end, lastStrong == run.eor ? run.eor : embedding);
}

// I1 and I2.
void resolveImplicitLevels(const LevelRun& run, uint16_t* levels)
{
    const bool odd = run.level & 1;
    for (size_t i = run.start; i < run.end; ++i) {
        int32_t c = run.cls[i];
        if (!odd) {
            if (c == VXDirR)
                levels[i] += 1;
            else if (c == VXDirEN || c == VXDirAN)
                levels[i] += 2;
        } else if (c == VXDirL || c == VXDirEN || c == VXDirAN) {
            levels[i] += 1;
        }
    }
}

void resolveRun(const LevelRun& run, uint16_t* levels, BracketStack& brackets)
{
    resolveNonSpacingMarks(run);
    resolveArabicContextNumbers(run);
    resolveLettersAndHyphens(run);
    resolveSeparators(run);
    resolveTerminators(run);
    resolveRemainingWeakTypes(run);
    resolveNeutrals(run, brackets);
    resolveImplicitLevels(run, levels);
}

}   // namespace

int64_t* getParanthesisStack(size_t count)
{
    if (tParenthesisStack.size() < count)
        tParenthesisStack.resize(std::max(count, tParenthesisStack.size() * 2));
    return tParenthesisStack.data();
}

void VXBidiResolveLevelRuns(int32_t* directions, uint16_t* levels, size_t count, uint16_t baseLevel)
{
    BracketStack brackets{getParanthesisStack(count)};
    // Runs are found on the explicit levels; a resolved run's levels are
    // already raised, so the level of the run before is carried along.
    int previousLevel = baseLevel;
    size_t start = 0;
    while (start < count) {
        size_t end = start + 1;
        while (end < count && levels[end] == levels[start])
            ++end;
        const int level = levels[start];
        const int after = end == count ? baseLevel : levels[end];
        LevelRun run{directions, start, end, level, directionOfLevel(std::max(level, previousLevel)),
                     directionOfLevel(std::max(level, after))};
        resolveRun(run, levels, brackets);
        previousLevel = level;
        start = end;
    }
}

void VXBidiAlgorithm::resolveDirectionsUnicodeDirectionsLevelsCount(uint32_t paragraphDirection, int32_t* directions,
                                                                    uint16_t* levels, size_t count)
{
    const uint16_t baseLevel = paragraphDirection == 0 ? 0 : 1;
    StageX explicitStage(baseLevel);
    for (size_t i = 0; i < count; ++i)
        levels[i] = explicitStage.process(directions[i]);
    VXBidiResolveLevelRuns(directions, levels, count, baseLevel);
}
