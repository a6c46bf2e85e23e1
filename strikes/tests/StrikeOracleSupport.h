#pragma once
// Glyph-run strikes of real fonts checked against outside programs:
// HarfBuzz's hb-shape gives the glyphs and positions of a text, hb-view the
// picture of the same line, fontTools the font's own metrics, poppler and
// qpdf read the PDF files the strikes draw.

#include "strikes/glyphruns/VXCGStrike.h"

#include "typesetting/fonts/VXFont.h"
#include "typesetting/fonts/VXSystemFontCatalog.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// How far our picture of a line may stray from HarfBuzz's: pixels whose ink
// differs by more than kInkTolerance (of 255) are counted, and at most
// kStrayPixels of them may exist. Both pictures come from the same outlines
// at the same positions; what remains is rounding of positions to HarfBuzz's
// 1/64 pixel.
inline constexpr int kInkTolerance = 24;
inline constexpr int kStrayPixels = 4;

inline bool isRightToLeftLetter(QChar c)
{
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
}

// What pdftotext does on its own: it wraps right-to-left text in embedding
// marks (U+202B ... U+202C), and it joins a right-to-left word with a
// left-to-right word that follows it (it measures the gap from the word's
// left end). Both are taken out of both texts; every other character and
// space is compared.
inline QString pdftotextNormalised(QString text)
{
    text.remove(QChar(0x202B));
    text.remove(QChar(0x202C));
    text = text.simplified();
    for (qsizetype i = text.size() - 2; i > 0; --i) {
        if (text[i] == ' ' && isRightToLeftLetter(text[i - 1]) && text[i + 1].isLetter()
            && !isRightToLeftLetter(text[i + 1]))
            text.remove(i, 1);
    }
    return text;
}

// Standard output of a program, or a test failure.
inline QByteArray runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

inline QString sourcePath(const QString& relative)
{
    return QString::fromLocal8Bit(qgetenv("TARSIN_SOURCE_DIR")) + "/" + relative;
}

struct OracleFont {
    pf::Ref<VXFont> font;
    QString file;
    QJsonObject metrics;   // font_metrics_oracle.py's answer
    double units(const char* key) const { return metrics.value(key).toDouble(); }
};

inline OracleFont oracleFont(const QString& postscriptName)
{
    OracleFont out;
    const VXSystemFontEntry* entry = VXSystemFontCatalog::shared().entryForPostscriptName(postscriptName);
    if (!entry) {
        ADD_FAILURE() << postscriptName.toStdString() << " is not installed (fonts-noto-core)";
        return out;
    }
    out.font = VXFont::initWithPostscriptName(postscriptName);
    out.file = QString::fromLocal8Bit(entry->file);
    out.metrics = QJsonDocument::fromJson(
                      runProgram("/usr/bin/python3", {sourcePath("strikes/tests/font_metrics_oracle.py"),
                                                      out.file, QString::number(entry->index)}))
                      .object();
    return out;
}

// A run shaped by hb-shape, turned into the strike's glyph records: logical
// order, each cluster's first base glyph counting the cluster's characters,
// bases carrying advances and marks their offsets from their base. x0 is
// where the run's leftmost base is drawn.
struct ShapedRun {
    std::vector<VXStrikeGlyph> glyphs;
    double x0 = 0;
    double width = 0;
};

