#include "document/format/VXTarsinXMLStringCoding.h"

#include "structures/objects/VXAnnotation.h"
#include "structures/changes/VXAttributesChange.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/objects/VXBookmark.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/citations/VXExternalCitation.h"
#include "attributes/values/VXFloat.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXGraphicObject.h"
#include "structures/changes/VXHiddenChangePacking.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXInlineImage.h"
#include "attributes/styles/list/VXListStyle.h"
#include "foundation/logging/VXLog.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/notes/VXNote.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "structures/objects/VXReference.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/tables/VXTableFormula.h"
#include "document/format/VXTarsinXMLCustomInlineBuilder.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "document/format/VXTarsinXMLTableBuilder.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/xml/VXXMLStringValues.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QHash>

#include <algorithm>

namespace text_xml_decoding {
namespace {

const QString kDecoderStyle = QStringLiteral("style");
const QString kDecoderOver = QStringLiteral("over");
const QString kDecoderAttributesChange = QStringLiteral("attributes-change");

char16_t plainInlineCharacter(const QString& name)
{
    static const QHash<QString, char16_t> table = {
        {QStringLiteral("dir-break-space"), 0xF500},
        {QStringLiteral("line-break"), 0x2028},
        {QStringLiteral("soft-hyphen"), 0x00AD},
        {QStringLiteral("page-number"), 0xF800},
        {QStringLiteral("total-number-of-pages"), 0xF6FF},
        {QStringLiteral("tab"), 0x0009},
        {QStringLiteral("selection-anchor"), 0xF300},
        {QStringLiteral("selection-end"), 0xF310},
        {QStringLiteral("selection-insertion-point"), 0xF320},
    };
    return table.value(name, 0);
}

char16_t secondarySelectionBase(const QString& name)
{
    if (name == QLatin1String("secondary-selection-point"))
        return 0xF320;
    if (name == QLatin1String("secondary-selection-anchor"))
        return 0xF300;
    if (name == QLatin1String("secondary-selection-end"))
        return 0xF310;
    return 0;
}

// The builders of the inline objects, by element name.
pf::Ref<VXXMLObjectBuilding> objectInlineBuilder(const QString& name)
{
    using Maker = pf::Ref<VXXMLObjectBuilding> (*)();
    static const QHash<QString, Maker> table = {
        {QStringLiteral("autotitle"), &VXAutotitle::xmlBuilder},
        {QStringLiteral("citation"), &VXExternalCitation::xmlBuilder},
        {QStringLiteral("hyperlink"), &VXHyperlink::xmlBuilder},
        {QStringLiteral("live-locator"), &VXLiveLocator::xmlBuilder},
        {QStringLiteral("table-formula"), &VXTableFormula::xmlBuilder},
        {QStringLiteral("reference"), &VXReference::xmlBuilder},
        {QStringLiteral("note"), &VXNote::xmlBuilder},
        {QStringLiteral("date"), &VXInlineDate::xmlBuilder},
        {QStringLiteral("bookmark"), &VXBookmark::xmlBuilder},
        {QStringLiteral("index-mark"), &VXIndexMark::xmlBuilder},
        {QStringLiteral("story-point"), &VXStoryPoint::xmlBuilder},
        {QStringLiteral("image"), &VXInlineImage::xmlBuilder},
        {QStringLiteral("text-box"), &VXTextBox::xmlBuilder},
    };
    Maker maker = table.value(name, nullptr);
    return maker ? maker() : nullptr;
}

bool isInlinePlaceholder(char16_t c)
{
    switch (c) {
    case 0xF401: case 0xF600: case 0xF6FA: case 0xF6FC: case 0xF6FD: case 0xF6FE:
    case 0xF702: case 0xF704: case 0xF705: case 0xF706: case 0xFFFC:
        return true;
    default:
        return false;
    }
}

// Placeholder characters arriving as plain text would pose as objects that
// are not there; they are replaced by a visible mark.
bool holdsInlinePlaceholder(const QString& text)
{
    // Placeholders lie in the private use area, where hardly any text goes:
    // a block of units is looked at closely only when the units together
    // (or-ed, which is at least each of them) reach as high; or-ing a block
    // of fixed size is a loop the compiler widens.
    constexpr qsizetype kBlock = 16;
    const QChar* units = text.constData();
    const qsizetype size = text.size();
    auto blockHolds = [&](qsizetype start, qsizetype end) {
        for (qsizetype i = start; i < end; ++i)
            if (units[i].unicode() >= 0xF401 && units[i].unicode() <= 0xFFFC && isInlinePlaceholder(units[i].unicode()))
                return true;
        return false;
    };
    qsizetype start = 0;
    for (; start + kBlock <= size; start += kBlock) {
        unsigned together = 0;
        for (qsizetype i = 0; i < kBlock; ++i)
            together |= units[start + i].unicode();
        if (together >= 0xF401 && blockHolds(start, start + kBlock))
            return true;
    }
    return blockHolds(start, size);
}

QString filteredForIllegalCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (isInlinePlaceholder(c.unicode())) {
            VXLog_imp(1, "%s encontered illegal character (%@)", "-[VXTarsinXMLStringDecoder stringByFilteringForIllegalCharacters:]",
                      QString(c));
            out += QStringLiteral("[### error - illegal character ###]");
        } else {
            out += c;
        }
    }
    return out;
}

QString attribute(const pf::Dictionary* attributes, const QString& name)
{
    return attributes ? pf::stringValue(attributes->objectForKey(name)) : QString();
}

bool hasAttribute(const pf::Dictionary* attributes, const QString& name)
{
    return attributes && attributes->objectForKey(name);
}

// The pooled object of a reference attribute, which must be of the class
// the attribute names: a reference to another pooled object (a damaged file)
// would be taken for what it is not. False when a reference is present but
// does not resolve to such an object (the read stops).
template <class Expected>
bool resolvePooled(VXXMLParser* parser, const pf::Dictionary* attributes, const QString& name, pf::Object** out)
{
    *out = nullptr;
    if (!hasAttribute(attributes, name))
        return true;
    auto* context = VXXMLBuildingContext(parser->context());
    pf::Object* object = context ? context->getPooledObjectForReference(attribute(attributes, name)) : nullptr;
    if (!object)
        return false;
    if (!pf::as<Expected>(object)) {
        VXLog_imp(1, "VXTarsinXMLStringDecoder: the reference %@ of \"%@\" names a %s", attribute(attributes, name), name,
                  object->className());
        if (auto* reader = dynamic_cast<VXTarsinXMLUnarchiver*>(parser->context()))
            reader->setWrongKindOfReferenceError(attribute(attributes, name), name);
        return false;
    }
    *out = object;
    return true;
}

