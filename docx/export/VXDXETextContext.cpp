/*
 * Collects what the parts of a DOCX package share while its text is turned into elements, then
 * writes the parts that depend on the whole text. During the export, callers ask it for run and
 * paragraph properties, note references, bookmarks, images and identifiers, and each request may
 * leave a trace in a generator, a counter or a table of names. Relationships and images are filed
 * under the part named by overridePartName_, which stands for document.xml while it is empty, so
 * that name must be right whenever content is made. finalizeExport comes last: it writes notes and
 * comments first, as making them can still add styles, lists and relationships, and the
 * relationships parts at the very end.
 */
#include "docx/export/VXDXETextContext.h"

#include "docx/export/VXDXEAttributesGenerator.h"
#include "docx/export/VXDXESchemaOrder.h"

#include "document/flow/VXTextVariableProvider.h"
#include "document/maps/VXAutotitleMap.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/values/VXImageData.h"
#include "structures/objects/VXBookmark.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structure-operations/navigation/VXCrossReferenceItems.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/textmodel/VXTextModel.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include "foundation/records/VXGeometryFunctions.h"

#include "pf/String.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// Stands in for an empty overridePartName_, both as the key of the image table and as the name of
// the relationships part, so document.xml ends up with document.xml.rels.
const QString kDocumentPart = QStringLiteral("document.xml");
const QString kPartTypePrefix = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");

// Keys whose value equals the base's go; so do colours whose kind says
// there is none.
void removeRedundantAttributes(pf::MutableDictionary* attributes, const pf::Dictionary* base)
{
    // Without a base there is nothing to inherit from, so the dictionary stays whole, colours
    // included.
    if (!base)
        return;
    // Keys are gathered first and removed after the loop, as removing them would disturb the
    // iteration. It also keeps the result independent of key order: a type key already found equal
    // to the base's is still there when its colour looks it up.
    std::vector<QString> redundant;
    for (const auto& entry : *attributes) {
        const QString key = pf::stringValue(entry.key);
        if (VXObjectsOrNilsEqual(entry.value.get(), base->objectForKey(key))) {
            redundant.push_back(key);
            continue;
        }
        // Pairs a colour with the key that tells its kind; any other key gives an empty string and
        // is kept.
        const QString typeKey = key == kCharacterBackgroundColorKey ? kCharacterBackgroundTypeKey
            : key == kCharacterLineStrokeColorKey                   ? kCharacterLineStrokeTypeKey
                                                                    : QString();
        if (typeKey.isEmpty())
            continue;
        // The run's own kind wins over the base's. A background colour whose kind is 0 in the run
        // is dropped even if the base's kind is not 0, as the run's colour would not show.
        pf::Object* type = attributes->objectForKey(typeKey);
        if (!type)
            type = base->objectForKey(typeKey);
        if (VXAttributeEnumValue(type) == 0)
            redundant.push_back(key);
    }
    for (const QString& key : redundant)
        attributes->removeObjectForKey(key);
}

} // namespace

