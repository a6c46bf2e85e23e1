/*
 * Holds the parts of an autotitle style (stream tree, streams by identification, style-wide
 * attributes), builds the default ten-level style, and compares, copies, rebinds and serializes
 * them. The parts enter through the constructor or the setters, which take copies and turn null
 * into an empty container, so the other methods use them without null checks. In memory the
 * streams are a dictionary; for XML and for rebinding they pass through an array of identification
 * and attributes entries and are turned back afterwards. The XML builders declare which keys can
 * be read, so they have to agree with the encoder and with the keys the default style fills in.
 */
#include "attributes/styles/autotitle/VXAutotitleStyle.h"

#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "foundation/records/VXSmallRecords.h"
#include "attributes/styles/VXStyleRebinding.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"
#include "pf/NotificationCenter.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

// These strings serve both as dictionary keys in memory and as XML tags, on the writing and the
// reading side. Changing one means data stored under the old string is no longer found.
const QString kStreamTree = QStringLiteral("stream-tree");
const QString kStreams = QStringLiteral("streams");
const QString kAttributes = QStringLiteral("attributes");
const QString kStream = QStringLiteral("stream");
const QString kIdentification = QStringLiteral("identification");
const QString kLevel = QStringLiteral("level");
const QString kIsStructure = QStringLiteral("is-structure");
const QString kAutoIndent = QStringLiteral("auto-indent");

// A null array gives an empty one, which lets callers omit a part and still get a usable style.
pf::Ref<pf::Array> copiedArray(const pf::Array* a)
{
    return a ? pf::dynamicCast<pf::Array>(a->copy()) : pf::Array::create();
}

pf::Ref<pf::Dictionary> copiedDictionary(const pf::Dictionary* d)
{
    return d ? pf::dynamicCast<pf::Dictionary>(d->copy()) : pf::Dictionary::create();
}

// The identification of a stream of the older model, "level:index".
QString streamIdentificationWithAutotitleFlowSpec(VXAutotitleFlowSpecs spec)
{
    return pf::stringWithFormat("%ld:%ld", spec.level, spec.index);
}

} // namespace

// Copies all three containers, so callers may pass temporaries or another style's parts.
VXAutotitleStyle::VXAutotitleStyle(const QString& name, const QString& styleID, const pf::Array* streamTree,
                                   const pf::Dictionary* streams, const pf::Dictionary* attributes)
    : VXStyle(name, styleID), streamTree_(copiedArray(streamTree)), streams_(copiedDictionary(streams)),
      attributes_(copiedDictionary(attributes))
{
}

// The style starts with a fresh ID, no streams, an empty tree and no attributes.
pf::Ref<VXAutotitleStyle> VXAutotitleStyle::initWithName(const QString& name)
{
    return initWithNameStyleIDStreamTreeStreamsAttributes(name, generateUniqueStyleID(), nullptr, nullptr, nullptr);
}

