#pragma once
// Lines of real fonts for the line-strike oracles: runs shaped by hb-shape,
// cut into pieces at cluster boundaries (as line finishing cuts runs where
// attributes change) and gathered into a line strike that lays them out.

#include "strikes/tests/StrikeOracleSupport.h"

#include "strikes/lines/VXLineStrike.h"

#include <functional>
#include <set>

struct OracleRun {
    const char* font;
    const char* text;
    int16_t level;
};

struct ShapedOracleRun {
    OracleFont font;
    QString text;
    ShapedRun shaped;
    int16_t level = 0;
    uint64_t start = 0;   // of its text in the line
};

// A cluster of a shaped run: where it starts in the line, its characters
// and its glyphs.
struct OracleCluster {
    uint64_t start = 0;
    uint64_t characters = 0;
    size_t firstGlyph = 0;
    size_t endGlyph = 0;
    int16_t level = 0;
};

inline std::vector<ShapedOracleRun> shapeOracleRuns(const std::vector<OracleRun>& runs, double size)
{
    std::vector<ShapedOracleRun> out;
    uint64_t start = 0;
    for (const OracleRun& run : runs) {
        ShapedOracleRun shaped;
        shaped.font = oracleFont(run.font);
        shaped.text = QString::fromUtf8(run.text);
        shaped.shaped = shapeWithHarfBuzz(shaped.font, shaped.text, size, run.level & 1);
        shaped.level = run.level;
        shaped.start = start;
        start += uint64_t(shaped.text.size());
        out.push_back(std::move(shaped));
    }
    return out;
}

inline std::vector<OracleCluster> clustersOf(const ShapedOracleRun& run)
{
    std::vector<OracleCluster> clusters;
    uint64_t at = run.start;
    const auto& glyphs = run.shaped.glyphs;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].insideCluster && !clusters.empty()) {
            clusters.back().endGlyph = i + 1;
            continue;
        }
        clusters.push_back({at, glyphs[i].characterCount, i, i + 1, run.level});
        at += glyphs[i].characterCount;
    }
    return clusters;
}

inline std::vector<OracleCluster> clustersOf(const std::vector<ShapedOracleRun>& runs)
{
    std::vector<OracleCluster> all;
    for (const ShapedOracleRun& run : runs) {
        const auto clusters = clustersOf(run);
        all.insert(all.end(), clusters.begin(), clusters.end());
    }
    return all;
}

// A line of the runs cut at every cluster boundary in `cuts` (line offsets);
// a piece is drawn in black when `inked` says so for its range, else it
// draws no glyphs.
inline pf::Ref<VXLineStrike> oracleLine(const std::vector<ShapedOracleRun>& runs, const std::set<uint64_t>& cuts,
                                        bool rtlLine, double size,
                                        const std::function<bool(pf::Range)>& inked = nullptr)
{
    std::vector<pf::Ref<VXStrike>> pieces;
    uint64_t length = 0;
    for (const ShapedOracleRun& run : runs) {
        const auto clusters = clustersOf(run);
        size_t first = 0;
        for (size_t c = 0; c <= clusters.size(); ++c) {
            const bool cutHere = c == clusters.size() || (c > first && cuts.count(clusters[c].start));
            if (!cutHere)
                continue;
            const uint64_t from = clusters[first].start;
            const uint64_t to = c == clusters.size() ? run.start + uint64_t(run.text.size()) : clusters[c].start;
            const size_t endGlyph = c == clusters.size() ? run.shaped.glyphs.size() : clusters[c].firstGlyph;
            std::vector<VXStrikeGlyph> glyphs(run.shaped.glyphs.begin() + long(clusters[first].firstGlyph),
                                              run.shaped.glyphs.begin() + long(endGlyph));
            const pf::Range range = pf::makeRange(from, to - from);
            VXCGStrikeParameters* parameters = !inked || inked(range) ? blackTextParameters() : nullptr;
            auto piece = VXCGStrike::make(
                VXCGStrikeRun{.glyphs = std::move(glyphs),
                              .glypher = run.font.font,
                              .fontMetrics = ScaleMetrics(run.font.font->metrics(), size),
                              .fontSize = size,
                              .dirLevel = run.level,
                              .logicalRange = range,
                              .strikeParameters = parameters});
            VXCGSP_Release(parameters);
            piece->setCharacters(run.text.mid(qsizetype(from - run.start), qsizetype(to - from)));
            pieces.push_back(piece);
            first = c;
        }
        length += uint64_t(run.text.size());
    }
    VXLineStrikeSetup setup;
    setup.logicalRange = pf::makeRange(0, length);
    setup.lineIsRTL = rtlLine;
    auto line = VXLineStrike::initWithWordsNoCopy(std::move(pieces), setup);
    line->layout();
    return line;
}