// A style reference: required unless the text was written without styles.
template <class Style>
bool resolveStyle(VXXMLParser* parser, const pf::Dictionary* attributes, bool readsStyles, pf::MutableDictionary* into,
                  const QString& key)
{
    if (!readsStyles)
        return true;
    pf::Object* style = nullptr;
    if (!resolvePooled<Style>(parser, attributes, kDecoderStyle, &style) || !style)
        return false;
    into->setObjectForKey(pf::Ref<pf::Object>(style), key);
    return true;
}

template <class Expected>
bool resolveInto(VXXMLParser* parser, const pf::Dictionary* attributes, const QString& name,
                 pf::MutableDictionary* into, const QString& key)
{
    pf::Object* object = nullptr;
    if (!resolvePooled<Expected>(parser, attributes, name, &object))
        return false;
    if (object)
        into->setObjectForKey(pf::Ref<pf::Object>(object), key);
    return true;
}

// The entries of the pooled override set named by "over".
bool mergeOverrides(VXXMLParser* parser, const pf::Dictionary* attributes, pf::MutableDictionary* into,
                    pf::Ref<pf::Dictionary>* merged = nullptr)
{
    pf::Object* overrides = nullptr;
    if (!resolvePooled<pf::Dictionary>(parser, attributes, kDecoderOver, &overrides))
        return false;
    if (auto* dictionary = pf::as<pf::Dictionary>(overrides)) {
        into->addEntriesFromDictionary(dictionary);
        if (merged)
            *merged = pf::Ref<pf::Dictionary>(dictionary);
    }
    return true;
}

// An enumerated value stored under its XML name; a name the class does not
// know stores nothing.
template <class Enum>
void storeEnum(const pf::Dictionary* attributes, const QString& name, pf::MutableDictionary* into, const QString& key)
{
    if (!hasAttribute(attributes, name))
        return;
    if (Enum* value = Enum::instanceWithXMLValue(attribute(attributes, name)))
        into->setObjectForKey(pf::Ref<pf::Object>(value), key);
}

} // namespace
} // namespace text_xml_decoding

using namespace text_xml_decoding;

namespace {

// The longest run of characters gathered before it is appended (a cell's or
// a note's text is shorter).
constexpr qsizetype kGatheredRunLimit = 1024;

// An empty set in the slot: the one there, emptied, when nobody else holds
// it. A decoder reads a text per table cell, and making its five sets anew
// for each was a good part of reading a cell.
void renewEmpty(pf::Ref<pf::MutableDictionary>& slot)
{
    if (slot && slot->retainCount() == 1) {
        if (!slot->isEmpty())
            slot->removeAllObjects();
    } else
        slot = pf::MutableDictionary::create();
}

// A level's attributes as a remembered element gave them, in the set the
// decoder already has when nobody else holds it.
void renewAsCopyOf(pf::Ref<pf::MutableDictionary>& slot, const pf::Dictionary* known)
{
    if (slot && slot->retainCount() == 1)
        slot->replaceEntriesWithDictionary(known);
    else
        slot = known->mutableCopy();
}

// Whether an element has this name: the length first, then the units, with
// no call for the names met at every paragraph and span.
template <size_t N>
bool isNamed(const QString& name, const char16_t (&expected)[N])
{
    const QChar* units = name.constData();
    return name.size() == qsizetype(N - 1)
           && std::equal(expected, expected + N - 1, units, [](char16_t e, QChar u) { return e == u.unicode(); });
}

} // namespace

void VXTarsinXMLStringDecoder::reset()
{
    state_ = Outside;
    inList_ = false;
    // The next text's string is made when its first characters come, not
    // here: a decoder reset after handing its text over would otherwise make
    // one for every text only to drop it.
    string_ = nullptr;
    pendingText_.resize(0);   // keeps its room for the next text
    pendingAttributes_ = nullptr;
    renewEmpty(pageRangeAttributes_);
    renewEmpty(sectionAttributes_);
    renewEmpty(listAttributes_);
    renewEmpty(paragraphAttributes_);
    renewEmpty(spanAttributes_);
    frozenSpanAttributes_ = nullptr;
    paragraphKnown_ = spanKnown_ = nullptr;
    enclosingAttributes_ = nullptr;
    if (levelsMerge_.merged)
        levelsMerge_ = LevelsMerge{};
    appendedAttributes_ = appendedFromSpan_ = appendedFromEnclosing_ = nullptr;
    pageAttributesChangedLate_ = false;
    runAttributes_.clear();
    firstParagraphLastSet_ = nullptr;
    paragraphsRead_ = 0;
    pageRangeStart_ = sectionStart_ = listStart_ = paragraphStart_ = 0;
    paragraphTerminator_ = u'\r';
    currInlineBuilder_ = nullptr;
    floatingElementsBuilder_ = nullptr;
    annotations_.clear();
    hasHiddenInsertionsDeletions_ = false;
    atRest_ = true;
}

void VXTarsinXMLStringDecoder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    // A decoder that handed its last text over was reset then: reading the
    // next one needs no second reset.
    if (!atRest_)
        reset();
    atRest_ = false;
    reader_ = readerOf(parser->context());
    runMemo_ = reader_ ? &reader_->runAttributeMemo() : nullptr;
    // A text element may say itself what it holds (the text of copy and
    // paste does); the flags stay so for later texts read with this decoder.
    auto takeFlag = [&](const QString& name, int32_t flag) {
        if (!hasAttribute(attributes, name))
            return;
        if (vxxml_boolValue(attribute(attributes, name)))
            flags_ |= flag;
        else
            flags_ &= ~flag;
    };
    takeFlag(VXXMLDoPagesAndSectionsAttribute, VXStringCodingPagesAndSections);
    takeFlag(VXXMLDoParagraphsAndListsAttribute, VXStringCodingParagraphsAndLists);
    parser->setDelegate(this);
}

