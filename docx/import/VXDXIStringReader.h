#pragma once
// Block content into one complete text part: paragraphs, tables, content
// controls and, in the body, sections with their page and section
// attributes; completed with the end-of-text character, its fields
// converted and its comments attached. The same reader reads the body,
// notes, headers, footers, comments, text boxes and (as its subclass) table
// cells. Beside it: the readers of the main document's root, of a header or
// footer part, and of one comment.

#include "docx/import/VXDXIBuilderContext.h"
#include "docx/readers/VXDXIGenericReaders.h"
#include "foundation/records/VXSmallRecords.h"

#include "pf/Geometry.h"
#include "pf/MutableAttributedString.h"

#include <vector>

class VXDXIParagraphReader;
class VXDXISectionAttributesReader;
class VXDXITableReader;
class VXPageMarginsAndOrientation;

class VXDXIStringReader : public VXDXIReader {
public:
    VXDXIStringReader();
    ~VXDXIStringReader() override;
    static pf::Ref<VXDXIStringReader> stringReader() { return pf::make<VXDXIStringReader>(); }

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    void clearWithBaseCharacterAttributesBaseParagraphAttributes(const pf::Dictionary* character,
                                                                 const pf::Dictionary* paragraph);
    void setDoSections(bool doSections) { doSections_ = doSections; }
    // Completes the text (once per attach) and gives a copy.
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    // The content read so far, not completed (a content control's).
    pf::MutableAttributedString* outputString() const { return outputString_.get(); }
    pf::Size pageSize() const;
    void terminateSectionWithAttributesReaderContext(VXDXISectionAttributesReader* reader, VXDXIBuilderContext* context);
    // The objects of the range whose offsets count from the page's edges
    // or margins get them as the layout keeps them: from the page's left
    // edge less the section's left margin in their column, and down from
    // the page's top edge.
    void placePageOffsetsInRange(VXDXIBuilderContext* context, pf::Range range, const VXPageMargins& margins,
                                 pf::Size paper);
    // A held place down the page as the distance below its top edge.
    static double offsetBelowPageTop(const VXDXIHeldPageOffset& held, const VXPageMargins& margins, double paperHeight);

    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    const char* className() const override { return "VXDXIStringReader"; }

protected:
    // Whether the markers of this text are only removed (a comment's own).
    virtual bool resolvesComments() const { return true; }

    pf::Ref<pf::MutableAttributedString> outputString_;
    pf::Ref<pf::Dictionary> baseCharacterAttributes_;
    pf::Ref<pf::Dictionary> baseParagraphAttributes_;

private:
    pf::Ref<VXDXIParagraphReader> paragraphReader_;
    pf::Ref<VXDXITableReader> tableReader_;
    bool readingTable_ = false;
    pf::Ref<VXDXISectionAttributesReader> sectionAttributesReader_;
    pf::Ref<VXDXIStringReader> structuredDocumentTagReader_;
    int sdtDepth_ = 0;   // open "w:sdt" elements whose content is read
    int flattenedTables_ = 0;   // open tables past the nesting bound, read as paragraphs
    bool readingTagContent_ = false;
    pf::Ref<VXDXIDummyReader> dummyReader_;
    pf::Ref<pf::Dictionary> lastPageAttributes_;
    bool doSections_ = false;
    bool didFinalizeOutput_ = false;
    uint64_t lastSectionEnd_ = 0;
    uint64_t paragraphStart_ = 0;   // of the paragraph being read
    // Each section's text, paper and margins, so that a section whose paper
    // is not the body's (the document's) keeps its own once the body's is
    // known.
    struct SectionPaper {
        pf::Range range;
        pf::Size paper;
        pf::Ref<VXPageMarginsAndOrientation> margins;
    };
    std::vector<SectionPaper> sectionPapers_;
    void giveSectionsTheirPapers();
};

class VXDXIDocumentReader : public VXDXIReader {
public:
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    pf::AttributedString* documentString() const { return documentString_.get(); }
    pf::Size pageSize() const { return pageSize_; }
    const char* className() const override { return "VXDXIDocumentReader"; }

private:
    bool inDocument_ = false;
    pf::Ref<VXDXIStringReader> stringBuilder_;
    pf::Ref<pf::AttributedString> documentString_;
    pf::Size pageSize_{};
    pf::Ref<VXDXIDummyReader> dummyReader_;
};

class VXDXIHooterReader : public VXDXIReader {
public:
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    pf::AttributedString* hooterString() const { return hooterString_.get(); }
    const char* className() const override { return "VXDXIHooterReader"; }

private:
    pf::Ref<VXDXIStringReader> stringReader_;
    pf::Ref<pf::AttributedString> hooterString_;
    pf::Ref<VXDXIDummyReader> dummyReader_;
};

// One "w:comment" into a comment (`VXAnnotation`) with its author and time.
class VXDXICommentReader : public VXDXIStringReader {
public:
    static pf::Ref<VXDXICommentReader> commentReader() { return pf::make<VXDXICommentReader>(); }
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    const char* className() const override { return "VXDXICommentReader"; }

protected:
    bool resolvesComments() const override { return false; }

private:
    pf::Ref<pf::Dictionary> commentAttributes_;
};
