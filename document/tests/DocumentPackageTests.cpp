// Document packages on disk: a document with content of every kind saved as
// a folder and zipped, opened, compared and saved again; damaged and hostile
// packages; versions and style sets named or not; and saves killed half-way.

#include "document/setup/VXDocumentSetupTables.h"
#include "document/tests/DocumentModelTestSupport.h"
#include "document/tests/EveryKindOfContent.h"
#include "document/model/VXDocumentDictionaryKeys.h"

#include "foundation/testing/LogCapture.h"
#include "platform/testing/TestSupport.h"

#include "document/settings/VXAspectConfiguration.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "attributes/values/VXDeepEquality.h"
#include "document/package/VXDocumentPackage.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/colors/VXColor.h"
#include "document/format/VXEncodableKeyValueArray.h"
#include "attributes/values/VXFloat.h"
#include "structures/indexes/VXIndex.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "foundation/xml/VXPrintSettings.h"
#include "document/format/VXSelectionSentinels.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "structures/story/VXStory.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "document/format/VXTarsinXMLAttributedStringWrapper.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "structures/textmodel/VXTextModel.h"
#include "document/settings/VXViewOptions.h"
#include "foundation/codec/VXCRCAndGzip.h"
#include "foundation/codec/VXPackageExpansionBudget.h"
#include "foundation/codec/VXPackageMainDocument.h"
#include "foundation/zip/VXPrivateTemporaryFolder.h"
#include "foundation/zip/VXZipWriter.h"
#include "foundation/zip/VXZippedFileWrappers.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Array.h"
#include "pf/Data.h"
#include "pf/FileWrapperTesting.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace contenttest;

namespace {


// Programs register the soup's model classes at start-up.
const bool packageSoupModelsRegistered = (VXStory::registerSoupModels(), VXIndex::registerSoupModels(), true);

// The style sets a test program knows, found by their identifiers.
class PackageStyleSets : public VXStyleSetResolver {
public:
    // Order of adding matters: the first set added is the one defaultStyleSet hands out, and of
    // two sets with the same ID the first is the one found.
    void add(const pf::Ref<VXStyleSet>& set) { sets_.push_back(set); }
    VXStyleSet* styleSetWithID(const QString& stylesetID) override
    {
        // A plain search from the front compares the IDs as strings. An ID that no set has gives
        // null rather than the default set, so a reader can tell "not known here" from "known",
        // and the pointer is borrowed from sets_.
        for (const auto& set : sets_)
            if (set->stylesetID() == stylesetID)
                return set.get();
        return nullptr;
    }
    // With no sets added there is no front element to return, so the empty case is answered with
    // null before front() is touched.
    VXStyleSet* defaultStyleSet() override { return sets_.empty() ? nullptr : sets_.front().get(); }

private:
    // The strong references keep the sets alive behind the bare pointers that both lookups return;
    // a resolver must therefore outlive the reading that uses it, as the fixture's member does.
    std::vector<pf::Ref<VXStyleSet>> sets_;
};

// A main text of paragraphs in the set's default styles, in one page range
// and section.
pf::Ref<pf::AttributedString> packagePlainText(const QString& plain, const VXStyleSet* set)
{
    // The styles come from the set passed in, so a text made here belongs with a text model that
    // uses the same set. Tests use it where the size of a document or its exact words matter more
    // than its variety.
    return tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
        plain, set, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true);
}

// Takes a bare pointer and wraps it in a reference of its own, so the array shares ownership.
// Callers may pass the get() of a temporary: the temporary lives until the end of the full
// expression, and by then the array holds its own reference.
pf::Ref<pf::Array> packageOne(VXStyle* style)
{
    return pf::Array::withObjects({pf::Ref<pf::Object>(style)});
}

// A style set with styles of all nine kinds.
pf::Ref<VXStyleSet> packageStyleSet()
{
    // One slot for each kind, addressed by the numeric value of the kind. The slots are filled by
    // name, so the order of the assignments below does not matter, except that the index slot must
    // wait until a set without it exists.
    VXStyleLists lists;
    lists[size_t(VXStyleKind::Character)] = packageOne(VXCharacterStyle::defaultCharacterStyle());
    lists[size_t(VXStyleKind::Paragraph)] = packageOne(VXParagraphStyle::defaultParagraphStyle());
    lists[size_t(VXStyleKind::List)] = packageOne(VXListStyle::defaultListStyle());
    lists[size_t(VXStyleKind::Section)] = packageOne(VXSectionStyle::defaultSectionStyle());
    lists[size_t(VXStyleKind::Page)] = packageOne(VXPageStyle::defaultPageStyle());
    // The note style is made from the same default character and paragraph styles that stand in
    // the two lists above, so whatever it refers to is also found in the set.
    lists[size_t(VXStyleKind::Note)] = packageOne(VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                                                      QStringLiteral("Footnote"), VXCharacterStyle::defaultCharacterStyle(),
                                                      VXParagraphStyle::defaultParagraphStyle())
                                                      .get());
    lists[size_t(VXStyleKind::Table)] = packageOne(VXTableStyle::defaultTableStyle().get());
    lists[size_t(VXStyleKind::Autotitle)] = packageOne(VXAutotitleStyle::defaultAutotitleStyle().get());
    // An index style can only be made from a style set, while the set wanted here should hold an
    // index style. The circle is broken in two steps: a first set with eight kinds, an index style
    // made from it, then the full set of nine.
    auto withoutIndex = VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Package Set"), QStringLiteral("package-set-1"), VXStyleSetLockingState::lockingStateWithValue(0), lists);
    lists[size_t(VXStyleKind::Index)] = packageOne(VXIndexStyle::initWithNameStyleSet(QStringLiteral("Index"), withoutIndex.get()).get());
    // The lists still hold the eight earlier entries, so the final set shares those style objects
    // with the first one. Name and ID are repeated exactly, because the ID "package-set-1" is what
    // a saved package is searched for and what the resolver compares.
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Package Set"), QStringLiteral("package-set-1"), VXStyleSetLockingState::lockingStateWithValue(0), lists);
}

pf::Ref<VXChangeAuthor> packageSecondAuthor()
{
    // Made once and shared: the insertion in the main text and the "authors-list" entry then refer
    // to one and the same author object, however often a document is built. Together with
    // textXMLAuthor it makes the two authors that the tests count after opening.
    static const pf::Ref<VXChangeAuthor> omar = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(
        QStringLiteral("Omar"), VXAuthorColor::authorColorWithValue(4), 8, true);
    return omar;
}

// The main text of every kind, with an endnote of a second stream and an
// insertion by a second author at its start.
pf::Ref<pf::MutableAttributedString> packageMainText(VXNoteStream* endnotes)
{
    // The edits below are made on a copy, so the content handed out by the helper stays as it is.
    // The loop walks from the end to the start because a deletion moves the characters behind it:
    // after deleting at 7, the old character 8 stands at 7, and it has been looked at already.
    // Testing i-- > 0 also makes an empty text pass without a wrap-around of the unsigned index.
    auto text = textXMLEveryKindOfContent()->mutableCopy();
    // Pane selections travel as marks that the document puts in just for the
    // save; the loose marks of the text test would read as selections.
    for (uint64_t i = text->length(); i-- > 0;)
        if (text->characterAtIndex(i).unicode() >= 0xF300 && text->characterAtIndex(i).unicode() <= 0xF32F)
            text->deleteCharactersInRange(pf::makeRange(i, 1));
    const auto around = textXMLCharacters();
    // The note is tied to the stream object passed in, which must be the one that later sits in
    // the document's stream container; a stream made here would belong to no container.
    auto endnote = VXNote::initWithTextStreamRuntimeID(textXMLParagraphs(QStringLiteral("An endnote")).get(), endnotes, 0);
    // The note takes on the attributes of the character it is put before, so it blends into the
    // paragraph and section around it. Offset 5 must exist in the text, and attributes are read
    // before the insertion moves that character to the right.
    text->insertAttributedStringAtIndex(endnote->modelString(text->attributesAtIndex(5, nullptr)).get(), 5);
    auto insertion = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
        VXCharacterInsertionDeletionTypeInsertion, false, packageSecondAuthor().get(), 20, false, nullptr, nullptr);
    // Offsets 0 to 4 are marked, which ends just before the endnote inserted at 5. Doing this
    // after the insertion keeps the two side by side; marked earlier, the note would have taken
    // over whatever stood at offset 5 then.
    text->addAttributeValueRange(kCharacterInsertionKey, insertion, pf::makeRange(0, 5));
    return text;
}

