// Reads arbitrary bytes as an archive whose root holds one main text "t"
// (read as the text XML target reads it) and makes the glyphs of every
// paragraph, in the direction and story-point mode the first byte chooses,
// with element glyphers and a variable provider standing in for the layers
// above. Each paragraph's glyphs must stand for exactly its characters, and
// the walk must reach the end of the text. The paragraph shaped again in
// stretches as short as its seams allow must give the same glyphs.

#include "preview/startup/VXPreviewStartUp.h"
#include "fuzz/OutsideLeaks.h"
#include "document/flow/VXTextVariableProvider.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "document/format/VXTarsinXMLStringCoding.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "structures/notes/VXNote.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "paragraph/chunks/VXInlineAccessString.h"
#include "paragraph/generation/VXParagraphGlyphs.h"
#include "paragraph/generation/VXParagraphStretches.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"
#include "paragraph/shaping/VXMeasuredGlypher.h"
#include "unicode/database/VXUDB.h"

#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"

#include <QByteArray>

#include <cstdlib>

namespace {

// Gives VXNote a concrete class, so that a text holding notes can be read. The factory set in
// programReady makes these, and vxStringWrapper gives null because no layer above wraps the note's
// text.
class FuzzParagraphNote : public VXNote {
public:
    FuzzParagraphNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
        : VXNote(text, stream, runtimeID)
    {
    }
    VXString* vxStringWrapper() override { return nullptr; }
};

// Every character maps to glyph 1 with width 0.5, and the metrics are fixed. Shaping the same
// element twice therefore gives equal glyphs, which the comparison of whole and stretched
// paragraphs relies on.
class FuzzElementGlypher final : public VXMeasuredGlypher {
public:
    const VXFontMetrics& metrics() override { return metrics_; }
    uint16_t getGlyphID(uint32_t) override { return 1; }
    uint32_t glypherFlags(uint32_t* script) override
    {
        // The script pointer is optional, so it is written only when the caller passes one.
        if (script)
            *script = 0;
        return 0;
    }
    bool isScaleable() override { return true; }
    double getGlyphWidth(uint16_t) override { return 0.5; }

private:
    VXFontMetrics metrics_{0.8, 0.2, 0, 0.1, 0.05, 0.5};
};

// Answers each kind of inline element with the same sort of glypher and ignores the element
// itself, so shaping needs no real notes, images or text boxes to measure.
class FuzzGlypherMaker final : public VXInlineGlypherMaker {
public:
    pf::Ref<VXGlypher> stringGlypher(const VXEffectiveCharacterAttributes*, const QString&, int32_t) override { return make(); }
    pf::Ref<VXGlypher> hiddenTextGlypher(const VXFontMetrics&, uint64_t) override { return make(); }
    pf::Ref<VXGlypher> bookmarkGlypher(VXBookmark*, const VXFontMetrics&, int32_t, pf::Object*) override { return make(); }
    pf::Ref<VXGlypher> indexMarkGlypher(VXIndexMark*, const VXFontMetrics&) override { return make(); }
    pf::Ref<VXGlypher> wrapableObjectGlypher(VXGraphicObject*, const VXFontMetrics&, pf::Object*) override { return make(); }
    pf::Ref<VXGlypher> inlineImageGlypher(VXInlineImage*, pf::Object*) override { return make(); }
    pf::Ref<VXGlypher> textBoxGlypher(VXTextBox*) override { return make(); }

private:
    // Each call makes a new glypher. That does not upset the comparison, since sameShapedGlyphs
    // leaves the glypher out.
    static pf::Ref<VXGlypher> make() { return pf::make<FuzzElementGlypher>(); }
};

// The answers depend on nothing but the index, never on the clock or earlier calls, so a paragraph
// shaped twice sees the same variable texts.
class FuzzVariables final : public VXTextVariableProvider {
public:
    QDateTime creationDate() const override { return QDateTime(QDate(2020, 1, 2), QTime(3, 4)); }
    QDateTime openingDate() const override { return QDateTime(); }
    QString getVariableStringWithIndex(uint64_t index) const override
    {
        // Index 4 gives "variable" and index 5 a null string, so both a variable with text and one
        // without are shaped.
        return index % 2 ? QString() : QStringLiteral("variable");
    }
    uint64_t changeCount() const override { return 0; }
};

// Must stay above programReady, which registers its address: globals of one file are initialised
// in the order they are declared. It has to last as long as glyphers are asked for, hence a
// global.
FuzzGlypherMaker gFuzzGlypherMaker;

// Runs during static initialisation, before the first input, so the format, the note class and the
// glypher maker are in place when readMainText and the shaping need them.
const bool programReady = [] {
    VXPreviewStartUp();
    VXTarsinDocumentFormat::registerShared();
    VXNote::setConcreteSubclass([](const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID) {
        return pf::Ref<VXNote>(pf::make<FuzzParagraphNote>(text, stream, runtimeID));
    });
    VXInlineGlypherMaker::registerMaker(&gFuzzGlypherMaker);
    return true;
}();

// Wraps the bytes as main.xml in a package held in memory and reads it. The result is null when
// the archive does not read, its root is no dictionary, or "t" is absent or not an attributed
// string.
pf::Ref<pf::AttributedString> readMainText(const QByteArray& main)
{
    auto package = pf::FileWrapper::directoryWithFileWrappers(
        {{QStringLiteral("main.xml"), pf::FileWrapper::regularFileWithContents(main)}});
    int64_t delta = 0;
    // Made once; each input reads with a copy of it.
    static const pf::Ref<VXXMLObjectBuilding> reader =
        VXXMLDictionaryBuilder::builderWithElementBuilders({{QStringLiteral("t"), VXTarsinXMLStringDecoder::decoderWithFlags(11)}});
    auto root = VXDocumentFormat::shared().unarchivedRootObject(package.get(), reader->readingCopy(), nullptr, &delta, false, nullptr);
    auto* dictionary = pf::as<pf::Dictionary>(root);
    auto* text = dictionary ? pf::as<pf::AttributedString>(dictionary->objectForKey(QStringLiteral("t"))) : nullptr;
    // The pointer is borrowed from the dictionary, which root holds only until this function
    // returns; the returned Ref keeps the text for the caller.
    return pf::Ref<pf::AttributedString>(text);
}

// The glyphs that a layout reads, glyph for glyph.
bool sameShapedGlyphs(const VXGlyphGenerator* a, const VXGlyphGenerator* b)
{
    // Comes first because the loop indexes both arrays by a's count.
    if (a->count != b->count)
        return false;
    for (uint64_t i = 0; i < a->count; ++i) {
        const VXGGGlyph& x = a->glyphs[i];
        const VXGGGlyph& y = b->glyphs[i];
        // Positions are compared through fInt and scales directly, with no tolerance: a stretch
        // that lands a glyph the least step away counts as different.
        if (x.fGlyphUnicode != y.fGlyphUnicode || x.fGlyphGID != y.fGlyphGID || x.fGlyphOffset != y.fGlyphOffset
            || x.fGlyphX.fInt != y.fGlyphX.fInt || x.fGlyphY.fInt != y.fGlyphY.fInt || x.fGlyphDirLevel != y.fGlyphDirLevel
            || x.fGlyphCharacterCount != y.fGlyphCharacterCount || x.fGlyphCanBreakLineBefore != y.fGlyphCanBreakLineBefore
            || x.fForceBreakBefore != y.fForceBreakBefore || x.fGlyphScale != y.fGlyphScale)
            return false;
    }
    return true;
}

} // namespace

