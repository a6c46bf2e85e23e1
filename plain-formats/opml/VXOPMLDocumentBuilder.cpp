/*
 * Builds a document's attributed text from outline entries, one heading or body text at a time, in
 * the order the calls arrive. One mutable attribute dictionary runs through it: a heading merges
 * its format's paragraph attributes into it, then puts in the heading style's next style, so that
 * text inserted afterwards takes body attributes. Runs are appended with frozen copies of that
 * dictionary, which equal runs share. The list of stream identifications by level is read from the
 * configuration at the first request and grows when a deeper level is asked for. endBuilding comes
 * last, once.
 */
#include "plain-formats/opml/VXOPMLDocumentBuilder.h"

#include "foundation/strings/VXNoncharacters.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"

#include "paragraph/attributes/VXAttributeValues.h"
#include "unicode/database/VXUDB.h"

#include "pf/String.h"

namespace {

// How many frozen attributes and title attributes the builder keeps to
// share: more than the levels an outline of headings usually alternates.
constexpr size_t kKeptAttributes = 16;

// The vector runs from oldest to newest, so a full one loses its front entry: the 17th addition
// drops the first. A hit in the callers' searches does not move an entry, so age counts from
// insertion, not from the last use.
template <class T> void keepRecent(std::vector<T>& kept, T added)
{
    if (kept.size() == kKeptAttributes)
        kept.erase(kept.begin());
    kept.push_back(std::move(added));
}

} // namespace

pf::Ref<pf::Dictionary> VXOPMLDocumentBuilder::frozenAttributes()
{
    // Every outline changes the attributes and mostly comes back to those of
    // an outline before: a copy for every run took a dictionary an outline.
    for (auto kept = frozen_.rbegin(); kept != frozen_.rend(); ++kept)
        if ((*kept)->isEqual(currentAttributes_.get()))
            return *kept;
    // The copy keeps runs already appended apart from currentAttributes_, which later headings go
    // on changing in place.
    auto made = pf::dynamicCast<pf::Dictionary>(currentAttributes_->copy());
    keepRecent(frozen_, made);
    return made;
}

// The title as the autotitle compiles it; its attributes depend only on the
// format and the attributes around it, so equal ones are compiled once.
pf::Ref<pf::AttributedString> VXOPMLDocumentBuilder::titleWithFormat(const QString& title, VXAutotitleFormat* format)
{
    pf::Ref<pf::Dictionary> surrounding = frozenAttributes();
    // The surrounding dictionaries are compared as references, which works because
    // frozenAttributes hands back the same kept dictionary for equal attributes. Once that one has
    // been dropped, an equal new copy misses here and the title is compiled again.
    for (auto kept = titleAttributes_.rbegin(); kept != titleAttributes_.rend(); ++kept)
        if (kept->format.get() == format && kept->surrounding == surrounding)
            return pf::AttributedString::create(stringByAppendingEOTIfNeeded(title), kept->attributes);
    pf::Ref<pf::AttributedString> compiled =
        VXAutotitle::compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(&title, format,
                                                                                               surrounding.get());
    // An empty result has no character at index 0 to read attributes from, so it is not kept. The
    // entry holds a reference to its format, so the address compared above cannot pass to another
    // format meanwhile.
    if (compiled->length() > 0)
        keepRecent(titleAttributes_, TitleAttributes{pf::Ref<VXAutotitleFormat>(format), surrounding,
                                                     pf::Ref<pf::Dictionary>(compiled->attributesAtIndex(0, nullptr))});
    return compiled;
}

pf::Ref<VXOPMLDocumentBuilder> VXOPMLDocumentBuilder::initWithStyleSetAutotitleConfigurationInitialAttributes(
    VXStyleSet* styleSet, VXAutotitleConfiguration* autotitleConfiguration, const pf::Dictionary* initialAttributes)
{
    auto builder = pf::make<VXOPMLDocumentBuilder>();
    builder->styleSet_ = pf::Ref<VXStyleSet>(styleSet);
    builder->autotitleConfiguration_ = pf::Ref<VXAutotitleConfiguration>(autotitleConfiguration);
    // The caller's dictionary is copied, so building leaves it as it was; null starts from an
    // empty one. currentAttributes_ has no default, so this must be done before any text goes in.
    builder->currentAttributes_ = initialAttributes ? initialAttributes->mutableCopy() : pf::MutableDictionary::create();
    return builder;
}

QString VXOPMLDocumentBuilder::streamNameForLevel(int64_t level)
{
    // Levels count from 0 but names from 1: level 2 gives "Heading Level 3".
    return QStringLiteral("Heading Level %1").arg(level + 1);
}

QString VXOPMLDocumentBuilder::addStructureStreamBelow(uint64_t streamIndex, int64_t level)
{
    const uint64_t added =
        autotitleConfiguration_->addStreamBelowStreamIndexSuggestedIdentificationIsStructure(streamIndex, QString(), true);
    autotitleConfiguration_->setStreamAttributeForKeyInStreamIndex(pf::String::make(streamNameForLevel(level)),
                                                                   QStringLiteral("name"), added);
    // Adding yields an index, which the name is set by; callers work with identifications, so the
    // index is turned into one here.
    return autotitleConfiguration_->streamIdentificationForStreamIndex(added);
}