// A document dictionary with a text model of every kind of content and
// every entry a saved document has.
pf::Ref<pf::MutableDictionary> packageDocument(const pf::Ref<VXStyleSet>& set, const QString& comments = QStringLiteral("first"))
{
    // The set must have at least one note style, as the one from packageStyleSet does. The cast
    // picks out the concrete type, and both streams then share that single style.
    auto* noteStyle = dynamic_cast<VXNoteStyle*>(set->noteStylesArray()->styleAtIndex(0));
    auto footnotes = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), noteStyle);
    auto endnotes = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Endnotes"), noteStyle);
    // The two marking flags are given opposite values, on for the screen and off for print, so
    // that a reader or writer that mixed them up would show in the comparison of the containers.
    auto streams = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({pf::Ref<pf::Object>(footnotes), pf::Ref<pf::Object>(endnotes)}).get(),
        VXFloat::initWithNumber(120).get(), VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr, nullptr);

    // The index, its records, the story, its character and its location are all made in this one
    // soup, and the same soup goes into the text model. Objects from a second soup would not be
    // part of what the model holds.
    auto soup = VXSoup::create();
    auto index = VXIndex::indexWithSoupNameIndexDisplayAttributes(soup.get(), textXMLParagraphs(QStringLiteral("Names")).get(), nullptr);
    // One name is in Latin letters and one in Hebrew letters, so that the records carry text of
    // both writing directions through the XML.
    for (const QString& name : {QStringLiteral("Akko"), QStringLiteral("\u05E2\u05DB\u05D5")}) {
        auto record = VXIndexRecord::indexRecordWithSoup(soup.get());
        record->setName(textXMLParagraphs(name).get());
        index->addRecord(record.get());
    }
    auto story = VXStory::storyWithSoup(soup.get());
    auto character = VXStoryCharacter::storyCharacterWithSoup(soup.get());
    character->setName(QStringLiteral("Miriam"));
    story->addCharacter(character.get());
    auto location = VXStoryLocation::storyLocationWithSoup(soup.get());
    location->setName(QStringLiteral("Harbour"));
    story->addLocation(location.get());

    // The main text is built with the very endnotes stream that the container holds, and style
    // set, bibliography setup and styles all come from the one set passed in. Keeping these
    // objects shared is what lets the document be compared with its reopened self part by part.
    auto textModel = VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            packageMainText(endnotes.get()).get(), streams,
            VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get()), set,
            VXBibliographySetup::setupWithStyleSet(set.get()), soup, pf::Array::withObjects({index}).get(), story, 0);

    auto info = VXTarsinDocumentInfo::create();
    // The comments are the caller's label for the document. The test that kills saves reads them
    // back to tell an old document from a new one, so they must come through unchanged.
    info->setComments(comments);
    info->setVariableWithIndex(QStringLiteral("\u0645\u0642\u0627\u0644\u0629"), 0);
    auto viewOptions = pf::MutableDictionary::create();
    viewOptions->setObjectForKey(dictionaryWithWindowViewOptions(VXDefaultNormalWindowViewOptions), "normal-view-options");
    viewOptions->setObjectForKey(dictionaryWithDocumentViewOptions(VXDefaultDocumentViewOptions), "show-options");
    viewOptions->setObjectForKey(pf::Ref<pf::Object>(VXBool::boolWithValue(1)), "compact-view-mode");
    // Two configurations, one as the class makes it and one with values given by hand, so that
    // both the plain form and the explicit form pass through a save.
    viewOptions->setObjectForKey(pf::Array::withObjects({VXAspectConfiguration::aspectConfiguration(),
                                                         VXAspectConfiguration::initWithNominalZoomValueSpreadModeViewSize(
                                                             1, VXSpreadMode::spreadModeWithValue(1), 420)}),
                                 "aspect-configurations");
    viewOptions->setObjectForKey(pf::str("10 20 800 600"), "window-position");

    auto document = pf::MutableDictionary::create();
    document->setObjectForKey(textModel, kDocumentTextModelKey);
    // Two selections in the main column: one of length 4 starting at plain location 2, and an
    // empty one at 9, which is a bare insertion point. This entry never reaches the writer as it
    // stands; packageSave turns it into marks and tests that write directly remove it first.
    document->setObjectForKey(
        pf::Array::withObjects({VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                                    VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(2), 4)),
                                VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                                    VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(9), 0))}),
        kDocumentAspectSelectionsKey);
    // Right-to-left direction, a background colour that is switched on and a colour with three
    // different components leave little room for values to be lost or swapped unnoticed.
    document->setObjectForKey(VXTarsinDocumentSetup::initWithBindingDirectionBackgroundColorOnBackgroundColorPaperSize(
                                  VXParagraphDirection::rightToLeft(), true, VXColor::initWithSRGBRedGreenBlueAlpha(1, 0.9, 0.8, 1).get(),
                                  {595, 842}),
                              "document-setup");
    document->setObjectForKey(info, "document-info");
    const QByteArray& noPrintSettings = VXPrintSettings::emptyDictionaryArchive();
    // Both archives are the same valid archive of an empty dictionary, and the decoded form is
    // made from those same bytes, so the three parts agree with each other.
    document->setObjectForKey(VXPrintSettings::create(noPrintSettings, noPrintSettings,
                                                      VXPrintSettings::decodeArchivedDictionary(noPrintSettings, true)),
                              "print-info");
    document->setObjectForKey(pf::str("chicago"), "bibliography-format-identifier");
    document->setObjectForKey(pf::Ref<pf::Object>(VXBool::boolWithValue(1)), "live-bibliography-on");
    document->setObjectForKey(pf::numBool(false), "bibliography-multibib-on");
    // The selected index is named by the soup key of the index made above, read from the object
    // itself, since the key is not chosen here and a fixed string would point to nothing.
    document->setObjectForKey(
        pf::Dictionary::withStringKeys({{"outline-open", pf::numBool(true)},
                                        {"outline-view-width", pf::num(240)},
                                        {"auxilary-pane-name", pf::str("index")},
                                        {"selected-index-id", pf::str(index->soupKey())}}),
        "outline-settings");
    document->setObjectForKey(viewOptions, "view-options");
    // A dictionary inside a dictionary, with a flag, a string and a number among the values,
    // checks that nesting and value types are kept and not just the outer level.
    document->setObjectForKey(
        pf::Dictionary::withStringKeys({{"docx-export-languages", pf::numBool(false)},
                                        {"default-table-options",
                                         pf::Dictionary::withStringKeys({{"default-table-style", pf::str("Grid")},
                                                                         {"default-table-row-count", pf::num(3)}})}}),
        "misc-settings");
    // The same two author objects that mark changes in the main text. An author listed here but
    // unequal to the one in the text would give the document more than the two authors expected on
    // reopening.
    document->setObjectForKey(pf::Array::withObjects({textXMLAuthor(), packageSecondAuthor()}), "authors-list");
    // The key must be spelled exactly as in the list in expectPackageDocumentsEqual. A key that
    // one side misspells is looked up in vain in both dictionaries, and two missing values have
    // nothing to tell apart.
    document->setObjectForKey(
        pf::Dictionary::withStringKeys({{"track-changes-mode", pf::str("on")},
                                        {"track-changes-display-mode",
                                         pf::Ref<pf::Object>(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(2))}}),
        "track-chagnes");
    document->setObjectForKey(pf::numBool(true), "annotations-pane-visible");
    document->setObjectForKey(pf::Array::withObjects({pf::str("Akko"), pf::str("Tarshish")}), "ignored-words");
    // The key holds a space and angle brackets, which cannot stand in an XML element name and must
    // be escaped in XML text. Turned into an array of keys and values, the pair travels as content
    // and comes back letter for letter.
    document->setObjectForKey(
        encodableKeyValueArray(pf::Dictionary::withStringKeys({{"Akko <port>", pf::str("record-1")}}).get()),
        "string-to-index-record-id-association");
    return document;
}

// Saves as the document does: the pane selections go into the main text as
// marks for the time of the save, and are no entry of their own.
bool packageSave(const pf::Dictionary* document, const QString& path, bool zipped)
{
    // Taking the selections entry out of a copy leaves the caller's dictionary whole, so the same
    // document can be saved a second time or compared afterwards with its selections still in it.
    auto saved = document->mutableCopy();
    auto* selections = pf::as<pf::Array>(document->objectForKey(kDocumentAspectSelectionsKey));
    saved->removeObjectForKey(kDocumentAspectSelectionsKey);
    // The marks are put into the text of the caller's own model, the one the copied dictionary
    // also refers to; that is how they reach the writer. It also means that the caller's text is
    // changed for a moment and has to be put back below.
    pf::MutableAttributedString* text = pf::as<VXTextModel>(document->objectForKey(kDocumentTextModelKey))->text();
    // A document without a selections entry gives null here, and then no marks are made and none
    // are removed. The returned array records where the marks went, which the removal needs.
    pf::Ref<pf::Array> marks = selections ? insertSelectionSentinelsForRanges(text, selections) : nullptr;
    pf::Ref<pf::Error> error;
    // The outcome is kept in a variable instead of being returned or asserted at once, so that the
    // marks are taken out after a failed write as well as after a good one.
    const bool written = VXWriteDocumentPackageToPath(saved.get(), path, zipped, &error);
    if (marks)
        removeSelectionSentinelsInLocations(text, marks.get());
    // Writes the reason into the test's log but does not stop the caller. Callers that cannot go
    // on without the package wrap the call in ASSERT_TRUE.
    EXPECT_TRUE(written) << (error ? error->description().toStdString() : std::string());
    return written;
}

pf::Ref<pf::FileWrapper> packageWrapper(const pf::Dictionary* document)
{
    // Gives the package as a tree in memory, with no disk involved, for tests that alter its
    // files. The selections are dropped and not turned into marks, so such a package has none.
    auto saved = document->mutableCopy();
    saved->removeObjectForKey(kDocumentAspectSelectionsKey);
    return VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(saved.get());
}

QString packageMainXML(const pf::FileWrapper* package)
{
    return documentMainXML(package);
}

// A text written alone under "t" (flags of a main text), and read back.
QString textXMLWrittenForPackage(const pf::AttributedString* text)
{
    // The wrapper asks for a reference to a non-const text, hence the cast. The document around it
    // has the single key "t", which the reading counterpart below must use too.
    auto wrapper = VXAttributedStringEncodingWrapper::wrapperWithStringEncodingFlags(
        pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text)), 3);
    return documentMainXML(documentPackage(pf::Dictionary::withStringKeys({{"t", wrapper}}).get()).get());
}

pf::Ref<pf::AttributedString> textXMLReadForPackage(const QString& xml)
{
    pf::Ref<pf::Error> error;
    // Only the key "t" is given a decoder, matching what textXMLWrittenForPackage writes. The text
    // comes back in a reference of its own, so it outlives the root dictionary that is let go on
    // return.
    auto root = documentReadXML(xml, {{"t", VXTarsinXMLStringDecoder::decoderWithFlags(11)}}, &error);
    // A reading error is recorded as a failure but does not end the function, which then returns
    // null for a missing root; the caller checks for null before using the text.
    if (error)
        ADD_FAILURE() << error->description().toStdString();
    return root ? pf::Ref<pf::AttributedString>(pf::as<pf::AttributedString>(root->objectForKey("t"))) : nullptr;
}

// Every file of two package trees, by path.
void packageFiles(const pf::FileWrapper* wrapper, const QString& prefix, std::map<QString, QByteArray>* files)
{
    // A file ends the recursion and is stored under the path gathered so far. The root folder has
    // an empty prefix, so paths begin with a slash: the main document is "/main.xml", and a file
    // in the side folder is "/Images/" and its name. Lookups in the map must use that form.
    if (wrapper->isRegularFile()) {
        (*files)[prefix] = wrapper->regularFileContents();
        return;
    }
    // Folders give no entry of their own, only the files below them do, so two packages that
    // differ merely by an empty folder count as the same.
    for (const auto& [name, child] : wrapper->fileWrappers())
        packageFiles(child.get(), prefix + QLatin1Char('/') + name, files);
}

// The result is a sorted map from path to contents, so two packages compare with a plain ==
// whatever order their folders list the files in, and without regard to how a zip compressed them.
std::map<QString, QByteArray> packageTree(const pf::FileWrapper* wrapper)
{
    std::map<QString, QByteArray> files;
    packageFiles(wrapper, QString(), &files);
    return files;
}

// All that one opening gives back. A null dictionary means that it failed, and then the error says
// why; the references keep the environment and the authors alive as long as the result is held.
struct PackageOpened {
    pf::Ref<pf::MutableDictionary> dictionary;
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    int64_t delta = 0;
    pf::Ref<pf::Error> error;
};