// Each pass through the loop adds one tree entry and one stream under the same identification,
// which ties the two containers together. Only the main format is set; the other four formats stay
// absent from the stream attributes.
pf::Ref<VXAutotitleStyle> VXAutotitleStyle::defaultAutotitleStyle()
{
    auto tree = pf::MutableArray::create();
    auto streams = pf::MutableDictionary::create();
    for (int64_t n = 0; n <= 9; ++n) {
        const QString identification = streamIdentificationWithAutotitleFlowSpec(VXAutotitleFlowSpecsMake(n, 0));
        tree->addObject(pf::Dictionary::withStringKeys({{kIdentification, pf::str(identification)},
                                                        {kLevel, pf::num(int32_t(n))},
                                                        {kIsStructure, pf::Ref<pf::Object>(VXBool::yes())}}));
        auto elements = pf::MutableArray::create();
        // Builds the number prefix from every ancestor level, with a dot between numbers and a
        // space before the title. For n = 2 the elements are level 0, ".", level 1, " ", title;
        // for n = 0 the loop does not run and only the title remains. Since i stays below n, the
        // format keeps the rule that a stream shows ancestor numbers of lower depths only.
        for (int64_t i = 0; i < n; ++i) {
            elements->addObject(VXAutotitleFormatElement::previousLevelNumberWithLevel(i));
            elements->addObject(VXAutotitleFormatElement::freeTextElementWithText(i + 1 < n ? QStringLiteral(".")
                                                                                            : QStringLiteral(" ")));
        }
        elements->addObject(VXAutotitleFormatElement::titleElement());
        // The byte array has to be a named local, because constData() points into it while the
        // name is formatted. The translated text is used as a format string, so it must keep its
        // single %lu. Levels count from 0 but names from 1: n = 0 gives "Level 1".
        const QByteArray levelFormat = VXLocalizedString("Level %lu").toUtf8();
        auto attributes = pf::Dictionary::withStringKeys({
            {QStringLiteral("name"), pf::str(pf::stringWithFormat(levelFormat.constData(), uint64_t(n + 1)))},
            {QStringLiteral("main-format"), VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(elements.get(), nullptr)},
            {QStringLiteral("prompt-for-title"), pf::Ref<pf::Object>(VXBool::yes())},
            {QStringLiteral("number-type"), pf::Ref<pf::Object>(VXNumericNotationType::numericNotationTypeWithValue(0))},
            {QStringLiteral("number-start-at"), pf::num(1)},
            {QStringLiteral("number-increment"), pf::num(1)},
            {QStringLiteral("reset-numbering-for-parent-level"), pf::Ref<pf::Object>(VXBool::yes())},
            {QStringLiteral("include-in-toc"), pf::Ref<pf::Object>(VXBool::yes())},
            {QStringLiteral("xml-list-separately-in-toc"), pf::Ref<pf::Object>(VXBool::no())},
            {QStringLiteral("autotitle-insertion-prefix"),
             pf::Ref<pf::Object>(VXAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(1))},
            {QStringLiteral("continuation-paragraph-indent"), pf::numDouble(36.0 * double(n))},
            {QStringLiteral("continuation-paragraph-margin"), pf::numDouble(36.0 * double(n))},
        });
        streams->setObjectForKey(attributes, identification);
    }
    auto styleAttributes = pf::Dictionary::withStringKeys({{kAutoIndent, pf::Ref<pf::Object>(VXBool::no())}});
    return initWithNameStyleIDStreamTreeStreamsAttributes(VXLocalizedString("Default Auto-Title Style"),
                                                          generateUniqueStyleID(), tree.get(), streams.get(),
                                                          styleAttributes.get());
}

// The copy is made before the old container is released, so passing the style's own current part
// works. These three setters post no notification themselves.
void VXAutotitleStyle::setStreamTree(const pf::Array* streamTree) { streamTree_ = copiedArray(streamTree); }
void VXAutotitleStyle::setStreams(const pf::Dictionary* streams) { streams_ = copiedDictionary(streams); }
void VXAutotitleStyle::setAttributes(const pf::Dictionary* attributes) { attributes_ = copiedDictionary(attributes); }

// Each entry keeps the identification beside its attributes, since an array has no keys to carry
// it. The order is that of the dictionary's iteration; nesting and sequence are held by the stream
// tree instead. Null gives an empty array.
pf::Ref<pf::Array> VXAutotitleStyle::streamsDictionaryToStreamsArray(const pf::Dictionary* streams)
{
    auto array = pf::MutableArray::create();
    if (streams)
        for (const auto& entry : *streams)
            array->addObject(pf::Dictionary::withEntries({{pf::str(kIdentification), entry.key}, {pf::str(kAttributes), entry.value}}));
    return array;
}

pf::Ref<pf::Dictionary> VXAutotitleStyle::streamsDictionaryFromStreamsArray(const pf::Array* streams)
{
    auto dictionary = pf::MutableDictionary::create();
    if (streams)
        for (const auto& member : *streams) {
            auto* stream = pf::as<pf::Dictionary>(member);
            pf::Object* identification = stream ? stream->objectForKey(kIdentification) : nullptr;
            pf::Object* attributes = stream ? stream->objectForKey(kAttributes) : nullptr;
            // Members that are not dictionaries, or that lack either half, are skipped, so one
            // incomplete entry does not stop the rest from being read.
            if (identification && attributes)
                dictionary->setObjectForKey(pf::Ref<pf::Object>(attributes), pf::Ref<pf::Object>(identification));
        }
    return dictionary;
}

bool VXAutotitleStyle::postStyleChangedNotification()
{
    pf::NotificationCenter::defaultCenter().postNotification(VXAutotitleStyleChangedNotification, this);
    return true;
}

// Without a new ID the copy compares equal to this style even when name and ID count. With one, it
// is equal only when the ID is ignored.
pf::Ref<VXStyle> VXAutotitleStyle::copyStyle(bool newID) const
{
    return initWithNameStyleIDStreamTreeStreamsAttributes(styleName(), newID ? generateUniqueStyleID() : styleID(),
                                                          streamTree_.get(), streams_.get(), attributes_.get());
}

