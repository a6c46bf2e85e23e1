/*
 * Holds and archives the settings of an EPUB export: the book's details, the options of its note
 * streams and its spine, an ordered list of parts. Note options, spine elements and the spine are
 * changed by making new objects, while the setup has open fields and is copied as a whole. Each
 * archived type has an encoder, a decoder and a builder that must agree on their tags, and the
 * setup's builder nests the others. A stored spine is brought up to date against a fresh one by
 * matching elements, merging the matches and then placing the new ones.
 */
#include "attributes/values/VXEPUBSetup.h"

#include "attributes/language/VXTextLanguage.h"
#include "attributes/values/VXImageData.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/strings/VXStringAdditions.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <algorithm>
#include <stdexcept>

namespace {

// These tags are the archive format. Encoder, decoder and builder share each constant, so changing
// its text leaves existing archives with children that are no longer found.
const QString kOptionsStreamName = QStringLiteral("stream-name");
const QString kOptionsSectionHeading = QStringLiteral("note-section-heading");
const QString kOptionsPlacement = QStringLiteral("note-placement");
const QString kElementType = QStringLiteral("type");
const QString kElementInclude = QStringLiteral("include-in-spine");
const QString kElementIdentification = QStringLiteral("identification");
const QString kElementIndex = QStringLiteral("index");
const QString kElementText = QStringLiteral("excerpt");
const QString kSpineElements = QStringLiteral("elements");
const QString kSpineElement = QStringLiteral("element");
const QString kPairStream = QStringLiteral("key");
const QString kPairOptions = QStringLiteral("value");

const QString kSetupTitle = QStringLiteral("document-title");
const QString kSetupAuthor = QStringLiteral("author");
const QString kSetupCategory = QStringLiteral("category");
const QString kSetupUniqueID = QStringLiteral("unique-id");
const QString kSetupProducer = QStringLiteral("producer");
const QString kSetupLanguage = QStringLiteral("language");
const QString kSetupCSSOptions = QStringLiteral("css-export-options");
const QString kSetupNoteOptions = QStringLiteral("note-stream-options");
const QString kSetupNoteOptionsPair = QStringLiteral("pair");
const QString kSetupSpine = QStringLiteral("spine");
const QString kSetupCover = QStringLiteral("cover-image");

QString decodedString(VXXMLDecoder* decoder, const QString& key)
{
    // A missing child gives a null string, not just an empty one. The setup's encoder leaves null
    // strings out, so a detail that was absent stays absent when the setup is written again.
    pf::Object* value = decoder->decodeObjectForKey(key);
    return value ? pf::stringValue(value) : QString();
}

// One note stream's options with the stream's identification, as the
// setup's archive holds them.
class VXPXNoteStreamOptionsArchivedPair : public pf::Object, public VXXMLCoding {
public:
    VXPXNoteStreamOptionsArchivedPair(QString stream, pf::Ref<VXPXNoteStreamOptions> options)
        : stream_(std::move(stream)), options_(std::move(options))
    {
    }
    const QString& stream() const { return stream_; }
    VXPXNoteStreamOptions* options() const { return options_.get(); }
    const char* className() const override { return "VXPXNoteStreamOptionsArchivedPair"; }
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override
    {
        encoder->encodeStringWithTag(stream_, kPairStream);
        encoder->encodeObjectWithTag(options_.get(), kPairOptions);
    }
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
    {
        // The options may come out null here; the pair is still made, and the setup's decoder
        // drops it afterwards.
        auto* options = pf::as<VXPXNoteStreamOptions>(decoder->decodeObjectForKey(kPairOptions));
        return pf::make<VXPXNoteStreamOptionsArchivedPair>(decodedString(decoder, kPairStream),
                                                           pf::Ref<VXPXNoteStreamOptions>(options));
    }
    static const VXXMLClass* xmlClass()
    {
        // The record is built on the first call and keeps one address from then on. It only stores
        // the address of xmlBuilder, so although xmlBuilder calls xmlClass, the two do not call
        // each other without end.
        static const VXXMLClass c{"VXPXNoteStreamOptionsArchivedPair", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr,
                                  nullptr, nullptr};
        return &c;
    }
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder()
    {
        return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
            xmlClass(), {{kPairStream, VXXMLStringBuilder()}, {kPairOptions, VXPXNoteStreamOptions::xmlBuilder()}});
    }

private:
    QString stream_;
    pf::Ref<VXPXNoteStreamOptions> options_;
};

} // namespace

