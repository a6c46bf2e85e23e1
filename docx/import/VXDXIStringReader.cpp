/*
 * Builds an attributed text from the block elements of a WordprocessingML part. A start tag hands
 * the parser to the reader for a paragraph, table or section; paragraph and table readers append
 * to the shared outputString_, and their end tags come back here. Section attributes are laid on
 * afterwards, once the paragraph or body that carries them has ended, so lastSectionEnd_ marks
 * where unstamped text begins. makeObject then completes the text. The document and header/footer
 * readers below drive such a reader and call makeObject at their element's end tag, while the
 * comment reader extends it.
 */
#include "docx/import/VXDXIStringReader.h"

#include "docx/import/VXDXIBuilderContext.h"
#include "docx/import/VXDXIFieldFinishing.h"
#include "docx/import/VXDXIImporter.h"
#include "structures/autotitles/VXImportedHeadings.h"
#include "docx/import/VXDXIParagraphAttributesReader.h"
#include "docx/import/VXDXIParagraphReader.h"
#include "docx/import/VXDXISectionAttributesReader.h"
#include "docx/import/VXDXIRevisions.h"
#include "docx/import/VXDXITableReader.h"

#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXGraphicObject.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "docx/import/VXDXIRunAttributesReader.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include <algorithm>
#include <cmath>
#include <optional>

VXDXIStringReader::VXDXIStringReader() = default;
VXDXIStringReader::~VXDXIStringReader() = default;

void VXDXIStringReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    VXDXIBuilderContext* context = VXDXIContext(parser);
    clearWithBaseCharacterAttributesBaseParagraphAttributes(context ? context->defaultCharacterAttributes().get() : nullptr,
                                                            context ? context->defaultParagraphAttributes().get() : nullptr);
    parser->setDelegate(this);
}

// doSections_ is left as it was, so a caller's setDoSections holds across attaches. The section
// reader must be cleared, or the body section of an earlier text would pass its settings to the
// next.
void VXDXIStringReader::clearWithBaseCharacterAttributesBaseParagraphAttributes(const pf::Dictionary* character,
                                                                               const pf::Dictionary* paragraph)
{
    didFinalizeOutput_ = false;
    lastSectionEnd_ = 0;
    lastPageAttributes_ = nullptr;
    sectionPapers_.clear();
    flattenedTables_ = 0;
    sdtDepth_ = 0;
    readingTable_ = false;
    outputString_ = pf::MutableAttributedString::create();
    baseCharacterAttributes_ = character ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(character)) : nullptr;
    baseParagraphAttributes_ = paragraph ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(paragraph)) : nullptr;
    if (sectionAttributesReader_)
        sectionAttributesReader_->clear();
}

// Gives the paper of the body-level section, not of sections ended inside paragraphs, so it is
// settled once the body has been read.
pf::Size VXDXIStringReader::pageSize() const
{
    return sectionAttributesReader_ ? sectionAttributesReader_->pageSize() : pf::Size{595, 842};
}

bool VXDXIStringReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                        pf::Dictionary*)
{
    VXDXIBuilderContext* context = VXDXIContext(parser);
    if (VXDXIIsName(name, "w:p")) {
        // Noted before the paragraph reader appends anything, so that at the end tag the range
        // from here to the text's length is this paragraph.
        paragraphStart_ = outputString_->length();
        VXDXIMade(paragraphReader_)->attachToParserOutput(parser, outputString_.get());
        paragraphReader_->setBreaksPagesBefore(doSections_);
    } else if (VXDXIIsName(name, "w:tbl")) {
        // A table inside a cell inside a table... is bounded: past the
        // bound, the tables' paragraphs are read as this text's own, in
        // order, and the import says so.
        if (flattenedTables_ == 0 && context && context->enterNestedBlock()) {
            // A nesting level has been entered at this point; readingTable_ makes the end tag give
            // it back through leaveNestedBlock.
            VXDXIMade(tableReader_)->attachToParserOutput(parser, outputString_.get());
            readingTable_ = true;
        } else {
            // The note is made for the outermost flattened table alone: with two such tables open,
            // the counter goes from 0 to 1 with a note, then from 1 to 2 without. Until it is back
            // at 0, inner tables are flattened too and enter no nesting level.
            if (flattenedTables_++ == 0 && context)
                context->noteImportCut(QStringLiteral("tables nested more than %1 deep are read as paragraphs of the cell around them")
                                           .arg(kDXIMaximumBlockNesting));
        }
    } else if (flattenedTables_ > 0 && (VXDXIIsName(name, "w:tr") || VXDXIIsName(name, "w:tc"))) {
        // stays the delegate: the cells' paragraphs come to this reader
    } else if (VXDXIIsName(name, "w:sectPr")) {
        // This is the body's own section. A section that ends earlier is read with its last
        // paragraph's attributes and closed at that paragraph's end tag.
        VXDXIMade(sectionAttributesReader_)->attachToParser(parser);
    } else if (VXDXIIsName(name, "w:sdt")) {
        // Its content is read as this text's own blocks.
        ++sdtDepth_;
    } else if (VXDXIIsName(name, "w:sdtContent") && sdtDepth_ > 0) {
        // stays the delegate: the blocks inside come to this reader
    } else {
        VXDXIMade(dummyReader_)->attachToParser(parser);
    }
    return true;
}