// A null or a style of another class is unequal, because the cast gives null for both. ignoreID
// has two effects: it skips this style's own ID, and it is passed down so that style IDs inside
// the stream attributes are ignored as well.
bool VXAutotitleStyle::isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXAutotitleStyle*>(other);
    if (!o || (!ignoreName && o->styleName() != styleName()) || (!ignoreID && o->styleID() != styleID()))
        return false;
    return VXObjectsOrNilsDeeplyEqual(streamTree_.get(), o->streamTree_.get(), ignoreID)
           && VXObjectsOrNilsDeeplyEqual(streams_.get(), o->streams_.get(), ignoreID)
           && VXObjectsOrNilsDeeplyEqual(attributes_.get(), o->attributes_.get(), ignoreID);
}

bool VXAutotitleStyle::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    // The name still counts here; only the IDs can be ignored.
    return isEqualToStyleIgnoreNameIgnoreID(dynamic_cast<const VXStyle*>(other), false, ignoreStyleIDs);
}

// Returns true only when something changed. An equal style, which includes this one, or one of
// another class leaves everything as it was. Name and ID are taken over too, so afterwards this
// style carries the identity of the other.
bool VXAutotitleStyle::applyStyle(const VXStyle* other)
{
    auto* o = dynamic_cast<const VXAutotitleStyle*>(other);
    if (!o || isEqualToStyleIgnoreNameIgnoreID(o, false, false))
        return false;
    setStyleName(o->styleName());
    setStyleID(o->styleID());
    setStreamTree(o->streamTree_.get());
    setStreams(o->streams_.get());
    setAttributes(o->attributes_.get());
    return true;
}

// Adds the style itself, then whatever its values refer to. Streams need two nested loops, as
// their dictionary maps an identification to a further dictionary of attributes. Formats implement
// the collecting interface and pass on their own styles; values without it, such as names and
// numbers, are passed over.
void VXAutotitleStyle::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddStyleToStyleSet(styleSet, this);
    for (const auto& entry : *streams_)
        if (auto* streamAttributes = pf::as<pf::Dictionary>(entry.value))
            for (const auto& attribute : *streamAttributes)
                if (auto* collecting = dynamic_cast<const VXRelatedStylesCollecting*>(attribute.value.get()))
                    collecting->addRelatedStylesToStyleSet(styleSet);
    for (const auto& entry : *attributes_)
        if (auto* collecting = dynamic_cast<const VXRelatedStylesCollecting*>(entry.value.get()))
            collecting->addRelatedStylesToStyleSet(styleSet);
}

// Sends the streams and the attributes through the XML builders and takes back what was read. The
// stream tree is left out, as its entries hold just an identification, a level and a flag. Only
// keys with a builder in the map can be described to the reader, so a new stream attribute needs
// an entry in autotitleStreamAttributeBuilders too.
void VXAutotitleStyle::reloadInternalsWithEnvironment(VXStyleEnvironment* environment)
{
    auto part = pf::Dictionary::withStringKeys({{kStreams, streamsDictionaryToStreamsArray(streams_.get())},
                                                {kAttributes, attributes_}});
    VXXMLBuilderMap builders = {{kStreams, autotitle_streamsBuilder(QString())},
                                {kAttributes, autotitle_styleAttributesBuilder()}};
    // Nothing has been assigned yet at this point, so a null result leaves the style unchanged.
    pf::Ref<pf::Dictionary> read = VXStyleRebindPart(part.get(), builders, nullptr, environment);
    if (!read)
        return;
    streams_ = streamsDictionaryFromStreamsArray(pf::as<pf::Array>(read->objectForKey(kStreams)));
    attributes_ = copiedDictionary(pf::as<pf::Dictionary>(read->objectForKey(kAttributes)));
}

// ---- XML ----

