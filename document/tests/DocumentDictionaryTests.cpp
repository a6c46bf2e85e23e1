// The document dictionary: a model with content written into a package and
// loaded into a new model, what loading makes of every key that is missing,
// and the entries that are written only sometimes.

#include "document/tests/DocumentModelTestSupport.h"
#include "foundation/undo/VXUndoManager.h"
#include "document/tests/DocumentTestSupport.h"

#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXDocumentExportSettings.h"
#include "document/model/VXTrackChangesModeNames.h"

#include "structures/objects/VXAnnotation.h"
#include "document/settings/VXAspectConfiguration.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/indexes/VXIndex.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "document/flow/VXPageMap.h"
#include "foundation/xml/VXPrintSettings.h"
#include "structure-operations/spelling/VXSpellChecker.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/xml/VXValueBuilders.h"
#include "document/settings/VXViewOptions.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"

#include "document/format/VXEncodableKeyValueArray.h"

#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <functional>

namespace {

// How a package reader reads each key of the document dictionary.
VXXMLBuilderMap documentDictionaryReadingBuilders()
{
    auto number = VXXMLNumberBuilder();
    auto string = VXXMLStringBuilder();
    // Two kinds of truth value are stored: some keys hold a VXBool and are read by this builder,
    // others hold a number. The settings made below follow the same division, with VXBool::yes()
    // for the first kind and pf::numBool for the second, so that what is written can be read by
    // the builder named here.
    auto flag = VXBool::xmlBuilder();
    // One builder serves both author lists, the one inside the track changes entry and the one at
    // the top level. Both hold references into the pool and not authors written out in place.
    auto authors = VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLPooledReferenceBuilder());
    // With a single builder each value is read as a number, whatever its key. The view option
    // dictionaries need no list of their option names here, unlike the dictionaries below that
    // name a builder for each key.
    auto numbers = VXXMLDictionaryBuilder::builderWithSingleBuilder(number);
    // The map has to keep up with what the model writes. The round trip test compares the entries
    // of the first save with those of a second save made after loading, so a newly stored key
    // needs its builder here, with the right kind of value, before it can come through.
    return {
        {kDocumentTextModelKey, VXTextModel::xmlBuilder()},
        {kDocumentSetupKey, VXTarsinDocumentSetup::xmlBuilder()},
        {kDocumentInfoKey, VXTarsinDocumentInfo::xmlBuilder()},
        {kDocumentPrintInfoKey, VXPrintSettings::xmlBuilder()},
        {kDocumentBibliographyFormatIdentifierKey, string},
        {kDocumentLiveBibliographyOnKey, flag},
        {kDocumentCitationsKeptTemporaryKey, flag},
        {kDocumentBibliographyShouldGenerateKey, number},
        {kDocumentBibliographyMultibibOnKey, number},
        {kDocumentBibliographyMultibibContinuousKey, number},
        {kDocumentBibliographyMultibibAddMasterBibKey, number},
        {kDocumentBibliographyFormatIsNumberedKey, number},
        {kDocumentOutlineSettingsKey, VXXMLDictionaryBuilder::builderWithElementBuilders({
                                          {kOutlineStateKey, VXOutlineStateDictionaryBuilder()},
                                          {kOutlineOpenKey, number},
                                          {kOutlineViewWidthKey, number},
                                          {kOutlineAuxiliaryPaneNameKey, string},
                                          {kOutlineSelectedIndexIDKey, string},
                                          {kOutlineStoryPaneSubpaneKey, string},
                                      })},
        {kDocumentViewOptionsKey, VXXMLDictionaryBuilder::builderWithElementBuilders({
                                      {kViewShowOptionsKey, numbers},
                                      {kViewNormalViewOptionsKey, numbers},
                                      {kViewFullscreenViewOptionsKey, numbers},
                                      {kViewWantsFullScreenKey, flag},
                                      {kViewCompactViewModeKey, flag},
                                      {kViewTrackChangesStripVisibleKey, flag},
                                      {kViewPreferVerticalSplitKey, flag},
                                      {kViewCurrentAspectKey, number},
                                      {kViewZoomKey, number},
                                      {kViewZoomModeKey, VXZoomMode::xmlBuilder()},
                                      {kViewSpreadModeKey, VXSpreadMode::xmlBuilder()},
                                      {kViewWindowPositionKey, string},
                                      {kViewAspectConfigurationsKey,
                                       VXXMLNSArrayBuilder::builderWithElementBuilder(VXAspectConfiguration::xmlBuilder())},
                                  })},
        {kDocumentMiscSettingsKey,
         VXXMLDictionaryBuilder::builderWithElementBuilders({
             {kMiscAutotitleSheetRTLKey, number},
             {kMiscPrintMarkingsKey, number},
             {kMiscPDFExportOutlineKey, number},
             {kMiscPDFIncludeBookmarksInOutlineKey, number},
             {kMiscPDFSeparateTagFlowsKey, number},
             {kMiscPDFExportAnnotationsKey, number},
             {kMiscRTFExportMarkingsKey, number},
             {kMiscRTFExportLanguagesKey, number},
             {kMiscDOCXExportMarkingsKey, number},
             {kMiscDOCXExportLanguagesKey, number},
             {kMiscOPMLExportContentKey, number},
             {kMiscDefaultTableOptionsKey, VXXMLDictionaryBuilder::builderWithElementBuilders({
                                               {kDefaultTableStyleKey, string},
                                               {kDefaultTableTemplateKey, string},
                                               {kDefaultTableDirectionKey, string},
                                               {kDefaultTableRowCountKey, number},
                                               {kDefaultTableColumnCountKey, number},
                                           })},
         })},
        {kDocumentTrackChangesKey, VXXMLDictionaryBuilder::builderWithElementBuilders({
                                       {kTrackChangesModeKey, string},
                                       {kTrackChangesAuthorsKey, authors},
                                       {kTrackChangesDisplayModeKey, VXTrackChangesDisplayMode::xmlBuilder()},
                                   })},
        {kDocumentAuthorsListKey, authors},
        {kDocumentAnnotationsPaneVisibleKey, number},
        {kDocumentIndexRecordAssociationKey, xmlBuilderForEncodableKeyValueArrayWithValueBuilder(string)},
        {kDocumentIgnoredWordsKey, VXXMLNSArrayBuilder::builderWithElementBuilder(string)},
    };
}

