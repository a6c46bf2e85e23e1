/*
 * Builds a document's attributed text from the headings and notes of an outline. Each heading is
 * matched by its level to a structure stream of the autotitle configuration, and streams are added
 * when the outline goes deeper than the configuration does. currentAttributes_ carries the
 * formatting from one insertion to the next: a heading lays its paragraph attributes over it and
 * then leaves the next style's there for the text that follows. endBuilding comes last and closes
 * the text.
 */
#include "exchange/rtf-html-pdf/opml/VXOPMLDocumentBuilder.h"

#include "foundation/strings/VXNoncharacters.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/attributes/styles/autotitle/VXAutotitleFormat.h"
#include "model/attributes/styles/paragraph/VXParagraphStyle.h"
#include "model/attributes/styles/set/VXStyleSet.h"
#include "model/attributes/styles/set/VXStyleSetStyleArray.h"
#include "model/structures/autotitles/VXAutotitle.h"
#include "model/structures/autotitles/VXAutotitleConfiguration.h"
#include "model/structures/autotitles/VXAutotitleStream.h"

#include "typesetting/paragraph/attributes/VXAttributeValues.h"
#include "unicode/database/VXUDB.h"

#include "pf/String.h"

// Text already appended must keep the attributes it was given, while currentAttributes_ goes on
// changing with each heading; so a copy is handed out, never the working dictionary.
pf::Ref<pf::Dictionary> VXOPMLDocumentBuilder::frozenAttributes() const
{
    return pf::dynamicCast<pf::Dictionary>(currentAttributes_->copy());
}

pf::Ref<VXOPMLDocumentBuilder> VXOPMLDocumentBuilder::initWithStyleSetAutotitleConfigurationInitialAttributes(
    VXStyleSet* styleSet, VXAutotitleConfiguration* autotitleConfiguration, const pf::Dictionary* initialAttributes)
{
    auto builder = pf::make<VXOPMLDocumentBuilder>();
    builder->styleSet_ = pf::Ref<VXStyleSet>(styleSet);
    builder->autotitleConfiguration_ = pf::Ref<VXAutotitleConfiguration>(autotitleConfiguration);
    // The working dictionary is a mutable copy, so the caller's initial attributes stay as they
    // were.
    builder->currentAttributes_ = initialAttributes ? initialAttributes->mutableCopy() : pf::MutableDictionary::create();
    return builder;
}

// Levels count from 0 and names from 1: level 0 gives "Heading Level 1".
QString VXOPMLDocumentBuilder::streamNameForLevel(int64_t level)
{
    return QStringLiteral("Heading Level %1").arg(level + 1);
}

// Adds one structure stream under the given one and returns its identification. The name is set
// through the index that the insertion returned, since the new stream's place is known only then.
QString VXOPMLDocumentBuilder::addStructureStreamBelow(uint64_t streamIndex, int64_t level)
{
    const uint64_t added =
        autotitleConfiguration_->addStreamBelowStreamIndexSuggestedIdentificationIsStructure(streamIndex, QString(), true);
    autotitleConfiguration_->setStreamAttributeForKeyInStreamIndex(pf::String::make(streamNameForLevel(level)),
                                                                   QStringLiteral("name"), added);
    return autotitleConfiguration_->streamIdentificationForStreamIndex(added);
}

// Gives the stream for a level, extending the configuration if needed. With three levels present,
// level 4 adds "Heading Level 4" and "Heading Level 5" and returns the second. The result is empty
// for a negative level, without a configuration, or when a stream could not be added.
QString VXOPMLDocumentBuilder::autotitleStreamIDForLevel(int64_t level)
{
    if (!autotitleConfiguration_ || level < 0)
        return {};
    // The existing chain is read once, on first use; after that the list grows only through the
    // loop below.
    if (!streamsKnown_) {
        streamsKnown_ = true;
        QString first = autotitleConfiguration_->firstStructureStreamIdentification();
        if (first.isEmpty())
            first = addStructureStreamBelow(0, 0);
        // Follows the chain from parent to child until it ends. The test for a known
        // identification stops a chain that leads back to itself, which would otherwise never end.
        for (QString id = first; !id.isEmpty() && !allStreamLevels_.contains(id);) {
            allStreamLevels_ << id;
            VXAutotitleStream* stream = autotitleConfiguration_->streamWithIdentification(id);
            id = stream ? stream->childStreamIdentification() : QString();
        }
    }
    // Each added stream hangs below the deepest one so far, so the list stays a chain with its
    // index equal to the level. The test for an empty list protects last().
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
    // Without a stream for the level no heading is inserted, and the attributes stay unchanged.
    if (!stream)
        return;
    VXAutotitleFormat* format = stream->mainFormat();
    // The prefix character separates the heading from what stands before it, so the first heading
    // of an empty document gets none. It is added before the heading's attributes are merged in,
    // and so carries those of the preceding text.
    if (documentText_->length() > 0) {
        const char16_t prefix = VXAutotitle::prefixCharacterForPrefixType(VXAttributeEnumValue(stream->insertionPrefix()));
        if (prefix != 0)
            documentText_->appendStringWithAttributes(QString(QChar(prefix)), frozenAttributes());
    }
    // Has to happen before the title is compiled and the marker made, as both take
    // currentAttributes_ for their surroundings.
    if (format && format->paragraphAttributes() && !format->paragraphAttributes()->isEmpty())
        currentAttributes_->addEntriesFromDictionary(format->paragraphAttributes());
    const QString mendedTitle = VXTextWithoutNoncharacters(title, "OPML");
    pf::Ref<pf::AttributedString> compiled =
        VXAutotitle::compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(&mendedTitle, format,
                                                                                               currentAttributes_.get());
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
    // The heading's paragraph overrides are removed together with its style, or its spacing and
    // indents would carry over into the body text. When the style names no next style, or one the
    // style set lacks, the heading's attributes stay in force.
    if (next) {
        for (const QString& key : allParagraphOverrideKeys())
            currentAttributes_->removeObjectForKey(key);
        currentAttributes_->setObjectForKey(pf::Ref<pf::Object>(next), xml_paragraph_style);
    }
}

// Appends text as a paragraph of its own with the attributes the last heading left: "Note" gets a
// 0x000D added, while text already ending in a paragraph break gets no second one.
void VXOPMLDocumentBuilder::insertText(const QString& text)
{
    if (text.isEmpty())
        return;
    QString body = VXTextWithoutNoncharacters(text, "OPML");
    if (!VXUDBCharacterIsParagraphBreak(body.back().unicode()))
        body += QChar(0x000D);
    documentText_->appendStringWithAttributes(body, frozenAttributes());
}

// Appends the end-of-text character, so nothing may be inserted after this call.
void VXOPMLDocumentBuilder::endBuilding()
{
    documentText_->appendStringWithAttributes(QString(QChar(0x0003)), frozenAttributes());
}