PackageOpened packageOpen(const pf::FileWrapper* package, VXStyleSetResolver* resolver)
{
    PackageOpened opened;
    // No package means nothing to read: the result stays empty, without an error, because the
    // reason is known only to whoever tried to get the package. packageOpenPath adds it.
    if (!package)
        return opened;
    // The reader writes through pointers into the local result, all of which are filled by the
    // time the call returns. Defaults for new documents are not asked for here, so what comes back
    // is what the package holds.
    opened.dictionary =
        documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
            VXPackageReadingParameters{.package = package,
                                       .styleEnvironment = &opened.environment,
                                       .changeAuthorList = &opened.authors,
                                       .formatVersionDelta = &opened.delta,
                                       .outError = &opened.error,
                                       .styleSetResolver = resolver});
    return opened;
}

PackageOpened packageOpenPath(const QString& path, VXStyleSetResolver* resolver)
{
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(path, &error);
    PackageOpened opened = packageOpen(package.get(), resolver);
    // There are two places to fail. If the path gave no package, its error is the one to report;
    // if it gave one, the reader's own error, or none, is already in the result and must not be
    // overwritten.
    if (!package)
        opened.error = error;
    return opened;
}

VXTextModel* packageTextModel(const pf::Dictionary* document)
{
    return pf::as<VXTextModel>(document->objectForKey(kDocumentTextModelKey));
}

// Comments are equal only to themselves: the texts are compared without
// them, and the comments by what they say, where.
void expectPackageTextsEqual(pf::MutableAttributedString* read, pf::MutableAttributedString* original)
{
    // Both arguments are changed: the annotations are stripped from them further down. Callers
    // therefore hand in copies, never the text of a model they still need.
    EXPECT_EQ(read->string().toStdString(), original->string().toStdString());
    // The comments are compared by content and place before they are removed; after the removal
    // there would be nothing left to compare.
    EXPECT_EQ(textXMLCommentRuns(read), textXMLCommentRuns(original));
    read->removeAttributeRange(kAnnotationsKey, pf::makeRange(0, read->length()));
    original->removeAttributeRange(kAnnotationsKey, pf::makeRange(0, original->length()));
    // Every character's attributes, deeply, both ways.
    for (uint64_t offset = 0; offset < read->length();) {
        // The two texts may cut the same attributes into runs of different lengths, so the walk
        // compares one stretch at a time in which both are constant, not run against run.
        pf::Range readRun, originalRun;
        pf::Dictionary* left = read->attributesAtIndex(offset, &readRun);
        pf::Dictionary* right = original->attributesAtIndex(offset, &originalRun);
        ASSERT_TRUE(VXObjectsOrNilsDeeplyEqual(left, right, false) && VXObjectsOrNilsDeeplyEqual(right, left, false))
            << "at " << offset << ": " << left->description().toStdString() << "\n" << right->description().toStdString();
        // The step goes to the nearer end of the two runs. If the read run covers 0 to 10 and the
        // original run covers 0 to 6, the next comparison starts at 6, still inside the read run
        // but at a new run of the original.
        offset = std::min(readRun.location + readRun.length, originalRun.location + originalRun.length);
    }
}

// Two document dictionaries hold deeply equal models, settings and texts.
void expectPackageDocumentsEqual(const pf::Dictionary* read, const pf::Dictionary* original)
{
    VXTextModel* readModel = packageTextModel(read);
    VXTextModel* originalModel = packageTextModel(original);
    // The parts of both models are used right below, so a missing model has to end the comparison
    // here. An ASSERT in a helper leaves just the helper: the calling test goes on with its next
    // line.
    ASSERT_TRUE(readModel && originalModel);
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(readModel->noteStreamContainer(), originalModel->noteStreamContainer(), false));
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(readModel->autotitleConfiguration(), originalModel->autotitleConfiguration(), false));
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(readModel->styleSet(), originalModel->styleSet(), false));
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(readModel->bibliographySetup(), originalModel->bibliographySetup(), false));
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(readModel->documentIndexes(), originalModel->documentIndexes(), false));
    // The entries next to the text model, compared by key so that a failure names the one that
    // differs. Selections are among them: they were saved as marks in the text, so this also
    // checks that reading turned the marks back into the entry. A new entry in packageDocument
    // needs its key added here to be checked.
    for (const char* key : {"document-setup", "document-info", "print-info", "bibliography-format-identifier",
                            "live-bibliography-on", "bibliography-multibib-on", "outline-settings", "view-options",
                            "misc-settings", "authors-list", "track-chagnes", "annotations-pane-visible",
                            "ignored-words", "string-to-index-record-id-association", "aspect-selections"})
        EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(read->objectForKey(key), original->objectForKey(key), false)) << key;
    // Copies are passed because the comparison removes the annotations, and the same documents are
    // compared again by some tests.
    expectPackageTextsEqual(readModel->text()->mutableCopy().get(), originalModel->text()->mutableCopy().get());
}

// Runs a tool and gives its exit code. A tool that is not installed, runs longer than a minute or
// ends by a crash gives -1, which no caller accepts, so a missing tool shows as a failed test and
// not as a passed one.
int packageRun(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    // Error messages go into the same stream as normal output, so the text shown with a failure
    // holds both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    // Filled only when the program finished in time; after -1 from the wait above, the caller's
    // string still has its earlier content.
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

class DocumentPackageTest : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(directory_.isValid());
        // The resolver gets the same object that the tests build their documents with. That is why
        // they can check that an opened document uses set_ itself by comparing pointers, and not
        // merely a set that is equal to it.
        sets_.add(set_);
    }
    QString path(const QString& name) const { return directory_.filePath(name); }

    // Made anew for each test and deleted with its contents at the end, so names such as "tmp" or
    // "Kept.tarsin" can be used by several tests without meeting.
    QTemporaryDir directory_;
    pf::Ref<VXStyleSet> set_ = packageStyleSet();
    PackageStyleSets sets_;
};

TEST_F(DocumentPackageTest, EveryKindOfContentSurvivesSavingAndOpeningAndSavesAgainByteForByte)
{
    // One document serves both passes. This works because packageSave takes its marks out again
    // and the comparison works on copies, so the second pass starts from an unchanged document.
    auto document = packageDocument(set_);
    for (const bool zipped : {false, true}) {
        SCOPED_TRACE(zipped ? "zipped" : "folder");
        const QString first = path(zipped ? "first.tarsin" : "first-folder.tarsin");
        const QString second = path(zipped ? "second.tarsin" : "second-folder.tarsin");
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(packageSave(document.get(), first, zipped));
        // The same call makes two different things on disk: a real folder when not zipped, a
        // single file when zipped.
        EXPECT_EQ(QFileInfo(first).isDir(), !zipped);

        PackageOpened opened = packageOpenPath(first, &sets_);
        ASSERT_TRUE(opened.dictionary) << (opened.error ? opened.error->description().toStdString() : std::string());
        EXPECT_EQ(opened.delta, 0);
        ASSERT_TRUE(opened.environment);
        // Pointer equality: the reader found the ID in the package, asked the resolver and took
        // its set, instead of making a second set out of the archive.
        EXPECT_EQ(opened.environment->styleSet(), set_.get());
        // The two authors of the text, gathered while reading.
        ASSERT_TRUE(opened.authors);
        EXPECT_EQ(opened.authors->authorsList()->count(), 2u);

        // Saved again, the package is the same file for file, byte for byte.
        ASSERT_TRUE(packageSave(opened.dictionary.get(), second, zipped));
        pf::Ref<pf::FileWrapper> firstPackage = VXDocumentPackageFileWrapperAtPath(first, &error);
        pf::Ref<pf::FileWrapper> secondPackage = VXDocumentPackageFileWrapperAtPath(second, &error);
        ASSERT_TRUE(firstPackage && secondPackage);
        // For zips too it is the files inside that are compared, not the archives: the bytes of
        // the container itself are not part of what is promised.
        EXPECT_TRUE(packageTree(firstPackage.get()) == packageTree(secondPackage.get()))
            << packageMainXML(secondPackage.get()).toStdString();
        const QString xml = packageMainXML(firstPackage.get());
        EXPECT_TRUE(xml.contains(QStringLiteral("style-set-id='package-set-1'")) ||
                    xml.contains(QStringLiteral("style-set-id=\"package-set-1\"")));
        // Checks that the document really has images stored as side files, without which the
        // comparison of the trees would say little about the folder next to the main XML.
        EXPECT_TRUE(firstPackage->fileWrappers().count(QStringLiteral("Images")));

        // Outside checks: the XML is well-formed, the zip is sound.
        const QString mainXML = path(zipped ? "zipped-main.xml" : "folder-main.xml");
        QFile out(mainXML);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(xml.toUtf8());
        out.close();
        QString said;
        // An outside parser judges the XML, so that a mistake shared by this program's own writer
        // and reader cannot hide. Both tools have to be on the search path.
        EXPECT_EQ(packageRun(QStringLiteral("xmllint"), {QStringLiteral("--noout"), mainXML}, &said), 0) << said.toStdString();
        if (zipped) {
            EXPECT_EQ(packageRun(QStringLiteral("unzip"), {QStringLiteral("-t"), first}, &said), 0) << said.toStdString();
        }

        // What was read equals what was saved.
        expectPackageDocumentsEqual(opened.dictionary.get(), document.get());
    }
}

TEST_F(DocumentPackageTest, ReadsShareOneDocumentReaderAndLeaveItAsItWas)
{
    auto document = packageDocument(set_);
    const QString saved = path("shared-reader.tarsin");
    ASSERT_TRUE(packageSave(document.get(), saved, true));
    pf::Ref<pf::Error> error;
    // One package object serves all four reads, two of them at the same time, so reading must not
    // change the package either.
    pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(saved, &error);
    ASSERT_TRUE(package);

    PackageOpened first = packageOpen(package.get(), &sets_);
    ASSERT_TRUE(first.dictionary);
    const VXXMLObjectBuilding* reader = &VXTarsinDocumentXMLUnarchiver::documentDictionaryBuilder();
    // Counted after the first read, so that whatever the reader sets up on first use is already
    // included. If a later read kept a reference to the shared reader, the count at the end would
    // be higher.
    const uint32_t owners = reader->retainCount();

    // Again on this thread, then on two threads at once: every read is the
    // same document, through the same reader, which no read keeps anything in.
    PackageOpened again = packageOpen(package.get(), &sets_);
    PackageOpened onThreads[2];
    // Each thread notes the address that it sees. A reader kept per thread would give other
    // addresses than the one above and fail the comparison.
    const VXXMLObjectBuilding* readersOnThreads[2] = {};
    {
        // Each thread writes only to its own slot of the two arrays, so no lock is needed, and the
        // slots are looked at after both joins, when the writes are complete.
        std::thread left([&] {
            onThreads[0] = packageOpen(package.get(), &sets_);
            readersOnThreads[0] = &VXTarsinDocumentXMLUnarchiver::documentDictionaryBuilder();
        });
        std::thread right([&] {
            onThreads[1] = packageOpen(package.get(), &sets_);
            readersOnThreads[1] = &VXTarsinDocumentXMLUnarchiver::documentDictionaryBuilder();
        });
        left.join();
        right.join();
    }
    EXPECT_EQ(readersOnThreads[0], reader);
    EXPECT_EQ(readersOnThreads[1], reader);
    EXPECT_EQ(reader->retainCount(), owners);
    for (const PackageOpened* read : {&again, &onThreads[0], &onThreads[1]}) {
        ASSERT_TRUE(read->dictionary) << (read->error ? read->error->description().toStdString() : std::string());
        ASSERT_TRUE(read->environment);
        EXPECT_EQ(read->environment->styleSet(), set_.get());
        EXPECT_EQ(read->authors->authorsList()->count(), 2u);
        // Compared with the first read and with the document in memory. The comparison strips
        // copies only, so the first result can serve as the yardstick three times.
        expectPackageDocumentsEqual(read->dictionary.get(), first.dictionary.get());
        expectPackageDocumentsEqual(read->dictionary.get(), document.get());
    }
}

