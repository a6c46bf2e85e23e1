// Stand-ins for what the layers above glyph generation give it: a glypher
// maker that makes fixed-width element glyphers and remembers what it was
// asked, a variable provider, an autotitle map and a cross-reference map
// that render fixed texts, and a note, a citation and a cross-reference
// item with nothing more than the generator asks of them.
#pragma once

#include "document/flow/VXTextVariableProvider.h"
#include "document/maps/VXAutotitleResolver.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/notes/VXNote.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"
#include "paragraph/generation/VXXReferenceResolver.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"
#include "paragraph/shaping/VXMeasuredGlypher.h"

#include "pf/AttributedString.h"
#include "pf/String.h"

#include <QStringList>

// An element glypher of a fixed width in points.
class FixedWidthGlypher final : public VXMeasuredGlypher {
public:
    // The text identifies the glypher in checks, and the width is given for any glyph asked about.
    FixedWidthGlypher(QString what, double width) : what_(std::move(what)), width_(width) {}
    const VXFontMetrics& metrics() override { return metrics_; }
    uint16_t getGlyphID(uint32_t) override { return 1; }
    uint32_t glypherFlags(uint32_t* script) override
    {
        // Callers may pass no script pointer.
        if (script)
            *script = 0;
        return 0;
    }
    // Keeps the width in points: a glypher of width 10 advances by 10 at scale 12, not 120.
    // Tracking, if set, is still reckoned from the scale.
    bool isScaleable() override { return false; }
    double getGlyphWidth(uint16_t) override { return width_; }
    const QString& what() const { return what_; }

private:
    QString what_;
    double width_;
    VXFontMetrics metrics_{9, 3, 0, 1, 1, 5};
};

// Every request goes through made(), which logs a text and gives the same text to the new glypher.
// A test can therefore check the order of requests in the list, or ask a glyph which request
// produced it. Object, attribute and metrics arguments are never read, so they may be null or
// arbitrary.
class RecordingGlypherMaker final : public VXInlineGlypherMaker {
public:
    pf::Ref<VXGlypher> stringGlypher(const VXEffectiveCharacterAttributes*, const QString& string,
                                     int32_t direction) override
    {
        // Only direction 3 adds the suffix: "abc" is logged as "string:abc:rtl", and with
        // direction 0 as "string:abc".
        return made("string:" + string + (direction == 3 ? ":rtl" : ""), 10);
    }
    pf::Ref<VXGlypher> hiddenTextGlypher(const VXFontMetrics&, uint64_t authorID) override
    {
        return made("hidden:" + QString::number(authorID), 4);
    }
    pf::Ref<VXGlypher> bookmarkGlypher(VXBookmark*, const VXFontMetrics&, int32_t marker, pf::Object*) override
    {
        // Zero width also means no tracking, since positioning adds it only to glyphs with a
        // positive width.
        return made("bookmark:" + QString::number(marker), 0);
    }
    pf::Ref<VXGlypher> indexMarkGlypher(VXIndexMark*, const VXFontMetrics&) override { return made("index", 0); }
    pf::Ref<VXGlypher> wrapableObjectGlypher(VXGraphicObject*, const VXFontMetrics&, pf::Object*) override
    {
        return made("wrapable", 30);
    }
    pf::Ref<VXGlypher> inlineImageGlypher(VXInlineImage*, pf::Object*) override { return made("image", 20); }
    pf::Ref<VXGlypher> textBoxGlypher(VXTextBox*) override { return made("textbox", 40); }

    // Grows in call order, repeats included; nothing here empties it.
    QStringList asked;

private:
    pf::Ref<VXGlypher> made(const QString& what, double width)
    {
        asked << what;
        return pf::make<FixedWidthGlypher>(what, width);
    }
};

// A recording maker active on this thread for the life of the scope.
struct ScopedGlypherMaker {
    // Declared before the scope that points to it: members are destroyed in reverse order, so the
    // maker outlives its activation.
    RecordingGlypherMaker maker;
    VXServiceScope<VXInlineGlypherMaker> active{&maker};
};

inline QString whatOf(const VXGGGlyph& g)
{
    // A null glypher, a font or any other kind fails the cast and gives an empty string, so a
    // glyph that was not replaced can be told from one that was.
    auto* fixed = dynamic_cast<FixedWidthGlypher*>(g.fGlyphGlypher);
    return fixed ? fixed->what() : QString();
}

class TestVariables final : public VXTextVariableProvider {
public:
    // Fixed dates keep rendered texts the same on every run.
    QDateTime creationDate() const override { return QDateTime(QDate(2020, 1, 2), QTime(3, 4)); }
    QDateTime openingDate() const override { return QDateTime(QDate(2021, 5, 6), QTime(7, 8)); }
    QString getVariableStringWithIndex(uint64_t index) const override
    {
        // Index 0 is the only variable with a text; other indices give a null string.
        return index == 0 ? QStringLiteral("Title") : QString();
    }
    uint64_t changeCount() const override { return 0; }
};

// Any resolver will do, not only the document's map (format previews have
// their own).
class TestAutotitleResolver final : public VXAutotitleResolver {
public:
    bool shouldRecalculateLine(pf::Range) override { return false; }
    pf::Ref<pf::AttributedString> stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
        VXAutotitle*, const pf::Dictionary* surrounding, uint64_t, const VXTextVariableProvider*, pf::Range* titleRange,
        pf::Ref<VXAutotitleRenderingInfo>*, char16_t terminateWith) override
    {
        *titleRange = pf::Range{2, 1};
        // The terminator is part of the string, so the result is always four UTF-16 units long.
        // The title range is written without a check and must not be null; the rendering info is
        // left as the caller set it.
        return pf::AttributedString::create(QStringLiteral("1.2") + QChar(terminateWith),
                                            pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(surrounding)));
    }
};

// Derives from both bases because the map hands out plain objects and VXKimboaInfoForTarget casts
// them to the interface.
class TestKimboaItem final : public pf::Object, public VXXRefItemInterface {
public:
    // The pointer is borrowed: it lasts only while this item holds its string.
    pf::Object* kimboaInfo() const override { return info.get(); }
    pf::Ref<pf::String> info = pf::String::make("page 7");
};

// Serves as both the map and the reference resolver, so one object can be passed where either is
// wanted.
class TestXRefMap final : public VXXRefMap, public VXXReferenceResolver {
public:
    pf::Object* xRefItemForKey(const QString& identifier) const override
    {
        // Any other identifier is unknown, which exercises the path where no flow result is found.
        // The map keeps ownership of the item it returns.
        return identifier == "target" ? item.get() : nullptr;
    }
    pf::Ref<pf::AttributedString> generateRenderedStringForReferenceSurroundingAttributes(
        const VXReference*, const pf::Dictionary* surrounding) override
    {
        return pf::AttributedString::create(QStringLiteral("p7"),
                                            pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(surrounding)));
    }
    pf::Ref<TestKimboaItem> item = pf::make<TestKimboaItem>();
};

class ParagraphTestNote final : public VXNote {
public:
    ParagraphTestNote() : VXNote(pf::AttributedString::create(QStringLiteral("note\u0003")).get(), nullptr, 1) {}
    VXString* vxStringWrapper() override { return nullptr; }
};

class TestCitation final : public pf::Object, public VXRenderedInlineInterface {
public:
    explicit TestCitation(QString shown) : shown_(std::move(shown)) {}
    // Builds a new string on each call, with no attributes given.
    pf::Ref<pf::AttributedString> renderedString() const override { return pf::AttributedString::create(shown_); }

private:
    QString shown_;
};