// A checker that never finds a mistake. The tests need only the list of ignored words, which the
// base class keeps, so both overrides give the empty answer of their kind: no ranges, or a range
// at pf::NotFound with length 0.
class DictionaryTestSpellChecker : public VXSpellChecker {
public:
    std::vector<pf::Range> checkSpellingOfStringRangeLanguage(const pf::AttributedString*, pf::Range,
                                                              const QString&) override
    {
        return {};
    }
    pf::Range misspelledWordRangeAtOffsetInStringLanguage(uint64_t, const QString&, const QString&) override
    {
        return {pf::NotFound, 0};
    }
};

// Choices that differ from every default, as a stored document may hold them.
pf::Ref<pf::MutableDictionary> nonDefaultSettings()
{
    // One shared object stands for yes in the entries that are read back as VXBool. Entries read
    // as numbers get pf::numBool instead.
    auto yes = pf::Ref<pf::Object>(VXBool::yes());
    auto settings = pf::MutableDictionary::create();
    settings->setObjectForKey(pf::str("apa"), kDocumentBibliographyFormatIdentifierKey);
    settings->setObjectForKey(yes, kDocumentLiveBibliographyOnKey);
    settings->setObjectForKey(yes, kDocumentCitationsKeptTemporaryKey);
    // These five are on when their keys are missing, as the table of defaults below shows, so
    // false is the value that differs. For the entries set to true or yes in this function the
    // choice is made by the same reasoning.
    for (const QString& key : {kDocumentBibliographyShouldGenerateKey, kDocumentBibliographyMultibibOnKey,
                               kDocumentBibliographyMultibibContinuousKey, kDocumentBibliographyMultibibAddMasterBibKey,
                               kDocumentBibliographyFormatIsNumberedKey})
        settings->setObjectForKey(pf::numBool(false), key);
    // The test of missing keys relies on some of these values. The open outline, the width of 233
    // and the selected index "idx-2" must still be there after a load without outline settings,
    // while the outline state, the auxiliary pane and the story subpane must be gone.
    settings->setObjectForKey(
        pf::Dictionary::withStringKeys({{kOutlineStateKey, pf::Dictionary::withStringKeys({{"show-comments", yes}})},
                                        {kOutlineOpenKey, pf::numBool(true)},
                                        {kOutlineViewWidthKey, pf::num(233)},
                                        {kOutlineAuxiliaryPaneNameKey, pf::str("story")},
                                        {kOutlineSelectedIndexIDKey, pf::str("idx-2")},
                                        {kOutlineStoryPaneSubpaneKey, pf::str("characters")}}),
        kDocumentOutlineSettingsKey);
    // The current pane is index 1, which is valid only because two configurations are listed. Take
    // one away and the index points past the end. The two panes also differ in zoom value and
    // spread mode, so that a swapped order would be noticed.
    settings->setObjectForKey(
        pf::Dictionary::withStringKeys(
            {{kViewShowOptionsKey, dictionaryWithDocumentViewOptions(0x80000005)},
             {kViewNormalViewOptionsKey, dictionaryWithWindowViewOptions(2)},
             {kViewFullscreenViewOptionsKey, dictionaryWithWindowViewOptions(5)},
             {kViewWantsFullScreenKey, yes},
             {kViewCompactViewModeKey, yes},
             {kViewPreferVerticalSplitKey, yes},
             {kViewCurrentAspectKey, pf::num(1)},
             {kViewWindowPositionKey, pf::str("10 20 800 600")},
             {kViewAspectConfigurationsKey,
              pf::Array::withObjects({VXAspectConfiguration::aspectConfigurationWithNominalZoomValueSpreadModeViewSize(
                                          150, VXSpreadMode::spreadModeWithValue(1), 0),
                                      VXAspectConfiguration::aspectConfigurationWithNominalZoomValueSpreadModeViewSize(
                                          2, VXSpreadMode::spreadModeWithValue(0), 0)})}}),
        kDocumentViewOptionsKey);
    // The four PDF choices have no default on loading: a missing key leaves the model as it was.
    // Setting them to true here lets the test of missing keys see that they survive. The other
    // choices in this group go back to a default.
    auto misc = pf::MutableDictionary::create();
    for (const QString& key : {kMiscAutotitleSheetRTLKey, kMiscPrintMarkingsKey, kMiscPDFExportOutlineKey,
                               kMiscPDFIncludeBookmarksInOutlineKey, kMiscPDFSeparateTagFlowsKey,
                               kMiscPDFExportAnnotationsKey, kMiscRTFExportMarkingsKey, kMiscRTFExportLanguagesKey,
                               kMiscDOCXExportMarkingsKey, kMiscOPMLExportContentKey})
        misc->setObjectForKey(pf::numBool(true), key);
    // The DOCX languages are the one export choice here that is on by default, so this entry
    // stands apart from the loop and is false.
    misc->setObjectForKey(pf::numBool(false), kMiscDOCXExportLanguagesKey);
    misc->setObjectForKey(pf::Dictionary::withStringKeys({{kDefaultTableStyleKey, pf::str("Grid")},
                                                          {kDefaultTableTemplateKey, pf::str("Plain")},
                                                          {kDefaultTableRowCountKey, pf::num(4)},
                                                          {kDefaultTableColumnCountKey, pf::num(3)},
                                                          {kDefaultTableDirectionKey, pf::str("rtl")}}),
                          kMiscDefaultTableOptionsKey);
    settings->setObjectForKey(misc, kDocumentMiscSettingsKey);
    // "paused" corresponds to mode 2, and the display mode 2 differs from the default 1. The
    // authors are left out, since the model writes them from its own list when it saves.
    settings->setObjectForKey(
        pf::Dictionary::withStringKeys(
            {{kTrackChangesModeKey, pf::str("paused")},
             {kTrackChangesDisplayModeKey, pf::Ref<pf::Object>(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(2))}}),
        kDocumentTrackChangesKey);
    settings->setObjectForKey(pf::numBool(true), kDocumentAnnotationsPaneVisibleKey);
    // The keys here are free text, and "<b>" could not be an element name. The dictionary is
    // therefore turned into an array of key and value items, which is also the form the reading
    // builder expects.
    settings->setObjectForKey(
        encodableKeyValueArray(pf::Dictionary::withStringKeys({{"Jerusalem", pf::str("rec-1")}, {"<b>", pf::str("rec-2")}})
                                   .get()),
        kDocumentIndexRecordAssociationKey);
    // These words do not stay in the model. Loading passes them to the spell checker of the
    // model's owner, which is where the tests look for them.
    settings->setObjectForKey(pf::Array::withObjects({pf::str("Tarsin"), pf::str("qere")}), kDocumentIgnoredWordsKey);
    return settings;
}

