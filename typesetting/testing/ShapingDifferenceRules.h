// The differences from hb-shape that our shaping makes on purpose, and the
// check that a difference is exactly such a one. A rule names the places it
// explains; every glyph elsewhere must agree with hb-shape's in glyph,
// cluster and position, shifted only by the width changes the rule
// explains, and the line's advance must differ by exactly those changes.
//
//   std::string why;
//   if (!shapingDifferenceExplained(ShapingDifference::Composition,
//                                   {font, text, rtl, ours, theirs}, &why)) ...
//
// Results are ShapedText (ShapedText.h): glyphs in logical order at
// absolute positions in font units, clusters as UTF-16 offsets.
#pragma once

#include "typesetting/testing/ShapedText.h"

#include "typesetting/fonts/VXFont.h"
#include "unicode/database/VXUDB.h"

#include <QString>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

enum class ShapingDifference {
    // None: the results must be equal.
    None,
    // No normalisation: marks stay in the order of the text, where HarfBuzz
    // sorts them (by canonical combining class, with its own classes for
    // Hebrew points). The same glyphs stand at the same places; only the
    // order of a base's marks, and the mark a mark ligature is credited
    // to, differ.
    MarkOrder,
    // No normalisation: a base and its marks are not composed into a
    // precomposed character of the font, as HarfBuzz does. Where it did, its
    // glyph is the font's glyph of a precomposed form of the base and some of
    // its marks, standing where our base glyph stands; the marks it did not
    // compose keep their glyphs and clusters (they may sit elsewhere on the
    // new glyph); the line grows by the precomposed glyph's width less the
    // widths of the glyphs it replaces.
    Composition,
    // Syriac alaph at the end of a word after a character that does not join
    // takes the second final form (fin2), also when it stands alone; the
    // Unicode joining rules leave a lone alaph isolated. Only the alaph's
    // glyph differs; the line grows by the difference of the two widths.
    SyriacAlaphFinal2,
};

struct ShapingComparison {
    VXFont* font;
    QString text;
    bool rtl;
    const ShapedText& ours;
    const ShapedText& theirs;
};

