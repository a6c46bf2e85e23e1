/*
 * Reads a package into a document dictionary: one helper configures a reader and runs it, the
 * archive element's start and end install and uninstall the style environment around the content,
 * and the public entry point completes that environment afterwards. Two tables drive the reading,
 * pooled builders by tag for shared objects and document builders by key for the root dictionary.
 * A good read that leaves no environment is the signal to write the archive again and read it a
 * second time. Resolver and matching method must be set before the read starts, since opening the
 * archive element consumes them.
 */
#include "attributes/values/VXEPUBSetup.h"
#include "document/format/VXTarsinXMLUnarchiver.h"

#include "document/model/VXDocumentDictionaryKeys.h"

#include "document/settings/VXAspectConfiguration.h"
#include "structures/changes/VXAttributesChangeClasses.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "document/format/VXEncodableKeyValueArray.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXPrintSettings.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "structures/textmodel/VXTextModel.h"
#include "attributes/xml/VXValueBuilders.h"
#include "document/settings/VXViewOptions.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "structures/objects/VXAnnotation.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/values/VXMetadataComment.h"
#include "attributes/values/VXTagSet.h"
#include "structures/notes/VXNoteStream.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "structures/objects/VXReferenceFormat.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "document/format/VXTarsinXMLOverrideCollection.h"
#include "attributes/language/VXTextLanguage.h"

#include "pf/String.h"
#include "pf/UserDefaults.h"

pf::Ref<pf::Object> VXTarsinXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(
    const pf::FileWrapper* fileWrapper, const pf::Ref<VXXMLObjectBuilding>& rootBuilder, VXStyleEnvironment* environment)
{
    // The template argument makes this class the reader, so its registered builders and folders
    // apply. The dynamic_cast gives null both for no environment and for one that is not a
    // pf::Object, and the read then goes on without an environment to tell.
    return VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<VXTarsinXMLUnarchiver>(
        fileWrapper, rootBuilder, dynamic_cast<pf::Object*>(environment));
}