TEST_F(DocumentPackageTest, TablesKeepTheirNumbersAndNoTwoTablesShareOne)
{
    auto table = [] {
        return tabletest::makeTextTable(tabletest::makeDefinition(VXTableStyle::defaultTableStyle()),
                                        {{QStringLiteral("a"), QStringLiteral("b")}});
    };
    auto text = packagePlainText(QStringLiteral("x"), set_.get())->mutableCopy();
    // Held in a strong reference, because the text it was taken from is changed by the insertions
    // that follow while these attributes are still in use.
    const pf::Ref<pf::Dictionary> around(text->attributesAtIndex(0, nullptr));
    auto first = table();
    // A pasted copy holds the same definition's number as the original.
    auto copied = VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(first, around.get());
    text->insertAttributedStringAtIndex(copied.get(), 0);
    // A second table with a definition of its own goes in front of the copy. It has no number set
    // by the test, so the writer has to find one that is not taken.
    text->insertAttributedStringAtIndex(
        VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(table(), around.get()).get(), 0);
    // The number is set on the original's definition after the copy was made and inserted once.
    // The text ends up as copy, other table, copy, "x", with both copies standing for the
    // definition numbered 77.
    first.front()->tableDefinition()->setStoredIdentification(77);
    text->insertAttributedStringAtIndex(copied.get(), 0);

    // Collects the numbers in the order in which the tables are written. The pattern counts on the
    // writer's single quotes and on the element being written in just this form.
    auto numbers = [](const QString& xml) {
        QStringList found;
        auto matches = QRegularExpression(QStringLiteral("<identification value='([0-9]+)'/>")).globalMatch(xml);
        while (matches.hasNext())
            found << matches.next().captured(1);
        return found;
    };
    const QString xml = textXMLWrittenForPackage(text.get());
    const QStringList written = numbers(xml);
    ASSERT_EQ(written.size(), 3);
    // The table that comes first keeps 77. The same number met again at the third table would be a
    // duplicate, so that one is written with another; three different numbers in the set below
    // prove it.
    EXPECT_EQ(written.front(), QStringLiteral("77"));
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()).size(), 3);
    // Read and written again, every table keeps the number it was read with.
    auto read = textXMLReadForPackage(xml);
    ASSERT_TRUE(read) << xml.toStdString();
    // The second writing starts from numbers that are already distinct, so there is no reason to
    // change one. Stable numbers are what make a saved document come out the same when it is saved
    // again.
    EXPECT_EQ(numbers(textXMLWrittenForPackage(read.get())), written);
}

TEST_F(DocumentPackageTest, ATableMadeInMemoryIsWrittenWithTheSameNumberEachTime)
{
    auto text = packagePlainText(QStringLiteral("x"), set_.get())->mutableCopy();
    const pf::Ref<pf::Dictionary> around(text->attributesAtIndex(0, nullptr));
    // Unlike in the test above, no number is set on this table, so what is written is the writer's
    // own choice. Choosing afresh at each writing would make two saves of an unchanged document
    // differ.
    auto rows = tabletest::makeTextTable(tabletest::makeDefinition(VXTableStyle::defaultTableStyle()),
                                         {{QStringLiteral("a"), QStringLiteral("b")}});
    text->insertAttributedStringAtIndex(
        VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(rows, around.get()).get(), 0);
    const QString once = textXMLWrittenForPackage(text.get());
    EXPECT_EQ(textXMLWrittenForPackage(text.get()), once);
}

TEST_F(DocumentPackageTest, ArchivesWithoutStyleSetAreReadAgainAroundTheirOwnSet)
{
    auto document = packageDocument(set_);
    // The archiver is driven by hand here, since the package wanted is one whose main XML names no
    // style set. The root object has to be encoded before the file wrapper is made from the
    // archiver.
    auto archiver = VXTarsinDocumentXMLArchiver::create();
    auto saved = document->mutableCopy();
    saved->removeObjectForKey(kDocumentAspectSelectionsKey);
    archiver->encodeRootObject(saved.get());
    pf::Ref<pf::FileWrapper> package = archiver->makeFileWrapper(false);
    // Confirms the premise: if an ID were written after all, the rest would test the ordinary way
    // of finding a set.
    ASSERT_FALSE(packageMainXML(package.get()).contains(QStringLiteral("style-set-id")));

    // Without a resolver there is nobody to ask for a set, so the one used must come out of the
    // archive itself.
    PackageOpened opened = packageOpen(package.get(), nullptr);
    ASSERT_TRUE(opened.dictionary) << (opened.error ? opened.error->description().toStdString() : std::string());
    ASSERT_TRUE(opened.environment);
    ASSERT_TRUE(opened.environment->styleSet());
    // Compared by ID and not by pointer, because the set was built during reading and cannot be
    // the object in set_.
    EXPECT_EQ(opened.environment->styleSet()->stylesetID(), QStringLiteral("package-set-1"));
}

TEST_F(DocumentPackageTest, VersionsDecideWhetherAPackageIsReadAndWhetherTheOwnerWarns)
{
    auto document = packageDocument(set_);
    const QString xml = packageMainXML(packageWrapper(document.get()).get());
    // Patches the two version numbers in the XML text and leaves all else as saved. A fresh
    // wrapper is made each time, and its main.xml is taken out before the changed one goes in
    // under the same name.
    auto withVersions = [&](const char* writer, const char* compatibility) {
        QString changed = xml;
        changed.replace(QRegularExpression(QStringLiteral("writer-version='[0-9]+'")), QStringLiteral("writer-version='%1'").arg(writer));
        changed.replace(QRegularExpression(QStringLiteral("compatibility-version='[0-9]+'")),
                        QStringLiteral("compatibility-version='%1'").arg(compatibility));
        auto package = packageWrapper(document.get());
        package->removeFileWrapper(package->fileWrappers().at(QStringLiteral("main.xml")).get());
        package->addRegularFileWithContents(changed.toUtf8(), QStringLiteral("main.xml"));
        return package;
    };
    // Writer version 25 is newer than this program's by 1, which is the delta reported, but
    // compatibility version 18 says that older readers can still cope. The document opens and the
    // delta is left for the owner to act on.
    PackageOpened newer = packageOpen(withVersions("25", "18").get(), &sets_);
    ASSERT_TRUE(newer.dictionary) << (newer.error ? newer.error->description().toStdString() : std::string());
    EXPECT_EQ(newer.delta, 1);   // the owner shows the forward-compatibility warning
    EXPECT_TRUE(VXForwardCompatibilityMessage.startsWith(QStringLiteral("This document was created by a newer version")));

    // The same writer version with compatibility 25 is refused. So it is the compatibility version
    // that decides about reading, while the writer version merely leads to a warning.
    PackageOpened refused = packageOpen(withVersions("25", "25").get(), &sets_);
    EXPECT_FALSE(refused.dictionary);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), VXXMLUnarchiverIncompatibleFormatVersion);
    // A refusal comes before any style environment is handed out, so the caller is not left with
    // half a result.
    EXPECT_FALSE(refused.environment);
}

// Damaged and hostile packages fail with an error (or, where the rest of
// the document reads as it was, open); none crashes.
TEST_F(DocumentPackageTest, BrokenPackagesFailWithAClearError)
{
    auto document = packageDocument(set_);
    pf::Ref<pf::FileWrapper> good = packageWrapper(document.get());
    const QByteArray xml = good->fileWrappers().at(QStringLiteral("main.xml"))->regularFileContents();
    // Builds a package around any main document, sharing the good image folder unless told to
    // leave it out, so that each case is damaged in one place only.
    auto withMain = [&](const QByteArray& main, bool keepImages = true) {
        std::map<QString, pf::Ref<pf::FileWrapper>> children{
            {QStringLiteral("main.xml"), pf::FileWrapper::regularFileWithContents(main)}};
        if (keepImages)
            children[QStringLiteral("Images")] = good->fileWrappers().at(QStringLiteral("Images"));
        return pf::FileWrapper::directoryWithFileWrappers(children);
    };

    struct Case {
        const char* name;
        pf::Ref<pf::FileWrapper> package;
    };
    std::vector<Case> cases;
    // The cuts run from an empty main.xml at 0.0, through a loss in the middle of the content, to
    // 0.999, where just the last closing tags are gone. Even that last one must not pass as a
    // complete document.
    for (double cut : {0.0, 0.01, 0.3, 0.5, 0.9, 0.999})
        cases.push_back({"main.xml cut", withMain(xml.left(qsizetype(xml.size() * cut)))});
    cases.push_back({"side folder missing", withMain(xml, false)});
    QByteArray unknown = xml;
    // An object of an unknown type is added to the pool and also referred to from the document
    // setup, so both the definition and the use of it have to be passed over.
    unknown.replace("<pooled-objects>", "<pooled-objects><mystery-style ref='ms-0'/>");
    unknown.replace("<document-setup>", "<document-setup><x>ms-0</x>");
    cases.push_back({"unknown pooled type", withMain(unknown)});
    QByteArray missingReference = xml;
    // The reference now points to a number that is not in the pool. Unlike an unknown element this
    // cannot be skipped, since the change would be left without its author.
    missingReference.replace("author='cnga-1'", "author='cnga-99'");
    cases.push_back({"missing pooled object", withMain(missingReference)});
    cases.push_back({"no main.xml", pf::FileWrapper::directoryWithFileWrappers({})});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackageOpened opened = packageOpen(c.package.get(), &sets_);
        // The names are turned into std::string so that their letters are compared and not the
        // addresses of the literals. A case added under a new name falls into the group that must
        // fail.
        if (std::string(c.name) == "unknown pooled type" || std::string(c.name) == "side folder missing") {
            // An element no reader knows is passed over; images whose side
            // files are gone read as missing images.
            EXPECT_TRUE(opened.dictionary) << (opened.error ? opened.error->description().toStdString() : std::string());
            continue;
        }
        EXPECT_FALSE(opened.dictionary);
        ASSERT_TRUE(opened.error);
        // An error without a text would leave the user with an empty message, so the wording must
        // at least exist.
        EXPECT_FALSE(opened.error->localizedDescription().isEmpty());
    }
}

