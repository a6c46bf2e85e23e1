#pragma once
// A story character or location as a story point's form shows it in a
// field of tokens: its name and the object it stands for (none for a name
// typed but not yet made an element). In the field's text each element is
// one U+F701 character holding it under "custom-inline", drawn as a
// rounded badge with the name; the text ends with the end-of-text mark and
// typed characters stand between or after the badges.

#include "paragraph/shaping/VXMeasuredGlypher.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXNamedElement : public pf::Object {
public:
    VXNamedElement(QString name, pf::Ref<pf::Object> representedObject)
        : name_(std::move(name)), representedObject_(std::move(representedObject))
    {
    }
    static pf::Ref<VXNamedElement> namedElementWithNameRepresentedObject(const QString& name, pf::Ref<pf::Object> object)
    {
        return pf::make<VXNamedElement>(name, std::move(object));
    }

    const QString& name() const { return name_; }
    pf::Object* representedObject() const { return representedObject_.get(); }

    // Whether the string occurs in the name, ignoring case and diacritics.
    bool evaluatePartialNameString(const QString& string) const;

    // Same class, equal names and equal objects (or both none).
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXNamedElement"; }
    QString description() const override { return name_; }

    // What the text's custom inlines give for an element: its badge.
    // Installs itself once; called by the fields that show elements.
    static void registerAsElementGlypher();

private:
    QString name_;
    pf::Ref<pf::Object> representedObject_;
};

// The text of the elements. The index, when given, goes in as an element
// index and comes out as that element's character offset (at most the
// offset of the end of text).
pf::Ref<pf::AttributedString> VXNamedElementTokenString(const pf::Array* elements, uint64_t* index);
// The elements of the badges, in order; typed characters, and a U+F701
// that carries no element (pasted or read from elsewhere), add nothing.
// The offset, when given, goes in as a character offset and comes out as
// the number of elements before it.
pf::Ref<pf::Array> VXNamedElementsInTokenString(const pf::AttributedString* string, uint64_t* offset);
// The first run of typed characters (between badges, the end of text
// left out); (NotFound, 0) when there is none.
pf::Range VXNamedElementTypedRange(const pf::AttributedString* string);

// The badge of one element inside text.
class VXNamedElementRendering : public VXMeasuredGlypher {
public:
    explicit VXNamedElementRendering(pf::Ref<VXNamedElement> element);
    const VXFontMetrics& metrics() override { return metrics_; }
    uint16_t getGlyphID(uint32_t) override;
    uint32_t glypherFlags(uint32_t* defaultScript) override;
    bool isScaleable() override { return true; }
    double getGlyphWidth(uint16_t) override;
    void positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t tracking) override;
    void drawGlyphs(const VXGlyphDrawing& drawing) override;
    const char* className() const override { return "VXNamedElementRendering"; }

private:
    pf::Ref<VXNamedElement> element_;
    VXFontMetrics metrics_;
};