namespace {

// The pooled builders of the format's classes, by tag.
VXXMLBuilderMap formatPooledBuilders()
{
    VXXMLBuilderMap builders;
    // Tag and builder come from the same class in each call below, so a class that changes its tag
    // stays registered under the right one. A new pooled class of the format needs a line here
    // before its elements can be read.
    auto add = [&](const pf::Ref<VXXMLObjectBuilding>& builder, const QString& tag) { builders.insert(tag, builder); };
    add(VXTextLanguage::pooledObjectXMLBuilder(), VXTextLanguage::pooledObjectTag());
    add(VXMetadataComment::pooledObjectXMLBuilder(), VXMetadataComment::pooledObjectTag());
    add(VXTagSet::pooledObjectXMLBuilder(), VXTagSet::pooledObjectTag());
    add(VXCharacterStyle::pooledObjectXMLBuilder(), VXCharacterStyle::pooledObjectTag());
    add(VXTarsinXMLCharacterOverrideCollection::pooledObjectXMLBuilder(), VXTarsinXMLCharacterOverrideCollection::pooledObjectTag());
    add(VXTarsinXMLParagraphOverrideCollection::pooledObjectXMLBuilder(), VXTarsinXMLParagraphOverrideCollection::pooledObjectTag());
    add(VXTarsinXMLSectionOverrideCollection::pooledObjectXMLBuilder(), VXTarsinXMLSectionOverrideCollection::pooledObjectTag());
    add(VXTarsinXMLTableCellAttributeCollection::pooledObjectXMLBuilder(), VXTarsinXMLTableCellAttributeCollection::pooledObjectTag());
    add(VXSectionStyle::pooledObjectXMLBuilder(), VXSectionStyle::pooledObjectTag());
    add(VXTarsinXMLListOverrideCollection::pooledObjectXMLBuilder(), VXTarsinXMLListOverrideCollection::pooledObjectTag());
    add(VXParagraphStyle::pooledObjectXMLBuilder(), VXParagraphStyle::pooledObjectTag());
    add(VXListStyle::pooledObjectXMLBuilder(), VXListStyle::pooledObjectTag());
    add(VXReferenceFormat::pooledObjectXMLBuilder(), VXReferenceFormat::pooledObjectTag());
    add(VXAnnotation::pooledObjectXMLBuilder(), VXAnnotation::pooledObjectTag());
    add(VXTableStyle::pooledObjectXMLBuilder(), VXTableStyle::pooledObjectTag());
    add(VXNoteStyle::pooledObjectXMLBuilder(), VXNoteStyle::pooledObjectTag());
    add(VXPageStyle::pooledObjectXMLBuilder(), VXPageStyle::pooledObjectTag());
    add(VXTarsinXMLPageOverrideCollection::pooledObjectXMLBuilder(), VXTarsinXMLPageOverrideCollection::pooledObjectTag());
    add(VXIndexStyle::pooledObjectXMLBuilder(), VXIndexStyle::pooledObjectTag());
    add(VXAutotitleStyle::pooledObjectXMLBuilder(), VXAutotitleStyle::pooledObjectTag());
    add(VXChangeAuthor::pooledObjectXMLBuilder(), VXChangeAuthor::pooledObjectTag());
    add(VXCharacterInsertionDeletion::pooledObjectXMLBuilder(), VXCharacterInsertionDeletion::pooledObjectTag());
    add(VXCharacterAttributesChange::pooledObjectXMLBuilder(), VXCharacterAttributesChange::pooledObjectTag());
    add(VXParagraphAttributesChange::pooledObjectXMLBuilder(), VXParagraphAttributesChange::pooledObjectTag());
    add(VXListAttributesChange::pooledObjectXMLBuilder(), VXListAttributesChange::pooledObjectTag());
    add(VXSectionAttributesChange::pooledObjectXMLBuilder(), VXSectionAttributesChange::pooledObjectTag());
    add(VXPageAttributesChange::pooledObjectXMLBuilder(), VXPageAttributesChange::pooledObjectTag());
    add(VXNoteStream::pooledObjectXMLBuilder(), VXNoteStream::pooledObjectTag());
    return builders;
}

} // namespace

void VXTarsinXMLUnarchiver::registerBuildersAndFolders()
{
    // Made at the first read, after the program has registered its document
    // format, and shared by every read after it.
    static const VXXMLBuilderMap shared = formatPooledBuilders();
    // Only the address of the map is handed over; the static storage keeps it valid for every
    // reader, however long that reader lives. The map is const because all reads share it.
    registerSharedPooledBuilders(&shared);
    registerBinaryFolder(VXXMLImagesFolder);
    registerBinaryFolder(VXXMLCitationsFolder);
    registerBinaryFolder(VXXMLTemplateInfoFolder);
}

int32_t VXDocumentStyleMatchingMethodFromUserDefaults()
{
    // The numbers are crossed: a preference of 1 gives method 0, while 0, 2 or any other value
    // gives method 1. Method 1 is also what a reader starts with when nobody sets its matching
    // method.
    return pf::UserDefaults::standard()->integerForKey(VXChangedStylesMatchingMethodPrefKey) == 1 ? 0 : 1;
}

VXTarsinDocumentXMLUnarchiver::VXTarsinDocumentXMLUnarchiver() = default;
VXTarsinDocumentXMLUnarchiver::~VXTarsinDocumentXMLUnarchiver()
{
    // A read that stopped inside the archive element must not leave the
    // environment installed.
    if (styleEnvironment_) {
        // Also runs after a complete read, because archiveElementEnd leaves the pointer set for
        // styleEnvironment() to return. The environment is then uninstalled a second time, so
        // uninstallAsContext has to accept an environment that is no longer installed.
        styleEnvironment_->setIndexesPrivateStyles(true);
        styleEnvironment_->uninstallAsContext();
    }
}

VXDocumentStyleEnvironment* VXTarsinDocumentXMLUnarchiver::styleEnvironment() const
{
    return styleEnvironment_.get();
}