VXDXETextContext::VXDXETextContext(VXTextModel* textModel, VXTarsinDocumentSetup* documentSetup,
                                   VXTextVariableProvider* variableProvider, const VXDXEOptions& options,
                                   FileOutput fileOutput)
    : textModel_(textModel), documentSetup_(documentSetup), variableProvider_(variableProvider), options_(options),
      fileOutput_(std::move(fileOutput))
{
    // One generator a kind, made now so that every section's properties
    // can name the note properties before the text refers to a note. It
    // numbers and formats the notes of its kind as the stream of the main
    // text's first note of that kind does (a document may hold streams it
    // uses for no note), else as the first stream of the kind.
    const auto adopt = [this](VXNoteStream* stream) {
        if (!stream)
            return;
        // The reference picks the slot by the stream's kind, and only an empty slot is filled. The
        // order of the adopt calls therefore decides: streams met in the text come before those of
        // the container.
        std::unique_ptr<VXDXENoteGenerator>& generator =
            VXDXENoteGenerator::isEndnotePosition(stream->notePosition()) ? endnoteGenerator_ : footnoteGenerator_;
        if (!generator)
            generator = std::make_unique<VXDXENoteGenerator>(stream);
    };
    if (const pf::AttributedString* text = textModel_ ? textModel_->text() : nullptr) {
        const QString characters = text->string();
        // Stops as soon as both kinds have a generator, so a long text is not searched further
        // than needed. The character alone is not enough: a place without a note attribute is
        // passed over.
        for (qsizetype at = characters.indexOf(QChar(0xF600)); at >= 0 && !(footnoteGenerator_ && endnoteGenerator_);
             at = characters.indexOf(QChar(0xF600), at + 1))
            if (auto* note = pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, uint64_t(at), nullptr)))
                adopt(note->stream().get());
    }
    VXNoteStreamContainer* container = textModel_ ? textModel_->noteStreamContainer() : nullptr;
    if (pf::Array* streams = container ? container->streams() : nullptr)
        for (const pf::Ref<pf::Object>& object : *streams)
            adopt(pf::as<VXNoteStream>(object.get()));
    // The main text's bookmarks keep their own names: named now, in their
    // order, a second place of one name can take no other bookmark's name.
    if (const pf::AttributedString* text = textModel_ ? textModel_->text() : nullptr) {
        const QString characters = text->string();
        // The returned name is not needed here. The call matters for what it stores: the name of
        // the target in bookmarkNames_ and its reservation in usedBookmarkNames_.
        for (qsizetype at = characters.indexOf(QChar(0xF6FB)); at >= 0; at = characters.indexOf(QChar(0xF6FB), at + 1))
            if (auto* bookmark = pf::as<VXBookmark>(text->attributeAtIndex(kInlineBookmarkKey, uint64_t(at), nullptr)))
                bookmarkName(bookmark->xRefTargetID());
    }
}

VXDXETextContext::~VXDXETextContext() = default;

QString VXDXETextContext::dateTimeOfTimeStamp(double seconds)
{
    // The model counts from 2001-01-01, UTC.
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Times that are not finite or lie beyond 1e11 seconds either way become the reference date
    // itself, as casting them to an integer could overflow. The largest value let through gives
    // 1e14 milliseconds, well within 64 bits.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e11)
        seconds = 0;
    // Fractions below a millisecond are cut off, and the format shows whole seconds: 86400.5 gives
    // 2001-01-02T00:00:00Z.
    return reference.addMSecs(qint64(seconds * 1000)).toString(Qt::ISODate);
}

// A note without a stream, or no note at all, counts as a footnote. The context passes itself on,
// so that the generator can use the same styles, identifiers and relationships as the main text.
VXDXEElementList VXDXETextContext::elementsForNoteReference(VXNote* note, const pf::Dictionary* surroundingAttributes,
                                                            const VXDXETextState& state)
{
    pf::Ref<VXNoteStream> stream = note ? note->stream() : nullptr;
    const bool endnote = stream && VXDXENoteGenerator::isEndnotePosition(stream->notePosition());
    std::unique_ptr<VXDXENoteGenerator>& generator = endnote ? endnoteGenerator_ : footnoteGenerator_;
    // Reached when the constructor met no stream of this kind. The generator made here then serves
    // all later notes of the kind, whatever their stream.
    if (!generator)
        generator = std::make_unique<VXDXENoteGenerator>(stream.get());
    return generator->elementsForNoteReference(note, surroundingAttributes, state, *this);
}

QString VXDXETextContext::hyperlinkRelationship(const QString& address)
{
    // Filed with the part being written: a link inside a footnote belongs to the relationships of
    // footnotes.xml, as identifiers are looked up per part.
    return relationshipGenerator().addRelationship(QStringLiteral("hyperlink"), address, true);
}

VXAutotitleConfiguration* VXDXETextContext::autotitleConfiguration() const
{
    return textModel_ ? textModel_->autotitleConfiguration() : nullptr;
}

