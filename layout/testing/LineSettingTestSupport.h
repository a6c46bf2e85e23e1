/*
 * Builds shaped paragraphs from a plain settings struct and breaks them into lines, copying each
 * line's outcome out for the tests to inspect. makeParagraph turns a ParagraphSpec into one
 * attribute dictionary, which serves both the text and the effective attributes, then generates
 * the glyphs. setParagraph walks those glyphs through a setter the caller owns and returns one
 * SetLine per line, carrying the hyphenation limit index and the start margin from each line to
 * the next. bookParagraphs supplies longer mixed-language text for the same path. startUp belongs
 * before all of this, since it initialises the Unicode tables and registers the font and
 * hyphenation classes.
 */
#pragma once
// Paragraphs for the line setter tests, in real fonts (DejaVu Sans, which
// the setup installs), shaped by the paragraph glyph generator, and a small
// driver that feeds a paragraph's glyphs into the setter line after line the
// way the line provider does, hyphenation included.

#include "layout/lines/VXLineSetter.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/tabs/VXTabGroup.h"
#include "attributes/values/VXFloat.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "typesetting/hyphenation/VXHyphenator.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"
#include "paragraph/generation/VXParagraphGlyphs.h"
#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXUDB.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <random>
#include <vector>

namespace linetest {

inline void startUp()
{
    VXUDB_Initialize();
    InitLineBreakTable();
    VXRegisterCharacterFontConcrete();
    VXHyphenationDictionary::setConcreteSubclass(VXHyphenationDictionaryConcrete::concreteClass());
}

// Pairs GG_Dispose with the GG_Alloc in Paragraph, so a glyph generator is released with its owner
// on every exit path.
struct GlyphsDeleter {
    void operator()(VXGlyphGenerator* gg) const { GG_Dispose(gg); }
};
using GlyphArray = std::unique_ptr<VXGlyphGenerator, GlyphsDeleter>;

// The type is the raw number handed to VXTabType::tabTypeWithValue, and the alignment character is
// passed on for every stop, whatever its type.
struct TabStop {
    int32_t type;
    double position;
    char16_t alignment = u'.';
};

// The defaults describe a left-to-right paragraph with no tabs and no hyphenation. The zone, the
// limit and the three minimum lengths take effect only when a dictionary is named.
struct ParagraphSpec {
    bool rtl = false;
    int32_t alignment = VXParagraphAlignmentStart;
    double startMargin = 0, endMargin = 0, indent = 0;
    std::vector<TabStop> tabs;
    const char* hyphenationDictionary = nullptr;   // none: not hyphenated
    double hyphenationZone = 0;
    int64_t hyphenationLimit = 0;                   // 0: as the dictionary says
    int64_t minWordLength = 0, minBefore = 0, minAfter = 0;   // all 0: as the dictionary says
    double fontSize = 12;
    bool kashida = false;   // Arabic and Syriac words may be stretched by justification
    double whitespaceCompressionLimit = -1;   // percent; -1: as the style says
    double spaceAfter = 0;
    const char* fontFamily = "DejaVu Sans";
    const char* fontFace = "Book";
};

inline pf::Ref<VXTabGroup> tabGroup(const std::vector<TabStop>& stops)
{
    auto tabs = pf::MutableArray::create();
    // Identifications run 1, 2, 3 in list order, which keeps them distinct inside the group.
    uint64_t id = 1;
    for (const TabStop& t : stops)
        tabs->addObject(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
            VXTabType::tabTypeWithValue(t.type), t.position, t.alignment, VXTabLeaderType::tabLeaderTypeWithValue(0), id++));
    return VXTabGroup::initWithTabs(tabs.get());
}