// ---- note stream options ----

VXPXNoteStreamOptions::VXPXNoteStreamOptions(QString streamName, QString noteSectionHeading, VXEPUBNotePlacement* placement)
    : streamName_(std::move(streamName)), noteSectionHeading_(std::move(noteSectionHeading)),
      placement_(placement ? placement : VXEPUBNotePlacement::epubNotePlacementWithValue(0))
{
}

int32_t VXPXNoteStreamOptions::placementValue() const
{
    // Reads a missing placement as 0, the same default that the constructor puts in when it is
    // given none.
    return placement_ ? placement_->value() : 0;
}

pf::Ref<VXPXNoteStreamOptions> VXPXNoteStreamOptions::streamOptionsBySettingStreamName(const QString& name) const
{
    return noteStreamOptions(name, noteSectionHeading_, placement_.get());
}

bool VXPXNoteStreamOptions::isEqual(const pf::Object* other) const
{
    auto* o = dynamic_cast<const VXPXNoteStreamOptions*>(other);
    // Placements are compared by value, so two separate placement objects with the same number
    // count as equal.
    return o && o->streamName_ == streamName_ && o->noteSectionHeading_ == noteSectionHeading_ &&
           o->placementValue() == placementValue();
}

void VXPXNoteStreamOptions::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeStringWithTag(streamName_, kOptionsStreamName);
    encoder->encodeStringWithTag(noteSectionHeading_, kOptionsSectionHeading);
    encoder->encodeObjectWithTag(placement_.get(), kOptionsPlacement);
}

pf::Ref<pf::Object> VXPXNoteStreamOptions::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    auto* placement = pf::as<VXEPUBNotePlacement>(decoder->decodeObjectForKey(kOptionsPlacement));
    return noteStreamOptions(decodedString(decoder, kOptionsStreamName), decodedString(decoder, kOptionsSectionHeading), placement);
}

const VXXMLClass* VXPXNoteStreamOptions::xmlClass()
{
    static const VXXMLClass c{"VXPXNoteStreamOptions", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXPXNoteStreamOptions::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kOptionsStreamName, VXXMLStringBuilder()},
                     {kOptionsSectionHeading, VXXMLStringBuilder()},
                     {kOptionsPlacement, VXEPUBNotePlacement::xmlBuilder()}});
}

// ---- spine elements ----

VXPXSpineElement::VXPXSpineElement(Type type, bool includeInSpine, QString identification, uint64_t index, QString text)
    : type_(type), includeInSpine_(includeInSpine), identification_(std::move(identification)), index_(index),
      text_(std::move(text))
{
}

pf::Ref<VXPXSpineElement> VXPXSpineElement::coverElement()
{
    return pf::make<VXPXSpineElement>(Cover, true, QString(), 0, QString());
}

pf::Ref<VXPXSpineElement> VXPXSpineElement::tocElement()
{
    return pf::make<VXPXSpineElement>(TOC, true, QString(), 0, QString());
}

pf::Ref<VXPXSpineElement> VXPXSpineElement::pageRangeElement(const QString& identification, uint64_t index, const QString& excerpt)
{
    return pf::make<VXPXSpineElement>(PageRange, true, identification, index, excerpt);
}

pf::Ref<VXPXSpineElement> VXPXSpineElement::endnotesUnit(const QString& identification, const QString& streamName)
{
    return pf::make<VXPXSpineElement>(EndnotesUnit, true, identification, 0, streamName);
}

bool VXPXSpineElement::matchesElement(const VXPXSpineElement* other) const
{
    // The type is compared first, and a null argument matches nothing, which lets the spine's
    // lookup pass its argument straight through.
    if (!other || other->type_ != type_)
        return false;
    // Cover and table of contents match on type alone. Page ranges and endnotes units also need
    // the same identification. Inclusion, index and text are left out on purpose of matching: a
    // page range "p1" at index 2 matches "p1" at index 5, though isEqual tells them apart.
    return (type_ != PageRange && type_ != EndnotesUnit) || other->identification_ == identification_;
}