TEST_F(DocumentPackageTest, HostileFilesOnDiskAreRefused)
{
    // A zip whose entry leaves its folder, one declaring 1 GiB, and a link loop.
    auto zipWith = [&](const QString& name, const std::function<void(VXZipWriter*)>& fill) {
        // The archive is written by the program's own zip writer and closed before the path is
        // returned: the central directory of a zip is written at its end, and without it there
        // would be no archive to open.
        const QString file = path(name);
        auto writer = VXZipWriter::zipWriterWithDestFilePath(file);
        fill(writer.get());
        writer->close();
        return file;
    };
    const QString escaping = zipWith(QStringLiteral("escape.tarsin"), [](VXZipWriter* writer) {
        writer->addFileDataCompress(QStringLiteral("../main.xml"), QByteArrayLiteral("<archive/>"), true);
    });
    pf::Ref<pf::Error> error;
    // Either stage may refuse. The test does not fix whether the escaping entry is stopped on
    // expansion or the package fails when read, just that no document comes out of it.
    EXPECT_FALSE(VXDocumentPackageFileWrapperAtPath(escaping, &error) && packageOpenPath(escaping, &sets_).dictionary);
    EXPECT_FALSE(QFile::exists(QDir(directory_.path()).filePath(QStringLiteral("../main.xml"))));

    // A central directory that declares an entry of 1 GiB: the size field of
    // a small archive is rewritten.
    const QString large = zipWith(QStringLiteral("large.tarsin"), [](VXZipWriter* writer) {
        writer->addFileDataCompress(QStringLiteral("main.xml"), QByteArrayLiteral("<archive/>"), false);
    });
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // These four bytes begin an entry in a zip's central directory. With one small file in the
    // archive, the first match is the entry that is wanted.
    const qsizetype central = bytes.indexOf(QByteArrayLiteral("PK\x01\x02"));
    ASSERT_GE(central, 0);
    const quint32 declared = 1u << 30;
    // The expanded size stands 24 bytes into the entry, as four bytes with the lowest first. For 1
    // << 30, which is 0x40000000, the loop writes 00 00 00 40. The compressed size is left alone,
    // so a few bytes now claim to expand to 1 GiB.
    for (int i = 0; i < 4; ++i)
        bytes[central + 24 + i] = char((declared >> (8 * i)) & 0xFF);
    file.seek(0);
    // The length has not changed, so writing from the start replaces the old bytes exactly, and
    // closing the file brings them to disk before it is opened as a package.
    file.write(bytes);
    file.close();
    PackageOpened huge = packageOpenPath(large, &sets_);
    EXPECT_FALSE(huge.dictionary);
    EXPECT_TRUE(huge.error);

    const QString loop = path(QStringLiteral("loop.tarsin"));
    // The first link points to a name that does not exist yet, which symlink allows; the second
    // closes the circle. Following either one never arrives at a file, and the system reports an
    // error instead of looping.
    ASSERT_EQ(::symlink(path(QStringLiteral("loop2.tarsin")).toUtf8().constData(), loop.toUtf8().constData()), 0);
    ASSERT_EQ(::symlink(loop.toUtf8().constData(), path(QStringLiteral("loop2.tarsin")).toUtf8().constData()), 0);
    PackageOpened looped = packageOpenPath(loop, &sets_);
    EXPECT_FALSE(looped.dictionary);
    EXPECT_TRUE(looped.error);
}

TEST_F(DocumentPackageTest, DefaultsOfNewDocumentsGoOnlyWhereNothingWasChosen)
{
    pf::Ref<VXTextLanguage> language(VXTextLanguage::registeredTextLanguageWithID(QStringLiteral("he")));
    ASSERT_TRUE(language);
    // Saves a document with the given main text in memory and opens it with defaults switched on.
    // The two calls below differ in the text alone, so any difference in the result comes from
    // whether something was written already.
    auto open = [&](const QString& plain) {
        auto document = packageDocument(set_);
        VXTextModel* model = packageTextModel(document.get());
        model->text()->setAttributedString(packagePlainText(plain, set_.get()).get());
        pf::Ref<pf::FileWrapper> package = packageWrapper(document.get());
        pf::Ref<pf::Error> error;
        auto opened = documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
            VXPackageReadingParameters{.package = package.get(),
                                       .outError = &error,
                                       .styleSetResolver = &sets_,
                                       .applyDefaults = true,
                                       .defaultLanguage = language.get(),
                                       .defaultNominalZoomPercent = 1,
                                       .defaultSpreadMode = VXSpreadMode::spreadModeWithValue(1)});
        EXPECT_TRUE(opened) << (error ? error->description().toStdString() : std::string());
        return opened;
    };
    auto empty = open(QString());
    ASSERT_TRUE(empty);
    // The language object is compared by pointer: the default passed in is itself what stands in
    // the text.
    EXPECT_EQ(packageTextModel(empty.get())->text()->attributeAtIndex(kTextLanguageKey, 0, nullptr), language.get());
    auto* view = pf::as<pf::Dictionary>(empty->objectForKey("view-options"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->objectForKey("zoom-mode"), VXZoomMode::zoomModeWithValue(1));
    EXPECT_EQ(pf::as<pf::Number>(view->objectForKey("zoom"))->doubleValue(), 100);
    EXPECT_EQ(view->objectForKey("spread-mode"), VXSpreadMode::spreadModeWithValue(1));

    auto written = open(QStringLiteral("Already written"));
    ASSERT_TRUE(written);
    // A text with content keeps the language it was saved with, here the "none" language from
    // packagePlainText. Putting the default over it would change a document that someone has
    // already worked on.
    EXPECT_NE(packageTextModel(written.get())->text()->attributeAtIndex(kTextLanguageKey, 0, nullptr), language.get());
}