VXDXEElementList VXDXETextContext::bookmarkElements(const QString& targetID)
{
    // A second place of the same name is written under a free name of its
    // own, as a reader keeps only one of each name; links to the name lead
    // to the first.
    QString name = bookmarkName(targetID);
    // For a target whose name is Intro, the first call writes Intro and the second Intro_1, while
    // bookmarkName keeps answering Intro for links.
    if (placedBookmarkNames_.contains(name))
        name = freeBookmarkName(name);
    placedBookmarkNames_.insert(name);
    // Start and end carry the same identifier, which is what pairs them. They stand side by side,
    // so the bookmark marks a point and encloses no text.
    const QString identifier = QString::number(bookmarkID_++);
    return {VXDXEElements::element(QStringLiteral("w:bookmarkStart"), {{QStringLiteral("w:id"), identifier}, {QStringLiteral("w:name"), name}}),
            VXDXEElements::element(QStringLiteral("w:bookmarkEnd"), {{QStringLiteral("w:id"), identifier}})};
}

// Reserves the name it returns, so two calls never give the same one. An empty argument starts
// from _bookmark, and the result is never empty, which bookmarkName relies on.
QString VXDXETextContext::freeBookmarkName(const QString& legal)
{
    QString name = legal.isEmpty() ? QStringLiteral("_bookmark") : legal;
    for (uint64_t n = 1; usedBookmarkNames_.contains(name); ++n) {
        const QString suffix = QStringLiteral("_%1").arg(n);
        // Each try starts again from the given name, so suffixes do not pile up: Intro, Intro_1,
        // Intro_2. The name is cut to make room within 40 characters: with _12 as the suffix, 37
        // characters of it remain.
        name = legal.left(40 - suffix.size()) + suffix;
    }
    usedBookmarkNames_.insert(name);
    return name;
}

// The first call for a target settles its name and later calls repeat it, so a link may ask before
// or after the bookmark is placed. Two targets whose legal names coincide get different names, the
// later one with a suffix.
QString VXDXETextContext::bookmarkName(const QString& targetID)
{
    QString name = bookmarkNames_.value(targetID);
    // An empty value means the target has no name yet, since stored names are never empty.
    if (name.isEmpty()) {
        name = freeBookmarkName(stringByConveringToLegalWordBookmarkName(targetID));
        bookmarkNames_.insert(targetID, name);
    }
    return name;
}

QString VXDXETextContext::registerImageData(VXImageData* data)
{
    // Images are remembered per part because a relationship identifier is valid only in the part
    // that owns it. An image used in both the text and a footnote is therefore written as two
    // media files, each with its own relationship.
    const QString part = overridePartName_.isEmpty() ? kDocumentPart : overridePartName_;
    QHash<const VXImageData*, QString>& known = images_[part];
    if (auto found = known.find(data); found != known.end())
        return found.value();
    // Compared in lower case, so JPG and jpg are alike. JPEG, PNG and WMF files go out with their
    // original bytes; anything else is converted to a bitmap and leaves under the png suffix set
    // below.
    const QString extension = data->fileExtension().toLower();
    QByteArray bytes;
    QString suffix = QStringLiteral("png");
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) {
        bytes = data->originalData();
        suffix = QStringLiteral("jpeg");
    } else if (extension == QLatin1String("png")) {
        bytes = data->originalData();
    } else if (extension == QLatin1String("wmf")) {
        // Word processors read metafiles themselves: the file's own drawing.
        bytes = data->originalData();
        suffix = QStringLiteral("wmf");
    } else {
        // A resolution of 0 in the options means none was chosen, and 300 is used.
        bytes = data->convertToBitmapWithResolution(options_.defaultRasterResolution ? double(options_.defaultRasterResolution) : 300.0);
    }
    // Returns before the counter moves and before anything is remembered, so file names keep no
    // gap and a later call for the same image tries again.
    if (bytes.isEmpty())
        return {};
    const QString fileName = QStringLiteral("image_%1.%2").arg(++mediaCount_).arg(suffix);
    const QString type = suffix == QLatin1String("png")   ? QStringLiteral("image/png")
                         : suffix == QLatin1String("wmf") ? QStringLiteral("image/x-wmf")
                                                          : QStringLiteral("image/jpeg");
    // The false asks for the content type to be declared as the default of the file's extension,
    // not for this one file, so images of one format share a declaration.
    fileOutput_(bytes, fileName, QStringLiteral("media"), type, false);
    const QString identifier = relationshipGenerator().addRelationship(QStringLiteral("image"), QStringLiteral("media/") + fileName);
    known.insert(data, identifier);
    // The table above is keyed by address. Holding a reference keeps the image alive, so its
    // address cannot be reused by another image that would then be given the wrong relationship.
    keptImages_.emplace_back(data);
    return identifier;
}