QString VXOPMLDocumentBuilder::autotitleStreamIDForLevel(int64_t level)
{
    if (!autotitleConfiguration_ || level < 0)
        return {};
    // The chain is walked once for each builder, so structure streams added to the configuration
    // from elsewhere afterwards are not noticed.
    if (!streamsKnown_) {
        streamsKnown_ = true;
        QString first = autotitleConfiguration_->firstStructureStreamIdentification();
        if (first.isEmpty())
            first = addStructureStreamBelow(0, 0);
        // Follows the child streams down from the first, so that position in the list is the
        // level. An identification seen before ends the walk; a chain that loops back would
        // otherwise never finish.
        for (QString id = first; !id.isEmpty() && !allStreamLevels_.contains(id);) {
            allStreamLevels_ << id;
            VXAutotitleStream* stream = autotitleConfiguration_->streamWithIdentification(id);
            id = stream ? stream->childStreamIdentification() : QString();
        }
    }
    // Each pass adds one level under the deepest. With one level known and level 2 asked for,
    // index 1 is added as "Heading Level 2" and index 2 as "Heading Level 3". The empty check
    // guards the call of last().
    while (level >= allStreamLevels_.size() && !allStreamLevels_.isEmpty()) {
        const uint64_t below = autotitleConfiguration_->streamIndexForStreamIdentification(allStreamLevels_.last());
        const QString added = addStructureStreamBelow(below, allStreamLevels_.size());
        if (added.isEmpty())
            return {};
        allStreamLevels_ << added;
    }
    return level < allStreamLevels_.size() ? allStreamLevels_[level] : QString();
}

void VXOPMLDocumentBuilder::insertAutotitleWithLevelTitle(int64_t level, const QString& title)
{
    const QString streamID = autotitleStreamIDForLevel(level);
    VXAutotitleStream* stream = autotitleConfiguration_ ? autotitleConfiguration_->streamWithIdentification(streamID) : nullptr;
    // Without a stream the entry leaves no heading, and the current attributes stay as they were.
    if (!stream)
        return;
    VXAutotitleFormat* format = stream->mainFormat();
    // The first heading gets no prefix, so the text does not begin with one. The prefix is
    // appended before the format's attributes are merged below, and so carries the attributes left
    // by the entry before.
    if (documentText_->length() > 0) {
        const char16_t prefix = VXAutotitle::prefixCharacterForPrefixType(VXAttributeEnumValue(stream->insertionPrefix()));
        if (prefix != 0)
            documentText_->appendStringWithAttributes(QString(QChar(prefix)), frozenAttributes());
    }
    if (format && format->paragraphAttributes() && !format->paragraphAttributes()->isEmpty())
        currentAttributes_->addEntriesFromDictionary(format->paragraphAttributes());
    const QString mendedTitle = VXTextWithoutNoncharacters(title, "OPML");
    pf::Ref<pf::AttributedString> compiled = titleWithFormat(mendedTitle, format);
    VXAutotitle::Values values;
    values.streamIdentification = streamID;
    values.attributedTitle = compiled;
    values.modelStringLength = format ? format->modelStringLengthWithTitle(compiled.get()) : VXAutotitle::defaultModelStringLength();
    pf::Ref<VXAutotitle> autotitle = VXAutotitle::initWithValues(std::move(values));
    if (pf::Ref<pf::AttributedString> model = autotitle->modelStringMarker(currentAttributes_.get(), nullptr))
        documentText_->appendAttributedString(model.get());

    // The body after the heading takes the heading style's next style.
    auto* paragraphStyle = pf::as<VXParagraphStyle>(currentAttributes_->objectForKey(xml_paragraph_style));
    auto* nextName = pf::as<pf::String>(paragraphStyle ? paragraphStyle->attributeForKey(xml_x_next_style_name) : nullptr);
    VXStyle* next = nextName && styleSet_ && styleSet_->paragraphStylesArray()
                        ? styleSet_->paragraphStylesArray()->styleWithName(nextName->value())
                        : nullptr;
    // The overrides have to go, or the heading's own paragraph settings would stay on top of the
    // next style. When no next style is found, the text that follows keeps the heading's
    // attributes.
    if (next) {
        for (const QString& key : allParagraphOverrideKeys())
            currentAttributes_->removeObjectForKey(key);
        currentAttributes_->setObjectForKey(pf::Ref<pf::Object>(next), xml_paragraph_style);
    }
}

void VXOPMLDocumentBuilder::insertText(const QString& text)
{
    if (text.isEmpty())
        return;
    QString body = VXTextWithoutNoncharacters(text, "OPML");
    // The text must end its paragraph, or the next run would continue it: "a" becomes "a" and a
    // carriage return, while text already ending in a paragraph break is left alone.
    if (!VXUDBCharacterIsParagraphBreak(body.back().unicode()))
        body += QChar(0x000D);
    documentText_->appendStringWithAttributes(body, frozenAttributes());
}

void VXOPMLDocumentBuilder::endBuilding()
{
    // Appended even when no entry came in, so the text is never empty after this. Another call
    // would append a second one.
    documentText_->appendStringWithAttributes(QString(QChar(0x0003)), frozenAttributes());
}