bool VXDXIStringReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    VXDXIBuilderContext* context = VXDXIContext(parser);
    if (VXDXIIsName(name, "w:p") && paragraphReader_) {
        paragraphReader_->finish(context);
        // Headings of the main text (not of its cells, notes or headers).
        const int32_t level = paragraphReader_->paragraphAttributesReader()->outlineLevel();
        if (doSections_ && level >= 0 && context && paragraphStart_ <= outputString_->length())
            static_cast<void>(VXMakeHeadingOfParagraph(outputString_.get(),
                                                       pf::makeRange(paragraphStart_, outputString_->length() - paragraphStart_),
                                                       context->headingStreamForLevel(level)));
        if (doSections_)
            if (VXDXISectionAttributesReader* section = paragraphReader_->paragraphAttributesReader()->sectionAttributesReader())
                terminateSectionWithAttributesReaderContext(section, context);
    } else if (VXDXIIsName(name, "w:tbl") && flattenedTables_ > 0) {
        // While a flattened table is open no table goes to the table reader, so this end tag
        // belongs to a flattened one.
        --flattenedTables_;
    } else if (VXDXIIsName(name, "w:tbl") && readingTable_) {
        readingTable_ = false;
        tableReader_->finish(context);
        if (context)
            context->leaveNestedBlock();
    } else if (VXDXIIsName(name, "w:sdt") && sdtDepth_ > 0) {
        --sdtDepth_;
    }
    return true;
}

// Stamps the text from lastSectionEnd_ to the current end, then moves that mark: with the mark at
// 120 and a length of 200, 80 characters are stamped. A section without text stamps nothing, yet
// its page attributes still become those the next section builds on.
void VXDXIStringReader::terminateSectionWithAttributesReaderContext(VXDXISectionAttributesReader* reader,
                                                                   VXDXIBuilderContext* context)
{
    pf::Ref<pf::Dictionary> pageAttributes;
    const int32_t type = reader->sectionType();
    // For types 1 and 2, a page break just ahead of this section becomes a section break, and the
    // page attributes on that character are used in place of the reader's own. The test for 0
    // keeps the unsigned lastSectionEnd_ - 1 from wrapping in the first section.
    if ((type == 1 || type == 2) && lastSectionEnd_ != 0 && lastSectionEnd_ <= outputString_->length()) {
        const uint64_t breakAt = lastSectionEnd_ - 1;
        if (outputString_->characterAtIndex(breakAt) == QChar(VXPageStyleBreakCharacter)) {
            pf::Ref<pf::Dictionary> attributes(outputString_->attributesAtIndex(breakAt, nullptr));
            outputString_->replaceCharactersInRangeWithString(pf::makeRange(breakAt, 1), QString(QChar(VXSectionBreakCharacter)));
            pf::Ref<pf::Dictionary> extracted = dictionaryByExtractingPageAttributes(attributes.get());
            if (extracted && !extracted->isEmpty())
                pageAttributes = extracted;
        }
    }
    // Also reached for types 1 and 2 when no page break precedes the section or its character
    // carries no page attributes.
    if (!pageAttributes)
        pageAttributes = reader->pageAttributesLastPageAttributes(context, lastPageAttributes_.get());
    const uint64_t length = outputString_->length();
    if (length > lastSectionEnd_) {
        const pf::Range range = pf::makeRange(lastSectionEnd_, length - lastSectionEnd_);
        outputString_->addAttributesRange(pageAttributes.get(), range);
        outputString_->addAttributesRange(reader->sectionAttributes(context).get(), range);
        if (auto* margins = pf::as<VXPageMarginsAndOrientation>(pageAttributes->objectForKey(kMarginsAndOrientationOverride)))
            sectionPapers_.push_back({range, reader->pageSize(), pf::Ref<VXPageMarginsAndOrientation>(margins)});
        // Held offsets are resolved section by section, because the margins and paper they are
        // measured against are those of the section being closed.
        if (context && context->holdsPageOffsets())
            placePageOffsetsInRange(context, range, reader->marginsAndOrientation()->pageMargins(), reader->pageSize());
    }
    lastSectionEnd_ = length;
    lastPageAttributes_ = pageAttributes;
}

