#include "pf/PDFGlyphTexts.h"

#include "pf/FontFace.h"

#include <QString>

#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace pf {

namespace {

constexpr size_t kGlyphsOfAPageLimit = 4 * 1024 * 1024;
// The most characters one glyph's entry in a font's Unicode map holds: the
// map's strings may hold 512 bytes of UTF-16, and a cluster of a hundred
// thousand marks would otherwise give one glyph all of them.
constexpr qsizetype kCharactersOfAGlyphLimit = 128;

// The text cut to the limit, at a character's end.
QByteArray boundedText(const QByteArray& utf8)
{
    qsizetype characters = 0;
    for (qsizetype at = 0; at < utf8.size(); ++at) {
        if ((uchar(utf8[at]) & 0xC0) != 0x80 && ++characters > kCharactersOfAGlyphLimit)
            return utf8.left(at);
    }
    return utf8;
}

// The glyph the font's character map gives for a character.
uint32_t nominalGlyph(const FontFace& face, char32_t c)
{
    FontFace::lockFreeType();
    const uint32_t glyph = FT_Get_Char_Index(face.ftFace(), c);
    FontFace::unlockFreeType();
    return glyph;
}

QByteArray utf8Of(char32_t c) { return QString::fromUcs4(&c, 1).toUtf8(); }

// The presentation forms (initial, medial, final, isolated) of each letter
// that has them: a shaped letter is drawn in the glyph of one of them,
// which the font's character map gives for the form, not for the letter.
const std::unordered_map<char32_t, std::vector<char32_t>>& presentationForms()
{
    static const std::unordered_map<char32_t, std::vector<char32_t>> forms = [] {
        std::unordered_map<char32_t, std::vector<char32_t>> made;
        for (char32_t form = 0xFB50; form <= 0xFEFC; ++form) {
            const QChar::Decomposition tag = QChar::decompositionTag(form);
            const QString letter = QChar::decomposition(form);
            if ((tag == QChar::Initial || tag == QChar::Medial || tag == QChar::Final || tag == QChar::Isolated)
                && letter.size() == 1)
                made[letter[0].unicode()].push_back(form);
        }
        return made;
    }();
    return forms;
}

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
    texts_.insert(glyphKey, boundedText(text));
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
            // A glyph for several characters (a ligature) is noted too: the
            // font's character map would give it its presentation form.
            if (!text.isEmpty() && (singleGlyphClusters || QString::fromUtf8(text).toUcs4().size() > 1))
                note(key(faceKey, own[0]), text);
            continue;
        }
        if (cluster.glyphs == 0 || text.isEmpty())
            continue;
        // Glyphs the character map leads to, then the rest with the rest.
        // Elongations that stretch a letter (kashidas) are no character of
        // the text; the font's map gives them theirs. Each glyph takes the
        // first character not yet taken that the map gives it: the
        // characters wait in order under their glyph, so a cluster costs
        // one look-up per character, per form of it and per glyph. A letter
        // waits under its presentation forms' glyphs too: a shaped letter
        // beside a ligature of its marks leaves the ligature the marks.
        QList<uint> points = QString::fromUtf8(text).toUcs4();
        std::vector<bool> pointUsed(size_t(points.size()), false);
        std::unordered_map<uint32_t, std::vector<qsizetype>> waiting;   // by nominal glyph, in text order
        const auto& forms = presentationForms();
        for (qsizetype p = 0; p < points.size(); ++p) {
            const uint32_t nominal = nominalGlyph(face, points[p]);
            waiting[nominal].push_back(p);
            const auto letterForms = forms.find(char32_t(points[p]));
            if (letterForms == forms.end())
                continue;
            for (char32_t form : letterForms->second) {
                const uint32_t shaped = nominalGlyph(face, form);
                if (shaped != 0 && shaped != nominal)
                    waiting[shaped].push_back(p);
            }
        }
        std::unordered_map<uint32_t, size_t> taken;   // how many of each glyph's characters are taken
        std::vector<uint16_t> rest;
        const uint32_t elongation = nominalGlyph(face, 0x0640);
        for (int g = 0; g < cluster.glyphs; ++g) {
            bool matched = elongation != 0 && own[g] == elongation;
            if (!matched) {
                auto found = waiting.find(own[g]);
                size_t& next = taken[own[g]];
                // A letter taken by the glyph of another of its forms waits no more.
                while (found != waiting.end() && next < found->second.size() && pointUsed[size_t(found->second[next])])
                    ++next;
                if (found != waiting.end() && next < found->second.size()) {
                    pointUsed[size_t(found->second[next++])] = true;
                    matched = true;
                }
            }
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