pf::Ref<VXPXSpineElement> VXPXSpineElement::spineElementByMergingWithElement(const VXPXSpineElement* fresh) const
{
    // The fresh element must not be null and must have the same type. An element found through
    // matchesElement meets both conditions.
    if (fresh->type_ != type_)
        throw std::logic_error("element type mismatch");
    switch (type_) {
    // The stored side keeps its inclusion choice and the fresh side supplies position and excerpt:
    // a stored range with index 2 that is left out of the spine, merged with a fresh one at index
    // 5, gets index 5 and is still left out.
    case PageRange: return pf::make<VXPXSpineElement>(type_, includeInSpine_, identification_, fresh->index_, fresh->text_);
    // The text, which holds the stream name for this type, is taken from the fresh element, but
    // the index stays as stored.
    case EndnotesUnit: return pf::make<VXPXSpineElement>(type_, includeInSpine_, identification_, index_, fresh->text_);
    // Cover and table of contents take nothing from the fresh element, so the stored one is shared
    // instead of copied.
    default: return pf::Ref<VXPXSpineElement>(const_cast<VXPXSpineElement*>(this));
    }
}

pf::Ref<VXPXSpineElement> VXPXSpineElement::spineElementBySettingIncludeInSpine(bool include) const
{
    return pf::make<VXPXSpineElement>(type_, include, identification_, index_, text_);
}

QString VXPXSpineElement::spineElementTypeToString(int32_t type)
{
    switch (type) {
    case TOC: return QStringLiteral("toc");
    case PageRange: return QStringLiteral("page-range");
    case EndnotesUnit: return QStringLiteral("endnotes-unit");
    // Cover has no case of its own; it shares this branch with any value outside the enumeration.
    default: return QStringLiteral("cover");
    }
}

VXPXSpineElement::Type VXPXSpineElement::spineElementTypeFromString(const QString& name)
{
    // Searching through the opposite conversion keeps the names in one place. Cover is not tried
    // because it is the fallback: "toc" gives TOC, while "cover", an unknown name and a missing
    // one all give Cover. A new type must be added to this list as well as to the switch, or it
    // reads back as Cover.
    for (Type type : {TOC, PageRange, EndnotesUnit})
        if (spineElementTypeToString(type) == name)
            return type;
    return Cover;
}

bool VXPXSpineElement::isEqual(const pf::Object* other) const
{
    auto* o = dynamic_cast<const VXPXSpineElement*>(other);
    return o && o->type_ == type_ && o->includeInSpine_ == includeInSpine_ && o->identification_ == identification_ &&
           o->index_ == index_ && o->text_ == text_;
}

void VXPXSpineElement::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeStringWithTag(spineElementTypeToString(type_), kElementType);
    encoder->encodeBoolWithTag(includeInSpine_, kElementInclude);
    // For a cover or a table of contents the other three fields carry nothing, as their factories
    // leave them empty or 0, so only type and inclusion are written.
    if (type_ == PageRange || type_ == EndnotesUnit) {
        encoder->encodeStringWithTag(identification_, kElementIdentification);
        encoder->encodeIntegerWithTag(int64_t(index_), kElementIndex);
        encoder->encodeStringWithTag(text_, kElementText);
    }
}

pf::Ref<pf::Object> VXPXSpineElement::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // The archive holds a signed number while the field is unsigned. Negative values are raised to
    // 0 before the cast, since -3 would otherwise become a huge index.
    const int64_t index = decoder->decodeIntegerForKey(kElementIndex);
    return pf::make<VXPXSpineElement>(spineElementTypeFromString(decodedString(decoder, kElementType)),
                                      decoder->decodeBoolForKey(kElementInclude), decodedString(decoder, kElementIdentification),
                                      uint64_t(std::max<int64_t>(index, 0)), decodedString(decoder, kElementText));
}

const VXXMLClass* VXPXSpineElement::xmlClass()
{
    static const VXXMLClass c{"VXPXSpineElement", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXPXSpineElement::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kElementType, VXXMLStringBuilder()},
                     {kElementInclude, VXXMLNumberBuilder()},
                     {kElementIdentification, VXXMLStringBuilder()},
                     {kElementIndex, VXXMLNumberBuilder()},
                     {kElementText, VXXMLStringBuilder()}});
}

// ---- the spine ----

