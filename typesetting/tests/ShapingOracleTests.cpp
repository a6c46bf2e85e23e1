// Shaping compared with hb-shape (a separate program, used only as a test
// oracle) on installed fonts, for a corpus of words and sentences in every
// script the built-in shaping knows. hb-shape is told to apply only the
// features our run shaping applies for the script, with clusters per
// character (--cluster-level=2), the default language and the run's script
// and direction. Glyphs, clusters and absolute positions must be equal,
// except in cases where our shaping decides otherwise on purpose; each such
// case names the rule, and the test checks that the difference is exactly
// the one the rule makes.

#include "typesetting/tests/HbShapeOracle.h"

#include "typesetting/fonts/VXSystemFontCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Why a result may differ from hb-shape's.
enum class Rule {
    None,
    // No normalisation: marks stay in the order of the text, where
    // HarfBuzz sorts them (by canonical combining class, with its own classes
    // for Hebrew points). The same glyphs stand at the same places; only their
    // order, and the cluster a mark ligature is credited to, differ.
    MarkOrder,
    // No normalisation: a base and its marks are not composed into a
    // precomposed character of the font, as HarfBuzz does; every glyph that
    // hb-shape gives and we do not is such a precomposed form.
    Composition,
    // Syriac alaph at the end of a word after a character that does not join
    // takes the second final form (fin2), also when it stands alone; the
    // Unicode joining rules leave a lone alaph isolated.
    SyriacAlaphFinal2,
};

struct Sample {
    const char* text;
    Rule rule = Rule::None;
};

struct Corpus {
    const char* font;
    const char* script;   // ISO 15924, for hb-shape
    bool rtl;
    uint32_t featureBits; // optional features of the run (0x1: standard ligatures)
    std::vector<Sample> samples;
};

// The features our run shaping does not apply, by script (hb-shape applies them by default).
QString hbFeaturesFor(const QString& script, uint32_t featureBits)
{
    QString off = "-rclt,-dist,-abvm,-blwm,-mset,-stch,-rtlm,-ltra,-ltrm,-rtla";
    if (!(featureBits & 0x1))
        off += ",-liga,-clig";
    if (script == "Arab" || script == "Syrc" || script == "Mand")
        off += ",-locl";
    else
        off += ",-rlig,-calt";
    if (script != "Arab")
        off += ",-curs";
    if (script == "Hebr" || script == "Mand")
        off += ",-mkmk";
    return off;
}

std::vector<ShapedGlyph> sortedByPlace(std::vector<ShapedGlyph> glyphs)
{
    for (ShapedGlyph& g : glyphs)
        g.cluster = 0;
    std::sort(glyphs.begin(), glyphs.end(), [](const ShapedGlyph& a, const ShapedGlyph& b) {
        return std::tie(a.x, a.y, a.gid) < std::tie(b.x, b.y, b.gid);
    });
    return glyphs;
}

bool same(const ShapedText& a, const ShapedText& b) { return a.glyphs == b.glyphs && a.advance == b.advance; }

// The characters whose canonical decomposition, followed to the end, starts
// with the base character.
const std::vector<uint32_t>& precomposedForms(uint32_t base)
{
    static std::map<uint32_t, std::vector<uint32_t>> forms = [] {
        VXUDB_Initialize();
        std::map<uint32_t, std::vector<uint32_t>> m;
        for (uint32_t c = 0xA0; c < 0x10000; ++c) {
            uint32_t first = c;
            for (int depth = 0; depth < 4; ++depth) {
                const uint32_t d = VXUDBGetCanonicalDecomposition(first);
                if (d == 0)
                    break;
                first = (d & VXUDBPoolBit) ? VXUDBCharacterPoolGetStringAtOffset(d & ~VXUDBPoolBit)[0] : d;
            }
            if (first != c)
                m[first].push_back(c);
        }
        return m;
    }();
    static const std::vector<uint32_t> none;
    auto it = forms.find(base);
    return it == forms.end() ? none : it->second;
}