// The archive reader of the parse, or none: cast once for the parse running
// on the thread, where every cell's text cast again.
VXTarsinXMLUnarchiver* VXTarsinXMLStringDecoder::readerOf(pf::Object* context)
{
    const VXXMLKnownBuildingContext& known = vxxmlKnownBuildingContext;
    if (!context || context != known.object)
        return dynamic_cast<VXTarsinXMLUnarchiver*>(context);
    if (castParse_ != known.parse) {
        castParse_ = known.parse;
        castReader_ = dynamic_cast<VXTarsinXMLUnarchiver*>(context);
    }
    return castReader_;
}

// The levels' attributes in the order the levels used to add them to their
// characters when each ended, so that a key that two levels set takes the
// outer one's value.
const pf::Dictionary* VXTarsinXMLStringDecoder::enclosingAttributes()
{
    if (enclosingAttributes_)
        return enclosingAttributes_.get();
    const pf::Dictionary* levels[4];
    size_t levelCount = 0;
    auto addLevel = [&](const pf::Dictionary* attributes) {
        if (!attributes->isEmpty())
            levels[levelCount++] = attributes;
    };
    if (state_ >= InParagraph && doesParagraphs())
        addLevel(paragraphLevel());
    if (inList_)
        addLevel(listAttributes_.get());
    if (doesPages() && state_ != Outside) {
        if (state_ != InPageRange && state_ != InFloatingElements)
            addLevel(sectionAttributes_.get());
        addLevel(pageRangeAttributes_.get());
    }
    // Mostly the paragraph alone gives attributes, alike to the last one's.
    if (levelCount == 1 && levels[0] == paragraphKnown_.get()) {
        enclosingAttributes_ = paragraphKnown_;
        return enclosingAttributes_.get();
    }
    if (runMemo_ && levelCount == 1) {
        enclosingAttributes_ = runMemo_->frozenEnclosing(levels[0]);
        return enclosingAttributes_.get();
    }
    // Every paragraph of a section merges the same levels: the last merge
    // is kept with the sets it was made of, held so that an address names
    // the same set while it is kept (a level is only changed in place when
    // floating elements come, which forgets the merge).
    LevelsMerge& last = levelsMerge_;
    if (last.merged && last.count == levelCount
        && std::equal(levels, levels + levelCount, last.levels, [](const pf::Dictionary* level, const pf::Ref<pf::Dictionary>& kept) {
               return level == kept.get();
           })) {
        enclosingAttributes_ = last.merged;
        return enclosingAttributes_.get();
    }
    auto merged = pf::MutableDictionary::create();
    for (size_t i = 0; i < levelCount; ++i)
        merged->addEntriesFromDictionary(levels[i]);
    enclosingAttributes_ = merged->moveToDictionary();
    last = LevelsMerge{};
    for (size_t i = 0; i < levelCount; ++i)
        last.levels[i] = pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(levels[i]));
    last.count = levelCount;
    last.merged = enclosingAttributes_;
    return enclosingAttributes_.get();
}

void VXTarsinXMLStringDecoder::appendWithSpanAttributes(const QString& text)
{
    if (text.isEmpty())
        return;
    // A span's characters arrive in pieces (text, tabs, breaks, objects):
    // they share one frozen copy of its attributes while those stay alike.
    if (spanKnown_) {
        if (frozenSpanAttributes_ != spanKnown_)
            frozenSpanAttributes_ = spanKnown_;
    } else if (!frozenSpanAttributes_ || !frozenSpanAttributes_->isEqual(spanAttributes_.get())) {
        frozenSpanAttributes_ = runMemo_ ? runMemo_->frozenSpan(spanAttributes_.get())
                                         : pf::dynamicCast<pf::Dictionary>(spanAttributes_->copy());
    }
    const pf::Dictionary* enclosing = enclosingAttributes();
    if (appendedFromSpan_ != frozenSpanAttributes_ || appendedFromEnclosing_.get() != enclosing) {
        pf::Ref<pf::Dictionary> attributes = frozenSpanAttributes_;
        if (runMemo_) {
            attributes = runMemo_->merged(frozenSpanAttributes_, enclosingAttributes_);
        } else if (!enclosing->isEmpty()) {
            auto merged = frozenSpanAttributes_->mutableCopy();
            merged->addEntriesFromDictionary(enclosing);
            attributes = merged->moveToDictionary();
        }
        // From the second paragraph on, each set is shared with the runs
        // read before it (a table cell or a note mostly holds one paragraph,
        // and sharing would only cost it time).
        if (paragraphsRead_ > 0 && firstParagraphLastSet_) {
            runAttributes_.shared(firstParagraphLastSet_);
            firstParagraphLastSet_ = nullptr;
        }
        appendedAttributes_ = paragraphsRead_ > 0 ? runAttributes_.shared(attributes) : attributes;
        appendedFromSpan_ = frozenSpanAttributes_;
        appendedFromEnclosing_ = enclosingAttributes_;
    }
    if (!pendingText_.isEmpty() && pendingAttributes_ != appendedAttributes_)
        appendPendingRun();
    // Long runs go to the text as they come: gathered whole, a main text of
    // plain paragraphs (one run) would be held twice once it is appended.
    if (pendingText_.size() + text.size() > kGatheredRunLimit) {
        this->text()->appendStringWithAttributes(text, appendedAttributes_);
        return;
    }
    if (pendingText_.isEmpty())
        pendingAttributes_ = appendedAttributes_;
    pendingText_ += text;
}

// The characters of the last run read are gathered and appended once its
// attributes change or the text is next looked at: a cell's text and its
// paragraph break then cost one append, and a text made of one run is made
// at its exact size, with nothing left to squeeze.
void VXTarsinXMLStringDecoder::appendPendingRun()
{
    if (pendingText_.isEmpty())
        return;
    if (!string_ || string_->length() == 0) {
        string_ = pf::MutableAttributedString::create(QString(pendingText_.constData(), pendingText_.size()),
                                                      pendingAttributes_);
    } else {
        string_->appendStringWithAttributes(pendingText_, pendingAttributes_);
    }
    // Room grown past the limit is not kept for the texts after it.
    if (pendingText_.capacity() > 2 * kGatheredRunLimit)
        pendingText_ = QString();
    else
        pendingText_.resize(0);
    pendingAttributes_ = nullptr;
}

pf::MutableAttributedString* VXTarsinXMLStringDecoder::text()
{
    appendPendingRun();
    if (!string_)
        string_ = pf::MutableAttributedString::create();
    return string_.get();
}

uint64_t VXTarsinXMLStringDecoder::textLength() const
{
    return (string_ ? string_->length() : 0) + uint64_t(pendingText_.size());
}