// Settings go to two places: alignment, margins, tabs, space below and the hyphenation switch are
// set on the paragraph style, while direction, compression limit and the finer hyphenation values
// are entered directly in the dictionary beside the styles.
inline pf::Ref<pf::Dictionary> paragraphAttributes(const ParagraphSpec& spec)
{
    auto style = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body"));
    style->setAttributeForKey(VXParagraphAlignment::alignmentWithValue(spec.alignment), xml_alignment);
    style->setAttributeForKey(VXParagraphMargins::marginsWithStartEndIndent(spec.startMargin, spec.endMargin, spec.indent).get(),
                              xml_margins);
    // Set even for an empty list, so the style then carries a group without tabs instead of no
    // value of its own.
    style->setAttributeForKey(tabGroup(spec.tabs).get(), xml_tab_stops);
    style->setAttributeForKey(VXFloat::floatWithNumber(spec.spaceAfter).get(), xml_space_below);
    auto d = pf::MutableDictionary::create();
    // Zero is a real limit and is written; only a negative value leaves the key out.
    if (spec.whitespaceCompressionLimit >= 0)
        d->setObjectForKey(pf::Ref<pf::Object>(VXFloat::floatWithNumber(spec.whitespaceCompressionLimit)),
                           xml_whitespace_compression_limit);
    if (spec.hyphenationDictionary) {
        style->setAttributeForKey(VXBool::yes(), xml_hyphenate);
        style->setAttributeForKey(pf::str(spec.hyphenationDictionary).get(), xml_hyphenation_dictionary_name);
        d->setObjectForKey(pf::Ref<pf::Object>(VXFloat::floatWithNumber(spec.hyphenationZone)), xml_hyphenation_zone);
        // A zero limit leaves the key out instead of storing 0.
        if (spec.hyphenationLimit)
            d->setObjectForKey(pf::Ref<pf::Object>(pf::num(spec.hyphenationLimit)), xml_hyphenation_limit);
        // One nonzero minimum switches custom values on for all three. With minBefore = 3 alone,
        // the dictionary gets 0 for the word length, 3 before the hyphen and 0 after it.
        if (spec.minWordLength || spec.minBefore || spec.minAfter) {
            d->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), xml_use_custom_min_values);
            d->setObjectForKey(pf::Ref<pf::Object>(pf::num(spec.minWordLength)), xml_custom_min_word_length);
            d->setObjectForKey(pf::Ref<pf::Object>(pf::num(spec.minBefore)), xml_custom_min_before_hyphen);
            d->setObjectForKey(pf::Ref<pf::Object>(pf::num(spec.minAfter)), xml_custom_min_after_hyphen);
        }
    }
    d->setObjectForKey(pf::Ref<pf::Object>(spec.rtl ? VXParagraphDirection::rightToLeft() : VXParagraphDirection::leftToRight()),
                       xml_direction);
    d->setObjectForKey(pf::Ref<pf::Object>(style), xml_paragraph_style);
    auto character = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(QString::fromUtf8(spec.fontFamily),
                                                                         QString::fromUtf8(spec.fontFace), spec.fontSize, VXColor::colorWithWhite(0).get());
    if (spec.kashida)
        character->setAttributeForKeyInVariation(VXBool::yes(), kCharacterKashidaKey, 0);
    d->setObjectForKey(pf::Ref<pf::Object>(character), kCharacterStyleKey);
    return d;
}

// One paragraph (its text ended with a paragraph break), shaped.
struct Paragraph {
    // Includes the closing paragraph break, so its length is one more than the text given to
    // makeParagraph.
    pf::Ref<pf::AttributedString> text;
    pf::Ref<VXEffectiveParagraphAttributes> attributes;
    GlyphArray glyphs{GG_Alloc()};
};

// The appended break means that even an empty string yields one character to set; "abc" gives a
// paragraph of 4 characters.
inline std::unique_ptr<Paragraph> makeParagraph(const QString& text, const ParagraphSpec& spec = {})
{
    auto p = std::make_unique<Paragraph>();
    auto attributes = paragraphAttributes(spec);
    p->text = pf::AttributedString::create(text + QChar(u'\r'), attributes);
    p->attributes = VXEffectiveParagraphAttributes::initWithTextAttributesAutotitleConfiguration(attributes.get(), nullptr);
    NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
        VXParagraphGlyphsRequest{.string = p->text.get(),
                                 .direction = spec.rtl ? 3 : 0,
                                 .glyphs = p->glyphs.get()});
    // setParagraph looks up glyphs by character offset, so the cached mapping has to be dropped
    // once the glyphs have been generated.
    GG_ResetCharacterToGlyphOffsetCache(p->glyphs.get());
    return p;
}