inline ShapedRun shapeWithHarfBuzz(const OracleFont& font, const QString& text, double size, bool rtl,
                                   const QString& features = {})
{
    QStringList arguments{"--font-size=upem", "--output-format=json", "--no-glyph-names", font.file, text};
    if (!features.isEmpty())
        arguments << "--features=" + features;
    const QJsonArray shaped = QJsonDocument::fromJson(runProgram("hb-shape", arguments)).array();
    const double scale = size / font.units("upem");

    struct Drawn {
        uint16_t glyph;
        int cluster;
        double x, y, advance;
    };
    std::vector<std::vector<Drawn>> clusters;   // visual order
    double pen = 0;
    for (const QJsonValue& value : shaped) {
        const QJsonObject g = value.toObject();
        const Drawn drawn{uint16_t(g["g"].toInt()), g["cl"].toInt(), (pen + g["dx"].toDouble()) * scale,
                          g["dy"].toDouble() * scale, g["ax"].toDouble() * scale};
        pen += g["ax"].toDouble();
        if (clusters.empty() || clusters.back().front().cluster != drawn.cluster)
            clusters.push_back({});
        clusters.back().push_back(drawn);
    }
    const double right = pen * scale;
    if (rtl)
        std::reverse(clusters.begin(), clusters.end());

    // Logical order of the glyphs: per cluster its base (the first glyph
    // with an advance, in logical order) then every other glyph as a mark.
    struct Placed {
        Drawn drawn;
        bool isBase;
        size_t baseIndex;
        uint16_t characters;
    };
    std::vector<Placed> placed;
    for (size_t c = 0; c < clusters.size(); ++c) {
        std::vector<Drawn> glyphs = clusters[c];
        if (rtl)
            std::reverse(glyphs.begin(), glyphs.end());
        const int next = c + 1 < clusters.size() ? clusters[c + 1].front().cluster : int(text.size());
        auto base = std::find_if(glyphs.begin(), glyphs.end(), [](const Drawn& d) { return d.advance != 0; });
        if (base == glyphs.end())
            base = glyphs.begin();
        const size_t baseIndex = placed.size();
        placed.push_back({*base, true, baseIndex, uint16_t(next - glyphs.front().cluster)});
        for (auto it = glyphs.begin(); it != glyphs.end(); ++it) {
            if (it != base)
                placed.push_back({*it, it->advance != 0, baseIndex, 0});
        }
    }

    ShapedRun run;
    std::vector<size_t> bases;
    for (size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].isBase)
            bases.push_back(i);
    }
    run.glyphs.resize(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        VXStrikeGlyph& g = run.glyphs[i];
        g.glyphID = placed[i].drawn.glyph;
        g.characterCount = placed[i].characters;
        g.y = placed[i].drawn.y;
    }
    // A base's x is the distance to the next base in drawing order, so that
    // bases drawn with an offset of their own stay where HarfBuzz put them.
    for (size_t b = 0; b < bases.size(); ++b) {
        const double at = placed[bases[b]].drawn.x;
        double x = 0;
        if (!rtl)
            x = (b + 1 < bases.size() ? placed[bases[b + 1]].drawn.x : right) - at;
        else
            x = (b > 0 ? placed[bases[b - 1]].drawn.x : right) - at;
        run.glyphs[bases[b]].x = x;
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].isBase)
            continue;
        // Bases without a base of their own cluster hang on the cluster's base.
        run.glyphs[i].insideCluster = 1;
        run.glyphs[i].x = placed[i].drawn.x - placed[placed[i].baseIndex].drawn.x;
    }
    run.x0 = bases.empty() ? 0 : placed[rtl ? bases.back() : bases.front()].drawn.x;
    run.width = right - run.x0;
    return run;
}

// Black text, as the run attributes of a plain run give it.
inline VXCGStrikeParameters* blackTextParameters(int32_t lineType = 0)
{
    VXGlyphRunAttributes run{};
    run.fillType = 1;
    run.fillColor = VXFColorBlack();
    run.lineType = lineType;
    return VXCGSP_AllocWithGlyphRunAttributes(run);
}

inline pf::Ref<VXCGStrike> fontStrike(const OracleFont& font, const ShapedRun& run, double size, bool rtl,
                                      const QString& text, int32_t lineType = 0)
{
    VXCGStrikeParameters* parameters = blackTextParameters(lineType);
    auto strike = VXCGStrike::make(
        VXCGStrikeRun{.glyphs = run.glyphs,
                      .glypher = font.font,
                      .fontMetrics = ScaleMetrics(font.font->metrics(), size),
                      .fontSize = size,
                      .dirLevel = int16_t(rtl ? 1 : 0),
                      .logicalRange = pf::makeRange(0, uint64_t(text.size())),
                      .strikeParameters = parameters});
    VXCGSP_Release(parameters);
    strike->setCharacters(text);
    return strike;
}

// Ink of a pixel, 0 to 255: the alpha of our transparent image, or how dark
// a pixel of the oracle's black-on-white picture is.
inline int inkOfOurs(cairo_surface_t* surface, int x, int y)
{
    const unsigned char* data = cairo_image_surface_get_data(surface);
    return data[y * cairo_image_surface_get_stride(surface) + x * 4 + 3];
}

inline int inkOfOracle(cairo_surface_t* surface, int x, int y)
{
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8)
        return data[y * stride + x];
    return 255 - data[y * stride + x * 4 + 1];   // the green channel of white minus ink
}