VXPXSpineElement* VXPXSpine::lookupMatchingElement(const VXPXSpineElement* element) const
{
    // The first match in spine order wins. Candidates are dereferenced without a test, so a spine
    // must never hold a null element.
    for (const auto& candidate : elements_)
        if (candidate->matchesElement(element))
            return candidate.get();
    return nullptr;
}

pf::Ref<VXPXSpine> VXPXSpine::spineByUpdatingWithSpine(const VXPXSpine* fresh, uint64_t limitMask) const
{
    // The first pass decides what survives, in stored order. Elements whose type the mask does not
    // cover pass through untouched; covered ones are merged with their match in the fresh spine,
    // or dropped when there is none.
    std::vector<pf::Ref<VXPXSpineElement>> result;
    for (const auto& stored : elements_) {
        if (!VXPXSpineElementTypeInMask(stored->type(), limitMask)) {
            result.push_back(stored);
        } else if (VXPXSpineElement* match = fresh->lookupMatchingElement(stored.get())) {
            result.push_back(stored->spineElementByMergingWithElement(match));
        }
    }
    // Searches the result as it stands at the time of the call, including elements inserted
    // meanwhile. Two new neighbours in the fresh spine therefore stay in order, as the second
    // finds the first already placed.
    const auto indexOfMatch = [&](const VXPXSpineElement* element) -> std::ptrdiff_t {
        for (size_t i = 0; i < result.size(); ++i)
            if (result[i]->matchesElement(element))
                return std::ptrdiff_t(i);
        return -1;
    };
    const auto& freshElements = fresh->elements();
    // The second pass adds what is new, each element behind its predecessor in the fresh spine.
    // With all types covered, stored [cover, B, A, X] and fresh [cover, A, N, B] first give
    // [cover, B, A]; N then follows A at index 2, which makes [cover, B, A, N]. The stored order
    // of A and B is kept.
    for (size_t i = 0; i < freshElements.size(); ++i) {
        const auto& element = freshElements[i];
        // Elements already in the result were merged above. The test also skips a second fresh
        // element that matches one just inserted.
        if (!VXPXSpineElementTypeInMask(element->type(), limitMask) || indexOfMatch(element.get()) >= 0)
            continue;
        // The result is -1 for the first fresh element, and also when the predecessor did not make
        // it into the result. Such an element goes to the front if the mask is 0 and to the end
        // otherwise.
        const std::ptrdiff_t after = i > 0 ? indexOfMatch(freshElements[i - 1].get()) : -1;
        if (after >= 0)
            result.insert(result.begin() + after + 1, element);
        else if (limitMask == 0)
            result.insert(result.begin(), element);
        else
            result.push_back(element);
    }
    return spineWithElements(std::move(result));
}

bool VXPXSpine::isEqual(const pf::Object* other) const
{
    auto* o = dynamic_cast<const VXPXSpine*>(other);
    if (!o || o->elements_.size() != elements_.size())
        return false;
    // Order counts: the same elements in another sequence make a different spine. The sizes are
    // already known to agree, so one index serves both lists.
    for (size_t i = 0; i < elements_.size(); ++i)
        if (!elements_[i]->isEqual(o->elements_[i].get()))
            return false;
    return true;
}

void VXPXSpine::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    auto array = pf::MutableArray::create();
    for (const auto& element : elements_)
        array->addObject(element);
    encoder->encodeArrayWithTagElementTags(array.get(), kSpineElements, kSpineElement);
}

pf::Ref<pf::Object> VXPXSpine::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // A missing array gives an empty spine, and members that are not spine elements are skipped,
    // which keeps null references out of the list.
    std::vector<pf::Ref<VXPXSpineElement>> elements;
    if (auto* array = pf::as<pf::Array>(decoder->decodeObjectForKey(kSpineElements)))
        for (const auto& object : *array)
            if (auto* element = pf::as<VXPXSpineElement>(object.get()))
                elements.emplace_back(element);
    return spineWithElements(std::move(elements));
}

const VXXMLClass* VXPXSpine::xmlClass()
{
    static const VXXMLClass c{"VXPXSpine", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXPXSpine::xmlBuilder()
{
    // The element builder is nested in the array builder, and its tag must be the one the encoder
    // gives to each member.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(),
        {{kSpineElements, VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXPXSpineElement::xmlBuilder(), kSpineElement)}});
}