int64_t VXDXETextContext::outlineLevelOfStream(const QString& identification) const
{
    VXAutotitleConfiguration* configuration = autotitleConfiguration();
    VXAutotitleStream* stream = configuration ? configuration->streamWithIdentification(identification) : nullptr;
    // The stream found must carry the very identification asked for; a lookup that answers with
    // some other stream gives -1, as does a stream that is no structure.
    return stream && stream->isStructure() && stream->identification() == identification ? stream->level() : -1;
}

VXAutotitleMap* VXDXETextContext::autotitleMap()
{
    // Set up and reset on the first call only. Callers share one map from then on, so resetting it
    // again would lose the numbers reached so far.
    if (!autotitleMap_) {
        autotitleMap_ = VXAutotitleMap::create();
        autotitleMap_->setAutotitleConfiguration(textModel_ ? textModel_->autotitleConfiguration() : nullptr);
        autotitleMap_->setTrackChangesDisplayMode(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));
        autotitleMap_->resetPointers();
    }
    return autotitleMap_.get();
}

QString VXDXETextContext::commentIDForAnnotation(VXAnnotation* annotation)
{
    // Registering is also what brings about the comments part: finalizeExport writes one only if
    // the generator counts at least one comment.
    return commentGenerator_.registerAnnotation(annotation);
}

void VXDXETextContext::writeNotesPart(VXDXENoteGenerator* notes, const QString& fileName, VXDXEElementList& settings)
{
    // A generator may exist for a stream that no note of the text refers to. Without notes,
    // neither the part nor its relationship nor its entry in the settings is written.
    if (!notes || notes->noteCount() == 0)
        return;
    // Must come before overridePartName_ is set: the relationship leads from document.xml to the
    // notes part and would otherwise be filed under the notes part itself.
    relationshipGenerator().addRelationship(notes->isFootnote() ? QStringLiteral("footnotes") : QStringLiteral("endnotes"), fileName);
    // From here until the name is cleared, images and links met in the notes are filed under this
    // part.
    overridePartName_ = fileName;
    const QString type = kPartTypePrefix + (notes->isFootnote() ? QStringLiteral("footnotes+xml") : QStringLiteral("endnotes+xml"));
    if (streamedOutput_) {
        // The output has to run the function it is given before it returns. The notes are made
        // inside it, and they need overridePartName_ as it stands now, as well as the locals
        // captured by reference.
        streamedOutput_(fileName, type, [&](const PartWriter& write) { notes->writePart(*this, write); });
    } else {
        QByteArray data;
        // Without a streamed output the pieces are gathered in memory. Appending always answers
        // true, so the writer is never told to stop.
        notes->writePart(*this, [&data](const char* bytes, qsizetype length) {
            data.append(bytes, length);
            return true;
        });
        fileOutput_(data, fileName, QString(), type, true);
    }
    overridePartName_.clear();
    settings.push_back(notes->propertiesElement());
}

VXDXEStyleGenerator& VXDXETextContext::styleGenerator()
{
    // Made on first use, without a style set if there is no text model. As finalizeExport asks for
    // it too, a styles part is written even when the text registered no style.
    if (!styleGenerator_)
        styleGenerator_ = std::make_unique<VXDXEStyleGenerator>(textModel_ ? textModel_->styleSet() : nullptr, options_);
    return *styleGenerator_;
}