VXXMLBuilderMap VXAutotitleStyle::autotitleStreamAttributeBuilders()
{
    VXXMLBuilderMap builders = {
        {QStringLiteral("name"), VXXMLStringBuilder()},
        {QStringLiteral("prompt-for-title"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("number-type"), VXXMLBuilderFor<VXNumericNotationType>()},
        {QStringLiteral("number-start-at"), VXXMLNumberBuilder()},
        {QStringLiteral("number-increment"), VXXMLNumberBuilder()},
        {QStringLiteral("reset-numbering-for-parent-level"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("include-in-toc"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("xml-list-separately-in-toc"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("autotitle-insertion-prefix"), VXXMLBuilderFor<VXAutotitleInsertionPrefixType>()},
        {QStringLiteral("continuation-paragraph-indent"), VXXMLNumberBuilder()},
        {QStringLiteral("continuation-paragraph-margin"), VXXMLNumberBuilder()},
    };
    // The five formats share one kind of builder, so a further format needs only its key in this
    // list.
    for (const char* format : {"main-format", "mention-format", "toc-format", "outline-format", "reference-format"})
        builders.insert(QString::fromLatin1(format), VXAutotitleFormat::xmlBuilder());
    return builders;
}

pf::Ref<VXXMLObjectBuilding> VXAutotitleStyle::autotitle_streamsBuilder(const QString& elementTag)
{
    auto stream = VXXMLDictionaryBuilder::builderWithElementBuilders(
        {{kIdentification, VXXMLStringBuilder()},
         {kAttributes, VXXMLDictionaryBuilder::builderWithElementBuilders(autotitleStreamAttributeBuilders())}});
    // An empty tag selects the array builder without a fixed element tag, as rebinding uses it;
    // reading a stored style passes "stream", the tag the encoder gives each member.
    if (elementTag.isEmpty())
        return VXXMLNSArrayBuilder::builderWithElementBuilder(stream);
    return VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(stream, elementTag);
}

pf::Ref<VXXMLObjectBuilding> VXAutotitleStyle::autotitle_styleAttributesBuilder()
{
    return VXXMLDictionaryBuilder::builderWithElementBuilders({{kAutoIndent, VXXMLBuilderFor<VXBool>()}});
}

pf::Ref<VXXMLObjectBuilding> VXAutotitleStyle::autotitle_streamTreeBuilder()
{
    auto entry = VXXMLDictionaryBuilder::builderWithElementBuilders({{kIdentification, VXXMLStringBuilder()},
                                                                     {kLevel, VXXMLNumberBuilder()},
                                                                     {kIsStructure, VXXMLBuilderFor<VXBool>()}});
    return VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(entry, kStream);
}

// The tags written here are the ones pooledObjectXMLBuilder lists and initWithVXXMLCoderAttributes
// asks for; a part added to one has to be added to all three.
void VXAutotitleStyle::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeStringWithTag(styleName(), VXStyleNameTag);
    encoder->encodeStringWithTag(styleID(), VXStyleUniqueIDTag);
    encoder->encodeArrayWithTagElementTags(streamTree_.get(), kStreamTree, kStream);
    encoder->encodeArrayWithTagElementTags(streamsDictionaryToStreamsArray(streams_.get()).get(), kStreams, kStream);
    encoder->encodeObjectWithTag(attributes_.get(), kAttributes);
}

pf::Ref<pf::Object> VXAutotitleStyle::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    auto style = initWithNameStyleIDStreamTreeStreamsAttributes(
        VXStyleDecodedString(decoder, VXStyleNameTag), VXStyleDecodedString(decoder, VXStyleUniqueIDTag),
        pf::as<pf::Array>(decoder->decodeObjectForKey(kStreamTree)),
        streamsDictionaryFromStreamsArray(pf::as<pf::Array>(decoder->decodeObjectForKey(kStreams))).get(),
        pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kAttributes)));
    return VXStyleApplyStyleContext(style);
}

const VXXMLClass* VXAutotitleStyle::xmlClass()
{
    // Stores the two builder functions as pointers without calling them. That matters because
    // pooledObjectXMLBuilder calls xmlClass() while its own static is being set up; calling it
    // back from here would re-enter that initialization.
    static const VXXMLClass c{"VXAutotitleStyle", &initWithVXXMLCoderAttributes, &xmlBuilder, &pooledObjectXMLBuilder,
                              VXStyleKindInfoFor(VXStyleKind::Autotitle).pooledObjectTag,
                              VXStyleKindInfoFor(VXStyleKind::Autotitle).pooledObjectPrefix};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXAutotitleStyle::pooledObjectXMLBuilder()
{
    static const pf::Ref<VXXMLObjectBuilding> builder = VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{VXStyleNameTag, VXXMLStringBuilder()},
                     {VXStyleUniqueIDTag, VXXMLStringBuilder()},
                     {kStreamTree, autotitle_streamTreeBuilder()},
                     {kStreams, autotitle_streamsBuilder(kStream)},
                     {kAttributes, autotitle_styleAttributesBuilder()}});
    return builder;
}

// Where a style is used, a reference to the pooled object is read; the full content is described
// by pooledObjectXMLBuilder.
pf::Ref<VXXMLObjectBuilding> VXAutotitleStyle::xmlBuilder()
{
    return VXXMLPooledReferenceBuilder();
}