// The reader gives every character its style variation; a text made here
// states it, as a text read from a file does.
pf::Ref<pf::AttributedString> withStyleVariation(const pf::AttributedString* text)
{
    // The variation is added to a copy, so the text passed in stays as it was. The attribute is
    // laid over the full length and the other attributes of each character remain.
    auto varied = text->mutableCopy();
    varied->addAttributeValueRange(
        kCharacterStyleVariationKey,
        pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0)),
        pf::makeRange(0, varied->length()));
    return varied;
}

} // namespace

// The fixture gives the model's owner a spell checker and builds the documents the tests save and
// load. Content is made by modelWithContent(), combined with settings by withTextModel() and sent
// through main.xml by throughPackage(). Tests that skip the last step load the dictionary straight
// from memory, with the very objects that were put into it.
class DocumentDictionaryTest : public DocumentModelTest {
protected:
    void SetUp() override
    {
        DocumentModelTest::SetUp();
        owner_.spellChecker = &spellChecker_;
    }

    // A model whose text holds a note, an autotitle, insertions and
    // deletions by two authors and comments, with an index record in its
    // soup and the settings above.
    pf::Ref<VXTarsinDocumentModel> modelWithContent()
    {
        auto model = newModel(QStringLiteral("Opening words\rA paragraph with a note and a title\rClosing"));
        VXEditableTextModel* textModel = model->textModel();
        // Loading refuses a dictionary without a text model, so the model's own text is handed
        // back to it together with the settings.
        EXPECT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(
            withTextModel(nonDefaultSettings().get(), textModel).get(), nullptr, nullptr));
        // Loading sets the text model anew, so the pointer is fetched again instead of relying on
        // the one taken before.
        textModel = model->textModel();

        // The authors must come after the load. A load that is given no author list leaves the
        // model with an empty one, so authors added earlier would be lost. The order matters too:
        // Dana gets index 0 and Eli index 1, and the round trip test compares the author at index
        // 1.
        VXChangeAuthor* dana = model->changeAuthorsList()->addAuthorWithNameColor(
            QStringLiteral("Dana"), VXAuthorColor::authorColorWithValue(2));
        VXChangeAuthor* eli = model->changeAuthorsList()->addAuthorWithNameColor(
            QStringLiteral("Eli"), VXAuthorColor::authorColorWithValue(4));