VXDXERelsGenerator& VXDXETextContext::relationshipGenerator()
{
    const QString part = overridePartName_.isEmpty() ? kDocumentPart : overridePartName_;
    // A linear search is enough, as only a handful of parts ever have relationships. The
    // generators are held by pointer, so a reference returned earlier stays valid when the vector
    // grows.
    for (auto& [name, generator] : relationshipGenerators_)
        if (name == part)
            return *generator;
    relationshipGenerators_.emplace_back(part, std::make_unique<VXDXERelsGenerator>());
    return *relationshipGenerators_.back().second;
}

namespace {

// How many made run properties are kept for runs alike: a text and the note
// references in it alternate between two or three sets.
constexpr size_t kRecentRunPropertiesKept = 4;

// Whether two runs' attributes make the same properties: the same keys with
// equal values in the same order (the order the properties are written in),
// and the very same character style (the style table registers each one).
bool runAttributesMakeTheSameProperties(const pf::Dictionary* a, const pf::Dictionary* b)
{
    // With equal counts both iterators reach their end together, so the loop below leaves no entry
    // of either side unchecked.
    if (a->count() != b->count())
        return false;
    for (auto i = a->begin(), j = b->begin(); i != a->end() && j != b->end(); ++i, ++j) {
        if (!i->key->isEqual(j->key.get()))
            return false;
        // The same object needs no deeper comparison, which also settles the case of two runs
        // sharing one character style.
        if (i->value == j->value)
            continue;
        // Two equal but distinct character styles count as different. Taking them for one would
        // return the kept element and skip registerCharacterStyle for the second.
        if (pf::as<VXCharacterStyle>(i->value.get()) || !i->value->isEqual(j->value.get()))
            return false;
    }
    return true;
}

} // namespace

// Looks for a kept element made from the same direction, paragraph style and attributes before
// making a new one. Everything makeRunProperties reads from the state must be part of that
// comparison; a new dependency there needs a new field in MadeRunProperties.
pf::Ref<VXXMLWriterElement> VXDXETextContext::runProperties(const pf::Dictionary* characterAttributes,
                                                            const VXDXETextState& state)
{
    // Each of 20,000 note references in one paragraph held properties of
    // its own until the paragraph was written.
    if (!characterAttributes)
        return makeRunProperties(characterAttributes, state);
    for (size_t i = 0; i < recentRunProperties_.size(); ++i) {
        const MadeRunProperties& made = recentRunProperties_[i];
        if (made.paragraphDirection == state.paragraphDirection && made.paragraphStyle == state.paragraphStyle &&
            runAttributesMakeTheSameProperties(made.attributes.get(), characterAttributes)) {
            // Taken before the rotation, which moves other entries into the place that made refers
            // to.
            pf::Ref<VXXMLWriterElement> element = made.element;
            // Moves the entry found to the front and shifts those before it back by one: with A,
            // B, C, D kept and C found, the order becomes C, A, B, D. The entry dropped when the
            // list is full is thus the one unused for longest.
            std::rotate(recentRunProperties_.begin(), recentRunProperties_.begin() + ptrdiff_t(i),
                        recentRunProperties_.begin() + ptrdiff_t(i) + 1);
            return element;
        }
    }
    pf::Ref<VXXMLWriterElement> element = makeRunProperties(characterAttributes, state);
    // A copy: a mutable dictionary may change after it is handed in.
    MadeRunProperties made{pf::dynamicCast<pf::Dictionary>(characterAttributes->copy()), state.paragraphDirection,
                           state.paragraphStyle, element};
    recentRunProperties_.insert(recentRunProperties_.begin(), std::move(made));
    if (recentRunProperties_.size() > kRecentRunPropertiesKept)
        recentRunProperties_.pop_back();
    return element;
}