// Characters made elsewhere (a table, an inline object) take the attributes
// of the levels around them on top of their own.
void VXTarsinXMLStringDecoder::appendWithEnclosingAttributes(const pf::AttributedString* text)
{
    // An object's text is mostly one character of one run: its attributes
    // are merged once and appended with it, as adding them over the
    // appended range would make them.
    pf::Range run;
    pf::Dictionary* own = text->length() > 0 ? text->attributesAtIndex(0, &run) : nullptr;
    if (own && run.location == 0 && run.length == text->length()) {
        const pf::Dictionary* enclosing = enclosingAttributes();
        bool same = true;
        for (const pf::Dictionary::Entry& entry : *enclosing)
            same = same && pf::isEqual(own->objectForKey(entry.key), entry.value.get());
        pf::Ref<pf::Dictionary> attributes(own);
        if (!same) {
            auto merged = own->mutableCopy();
            merged->addEntriesFromDictionary(enclosing);
            attributes = merged->moveToDictionary();
        }
        this->text()->appendStringWithAttributes(text->string(), attributes);
        return;
    }
    pf::MutableAttributedString* string = this->text();
    const uint64_t start = string->length();
    string->appendAttributedString(text);
    const pf::Dictionary* enclosing = enclosingAttributes();
    if (!enclosing->isEmpty() && string->length() > start)
        string->addAttributesRange(enclosing, pf::makeRange(start, string->length() - start));
}

bool VXTarsinXMLStringDecoder::startPageRange(VXXMLParser* parser, pf::Dictionary* attributes)
{
    pageRangeStart_ = textLength();
    pageRangeAttributes_ = pf::MutableDictionary::create();
    pageAttributesChangedLate_ = false;
    if (!resolveStyle<VXPageStyle>(parser, attributes, readsStyles(), pageRangeAttributes_.get(), kPageStyleKey))
        return false;
    storeEnum<VXPageRangeStartOn>(attributes, QStringLiteral("page-range-start-on"), pageRangeAttributes_.get(),
                                  kPageSectionStartOn);
    if (hasAttribute(attributes, QStringLiteral("start-at"))) {
        pageRangeAttributes_->setObjectForKey(pf::numLongLong(attribute(attributes, QStringLiteral("start-at")).toLongLong()),
                                              kPageNumberingRestartOrigin);
        pageRangeAttributes_->setObjectForKey(pf::Ref<pf::Object>(VXBool::boolWithValue(1)), kPageNumberingRestartOn);
    }
    pf::Object* overrides = nullptr;
    if (!resolvePooled<pf::Dictionary>(parser, attributes, kDecoderOver, &overrides))
        return false;
    if (auto* dictionary = pf::as<pf::Dictionary>(overrides)) {
        pf::Ref<pf::Dictionary> entries(dictionary);
        // Page overrides of older archives had another form; the page style
        // brings them up to date.
        auto* context = VXXMLBuildingContext(parser->context());
        auto* style = pf::as<VXPageStyle>(pageRangeAttributes_->objectForKey(kPageStyleKey));
        if (context && context->archiveFormatVersion() < 16 && style)
            entries = style->convertOverridesFromPre29(dictionary);
        pageRangeAttributes_->addEntriesFromDictionary(entries.get());
    }
    if (!resolveInto<VXAttributesChange>(parser, attributes, kDecoderAttributesChange, pageRangeAttributes_.get(),
                                         kPageAttributesChangeKey))
        return false;
    state_ = InPageRange;
    enclosingLevelsChanged();
    return true;
}

void VXTarsinXMLStringDecoder::startFloatingElements(VXXMLParser* parser, pf::Dictionary* attributes)
{
    if (!floatingElementsBuilder_)
        floatingElementsBuilder_ = VXFloatingElementsContainer::xmlBuilder();
    state_ = InFloatingElements;
    floatingElementsBuilder_->attachToParserAttributes(parser, attributes);
}

void VXTarsinXMLStringDecoder::finishFloatingElements(VXXMLParser* parser)
{
    auto container = pf::dynamicCast<VXFloatingElementsContainer>(floatingElementsBuilder_->makeObject(parser->context()));
    if (container && !container->isEmpty()) {
        pageRangeAttributes_->setObjectForKey(container, kFloatingElementsKey);
        levelsMerge_ = LevelsMerge{};   // a level changed in place
        // The characters already read took the page range's attributes
        // without it: they get them again when the range ends.
        if (textLength() > pageRangeStart_)
            pageAttributesChangedLate_ = true;
    }
    floatingElementsBuilder_ = nullptr;
    state_ = InPageRange;
    enclosingLevelsChanged();
}

bool VXTarsinXMLStringDecoder::startSection(VXXMLParser* parser, pf::Dictionary* attributes)
{
    sectionStart_ = textLength();
    sectionAttributes_ = pf::MutableDictionary::create();
    if (!resolveStyle<VXSectionStyle>(parser, attributes, readsStyles(), sectionAttributes_.get(), kSectionStyleKey))
        return false;
    sectionAttributes_->setObjectForKey(pf::Ref<pf::Object>(VXColumnOrder::leftToRight()), kColumnOrderKey);
    storeEnum<VXColumnOrder>(attributes, QStringLiteral("column-order"), sectionAttributes_.get(), kColumnOrderKey);
    storeEnum<VXSectionStartOn>(attributes, QStringLiteral("section-start-on"), sectionAttributes_.get(),
                                kSectionStartOnKey);
    if (hasAttribute(attributes, QStringLiteral("section-tag")))
        sectionAttributes_->setObjectForKey(pf::str(attribute(attributes, QStringLiteral("section-tag"))), kSectionTagKey);
    if (!resolveInto<VXAttributesChange>(parser, attributes, kDecoderAttributesChange, sectionAttributes_.get(),
                                         kSectionAttributesChangeKey)
        || !mergeOverrides(parser, attributes, sectionAttributes_.get()))
        return false;
    state_ = InSection;
    enclosingLevelsChanged();
    return true;
}