        pf::MutableAttributedString* text = textModel->skankyGetMutableAttributedString();
        // The new text is built completely from a copy before it replaces the contents, as source
        // and target are the same object.
        text->setAttributedString(withStyleVariation(text).get());
        // Taken after the variation was added, so that the title, the note's character and the
        // index record made from it carry the variation as well. The reference is held separately
        // because the text is edited below.
        pf::Ref<pf::Dictionary> around(text->attributesAtIndex(0, nullptr));
        auto* stream = pf::as<VXNoteStream>(textModel->noteStreamContainer()->streams()->objectAtIndex(0));
        auto note = VXNote::initWithTextStreamRuntimeID(
            withStyleVariation(
                structurestest::textModelMainText(QStringLiteral("The note"), delegate_.getDefaultStyleSet().get(), false)
                    .get())
                .get(),
            stream, 0);
        VXAutotitle::Values titleValues;
        titleValues.streamIdentification = QStringLiteral("figures");
        // A title holds character attributes only.
        titleValues.attributedTitle = pf::AttributedString::create(
            QStringLiteral("Harbour") + QChar(0x0003),
            pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(around->objectForKey(kCharacterStyleKey))},
                                            {kCharacterStyleVariationKey,
                                             pf::Ref<pf::Object>(around->objectForKey(kCharacterStyleVariationKey))}}));
        titleValues.modelStringLength = 5;
        auto title = VXAutotitle::initWithValues(std::move(titleValues));
        // The place is found before anything is inserted and lies right behind the word "note": 14
        // characters for the first paragraph with its return, then 23 for "A paragraph with a
        // note", which makes 37 in the text given above.
        const uint64_t notePlace = uint64_t(text->string().indexOf(QStringLiteral(" and a title")));
        text->insertAttributedStringAtIndex(note->modelString(around.get()).get(), notePlace);
        // Inserting at length() - 1 puts the title in front of the last character, so whatever
        // closes the text stays at its end.
        text->insertAttributedStringAtIndex(title->modelString(around.get()).get(), text->length() - 1);

        // Words are looked up in the text as it is now, so the insertions above cannot make the
        // offsets stale. The first occurrence is taken: "paragraph" is found at 16 with a length
        // of 9. The assertion leaves only this lambda, after recording the failure, and the rest
        // of the model is still built.
        auto mark = [&](const QString& words, const QString& key, const pf::Ref<pf::Object>& value) {
            const qsizetype at = text->string().indexOf(words);
            ASSERT_GE(at, 0) << words.toStdString();
            text->addAttributeValueRange(key, value, pf::makeRange(uint64_t(at), uint64_t(words.length())));
        };
        using Record = VXCharacterInsertionDeletion;
        // The two records differ in kind, author and time stamp, 10 for Dana and 11 for Eli.
        // Values mixed up between them while writing or reading would make the deep comparison
        // fail.
        mark(QStringLiteral("Opening"), kCharacterInsertionKey,
             Record::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
                 VXCharacterInsertionDeletionTypeInsertion, false, dana, 10, false, nullptr, nullptr));
        mark(QStringLiteral("words"), kCharacterDeletionKey,
             Record::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
                 VXCharacterInsertionDeletionTypeDeletion, false, eli, 11, false, nullptr, nullptr));
        // Comments are written without styles.
        const auto commentAttributes = pf::Dictionary::withStringKeys(
            {{xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::leftToRight())},
             {kCharacterStyleVariationKey,
              pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))}});
        // The attribute's value is a set, even for a single comment. The time stamp of 3.5 has a
        // fraction, so a reader or writer that cut it to a whole number would be noticed.
        mark(QStringLiteral("paragraph"), kAnnotationsKey,
             pf::Set::withObjects({VXAnnotation::initWithAuthorTimeStampContent(
                 pf::Ref<VXChangeAuthor>(eli), 3.5,
                 pf::AttributedString::create(QStringLiteral("Why?\u0003"), commentAttributes).get())}));

        // The record is made in the soup of the text model, and its key is remembered. The round
        // trip test looks the record up under the same key in the opened model, so the key itself
        // has to survive the package.
        auto record = VXIndexRecord::indexRecordWithSoup(textModel->soup());
        record->setName(pf::AttributedString::create(QStringLiteral("Harbour\u0003"), around.get()).get());
        recordKey_ = record->soupKey();

        // The settings are empty but present, and that is enough for the print entry to be
        // written. A model without stored print settings leaves the entry out, and the round trip
        // would then not cover it.
        model->setStoredPrintInfo(VXPrintSettings::create(QByteArray(), QByteArray()).get());
        // Used to check both sides of clearing: the written info must come without this
        // description, while the model that was saved must still have it.
        model->documentInfo()->setTemplateDescription(QStringLiteral("A letter"));
        // Reset last, so that none of the steps that built the content can be undone by a test.
        model->undoManager()->reset();
        return model;
    }

    // Works on a copy, so the settings passed in can be used again. A text model already stored
    // under the key is replaced, which lets a dictionary written by a model be passed in as well.
    static pf::Ref<pf::MutableDictionary> withTextModel(const pf::Dictionary* settings, VXTextModel* textModel)
    {
        auto dictionary = settings->mutableCopy();
        dictionary->setObjectForKey(pf::Ref<pf::Object>(textModel), kDocumentTextModelKey);
        return dictionary;
    }

    // Through main.xml, as a package stores it.
    static pf::Ref<pf::Dictionary> throughPackage(const pf::Dictionary* dictionary)
    {
        // If the reading fails, the archive's own error text goes into the test's message. The
        // result is then null, and callers have to assert it before use.
        pf::Ref<pf::Error> error;
        auto read = documentRead(documentPackage(dictionary).get(), documentDictionaryReadingBuilders(), &error);
        EXPECT_TRUE(read) << (error ? error->localizedDescription().toStdString() : std::string());
        return read;
    }

    DictionaryTestSpellChecker spellChecker_;
    // Filled by modelWithContent() and empty until then.
    QString recordKey_;
};

