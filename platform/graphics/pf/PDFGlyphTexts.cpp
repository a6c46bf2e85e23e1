#include "pf/PDFGlyphTexts.h"

#include "pf/FontFace.h"

#include <QString>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace pf {

namespace {

constexpr size_t kGlyphsOfAPageLimit = 4 * 1024 * 1024;

// The glyph the font's character map gives for a character.
uint32_t nominalGlyph(const FontFace& face, char32_t c)
{
    FontFace::lockFreeType();
    const uint32_t glyph = FT_Get_Char_Index(face.ftFace(), c);
    FontFace::unlockFreeType();
    return glyph;
}

QByteArray utf8Of(char32_t c) { return QString::fromUcs4(&c, 1).toUtf8(); }

} // namespace

PDFGlyphTexts::~PDFGlyphTexts()
{
    for (auto face = faces_.keyBegin(); face != faces_.keyEnd(); ++face)
        cairo_font_face_destroy(*face);
}

uint32_t PDFGlyphTexts::faceNumber(cairo_font_face_t* face)
{
    auto found = faces_.constFind(face);
    if (found != faces_.constEnd())
        return *found;
    const uint32_t number = uint32_t(faces_.size());
    faces_.insert(cairo_font_face_reference(face), number);
    return number;
}

void PDFGlyphTexts::note(uint32_t glyphKey, const QByteArray& text)
{
    if (text.isEmpty() || texts_.contains(glyphKey))
        return;
    texts_.insert(glyphKey, text);
    pageHasTexts_ = true;
}

void PDFGlyphTexts::noteClusters(const FontFace& face, const uint16_t* glyphs, size_t count, const QByteArray& utf8,
                                 const std::vector<GraphicsContext::TextCluster>& clusters, bool singleGlyphClusters)
{
    cairo_font_face_t* cairoFace = face.cairoFontFace();
    if (!cairoFace)
        return;
    const uint32_t faceKey = faceNumber(cairoFace);
    size_t glyph = 0;
    qsizetype byte = 0;
    for (const GraphicsContext::TextCluster& cluster : clusters) {
        if (cluster.glyphs < 0 || cluster.bytes < 0 || glyph + size_t(cluster.glyphs) > count
            || byte + cluster.bytes > utf8.size())
            return;
        const QByteArray text = utf8.mid(byte, cluster.bytes);
        const uint16_t* own = glyphs + glyph;
        glyph += size_t(cluster.glyphs);
        byte += cluster.bytes;
        if (cluster.glyphs == 1) {
            if (singleGlyphClusters && !text.isEmpty())
                note(key(faceKey, own[0]), text);
            continue;
        }
        if (cluster.glyphs == 0 || text.isEmpty())
            continue;
        // Glyphs the character map leads to, then the rest with the rest.
        // Elongations that stretch a letter (kashidas) are no character of
        // the text; the font's map gives them theirs.
        QList<uint> points = QString::fromUtf8(text).toUcs4();
        std::vector<bool> pointUsed(size_t(points.size()), false);
        std::vector<uint16_t> rest;
        const uint32_t elongation = nominalGlyph(face, 0x0640);
        for (int g = 0; g < cluster.glyphs; ++g) {
            bool matched = elongation != 0 && own[g] == elongation;
            for (qsizetype p = 0; p < points.size() && !matched; ++p)
                if (!pointUsed[size_t(p)] && nominalGlyph(face, points[p]) == own[g])
                    pointUsed[size_t(p)] = matched = true;
            if (!matched)
                rest.push_back(own[g]);
        }
        QList<uint> left;
        for (qsizetype p = 0; p < points.size(); ++p)
            if (!pointUsed[size_t(p)])
                left.push_back(points[p]);
        if (rest.size() == 1 && !left.isEmpty()) {
            note(key(faceKey, rest[0]), QString::fromUcs4(reinterpret_cast<const char32_t*>(left.constData()), left.size()).toUtf8());
        } else if (rest.size() > 1 && rest.size() == size_t(left.size())) {
            for (size_t r = 0; r < rest.size(); ++r)
                note(key(faceKey, rest[r]), utf8Of(char32_t(left[qsizetype(r)])));
        }
    }
}

void PDFGlyphTexts::noteShown(cairo_font_face_t* face, const cairo_glyph_t* glyphs, size_t count,
                              const cairo_text_cluster_t* clusters, size_t clusterCount, bool backward)
{
    if (page_.size() + count > kGlyphsOfAPageLimit)
        return;   // the page's glyphs no longer match: it is left as Cairo wrote it
    const uint32_t faceKey = faceNumber(face);
    if (!backward || !clusters) {
        for (size_t i = 0; i < count; ++i)
            page_.push_back(key(faceKey, uint16_t(glyphs[i].index)));
        return;
    }
    size_t end = count;
    for (size_t c = 0; c < clusterCount; ++c) {
        const size_t n = size_t(std::max(clusters[c].num_glyphs, 0));
        if (n > end)
            return;
        end -= n;
        for (size_t i = end; i < end + n; ++i)
            page_.push_back(key(faceKey, uint16_t(glyphs[i].index)));
    }
}

void PDFGlyphTexts::endPage()
{
    pages_.push_back(pageHasTexts_ ? std::move(page_) : std::vector<uint32_t>());
    page_ = {};
    pageHasTexts_ = false;
}

const std::vector<uint32_t>& PDFGlyphTexts::shownOnPage(size_t page) const
{
    static const std::vector<uint32_t> none;
    if (page < pages_.size())
        return pages_[page];
    return page == pages_.size() && pageHasTexts_ ? page_ : none;
}

const QByteArray* PDFGlyphTexts::textOf(uint32_t glyphKey) const
{
    auto found = texts_.constFind(glyphKey);
    return found == texts_.constEnd() ? nullptr : &*found;
}

} // namespace pf