bool VXTarsinXMLStringDecoder::startList(VXXMLParser* parser, pf::Dictionary* attributes)
{
    inList_ = true;
    listStart_ = textLength();
    listAttributes_ = pf::MutableDictionary::create();
    if (!resolveStyle<VXListStyle>(parser, attributes, readsStyles(), listAttributes_.get(), kListStyleKey)
        || !mergeOverrides(parser, attributes, listAttributes_.get()))
        return false;
    for (int level = 1; level <= 9; ++level) {
        const QString name = QStringLiteral("level-%1-start").arg(level);
        if (hasAttribute(attributes, name))
            listAttributes_->setObjectForKey(pf::numLongLong(attribute(attributes, name).toLongLong()), kListStartAt(level));
    }
    if (!resolveInto<VXAttributesChange>(parser, attributes, kDecoderAttributesChange, listAttributes_.get(),
                                         kListAttributesChangeKey))
        return false;
    state_ = InList;
    enclosingLevelsChanged();
    return true;
}

bool VXTarsinXMLStringDecoder::startParagraph(VXXMLParser* parser, pf::Dictionary* attributes)
{
    paragraphStart_ = textLength();
    paragraphTerminator_ = u'\r';
    VXTarsinXMLAttributeMemo* memo = reader_ ? &reader_->paragraphAttributeMemo() : nullptr;
    const int64_t circumstances = int64_t(uint32_t(flags_)) | (int64_t(inList_) << 32);
    if (memo && memo->answer(attributes, circumstances)) {
        paragraphKnown_ = memo->made();
        state_ = InParagraph;
        enclosingLevelsChanged();
        return true;
    }
    paragraphKnown_ = nullptr;
    paragraphAttributes_ = pf::MutableDictionary::create();
    if (!resolveStyle<VXParagraphStyle>(parser, attributes, readsStyles(), paragraphAttributes_.get(),
                                        xml_paragraph_style))
        return false;
    paragraphAttributes_->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    storeEnum<VXParagraphDirection>(attributes, QStringLiteral("dir"), paragraphAttributes_.get(), xml_direction);
    if (!mergeOverrides(parser, attributes, paragraphAttributes_.get()))
        return false;
    if (inList_)
        storeEnum<VXListLevel>(attributes, QStringLiteral("list-level"), paragraphAttributes_.get(), kListLevel);
    if (!resolveInto<VXAttributesChange>(parser, attributes, kDecoderAttributesChange, paragraphAttributes_.get(),
                                         kParagraphAttributesChangeKey))
        return false;
    QString stream;
    if (hasAttribute(attributes, QStringLiteral("c-stream"))) {
        stream = attribute(attributes, QStringLiteral("c-stream"));
    } else if (hasAttribute(attributes, QStringLiteral("c-level"))) {
        // Older files name the continued stream by its level.
        const int64_t level = attribute(attributes, QStringLiteral("c-level")).toLongLong();
        stream = VXAutotitle::streamIdentificationWithAutotitleFlowSpec(VXAutotitleFlowSpecsMake(level - 1, 0));
    }
    if (!stream.isEmpty()) {
        paragraphAttributes_->setObjectForKey(pf::str(stream), xml_continuation_stream);
        for (const auto& [name, key] : {std::pair{QStringLiteral("c-indent"), xml_continuation_indent},
                                        std::pair{QStringLiteral("c-margin"), xml_continuation_margin}}) {
            if (hasAttribute(attributes, name))
                paragraphAttributes_->setObjectForKey(VXFloat::floatWithNumber(attribute(attributes, name).toDouble()), key);
        }
    }
    if (memo) {
        // The set alike to it made before, if any, so that texts read with
        // other flags (a table's cells among paragraphs) share it still.
        memo->remember(attributes, circumstances,
                       runMemo_ ? runMemo_->frozenEnclosing(paragraphAttributes_.get())
                                : pf::dynamicCast<pf::Dictionary>(paragraphAttributes_->copy()));
        paragraphKnown_ = memo->made();
    }
    state_ = InParagraph;
    enclosingLevelsChanged();
    return true;
}

bool VXTarsinXMLStringDecoder::startSpan(VXXMLParser* parser, pf::Dictionary* attributes)
{
    VXTarsinXMLAttributeMemo* memo = reader_ ? &reader_->spanAttributeMemo() : nullptr;
    if (memo && memo->answer(attributes, flags_)) {
        spanKnown_ = memo->made();
        if (knownSpanHidesChanges())
            hasHiddenInsertionsDeletions_ = true;
        state_ = InSpan;
        return true;
    }
    spanKnown_ = nullptr;
    spanAttributes_ = pf::MutableDictionary::create();
    if (!resolveStyle<VXCharacterStyle>(parser, attributes, readsStyles(), spanAttributes_.get(), kCharacterStyleKey))
        return false;
    if (hasAttribute(attributes, QStringLiteral("var")))
        storeEnum<VXCharacterStyleVariation>(attributes, QStringLiteral("var"), spanAttributes_.get(),
                                             kCharacterStyleVariationKey);
    else if (!(flags_ & VXStringCodingExplicitVariations))
        spanAttributes_->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0)),
                                         kCharacterStyleVariationKey);
    if (!resolveInto<VXTextLanguage>(parser, attributes, QStringLiteral("lang"), spanAttributes_.get(), kTextLanguageKey))
        return false;
    storeEnum<VXMarkerType>(attributes, QStringLiteral("marker"), spanAttributes_.get(), kMarkerKey);
    if (!resolveInto<VXAttributesChange>(parser, attributes, kDecoderAttributesChange, spanAttributes_.get(),
                                         kCharacterAttributesChangeKey))
        return false;
    for (const auto& [name, key] : {std::pair{QStringLiteral("insertion"), kCharacterInsertionKey},
                                    std::pair{QStringLiteral("deletion"), kCharacterDeletionKey}}) {
        pf::Object* record = nullptr;
        if (!resolvePooled<VXCharacterInsertionDeletion>(parser, attributes, name, &record))
            return false;
        if (!record)
            continue;
        spanAttributes_->setObjectForKey(pf::Ref<pf::Object>(record), key);
        if (pf::as<VXCharacterInsertionDeletion>(record)->isHidden())
            hasHiddenInsertionsDeletions_ = true;
    }
    if (!mergeOverrides(parser, attributes, spanAttributes_.get()))
        return false;
    if (memo) {
        memo->remember(attributes, flags_,
                       runMemo_ ? runMemo_->frozenSpan(spanAttributes_.get())
                                : pf::dynamicCast<pf::Dictionary>(spanAttributes_->copy()));
        spanKnown_ = memo->made();
    }
    state_ = InSpan;
    return true;
}