// One set line: its characters, its glyphs as the setter holds them, and
// the setter's measures.
struct SetLine {
    // Lines are contiguous: each start is the previous start plus the previous length.
    uint64_t start = 0;        // first character, from the paragraph's start
    uint64_t length = 0;       // characters
    // A copy, because the setter goes on to its next line while earlier lines are still kept.
    std::vector<VXGGGlyph> glyphs;
    double advance = 0;
    double startMargin = 0;
    bool softHyphen = false;
    bool lessThanOneWord = false;
    uint8_t hyphenationLimitIndex = 0;
};

// Feeds the paragraph into the setter as the line provider does, without
// wrap segments; hyphenation is driven through the paragraph's hyphenator
// (when it has one). A line that took no character stops the setting (the
// caller sees fewer characters than the paragraph has).
inline std::vector<SetLine> setParagraph(VXLineSetter* setter, const Paragraph& p, double frameWidth,
                                         void (*finish)(VXLineSetter*, bool endsParagraph) = nullptr)
{
    VXGlyphGenerator* gg = p.glyphs.get();
    const uint64_t characters = p.text->length();
    // May be null, in which case a refused glyph simply ends the line.
    VXHyphenator* hyphenator = p.attributes->hyphenator();
    setter->setFrameWidth(frameWidth);
    setter->startNewParagraphGlyphAttributesMayContainAnnotations(p.attributes.get(), gg->runs, false);
    std::vector<SetLine> lines;
    uint64_t offset = 0;
    // Each line's limit index is passed to the start of the next line and also decides below
    // whether that line may be hyphenated.
    uint8_t previousLimitIndex = 0;
    while (offset < characters) {
        // The first line was already opened by the call that started the paragraph; only later
        // lines are opened here.
        if (offset > 0)
            setter->startNewLinePreviousHyphenationLimitIndex(setter->nextStartMargin(), previousLimitIndex);
        setter->setIsSegmented(false);
        pf::Ref<VXHyphenationResult> hyphenation;
        // Glyph offset just past the glyph after which a hyphen may come, or the no-more value
        // while no word is being hyphenated.
        uint64_t pendingPoint = VXHyphenationNoMoreOffsets;
        for (uint64_t g = GG_CharacterToGlyphOffset(gg, offset); g < gg->count; ++g) {
            const VXGGGlyph& glyph = gg->glyphs[g];
            // The test for an empty line lets a glyph with a forced break open its own line.
            // Without it that line would take no characters and setting would stop there.
            if (glyph.fForceBreakBefore && !setter->isEmpty())
                break;
            if (setter->pushGlyph(glyph)) {
                if (setter->segmentDone())
                    break;
                // With a pending point of 12, the point is offered right after glyph 11 has been
                // accepted.
                if (hyphenation && g + 1 == pendingPoint) {
                    if (!setter->pushHyphenationPoint())
                        break;
                    pendingPoint = hyphenation->nextHyphenGlyphOffset();
                    // The word has no further points, so the hyphen last accepted is made real and
                    // the line ends there.
                    if (pendingPoint == VXHyphenationNoMoreOffsets) {
                        setter->realiseLastHyphen();
                        break;
                    }
                }
                continue;
            }
            // Reached when the setter refuses a glyph. A line gets one hyphenation attempt at
            // most: if a word is already being hyphenated, a second refusal ends the line.
            if (!hyphenator || hyphenation || setter->isTerminatedBySoftHyphen())
                break;
            // Not even one word fits, so the word at the line's start is hyphenated with the
            // must-try flag set, and the zone and limit tests below are bypassed.
            if (setter->lessThenOneWordFitted()) {
                auto fromStart = hyphenator->newHyphenationWithLineBreakOffsetStringParagraphGlyphsParagraphOffsetMustTry(
                    offset, p.text->string(), gg, 0, true);
                if (fromStart)
                    setter->tryToHyphenateFromLineStartLineStartGlyphOffset(fromStart.get(), GG_CharacterToGlyphOffset(gg, offset));
                break;
            }
            // Both comparisons are strict. With a zone of 36, a horizontal limit of 36 gives no
            // hyphenation and 37 does; with a limit of 2, a previous index of 1 passes and 2 does
            // not.
            if (!(setter->horizontalLimit() > hyphenator->hyphenationZone() && previousLimitIndex < hyphenator->hyphenationLimit()))
                break;
            // The line is a single segment, so the segment's count is measured from the line's
            // start: offset 100 with 42 characters puts the word at 142.
            const uint64_t wordStart = offset + setter->segmentCharacterCount();
            hyphenation = hyphenator->newHyphenationWithLineBreakOffsetStringParagraphGlyphsParagraphOffsetMustTry(
                wordStart, p.text->string(), gg, 0, false);
            pendingPoint = hyphenation ? hyphenation->nextHyphenGlyphOffset() : VXHyphenationNoMoreOffsets;
            if (pendingPoint == VXHyphenationNoMoreOffsets)
                break;
            // The mode must be entered before the word's glyphs are pushed again, this time with
            // its hyphenation points offered between them.
            setter->enterHyphenationMode(hyphenation->isHebrew());
            g = GG_CharacterToGlyphOffset(gg, wordStart) - 1;   // the loop steps to the word's first glyph
        }
        // Worked out before the callback runs, since the callback receives it.
        const bool endsParagraph = offset + setter->characterCount() >= characters;
        if (finish)
            finish(setter, endsParagraph);
        // Read only after the callback, so that whatever it does to the line shows in the recorded
        // glyphs and measures.
        SetLine line;
        line.start = offset;
        line.length = setter->characterCount();
        const VXGlyphGenerator* set = setter->lineGlyphs();
        line.glyphs.assign(set->glyphs, set->glyphs + set->count);
        line.advance = setter->lineAdvance();
        line.startMargin = setter->startMargin();
        line.softHyphen = setter->isTerminatedBySoftHyphen();
        line.lessThanOneWord = setter->lessThenOneWordFitted();
        line.hyphenationLimitIndex = setter->hyphenationLimitIndex();
        previousLimitIndex = line.hyphenationLimitIndex;
        lines.push_back(std::move(line));
        // The empty line is already in the result when the loop stops. Going on would leave the
        // offset unchanged and repeat forever.
        if (lines.back().length == 0)
            break;
        offset += lines.back().length;
    }
    return lines;
}

