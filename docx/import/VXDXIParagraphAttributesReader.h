#pragma once
// Paragraph properties ("w:pPr") into paragraph attributes, with the
// paragraph mark's run properties, its list properties ("w:numPr"), tab
// stops and, in the last paragraph of a section, the section's properties.
// A baseless reader (style definitions) uses no document defaults.

#include "docx/import/VXDXIAttributeSharing.h"
#include "docx/readers/VXDXIGenericReaders.h"
#include "pf/Array.h"

#include <optional>

class VXCharacterStyle;

// Where a style definition keeps the numbering instance of its own
// "w:numPr", which paragraphs of the style are numbered by.
inline const QString kDXIStyleNumberingIDKey = QStringLiteral("dxi-numId");
// A paragraph's outline level (0 to 8) while the document is read: its own
// "w:outlineLvl", else its style's; the import makes such paragraphs
// headings and takes the key out of the text.
inline const QString kDXIOutlineLevelKey = QStringLiteral("dxi-outline-level");
// A style's "w:pageBreakBefore" while the styles are read: kept beside the
// style (VXDXIBuilderContext::stylePageBreakBeforeForID), not in it.
inline const QString kDXIPageBreakBeforeKey = QStringLiteral("dxi-page-break-before");
class VXDXIRunAttributesReader;
class VXDXISectionAttributesReader;

// The list properties of one paragraph ("w:numPr"), starting from those of
// the paragraph before it.
class VXDXIListAttributesReader : public VXDXIReader {
public:
    explicit VXDXIListAttributesReader(bool baseless) : baseless_(baseless) {}
    static pf::Ref<VXDXIListAttributesReader> reader(bool baseless) { return pf::make<VXDXIListAttributesReader>(baseless); }
    void attachToParserLastListAttributes(VXXMLParser* parser, const pf::Dictionary* lastListAttributes);
    // No list (an empty dictionary) without a level; else a copy with a
    // list style.
    pf::Ref<pf::Dictionary> listAttributes(VXDXIBuilderContext* context) const;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    // The numbering instance the element named ("w:numId"), else null.
    const QString& numberingID() const { return numberingID_; }
    const char* className() const override { return "VXDXIListAttributesReader"; }

private:
    bool baseless_;
    pf::Ref<pf::MutableDictionary> listAttributes_;
    QString numberingID_;
};

// The stops of one "w:tabs".
class VXDXITabsReader : public VXDXIReader {
public:
    void attachToParser(VXXMLParser* parser);
    pf::Ref<pf::Object> tabGroup() const;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    const char* className() const override { return "VXDXITabsReader"; }

private:
    pf::Ref<pf::MutableArray> tabs_;
};

class VXDXIParagraphAttributesReader : public VXDXIReader {
public:
    explicit VXDXIParagraphAttributesReader(bool baseless = false) : baseless_(baseless) {}
    static pf::Ref<VXDXIParagraphAttributesReader> reader() { return pf::make<VXDXIParagraphAttributesReader>(false); }
    static pf::Ref<VXDXIParagraphAttributesReader> initAsBaseless() { return pf::make<VXDXIParagraphAttributesReader>(true); }

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    void clearWithBaseParagraphAttributesLastListAttributes(const pf::Dictionary* base, const pf::Dictionary* lastList);
    pf::Ref<pf::Dictionary> paragraphAttributes() const;
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext*) override { return paragraphAttributes(); }
    VXCharacterStyle* characterStyle() const { return characterStyle_.get(); }
    void setCharacterStyle(VXCharacterStyle* style);
    // The paragraph mark's character attributes.
    pf::Ref<pf::Dictionary> terminatorAttributes(VXDXIBuilderContext* context) const;
    // The numbering instance of the paragraph's list: its own "w:numId",
    // else its style's; null when it names none (a paragraph that only
    // gives a level continues the list before it).
    QString numberingID() const;
    // The paragraph's outline level (0 to 8), else -1.
    int32_t outlineLevel() const;
    // Whether the paragraph starts a page: its own "w:pageBreakBefore",
    // else its style's.
    bool pageBreakBefore() const { return ownPageBreakBefore_.value_or(stylePageBreakBefore_); }
    // None unless the paragraph held a "w:sectPr".
    VXDXISectionAttributesReader* sectionAttributesReader() const { return sectionReader_.get(); }

    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    const char* className() const override { return "VXDXIParagraphAttributesReader"; }

private:
    // Gives a list item the positions of its own "w:ind".
    void placeListItemAtItsOwnIndent(pf::MutableDictionary* result) const;
    // The paragraph's own set, made from the base on its first change.
    pf::MutableDictionary* ownAttributes();
    bool baseless_;
    std::optional<bool> ownPageBreakBefore_;
    bool stylePageBreakBefore_ = false;
    pf::Ref<pf::Dictionary> base_;
    pf::Ref<pf::MutableDictionary> paragraphAttributes_;
    // Whether the properties held any element: without one, the paragraph's
    // set depends on the base alone, and the one made for that base is
    // given again.
    bool propertiesRead_ = false;
    mutable struct {
        pf::Ref<pf::Dictionary> base;
        pf::Ref<pf::Dictionary> attributes;
    } ofBaseAlone_;
    mutable VXDXIAttributeSharing sharing_;
    pf::Ref<VXCharacterStyle> characterStyle_;
    pf::Ref<VXDXIRunAttributesReader> terminatorReader_;
    bool terminatorRead_ = false;
    pf::Ref<VXDXISectionAttributesReader> sectionReader_;
    pf::Ref<VXDXIAttributesRetainerReader> frameReader_;
    bool frameRead_ = false;
    pf::Ref<VXDXIListAttributesReader> listReader_;
    pf::Ref<VXDXITabsReader> tabsReader_;
    pf::Ref<pf::Dictionary> lastListAttributes_;
    pf::Ref<pf::Dictionary> styleListAttributes_;   // the numbering of "w:pStyle"
    QString styleNumberingID_;                       // and its instance
    bool readOwnList_ = false;
    bool indentRead_ = false;   // the paragraph's own "w:ind"
    // What its "w:ind" gave, in points: the text's start (w:left) and the
    // first line's offset from it (w:firstLine less w:hanging), when given.
    std::optional<double> ownIndentStart_;
    std::optional<double> ownFirstLineOffset_;
    // A tracked change of the properties: what they were, read apart, and
    // the record made of it.
    pf::Ref<VXDXIParagraphAttributesReader> changeReader_;
    pf::Ref<pf::Dictionary> changeAttributes_;
    pf::Ref<pf::Object> paragraphChange_;
    pf::Ref<VXDXIDummyReader> dummyReader_;
};