void VXTarsinDocumentXMLUnarchiver::archiveElementStart(pf::Dictionary* attributes)
{
    // Missing attributes and a missing ID both end up as an empty string, and no environment is
    // made. styleEnvironment() then stays null, which the entry point takes as the sign that the
    // archive names no style set.
    const QString stylesetID = attributes ? pf::stringValue(attributes->objectForKey(VXXMLStyleSetIDAttribute)) : QString();
    if (stylesetID.isEmpty())
        return;
    // Without a resolver the set is null, but an environment is still made and installed. "No
    // environment" and "an environment without a set" are thus two different results, and the
    // entry point handles each by itself.
    VXStyleSet* styleSet = styleSetResolver_ ? styleSetResolver_->styleSetWithID(stylesetID) : nullptr;
    styleEnvironment_ = VXDocumentStyleEnvironment::initWithStyleSet(styleSet);
    // Has to happen while the archive element opens, before its content is read, or the first
    // styles would be read without a context to match them against. The matching method is passed
    // on at this moment, so setting it later has no effect on this read.
    styleEnvironment_->installAsContext(matchingMethod_);
    styleEnvironment_->setIndexesPrivateStyles(true);
}

void VXTarsinDocumentXMLUnarchiver::archiveElementEnd()
{
    if (!styleEnvironment_)
        return;
    // Ends the context but keeps the environment itself, since the caller still collects it from
    // the reader once the read is over.
    styleEnvironment_->setIndexesPrivateStyles(true);
    styleEnvironment_->uninstallAsContext();
}

// ---- reading a document package ----