// The text of a set line as its glyphs' characters (hyphens included).
inline QString lineCharacters(const SetLine& line)
{
    QString s;
    // Only a glyph that is both inside a cluster and without a character is skipped; the first
    // glyph of a cluster is always written.
    for (const VXGGGlyph& g : line.glyphs)
        if (g.fOffsetInsideCluster == 0 || g.fGlyphUnicode != 0)
            s += QString::fromUcs4(reinterpret_cast<const char32_t*>(&g.fGlyphUnicode), 1);
    return s;
}

// The paragraphs of the book the benchmarks use (the tool named by
// TARSIN_MAKE_BOOK, by default /work/shared/tools/make_book.py), chapter
// titles and notes included; where the tool is missing, paragraphs of the
// same kind made here.
inline bool isRightToLeft(const QString& text)
{
    // The first character with a deciding direction code settles the answer and other codes are
    // passed over. A text with none of them, the empty one included, counts as not right-to-left.
    for (QChar c : text) {
        const int32_t d = VXUDBGetCharacaterDirection(c.unicode());
        if (d == 0)
            return false;
        if (d == 3 || d == 4 || d == 19)
            return true;
    }
    return false;
}

// Paragraphs like the book's when its tool is not at hand: phrases of 4 to
// 14 words in one of the three languages, 60 to 140 words.
inline std::vector<QString> madeParagraphs(size_t count)
{
    const QStringList en = QStringLiteral("the of and to in is that for it as with was on be by this are or his from "
                                          "document chapter manuscript footnote reference translation commentary edition")
                               .split(' ');
    const QStringList he = QStringLiteral("בראשית ברא אלהים את השמים ואת הארץ והארץ היתה תהו ובהו וחשך על פני תהום ספר "
                                          "פרק מאמר הערה תרגום פירוש מהדורה כרך שלום עולם")
                               .split(' ');
    const QStringList ar = QStringLiteral("في البدء خلق الله السماوات والأرض وكانت الأرض خربة وخالية كتاب فصل "
                                          "مقالة حاشية ترجمة شرح طبعة مجلد سلام")
                               .split(' ');
    // The fixed seed repeats the same paragraphs from run to run with the same standard library;
    // the distribution's results may differ between libraries.
    std::mt19937 random(17);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<QString> paragraphs;
    while (paragraphs.size() < count) {
        QStringList phrases;
        // The target is checked between phrases and a phrase is never cut, so a paragraph can pass
        // it: 139 words against a target of 140, plus a phrase of 14, makes 153.
        for (int words = 0, target = pick(60, 140); words < target;) {
            // Of the values 0 to 99, 0–34 choose Hebrew, 35–59 Arabic and 60–99 English, so 35, 25
            // and 40 percent of phrases.
            const int r = pick(0, 99), n = pick(4, 14);
            const QStringList& from = r < 35 ? he : r < 60 ? ar : en;
            QStringList phrase;
            for (int k = 0; k < n; ++k)
                phrase << from[pick(0, int(from.size()) - 1)];
            phrases << phrase.join(' ');
            words += n;
        }
        paragraphs.push_back(phrases.join(QStringLiteral(". ")) + '.');
    }
    return paragraphs;
}