TEST_F(DocumentDictionaryTest, ModelWithContentLoadsIntoANewModelDeeplyEqual)
{
    auto saved = modelWithContent();
    // The flag asks for the template description to be cleared in what is written. No supplement
    // is given, so the entries come from the model alone.
    auto dictionary = saved->documentDictionaryClearTemplateInfo(nullptr, true);
    auto read = throughPackage(dictionary.get());
    ASSERT_TRUE(read);

    auto opened = newModel(QStringLiteral("x"));
    // The opened model gets an owner and a checker of its own. The events and ignored words found
    // there can only come from this load and not from the one that prepared the saved model.
    RecordingDocumentModelOwner openedOwner;
    DictionaryTestSpellChecker openedChecker;
    openedOwner.spellChecker = &openedChecker;
    opened->setOwner(&openedOwner);
    ASSERT_TRUE(opened->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(read.get(), nullptr, nullptr));
    // The comparison is exact: the owner hears of the load once before and once after it, and of
    // nothing else.
    EXPECT_EQ(openedOwner.events, (QStringList{QStringLiteral("will-load"), QStringLiteral("did-load")}));

    // The content.
    EXPECT_TRUE(opened->textModel()->isDeeplyEqualIgnoreStyleIDs(saved->textModel(), false));
    // Compared in the other direction too, so that something present on just one side cannot slip
    // through a comparison that walks only the other.
    EXPECT_TRUE(saved->textModel()->isDeeplyEqualIgnoreStyleIDs(opened->textModel(), false));
    // The text was created by the reader and belonged to no model yet. After loading it must point
    // to the new model and share its undo manager, or later edits would go astray.
    EXPECT_EQ(opened->textModel()->controller(), opened.get());
    EXPECT_EQ(opened->textModel()->undoManager(), opened->undoManager());
    // Loading puts several values into the model, but it must leave nothing for the user to undo.
    EXPECT_FALSE(opened->undoManager()->undoManager()->canUndo());
    auto record = opened->textModel()->soup()->modelObjectForKey(recordKey_);
    ASSERT_TRUE(pf::as<VXIndexRecord>(record));
    EXPECT_EQ(pf::as<VXIndexRecord>(record)->name()->string(), QStringLiteral("Harbour\u0003"));
    // Index 1 is Eli, the author of the deletion and of the comment. With the count of 2 this also
    // shows that the order of the list was kept.
    ASSERT_EQ(opened->changeAuthorsList()->authorsList()->count(), 2u);
    EXPECT_TRUE(pf::as<VXChangeAuthor>(opened->changeAuthorsList()->authorsList()->objectAtIndex(1))
                    ->isEqual(saved->changeAuthorsList()->authorsList()->objectAtIndex(1)));
    EXPECT_TRUE(opened->documentSetup()->isDeeplyEqualIgnoreStyleIDs(saved->documentSetup(), false));

    // The saved info never carries the template; the one in memory keeps it.
    EXPECT_EQ(saved->documentInfo()->templateDescription(), QStringLiteral("A letter"));
    EXPECT_TRUE(opened->documentInfo()->templateDescription().isEmpty());

    // Every stored choice: the dictionary the opened model writes is the one
    // the saved model wrote.
    auto again = opened->documentDictionaryClearTemplateInfo(nullptr, true);
    // The loop walks the entries of the first save and looks each one up by name in the second.
    // Text, setup and authors are skipped because they were compared above by their own means, and
    // of the info only the template description is checked.
    for (const auto& [key, value] : dictionary->entries()) {
        const QString name = pf::stringValue(key);
        if (name == kDocumentTextModelKey || name == kDocumentInfoKey || name == kDocumentSetupKey ||
            name == kDocumentAuthorsListKey)
            continue;
        EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(value.get(), again->objectForKey(name), false))
            << name.toStdString() << ":\n"
            << pf::describe(value.get()).toStdString() << "\n"
            << pf::describe(again->objectForKey(name)).toStdString();
    }
    // The print settings read go out again with the next save.
    ASSERT_TRUE(again->objectForKey(kDocumentPrintInfoKey));
    // The loop sees only keys that the first save had. Equal counts rule out that the second save
    // brought extra ones.
    EXPECT_EQ(again->count(), dictionary->count());
    EXPECT_EQ(openedChecker.ignoredWordsList(), (QStringList{QStringLiteral("Tarsin"), QStringLiteral("qere")}));
    // The stored name "paused" has become the mode constant again, and the display mode is kept
    // apart from it with its own value.
    EXPECT_EQ(opened->trackChangesMode(), VXTarsinDocumentModel::kTrackChangesPaused);
    EXPECT_EQ(opened->trackChangesDisplayMode()->value(), 2);
    ASSERT_EQ(opened->aspectConfigurations()->count(), 2u);
    // The index is restored together with the two panes it refers to.
    EXPECT_EQ(opened->currentAspectIndex(), 1);
}

