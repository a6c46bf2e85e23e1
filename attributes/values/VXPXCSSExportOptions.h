#pragma once
// What a book's web pages look like when a document is exported as EPUB:
// the book's direction, whether font families are named, the size font
// sizes are relative to, the format and resolution of rendered pictures,
// how references and their page numbers read, whether story points and
// markers show, and the headings of the contents and note sections. The
// document's EPUB setup keeps one; the setup sheet changes a mutable copy.

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXPXCSSMutableExportOptions;
class VXXMLDecoder;
class VXXMLObjectBuilding;

// The resolution pictures are rendered at when none is stored.
inline constexpr uint64_t VXPXCSSDefaultImageResolution = 300;

class VXPXCSSExportOptions : public pf::Object, public VXXMLCoding {
public:
    // New options hold zeros and nothing; options read from a document hold
    // the defaults of what the archive lacks.
    struct Values {
        pf::Ref<VXParagraphDirection> documentDirection;
        bool exportFontFamilyNames = false;
        double referenceFontSize = 0;   // points; above 0, sizes are written in em of it
        pf::Ref<VXPXCSSExportImageFormatType> exportImageFormat;
        uint64_t exportImageResolution = 0;   // dots per inch
        bool suppressLinkDecorationsForReferences = false;
        QString placeholderTextForPageNumberReferences;
        bool expandStoryPointsInline = false;
        bool exportMarkers = false;
        QString tocHeadingText;
        QString tocHeadingParagraphStyle;       // paragraph style names
        QString tagFlowHeadingParagraphStyle;
        QString noteSectionHeadingParagraphStyle;
    };

    explicit VXPXCSSExportOptions(Values values) : values_(std::move(values)) {}
    static pf::Ref<VXPXCSSExportOptions> optionsWithValues(Values values)
    {
        return pf::make<VXPXCSSExportOptions>(std::move(values));
    }
    pf::Ref<VXPXCSSMutableExportOptions> mutableCopy() const;

    const Values& values() const { return values_; }
    VXParagraphDirection* documentDirection() const { return values_.documentDirection.get(); }
    bool exportFontFamilyNames() const { return values_.exportFontFamilyNames; }
    double referenceFontSize() const { return values_.referenceFontSize; }
    VXPXCSSExportImageFormatType* exportImageFormat() const { return values_.exportImageFormat.get(); }
    uint64_t exportImageResolution() const { return values_.exportImageResolution; }
    bool suppressLinkDecorationsForReferences() const { return values_.suppressLinkDecorationsForReferences; }
    const QString& placeholderTextForPageNumberReferences() const { return values_.placeholderTextForPageNumberReferences; }
    bool expandStoryPointsInline() const { return values_.expandStoryPointsInline; }
    bool exportMarkers() const { return values_.exportMarkers; }
    const QString& tocHeadingText() const { return values_.tocHeadingText; }
    const QString& tocHeadingParagraphStyle() const { return values_.tocHeadingParagraphStyle; }
    const QString& tagFlowHeadingParagraphStyle() const { return values_.tagFlowHeadingParagraphStyle; }
    const QString& noteSectionHeadingParagraphStyle() const { return values_.noteSectionHeadingParagraphStyle; }

    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXPXCSSExportOptions"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

protected:
    Values values_;
};

class VXPXCSSMutableExportOptions : public VXPXCSSExportOptions {
public:
    using VXPXCSSExportOptions::VXPXCSSExportOptions;

    void setDocumentDirection(VXParagraphDirection* direction) { values_.documentDirection = pf::Ref<VXParagraphDirection>(direction); }
    void setExportFontFamilyNames(bool on) { values_.exportFontFamilyNames = on; }
    void setReferenceFontSize(double points) { values_.referenceFontSize = points; }
    void setExportImageFormat(VXPXCSSExportImageFormatType* format)
    {
        values_.exportImageFormat = pf::Ref<VXPXCSSExportImageFormatType>(format);
    }
    void setExportImageResolution(uint64_t dpi) { values_.exportImageResolution = dpi; }
    void setSuppressLinkDecorationsForReferences(bool on) { values_.suppressLinkDecorationsForReferences = on; }
    void setPlaceholderTextForPageNumberReferences(const QString& text) { values_.placeholderTextForPageNumberReferences = text; }
    void setExpandStoryPointsInline(bool on) { values_.expandStoryPointsInline = on; }
    void setExportMarkers(bool on) { values_.exportMarkers = on; }
    void setTocHeadingText(const QString& text) { values_.tocHeadingText = text; }
    void setTocHeadingParagraphStyle(const QString& name) { values_.tocHeadingParagraphStyle = name; }
    void setTagFlowHeadingParagraphStyle(const QString& name) { values_.tagFlowHeadingParagraphStyle = name; }
    void setNoteSectionHeadingParagraphStyle(const QString& name) { values_.noteSectionHeadingParagraphStyle = name; }

    const char* className() const override { return "VXPXCSSMutableExportOptions"; }
};