// Folds a character style into plain attributes: those of the style first, the run's own over
// them, then minus what the paragraph's style already gives. Runs without a character style pass
// their attributes on as they are.
pf::Ref<VXXMLWriterElement> VXDXETextContext::makeRunProperties(const pf::Dictionary* characterAttributes,
                                                                const VXDXETextState& state)
{
    // The cast only allows a counted reference to be held. The caller's dictionary is not changed:
    // with a style, a new dictionary takes its place.
    pf::Ref<pf::Dictionary> resolved(const_cast<pf::Dictionary*>(characterAttributes));
    if (auto* style = pf::as<VXCharacterStyle>(characterAttributes ? characterAttributes->objectForKey(kCharacterStyleKey) : nullptr)) {
        int variation = VXAttributeEnumValue(characterAttributes->objectForKey(kCharacterStyleVariationKey));
        // Variations run from 0 to 3; any other number is read as the plain variation 0.
        if (variation < 0 || variation > 3)
            variation = 0;
        // The paragraph style's character style is the base that the run inherits from. If the
        // paragraph has none, the default character style serves instead.
        auto* named = state.paragraphStyle ? pf::as<VXCharacterStyle>(state.paragraphStyle->associatedCharacterStyle()) : nullptr;
        VXCharacterStyle* associated = named ? named : VXDXEStyleGenerator::defaultCharacterStyle();
        auto attributes = pf::MutableDictionary::create();
        // A run in the paragraph's own character style, in its plain variation, adds nothing of
        // the style; only the run's direct attributes remain.
        if (!(variation == 0 && named && style->isEqual(named))) {
            pf::Ref<pf::Dictionary> ofStyle = style->allAttributesForVariaion(variation);
            for (const auto& entry : *ofStyle)
                attributes->setObjectForKey(entry.value, entry.key);
        }
        // Set after the style's entries, so a direct attribute replaces the style's value for the
        // same key.
        for (const auto& entry : *characterAttributes)
            attributes->setObjectForKey(entry.value, entry.key);
        // Both keys have done their work once the style is folded in, so neither is handed to the
        // attributes generator.
        attributes->removeObjectForKey(kCharacterStyleVariationKey);
        attributes->removeObjectForKey(kCharacterStyleKey);
        if (!attributes->isEmpty())
            removeRedundantAttributes(attributes.get(), associated->attributesForVariation(0));
        // The style is registered although its attributes were folded into the run, so that the
        // style table knows of it.
        styleGenerator().registerCharacterStyle(style);
        resolved = attributes;
    }
    VXDXEElementList elements = VXDXEAttributesGenerator::elementsForCharacterAttributes(resolved.get(), options_);
    // Stands outside the style handling, so right-to-left paragraphs mark their runs even when
    // these have no attributes.
    if (state.paragraphDirection == 1)
        elements.push_back(VXDXEElements::element(QStringLiteral("w:rtl")));
    return VXDXESchemaOrder::sortedElementIfAny(QStringLiteral("w:rPr"), std::move(elements));
}

pf::Ref<VXXMLWriterElement> VXDXETextContext::paragraphProperties(const pf::Dictionary* paragraphAttributes,
                                                                  VXXMLWriterElement* listProperties,
                                                                  VXXMLWriterElement* sectionProperties,
                                                                  VXXMLWriterElement* breakProperties,
                                                                  int64_t outlineLevel)
{
    VXDXEElementList elements;
    // WordprocessingML counts outline levels from 0 to 8 for headings. The default of -1 and
    // deeper levels write nothing.
    if (outlineLevel >= 0 && outlineLevel <= 8)
        elements.push_back(VXDXEElements::value(QStringLiteral("w:outlineLvl"), QString::number(outlineLevel)));
    if (paragraphAttributes)
        for (const auto& entry : *paragraphAttributes) {
            const QString key = pf::stringValue(entry.key);
            if (key == xml_paragraph_style) {
                const QString identifier = styleGenerator().registerParagraphStyle(pf::as<VXParagraphStyle>(entry.value.get()));
                if (!identifier.isEmpty())
                    elements.push_back(VXDXEElements::value(QStringLiteral("w:pStyle"), identifier));
                // The style is fully dealt with here, even if it got no identifier, and must not
                // reach the generator for ordinary attributes.
                continue;
            }
            // A list item's level places it: margins of nothing beside the
            // numbering would stand over the level's indents.
            if (listProperties && key == xml_margins)
                if (auto* margins = pf::as<VXParagraphMargins>(entry.value.get());
                    margins && margins->start() == 0 && margins->indent() == 0 && margins->end() == 0)
                    continue;
            VXDXEElementList some = VXDXEAttributesGenerator::elementsForParagraphAttribute(entry.value.get(), key, paragraphAttributes);
            elements.insert(elements.end(), some.begin(), some.end());
        }
    // Each of the three may be null. The order of adding does not matter, as the children are
    // sorted into schema order below.
    for (VXXMLWriterElement* given : {breakProperties, listProperties, sectionProperties})
        if (given)
            elements.emplace_back(given);
    return VXDXESchemaOrder::sortedElementIfAny(QStringLiteral("w:pPr"), std::move(elements));
}