void VXDXIStringReader::placePageOffsetsInRange(VXDXIBuilderContext* context, pf::Range range,
                                                 const VXPageMargins& margins, pf::Size paper)
{
    const auto finite = [](double points) { return std::isfinite(points) ? points : 0.0; };
    outputString_->enumerateAttributeInRangeOptionsUsingBlock(
        kInlineElementObjectKey, range, 0, [&](pf::Object* value, pf::Range, bool*) {
            auto* object = pf::as<VXGraphicObject>(value);
            if (!object)
                return;
            const std::optional<VXDXIHeldPageOffset> held = context->takePageOffset(object->runtimeID());
            if (!held)
                return;
            // With a left margin of 72, a place 100 from the page's left edge becomes 28 in the
            // column, and one at 50 becomes 0 instead of a negative offset.
            if (held->rightOfPageLeft)
                object->setColumnOffset(std::max(0.0, *held->rightOfPageLeft - finite(margins.innerOrLeft)));
            if (!held->downWithin.isEmpty())
                object->setOffsetBelowPageTop(offsetBelowPageTop(*held, margins, finite(paper.height)));
        });
}

double VXDXIStringReader::offsetBelowPageTop(const VXDXIHeldPageOffset& held, const VXPageMargins& margins,
                                             double paperHeight)
{
    const auto finite = [](double points) { return std::isfinite(points) ? points : 0.0; };
    const double top = finite(margins.top), bottom = finite(margins.bottom);
    // The band's edges, down from the page's top edge.
    double bandTop = 0, bandBottom = paperHeight;
    // With a paper height of 842 and margins of 72, "margin" gives the band 72 to 770, "topMargin"
    // 0 to 72 and "bottomMargin" 770 to 842; other values keep the whole page, 0 to 842.
    if (held.downWithin == QLatin1String("margin")) {
        bandTop = top;
        bandBottom = paperHeight - bottom;
    } else if (held.downWithin == QLatin1String("topMargin")) {
        bandBottom = top;
    } else if (held.downWithin == QLatin1String("bottomMargin")) {
        bandTop = paperHeight - bottom;
    }
    // An explicit distance wins over an alignment. Otherwise alignedShare divides the room the
    // object leaves free in the band: a share of 0.5 and a height of 100 in the band 72 to 770
    // give 72 + 0.5 * 598 = 371.
    const double below = held.belowBandTop ? bandTop + *held.belowBandTop
                                           : bandTop + held.alignedShare * (bandBottom - bandTop - held.height);
    // NaN is tested for first because the clamp would let it through. Negative results are kept,
    // so an object may start above the page's top edge.
    return std::isfinite(below) ? std::clamp(below, -14400.0, 14400.0) : 0.0;
}

void VXDXIStringReader::giveSectionsTheirPapers()
{
    // The body's section gives the document its paper; a section on other
    // paper keeps it in its margins record (turned or not, the same paper).
    const auto upright = [](pf::Size size) {
        // The shorter side goes first: 842 by 595 and 595 by 842 both become 595 by 842.
        return pf::Size{std::min(size.width, size.height), std::max(size.width, size.height)};
    };
    const pf::Size documentPaper = upright(pageSize());
    for (const SectionPaper& section : sectionPapers_) {
        // A range that reaches past the end of the text is skipped, as there are no characters
        // there to carry the attributes.
        if (upright(section.paper) == documentPaper || pf::maxRange(section.range) > outputString_->length())
            continue;
        auto page = pf::MutableDictionary::create();
        page->setObjectForKey(section.margins->marginsAndOrientationBySettingPaperSize(section.paper), kMarginsAndOrientationOverride);
        outputString_->addAttributesRange(page.get(), section.range);
    }
    sectionPapers_.clear();
}