// HarfBuzz composed marks with their base: it has fewer glyphs, and each of
// its glyphs that ours lacks is the font's glyph of a precomposed form of
// the character it stands for.
bool differsByComposition(VXFont* font, const QString& text, const ShapedText& ours, const ShapedText& theirs)
{
    if (theirs.glyphs.size() >= ours.glyphs.size())
        return false;
    for (const ShapedGlyph& g : theirs.glyphs) {
        const bool ourGlyph = std::any_of(ours.glyphs.begin(), ours.glyphs.end(), [&](const ShapedGlyph& o) {
            return o.gid == g.gid && o.cluster == g.cluster;
        });
        if (ourGlyph)
            continue;
        const std::vector<uint32_t>& forms = precomposedForms(text.at(int(g.cluster)).unicode());
        if (std::none_of(forms.begin(), forms.end(), [&](uint32_t c) { return font->getGlyphID(c) == g.gid; }))
            return false;
    }
    return true;
}

const std::vector<Corpus>& corpus()
{
    static const std::vector<Corpus> c = {
        {"NotoSerif-Regular", "Latn", false, 0, {
            {"The quick brown fox jumps over the lazy dog."},
            {"AVAWAY Tokyo LTA TAV VAT WAVE To Yes."},
            {"Lyon, Paris; Zürich! façade rôle Ærø"},
            {"Ţara ǅemal Ŀa naïve coöperation"},
            {"office affluent fjord"},
            {"x\u0302 q\u0323\u0307 g\u0330"},
            {"y\u0308\u0301 b\u0331", Rule::Composition},
            {"e\u0301a\u0308\u0304 n\u0303", Rule::Composition},
        }},
        {"NotoSerif-Regular", "Latn", false, 0x1, {
            {"office affluent fjord"},
            {"Waffle efficient ff fi fl ffi ffl"},
            {"flag fluffy shuffle afflict"},
        }},
        {"DejaVuSans", "Latn", false, 0, {
            {"Vacation office AVA Tokyo"},
            {"Ǆ ǅ ǆ Ĳ ĳ Ŀ ŀ"},
            {"q\u0323\u0307 x\u0302"},
            {"e\u0301 o\u0308\u0304", Rule::Composition},
        }},
        {"DejaVuSans", "Arab", true, 0, {
            {"السلام عليكم"},
            {"لا إله إلا"},
            {"كـــتب الطالب"},
        }},
        {"NotoSansHebrew-Regular", "Hebr", true, 0, {
            {"הילדים הולכים לבית הספר"},
            {"אֲנִי אוֹהֵב לִקְרֹא סְפָרִים"},
            {"שָׁלוֹם עוֹלָם", Rule::MarkOrder},
            {"הַיְּלָדִים הוֹלְכִים", Rule::MarkOrder},
            {"וַיֵּ֣לֶךְ הָאִ֔ישׁ אֶל־הָעִ֖יר׃", Rule::MarkOrder},
            {"מָ֣ה טֹּ֔בוּ", Rule::MarkOrder},
        }},
        {"NotoSerifHebrew-Regular", "Hebr", true, 0, {
            {"הילדים הולכים לבית הספר"},
            {"אֲנִי אוֹהֵב לִקְרֹא סְפָרִים"},
            {"שָׁלוֹם עוֹלָם", Rule::MarkOrder},
            {"וַיֵּ֣לֶךְ הָאִ֔ישׁ אֶל־הָעִ֖יר׃", Rule::MarkOrder},
            {"קָרָ֣א סֵ֔פֶר"},
        }},
        {"EzraSIL", "Hebr", true, 0, {
            {"הילדים הולכים לבית הספר"},
            {"אֲנִי אוֹהֵב לִקְרֹא סְפָרִים"},
            {"קָרָ֣א סֵ֔פֶר"},
            {"שָׁלוֹם עוֹלָם", Rule::Composition},
            {"וַיֵּ֣לֶךְ הָאִ֔ישׁ אֶל־הָעִ֖יר׃", Rule::Composition},
            {"בְּבֵית הַסֵּפֶר", Rule::Composition},
        }},
        {"NotoNaskhArabic-Regular", "Arab", true, 0, {
            {"بسم الله الرحمن الرحيم"},
            {"لا إله إلا لأ لإ لآ"},
            {"كـــتب الطالبُ الدرسَ"},
            {"مَرْحَبًا بِكُمْ فِي الْمَدِينَةِ"},
            {"كِتَابٌ ۖ عِلْمٌ ۗ نُورٌ ۚ"},
            {"هَٰذَا مِنۡ ٱسۡمِهِۦ لَهُۥ آمَنُوا"},
            {"ذَٰلِكَ ٱلۡكِتَٰبُ لَا رَيۡبَۛ فِيهِۛ"},
            {"السَّلَامُ عَلَيْكُمْ", Rule::MarkOrder},
            {"لِّلۡمُتَّقِينَ ۖ", Rule::MarkOrder},
        }},
        {"NotoSansSyriac-Regular", "Syrc", true, 0, {
            {"ܫܠܡܐ ܥܠܡܐ"},
            {"ܒܐ ܕܐ ܘܐ ܪܐ ܒܐܒ"},
            {"ܡܫܺܝܚܳܐ ܟܬܒܐ ܕܚܝܐ"},
            {"ܐܰܒ݂ܳܐ ܘܰܒ݂ܪܳܐ"},
            {"ܐ", Rule::SyriacAlaphFinal2},
            {"ܠܐ ܐ ܒܝܬܐ", Rule::SyriacAlaphFinal2},
        }},
        {"NotoSansMandaic-Regular", "Mand", true, 0, {
            {"ࡌࡀࡍࡃࡀ ࡄࡉࡉࡀ"},
            {"ࡀࡁࡀࡂ ࡃࡄࡅ ࡆࡇࡈ"},
            {"ࡊࡋࡌࡍࡎࡏࡐࡑࡒࡓࡔࡕ"},
            {"ࡁ࡙ࡀ ࡃ࡚ࡀ"},
        }},
    };
    return c;
}

}   // namespace