// The revision elements are empty, as it is the paragraph mark itself that was inserted or
// deleted. A mark with both changes gets the insertion first.
pf::Ref<VXXMLWriterElement> VXDXETextContext::paragraphBreakProperties(const pf::Dictionary* attributes)
{
    VXDXEElementList elements;
    if (attributes)
        for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey})
            if (auto* change = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(key)))
                elements.push_back(revisionElement(change, {}));
    return VXDXEElements::elementIfAny(QStringLiteral("w:rPr"), std::move(elements));
}

QString VXDXETextContext::numberingIDForListAttributes(const pf::Dictionary* attributes)
{
    // Each call adds a definition, even for attributes seen before, so two separate lists that
    // look alike do not continue each other's numbers. The caller has to reuse the identifier for
    // the paragraphs of one list.
    listAttributes_.emplace_back(const_cast<pf::Dictionary*>(attributes));
    return QString::number(listAttributes_.size());
}

pf::Ref<VXXMLWriterElement> VXDXETextContext::revisionElement(const VXCharacterInsertionDeletion* change,
                                                              VXDXEElementList contents)
{
    // Any type other than an insertion is written as a deletion. Each call takes a new identifier,
    // so an element made twice for one change has two.
    const QString name = change->type() == VXCharacterInsertionDeletionTypeInsertion ? QStringLiteral("w:ins") : QStringLiteral("w:del");
    const QString author = change->author() ? change->author()->name() : QString();
    return VXDXEElements::element(name, {{QStringLiteral("w:id"), QString::number(changeID_++)},
                                         {QStringLiteral("w:author"), author.isEmpty() ? QStringLiteral("Unknown") : author},
                                         {QStringLiteral("w:date"), dateTimeOfTimeStamp(change->timeStamp())}},
                                  std::move(contents));
}

QString VXDXETextContext::stringForDocumentVariable(uint64_t index) const
{
    return variableProvider_ ? variableProvider_->getVariableStringWithIndex(index) : QString();
}

// Turns the stored list attributes into pairs of definitions. The third list has index 2, so its
// w:num has the identifier 3, which numberingIDForListAttributes returned, and points to
// w:abstractNum 2.
pf::Ref<VXXMLWriterElement> VXDXETextContext::numberingElement() const
{
    if (listAttributes_.empty())
        return nullptr;
    VXDXEElementList children;
    for (size_t i = 0; i < listAttributes_.size(); ++i)
        children.push_back(VXDXEElements::element(
            QStringLiteral("w:abstractNum"), {{QStringLiteral("w:abstractNumId"), QString::number(i)}},
            VXDXEAttributesGenerator::elementsForListAttributes(listAttributes_[i].get(), options_)));
    // A second loop, as the schema wants all w:abstractNum elements before the first w:num.
    // Identifiers start at 1 because a w:numId of 0 in a paragraph means no numbering.
    for (size_t i = 0; i < listAttributes_.size(); ++i)
        children.push_back(VXDXEElements::element(QStringLiteral("w:num"), {{QStringLiteral("w:numId"), QString::number(i + 1)}},
                                                  {VXDXEElements::value(QStringLiteral("w:abstractNumId"), QString::number(i))}));
    return VXDXEElements::root(QStringLiteral("w:numbering"), {}, std::move(children));
}

void VXDXETextContext::writePart(const QString& fileName, const VXXMLWriterElement* root, const QString& contentType)
{
    fileOutput_(VXDXEElements::partData(root), fileName, QString(), contentType, true);
}