// The first byte is options and the rest is XML. A first byte of "0" (0x30) gives direction 0
// without expansion; "3" (0x33) has both low bits set, giving direction 3 with story points
// expanded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a first byte there are no options to read, and size - 1 below would wrap round.
    if (size < 1)
        return 0;
    const int32_t direction = (data[0] & 1) ? 3 : 0;
    const bool expandStoryPoints = data[0] & 2;
    const pf::Ref<pf::AttributedString> text =
        readMainText(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    if (!text)
        return 0;
    FuzzVariables variables;
    // gg holds the paragraph shaped whole, stretch the piece just shaped, and stretched the pieces
    // joined so far. All three are reused from paragraph to paragraph.
    VXGlyphGenerator* gg = GG_Alloc();
    VXGlyphGenerator* stretch = GG_Alloc();
    VXGlyphGenerator* stretched = GG_Alloc();
    const pf::Ref<VXInlineAccessString> access = VXInlineAccessString::initWithMainString(text->string());
    for (uint64_t offset = 0; offset < text->length();) {
        const uint64_t end = NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
            VXParagraphGlyphsRequest{.string = text.get(),
                                     .offset = offset,
                                     .direction = direction,
                                     .glyphs = gg,
                                     .inlineAccessString = access.get(),
                                     .variableProvider = &variables,
                                     .frameWidth = 400,
                                     .expandStoryPointsInline = expandStoryPoints});
        // The first test also keeps the loop moving and the subtraction from wrapping. For a
        // paragraph from 10 to 25, the glyphs must stand for exactly 15 characters.
        if (end <= offset || end > text->length() || GG_CharacterCount(gg) != end - offset)
            std::abort();
        // Stretches are appended, so the previous paragraph's glyphs must go first.
        GG_RemoveAllGlyphs(stretched);
        // Drops what the whole shaping left in the shared access string. It is cleared once here
        // and not per stretch, as the stretches below ask to keep their inline texts.
        access->clear();
        for (uint64_t at = offset; at < end;) {
            // The last argument must agree with the direction passed to the shaping. The loop ends
            // only if each stretch ends past its start.
            const uint64_t stretchEnd = VXParagraphStretchEnd(text.get(), at, end, 1, direction == 3);
            NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
                VXParagraphGlyphsRequest{.string = text.get(),
                                         .offset = at,
                                         .direction = direction,
                                         .glyphs = stretch,
                                         .inlineAccessString = access.get(),
                                         .variableProvider = &variables,
                                         .frameWidth = 400,
                                         .expandStoryPointsInline = expandStoryPoints,
                                         .end = stretchEnd,
                                         .keepsInlineTexts = true});
            // The first stretch has no seam before it, so the seam is asked about only from the
            // second on.
            GG_AppendStretchGlyphs(stretched, stretch, at > offset && VXParagraphSeamBreaksLine(text.get(), at));
            at = stretchEnd;
        }
        if (!sameShapedGlyphs(gg, stretched))
            std::abort();
        offset = end;
    }
    // Reached also for an empty text, where the loop never runs; the early returns above come
    // before the allocations and have nothing to dispose.
    GG_Dispose(stretch);
    GG_Dispose(stretched);
    GG_Dispose(gg);
    return 0;
}