// Whether the known span holds a hidden insertion or deletion; the answer
// is kept for the set, which spans mostly repeat.
bool VXTarsinXMLStringDecoder::knownSpanHidesChanges()
{
    if (spanKnown_ != hiddenCheckedSpan_) {
        hiddenCheckedSpanHides_ = false;
        for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey})
            if (auto* record = pf::as<VXCharacterInsertionDeletion>(spanKnown_->objectForKey(key)); record && record->isHidden())
                hiddenCheckedSpanHides_ = true;
        hiddenCheckedSpan_ = spanKnown_;
    }
    return hiddenCheckedSpanHides_;
}

// Whether the span's attributes name a character style; the answer is kept
// for a known set, which the spans of a text mostly share.
bool VXTarsinXMLStringDecoder::spanNamesStyle()
{
    if (!spanKnown_)
        return spanAttributes_->objectForKey(kCharacterStyleKey) != nullptr;
    if (spanKnown_ != styleCheckedSpan_) {
        styleCheckedSpanNamesStyle_ = spanKnown_->objectForKey(kCharacterStyleKey) != nullptr;
        styleCheckedSpan_ = spanKnown_;
    }
    return styleCheckedSpanNamesStyle_;
}

// The span's attributes to change: the known set's entries, copied the
// first time.
pf::MutableDictionary* VXTarsinXMLStringDecoder::mutableSpanAttributes()
{
    if (spanKnown_) {
        renewAsCopyOf(spanAttributes_, spanKnown_.get());
        spanKnown_ = nullptr;
    }
    return spanAttributes_.get();
}

bool VXTarsinXMLStringDecoder::startInlineBuilder(VXXMLParser* parser, pf::Ref<VXXMLObjectBuilding> builder,
                                                  pf::Dictionary* attributes, State state)
{
    // Each inline object may hold texts of its own (a table's cells, a text
    // box's text), so the objects are counted as they stand in one another.
    if (reader_ && !reader_->enterNestedObject())
        return false;
    currInlineBuilder_ = std::move(builder);
    state_ = state;
    currInlineBuilder_->attachToParserAttributes(parser, attributes);
    return true;
}

void VXTarsinXMLStringDecoder::leaveNestedObject()
{
    if (reader_)
        reader_->leaveNestedObject();
}

bool VXTarsinXMLStringDecoder::startSpanElement(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes)
{
    if (char16_t c = plainInlineCharacter(name)) {
        appendWithSpanAttributes(QString(QChar(c)));
        return true;
    }
    if (char16_t base = secondarySelectionBase(name)) {
        // Only the fifteen secondary aspects exist: a larger index would make
        // another sentinel, or a placeholder without its object.
        const int64_t index = attribute(attributes, QStringLiteral("aspect-index")).toLongLong();
        if (index > 0 && index < 16)
            appendWithSpanAttributes(QString(QChar(char16_t(base + index))));
        return true;
    }
    if (name == QLatin1String("document-variable")) {
        const int64_t index = attribute(attributes, QStringLiteral("index")).toLongLong();
        if (index >= 1 && index <= 20)
            appendWithSpanAttributes(QString(QChar(char16_t(0xF800 - index))));
        return true;
    }
    if (name == QLatin1String("column-break")) {
        paragraphTerminator_ = 0xF503;
        return true;
    }
    if (name == QLatin1String("page-break")) {
        paragraphTerminator_ = 0x000C;
        return true;
    }
    if (isNamed(name, u"table")) {
        return startInlineBuilder(parser, VXTarsinXMLTableBuilder::create(), attributes, InTable);
    }
    if (!readsInlineObjects())
        return true;
    if (pf::Ref<VXXMLObjectBuilding> builder = objectInlineBuilder(name)) {
        return startInlineBuilder(parser, builder, attributes, InObjectInline);
    }
    if (isNamed(name, u"custom-inline")) {
        return startInlineBuilder(parser, VXTarsinXMLCustomInlineBuilder::create(), attributes, InCustomInline);
    }
    const bool isStart = name == QLatin1String("annotation-start-marker");
    if (isStart || name == QLatin1String("annotation-end-marker")) {
        pf::Object* annotation = nullptr;
        if (!resolvePooled<VXAnnotation>(parser, attributes, QStringLiteral("annotation"), &annotation) || !annotation)
            return false;
        if (isStart) {
            annotations_.push_back({pf::Ref<pf::Object>(annotation), textLength()});
            return true;
        }
        for (auto it = annotations_.begin(); it != annotations_.end(); ++it) {
            if (it->annotation.get() == annotation) {
                applyAnnotationOnRange(annotation, pf::makeRange(it->offset, textLength() - it->offset));
                annotations_.erase(it);
                break;
            }
        }
    }
    // Anything else is skipped; its text joins the span.
    return true;
}

bool VXTarsinXMLStringDecoder::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                               pf::Dictionary* attributes)
{
    switch (state_) {
    case Outside:
        if (doesPages())
            return isNamed(name, u"page-range") ? startPageRange(parser, attributes) : true;
        if (doesParagraphs()) {
            if (isNamed(name, u"p"))
                return startParagraph(parser, attributes);
            if (isNamed(name, u"list"))
                return startList(parser, attributes);
            return true;
        }
        return isNamed(name, u"c") ? startSpan(parser, attributes) : true;
    case InPageRange:
        if (isNamed(name, u"section"))
            return startSection(parser, attributes);
        if (isNamed(name, u"floating-elements"))
            startFloatingElements(parser, attributes);
        return true;
    case InSection:
        if (isNamed(name, u"p"))
            return startParagraph(parser, attributes);
        if (isNamed(name, u"list"))
            return startList(parser, attributes);
        return true;
    case InList:
        return isNamed(name, u"p") ? startParagraph(parser, attributes) : true;
    case InParagraph:
        return isNamed(name, u"c") ? startSpan(parser, attributes) : true;
    case InSpan:
        return startSpanElement(parser, name, attributes);
    default:
        return true;
    }
}

void VXTarsinXMLStringDecoder::replaceLastCharacterSince(uint64_t start, char16_t c)
{
    // An element that added no text leaves the break of the one before it alone.
    if (textLength() > start)
        replaceLastCharacter(c);
}