TEST_F(DocumentDictionaryTest, MissingKeysTakeTheirDefaults)
{
    // Loaded over a model that holds other choices, so that "unchanged" and
    // "default" tell apart.
    auto model = modelWithContent();
    // This list is passed beside the dictionary. It stands for authors that were read along with
    // the text, and it must take the place of Dana and Eli.
    auto authors = VXChangeAuthorList::changeAuthorsList();
    authors->addAuthorWithNameColor(QStringLiteral("Read"), nullptr);
    auto onlyText = withTextModel(pf::Dictionary::create().get(), model->textModel());
    ASSERT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(onlyText.get(), nullptr, authors.get()));

    // One row for each value. The columns share one integer type, so truth values, counts and
    // numbers fit the same table, and questions such as "is it null" answer 1 for yes. Rows marked
    // "unchanged" expect what nonDefaultSettings() stored, the others a default that differs from
    // it or, for entries never set, nothing.
    const struct {
        const char* field;
        std::function<int64_t(const VXTarsinDocumentModel*)> value;
        // Wide enough to hold 0xFF400000 as the positive number 4282384384, which a signed 32-bit
        // field could not.
        int64_t expected;
    } cases[] = {
        {"bibliography should generate", [](auto* m) { return m->bibShouldGenerteBibliography(); }, 1},
        {"multibib on", [](auto* m) { return m->bibMultibibOn(); }, 1},
        {"multibib continuous", [](auto* m) { return m->bibMultibibContinuous(); }, 1},
        {"multibib master", [](auto* m) { return m->bibMultibibAddMasterBib(); }, 1},
        {"format is numbered", [](auto* m) { return m->bibFormatIsNumbered(); }, 1},
        {"live bibliography", [](auto* m) { return m->bibLiveBibliographyOn(); }, 0},
        {"citations kept temporary", [](auto* m) { return m->citationsKeptTemporary(); }, 0},
        {"format identifier none", [](auto* m) { return m->bibFormatName().isNull(); }, 1},
        {"outline state none", [](auto* m) { return m->storedOutlineStateDictionary() == nullptr; }, 1},
        {"outline open unchanged", [](auto* m) { return m->outlineViewOpen(); }, 1},
        {"outline width unchanged", [](auto* m) { return m->outlineViewWidth(); }, 233},
        {"auxiliary pane none", [](auto* m) { return m->auxPaneName().isNull(); }, 1},
        {"selected index unchanged", [](auto* m) { return m->selectedDocumentIndexID() == "idx-2"; }, 1},
        {"story subpane none", [](auto* m) { return m->selectedStorySubpane().isNull(); }, 1},
        {"document view options", [](auto* m) { return m->documentViewOptions(); }, 0xFF400000},
        {"normal window options", [](auto* m) { return m->normalWindowViewOptions(); }, 7},
        {"full-screen window options", [](auto* m) { return m->fullscreenWindowViewOptions(); }, 0},
        {"wants full screen", [](auto* m) { return m->wantsFullScreen(); }, 0},
        {"compact view", [](auto* m) { return m->compactViewMode(); }, 0},
        {"prefer vertical split", [](auto* m) { return m->preferVerticalSplit(); }, 0},
        {"the first pane current", [](auto* m) { return m->currentAspectIndex(); }, 0},
        {"window frame none", [](auto* m) { return m->storedWindowFrameString().isEmpty(); }, 1},
        {"one pane", [](auto* m) { return m->aspectConfigurations()->count(); }, 1},
        {"pane at 100 %",
         [](auto* m) {
             return pf::as<VXAspectConfiguration>(m->aspectConfigurations()->objectAtIndex(0))->nominalZoomValue();
         },
         100},
        {"autotitle sheet from the binding", [](auto* m) { return m->autotitleSheetRTL(); }, 0},
        {"print markings", [](auto* m) { return m->printPrintMarkers(); }, 0},
        {"rtf markings", [](auto* m) { return m->rtfExportMarkings(); }, 0},
        {"rtf languages", [](auto* m) { return m->rtfExportLanguages(); }, 0},
        {"docx markings", [](auto* m) { return m->docxExportMarkings(); }, 0},
        {"docx languages", [](auto* m) { return m->docxExportLanguages(); }, 1},
        {"opml content", [](auto* m) { return m->opmlExportContent(); }, 0},
        {"pdf outline unchanged", [](auto* m) { return m->pdfExportOutline(); }, 1},
        {"pdf bookmarks unchanged", [](auto* m) { return m->pdfIncludeBookmakrsInOutline(); }, 1},
        {"pdf tag flows unchanged", [](auto* m) { return m->pdfSeparateTagFlows(); }, 1},
        {"pdf annotations unchanged", [](auto* m) { return m->pdfExportAnnotations(); }, 1},
        {"table options none", [](auto* m) { return m->defaultTableOptions() == nullptr; }, 1},
        {"tracking off", [](auto* m) { return m->trackChangesMode(); }, 0},
        {"display mode show changes", [](auto* m) { return m->trackChangesDisplayMode()->value(); }, 1},
        {"annotations pane", [](auto* m) { return m->annotationsPaneVisible(); }, 0},
        {"associations none", [](auto* m) { return m->stringToIndexRecordAssociationDictionary()->count(); }, 0},
        {"selections none", [](auto* m) { return m->aspectSelections() == nullptr; }, 1},
        {"epub setup none", [](auto* m) { return m->epubSetup() == nullptr; }, 1},
        {"authors read with the text", [](auto* m) { return m->changeAuthorsList()->authorsList()->count(); }, 1},
    };
    // Expectations and not assertions, so one run reports each row that is wrong, by the name of
    // its field.
    for (const auto& c : cases)
        EXPECT_EQ(c.value(model.get()), c.expected) << c.field;
    // The count of 1 in the table would also fit a leftover author. The name shows that it is the
    // one from the list passed in.
    EXPECT_EQ(pf::as<VXChangeAuthor>(model->changeAuthorsList()->authorsList()->objectAtIndex(0))->name(),
              QStringLiteral("Read"));
    EXPECT_EQ(spellChecker_.ignoredWordsList(), (QStringList{QStringLiteral("Tarsin"), QStringLiteral("qere")}))
        << "without ignored words the checker keeps its list";

    // A right-to-left binding turns the autotitle sheet around.
    auto rtl = onlyText->mutableCopy();
    // The setup is copied before its binding is turned. The model's own setup stays left as it is,
    // so the change can only arrive through the load.
    auto setup = pf::dynamicCast<VXTarsinDocumentSetup>(model->documentSetup()->copy());
    setup->setBindingDirection(VXParagraphDirection::rightToLeft());
    rtl->setObjectForKey(setup, kDocumentSetupKey);
    ASSERT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(rtl.get(), nullptr, nullptr));
    // The dictionary has no entry for the autotitle sheet, so the value follows from the binding
    // direction. With the earlier setup the same missing entry gave 0. The page map has to take
    // over the new direction as well.
    EXPECT_TRUE(model->autotitleSheetRTL());
    EXPECT_EQ(model->pageMap()->bindingDirection(), VXParagraphDirection::rightToLeft());
    // No author list was passed this time, and the author "Read" of the previous load is gone: the
    // list is replaced on each load and not added to.
    EXPECT_EQ(model->changeAuthorsList()->authorsList()->count(), 0u);
}

TEST_F(DocumentDictionaryTest, WithoutATextModelNothingIsLoadedAndTheOwnerIsNotTold)
{
    auto model = modelWithContent();
    VXEditableTextModel* before = model->textModel();
    // Preparing the model involved a load with its own events, so the record is emptied here. What
    // is found at the end belongs to the two refused loads.
    owner_.events.clear();
    auto settings = nonDefaultSettings();
    // Two ways of having no text model are tried: first a value of the wrong class under the key,
    // then no value at all. The other settings are complete both times and still must not lead to
    // a partial load.
    settings->setObjectForKey(pf::str("not a text model"), kDocumentTextModelKey);
    EXPECT_FALSE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(settings.get(), nullptr, nullptr));
    settings->removeObjectForKey(kDocumentTextModelKey);
    EXPECT_FALSE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(settings.get(), nullptr, nullptr));
    EXPECT_EQ(model->textModel(), before);
    // Not even "will-load" may be recorded, so the text model has to be checked before the owner
    // is told. An owner that heard of a start would otherwise wait for an end that never comes.
    EXPECT_TRUE(owner_.events.isEmpty());
}