inline std::vector<QString> bookParagraphs(size_t count, bool* fromTool)
{
    // A variable that is set but empty counts as unset.
    const QByteArray tool = qEnvironmentVariableIsEmpty("TARSIN_MAKE_BOOK") ? QByteArray("/work/shared/tools/make_book.py")
                                                                            : qgetenv("TARSIN_MAKE_BOOK");
    std::vector<QString> paragraphs;
    QProcess process;
    process.start(QStringLiteral("python3"), {QString::fromUtf8(tool), QStringLiteral("600"), QStringLiteral("--json")});
    // Waits up to two minutes. A tool that cannot start, runs too long, crashes or returns a
    // nonzero code leaves the list empty.
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        // Output that is not valid JSON gives an empty object, hence no chapters and no
        // paragraphs.
        const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        for (const QJsonValue& chapter : root[QStringLiteral("chapters")].toArray()) {
            paragraphs.push_back(chapter[QStringLiteral("title")].toString());
            for (const QJsonValue& block : chapter[QStringLiteral("blocks")].toArray()) {
                // A block can give two paragraphs, its text first and then its note; a block with
                // neither gives none.
                if (block[QStringLiteral("p")].isString())
                    paragraphs.push_back(block[QStringLiteral("p")].toString());
                if (block[QStringLiteral("note")].isString())
                    paragraphs.push_back(block[QStringLiteral("note")].toString());
            }
        }
    }
    *fromTool = paragraphs.size() >= count;
    // Too few paragraphs from the tool are dropped entirely, so a result never mixes book text
    // with made text. The flag is written in both cases and its pointer must not be null.
    if (!*fromTool)
        return madeParagraphs(count);
    // Keeps the first paragraphs in book order, so the result has exactly the requested count.
    paragraphs.resize(count);
    return paragraphs;
}

} // namespace linetest