pf::Ref<VXXMLWriterElement> VXDXETextContext::settingsElement(VXDXEElementList noteProperties) const
{
    // The notes' properties come first only by chance of building; sorting at the end puts all
    // children where the schema expects them.
    VXDXEElementList children = std::move(noteProperties);
    children.push_back(VXDXEElements::element(QStringLiteral("w:autoHyphenation")));
    if (hasOddEvenSections_)
        children.push_back(VXDXEElements::value(QStringLiteral("w:evenAndOddHeaders"), QStringLiteral("true")));
    if (hasFacingPages_)
        children.push_back(VXDXEElements::element(QStringLiteral("w:mirrorMargins")));
    if (options_.trackChangesOn)
        children.push_back(VXDXEElements::element(QStringLiteral("w:trackRevisions")));
    const auto compat = [](const char* name, const char* value) {
        return VXDXEElements::element(QStringLiteral("w:compatSetting"),
                                      {{QStringLiteral("w:name"), QString::fromLatin1(name)},
                                       {QStringLiteral("w:uri"), QStringLiteral("http://schemas.microsoft.com/office/word")},
                                       {QStringLiteral("w:val"), QString::fromLatin1(value)}});
    };
    // Without a compatibilityMode setting Word opens a document in compatibility mode, with the
    // layout rules of an older release.
    children.push_back(VXDXEElements::element(QStringLiteral("w:compat"), {},
                                              {compat("enableOpenTypeFeatures", "1"), compat("compatibilityMode", "15")}));
    return VXDXEElements::root(QStringLiteral("w:settings"), {},
                               VXDXESchemaOrder::sorted(QStringLiteral("w:settings"), std::move(children)));
}

// To be called once, after the whole main text has been made. The order of the steps matters: each
// part is written after those that can still add to it.
void VXDXETextContext::finalizeExport()
{
    overridePartName_.clear();
    VXDXEElementList noteProperties;
    writeNotesPart(footnoteGenerator_.get(), QStringLiteral("footnotes.xml"), noteProperties);
    writeNotesPart(endnoteGenerator_.get(), QStringLiteral("endnotes.xml"), noteProperties);
    if (commentGenerator_.commentCount() > 0) {
        // As with the notes, the relationship belongs to document.xml and is added before the part
        // name changes. The name is set only while the comments' elements are made.
        relationshipGenerator().addRelationship(QStringLiteral("comments"), QStringLiteral("comments.xml"));
        overridePartName_ = QStringLiteral("comments.xml");
        pf::Ref<VXXMLWriterElement> comments = commentGenerator_.element(*this);
        overridePartName_.clear();
        writePart(QStringLiteral("comments.xml"), comments.get(), kPartTypePrefix + QStringLiteral("comments+xml"));
    }
    // Comes after notes and comments, so that lists registered while they were made are included.
    // Null means no list was met, and then no relationship is added either.
    if (pf::Ref<VXXMLWriterElement> numbering = numberingElement()) {
        relationshipGenerator().addRelationship(QStringLiteral("numbering"), QStringLiteral("numbering.xml"));
        writePart(QStringLiteral("numbering.xml"), numbering.get(), kPartTypePrefix + QStringLiteral("numbering+xml"));
    }
    relationshipGenerator().addRelationship(QStringLiteral("styles"), QStringLiteral("styles.xml"));
    // Styles follow the notes and comments for the same reason: a style registered after this
    // point would be missing from the part.
    writePart(QStringLiteral("styles.xml"), styleGenerator().element().get(), kPartTypePrefix + QStringLiteral("styles+xml"));
    relationshipGenerator().addRelationship(QStringLiteral("settings"), QStringLiteral("settings.xml"));
    writePart(QStringLiteral("settings.xml"), settingsElement(std::move(noteProperties)).get(), kPartTypePrefix + QStringLiteral("settings+xml"));
    // Last, since every step above may have added a relationship. Only parts that asked for a
    // generator appear here, each giving a file such as _rels/footnotes.xml.rels.
    for (const auto& [part, generator] : relationshipGenerators_)
        fileOutput_(VXDXEElements::partData(generator->element().get()), part + QStringLiteral(".rels"),
                    QStringLiteral("_rels"), QString(), true);
}