TEST_F(DocumentDictionaryTest, OlderZoomKeysMakeThePaneWhenConfigurationsAreMissing)
{
    auto model = newModel();
    auto dictionary = withTextModel(pf::Dictionary::create().get(), model->textModel());
    // The older form describes a single pane by three separate keys, and the list of
    // configurations is left out on purpose. When loading finds no list it builds one pane from
    // these keys.
    dictionary->setObjectForKey(pf::Dictionary::withStringKeys({{kViewZoomModeKey, pf::Ref<pf::Object>(VXZoomMode::zoomModeWithValue(1))},
                                                                {kViewZoomKey, pf::num(140)},
                                                                {kViewSpreadModeKey, pf::Ref<pf::Object>(VXSpreadMode::spreadModeWithValue(1))}}),
                                kDocumentViewOptionsKey);
    ASSERT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), nullptr, nullptr));
    ASSERT_EQ(model->aspectConfigurations()->count(), 1u);
    auto* pane = pf::as<VXAspectConfiguration>(model->aspectConfigurations()->objectAtIndex(0));
    EXPECT_EQ(pane->zoomMode()->value(), 1) << "fits the width";
    EXPECT_EQ(pane->spreadMode()->value(), 1);

    // Written for older readers: the first pane's zoom.
    auto written = model->documentDictionaryClearTemplateInfo(nullptr, false);
    auto* view = pf::as<pf::Dictionary>(written->objectForKey(kDocumentViewOptionsKey));
    ASSERT_TRUE(view);
    // The older keys are written again from the pane and hold the values they were read with, so a
    // document in the older form keeps its zoom and spread modes through a load and a save.
    EXPECT_EQ(pf::as<VXZoomMode>(view->objectForKey(kViewZoomModeKey))->value(), 1);
    EXPECT_EQ(pf::as<VXSpreadMode>(view->objectForKey(kViewSpreadModeKey))->value(), 1);
}

TEST_F(DocumentDictionaryTest, AnEmptyPaneListStillGivesThePaneEveryWindowHas)
{
    auto model = newModel();
    auto dictionary = withTextModel(pf::Dictionary::create().get(), model->textModel());
    // The list has one item, but a string is no pane. Once it is passed over nothing remains,
    // which is a different case from a missing list and has to end in the same way, with one pane.
    dictionary->setObjectForKey(
        pf::Dictionary::withStringKeys({{kViewAspectConfigurationsKey, pf::Array::withObjects({pf::str("no pane")})}}),
        kDocumentViewOptionsKey);
    ASSERT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), nullptr, nullptr));
    ASSERT_EQ(model->aspectConfigurations()->count(), 1u);
    // The cast shows that the single item is a real configuration and not the string from the
    // file.
    EXPECT_TRUE(pf::as<VXAspectConfiguration>(model->aspectConfigurations()->objectAtIndex(0)));
    // Saving takes the older zoom keys from the first pane, so it depends on the list not being
    // empty.
    EXPECT_TRUE(model->documentDictionaryClearTemplateInfo(nullptr, false));
}

TEST_F(DocumentDictionaryTest, ValuesOfAnotherKindAreReadByWhatTheyAnswer)
{
    auto model = newModel();
    auto dictionary = withTextModel(pf::Dictionary::create().get(), model->textModel());
    // Each entry here is of another class than the one normally stored. Truth values are taken
    // from anything that can answer: the string "yes" and the number 1 count as true, and
    // VXBool::no() as false where a number is usual.
    dictionary->setObjectForKey(pf::str("yes"), kDocumentAnnotationsPaneVisibleKey);
    dictionary->setObjectForKey(pf::num(1), kDocumentLiveBibliographyOnKey);
    dictionary->setObjectForKey(pf::Ref<pf::Object>(VXBool::no()), kDocumentBibliographyMultibibOnKey);
    // Names are stricter than truth values. A number is not turned into the text "7" but treated
    // as if there were no identifier, and the number given for the auxiliary pane below fares the
    // same.
    dictionary->setObjectForKey(pf::num(7), kDocumentBibliographyFormatIdentifierKey);
    dictionary->setObjectForKey(pf::str("not a dictionary"), kDocumentMiscSettingsKey);
    // The width is read from the digits at the start of the string, so "300 points" gives 300.
    dictionary->setObjectForKey(pf::Dictionary::withStringKeys({{kOutlineViewWidthKey, pf::str("300 points")},
                                                                {kOutlineAuxiliaryPaneNameKey, pf::num(2)}}),
                                kDocumentOutlineSettingsKey);
    dictionary->setObjectForKey(pf::str("not a setup"), kDocumentSetupKey);
    // Remembered before the load, because the last check is one of identity: a setup entry of the
    // wrong class must leave the very same object in place and not a fresh default.
    VXTarsinDocumentSetup* setup = model->documentSetup();
    ASSERT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), nullptr, nullptr));
    EXPECT_TRUE(model->annotationsPaneVisible());
    EXPECT_TRUE(model->bibLiveBibliographyOn());
    EXPECT_FALSE(model->bibMultibibOn());
    EXPECT_TRUE(model->bibFormatName().isNull()) << "a number is no identifier";
    // On is the default of this choice. It shows that a misc entry which is no dictionary is
    // treated like a missing one and does not stop the load.
    EXPECT_TRUE(model->docxExportLanguages());
    EXPECT_EQ(model->outlineViewWidth(), 300);
    EXPECT_TRUE(model->auxPaneName().isNull());
    EXPECT_EQ(model->documentSetup(), setup);
}