// Written over within the run of the last character, which keeps its
// attributes.
void VXTarsinXMLStringDecoder::replaceLastCharacter(char16_t c)
{
    if (!pendingText_.isEmpty()) {
        pendingText_[pendingText_.size() - 1] = QChar(c);
        return;
    }
    const uint64_t length = textLength();
    string_->replaceCharactersInRangeWithString(pf::makeRange(length - 1, 1), QString(QChar(c)));
}

void VXTarsinXMLStringDecoder::finishPageRange()
{
    const uint64_t end = textLength();
    if (pageAttributesChangedLate_ && end > pageRangeStart_)
        text()->addAttributesRange(pageRangeAttributes_.get(), pf::makeRange(pageRangeStart_, end - pageRangeStart_));
    replaceLastCharacterSince(pageRangeStart_, 0xF501);
    state_ = Outside;
    enclosingLevelsChanged();
}

void VXTarsinXMLStringDecoder::finishSection()
{
    replaceLastCharacterSince(sectionStart_, 0xF502);
    state_ = InPageRange;
    enclosingLevelsChanged();
}

void VXTarsinXMLStringDecoder::finishList()
{
    inList_ = false;
    state_ = doesPages() ? InSection : Outside;
    enclosingLevelsChanged();
}

void VXTarsinXMLStringDecoder::finishParagraph()
{
    // A paragraph that held no span ends with the default character style:
    // a terminator without one would be written back as a span without a
    // style reference, which does not read again.
    if (readsStyles() && !spanNamesStyle())
        supplyDefaultCharacterStyle(mutableSpanAttributes());
    static const QString kParagraphBreak = QStringLiteral("\r");
    appendWithSpanAttributes(paragraphTerminator_ == u'\r' ? kParagraphBreak : QString(QChar(paragraphTerminator_)));
    // The first paragraph's last set is shared with those of the second,
    // once there is one (a table cell or a note mostly holds one paragraph).
    if (paragraphsRead_++ == 0)
        firstParagraphLastSet_ = appendedAttributes_;
    state_ = inList_ ? InList : doesPages() ? InSection : Outside;
    enclosingLevelsChanged();
}

void VXTarsinXMLStringDecoder::finishTable(VXXMLParser* parser)
{
    VXTableRowGroupArray rowGroups;
    const pf::Ref<pf::Object> read = currInlineBuilder_->makeObject(parser->context());
    if (auto* groups = pf::as<pf::Array>(read))
        for (const pf::Ref<pf::Object>& group : *groups)
            if (auto* rowGroup = pf::as<VXNewTableRowGroup>(group))
                rowGroups.push_back(pf::Ref<VXNewTableRowGroup>(rowGroup));
    // text() first appends the characters gathered before the table.
    if (!rowGroups.empty())
        VXNewTableRowGroup::appendRunOfRowGroupArraySurroundingAttributesEnclosing(text(), rowGroups, spanLevel(),
                                                                                   enclosingAttributes());
    currInlineBuilder_ = nullptr;
    state_ = InSpan;
}

void VXTarsinXMLStringDecoder::finishCustomInline(VXXMLParser* parser)
{
    if (pf::Ref<pf::Object> object = currInlineBuilder_->makeObject(parser->context())) {
        auto attributes = spanLevel()->mutableCopy();
        attributes->setObjectForKey(object, kCustomInlineKey);
        appendWithEnclosingAttributes(
            pf::AttributedString::create(QString(QChar(0xF701)), pf::dynamicCast<pf::Dictionary>(attributes->copy())).get());
    }
    currInlineBuilder_ = nullptr;
    state_ = InSpan;
}

pf::Ref<pf::AttributedString> VXTarsinXMLStringDecoder::modelStringOfInline(pf::Object* object) const
{
    const pf::Dictionary* span = spanLevel();
    if (auto* note = pf::as<VXNote>(object))
        return note->modelString(span);
    if (auto* autotitle = pf::as<VXAutotitle>(object))
        return autotitle->modelString(span);
    if (auto* citation = pf::as<VXExternalCitation>(object))
        return citation->modelString(span);
    if (auto* hyperlink = pf::as<VXHyperlink>(object))
        return hyperlink->modelString(span);
    if (auto* locator = pf::as<VXLiveLocator>(object))
        return locator->modelString(span);
    if (auto* reference = pf::as<VXReference>(object))
        return reference->modelString(span);
    if (auto* date = pf::as<VXInlineDate>(object))
        return date->modelString(span);
    if (auto* bookmark = pf::as<VXBookmark>(object))
        return bookmark->modelString(span);
    if (auto* storyPoint = pf::as<VXStoryPoint>(object))
        return storyPoint->modelString(span);
    if (auto* graphic = pf::as<VXGraphicObject>(object))
        return graphic->modelString(span);
    if (auto* formula = pf::as<VXTableFormula>(object))
        return formula->modelString(span);
    if (auto* mark = pf::as<VXIndexMark>(object))
        return mark->modelString(span);
    return nullptr;
}

void VXTarsinXMLStringDecoder::finishObjectInline(VXXMLParser* parser)
{
    pf::Ref<pf::Object> object = currInlineBuilder_->makeObject(parser->context());
    pf::Ref<pf::AttributedString> text;
    if (object) {
        // Notes come first: most inline objects of a book are notes.
        if (auto* note = pf::as<VXNote>(object)) {
            if (!(flags_ & VXStringCodingDropNotes))
                text = note->modelString(spanLevel());
        } else {
            if (auto* autotitle = pf::as<VXAutotitle>(object))
                object = autotitle->autotitleByConvertingToStylesAutotitleIfNeeded(spanLevel());
            else if (auto* citation = pf::as<VXExternalCitation>(object))
                citation->adaptToSurroundingAttributesIfNeeded(spanLevel());
            if (object)
                text = modelStringOfInline(object.get());
        }
    }
    if (text)
        appendWithEnclosingAttributes(text.get());
    currInlineBuilder_ = nullptr;
    state_ = InSpan;
}

bool VXTarsinXMLStringDecoder::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    switch (state_) {
    case InPageRange:
        if (isNamed(name, u"page-range"))
            finishPageRange();
        break;
    case InFloatingElements:
        if (isNamed(name, u"floating-elements"))
            finishFloatingElements(parser);
        break;
    case InSection:
        if (isNamed(name, u"section"))
            finishSection();
        break;
    case InList:
        if (isNamed(name, u"list"))
            finishList();
        break;
    case InParagraph:
        if (isNamed(name, u"p"))
            finishParagraph();
        break;
    case InSpan:
        if (isNamed(name, u"c"))
            state_ = doesParagraphs() ? InParagraph : Outside;
        break;
    case InTable:
        if (isNamed(name, u"table")) {
            leaveNestedObject();
            finishTable(parser);
        }
        break;
    case InCustomInline:
        if (isNamed(name, u"custom-inline")) {
            leaveNestedObject();
            finishCustomInline(parser);
        }
        break;
    case InObjectInline:
        // The inline's builder had every event inside; this is its end.
        leaveNestedObject();
        finishObjectInline(parser);
        break;
    default:
        break;
    }
    return true;
}