namespace shaping_difference_detail {

inline bool fail(std::string* why, const std::string& reason)
{
    if (why)
        *why = reason;
    return false;
}

inline std::string glyphText(const ShapedGlyph& g)
{
    return std::to_string(g.gid) + "@" + std::to_string(g.cluster) + "(" + std::to_string(g.x) + ","
        + std::to_string(g.y) + ")";
}

inline uint32_t characterAt(const QString& text, uint64_t index)
{
    return index < uint64_t(text.size()) ? text.at(qsizetype(index)).unicode() : 0;
}

inline bool isMarkCharacter(uint32_t c)
{
    bool mark = false, paragraphBreak = false, numberSeparator = false;
    VXUDBGetStuffForStats(c, &mark, &paragraphBreak, &numberSeparator);
    return mark;
}

// The end of the cluster of the base character at `base`: after its marks.
inline uint64_t clusterEnd(const QString& text, uint64_t base)
{
    uint64_t end = base + 1;
    while (end < uint64_t(text.size()) && isMarkCharacter(characterAt(text, end)))
        ++end;
    return end;
}

inline std::vector<uint32_t> fullDecomposition(uint32_t c, int depth = 0)
{
    const uint32_t d = depth < 8 ? VXUDBGetCanonicalDecomposition(c) : 0;
    if (d == 0)
        return {c};
    std::vector<uint32_t> parts;
    if (d & VXUDBPoolBit) {
        for (const uint32_t* p = VXUDBCharacterPoolGetStringAtOffset(d & ~VXUDBPoolBit); *p; ++p)
            parts.push_back(*p);
    } else {
        parts.push_back(d);
    }
    std::vector<uint32_t> out;
    for (uint32_t part : parts) {
        const std::vector<uint32_t> sub = fullDecomposition(part, depth + 1);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

// The characters whose canonical decomposition, followed to the end, starts
// with the base character.
inline const std::vector<uint32_t>& precomposedForms(uint32_t base)
{
    static const std::map<uint32_t, std::vector<uint32_t>> forms = [] {
        VXUDB_Initialize();
        std::map<uint32_t, std::vector<uint32_t>> m;
        for (uint32_t c = 0xA0; c < 0x10000; ++c) {
            const std::vector<uint32_t> d = fullDecomposition(c);
            if (d.size() > 1 || d[0] != c)
                m[d[0]].push_back(c);
        }
        return m;
    }();
    static const std::vector<uint32_t> none;
    const auto it = forms.find(base);
    return it == forms.end() ? none : it->second;
}

// A stretch of characters [first, end) whose glyphs a rule explains, and how
// much wider hb-shape's glyphs are there.
struct Site {
    uint64_t first, end;
    int64_t widthChange;
    int64_t replacedMarksWidth = 0;   // of our mark glyphs a precomposed glyph replaced
    bool holds(uint64_t cluster) const { return cluster >= first && cluster < end; }
};

// How far a glyph of a character outside the sites moves: by the width
// changes of the sites before it on the line (left of it: in reading order
// before it when left to right, after it when right to left).
inline int64_t shiftAt(const std::vector<Site>& sites, uint64_t cluster, bool rtl)
{
    int64_t shift = 0;
    for (const Site& s : sites)
        if (rtl ? s.first > cluster : s.end <= cluster)
            shift += s.widthChange;
    return shift;
}

inline std::vector<ShapedGlyph> glyphsOf(const ShapedText& t, const std::vector<Site>& sites, bool inside)
{
    std::vector<ShapedGlyph> out;
    for (const ShapedGlyph& g : t.glyphs) {
        const bool held = std::any_of(sites.begin(), sites.end(), [&](const Site& s) { return s.holds(g.cluster); });
        if (held == inside)
            out.push_back(g);
    }
    return out;
}

inline std::vector<ShapedGlyph> glyphsIn(const ShapedText& t, const Site& site)
{
    return glyphsOf(t, {site}, true);
}

// Everything the sites do not explain: the glyphs outside them agree in
// order, glyph, cluster and height, and stand where ours stand moved by the
// width changes before them; the advance differs by all the width changes.
inline bool outsideAgrees(const ShapingComparison& c, const std::vector<Site>& sites, std::string* why)
{
    const std::vector<ShapedGlyph> ours = glyphsOf(c.ours, sites, false);
    const std::vector<ShapedGlyph> theirs = glyphsOf(c.theirs, sites, false);
    if (ours.size() != theirs.size())
        return fail(why, "a different number of glyphs where the rule explains nothing");
    for (size_t k = 0; k < ours.size(); ++k) {
        ShapedGlyph expected = ours[k];
        expected.x += shiftAt(sites, expected.cluster, c.rtl);
        if (!(expected == theirs[k]))
            return fail(why, "glyph " + glyphText(theirs[k]) + " where " + glyphText(expected) + " was expected");
    }
    int64_t widthChange = 0;
    for (const Site& s : sites)
        widthChange += s.widthChange;
    if (c.ours.advance + widthChange != c.theirs.advance)
        return fail(why, "advance " + std::to_string(c.theirs.advance) + " where "
                             + std::to_string(c.ours.advance + widthChange) + " was expected");
    return true;
}

inline const ShapedGlyph* firstGlyphOf(const ShapedText& t, uint64_t cluster)
{
    for (const ShapedGlyph& g : t.glyphs)
        if (g.cluster == cluster)
            return &g;
    return nullptr;
}

inline bool markOrderExplained(const ShapingComparison& c, std::string* why)
{
    const std::vector<ShapedGlyph>& ours = c.ours.glyphs;
    const std::vector<ShapedGlyph>& theirs = c.theirs.glyphs;
    if (ours.size() != theirs.size())
        return fail(why, "a different number of glyphs");
    if (c.ours.advance != c.theirs.advance)
        return fail(why, "a different advance");
    bool differs = false;
    for (size_t k = 0; k < ours.size();) {
        if (ours[k] == theirs[k]) {
            ++k;
            continue;
        }
        // A run of glyphs that differ: the same marks at the same places in
        // another order, all of them marks of one base.
        size_t end = k;
        while (end < ours.size() && !(ours[end] == theirs[end]))
            ++end;
        differs = true;
        auto place = [](const ShapedGlyph& g) { return std::make_tuple(g.gid, g.x, g.y); };
        std::vector<std::tuple<uint16_t, int64_t, int64_t>> a, b;
        uint64_t lowest = UINT64_MAX, highest = 0;
        for (size_t i = k; i < end; ++i) {
            a.push_back(place(ours[i]));
            b.push_back(place(theirs[i]));
            for (uint64_t cluster : {ours[i].cluster, theirs[i].cluster}) {
                if (!isMarkCharacter(characterAt(c.text, cluster)))
                    return fail(why, "glyph " + glyphText(theirs[i]) + " is not a mark's");
                lowest = std::min(lowest, cluster);
                highest = std::max(highest, cluster);
            }
        }
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b)
            return fail(why, "the glyphs from " + glyphText(theirs[k]) + " on are not ours in another order");
        uint64_t base = lowest;
        while (base > 0 && isMarkCharacter(characterAt(c.text, base)))
            --base;
        if (highest >= clusterEnd(c.text, base))
            return fail(why, "the marks from " + glyphText(theirs[k]) + " on belong to more than one base");
        k = end;
    }
    return differs || fail(why, "no difference");
}

// The composition hb-shape made at the base character `base`, if any: the
// site holding the base and its marks, or false with why when its glyph there
// is ours or no precomposed form of the font explains it.
inline bool compositionAt(const ShapingComparison& c, uint64_t base, std::vector<Site>* sites, std::string* why)
{
    const ShapedGlyph* theirs = firstGlyphOf(c.theirs, base);
    const ShapedGlyph* ours = firstGlyphOf(c.ours, base);
    if (!theirs || !ours || theirs->gid == ours->gid)
        return true;
    const uint64_t end = clusterEnd(c.text, base);
    for (uint32_t form : precomposedForms(characterAt(c.text, base))) {
        if (c.font->getGlyphID(form) != theirs->gid)
            continue;
        // The marks the form holds, in the order of the text.
        const std::vector<uint32_t> parts = fullDecomposition(form);
        std::vector<uint64_t> composed = {base};
        uint64_t next = base + 1;
        for (size_t p = 1; p < parts.size(); ++p) {
            while (next < end && characterAt(c.text, next) != parts[p])
                ++next;
            if (next == end)
                break;
            composed.push_back(next++);
        }
        if (composed.size() != parts.size())
            continue;
        const Site site{base, end, 0};
        int64_t replacedWidth = 0;
        std::vector<std::pair<uint16_t, uint64_t>> oursLeft, theirsLeft;
        for (const ShapedGlyph& g : glyphsIn(c.ours, site)) {
            if (std::find(composed.begin(), composed.end(), g.cluster) != composed.end())
                replacedWidth += c.font->getDesignGlyphWidth(g.gid);
            else
                oursLeft.emplace_back(g.gid, g.cluster);
        }
        bool first = true;
        for (const ShapedGlyph& g : glyphsIn(c.theirs, site)) {
            if (!first)
                theirsLeft.emplace_back(g.gid, g.cluster);
            first = false;
        }
        std::sort(oursLeft.begin(), oursLeft.end());
        std::sort(theirsLeft.begin(), theirsLeft.end());
        if (oursLeft != theirsLeft)
            return fail(why, "the marks left beside " + glyphText(*theirs) + " are not ours");
        const int64_t baseWidth = c.font->getDesignGlyphWidth(ours->gid);
        sites->push_back({base, end, c.font->getDesignGlyphWidth(theirs->gid) - replacedWidth, replacedWidth - baseWidth});
        return true;
    }
    return fail(why, "glyph " + glyphText(*theirs) + " is no precomposed form of its cluster");
}

// The precomposed glyph stands where our base glyph stands. Right to left
// that is after the marks it replaced (which stood to the left of the base
// when they had a width of their own).
inline bool precomposedGlyphsInPlace(const ShapingComparison& c, const std::vector<Site>& sites, std::string* why)
{
    for (const Site& s : sites) {
        ShapedGlyph expected = *firstGlyphOf(c.ours, s.first);
        expected.x += shiftAt(sites, s.first, c.rtl) - (c.rtl ? s.replacedMarksWidth : 0);
        expected.gid = firstGlyphOf(c.theirs, s.first)->gid;
        if (!(expected == *firstGlyphOf(c.theirs, s.first)))
            return fail(why, "precomposed glyph " + glyphText(*firstGlyphOf(c.theirs, s.first)) + " where "
                                 + glyphText(expected) + " was expected");
    }
    return true;
}

inline bool compositionExplained(const ShapingComparison& c, std::string* why)
{
    std::vector<Site> sites;
    for (uint64_t base = 0; base < uint64_t(c.text.size()); ++base) {
        if (isMarkCharacter(characterAt(c.text, base)))
            continue;
        if (!compositionAt(c, base, &sites, why))
            return false;
    }
    if (sites.empty())
        return fail(why, "nothing was composed");
    return precomposedGlyphsInPlace(c, sites, why) && outsideAgrees(c, sites, why);
}

inline bool syriacAlaphExplained(const ShapingComparison& c, std::string* why)
{
    std::vector<Site> sites;
    for (uint64_t i = 0; i < uint64_t(c.text.size()); ++i) {
        if (characterAt(c.text, i) != 0x0710)
            continue;
        const ShapedGlyph* theirs = firstGlyphOf(c.theirs, i);
        const ShapedGlyph* ours = firstGlyphOf(c.ours, i);
        if (theirs && ours && theirs->gid != ours->gid)
            sites.push_back({i, i + 1,
                             c.font->getDesignGlyphWidth(theirs->gid) - c.font->getDesignGlyphWidth(ours->gid)});
    }
    if (sites.empty())
        return fail(why, "no alaph differs");
    // Each alaph glyph stands where ours stands; every other glyph agrees.
    for (const Site& s : sites) {
        const std::vector<ShapedGlyph> ours = glyphsIn(c.ours, s);
        const std::vector<ShapedGlyph> theirs = glyphsIn(c.theirs, s);
        if (ours.size() != 1 || theirs.size() != 1)
            return fail(why, "an alaph with more than one glyph");
        ShapedGlyph expected = ours[0];
        expected.x += shiftAt(sites, s.first, c.rtl);
        expected.gid = theirs[0].gid;
        if (!(expected == theirs[0]))
            return fail(why, "alaph " + glyphText(theirs[0]) + " where " + glyphText(expected) + " was expected");
    }
    return outsideAgrees(c, sites, why);
}

}   // namespace shaping_difference_detail

// Whether ours and theirs differ exactly as the rule says (for None: not at
// all); when not, why names the first thing the rule does not explain.
inline bool shapingDifferenceExplained(ShapingDifference rule, const ShapingComparison& c, std::string* why = nullptr)
{
    namespace detail = shaping_difference_detail;
    switch (rule) {
    case ShapingDifference::None:
        return (c.ours.glyphs == c.theirs.glyphs && c.ours.advance == c.theirs.advance)
            || detail::fail(why, "the results differ");
    case ShapingDifference::MarkOrder:
        return detail::markOrderExplained(c, why);
    case ShapingDifference::Composition:
        return detail::compositionExplained(c, why);
    case ShapingDifference::SyriacAlaphFinal2:
        return detail::syriacAlaphExplained(c, why);
    }
    return false;
}

inline const char* shapingDifferenceName(ShapingDifference rule)
{
    switch (rule) {
    case ShapingDifference::None:
        return "none";
    case ShapingDifference::MarkOrder:
        return "mark order";
    case ShapingDifference::Composition:
        return "composition";
    case ShapingDifference::SyriacAlaphFinal2:
        return "Syriac alaph";
    }
    return "?";
}
