// Shaping throughput: 100,000 characters of Arabic in Noto Naskh Arabic, of
// pointed and cantillated Hebrew in SIL Ezra, and of English prose with many
// kerning pairs in DejaVu Sans (100,000 and 1,000,000 characters: its kerning
// is by glyph classes), in paragraphs of a few sentences. Ours (characters to glyphs, bidi levels, OpenType run shaping)
// beside HarfBuzz's hb_shape on the same paragraphs, font and features (the
// ones our shaping applies for the script).

#include "typesetting/opentype/GG_OpenTypeRun.h"
#include "typesetting/shaping/GG_ResolveDirections.h"
#include "typesetting/fonts/VXFont.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "unicode/database/VXOTScript.h"
#include "typesetting/fonts/VXSystemFontCatalog.h"
#include "unicode/database/VXUDB.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <hb.h>

#include <cstdlib>
#include <vector>

namespace {

// Counted in UTF-16 units, as QString counts: a letter with two marks takes three.
constexpr qsizetype kLength = 100000;
constexpr qsizetype kLongLength = 1000000;

// Voweled and bare sentences are mixed, some with letters stretched by tatweel, so the share of
// marks to letters changes from one sentence to the next.
const char* const kArabic[] = {
    "ذَهَبَ الطَّالِبُ إِلَى الْمَكْتَبَةِ فِي الصَّبَاحِ لِيَقْرَأَ كِتَابًا جَدِيدًا.",
    "كانت السماء صافية والشمس مشرقة فوق المدينة القديمة",
    "لا أحد يعرف متى بدأت هذه الحكاية الطويلة، ولا كيف ستنتهي",
    "قال المعلّم للتلاميذ: اكتبوا ما تعلّمتموه اليوم بخطّ واضح.",
    "وَفِي ٱلۡبَيۡتِ نُورٌ ۖ وَفِي ٱلۡقَلۡبِ سَلَامٌ ۗ وَٱلۡعِلۡمُ كَنۡزٌ ۚ",
    "جـــــميل هذا الطـــــريق الذي يمرّ بين الأشجار والحقول",
    "السَّلَامُ عَلَيْكُمْ وَرَحْمَةُ اللَّهِ وَبَرَكَاتُهُ",
    "تعلّم اللغة العربية يحتاج إلى صبر وممارسة كل يوم",
};

// Some sentences carry cantillation marks besides the vowel points, others the points alone.
const char* const kHebrew[] = {
    "הַיֶּ֫לֶד הָלַ֣ךְ לְבֵית֮ הַסֵּ֣פֶר בַּבֹּ֔קֶר וְקָרָ֥א סֵ֖פֶר חָדָֽשׁ׃",
    "וַיֵּ֣לֶךְ הָאִ֔ישׁ אֶל־הָעִ֖יר וַיִּשְׁאַ֥ל אֶת־הַזְּקֵנִֽים׃",
    "שָׁלוֹם עֲלֵיכֶם וּבְרָכָה לְכָל הַבָּאִים אֶל הַבַּיִת הַזֶּה",
    "אֲנִי אוֹהֵב לִקְרֹא סְפָרִים יְשָׁנִים בְּעֶרֶב שֶׁל שַׁבָּת",
    "וְהָאָ֗רֶץ הָיְתָ֥ה יָפָ֛ה וְהַשָּׁמַ֖יִם כְּחֻלִּ֑ים",
};

const char* const kLatin[] = {
    "AVENUE WAY, Tuesday. \"You were told,\" said Mr. Yates, \"to take the Voyage to Panama.\"",
    "The traveller looked at the towering Alps; every valley was yellow with autumn.",
    "Fjords, wavy yews and two lazy foxes: a quick study of type, kerning and rhythm.",
    "We'll try LATVIA, PARAGUAY and TOGO tomorrow, or Wyoming if we're very late.",
    "It was a dark and stormy night; the rain fell in torrents, except at occasional intervals.",
    "Yesterday Tom wrote: \"Avoid awkward wavy lines.\" Then he took the 7:40 to York.",
};

// Paragraphs of a few sentences each, to the given length.
QStringList paragraphs(const char* const* sentences, size_t count, qsizetype length = kLength)
{
    QStringList out;
    QString current;
    qsizetype total = 0;
    // `total` runs over all paragraphs and counts the spaces put between sentences, but none
    // between paragraphs. The sentences are taken in turn, starting again after the last.
    for (size_t i = 0; total < length; ++i) {
        QString sentence = QString::fromUtf8(sentences[i % count]);
        // The last sentence is cut to what is left: at 99,950 of 100,000 a sentence of 80 keeps
        // 50. The cut may fall inside a word or between a letter and its marks.
        if (total + sentence.size() > length)
            sentence.truncate(length - total);
        current += sentence;
        total += sentence.size();
        // A paragraph closes with the first sentence that takes it past 400 characters, so no
        // sentence is split between two paragraphs and a closed paragraph has no space at its end.
        if (current.size() > 400 || total >= length) {
            out << current;
            current.clear();
        } else {
            current += ' ';
            ++total;
        }
    }
    return out;
}

// What both shapers are given for one script. Sharing it keeps font and text the same on the two
// sides; `script` and `features` are read by the HarfBuzz side only.
struct Setup {
    const char* postscriptName;
    hb_script_t script;
    hb_direction_t direction;   // ours: the paragraph's direction from it
    const char* features;   // what our shaping does not apply, off for HarfBuzz
    QStringList text;
};

const Setup& arabic()
{
    // Built at the first call, before any timed loop, then shared by both sides. The feature list
    // differs by script: here rlig, calt, curs and mkmk stay on for HarfBuzz, while the Hebrew
    // list turns them off. A feature added to or dropped from our shaping must be followed here,
    // or the two sides time different work.
    static const Setup s{"NotoNaskhArabic-Regular", HB_SCRIPT_ARABIC, HB_DIRECTION_RTL,
                         "-liga,-clig,-rclt,-dist,-abvm,-blwm,-mset,-stch,-rtlm,-locl",
                         paragraphs(kArabic, std::size(kArabic))};
    return s;
}

const Setup& hebrew()
{
    static const Setup s{"EzraSIL", HB_SCRIPT_HEBREW, HB_DIRECTION_RTL,
                         "-liga,-clig,-rclt,-dist,-abvm,-blwm,-mset,-stch,-rtlm,-rlig,-calt,-curs,-mkmk",
                         paragraphs(kHebrew, std::size(kHebrew))};
    return s;
}

// One list for both Latin setups, so that they differ in the length of the text alone.
constexpr const char* kLatinFeaturesOff =
    "-liga,-clig,-rclt,-dist,-abvm,-blwm,-mset,-stch,-rtlm,-ltra,-ltrm,-rtla,-rlig,-calt,-curs";

const Setup& latin()
{
    static const Setup s{"DejaVuSans", HB_SCRIPT_LATIN, HB_DIRECTION_LTR, kLatinFeaturesOff,
                         paragraphs(kLatin, std::size(kLatin))};
    return s;
}

const Setup& longLatin()
{
    // The same sentences repeated further: paragraphs stay a little over 400 characters and only
    // their number grows, about tenfold.
    static const Setup s{"DejaVuSans", HB_SCRIPT_LATIN, HB_DIRECTION_LTR, kLatinFeaturesOff,
                         paragraphs(kLatin, std::size(kLatin), kLongLength)};
    return s;
}

// Each paragraph goes in as one glyph per UTF-16 unit, has its direction levels resolved, and is
// then shaped run by run, a run being neighbouring glyphs of equal level.
void shapeOurs(benchmark::State& state, const Setup& setup)
{
    VXUDB_Initialize();
    pf::Ref<VXFont> font = VXFont::initWithPostscriptName(setup.postscriptName);
    if (!font) {
        state.SkipWithError("font not installed");
        return;
    }
    // One generator serves all paragraphs and is emptied between them, so its allocation is not
    // timed. It is made only after the font check, which leaves the early return nothing to
    // dispose of.
    VXGlyphGenerator* gg = GG_Alloc();
    VXGlyphRunAttributes run;
    GRA_FillDefaultAttributes(&run, font->metrics());
    qsizetype characters = 0;
    for (const QString& p : setup.text)
        characters += p.size();
    for (auto _ : state) {
        for (const QString& paragraph : setup.text) {
            GG_RemoveAllGlyphs(gg);
            // The generator is reused, so this goes back to 0 with each paragraph and does not
            // keep what the last one left.
            gg->scriptsResolved = 0;
            GG_StartNewRun(gg, run);
            // What every glyph of the paragraph shares, set once: a glyph
            // record is 136 bytes.
            VXGGGlyph g{};
            g.fGlyphScript = VXOTScriptDefault;
            g.fGlyphGlypher = font.get();
            g.fGlyphScale = 12;
            g.fClusterSize = 1;
            g.fGlyphCharacterCount = 1;
            // Taking each unit for a whole character holds because the sentences have no
            // characters above U+FFFF; a surrogate pair would become two glyphs here.
            for (qsizetype i = 0; i < paragraph.size(); ++i) {
                const uint32_t c = paragraph.at(i).unicode();
                const VXUDBCharacterData& data = VXUDBGetCharacterData(c);
                g.fGlyphUnicode = c;
                g.fGlyphOffset = uint64_t(i);
                g.fGlyphDirection = int16_t(data.direction);
                g.fGlyphJoiningClass = int16_t(data.joiningClass);
                g.fGlyphContextualFormType = 3;
                const uint16_t gid = font->getGlyphID(c);
                // 0xFFFF is taken as "no glyph in this font" and becomes glyph 0, OpenType's
                // .notdef.
                g.fGlyphGID = gid == 0xFFFF ? 0 : gid;
                GG_AppendGlyph(gg, g);
            }
            // Has to come before the loop below, which splits the glyphs by the levels resolved
            // here. That loop goes by gg->count and not by the paragraph's length, since the
            // number of glyphs may have changed.
            GG_ResolveDirectionsAndRemoveMarkers(gg, setup.direction == HB_DIRECTION_RTL ? 3 : 0, true);
            for (uint64_t a = 0; a < gg->count;) {
                uint64_t b = a + 1;
                while (b < gg->count && gg->glyphs[b].fGlyphDirLevel == gg->glyphs[a].fGlyphDirLevel)
                    ++b;
                // The call returns by how much the number of glyphs changed, and the next run
                // starts that much further on or back. For a run from 10 to 25 that loses two
                // glyphs it returns -2, and the next run starts at 23.
                a = uint64_t(int64_t(b) + GG_ShapeOpenTypeRun(gg, a, b));
            }
            benchmark::DoNotOptimize(gg->glyphs);
        }
    }
    GG_Dispose(gg);
    state.SetItemsProcessed(int64_t(state.iterations()) * characters);
}

// HarfBuzz is told the direction and shapes each paragraph as a single run, with no levels to
// resolve. Font, features and buffer are made once, outside the timed loop.
void shapeHarfBuzz(benchmark::State& state, const Setup& setup)
{
    const VXSystemFontEntry* entry = VXSystemFontCatalog::shared().entryForPostscriptName(setup.postscriptName);
    if (!entry) {
        state.SkipWithError("font not installed");
        return;
    }
    hb_blob_t* blob = hb_blob_create_from_file(entry->file.constData());
    // The index picks the face, as one font file may hold several.
    hb_face_t* face = hb_face_create(blob, unsigned(entry->index));
    // No scale is set, so positions come out in the font's own units, while our glyphs carry a
    // scale of 12.
    hb_font_t* font = hb_font_create(face);
    std::vector<hb_feature_t> features;
    for (const QString& f : QString::fromLatin1(setup.features).split(',')) {
        hb_feature_t feature;
        // "-liga" parses to the feature with value 0 over the whole text. An entry that does not
        // parse is left out without an error.
        if (hb_feature_from_string(f.toLatin1().constData(), -1, &feature))
            features.push_back(feature);
    }
    hb_buffer_t* buffer = hb_buffer_create();
    // Keeps a mark's cluster apart from its letter's, in line with the cluster size of 1 given to
    // our glyphs. Clearing the contents leaves this setting in place, so once is enough.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
    // "und" is the undetermined language, so the result does not depend on the locale of the
    // machine.
    const hb_language_t language = hb_language_from_string("und", -1);
    qsizetype characters = 0;
    for (const QString& p : setup.text)
        characters += p.size();
    for (auto _ : state) {
        for (const QString& paragraph : setup.text) {
            // hb_shape turns the characters into glyphs in place, so the buffer is filled anew for
            // each paragraph. Clearing also resets direction, script and language, which is why
            // they are set every time.
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(paragraph.utf16()), int(paragraph.size()), 0,
                                int(paragraph.size()));
            hb_buffer_set_direction(buffer, setup.direction);
            hb_buffer_set_script(buffer, setup.script);
            hb_buffer_set_language(buffer, language);
            hb_shape(font, buffer, features.data(), unsigned(features.size()));
            benchmark::DoNotOptimize(hb_buffer_get_glyph_positions(buffer, nullptr));
        }
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    // The same character count as on our side, so the items per second of the two can be compared
    // directly.
    state.SetItemsProcessed(int64_t(state.iterations()) * characters);
}

// Each pair takes the same Setup, so a row of ours is to be read against the HarfBuzz row of the
// same name.
void BM_ShapeArabicOurs(benchmark::State& state) { shapeOurs(state, arabic()); }
void BM_ShapeArabicHarfBuzz(benchmark::State& state) { shapeHarfBuzz(state, arabic()); }
void BM_ShapeHebrewOurs(benchmark::State& state) { shapeOurs(state, hebrew()); }
void BM_ShapeHebrewHarfBuzz(benchmark::State& state) { shapeHarfBuzz(state, hebrew()); }
void BM_ShapeLatinOurs(benchmark::State& state) { shapeOurs(state, latin()); }
void BM_ShapeLatinHarfBuzz(benchmark::State& state) { shapeHarfBuzz(state, latin()); }
void BM_ShapeLatin1MOurs(benchmark::State& state) { shapeOurs(state, longLatin()); }
void BM_ShapeLatin1MHarfBuzz(benchmark::State& state) { shapeHarfBuzz(state, longLatin()); }
// With no fixed number of iterations the library picks one and may call the function several
// times; the font lookup is repeated then, but outside the timing.
BENCHMARK(BM_ShapeArabicOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeArabicHarfBuzz)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeHebrewOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeHebrewHarfBuzz)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeLatinOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeLatinHarfBuzz)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeLatin1MOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeLatin1MHarfBuzz)->Unit(benchmark::kMillisecond);

}   // namespace