bool VXTarsinXMLStringDecoder::parserFoundCharacters(VXXMLParser*, const QString& characters)
{
    // Text outside any span carries no attributes to give it; the owner of
    // the element (a note, a title) reads it when it wants it.
    if (state_ != InSpan)
        return true;
    if (holdsInlinePlaceholder(characters))
        appendWithSpanAttributes(filteredForIllegalCharacters(characters));
    else
        appendWithSpanAttributes(characters);
    return true;
}

void VXTarsinXMLStringDecoder::applyAnnotationOnRange(pf::Object* annotation, pf::Range range)
{
    pf::MutableAttributedString* string = text();
    uint64_t offset = range.location;
    const uint64_t end = range.location + range.length;
    while (offset < end) {
        pf::Range run;
        auto* set = pf::as<pf::Set>(
            string->attributeAtIndexLongestEffectiveRangeInRange(kAnnotationsKey, offset, &run, pf::makeRange(offset, end - offset)));
        auto updated = set ? set->mutableCopy() : pf::MutableSet::create();
        updated->addObject(pf::Ref<pf::Object>(annotation));
        const uint64_t runEnd = std::min(end, run.location + run.length);
        string->addAttributeValueRange(kAnnotationsKey, updated->copy(),
                                        pf::makeRange(offset, runEnd - offset));
        offset = std::max(runEnd, offset + 1);
    }
}

void VXTarsinXMLStringDecoder::packHiddenInsertionsDeletions()
{
    pf::MutableAttributedString* string = text();
    const uint16_t possibleBreaks = (doesParagraphs() ? 1 : 0) | (doesPages() ? 6 : 0);
    uint64_t offset = 0;
    while (offset < string->length()) {
        pf::Range run;
        pf::Dictionary* attributes = string->attributesAtIndex(offset, &run);
        const QString* key = nullptr;
        for (const QString* candidate : {&kCharacterDeletionKey, &kCharacterInsertionKey}) {
            auto* record = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(*candidate));
            if (record && record->isHidden()) {
                key = candidate;
                break;
            }
        }
        if (!key) {
            offset = run.location + run.length;
            continue;
        }
        pf::Range packed;
        string->attributeAtIndexLongestEffectiveRangeInRange(*key, offset, &packed,
                                                              pf::makeRange(offset, string->length() - offset));
        offset += packInsertionDeletionAtRangeKeyPossibleBreakCharacters(string, packed, *key, possibleBreaks);
    }
}

void VXTarsinXMLStringDecoder::supplyDefaultCharacterStyle(pf::MutableDictionary* attributes) const
{
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle()), kCharacterStyleKey);
    if (!(flags_ & VXStringCodingExplicitVariations) && !attributes->objectForKey(kCharacterStyleVariationKey))
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0)),
                                    kCharacterStyleVariationKey);
}

// The end character that an empty stored text reads as. With paragraphs and
// style references it is a paragraph of its own with the default styles:
// written back, a paragraph without a style reference would not read again.
pf::Ref<pf::AttributedString> VXTarsinXMLStringDecoder::emptyTextEnd() const
{
    if (!doesParagraphs() || !readsStyles())
        return pf::AttributedString::create(QString(QChar(0x0003)), pf::dynamicCast<pf::Dictionary>(spanLevel()->copy()));
    auto attributes = pageRangeAttributes_->mutableCopy();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle()), xml_paragraph_style);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    supplyDefaultCharacterStyle(attributes.get());
    return pf::AttributedString::create(QString(QChar(0x0003)), pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}

pf::Ref<pf::Object> VXTarsinXMLStringDecoder::makeObject(pf::Object*)
{
    // A comment that runs to the end of the text has no end marker (the
    // writer marks only where the set of comments changes): it reaches the
    // end, rather than being lost.
    for (const OpenAnnotation& open : annotations_)
        if (textLength() > open.offset)
            applyAnnotationOnRange(open.annotation.get(), pf::makeRange(open.offset, textLength() - open.offset));
    annotations_.clear();
    if (hasHiddenInsertionsDeletions_ && textLength() > 0)
        packHiddenInsertionsDeletions();
    if (flags_ & VXStringCodingTerminateWithEOT) {
        if (textLength() > 0 && doesParagraphs()) {
            replaceLastCharacter(0x0003);
        } else {
            if (doesParagraphs())
                VXLog_imp(1, "%s empty string with 'doParagraphsAndLists' string", "-[VXTarsinXMLStringDecoder makeObject:]");
            text()->appendAttributedString(emptyTextEnd().get());
        }
        const pf::Dictionary* ending = pendingText_.isEmpty() ? string_->attributesAtIndex(string_->length() - 1, nullptr)
                                                              : pendingAttributes_.get();
        const EndingChanges changes = endingChangesOf(ending);
        if (changes.deleted || changes.inserted) {
            pf::MutableAttributedString* string = text();
            const pf::Range last = pf::makeRange(string->length() - 1, 1);
            if (changes.deleted)
                string->removeAttributeRange(kCharacterDeletionKey, last);
            if (changes.inserted)
                string->removeAttributeRange(kCharacterInsertionKey, last);
        }
    }
    text()->squeeze();
    pf::Ref<pf::Object> result = string_;
    reset();
    return result;
}

// Whether the set of a text's end character holds a deletion or an insertion
// (which the end character never keeps); the answer is kept for the set,
// which texts mostly share.
VXTarsinXMLStringDecoder::EndingChanges VXTarsinXMLStringDecoder::endingChangesOf(const pf::Dictionary* ending)
{
    if (ending != endingChecked_.get()) {
        endingChecked_ = pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(ending));
        endingChanges_ = {ending->objectForKey(kCharacterDeletionKey) != nullptr,
                          ending->objectForKey(kCharacterInsertionKey) != nullptr};
    }
    return endingChanges_;
}