// ---- the setup ----

VXEPUBSetup::VXEPUBSetup() = default;
VXEPUBSetup::~VXEPUBSetup() = default;

pf::Ref<VXEPUBSetup> VXEPUBSetup::copySetup() const
{
    // The copy is new, but the spine, options, language and image behind its references are shared
    // with the receiver. Replacing a field of the copy leaves the receiver alone; altering a
    // shared object would show in both. A field added to the class has to be added here too, and
    // to the encoder, decoder and builder if it is to be archived.
    auto copy = pf::make<VXEPUBSetup>();
    copy->documentTitle = documentTitle;
    copy->author = author;
    copy->category = category;
    copy->uniqueID = uniqueID;
    copy->producer = producer;
    copy->language = language;
    copy->cssExportOptions = cssExportOptions;
    copy->noteStreamOptionsPairs = noteStreamOptionsPairs;
    copy->spine = spine;
    copy->coverImage = coverImage;
    return copy;
}

const VXPXNoteStreamOptions* VXEPUBSetup::optionsForStream(const QString& streamIdentification) const
{
    // If a stream is listed twice, the first entry answers. The pointer is borrowed from the
    // setup's pair, so the caller must not keep it beyond the life of those options.
    for (const VXPXNoteStreamOptionsPair& pair : noteStreamOptionsPairs)
        if (pair.streamIdentification == streamIdentification)
            return pair.options.get();
    return nullptr;
}

QString VXEPUBSetup::generateUniqueID()
{
    return generateUUID().toLower();
}

void VXEPUBSetup::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Only what is set is written.
    const std::pair<const QString*, const QString*> strings[] = {
        {&documentTitle, &kSetupTitle}, {&author, &kSetupAuthor},     {&category, &kSetupCategory},
        {&uniqueID, &kSetupUniqueID},   {&producer, &kSetupProducer},
    };
    // Null and empty differ here: a QString that was never set is left out, while one set to "" is
    // not null and still writes its element.
    for (const auto& [value, tag] : strings)
        if (!value->isNull())
            encoder->encodeStringWithTag(*value, *tag);
    // Only the identifier is written; the decoder turns it back into a language through the lookup
    // of registered ones.
    if (language)
        encoder->encodeStringWithTag(language->identifier(), kSetupLanguage);
    if (cssExportOptions)
        encoder->encodeObjectWithTag(cssExportOptions.get(), kSetupCSSOptions);
    // Each pair is wrapped in an archivable object just for writing, as the pair kept in the setup
    // is a plain structure. With no pairs, the array element is left out altogether.
    if (!noteStreamOptionsPairs.empty()) {
        auto pairs = pf::MutableArray::create();
        for (const VXPXNoteStreamOptionsPair& pair : noteStreamOptionsPairs)
            pairs->addObject(pf::make<VXPXNoteStreamOptionsArchivedPair>(pair.streamIdentification, pair.options));
        encoder->encodeArrayWithTagElementTags(pairs.get(), kSetupNoteOptions, kSetupNoteOptionsPair);
    }
    if (spine)
        encoder->encodeObjectWithTag(spine.get(), kSetupSpine);
    if (coverImage)
        encoder->encodeObjectWithTag(coverImage.get(), kSetupCover);
}

pf::Ref<pf::Object> VXEPUBSetup::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    auto setup = pf::make<VXEPUBSetup>();
    setup->documentTitle = decodedString(decoder, kSetupTitle);
    setup->author = decodedString(decoder, kSetupAuthor);
    setup->category = decodedString(decoder, kSetupCategory);
    setup->uniqueID = decodedString(decoder, kSetupUniqueID);
    setup->producer = decodedString(decoder, kSetupProducer);
    const QString language = decodedString(decoder, kSetupLanguage);
    // A missing or empty identifier leaves the language unset without trying the lookup.
    if (!language.isEmpty())
        setup->language = pf::Ref<VXTextLanguage>(VXTextLanguage::registeredTextLanguageWithID(language));
    setup->cssExportOptions = pf::Ref<VXPXCSSExportOptions>(pf::as<VXPXCSSExportOptions>(decoder->decodeObjectForKey(kSetupCSSOptions)));
    // Entries of another class and pairs without options are passed over, so a pair read from an
    // archive has options that can be used without a null test.
    if (auto* pairs = pf::as<pf::Array>(decoder->decodeObjectForKey(kSetupNoteOptions)))
        for (const auto& object : *pairs)
            if (auto* pair = pf::as<VXPXNoteStreamOptionsArchivedPair>(object.get()))
                if (pair->options())
                    setup->noteStreamOptionsPairs.push_back({pair->stream(), pf::Ref<VXPXNoteStreamOptions>(pair->options())});
    setup->spine = pf::Ref<VXPXSpine>(pf::as<VXPXSpine>(decoder->decodeObjectForKey(kSetupSpine)));
    setup->coverImage = pf::Ref<VXImageData>(pf::as<VXImageData>(decoder->decodeObjectForKey(kSetupCover)));
    return setup;
}

