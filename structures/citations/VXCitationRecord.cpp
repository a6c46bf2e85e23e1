/*
 * Reads the XML of a reference record into a generic document tree, lists the records in it, and
 * writes the tree back with a different list. Size is checked before the parse and nesting during
 * it; a failure gives null and an error in the record error domain. The list sits at a fixed
 * place, the children of the root's first child element, and reading and writing both find it
 * through firstChildElement. Writing copies the three nodes on the way down to the list, so the
 * tree passed in stays as it was.
 */
#include "structures/citations/VXCitationRecord.h"

#include "foundation/xml/VXXMLGenericXMLExtractor.h"
#include "foundation/xml/VXXMLGenericXMLWriter.h"
#include "foundation/xml/VXXMLParserErrors.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Format.h"
#include "pf/String.h"

namespace {

const QString kRecordNumberElement = QStringLiteral("rec-number");

// The generic extractor with a nesting bound of its own.
class VXBoundedRecordExtractor : public VXXMLGenericXMLExtractor {
public:
    // Counts the element before passing it on, so 64 nested elements are accepted and the 65th is
    // refused. The flag records why, since a failed parse alone would look like malformed XML.
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override
    {
        if (++depth_ > VXCitationRecordMaximumDepth) {
            tooDeep_ = true;
            return false;
        }
        return VXXMLGenericXMLExtractor::parserDidStartElementAttributes(parser, name, attributes);
    }
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override
    {
        // Siblings do not add up: three records in a container in a root reach depth 3, not 5.
        --depth_;
        return VXXMLGenericXMLExtractor::parserDidEndElement(parser, name);
    }
    bool tooDeep() const { return tooDeep_; }
    // Zero after a complete parse; a higher value means that elements were left open.
    int64_t depth() const { return depth_; }

private:
    int64_t depth_ = 0;
    bool tooDeep_ = false;
};

pf::Ref<pf::Error> recordError(int32_t code, const QString& reason)
{
    return pf::Error::make(VXCitationRecordErrorDomain, code, reason);
}

// The first child element of an element (text is passed over).
pf::Dictionary* firstChildElement(const pf::Dictionary* element)
{
    // The result points into the tree and owns nothing, so the tree must outlive it.
    if (pf::Array* items = subelements(element))
        for (const auto& item : *items)
            if (auto* child = pf::as<pf::Dictionary>(item))
                return child;
    return nullptr;
}

// A copy of the element with its sub-elements replaced.
pf::Ref<pf::Dictionary> withSubelements(const pf::Dictionary* element, pf::Ref<pf::Object> items)
{
    // Entries under other keys are carried over; only the list of sub-elements is exchanged.
    auto copy = element->mutableCopy();
    copy->setObjectForKey(std::move(items), VXGXESubElements);
    return copy;
}

// A copy of the items with the first element replaced.
pf::Ref<pf::Array> withFirstChildElement(const pf::Array* items, const pf::Ref<pf::Object>& replacement)
{
    auto copy = items->mutableCopy();
    // Must pick the same item as firstChildElement, or the wrong branch would be rewritten. Text
    // before it and later siblings keep their places. The items must not be null; the caller has
    // already found a child among them.
    for (uint64_t i = 0; i < copy->count(); ++i)
        if (pf::as<pf::Dictionary>(copy->objectAtIndex(i))) {
            copy->replaceObjectAtIndexWithObject(i, replacement);
            break;
        }
    return copy;
}

} // namespace

pf::Ref<pf::Dictionary> VXCitationRecordDocument(const QString& xmlRecord, pf::Ref<pf::Error>* error)
{
    // The limit applies to encoded bytes, not characters: two million three-byte characters make
    // 6,000,000 bytes and are refused, while exactly 4,194,304 bytes pass.
    const QByteArray data = xmlRecord.toUtf8();
    if (data.size() > VXCitationRecordMaximumBytes) {
        pf::setError(error, recordError(VXCitationRecordTooLarge,
                                        pf::stringWithFormat("The reference record is too large (%lld bytes; at most %lld).",
                                                             int64_t(data.size()), int64_t(VXCitationRecordMaximumBytes))));
        return nullptr;
    }
    auto extractor = pf::make<VXBoundedRecordExtractor>();
    auto parser = VXXMLParserImp::initWithData(data);
    parser->setDelegate(extractor.get());
    const bool parsed = parser->parse();
    // Tested before the parse result, because a refused element would otherwise be reported as
    // malformed XML.
    if (extractor->tooDeep()) {
        pf::setError(error, recordError(VXCitationRecordTooDeep,
                                        pf::stringWithFormat("The reference record nests elements more than %lld deep.",
                                                             int64_t(VXCitationRecordMaximumDepth))));
        return nullptr;
    }
    // Input that stops inside an element is caught by the depth even if the parser reports
    // success: "<a><b></b>" leaves it at 1.
    if (!parsed || extractor->depth() != 0) {
        // The reader refuses some input (a document type with an internal
        // subset) without a code of its own.
        QString reason = QStringLiteral("Unexpected end of file");
        if (!parsed)
            reason = parser->error() ? parser->error()->localizedDescription() : QStringLiteral("a document type with declarations is not accepted");
        pf::setError(error, recordError(VXCitationRecordMalformed,
                                        pf::stringWithFormat("The reference record is not well-formed XML: %@", reason)));
        return nullptr;
    }
    return extractor->documentDictionary();
}

pf::Ref<pf::Array> VXCitationRecordList(const pf::Dictionary* document)
{
    pf::Dictionary* container = firstChildElement(firstChildElement(document));
    pf::Array* items = subelements(container);
    // A missing container gives null, but a container without elements gives an empty list, so
    // callers can tell the two apart.
    if (!container)
        return nullptr;
    auto records = pf::MutableArray::create();
    if (items)
        for (const auto& item : *items)
            if (pf::as<pf::Dictionary>(item))
                records->addObject(item);
    return records;
}

QString VXCitationRecordWithRecordList(const pf::Dictionary* document, const pf::Array* records)
{
    pf::Dictionary* root = firstChildElement(document);
    pf::Dictionary* container = firstChildElement(root);
    // Without a container there is nowhere to put the list, and the result is a null string.
    if (!container)
        return QString();
    // Rebuilt from the inside out, as each new node has to be in place before its parent is copied
    // around it. Null records write an empty container, and text that stood between the old
    // records is not kept.
    auto newContainer = withSubelements(container, records ? records->copy() : pf::Array::create());
    auto newRoot = withSubelements(root, withFirstChildElement(subelements(root), newContainer));
    auto newDocument = withSubelements(document, withFirstChildElement(subelements(document), newRoot));
    return QString::fromUtf8(VXXMLGenericXMLWriter::xmlDataWithDocumentDictionary(newDocument.get()));
}

QString VXCitationRecordNumber(const pf::Dictionary* record)
{
    pf::Dictionary* number = subelementNamed(record, kRecordNumberElement);
    pf::Array* items = subelements(number);
    return items && items->count() > 0 ? pf::stringValue(items->objectAtIndex(0)) : QString();
}
