#pragma once
// Graphics of a run: a DrawingML "w:drawing" (an inline or anchored picture,
// or a text box shape), the text box of a VML "w:pict", and the choice of an
// "mc:AlternateContent" that needs word-processing shapes. Each gives the
// placeholder text of the object made, or none for what is not imported
// (charts, groups, shapes without text). A picture whose part is missing,
// outside the package or too large reads as a missing image.

#include "docx/import/VXDXIBuilderContext.h"
#include "docx/import/VXDXIStringReader.h"
#include "docx/readers/VXDXIGenericReaders.h"

#include "attributes/values/VXImageData.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"

#include <QStringList>

#include <cstdint>
#include <optional>

class VXDXIDrawingReader : public VXDXIReader {
public:
    static pf::Ref<VXDXIDrawingReader> reader() { return pf::make<VXDXIDrawingReader>(); }
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    const char* className() const override { return "VXDXIDrawingReader"; }

    bool parserFoundCharacters(VXXMLParser* parser, const QString& characters) override;

    struct Crop {
        double top = 0, bottom = 0, leading = 0, trailing = 0;
    };
    // What "wp:anchor" says of its place: the wrap element and its
    // "wrapText", the horizontal alignment or offset (points) and what it
    // is measured from, the vertical offset and what that is measured
    // from, and the distances kept from text left and right.
    struct Anchor {
        QString wrap, wrapText, align, relativeFrom;
        std::optional<double> offset;
        QString verticalRelativeFrom, verticalAlign;
        std::optional<double> verticalOffset;
        double distanceLeft = 0, distanceRight = 0;
    };
    // The offset from its column's left edge that the layout keeps for an
    // anchored object: one measured from the column or the margin; none
    // for an alignment, or for an offset from the page, whose margins are
    // not known while the paragraph is read (its side stands for it).
    static std::optional<double> columnOffsetOfAnchor(const Anchor& anchor);
    // An offset from the page's left edge (or its left margin's, the
    // same), which the section's margins turn into a column offset; none
    // for the others.
    static std::optional<double> pageOffsetOfAnchor(const Anchor& anchor);
    // An offset down from the page's top edge (or its top margin area's,
    // the same); none for the others.
    static std::optional<double> offsetBelowPageTopOfAnchor(const Anchor& anchor);
    // What of the place of an anchored object of the height waits for its
    // section's margins and paper: the offset from the page's left edge,
    // and one down from the top margin or the bottom margin's top edge or
    // an alignment top, centre or bottom in the page or one of its margin
    // bands; none when nothing does.
    static std::optional<VXDXIHeldPageOffset> heldPageOffsetOfAnchor(const Anchor& anchor, double height);
    // How far below the top of its line it starts: an offset down from its
    // paragraph or line; 0 for the others (the object stands at its line).
    static double offsetBelowLineOfAnchor(const Anchor& anchor);
    // The wrap type of the layout's wrapped objects that keeps the anchored
    // object on its side with text where the wrap puts it: square, tight and
    // through wraps have text beside it, the others a band of its own.
    static int32_t wrapAroundTypeOfAnchor(const Anchor& anchor, double width);

private:
    bool inPath(std::initializer_list<const char*> tail) const;
    // The placeholder text of the picture or text box read, or none.
    pf::Ref<pf::AttributedString> makeFramedObject() const;

    QStringList path_;   // open elements below "w:drawing"
    bool inShape_ = false;
    pf::Size frameSize_;
    QString embed_;
    bool hasEmbed_ = false;
    Crop crop_;
    int32_t strokeType_ = 0;
    double strokeWeight_ = 0;
    int32_t wrapAroundType_ = 0;
    bool anchored_ = false;
    Anchor anchor_;
    double extraSpace_ = 1.0;
    QString characters_;   // of the open "wp:align" or "wp:posOffset"
    pf::Ref<VXImageData> imageData_;
    pf::Ref<pf::AttributedString> textBoxContent_;
    pf::Ref<VXDXIStringReader> textBoxReader_;
    bool readingTextBox_ = false;
    pf::Ref<VXDXIDummyReader> dummyReader_;
};

class VXDXIPictReader : public VXDXIReader {
public:
    static pf::Ref<VXDXIPictReader> reader() { return pf::make<VXDXIPictReader>(); }
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    // The number at the start of the text, the unit ignored; the fallback
    // when there is none.
    static double parseMeasurmentStringFallback(const QString& text, double fallback);
    const char* className() const override { return "VXDXIPictReader"; }

private:
    pf::Size frameSize_{100, 100};
    pf::Ref<pf::AttributedString> textBoxContent_;
    pf::Ref<VXDXIStringReader> textBoxReader_;
    pf::Ref<VXDXIDummyReader> dummyReader_;
    bool inTextBox_ = false;
    bool readingTextBox_ = false;
};

class VXDXIAlternateContentReader : public VXDXIReader {
public:
    static pf::Ref<VXDXIAlternateContentReader> reader() { return pf::make<VXDXIAlternateContentReader>(); }
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The drawing's placeholder text of the choice that needs "wps", or none.
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    const char* className() const override { return "VXDXIAlternateContentReader"; }

private:
    pf::Ref<VXDXIDictionaryReader> choiceReader_;
    pf::Ref<VXDXIDrawingReader> drawingReader_;
    bool inChoice_ = false;
    pf::Ref<pf::Object> result_;
    pf::Ref<VXDXIDummyReader> dummyReader_;
};