const VXXMLClass* VXEPUBSetup::xmlClass()
{
    static const VXXMLClass c{"VXEPUBSetup", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXEPUBSetup::xmlBuilder()
{
    // The children are listed with the kind of content the encoder writes, which is why the
    // language has a string builder here and not one of its own class.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kSetupTitle, VXXMLStringBuilder()},
                     {kSetupAuthor, VXXMLStringBuilder()},
                     {kSetupCategory, VXXMLStringBuilder()},
                     {kSetupUniqueID, VXXMLStringBuilder()},
                     {kSetupProducer, VXXMLStringBuilder()},
                     {kSetupLanguage, VXXMLStringBuilder()},
                     {kSetupCSSOptions, VXPXCSSExportOptions::xmlBuilder()},
                     {kSetupNoteOptions, VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(
                                             VXPXNoteStreamOptionsArchivedPair::xmlBuilder(), kSetupNoteOptionsPair)},
                     {kSetupSpine, VXPXSpine::xmlBuilder()},
                     {kSetupCover, VXImageData::xmlBuilder()}});
}

pf::Ref<VXPXSpine> VXPXSpine::spineByMovingElementsAtIndexesToIndex(const std::vector<uint64_t>& indexes,
                                                                   uint64_t target) const
{
    // Gathers the valid indexes once each; those past the end and repeats are ignored, so {3, 0,
    // 3, 9} on five elements becomes {3, 0}.
    std::vector<uint64_t> sorted;
    for (uint64_t index : indexes)
        if (index < elements_.size() && std::find(sorted.begin(), sorted.end(), index) == sorted.end())
            sorted.push_back(index);
    // Sorting is required by the binary search below. The order in which the caller listed the
    // indexes has no effect, as the moved elements keep their order in the spine.
    std::sort(sorted.begin(), sorted.end());
    // The target counts positions before the move, and the size itself means the end; with five
    // elements, 99 becomes 5.
    target = std::min<uint64_t>(target, elements_.size());
    std::vector<pf::Ref<VXPXSpineElement>> moved, kept;
    uint64_t insertAt = target;
    // Splits the spine in two while correcting the insertion point. Moving {0, 3} to 3 in [a, b,
    // c, d, e] gives moved [a, d] and kept [b, c, e]; only a lay before the target, so insertAt
    // drops from 3 to 2 and the result is [b, c, a, d, e].
    for (uint64_t i = 0; i < elements_.size(); ++i) {
        if (std::binary_search(sorted.begin(), sorted.end(), i)) {
            moved.push_back(elements_[i]);
            // Each element taken from before the target shifts the rest down by one. At most
            // target elements lie there, so insertAt cannot fall below 0.
            if (i < target)
                --insertAt;
        } else {
            kept.push_back(elements_[i]);
        }
    }
    // By now insertAt equals the number of kept elements from before the target, so it never
    // exceeds the size of kept.
    kept.insert(kept.begin() + int64_t(insertAt), moved.begin(), moved.end());
    return spineWithElements(std::move(kept));
}

pf::Ref<VXPXSpine> VXPXSpine::spineByReplacingElementAtIndex(uint64_t index, pf::Ref<VXPXSpineElement> element) const
{
    std::vector<pf::Ref<VXPXSpineElement>> elements = elements_;
    // An index past the end or a null element changes nothing, and the caller gets a new spine
    // with the same elements. Refusing null here upholds the rule that a spine holds none.
    if (index < elements.size() && element)
        elements[index] = std::move(element);
    return spineWithElements(std::move(elements));
}