// The completing steps run once, guarded by didFinalizeOutput_, since a second run would close the
// last section and overwrite the last character again. Later calls just give another copy.
pf::Ref<pf::Object> VXDXIStringReader::makeObject(VXDXIBuilderContext* context)
{
    if (!didFinalizeOutput_) {
        if (doSections_) {
            // VXDXIMade supplies a section reader when the body had no section element, so the
            // text after the last mark still gets page attributes.
            terminateSectionWithAttributesReaderContext(VXDXIMade(sectionAttributesReader_), context);
            // This has to precede the field and comment steps, which can shorten the text and so
            // displace the recorded section ranges.
            giveSectionsTheirPapers();
        }
        if (outputString_->length() > 0) {
            outputString_->replaceCharactersInRangeWithString(pf::makeRange(outputString_->length() - 1, 1),
                                                              QString(QChar(0x0003)));
        } else {
            outputString_->appendStringWithAttributes(QString(QChar(0x0003)), baseCharacterAttributes_);
            if (baseParagraphAttributes_)
                outputString_->addAttributesRange(baseParagraphAttributes_.get(), pf::makeRange(0, 1));
        }
        finalizeFields(outputString_.get(), false);
        // The context is withheld while comments are being read and from readers whose
        // resolvesComments() is false.
        finalizeComments(outputString_.get(), resolvesComments() && context && !context->isReadingComments() ? context : nullptr);
        // The field and comment steps can leave nothing behind, and a finished text must hold at
        // least its end character.
        if (outputString_->length() == 0) {
            outputString_->appendStringWithAttributes(QString(QChar(0x0003)), baseCharacterAttributes_);
            if (baseParagraphAttributes_)
                outputString_->addAttributesRange(baseParagraphAttributes_.get(), pf::makeRange(0, 1));
        }
        didFinalizeOutput_ = true;
        // The room kept for insertions given back where the characters are:
        // the copy then shares them instead of copying the whole text.
        outputString_->squeeze();
    }
    return outputString_->copy();
}

// ---- the main document's root ----

bool VXDXIDocumentReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                          pf::Dictionary* attributes)
{
    if (name == QLatin1String("w:document")) {
        inDocument_ = true;
        return true;
    }
    if (inDocument_ && name == QLatin1String("w:body")) {
        stringBuilder_ = VXDXIStringReader::stringReader();
        // This sets the body apart: it turns on headings, section attributes and the paragraph
        // reader's page breaks before paragraphs.
        stringBuilder_->setDoSections(true);
        stringBuilder_->attachToParserAttributes(parser, attributes);
        return true;
    }
    VXDXIMade(dummyReader_)->attachToParser(parser);
    return true;
}

bool VXDXIDocumentReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    if (name == QLatin1String("w:body") && stringBuilder_) {
        documentString_ = pf::dynamicCast<pf::AttributedString>(stringBuilder_->makeObject(VXDXIContext(parser)));
        pageSize_ = stringBuilder_->pageSize();
    } else if (name == QLatin1String("w:document")) {
        inDocument_ = false;
    }
    return true;
}

// ---- headers and footers ----

bool VXDXIHooterReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                        pf::Dictionary* attributes)
{
    if (name == QLatin1String("w:hdr") || name == QLatin1String("w:ftr")) {
        // Dropped at the start, so that a reader used for several parts does not offer the
        // previous part's text while the next is being read.
        hooterString_ = nullptr;
        // doSections stays at its default of false, so a header or footer gets neither headings
        // nor section attributes.
        VXDXIMade(stringReader_)->attachToParserAttributes(parser, attributes);
        return true;
    }
    VXDXIMade(dummyReader_)->attachToParser(parser);
    return true;
}

bool VXDXIHooterReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    if ((name == QLatin1String("w:hdr") || name == QLatin1String("w:ftr")) && stringReader_)
        hooterString_ = pf::dynamicCast<pf::AttributedString>(stringReader_->makeObject(VXDXIContext(parser)));
    return true;
}

// ---- comments ----

void VXDXICommentReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    // The author and date are asked for in makeObject, after the content has been parsed, so a
    // copy is kept instead of relying on the parser's dictionary to last that long.
    commentAttributes_ = attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : pf::Dictionary::create();
    VXDXIStringReader::attachToParserAttributes(parser, attributes);
}

pf::Ref<pf::Object> VXDXICommentReader::makeObject(VXDXIBuilderContext* context)
{
    auto content = pf::dynamicCast<pf::AttributedString>(VXDXIStringReader::makeObject(context));
    QString author = VXDXIAttribute(commentAttributes_.get(), QStringLiteral("w:author"));
    // Comments with a missing or empty author all share this one author ID.
    if (author.isEmpty())
        author = QStringLiteral("Unknown Author");
    VXChangeAuthor* changeAuthor = context ? context->changeAuthorWithID(author) : nullptr;
    const double timeStamp = VXDXITimeStampOfDate(VXDXIAttribute(commentAttributes_.get(), QStringLiteral("w:date")));
    return VXAnnotation::initWithAuthorTimeStampContent(pf::Ref<VXChangeAuthor>(changeAuthor), timeStamp, content.get());
}