TEST_F(DocumentDictionaryTest, EntriesWrittenOnlySometimes)
{
    auto model = newModel();
    auto plain = model->documentDictionaryClearTemplateInfo(nullptr, false);
    // A new model has nothing to say under these keys, and they are left out altogether instead of
    // being written empty. Readers must therefore cope without them.
    for (const QString& key : {kDocumentTrackChangesKey, kDocumentEPUBSetupKey, kDocumentPrintInfoKey,
                               kDocumentBibliographyFormatIdentifierKey, kDocumentIgnoredWordsKey,
                               kDocumentIndexRecordAssociationKey, kDocumentCitationsKeptTemporaryKey})
        EXPECT_FALSE(plain->objectForKey(key)) << key.toStdString();
    // These are written even for an untouched model, among them the author list, which has no
    // authors yet.
    for (const QString& key : {kDocumentTextModelKey, kDocumentSetupKey, kDocumentInfoKey, kDocumentLiveBibliographyOnKey,
                               kDocumentOutlineSettingsKey, kDocumentViewOptionsKey, kDocumentMiscSettingsKey,
                               kDocumentAuthorsListKey, kDocumentAnnotationsPaneVisibleKey})
        EXPECT_TRUE(plain->objectForKey(key)) << key.toStdString();
    // Written unsaved info is the model's own when the template stays.
    EXPECT_EQ(plain->objectForKey(kDocumentInfoKey), model->documentInfo());

    // Tracking on writes its mode; the authors go with it.
    auto tracking = withTextModel(pf::Dictionary::withStringKeys({{kDocumentTrackChangesKey,
                                                                   pf::Dictionary::withStringKeys({{kTrackChangesModeKey, pf::str("on")}})}})
                                      .get(),
                                  model->textModel());
    ASSERT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(tracking.get(), nullptr, nullptr));
    // Added after the load for the same reason as in modelWithContent(): the load was given no
    // authors and leaves an empty list.
    model->changeAuthorsList()->addAuthorWithNameColor(QStringLiteral("Dana"), nullptr);
    // The first argument holds entries supplied from outside. One of them uses a key that the
    // model writes itself, to see which of the two values is kept.
    auto written = model->documentDictionaryClearTemplateInfo(
        pf::Dictionary::withStringKeys({{kDocumentAnnotationsPaneVisibleKey, pf::str("from the owner")}}).get(), false);
    auto* entry = pf::as<pf::Dictionary>(written->objectForKey(kDocumentTrackChangesKey));
    ASSERT_TRUE(entry);
    EXPECT_EQ(pf::stringValue(entry->objectForKey(kTrackChangesModeKey)), QStringLiteral("on"));
    EXPECT_EQ(pf::as<pf::Array>(entry->objectForKey(kTrackChangesAuthorsKey))->count(), 1u);
    // While tracking is on, the display mode is written even when it is the default 1. Without
    // tracking, that default leaves no entry at all, as the new model above shows.
    EXPECT_EQ(pf::as<VXTrackChangesDisplayMode>(entry->objectForKey(kTrackChangesDisplayModeKey))->value(), 1);
    EXPECT_EQ(pf::stringValue(written->objectForKey(kDocumentAnnotationsPaneVisibleKey)), QStringLiteral("from the owner"))
        << "the supplement wins";

    // Without tracking, a display mode other than the default is written
    // with no mode, and read back so: the text holds what it hides packed.
    auto untracked = newModel();
    // Set without an undo step, since only the stored result matters here.
    untracked->setTrackChangesDisplayModeMakeUndoable(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(2), false);
    // "final" is an ordinary variable name in this place. C++ gives the word a special meaning
    // only in class heads and member function declarations.
    auto final = untracked->documentDictionaryClearTemplateInfo(nullptr, false);
    auto* kept = pf::as<pf::Dictionary>(final->objectForKey(kDocumentTrackChangesKey));
    ASSERT_TRUE(kept);
    // The missing mode name is what says that tracking is off. The name "off" is not written.
    EXPECT_FALSE(kept->objectForKey(kTrackChangesModeKey));
    EXPECT_EQ(pf::as<VXTrackChangesDisplayMode>(kept->objectForKey(kTrackChangesDisplayModeKey))->value(), 2);
    auto reopened = newModel();
    // This load takes the dictionary straight from memory and not through a package.
    // withTextModel() copies it, so the written dictionary stays unchanged for the check of the
    // export settings below.
    ASSERT_TRUE(reopened->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(
        withTextModel(final.get(), untracked->textModel()).get(), nullptr, nullptr));
    // The entry exists but names no mode, and a reader must not take its mere presence for
    // tracking being on. Display mode 2 still has to arrive.
    EXPECT_EQ(reopened->trackChangesMode(), VXTarsinDocumentModel::kTrackChangesOff);
    EXPECT_EQ(reopened->trackChangesDisplayMode()->value(), 2);
    // The export settings are read from the dictionary without a model, and they have to come to
    // the same answer: no mode name means 0.
    EXPECT_EQ(VXDocumentExportSettingsFromDictionary(final.get()).trackChangesMode, 0);
}

TEST(TrackChangesModeNames, NamesAndValues)
{
    EXPECT_EQ(stringWithTrackChangesMode(0), QStringLiteral("off"));
    EXPECT_EQ(stringWithTrackChangesMode(1), QStringLiteral("on"));
    EXPECT_EQ(stringWithTrackChangesMode(2), QStringLiteral("paused"));
    // Values just outside 0 to 2, on both sides, give an empty string and not the name of a
    // neighbouring mode.
    EXPECT_TRUE(stringWithTrackChangesMode(3).isEmpty());
    EXPECT_TRUE(stringWithTrackChangesMode(-1).isEmpty());
    // The way back accepts exact lower-case names only, so "ON" gives 0 and not 1. Empty and
    // unknown names also give 0, which means that a caller cannot tell them from "off".
    const struct {
        const char* name;
        int32_t mode;
    } cases[] = {{"on", 1}, {"paused", 2}, {"off", 0}, {"ON", 0}, {"", 0}, {"bogus", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(trackChangesModeValue(QString::fromLatin1(c.name)), c.mode) << c.name;
}