TEST(ShapingOracle, CorpusAgreesWithHbShape)
{
    std::map<Rule, int> counts;
    int unexplained = 0;
    for (const Corpus& set : corpus()) {
        pf::Ref<VXFont> font = VXFont::initWithPostscriptName(set.font);
        const VXSystemFontEntry* entry = VXSystemFontCatalog::shared().entryForPostscriptName(set.font);
        ASSERT_TRUE(font && entry) << set.font << " is not installed";
        QStringList lines;
        for (const Sample& s : set.samples)
            lines << QString::fromUtf8(s.text);
        const auto hb = hbShape({QString::fromUtf8(entry->file), set.script, set.rtl,
                                 hbFeaturesFor(set.script, set.featureBits)}, lines);
        ASSERT_TRUE(hb) << "hb-shape did not run";
        for (size_t i = 0; i < set.samples.size(); ++i) {
            const Sample& sample = set.samples[i];
            const ShapedText& theirs = (*hb)[i];
            const ShapedText ours = shapeText(font.get(), lines[int(i)], set.rtl ? 3 : 0, set.featureBits);
            const std::string what = std::string(set.font) + " \"" + sample.text + "\"\n ours: " + describe(ours)
                + "\n hb:   " + describe(theirs);
            ASSERT_TRUE(ours.oneLevel) << what;
            bool explained = false;
            switch (sample.rule) {
            case Rule::None:
                explained = same(ours, theirs);
                break;
            case Rule::MarkOrder:
                explained = !same(ours, theirs) && sortedByPlace(ours.glyphs) == sortedByPlace(theirs.glyphs)
                    && ours.advance == theirs.advance;
                break;
            case Rule::Composition:
                explained = !same(ours, theirs) && differsByComposition(font.get(), lines[int(i)], ours, theirs);
                break;
            case Rule::SyriacAlaphFinal2: {
                // Only alaphs differ, and only in the glyph chosen.
                explained = !same(ours, theirs) && ours.glyphs.size() == theirs.glyphs.size();
                for (size_t k = 0; explained && k < ours.glyphs.size(); ++k) {
                    ShapedGlyph a = ours.glyphs[k], b = theirs.glyphs[k];
                    if (a.gid != b.gid && lines[int(i)].at(int(a.cluster)) == QChar(0x0710))
                        a.gid = b.gid;
                    explained = a.gid == b.gid && a.cluster == b.cluster;
                }
                break;
            }
            }
            EXPECT_TRUE(explained) << what;
            if (explained)
                ++counts[sample.rule];
            else
                ++unexplained;
        }
    }
    int explainedTotal = 0;
    for (auto [rule, n] : counts)
        if (rule != Rule::None)
            explainedTotal += n;
    std::cout << "hb-shape corpus: " << counts[Rule::None] << " equal, " << explainedTotal << " explained (mark order "
              << counts[Rule::MarkOrder] << ", composition " << counts[Rule::Composition] << ", Syriac alaph "
              << counts[Rule::SyriacAlaphFinal2] << "), " << unexplained << " unexplained\n";
}
