/*
 * Turns the parser events of a table style into a dictionary with an entry for each setting found.
 * On a start tag the reader hands a known element to a sub-reader, goes on into it as the
 * delegate, or passes it to the dummy reader; on the end tag it stores what the sub-reader made.
 * Which elements count depends on part_, so a tag taken at the style's top level may be ignored
 * inside a conditional part. styleOverBase then layers one such dictionary over another.
 */
#include "docx/import/VXDXITableStyleReader.h"

#include "docx/import/VXDXIParagraphAttributesReader.h"
#include "docx/import/VXDXIRunAttributesReader.h"
#include "docx/import/VXDXISectionAttributesReader.h"
#include "docx/import/VXDXITableReader.h"

#include "docx/conversions/VXDXValueConversions.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <algorithm>

// Defined here, not in the header, because the header only forward-declares the sub-readers its
// Refs hold and their types are complete here.
VXDXITableStyleReader::VXDXITableStyleReader() = default;
VXDXITableStyleReader::~VXDXITableStyleReader() = default;

void VXDXITableStyleReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    read_ = pf::MutableDictionary::create();
    part_.clear();
    parser->setDelegate(this);
}

bool VXDXITableStyleReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                            pf::Dictionary* attributes)
{
    if (name == QLatin1String("w:tblStylePr")) {
        // Any type but firstRow becomes "other", which is neither empty nor "firstRow", so every
        // test on part_ below fails and the content of that part goes to the dummy reader.
        part_ = VXDXIAttribute(attributes, QStringLiteral("w:type")) == QLatin1String("firstRow") ? QStringLiteral("firstRow")
                                                                                                 : QStringLiteral("other");
        return true;
    }
    if (name == QLatin1String("w:basedOn") && part_.isEmpty()) {
        read_->setObjectForKey(pf::str(VXDXIVal(attributes)), kDXITableStyleBasedOnKey);
    } else if (name == QLatin1String("w:pPr") && part_.isEmpty()) {
        if (!paragraphReader_)
            paragraphReader_ = VXDXIParagraphAttributesReader::initAsBaseless();
        paragraphReader_->attachToParserAttributes(parser, attributes);
        return true;
    } else if (name == QLatin1String("w:tblCellMar") && part_.isEmpty()) {
        VXDXIMade(marginsReader_)->attachToParserAttributes(parser, attributes);
        return true;
    } else if ((name == QLatin1String("w:tblPr") && part_.isEmpty()) || (name == QLatin1String("w:tcPr") && part_ == QLatin1String("firstRow"))) {
        // No sub-reader is attached, so this object stays the delegate and the borders or margins
        // inside arrive as start tags of their own.
        return true;   // their borders are read
    } else if ((name == QLatin1String("w:tblBorders") && part_.isEmpty())
               || (name == QLatin1String("w:tcBorders") && part_ == QLatin1String("firstRow"))) {
        VXDXIMade(bordersReader_)->attachToParserAttributes(parser, attributes);
        return true;
    }
    VXDXIMade(dummyReader_)->attachToParser(parser);
    return true;
}

bool VXDXITableStyleReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    VXDXIBuilderContext* context = VXDXIContext(parser);
    if (name == QLatin1String("w:tblStylePr")) {
        part_.clear();
    } else if (name == QLatin1String("w:pPr") && part_.isEmpty() && paragraphReader_) {
        read_->setObjectForKey(paragraphReader_->makeObject(context), kDXITableStyleParagraphKey);
    } else if (name == QLatin1String("w:tblCellMar") && part_.isEmpty() && marginsReader_) {
        read_->setObjectForKey(marginsReader_->makeObject(context), kDXITableStyleCellMarginsKey);
    } else if (name == QLatin1String("w:tblBorders") && part_.isEmpty() && bordersReader_) {
        // One borders reader serves both the table's and the header row's borders, so its result
        // is taken at each end tag, before another element can attach it again.
        read_->setObjectForKey(bordersReader_->makeObject(context), kDXITableStyleBordersKey);
    } else if (name == QLatin1String("w:tcBorders") && part_ == QLatin1String("firstRow") && bordersReader_) {
        read_->setObjectForKey(bordersReader_->makeObject(context), kDXITableStyleHeaderBordersKey);
    }
    return true;
}

pf::Ref<pf::Object> VXDXITableStyleReader::makeObject(VXDXIBuilderContext*)
{
    // Without an earlier attach there is nothing read, and the result is an empty dictionary, not
    // null.
    return read_ ? read_->copy() : pf::Dictionary::create();
}

pf::Ref<pf::Dictionary> VXDXITableStyleReader::styleOverBase(const pf::Dictionary* style, const pf::Dictionary* base)
{
    // With no base the same object comes back, its based-on entry included; with a base, style
    // must not be null.
    if (!base)
        return pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(style));
    pf::Ref<pf::MutableDictionary> merged = base->mutableCopy();
    // These entries are replaced whole: if the base has left and right borders and the style only
    // a left one, the merged borders hold only the left.
    for (const QString& key : {kDXITableStyleBordersKey, kDXITableStyleHeaderBordersKey, kDXITableStyleCellMarginsKey})
        if (pf::Object* own = style->objectForKey(key))
            merged->setObjectForKey(pf::Ref<pf::Object>(own), key);
    if (auto* own = pf::as<pf::Dictionary>(style->objectForKey(kDXITableStyleParagraphKey))) {
        auto* inherited = pf::as<pf::Dictionary>(base->objectForKey(kDXITableStyleParagraphKey));
        pf::Ref<pf::MutableDictionary> paragraph = inherited ? inherited->mutableCopy() : pf::MutableDictionary::create();
        paragraph->addEntriesFromDictionary(own);
        merged->setObjectForKey(paragraph->copy(), kDXITableStyleParagraphKey);
    }
    // The merge began as a copy of the base, so an entry left here would be the base's own parent,
    // not this style's.
    merged->removeObjectForKey(kDXITableStyleBasedOnKey);
    return pf::dynamicCast<pf::Dictionary>(merged->copy());
}