VXXMLBuilderMap VXTarsinDocumentXMLUnarchiver::documentDictionaryBuildersDict()
{
    // Each of these helpers makes a fresh builder per call, so entries do not share one.
    // dictionaryOf wants a builder named for every key, whereas numbers() gives a single number
    // builder for the whole dictionary, which is why the option groups using it list no keys.
    auto dictionaryOf = [](const VXXMLBuilderMap& builders) { return VXXMLDictionaryBuilder::builderWithElementBuilders(builders); };
    auto numbers = [] { return VXXMLDictionaryBuilder::builderWithSingleBuilder(VXXMLNumberBuilder()); };
    auto authors = [] { return VXXMLNSArrayBuilder::builderWithElementBuilder(VXChangeAuthor::xmlBuilder()); };
    const QString flagKeys[] = {QStringLiteral("auto-title-sheet-rtl"),         QStringLiteral("print-markings"),
                                QStringLiteral("pdf-export-outline"),           QStringLiteral("pdf-include-bookmarks-in-outline"),
                                QStringLiteral("pdf-separate-tag-flows"),       QStringLiteral("pdf-export-annotations"),
                                QStringLiteral("rtf-export-markings"),          QStringLiteral("rtf-export-languages"),
                                QStringLiteral("docx-export-markings"),         QStringLiteral("docx-export-languages"),
                                QStringLiteral("opml-export-content")};
    VXXMLBuilderMap misc{
        {QStringLiteral("default-table-options"),
         dictionaryOf({{QStringLiteral("default-table-style"), VXXMLStringBuilder()},
                       {QStringLiteral("default-table-template"), VXXMLStringBuilder()},
                       {QStringLiteral("default-table-direction"), VXXMLStringBuilder()},
                       {QStringLiteral("default-table-row-count"), VXXMLNumberBuilder()},
                       {QStringLiteral("default-table-column-count"), VXXMLNumberBuilder()}})},
    };
    // Flags of this kind are read as plain numbers, unlike entries such as "live-bibliography-on"
    // or "wants-full-screen", which go through the VXBool builder. A new flag has to join the
    // group whose stored form it shares.
    for (const QString& key : flagKeys)
        misc.insert(key, VXXMLNumberBuilder());

    // Keys must match the names stored in files letter by letter. Respelling one of them, however
    // odd it looks, would stop it matching the documents already written with it.
    VXXMLBuilderMap builders{
        {kDocumentTextModelKey, VXTextModel::xmlBuilder()},
        {QStringLiteral("document-setup"), VXTarsinDocumentSetup::xmlBuilder()},
        {QStringLiteral("document-info"), VXTarsinDocumentInfo::xmlBuilder()},
        {QStringLiteral("print-info"), VXPrintSettings::xmlBuilder()},
        {QStringLiteral("epub-setup"), VXEPUBSetup::xmlBuilder()},
        {QStringLiteral("new-selection"), numbers()},
        {QStringLiteral("bibliography-format-identifier"), VXXMLStringBuilder()},
        {QStringLiteral("live-bibliography-on"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("citations-kept-temporary"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("outline-settings"),
         dictionaryOf({{QStringLiteral("outline-state"), VXOutlineStateDictionaryBuilder()},
                       {QStringLiteral("outline-open"), VXXMLNumberBuilder()},
                       {QStringLiteral("outline-view-width"), VXXMLNumberBuilder()},
                       {QStringLiteral("auxilary-pane-name"), VXXMLStringBuilder()},
                       {QStringLiteral("selected-index-id"), VXXMLStringBuilder()},
                       {QStringLiteral("story-pane-subpane"), VXXMLStringBuilder()}})},
        {QStringLiteral("view-options"),
         dictionaryOf({{QStringLiteral("show-options"), numbers()},
                       {QStringLiteral("normal-view-options"), numbers()},
                       {QStringLiteral("fullscreen-view-options"), numbers()},
                       {QStringLiteral("wants-full-screen"), VXXMLBuilderFor<VXBool>()},
                       {QStringLiteral("compact-view-mode"), VXXMLBuilderFor<VXBool>()},
                       {QStringLiteral("track-changes-strip-visible"), VXXMLBuilderFor<VXBool>()},
                       {QStringLiteral("prefer-vertical-split"), VXXMLBuilderFor<VXBool>()},
                       {QStringLiteral("current-aspect"), VXXMLNumberBuilder()},
                       {QStringLiteral("zoom"), VXXMLNumberBuilder()},
                       {QStringLiteral("zoom-mode"), VXXMLBuilderFor<VXZoomMode>()},
                       {QStringLiteral("spread-mode"), VXXMLBuilderFor<VXSpreadMode>()},
                       {QStringLiteral("window-position"), VXXMLStringBuilder()},
                       {QStringLiteral("aspect-configurations"),
                        VXXMLNSArrayBuilder::builderWithElementBuilder(VXAspectConfiguration::xmlBuilder())}})},
        {QStringLiteral("misc-settings"), dictionaryOf(misc)},
        {QStringLiteral("track-chagnes"),
         dictionaryOf({{QStringLiteral("track-changes-mode"), VXXMLStringBuilder()},
                       {QStringLiteral("track-changes-authors"), authors()},
                       {QStringLiteral("track-changes-display-mode"), VXXMLBuilderFor<VXTrackChangesDisplayMode>()}})},
        {QStringLiteral("authors-list"), authors()},
        {QStringLiteral("annotations-pane-visible"), VXXMLNumberBuilder()},
        {QStringLiteral("string-to-index-record-id-association"),
         xmlBuilderForEncodableKeyValueArrayWithValueBuilder(VXXMLStringBuilder())},
        {QStringLiteral("ignored-words"), VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLStringBuilder())},
    };
    // These bibliography settings are stored as numbers, so they stand apart from the VXBool
    // entries above, although their names read like switches.
    for (const char* key : {"bibliography-should-generate-bibliography", "bibliography-multibib-on",
                            "bibliography-multibib-continuous", "bibliography-multibib-add-master-bib",
                            "bibliography-format-is-numbered"})
        builders.insert(QString::fromLatin1(key), VXXMLNumberBuilder());
    return builders;
}

const VXXMLObjectBuilding& VXTarsinDocumentXMLUnarchiver::documentDictionaryBuilder()
{
    // Made at the first read, after the program has registered its document
    // format; never attached, so it is only ever read.
    static const pf::Ref<VXXMLObjectBuilding> builder = VXXMLDictionaryBuilder::builderWithElementBuilders(documentDictionaryBuildersDict());
    return *builder;
}

namespace {

// One read of a package by a document reader; the environment it made, if any.
pf::Ref<pf::Dictionary> readDocumentArchiveOnce(const pf::FileWrapper* package, int32_t matchingMethod,
                                                VXStyleSetResolver* resolver, VXChangeAuthorList* authors,
                                                pf::Ref<VXDocumentStyleEnvironment>* environment,
                                                int64_t* formatVersionDelta, pf::Ref<pf::Error>* error)
{
    auto unarchiver = VXXMLUnarchiver::initWithFileWrapper<VXTarsinDocumentXMLUnarchiver>(package);
    unarchiver->setStyleSetResolver(resolver);
    unarchiver->setMatchingMethod(matchingMethod);
    // The shared builder is made once and must stay unattached, so the reader gets a reading copy
    // as its root and keeps its state there.
    unarchiver->setRootBuilder(VXTarsinDocumentXMLUnarchiver::documentDictionaryBuilder().readingCopy());
    pf::Ref<pf::Object> root;
    {
        // The list is the authors' decoding context only while this read runs.
        authors->unarchiveWrapperStart();
        // A guard object, so that the list stops being the decoding context even if the read
        // leaves by an exception. The surrounding braces end it right after the read, before the
        // results are collected; root is declared outside them to outlive the guard.
        struct AuthorsEnd {
            VXChangeAuthorList* list;
            ~AuthorsEnd() { list->unarchiveWrapperEnd(); }
        } authorsEnd{authors};
        root = unarchiver->unarchiveRootObject();
    }
    *environment = pf::Ref<VXDocumentStyleEnvironment>(unarchiver->styleEnvironment());
    *formatVersionDelta = unarchiver->formatVersionDelta();
    *error = pf::Ref<pf::Error>(unarchiver->error());
    auto dictionary = pf::dynamicCast<pf::Dictionary>(root);
    // Covers a read that succeeded but gave something other than a dictionary, which would
    // otherwise come back as null with no reason. An error the reader set itself is kept, and a
    // null root passes through with whatever error it has.
    if (root && !dictionary && !*error)
        *error = pf::Error::make(VXXMLUnarchiverErrorDomain, VXXMLUnarchiverBadDocumentStructure,
                                 VXXMLUnarchiver::stringFromErrorCode(VXXMLUnarchiverBadDocumentStructure));
    return dictionary;
}

// Looks for a set in order of closeness to the document: the text model's own, then the resolver's
// default. A null model is allowed, and the result is null when there is no resolver either, so
// callers must cope with having no set. The log line is written whenever the model gives none.
VXStyleSet* documentFallbackStyleSet(VXTextModel* textModel, VXStyleSetResolver* resolver)
{
    if (textModel && textModel->styleSet())
        return textModel->styleSet();
    VXLog_imp(1, "%s no style set encoded in text model", "+[VXTarsinDocumentXMLUnarchiver unarchivedRootObject]");
    return resolver ? resolver->defaultStyleSet() : nullptr;
}

} // namespace

pf::Ref<pf::Dictionary>
VXTarsinDocumentXMLUnarchiver::unarchivedRootObjectWithFileWrapperMatchingMethodFormatVersionDeltaStyleEnvironmentChangeAuthorListStyleSetResolverError(
    const pf::FileWrapper* package, int32_t matchingMethod, int64_t* formatVersionDelta,
    pf::Ref<VXDocumentStyleEnvironment>* styleEnvironment, pf::Ref<VXChangeAuthorList>* changeAuthorList,
    VXStyleSetResolver* styleSetResolver, pf::Ref<pf::Error>* outError)
{
    // Clears the caller's error first, so nothing from an earlier call remains while this one
    // runs.
    pf::setError(outError, nullptr);
    auto authors = VXChangeAuthorList::changeAuthorsList();
    pf::Ref<VXDocumentStyleEnvironment> environment;
    int64_t delta = 0;
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Dictionary> root =
        readDocumentArchiveOnce(package, matchingMethod, styleSetResolver, authors.get(), &environment, &delta, &error);

    // A failed first read does not come here: its root is null, and its error goes to the caller
    // unchanged. The second read replaces root, environment, delta and error together, so from
    // here on they all describe the same pass.
    if (root && !environment) {
        // An archive that names no style set: written again, it names its
        // text model's set, which the second read matches the styles against.
        pf::Ref<pf::FileWrapper> rewritten = VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(root.get());
        // A new list is needed because the first read has already put its authors into the old
        // one; reusing it would mix the authors of both passes.
        authors = VXChangeAuthorList::changeAuthorsList();
        // No resolver is passed this time, so an environment made from the ID in the rewritten
        // archive starts without a set. The styleSet() check further down then fills it from the
        // text model.
        root = readDocumentArchiveOnce(rewritten.get(), matchingMethod, nullptr, authors.get(), &environment, &delta, &error);
    }

    if (root) {
        auto* textModel = pf::as<VXTextModel>(root->objectForKey(kDocumentTextModelKey));
        // Reached when even the rewritten archive named no set. The caller is promised an
        // environment with every successful read, so one is made here from the fallback set.
        if (!environment) {
            VXLog_imp(1, "%s no style context...", "+[VXTarsinDocumentXMLUnarchiver unarchivedRootObject]");
            environment = VXDocumentStyleEnvironment::initWithStyleSet(documentFallbackStyleSet(textModel, styleSetResolver));
        }
        // Handles an environment that exists but has no set, as when the reader had no resolver.
        // It must come before the subtraction below, which needs the set to know what to take out.
        if (!environment->styleSet())
            environment->setStyleSet(documentFallbackStyleSet(textModel, styleSetResolver));
        // Leaves in the environment what belongs to the document alone: with styles A, B and C
        // read and a set that holds A and B, C remains. If no set was found, nothing is taken out.
        if (VXStyleSet* set = environment->styleSet())
            environment->subtractWithSet(set->allRelatedStyles().get());
    }
    // The delta, environment and author list are optional outputs, and a null pointer skips each
    // of them.
    if (formatVersionDelta)
        *formatVersionDelta = delta;
    pf::setError(outError, error);
    // A failed read hands out null even if an environment had been made before the failure, so a
    // partly filled one does not reach the caller. The author list below is given out in either
    // case.
    if (styleEnvironment)
        *styleEnvironment = root ? environment : nullptr;
    if (changeAuthorList)
        *changeAuthorList = authors;
    return root;
}

bool VXTarsinXMLUnarchiver::enterNestedObject()
{
    // Counts first and compares afterwards: with a limit of 64, the 64th level still enters and
    // the 65th is refused. The refused level stays counted, so the matching leaveNestedObject()
    // call is needed after a false result too, or the count remains one too high.
    if (++objectNesting_ <= maximumObjectNesting)
        return true;
    const QString text = QStringLiteral("its tables, text boxes and other objects stand more than %1 deep inside one another")
                             .arg(maximumObjectNesting);
    // The same text serves as the error's description and as its failure reason, so code showing
    // either one tells the user about the depth.
    setError(pf::Error::make(VXXMLUnarchiverErrorDomain, VXTarsinXMLUnarchiverNestedTooDeep, text,
                             pf::Dictionary::withStringKeys({{VXLocalizedFailureReasonErrorKey, pf::str(text)}})));
    return false;
}

void VXTarsinXMLUnarchiver::setWrongKindOfReferenceError(const QString& reference, const QString& attribute)
{
    // Both values go into one arg() call, which fills the two places in a single pass. With
    // chained calls, a reference from the file that itself contains "%2" would be taken for a
    // place to fill.
    const QString text =
        QStringLiteral("its \"%1\" reference \"%2\" names an object of another kind").arg(attribute, reference);
    // The reference is also stored under its own key, so a caller can get at it without picking it
    // out of the message text.
    setError(pf::Error::make(VXXMLUnarchiverErrorDomain, VXTarsinXMLUnarchiverWrongKindOfReference, text,
                             pf::Dictionary::withStringKeys({{VXLocalizedFailureReasonErrorKey, pf::str(text)},
                                                             {VXXMLUnarchiverReferenceErrorKey, pf::str(reference)}})));
}