TEST_F(DocumentPackageTest, ASaveKilledAtAnyPointLeavesTheOldOrTheNewDocument)
{
    // Small documents, so that a kill lands at every stage of a save.
    auto small = [&](const QString& comments) {
        auto document = packageDocument(set_, comments);
        packageTextModel(document.get())->text()->setAttributedString(packagePlainText(comments, set_.get()).get());
        return document;
    };
    auto oldDocument = small(QStringLiteral("old document"));
    auto newDocument = small(QStringLiteral("new document"));
    // Anything that cannot be opened is turned into a text beginning with "unreadable", which
    // equals neither of the two labels. The check below then fails and shows the reason in one go.
    auto commentsOf = [&](const QString& at) {
        PackageOpened opened = packageOpenPath(at, &sets_);
        auto* info = opened.dictionary ? pf::as<VXTarsinDocumentInfo>(opened.dictionary->objectForKey("document-info")) : nullptr;
        return info ? info->comments() : QStringLiteral("unreadable: %1").arg(opened.error ? opened.error->description() : QString());
    };

    // A fixed seed gives the same series of delays in each run. Where exactly a kill lands still
    // depends on the machine, which is why many rounds are made.
    std::mt19937 random(20261218);
    for (const bool zipped : {false, true}) {
        const QString target = path(zipped ? "killed.tarsin" : "killed-folder.tarsin");
        ASSERT_TRUE(packageSave(oldDocument.get(), target, zipped));
        // How long one save takes, to spread the kills over it.
        QElapsedTimer timer;
        timer.start();
        // The timed save goes over an existing package, just as the saves in the rounds do; the
        // first save to an empty place might take another time.
        ASSERT_TRUE(packageSave(oldDocument.get(), target, zipped));
        // At least 100 microseconds, so that a very fast save does not shrink the span of delays
        // to almost nothing.
        const int64_t saveMicroseconds = std::max<int64_t>(timer.nsecsElapsed() / 1000, 100);
        int sawNew = 0;
        // Delays are drawn between zero and one and a half times the measured save. With a save of
        // 2000 microseconds they run from 0 to 3000, so some kills come before the save has begun,
        // most fall within it and some come after its end, when the new document must be there.
        for (int round = 0; round < 50; ++round) {
            const pid_t child = pftest::forkTestChild();
            ASSERT_GE(child, 0);
            // The child ends with _exit and so skips the destructors it inherited; an ordinary
            // exit path could delete the temporary folder that the parent is still using.
            if (child == 0) {
                packageSave(newDocument.get(), target, zipped);
                ::_exit(0);
            }
            ::usleep(useconds_t(std::uniform_int_distribution<int64_t>(0, saveMicroseconds * 3 / 2)(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            // The package is opened after waitpid, when the child is certainly gone, so nothing
            // can still be changing it while it is read.
            const QString comments = commentsOf(target);
            ASSERT_TRUE(comments == QStringLiteral("old document") || comments == QStringLiteral("new document"))
                << "round " << round << ": " << comments.toStdString();
            if (comments == QStringLiteral("new document")) {
                ++sawNew;
                // Once the new document is in place, later rounds could no longer tell whether a
                // save had taken effect. Putting the old one back makes each round start from the
                // same state.
                ASSERT_TRUE(packageSave(oldDocument.get(), target, zipped));
            }
        }
        // Nothing but the package is left beside it.
        EXPECT_EQ(QDir(directory_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                      .filter(QStringLiteral(".tarsin-")).size(), 0);
        // How often the new document was seen is recorded but not checked, because it depends on
        // timing; a count of 0 or 50 shows that the delays missed the interesting part of the
        // save.
        RecordProperty(zipped ? "zipped_new" : "folder_new", sawNew);
    }
}

namespace {

QByteArray packageFileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty bytes as an empty file; tests that compare
    // contents would then see a difference from what they wrote.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool packageWriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Opening for writing alone empties an existing file first. A write that stores fewer bytes
    // than asked counts as failed, not just one that returns an error.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString packageErrorText(const pf::Ref<pf::Error>& error)
{
    // Domain, code and message in one string, so a single comparison checks all three and a
    // failure shows them together.
    return error ? QStringLiteral("%1 %2 %3").arg(error->domain()).arg(error->code()).arg(error->localizedDescription())
                 : QStringLiteral("no error");
}

} // namespace

// What the user reads names the file and says what is wrong with it; the
// zip layer's own text (codes, temporary paths) is in the log.
TEST_F(DocumentPackageTest, ZippedPackagesThatCannotBeOpenedOrSavedSayWhatIsWrongWithWhichFile)
{
    // In place before the first opening, because the log lines that the checks look for are
    // written while the packages are opened.
    LogCapture log;
    auto document = packageDocument(set_);
    // The saves further down call the writer directly, without packageSave's step that turns
    // selections into marks, so the entry has to be gone beforehand.
    document->removeObjectForKey(kDocumentAspectSelectionsKey);
    const QString good = path(QStringLiteral("Good.tarsin"));
    ASSERT_TRUE(packageSave(document.get(), good, true));
    const QByteArray zipped = packageFileBytes(good);
    ASSERT_TRUE(packageWriteFile(path(QStringLiteral("Junk.tarsin")), "this is no zip archive"));
    QByteArray damaged = zipped;
    // Inverting all bits guarantees that the byte differs from what it was. A third of the way in
    // is well before the directory at the end, so the archive still looks like a zip and the
    // damage has to be found in its contents.
    damaged[damaged.size() / 3] = char(~damaged[damaged.size() / 3]);
    ASSERT_TRUE(packageWriteFile(path(QStringLiteral("Damaged.tarsin")), damaged));
    const QString domain = VXDocumentPackageErrorDomain;
    // Begins with a space, since it is joined to the quoted file name in the expected messages.
    const QString notADocument = QStringLiteral(" could not be opened because it is damaged or is not a document.");
    auto opening = [&](const QString& name) {
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(VXDocumentPackageFileWrapperAtPath(path(name), &error));
        return packageErrorText(error);
    };
    // Looks at the last line of the log alone, so it has to be called straight after the opening
    // that it is about.
    auto logged = [&](const QString& detail) {
        const QStringList lines = log.lines();
        return !lines.isEmpty() && lines.last().contains(detail);
    };

    EXPECT_EQ(opening(QStringLiteral("Junk.tarsin")), domain + " 1 \u201CJunk.tarsin\u201D" + notADocument);
    EXPECT_TRUE(logged(QStringLiteral("extractZipFromTo failed error = 2")));
    EXPECT_EQ(opening(QStringLiteral("Damaged.tarsin")), domain + " 1 \u201CDamaged.tarsin\u201D" + notADocument);
    {
        // The budget holds for this block only. 1024 bytes are less than the good document expands
        // to, and they are what the message shows as 1 KB.
        VXScopedPackageExpansionBudget small(1024);
        EXPECT_EQ(opening(QStringLiteral("Good.tarsin")),
                  domain + " 2 \u201CGood.tarsin\u201D could not be opened because its contents expand to more than 1 KB.");
        EXPECT_TRUE(logged(QStringLiteral("extractZipFromTo failed error = 11")));
    }

    // A temporary folder that cannot be written: a file stands where it should
    // be. Opening needs it; saving zips in memory and does not.
    const QString notAFolder = path(QStringLiteral("not-a-folder"));
    // A plain file at this path makes any attempt to create something beneath it fail with "Not a
    // directory", whatever rights the test runs with; taking away write permission would not stop
    // a privileged user.
    ASSERT_TRUE(packageWriteFile(notAFolder, "x"));
    const QString unwritable = QStringLiteral(" because the temporary folder \u201C%1\u201D could not be written (Not a directory).")
                                   .arg(notAFolder);
    {
        pftest::ScopedEnvironment tmp("TMPDIR", notAFolder);
        EXPECT_EQ(opening(QStringLiteral("Good.tarsin")), domain + " 3 \u201CGood.tarsin\u201D could not be opened" + unwritable);
        pf::Ref<pf::Error> error;
        // With the same unusable temporary folder the save succeeds, as it asks nothing of that
        // folder. The result is opened after this block, once the real folder is back, because
        // opening does need one.
        EXPECT_TRUE(VXWriteDocumentPackageToPath(document.get(), path(QStringLiteral("New.tarsin")), true, &error))
            << packageErrorText(error).toStdString();
    }
    EXPECT_TRUE(packageOpenPath(path(QStringLiteral("New.tarsin")), &sets_).dictionary);
    // A full disk: a child whose files may not grow past 4 KB saves; the
    // error names the document, and nothing of the save stays.
    const QString tmp = path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    // The limit on file size cannot be lifted again once its hard value is lowered, unless with
    // special rights, and it holds for the whole process. Setting it in a child spares the tests
    // that follow.
    const pid_t child = pftest::forkTestChild();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        // Past this size the system sends SIGXFSZ, which would end the child. As the signal is
        // ignored, the write fails instead with the error "File too large", and the saving code
        // gets to report it.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::setenv("TMPDIR", QFile::encodeName(tmp).constData(), 1);
        pf::Ref<pf::Error> error;
        // The error's text says how the write failed: the parent reads it.
        static_cast<void>(VXWriteDocumentPackageToPath(document.get(), path(QStringLiteral("Full.tarsin")), true, &error));
        const QByteArray text = packageErrorText(error).toUtf8();
        // The size limit applies to regular files and not to pipes, so the message gets through
        // even though files may not grow.
        [[maybe_unused]] ssize_t written = ::write(channel[1], text.constData(), size_t(text.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray reported;
    char buffer[4096];
    // Reading goes on until the child has ended and the pipe has no writer left, which is why the
    // parent closed its own writing end first. Draining the pipe before waiting also means that
    // the child cannot hang on a full one.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        reported.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(QString::fromUtf8(reported),
              QStringLiteral("PFFileErrorDomain 27 Could not write \u201C%1\u201D: File too large")
                  .arg(path(QStringLiteral("Full.tarsin"))));
    // The failed save leaves neither a partial document at the target nor anything in its
    // temporary folder, nor the hidden copy beside the target that is looked for last.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Full.tarsin"))));
    EXPECT_TRUE(QDir(tmp).isEmpty()) << "the failed save left a temporary folder";
    EXPECT_EQ(QDir(QFileInfo(path(QStringLiteral("Full.tarsin"))).path())
                  .entryList({QStringLiteral(".tarsin-save-*")}, QDir::AllEntries | QDir::Hidden),
              QStringList())
        << "the failed save left its temporary copy";
}

// A zipped package whose main document is "main.xml.gz": its other files and
// the inflated document share one budget, to the byte.
TEST_F(DocumentPackageTest, AZippedPackageAndItsGzippedMainDocumentShareOneBudget)
{
    auto document = packageDocument(set_);
    pf::Ref<pf::FileWrapper> package = packageWrapper(document.get());
    std::map<QString, pf::Ref<pf::FileWrapper>> children = package->fileWrappers();
    const QByteArray xml = children.at(QStringLiteral("main.xml"))->regularFileContents();
    children.erase(QStringLiteral("main.xml"));
    // The main document stays the same in content and just changes its form and name. The old
    // entry was erased first, so the package has a single main document.
    children[QStringLiteral("main.xml.gz")] = pf::FileWrapper::regularFileWithContents(*gzip_compress(xml));
    auto gzipped = pf::FileWrapper::directoryWithFileWrappers(children);
    const QString target = path(QStringLiteral("Gzipped.tarsin"));
    ASSERT_TRUE(packageWriteFile(target, fileWrapperByZipping(gzipped.get())->regularFileContents()));
    // Adds up the side files as they are, leaving out the compressed main document: what counts
    // for it is its inflated size, added separately below.
    uint64_t others = 0;
    for (const auto& [name, bytes] : packageTree(gzipped.get()))
        others += name == QStringLiteral("/main.xml.gz") ? 0 : uint64_t(bytes.size());
    // With no side files the budget would cover the main document alone, and the test could not
    // show that the two share it.
    ASSERT_GT(others, 0u) << "the document has side files";

    {
        // Exactly enough. With 3000 bytes of side files and 50000 bytes of XML the budget would be
        // 53000 and the package opens; one byte less, 52999 in the block after this, and it is
        // refused. The compressed size is not charged on top.
        VXScopedPackageExpansionBudget exact(others + uint64_t(xml.size()));
        PackageOpened opened = packageOpenPath(target, &sets_);
        EXPECT_TRUE(opened.dictionary) << packageErrorText(opened.error).toStdString();
    }
    VXScopedPackageExpansionBudget oneShort(others + uint64_t(xml.size()) - 1);
    PackageOpened opened = packageOpenPath(target, &sets_);
    EXPECT_FALSE(opened.dictionary);
    ASSERT_TRUE(opened.error);
    // The error comes from the reader and not from the zip layer: the side files fit, and the
    // limit is reached only when the main document is inflated.
    EXPECT_EQ(opened.error->domain(), VXXMLUnarchiverErrorDomain);
    EXPECT_EQ(opened.error->code(), VXXMLUnarchiverDocumentTooLarge);
}

// A zipped save or open killed half-way leaves its temporary copy; the next
// open or save removes it, and never a folder of a live process.
TEST_F(DocumentPackageTest, TemporaryCopiesThatADeadProcessLeftAreRemovedByTheNextOpenOrSave)
{
    const QString tmp = path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    // All temporary files of this test go into a folder of its own, so its contents can be listed
    // and compared exactly without meeting those of other programs.
    pftest::ScopedEnvironment scoped("TMPDIR", tmp);
    auto document = packageDocument(set_);
    document->removeObjectForKey(kDocumentAspectSelectionsKey);
    const QString target = path(QStringLiteral("Kept.tarsin"));
    ASSERT_TRUE(packageSave(document.get(), target, true));

    // What stays: the folder of a live process (this one) and a folder made
    // for a caller that removes it itself.
    ASSERT_TRUE(QDir().mkpath(tmp + QLatin1Char('/') + VXPrivateTemporaryFolder::prefixForProcess(::getpid()) + "alive"));
    // Makes a temporary item whose removal is left to the caller. It must survive the clean-ups
    // below, together with the folder carrying the number of this live process.
    ASSERT_FALSE(generateUniqueTempFileNameWithExtension(QStringLiteral("zip")).isEmpty());
    auto items = [&] { return QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    const QStringList kept = items();
    // Two items are the baseline. The later checks compare with this list, so one that vanished is
    // noticed just like one that was left over.
    ASSERT_EQ(kept.size(), 2);

    // Killed when its temporary copy is written in full: an opening's copy
    // stays in the temporary folder, a zipped save (made in memory) leaves
    // none there.
    static int endingSignal = SIGKILL;
    auto killedWhileWriting = [&](const std::function<void()>& work, bool leavesTemporaryFolder) {
        const pid_t child = pftest::forkTestChild();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The hook is set in the child alone and so does not disturb the parent's own saves.
            // It has no captures, which is why the signal to send lives in a static variable that
            // the test can change between runs.
            pf::fileWrapperTesting::setSaveStepHook([](const char* step) {
                if (std::strcmp(step, "written") == 0)
                    ::kill(::getpid(), endingSignal);
            });
            work();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Proves that the child was stopped at the hook. If that step were never reached, the
        // child would end normally with code 0 and the checks of the folder would mean nothing.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == endingSignal);
        const QStringList now = items();
        // When nothing may be left, the list must be exactly the baseline.
        if (!leavesTemporaryFolder) {
            EXPECT_EQ(now, kept);
            return;
        }
        ASSERT_EQ(now.size(), kept.size() + 1) << now.join(QLatin1Char(' ')).toStdString();
        // Exactly one more item than before was found, so the search for a name not in the
        // baseline must succeed. Its prefix carries the child's process number, which is how a
        // later run can tell that its owner is dead.
        const QString leftover = *std::find_if(now.begin(), now.end(), [&](const QString& n) { return !kept.contains(n); });
        EXPECT_TRUE(leftover.startsWith(VXPrivateTemporaryFolder::prefixForProcess(child))) << leftover.toStdString();
    };

    // The kill comes before the new copy has taken the place of the target, so the document at the
    // path must still open afterwards.
    killedWhileWriting([&] { static_cast<void>(VXWriteDocumentPackageToPath(document.get(), target, true, nullptr)); },
                       false);
    EXPECT_TRUE(packageOpenPath(target, &sets_).dictionary);
    EXPECT_EQ(items(), kept);

    // Zipped bytes held in memory are copied to the temporary folder before
    // they expand (a zipped file is expanded from where it lies).
    const QByteArray zipped = packageFileBytes(target);
    // Passing bytes instead of a path forces the copy in the temporary folder that this part of
    // the test is about.
    killedWhileWriting([&] { VXDocumentPackageFileWrapperWithZippedData(zipped, nullptr); }, true);
    // The child is dead by now, so this save finds a folder whose process no longer exists and
    // removes it, while the two items of the baseline stay.
    EXPECT_TRUE(packageSave(document.get(), target, true));
    EXPECT_EQ(items(), kept) << "the next save leaves the copy of the killed open";

    // Asked to end at that moment instead, the opening removes its copy as
    // it ends.
    endingSignal = SIGTERM;
    // SIGTERM can be caught, unlike SIGKILL, so the private folder can be removed before the
    // program ends. The child must still be seen to die from that signal, as the check in
    // killedWhileWriting demands.
    killedWhileWriting([&] { VXDocumentPackageFileWrapperWithZippedData(zipped, nullptr); }, false);
    EXPECT_EQ(items(), kept) << "a program asked to end left its private folder";
}

// The whole road of a document: a model saves its dictionary as a package,
// a new model opens it, and saves the very same package again.
class DocumentPackageModelTest : public DocumentModelTest {
protected:
    QTemporaryDir directory_;
};

TEST_F(DocumentPackageModelTest, AModelSavedAndOpenedSavesTheSamePackage)
{
    pf::Ref<VXStyleSet> set = packageStyleSet();
    PackageStyleSets sets;
    sets.add(set);
    auto document = packageDocument(set);
    // The model saves its own dictionary here through the writer directly, so no step would turn
    // selections into marks.
    document->removeObjectForKey(kDocumentAspectSelectionsKey);
    auto saved = newModel();
    // Loaded without a style environment or list of authors, as for a document that did not come
    // from a package; the reopened model below is given both from the reading.
    ASSERT_TRUE(saved->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(document.get(), nullptr, nullptr));

    for (const bool zipped : {false, true}) {
        SCOPED_TRACE(zipped ? "zipped" : "folder");
        const QString first = directory_.filePath(zipped ? "model.tarsin" : "model-folder.tarsin");
        const QString second = directory_.filePath(zipped ? "again.tarsin" : "again-folder.tarsin");
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(VXWriteDocumentPackageToPath(saved->documentDictionaryClearTemplateInfo(nullptr, true).get(), first,
                                                 zipped, &error));
        PackageOpened opened = packageOpenPath(first, &sets);
        ASSERT_TRUE(opened.dictionary) << (opened.error ? opened.error->description().toStdString() : std::string());
        // The new model starts with a text of its own, "x", so that the comparison would show if
        // loading added to the content instead of replacing it.
        auto reopened = newModel(QStringLiteral("x"));
        ASSERT_TRUE(reopened->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(
            opened.dictionary.get(), opened.environment.get(), opened.authors.get()));
        EXPECT_EQ(reopened->changeAuthorsList()->authorsList()->count(), 2u);
        // Style IDs are left out of this comparison, which is about the settings themselves.
        EXPECT_TRUE(reopened->documentSetup()->isDeeplyEqualIgnoreStyleIDs(saved->documentSetup(), false));

        // The second package comes from the reopened model, so both the reader and the model's own
        // loading and saving lie between the two packages that are compared.
        ASSERT_TRUE(VXWriteDocumentPackageToPath(reopened->documentDictionaryClearTemplateInfo(nullptr, true).get(), second,
                                                 zipped, &error));
        pf::Ref<pf::FileWrapper> firstPackage = VXDocumentPackageFileWrapperAtPath(first, &error);
        pf::Ref<pf::FileWrapper> secondPackage = VXDocumentPackageFileWrapperAtPath(second, &error);
        ASSERT_TRUE(firstPackage && secondPackage);
        EXPECT_TRUE(packageTree(firstPackage.get()) == packageTree(secondPackage.get()))
            << packageMainXML(secondPackage.get()).toStdString();
        expectPackageTextsEqual(reopened->textModel()->text()->mutableCopy().get(),
                                saved->textModel()->text()->mutableCopy().get());
    }
}

} // namespace

namespace {

// Values of kinds the format has no form for, as older archives hand them
// over: a setup lets go of them as it is made (so its document can be saved
// again), and a save that still meets one fails clearly instead of ending the
// program, leaving what stood at the path.
TEST_F(DocumentPackageTest, ValuesTheFormatCannotWriteNeverEndASave)
{
    LogCapture log;
    auto stored = pf::MutableDictionary::create();
    // Raw data is a kind of value that the format cannot write, placed next to a setting that it
    // can, to show that just the one is dropped.
    stored->setObjectForKey(pf::data("old printer bytes"), QStringLiteral("old-printer-record"));
    stored->setObjectForKey(pf::Ref<pf::Object>(VXBool::boolWithValue(1)), kDocumentSetupBackgroundColorOnKey);
    auto setup = VXTarsinDocumentSetup::initWithStoredDictionary(stored.get());
    EXPECT_FALSE(setup->dictionary()->objectForKey(QStringLiteral("old-printer-record")));
    EXPECT_TRUE(setup->backgroundColorOn()) << "the settings it can write stay";
    // The dropped value is named in the log by its key, so its loss can be traced later.
    EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("old-printer-record")));
    auto document = packageDocument(set_);
    document->setObjectForKey(setup, "document-setup");
    EXPECT_TRUE(packageSave(document.get(), path(QStringLiteral("Setup.tarsin")), true));

    const QString kept = path(QStringLiteral("Kept.tarsin"));
    ASSERT_TRUE(packageWriteFile(kept, "the document saved before"));
    // Here the unwritable value sits in the document itself, past the point where the setup does
    // its sorting, so the save has to deal with it.
    document->setObjectForKey(pf::data("no form for this"), QStringLiteral("stray-value"));
    // Both forms must fail before the target is touched: a plain file stands at the path, and its
    // bytes are compared after each attempt.
    for (bool zipped : {true, false}) {
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(VXWriteDocumentPackageToPath(document.get(), kept, zipped, &error));
        EXPECT_EQ(packageErrorText(error), VXDocumentPackageErrorDomain + " 4 \u201CKept.tarsin\u201D could not be saved "
                                                                          "because it holds something that cannot be written "
                                                                          "in a document.");
        EXPECT_EQ(packageFileBytes(kept), QByteArray("the document saved before"));
    }
}

} // namespace

namespace {

// A comment of random letters, which reading passes over, makes a main
// document large enough to stay on disk until read, in its gzip form too.
QByteArray packageXMLWithLargeComment(const QByteArray& xml)
{
    // The fixed seed gives the same comment at each call, so sizes and compressed bytes repeat
    // from run to run.
    std::mt19937 rng(7);
    const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray comment("<!--");
    // Twice the limit is needed because of the gzip form. Each of the 36 possible characters
    // carries a little over 5 bits, so compression brings the length to no less than about 0.65 of
    // itself, and 2 × 0.65 = 1.3 times the limit is still above it. Repeated text would shrink to
    // almost nothing. Letters and digits can also never form the "--" that XML forbids inside a
    // comment.
    for (qint64 k = 0; k < 2 * pf::FileWrapper::kSizeLeftOnDisk; ++k)
        comment += letters[rng() % 36];
    comment += "-->";
    // An XML declaration must be the very first thing in a document, so the comment goes behind
    // its "?>"; the 2 steps over those two characters. Without a declaration it goes to the very
    // front.
    const qsizetype at = xml.startsWith("<?xml") ? xml.indexOf("?>") + 2 : 0;
    return xml.left(at) + comment + xml.mid(at);
}

} // namespace

// A main document too large to be read at once, as main.xml or main.xml.gz,
// in a folder or zipped: read in pieces it gives the document saved, which
// saves the same bytes again; damaged or past the budget, it fails as the
// whole document expanded at once would have.
TEST_F(DocumentPackageTest, LargeMainDocumentsReadInPiecesGiveWhatTheWholeReadGives)
{
    auto document = packageDocument(set_);
    document->removeObjectForKey(kDocumentAspectSelectionsKey);
    const QString saved = path(QStringLiteral("Saved.tarsin"));
    ASSERT_TRUE(packageSave(document.get(), saved, false));
    const std::map<QString, QByteArray> savedTree = packageTree(pf::FileWrapper::readFromPath(saved, nullptr).get());
    const QByteArray xml = packageXMLWithLargeComment(savedTree.at(QStringLiteral("/main.xml")));
    const QByteArray packed = *gzip_compress(xml);
    // Makes sure that the compressed form is large enough to be left on disk as well; otherwise
    // the gzip cases would take the ordinary way.
    ASSERT_GE(packed.size(), pf::FileWrapper::kSizeLeftOnDisk);
    uint64_t others = 0;
    for (const auto& [name, bytes] : savedTree)
        others += name == QStringLiteral("/main.xml") ? 0 : uint64_t(bytes.size());
    // The saved package with its main document in the given form, on disk.
    auto writePackage = [&](const QString& name, const QString& mainName, const QByteArray& mainBytes, bool zipped) {
        // The saved folder is read anew for each package, so the changes to its list of files do
        // not carry over to the next one.
        std::map<QString, pf::Ref<pf::FileWrapper>> children = pf::FileWrapper::readFromPath(saved, nullptr)->fileWrappers();
        children.erase(QStringLiteral("main.xml"));
        children[mainName] = pf::FileWrapper::regularFileWithContents(mainBytes);
        pf::Ref<pf::FileWrapper> package = pf::FileWrapper::directoryWithFileWrappers(children);
        const QString target = path(name);
        EXPECT_TRUE(zipped ? packageWriteFile(target, fileWrapperByZipping(package.get())->regularFileContents())
                           : package->writeToPath(target, nullptr));
        return target;
    };

    const struct {
        const char* mainName;
        bool zipped;
    } forms[] = {{"main.xml", false}, {"main.xml.gz", false}, {"main.xml", true}, {"main.xml.gz", true}};
    for (const auto& form : forms) {
        SCOPED_TRACE(std::string(form.mainName) + (form.zipped ? ", zipped" : ", folder"));
        const QString mainName = QString::fromLatin1(form.mainName);
        const QString target =
            writePackage(QStringLiteral("Large-%1-%2.tarsin").arg(mainName).arg(form.zipped), mainName,
                         mainName.endsWith(QStringLiteral(".gz")) ? packed : xml, form.zipped);
        pf::Ref<pf::Error> error;
        pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(target, &error);
        ASSERT_TRUE(package);
        // Guards the purpose of the test: a package whose main document was read whole would pass
        // the comparisons without trying the reading in pieces.
        ASSERT_TRUE(VXPackageMainDocument(package.get()).isReadInPieces());
        PackageOpened opened = packageOpen(package.get(), &sets_);
        ASSERT_TRUE(opened.dictionary) << packageErrorText(opened.error).toStdString();
        expectPackageDocumentsEqual(opened.dictionary.get(), document.get());
        const QString again = target + QStringLiteral("-again");
        ASSERT_TRUE(packageSave(opened.dictionary.get(), again, false));
        // The random comment is passed over in reading and so is not written again, which is why
        // the result equals the tree saved before the comment was added.
        EXPECT_TRUE(packageTree(pf::FileWrapper::readFromPath(again, nullptr).get()) == savedTree);
    }

    // Takes the bytes by value, so the intact original remains for the next case. Flipping one bit
    // always gives a different byte.
    auto flipped = [](QByteArray bytes, qsizetype at) {
        bytes[at] = char(bytes[at] ^ 0x20);
        return bytes;
    };
    const QString badStructure = QStringLiteral("VXXMLUnarchiverErrorDomain 0 Bad document structure");
    const QString damagedZip = QStringLiteral("VXDocumentPackageErrorDomain 1 \u201CBroken.tarsin\u201D could not be opened "
                                              "because it is damaged or is not a document.");
    const QByteArray zipped = packageFileBytes(writePackage(QStringLiteral("Zipped.tarsin"), QStringLiteral("main.xml"), xml, true));
    // A marker and not a message: the real text depends on the budget in force, so the loop puts
    // it together for the case that carries this marker.
    const QString tooLargeText = QStringLiteral("too large");   // with the budget's words, below
    const struct {
        const char* what;
        QByteArray bytes;
        bool zipped;
        uint64_t budget;
        QString expected;
    } broken[] = {
        {"gzip cut part-way", packed.left(packed.size() * 2 / 3), false, VXDefaultPackageExpansionBudget, badStructure},
        {"gzip corrupt part-way", flipped(packed, packed.size() / 2), false, VXDefaultPackageExpansionBudget, badStructure},
        {"gzip CRC that differs", flipped(packed, packed.size() - 8), false, VXDefaultPackageExpansionBudget, badStructure},
        {"gzip past the budget mid-stream", packed, false, others + uint64_t(xml.size()) / 2, tooLargeText},
        {"zip entry corrupt part-way", flipped(zipped, zipped.size() / 2), true, VXDefaultPackageExpansionBudget, damagedZip},
        {"zip cut short", zipped.left(zipped.size() - 30), true, VXDefaultPackageExpansionBudget, damagedZip},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.what);
        const QString target = path(QStringLiteral("Broken.tarsin"));
        // The target is a folder after a gzip case and a file after a zip case. Both removals are
        // tried, and the one that does not apply does nothing.
        QDir(target).removeRecursively();
        QFile::remove(target);
        if (c.zipped)
            ASSERT_TRUE(packageWriteFile(target, c.bytes));
        else
            writePackage(QStringLiteral("Broken.tarsin"), QStringLiteral("main.xml.gz"), c.bytes, false);
        VXScopedPackageExpansionBudget budget(c.budget);
        if (!c.zipped) {
            // The whole member expanded at once concludes the same.
            bool tooLarge = false;
            // What is left for the main document is the budget less the side files. In the case
            // that breaks the limit this is half the XML, so expansion has to stop part-way; in
            // the others the data itself is bad.
            EXPECT_FALSE(gzip_expand(c.bytes, qsizetype(c.budget - others), &tooLarge));
            EXPECT_EQ(tooLarge, c.expected == tooLargeText);
        }
        PackageOpened opened = packageOpenPath(target, &sets_);
        EXPECT_FALSE(opened.dictionary);
        // Built while the case's budget is still in force, since the description of the limit is
        // taken from the current one.
        const QString expected =
            c.expected != tooLargeText ? c.expected
                                       : QStringLiteral("VXXMLUnarchiverErrorDomain 4 The document is too large to open: "
                                                        "its contents expand to more than %1.")
                                             .arg(VXPackageExpansionBudgetDescription());
        EXPECT_EQ(packageErrorText(opened.error), expected);
    }
}

// A zipped package whose main document stays deflated and is inflated as it
// is read gives what expanding it gives, every kind of content alike.
TEST_F(DocumentPackageTest, AZippedMainDocumentInflatedAsItIsReadGivesWhatExpandingItGives)
{
    auto document = packageDocument(set_);
    document->removeObjectForKey(kDocumentAspectSelectionsKey);
    const QString target = path(QStringLiteral("Inflated.tarsin"));
    ASSERT_TRUE(packageSave(document.get(), target, true));
    // Opened in the ordinary way before the threshold is changed, to have a result to compare
    // with.
    PackageOpened expanded = packageOpenPath(target, &sets_);
    ASSERT_TRUE(expanded.dictionary) << packageErrorText(expanded.error).toStdString();
    // With a threshold of 0 even this small document counts as large enough to be left compressed,
    // so a document with every kind of content goes through the inflating reader.
    VXScopedSmallestMainDocumentLeftDeflated everyMainDocument(0);
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(target, &error);
    ASSERT_TRUE(package);
    // The entry was zipped as main.xml and now appears under the gzip name, in place of the plain
    // one and not beside it; this shows that it really was left compressed.
    ASSERT_EQ(package->fileWrappers().count(QStringLiteral("main.xml.gz")), 1u);
    EXPECT_EQ(package->fileWrappers().count(QStringLiteral("main.xml")), 0u);
    PackageOpened inflated = packageOpen(package.get(), &sets_);
    ASSERT_TRUE(inflated.dictionary) << packageErrorText(inflated.error).toStdString();
    expectPackageDocumentsEqual(inflated.dictionary.get(), expanded.dictionary.get());
    expectPackageDocumentsEqual(inflated.dictionary.get(), document.get());
}

// An opened package holds no descriptor for its main document once it is
// read, however long it lives; its document saves over it and opens again.
TEST_F(DocumentPackageTest, AnOpenedPackageLetsGoOfItsMainDocumentOnceRead)
{
    auto document = packageDocument(set_);
    document->removeObjectForKey(kDocumentAspectSelectionsKey);
    const QString target = path(QStringLiteral("Held.tarsin"));
    ASSERT_TRUE(packageSave(document.get(), target, false));
    // Taken before the large comment goes in, so it is what a later save of the opened document
    // should give again.
    const std::map<QString, QByteArray> savedTree = packageTree(pf::FileWrapper::readFromPath(target, nullptr).get());
    const QString mainPath = target + QStringLiteral("/main.xml");
    ASSERT_TRUE(packageWriteFile(mainPath, packageXMLWithLargeComment(savedTree.at(QStringLiteral("/main.xml")))));

    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(target, &error);
    ASSERT_TRUE(package);
    // The large file is held open but not yet read, which accounts for exactly one descriptor on
    // it.
    EXPECT_EQ(pftest::descriptorsOpenOn(mainPath), 1);
    PackageOpened opened = packageOpen(package.get(), &sets_);
    ASSERT_TRUE(opened.dictionary) << packageErrorText(opened.error).toStdString();
    // The package object is still alive at this point, so the descriptor was let go because the
    // reading was done and not because its owner went away.
    EXPECT_EQ(pftest::descriptorsOpenOn(mainPath), 0);

    // Saves over the very package the document was read from, while the wrapper of the old one
    // still exists.
    ASSERT_TRUE(packageSave(opened.dictionary.get(), target, false));
    EXPECT_TRUE(packageTree(pf::FileWrapper::readFromPath(target, nullptr).get()) == savedTree);
    PackageOpened reopened = packageOpenPath(target, &sets_);
    ASSERT_TRUE(reopened.dictionary) << packageErrorText(reopened.error).toStdString();
    expectPackageDocumentsEqual(reopened.dictionary.get(), document.get());

    // Zipped, its main document stays deflated in memory and is inflated
    // at each read: the same package reads again.
    ASSERT_TRUE(packageWriteFile(mainPath, packageXMLWithLargeComment(savedTree.at(QStringLiteral("/main.xml")))));
    // The save above has replaced the large main document with a small one, so the comment was put
    // back first; a small document would not be read in pieces.
    const QString zippedPath = path(QStringLiteral("Held-zipped.tarsin"));
    ASSERT_TRUE(packageWriteFile(zippedPath, fileWrapperByZipping(pf::FileWrapper::readFromPath(target, nullptr).get())->regularFileContents()));
    pf::Ref<pf::FileWrapper> zipped = VXDocumentPackageFileWrapperAtPath(zippedPath, &error);
    ASSERT_TRUE(zipped);
    ASSERT_TRUE(VXPackageMainDocument(zipped.get()).isReadInPieces());
    // A second read of the same package shows that the first did not use up the compressed bytes
    // or leave the reader standing at their end.
    for (int time = 0; time < 2; ++time) {
        PackageOpened read = packageOpen(zipped.get(), &sets_);
        ASSERT_TRUE(read.dictionary) << time << ": " << packageErrorText(read.error).toStdString();
        expectPackageDocumentsEqual(read.dictionary.get(), document.get());
    }
}
