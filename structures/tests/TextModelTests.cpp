// The text model: what a new editable model makes for itself, its
// modification bracket and damage, its undoable setters, and its XML form
// written by the document archiver and read back.

#include "foundation/testing/ScopedRegistrations.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"

#include "structures/autotitles/VXAutotitleSetup_legacy.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/indexes/VXIndex.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "foundation/undo/VXUndoManager.h"
#include "structure-operations/spelling/VXSpellChecker.h"
#include "structure-operations/spelling/VXSpellingMarks.h"

#include "pf/Set.h"

#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"

#include "foundation/containers/VXExceptionNames.h"
#include "attributes/interface/VXLocalization.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Error.h"

using namespace structurestest;

// Each test gets its own fixture: a global delegate, a style set, a controller that counts the
// model's callbacks, and an undo manager. newModel joins them into an editable model whose
// starting damage has already been taken away. A test then changes the model, reads the counters
// and the damage, and calls undoStep to go back by one step. The counters keep running through a
// test, so later checks compare with a value noted just before the change.
class TextModelTest : public ::testing::Test {
protected:
    // googletest builds the members first and calls SetUp afterwards, so set_ already exists when
    // the delegate is installed. Models are made in the test bodies and therefore find the
    // delegate in place.
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    // Puts back the delegate that SetUp sets.
    testsupport::ScopedRegistrations registrations_;

    // Texts that are written and read back here leave out page ranges and
    // sections, which the document format's text coder writes elsewhere.
    pf::Ref<VXEditableTextModel> newModel(const QString& plain = QStringLiteral("One\rTwo"), bool pageAndSection = true)
    {
        // Just the text and the style set are given. The null arguments make the model build its
        // own note streams, autotitle configuration, bibliography setup, soup, index list and
        // story, which the tests then read back through its getters.
        auto model = VXEditableTextModel::
            initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
                textModelMainText(plain, set_.get(), pageAndSection).get(), nullptr, nullptr, set_.get(), nullptr, nullptr, nullptr,
                nullptr, 0);
        // From here on changes are reported to the counting controller and can be undone through
        // undo_. Joining them causes no reflow, so a new model starts with a reflow count of 0.
        model->setControllerUndoManager(&controller_, undo_.get());
        // A new model counts as damaged over its whole length. Taking that damage away here means
        // that a test sees what its own change damaged and nothing else.
        model->getDemageAndClear();
        return model;
    }
    void undoStep()
    {
        // What was registered since the last close has to become a finished group before undo can
        // take it back as one step. A test that wants its preparation kept calls
        // closeAllOpenGroups itself before the change it means to undo.
        undo_->closeAllOpenGroups();
        undo_->undo();
    }

    TextModelEditDelegate delegate_;
    // newModel reads this member at the time of the call, so a test can put another set here
    // first, as the test of the matching methods does for each of its cases.
    pf::Ref<VXStyleSet> set_ = textModelStyleSet();
    CountingTextModelController controller_;
    pf::Ref<VXUndoManager> undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
};

// Everything but the text is null here, the style environment included, so the style set has to
// come from the global delegate. That makes this the test that depends on SetUp having installed
// one.
TEST_F(TextModelTest, NewModelMakesWhatItIsNotGiven)
{
    auto model = VXEditableTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleEnvironmentBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            textModelMainText(QStringLiteral("Text"), set_.get()).get(), nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, 0);
    // The style set is the global default one.
    EXPECT_EQ(model->styleSet(), delegate_.getDefaultStyleSet().get());
    // A footnote stream on Control+Alt+N, an endnote stream at the end of
    // the document on Control+Alt+M.
    ASSERT_EQ(model->noteStreamContainer()->streams()->count(), 2u);
    // The order of the streams is fixed: footnotes at index 0 and endnotes at index 1. Other tests
    // rely on index 0 being there when they attach a note.
    auto* stream = pf::as<VXNoteStream>(model->noteStreamContainer()->streams()->objectAtIndex(0));
    EXPECT_EQ(stream->name(), VXLocalizedString("Footnote"));
    EXPECT_EQ(stream->shortcut(), QStringLiteral("N"));
    auto* endnotes = pf::as<VXNoteStream>(model->noteStreamContainer()->streams()->objectAtIndex(1));
    EXPECT_EQ(endnotes->name(), VXLocalizedString("Endnote"));
    EXPECT_EQ(endnotes->shortcut(), QStringLiteral("M"));
    EXPECT_EQ(endnotes->notePosition(), 2) << "the end of the document";
    // Two streams made in the same call still need different identifications, or their notes could
    // not be told apart by them.
    EXPECT_NE(endnotes->identification(), stream->identification());
    EXPECT_DOUBLE_EQ(model->noteStreamContainer()->heightLimit()->number(), 100);
    EXPECT_EQ(model->noteStreamContainer()->owner(), model.get());
    ASSERT_TRUE(model->autotitleConfiguration());
    EXPECT_TRUE(model->autotitleConfiguration()->autotitleStyle());
    EXPECT_TRUE(model->bibliographySetup());
    ASSERT_TRUE(model->soup());
    ASSERT_TRUE(model->story());
    // The story must be found in the soup under its own key. The XML form stores nothing but that
    // key, so a story that the soup did not hold could not be found again after reading.
    EXPECT_TRUE(pf::dynamicCast<VXStory>(model->soup()->modelObjectForKey(model->story()->soupKey())));
    // The model was made with version 0 but reports 7, the same number that the archiver writes as
    // the version attribute. The argument does not come back unchanged.
    EXPECT_EQ(model->encodedVersion(), 7u);
    EXPECT_EQ(model->documentIndexes()->count(), 0u);

    // The first flow lays out everything, and the wrapper edits the
    // model's own text.
    const VXTextModelDemage first = model->getDemageAndClear();
    // Reading the damage also clears it, so both ends must come from the one value saved here. A
    // second call would return an empty damage.
    EXPECT_EQ(first.start, 0u);
    EXPECT_EQ(first.end, model->text()->length());
    EXPECT_FALSE(model->hasDemage());
    // This compares pointers, not content: wrapper and model share one string object, so an edit
    // made through either is seen by both.
    EXPECT_EQ(model->textWrapper()->attributedString(), model->text());

    // Without a global delegate there is no default style set to use.
    VXEditGlobalDelegateManager::setDelegate(nullptr);
    try {
        // The result is dropped because only the exception matters. If the call returns, the next
        // line records the failure; an exception of another type is not caught here and fails the
        // test as well.
        VXEditGlobalDelegateManager::delegate();
        ADD_FAILURE() << "no delegate installed";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), VXInternalInconsistencyExceptionName);
        EXPECT_EQ(e.reason(), QStringLiteral("VXEditGlobalDelegate not set"));
    }
}

// Modifications nest. The level goes 0, 1, 2, 1, 0 here, and the reflow comes when it returns to
// 0, so several edits inside one bracket cost a single layout pass.
TEST_F(TextModelTest, OneReflowPerOutermostChange)
{
    auto model = newModel();
    model->startModification();
    model->startModification();
    // This end takes the level from 2 to 1. A reflow now would lay out a text that the outer
    // change has not finished with.
    model->endModification();
    EXPECT_EQ(controller_.reflows, 0);
    model->endModification();
    EXPECT_EQ(controller_.reflows, 1);

    // Typing through the wrapper: its damage reaches the model, one reflow.
    model->textWrapper()->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(
        model->text()->attributedSubstringFromRange({0, 1}).get(), 0, true, true);
    // The insertion opened no bracket in this test, yet the count went from 1 to 2: an edit
    // through the wrapper brings its own reflow.
    EXPECT_EQ(controller_.reflows, 2);
    EXPECT_TRUE(model->hasDemage());
    const VXTextModelDemage typed = model->getDemageAndClear();
    // The delta is the change in length. The first character, "O", was inserted again at offset 0,
    // so the text grew by 1.
    EXPECT_EQ(typed.delta, 1);

    // An end without a start is logged and does not stop later reflows.
    LogCapture log;
    // The level is already 0. It must stay there and not drop to -1, because a level that is off
    // by one would make every later bracket end at the wrong moment.
    model->endModification();
    EXPECT_TRUE(log.lines().join('\n').contains("Ilegal modification nesting"));
    EXPECT_EQ(model->modificationNestingLevel(), 0);
    model->reflowAllText();
    EXPECT_EQ(controller_.reflows, 3);
}

// There are two kinds of whole-text request. flowAllText damages every character, whichever flag
// it gets, while reflowAllText leaves a damage that covers no characters and still counts as
// damage.
TEST_F(TextModelTest, WholeTextDamage)
{
    auto model = newModel();
    // The length includes the end-of-text character: "One\rTwo" has 7 characters, so the expected
    // range is {0, 8}.
    const uint64_t length = model->textWrapper()->length();
    model->flowAllText(false);
    VXTextModelDemage d = model->getDemageAndClear();
    EXPECT_EQ(pf::Range(d.start, d.end - d.start), (pf::Range{0, length}));
    model->flowAllText(true);
    d = model->getDemageAndClear();
    EXPECT_EQ(pf::Range(d.start, d.end - d.start), (pf::Range{0, length}));
    model->reflowAllText();
    // hasDemage is true although start and end both turn out to be 0. Code that tests for an empty
    // range instead of asking hasDemage would miss this request.
    EXPECT_TRUE(model->hasDemage());
    d = model->getDemageAndClear();
    EXPECT_EQ(d.start, 0u);
    EXPECT_EQ(d.end, 0u);
    EXPECT_EQ(model->getDemageAndClear().end, 0u);
}

// Each setter is followed by a check of the model, of the controller's counter and, after one
// undo, of the old state. Objects are compared by pointer, so undo has to bring back the very
// object that was there before.
TEST_F(TextModelTest, UndoableSetters)
{
    auto model = newModel();
    auto first = VXIndex::indexWithSoupNameIndexDisplayAttributes(model->soup(), styledText(eotString()).get(), nullptr);
    auto second = VXIndex::indexWithSoupNameIndexDisplayAttributes(model->soup(), styledText(eotString()).get(), nullptr);
    model->addDocumentIndex(first);
    model->addDocumentIndex(second);
    // Closes the group that holds the two additions. Without this the undo below would take them
    // back together with the deletion, and the list would end up empty instead of holding two.
    undo_->closeAllOpenGroups();
    EXPECT_EQ(controller_.indexes, 2);

    model->deleteDocumentIndexAtIndex(0);
    ASSERT_EQ(model->documentIndexes()->count(), 1u);
    EXPECT_EQ(model->documentIndexes()->objectAtIndex(0), second.get());
    undoStep();
    ASSERT_EQ(model->documentIndexes()->count(), 2u);
    // The deleted index returns to position 0, ahead of the second one. Undo has to remember the
    // place as well as the object; appending would give the right count in the wrong order.
    EXPECT_EQ(model->documentIndexes()->objectAtIndex(0), first.get());

    {
        LogCapture log;
        auto otherSoup = VXSoup::create();
        auto stranger = VXIndex::indexWithSoupNameIndexDisplayAttributes(otherSoup.get(),
                                                                          styledText(eotString()).get(), nullptr);
        // This index belongs to another soup and was never added to the list. The call is refused
        // with a log line, and the list keeps both entries.
        model->deleteDocumentIndex(stranger.get());
        EXPECT_EQ(model->documentIndexes()->count(), 2u);
        EXPECT_TRUE(log.lines().join('\n').contains("can't find document index"));
    }

    // A new style set is taken by the environment; undo gives the old one back.
    VXStyleSet* before = model->styleSet();
    auto other = textModelStyleSet(QStringLiteral("Other"));
    // Earlier steps may already have told the controller about a style set, so the check below
    // looks for a rise of one and not for a fixed total.
    const int styleSetsBefore = controller_.styleSets;
    model->_setStyleSet(other);
    EXPECT_EQ(model->styleSet(), other.get());
    EXPECT_EQ(controller_.styleSets, styleSetsBefore + 1);
    undoStep();
    EXPECT_EQ(model->styleSet(), before);

    // A new configuration damages the whole text and is announced.
    const int reflows = controller_.reflows;
    // This reference keeps the old configuration alive while the model holds the new one. A bare
    // pointer could dangle, and the pointer comparisons below would then mean nothing.
    pf::Ref<VXAutotitleConfiguration> oldConfiguration(model->autotitleConfiguration());
    // The copy has the same content but is another object. The setter still replaces the
    // configuration, damages the text and tells the controller; it does not skip the work because
    // nothing differs in value.
    model->_setAutotitleConfigurationWithUndo(pf::dynamicCast<VXAutotitleConfiguration>(oldConfiguration->copy()));
    EXPECT_NE(model->autotitleConfiguration(), oldConfiguration.get());
    EXPECT_EQ(controller_.autotitles, 1);
    EXPECT_EQ(controller_.reflows, reflows + 1);
    EXPECT_EQ(model->getDemageAndClear().end, model->text()->length());
    undoStep();
    EXPECT_EQ(model->autotitleConfiguration(), oldConfiguration.get());
}

namespace {

// Builds a plain model from the parts of the editable one, to serve as the expected value after a
// read or as the thing to write. Without a configuration the archiver has nothing but the older
// setup to write, which is how the conversion on reading gets tested.
pf::Ref<VXTextModel> textModelStoredForm(const VXEditableTextModel* model, bool withConfiguration = true)
{
    return VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            model->text(), pf::Ref<VXNoteStreamContainer>(model->noteStreamContainer()),
            withConfiguration ? pf::Ref<VXAutotitleConfiguration>(model->autotitleConfiguration()) : nullptr,
            pf::Ref<VXStyleSet>(model->styleSet()), pf::Ref<VXBibliographySetup>(model->bibliographySetup()),
            pf::Ref<VXSoup>(model->soup()), model->documentIndexes(), pf::Ref<VXStory>(model->story()), 0);
}

} // namespace

// The round trip goes from an editable model to XML, to a plain model, and back to an editable
// one, with a deep comparison after each stage. Objects get new addresses when read, so indexes
// and stories are matched by their soup keys instead of by pointer.
TEST_F(TextModelTest, WrittenAndReadBack)
{
    auto model = newModel(QStringLiteral("First paragraph\rSecond, with more words\rThird"));
    auto index = VXIndex::indexWithSoupNameIndexDisplayAttributes(model->soup(), styledText(eotString()).get(), nullptr);
    model->addDocumentIndex(index);

    // The editable model writes the style set of its environment.
    const QString xml = archivedXML(model);
    // XML allows either kind of quote around an attribute value, so the check does not depend on
    // which one the writer picks.
    EXPECT_TRUE(xml.contains(QStringLiteral("version=\"7\"")) || xml.contains(QStringLiteral("version='7'")));
    // With a configuration present, both autotitle elements are written, the older setup next to
    // the configuration. The next test shows that the setup is written alone when there is no
    // configuration.
    for (const QString& element : {kTextModelDocumentText, kTextModelNoteStreams, kTextModelAutotitleSetup,
                                   kTextModelAutotitleConfiguration, kTextModelSoup, kTextModelStyleSet,
                                   kTextModelBibliographySetup, kTextModelDocumentIndexes, kTextModelStory})
        EXPECT_FALSE(elementNamed(xml, element).isEmpty()) << element.toStdString();

    auto read = pf::dynamicCast<VXTextModel>(unarchivedValue(xml, VXTextModel::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(textModelStoredForm(model.get()).get(), false));
    // The same comparison as above from the other side. Here the editable model is the receiver,
    // so its own way of supplying the style set and the other parts is used too.
    EXPECT_TRUE(model->isDeeplyEqualIgnoreStyleIDs(read.get(), false));
    EXPECT_EQ(read->text()->string(), model->text()->string());
    ASSERT_EQ(read->documentIndexes()->count(), 1u);
    EXPECT_EQ(pf::as<VXIndex>(read->documentIndexes()->objectAtIndex(0))->soupKey(), index->soupKey());
    EXPECT_EQ(read->story()->soupKey(), model->story()->soupKey());

    // An editable model made from the one read holds the same content.
    auto reopened = VXEditableTextModel::initWithTextModel(read.get());
    EXPECT_TRUE(reopened->isDeeplyEqualIgnoreStyleIDs(model.get(), false));

    // A changed text is no longer deeply equal.
    read->skankyGetMutableAttributedString()->replaceCharactersInRangeWithString({0, 1}, QStringLiteral("f"));
    // The replacement turned "First" into "first", so the length and the attributes' positions
    // stay the same and a single character decides. It comes last because it alters the model that
    // the earlier checks compare.
    EXPECT_FALSE(read->isDeeplyEqualIgnoreStyleIDs(model.get(), false));
}

// The stored form is built with a null configuration. Since the XML then holds the setup element
// and no configuration element, the configuration found after reading must have been made from the
// setup.
TEST_F(TextModelTest, WithoutConfigurationTheOlderSetupIsWrittenAndConverted)
{
    auto model = newModel();
    const QString xml = archivedXML(textModelStoredForm(model.get(), false));
    EXPECT_FALSE(elementNamed(xml, kTextModelAutotitleSetup).isEmpty());
    EXPECT_TRUE(elementNamed(xml, kTextModelAutotitleConfiguration).isEmpty());
    auto read = pf::dynamicCast<VXTextModel>(unarchivedValue(xml, VXTextModel::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->autotitleConfiguration());
}

// Damaged references must not cost the user the document. An unknown index key is skipped, an
// unknown story key leads to a story with another key, and both leave the rest readable.
TEST_F(TextModelTest, IndexKeysAndStoryThatAreMissingDoNotStopTheRead)
{
    auto model = newModel();
    auto index = VXIndex::indexWithSoupNameIndexDisplayAttributes(model->soup(), styledText(eotString()).get(), nullptr);
    model->addDocumentIndex(index);
    QString xml = archivedXML(model);
    // A key the soup does not hold, and a story key of nothing.
    xml.replace(QStringLiteral("<element>%1</element>").arg(index->soupKey()),
                QStringLiteral("<element>%1</element><element>no-such-index</element>").arg(index->soupKey()));
    xml.replace(QStringLiteral("<story>%1</story>").arg(model->story()->soupKey()),
                QStringLiteral("<story>no-such-story</story>"));
    // QString::replace does nothing when it finds no match. These two checks make sure that the
    // edits took hold; otherwise the test would read intact XML and prove nothing.
    ASSERT_TRUE(xml.contains(QStringLiteral("no-such-index")));
    ASSERT_TRUE(xml.contains(QStringLiteral("no-such-story")));

    LogCapture log;
    auto read = pf::dynamicCast<VXTextModel>(unarchivedValue(xml, VXTextModel::xmlBuilder()));
    ASSERT_TRUE(read);
    // The list held one good key and one unknown key. A count of 1 shows that the unknown one left
    // no empty slot behind.
    ASSERT_EQ(read->documentIndexes()->count(), 1u);
    EXPECT_EQ(pf::as<VXIndex>(read->documentIndexes()->objectAtIndex(0))->soupKey(), index->soupKey());
    ASSERT_TRUE(read->story());
    EXPECT_NE(read->story()->soupKey(), QStringLiteral("no-such-story"));
    // The substitute story must also be stored in the soup under its own key, or the next write
    // would again produce a key that leads nowhere.
    EXPECT_TRUE(pf::dynamicCast<VXStory>(read->soup()->modelObjectForKey(read->story()->soupKey())));
    EXPECT_FALSE(log.lines().isEmpty());

    // No index keys at all: an empty list.
    xml = archivedXML(model);
    // The whole element is replaced by an empty one. The result has to be a list with no entries
    // and not a null list, since the count is read from it directly.
    xml.replace(elementNamed(xml, kTextModelDocumentIndexes), QStringLiteral("<document-indexes/>"));
    read = pf::dynamicCast<VXTextModel>(unarchivedValue(xml, VXTextModel::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->documentIndexes()->count(), 0u);
}

// The stored version decides which of the arguments count. The table traces this: versions 0 and 1
// spread the stored direction over the text, page models are kept for conversion in versions 0, 2
// and 4 but ignored in version 5, and an autotitle setup is passed from version 4 on.
TEST_F(TextModelTest, WhatOlderBinaryDocumentsHeld)
{
    struct Case {
        int32_t version;
        bool withPageModels;
        bool oneDirection;       // the whole text takes the stored direction
        bool convertsFrom19;
    };
    const std::vector<Case> cases = {
        {0, true, true, true}, {1, false, true, false}, {2, true, false, true},
        {4, true, false, true}, {5, true, false, false}, {6, false, false, false},
    };
    // The setup is made once from a default configuration and shared by the cases. It is passed
    // for versions 4, 5 and 6, and the model must turn it back into a configuration.
    auto setup = VXAutotitleSetup_legacy::initAsLegacyWithConfiguration(
        VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get()).get());
    for (const Case& c : cases) {
        auto pageModels = pf::Array::withObjects({pf::str("page model")});
        // The 1 after the page models is the stored direction, which becomes right to left in
        // versions 0 and 1. Version 5 gets page models here as well, so that the checks below can
        // show them being ignored.
        auto model = VXTextModel::initWithSequentialArchiveContents(
            c.version, styledText(QStringLiteral("Old text") + eotString()).get(), c.withPageModels ? pageModels.get() : nullptr,
            1, nullptr, c.version >= 4 ? setup.get() : nullptr, nullptr);
        EXPECT_EQ(model->encodedVersion(), 7u);
        EXPECT_EQ(model->needToConvertFrom19(), c.convertsFrom19) << c.version;
        EXPECT_EQ(model->oldPageModels() != nullptr, c.convertsFrom19) << c.version;
        EXPECT_EQ(model->autotitleConfiguration() != nullptr, c.version >= 4) << c.version;
        ASSERT_TRUE(model->soup());
        ASSERT_TRUE(model->story());
        EXPECT_EQ(model->documentIndexes()->count(), 0u);
        // Unlike a new editable model, one made from old contents makes no bibliography setup for
        // itself, so callers have to expect null here.
        EXPECT_FALSE(model->bibliographySetup());
        pf::Range whole;
        pf::Object* direction = model->text()->attributeAtIndex(xml_direction, 0, &whole);
        if (c.oneDirection) {
            EXPECT_EQ(direction, static_cast<pf::Object*>(VXParagraphDirection::rightToLeft())) << c.version;
            // "Old text" and the end-of-text character make 9 characters, so the range must be {0,
            // 9}. A shorter one would mean that the direction stopped before the last character.
            EXPECT_EQ(whole, (pf::Range{0, model->text()->length()}));
            EXPECT_EQ(model->text()->attributeAtIndex(xml_paragraph_style, 0, nullptr),
                      static_cast<pf::Object*>(VXParagraphStyle::defaultParagraphStyle()));
        } else {
            EXPECT_FALSE(direction) << c.version;
        }
    }
}

// Runs every matching method against the current set and against a new one. Whatever the method,
// the characters and the direct formatting must survive, and the switch must be one reflow and one
// undo step.
TEST_F(TextModelTest, ChangingTheStyleSetKeepsCharactersAndOverrides)
{
    struct Case {
        int32_t method;
        bool sameSet;
        int32_t mode;
    };
    // The mode is 2 plus twice the method, plus 1 when the set is new: method 1 with a new set
    // gives 2 + 2 + 1 = 5. The unknown method 9 falls back to mode 2, even though its set is new.
    const std::vector<Case> cases = {{0, true, 2}, {0, false, 3}, {1, true, 4}, {1, false, 5},
                                     {2, true, 6}, {2, false, 7}, {9, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << (c.sameSet ? " same set" : " new set"));
        EXPECT_EQ(VXEditableTextModel::styleMatchingModeForMethodSameSet(c.method, c.sameSet), c.mode);

        auto model = newModel(QStringLiteral("Plain then bold\rA second paragraph"));
        // A character variation and a paragraph override to keep.
        model->text()->addAttributeValueRange(
            kCharacterStyleVariationKey,
            pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(1)), {11, 4});
        // The range {0, 16} is the first paragraph with its return, and {11, 4} above is the word
        // "bold". The probes further down follow from that: 12 lies in "bold", 3 in the first
        // paragraph, and 17 in the second, which starts at 16 and must stay without the override.
        model->text()->addAttributeValueRange(xml_hyphenate, pf::Ref<pf::Object>(VXBool::yes()), {0, 16});
        // Overrides that only repeat their style are dropped on the way;
        // the text to compare with has lost them already.
        model->refreshDocumentRendering();
        const QString before = model->text()->string();
        // A substring over the full length serves as a snapshot. The model's own string is edited
        // in place by the switch and could not be compared with itself.
        const pf::Ref<pf::AttributedString> original = model->text()->attributedSubstringFromRange({0, model->text()->length()});
        undo_->closeAllOpenGroups();

        // For the same set the model's current object is passed again, so the switch runs as a
        // fresh matching against the styles already in use.
        pf::Ref<VXStyleSet> target = c.sameSet ? pf::Ref<VXStyleSet>(model->styleSet()) : textModelStyleSet(QStringLiteral("Other"));
        const int reflows = controller_.reflows;
        ASSERT_TRUE(model->setStyleSetMatchingMethodBindingDirectionAutotitleChangesChangeAuthorsListLengthChangeClient(
            target, c.method, VXParagraphDirection::leftToRight(), nullptr, nullptr, nullptr));
        EXPECT_EQ(controller_.reflows, reflows + 1) << "one reflow for the whole switch";
        EXPECT_EQ(model->styleSet(), target.get());
        EXPECT_EQ(model->text()->string(), before);
        EXPECT_EQ(model->text()->attributeAtIndex(kCharacterStyleVariationKey, 12, nullptr),
                  static_cast<pf::Object*>(VXCharacterStyleVariation::characterStyleVariationWithValue(1)));
        EXPECT_EQ(model->text()->attributeAtIndex(xml_hyphenate, 3, nullptr), static_cast<pf::Object*>(VXBool::yes()));
        EXPECT_FALSE(model->text()->attributeAtIndex(xml_hyphenate, 17, nullptr));
        EXPECT_TRUE(VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
            model->text(), original.get(), true, false));
        EXPECT_EQ(model->noteStreamContainer()->streams()->count(), 2u);

        // One undo step puts the text and the style set back.
        undoStep();
        EXPECT_EQ(model->styleSet(), set_.get());
        EXPECT_EQ(model->text()->string(), before);
    }
}

// With no characters to keep, the text takes its attributes from the new set and the requested
// direction. The length of 1 is the end-of-text character, which must still be there afterwards.
TEST_F(TextModelTest, AnEmptyTextStartsAfreshInTheNewSet)
{
    auto model = newModel(QString(), false);
    ASSERT_EQ(model->text()->length(), 1u);
    auto target = textModelStyleSet(QStringLiteral("Other"));
    auto secondNotes = VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
        QStringLiteral("Endnotes"), VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
    target->noteStylesArray()->addStyle(secondNotes.get());
    ASSERT_TRUE(model->setStyleSetMatchingMethodBindingDirectionAutotitleChangesChangeAuthorsListLengthChangeClient(
        target, 0, VXParagraphDirection::rightToLeft(), nullptr, nullptr, nullptr));
    EXPECT_EQ(model->text()->length(), 1u);
    EXPECT_EQ(model->text()->attributeAtIndex(xml_direction, 0, nullptr),
              static_cast<pf::Object*>(VXParagraphDirection::rightToLeft()));
    // One stream per note style of the new set.
    ASSERT_EQ(model->noteStreamContainer()->streams()->count(), 2u);
    // A count of two would not be enough, because a model that is given no streams makes two by
    // itself. The name "Endnotes" comes from the style added above and shows that the streams were
    // built from the new set.
    EXPECT_EQ(pf::as<VXNoteStream>(model->noteStreamContainer()->streams()->objectAtIndex(1))->name(),
              QStringLiteral("Endnotes"));
}

// Old and new set each hold a style named "Body" with different IDs and opposite hyphenation.
// Method 1 moves the text to the new set's style, so hyphenation reads no; methods 0 and 2 keep
// the old definition, so it reads yes.
TEST_F(TextModelTest, MatchingMethodsDecideWhatAStyleOfTheSameNameBecomes)
{
    // Each call generates a new style ID. Two results therefore share the name and differ in
    // identity, which is what lets the check below tell whose style the text ended up with.
    auto bodyWith = [](VXBool* hyphenate) {
        auto attributes = VXParagraphStyle::defaultAttributes()->mutableCopy();
        attributes->setObjectForKey(pf::Ref<pf::Object>(hyphenate), xml_hyphenate);
        return VXParagraphStyle::initWithNameStyleIDShortcutAttributes(
            QStringLiteral("Body"), VXParagraphStyle::generateUniqueStyleID(), QString(), attributes.get());
    };
    struct Case {
        int32_t method;
        bool takesTheNewSetsStyle;
    };
    for (const Case& c : std::vector<Case>{{0, false}, {1, true}, {2, false}}) {
        SCOPED_TRACE(testing::Message() << "method " << c.method);
        const pf::Ref<VXParagraphStyle> oldBody = bodyWith(VXBool::yes());
        // A fresh set for each case keeps the "Body" style of an earlier case out of this one. It
        // has to be in place before newModel, which builds the text and the model from set_.
        set_ = textModelStyleSet();
        set_->paragraphStylesArray()->addStyle(oldBody.get());
        auto model = newModel(QStringLiteral("Body text\rPlain"));
        // "Body text" and its return are 10 characters, so the style covers exactly the first
        // paragraph.
        model->text()->addAttributeValueRange(xml_paragraph_style, oldBody, {0, 10});

        auto target = textModelStyleSet(QStringLiteral("Other"));
        const pf::Ref<VXParagraphStyle> newBody = bodyWith(VXBool::no());
        target->paragraphStylesArray()->addStyle(newBody.get());
        ASSERT_TRUE(model->setStyleSetMatchingMethodBindingDirectionAutotitleChangesChangeAuthorsListLengthChangeClient(
            target, c.method, VXParagraphDirection::leftToRight(), nullptr, nullptr, nullptr));

        auto* body = pf::as<VXParagraphStyle>(model->text()->attributeAtIndex(xml_paragraph_style, 2, nullptr));
        ASSERT_TRUE(body);
        EXPECT_EQ(body->styleName(), QStringLiteral("Body"));
        EXPECT_EQ(body->styleID() == newBody->styleID(), c.takesTheNewSetsStyle);
        EXPECT_EQ(body->attributeForKey(xml_hyphenate),
                  static_cast<pf::Object*>(c.takesTheNewSetsStyle ? VXBool::no() : VXBool::yes()));
        EXPECT_EQ(model->text()->string(), QStringLiteral("Body text\rPlain\u0003"));
    }
}

namespace {

// A note that counts how often layout's caches were flushed.
class TextModelCacheCountingNote : public TestNote {
public:
    using TestNote::TestNote;
    // Counts and does not call the inherited method. The tests read the counter to see how often
    // the model reached this note.
    void flushCaches() override { ++flushes; }
    int flushes = 0;
};

} // namespace

// One note is placed in the text and followed through three requests. Its counter goes from 0 to 1
// on a new page size, to 3 on a rendering refresh and to 4 on a full flow.
TEST_F(TextModelTest, NotesAndRenderingRefreshes)
{
    auto model = newModel(QStringLiteral("Noted text"), false);
    VXNoteStream* stream = pf::as<VXNoteStream>(model->noteStreamContainer()->streams()->objectAtIndex(0));
    auto note = pf::make<TextModelCacheCountingNote>(styledText(eotString()).get(), stream, VXNote::generateRuntimeID());
    // The note character takes over the attributes of the text around it, with the note added
    // under its key. A bare character would have no paragraph style and would break the run of
    // attributes.
    auto attributes = pf::Ref<pf::Dictionary>(model->text()->attributesAtIndex(0, nullptr))->mutableCopy();
    attributes->setObjectForKey(note, kInlineNoteKey);
    model->text()->insertAttributedStringAtIndex(
        pf::AttributedString::create(QString(QChar(char16_t(VXNoteCharacter))), pf::dynamicCast<pf::Dictionary>(attributes->copy()))
            .get(),
        5);

    EXPECT_TRUE(model->hasNotesOfStreams(pf::Array::withObjects({pf::Ref<pf::Object>(stream)}).get()));
    // No note in the text belongs to this stream, so the answer must be false even though the text
    // does hold a note.
    auto otherStream = VXNoteStream::initWithNameStyleSet(QStringLiteral("Other"), set_.get());
    EXPECT_FALSE(model->hasNotesOfStreams(pf::Array::withObjects({otherStream}).get()));

    model->adaptToNewPageSize();
    EXPECT_EQ(note->flushes, 1);
    VXTextModelDemage d = model->getDemageAndClear();
    EXPECT_EQ(pf::Range(d.start, d.end - d.start), (pf::Range{0, model->text()->length()}));

    // An override that repeats its paragraph style's value goes when the
    // rendering is refreshed; the notes drop their layout on the way.
    auto* paragraphStyle = pf::as<VXParagraphStyle>(model->text()->attributeAtIndex(xml_paragraph_style, 0, nullptr));
    ASSERT_TRUE(paragraphStyle);
    // Using the style's own value as the override makes it redundant by construction, whatever
    // that value is. Had it differed, the refresh would have to keep it.
    pf::Ref<pf::Object> styleValue(paragraphStyle->attributeForKey(xml_hyphenate));
    ASSERT_TRUE(styleValue);
    model->text()->addAttributeValueRange(xml_hyphenate, styleValue, {0, model->text()->length()});
    const int reflows = controller_.reflows;
    model->refreshDocumentRendering();
    EXPECT_EQ(controller_.reflows, reflows + 1);
    EXPECT_FALSE(model->text()->attributeAtIndex(xml_hyphenate, 0, nullptr));
    EXPECT_EQ(note->flushes, 3) << "once by the walk of the notes, once by the cleanup";
    d = model->getDemageAndClear();
    EXPECT_EQ(pf::Range(d.start, d.end - d.start), (pf::Range{0, model->text()->length()}));

    // Flowing everything afresh clears the notes' layout too.
    model->flowAllText(true);
    EXPECT_EQ(note->flushes, 4);
    EXPECT_TRUE(model->hasDemage());
}

namespace {

// Finds every "wrogn" in what it is asked to check.
class TextModelFakeSpellChecker : public VXSpellChecker {
public:
    // Positions found in the cut-out piece count from its start, so the start of the range is
    // added back. If the range begins at 1 and the word is at 4 in the piece, the result is {5,
    // 5}.
    std::vector<pf::Range> checkSpellingOfStringRangeLanguage(const pf::AttributedString* text, pf::Range range,
                                                              const QString&) override
    {
        std::vector<pf::Range> found;
        const QString checked = text->string().mid(qsizetype(range.location), qsizetype(range.length));
        for (qsizetype at = checked.indexOf(QStringLiteral("wrogn")); at >= 0;
             at = checked.indexOf(QStringLiteral("wrogn"), at + 1))
            found.push_back({range.location + uint64_t(at), 5});
        return found;
    }
    // Reports no misspelled word for any offset; the marks in the test below come from the range
    // check above.
    pf::Range misspelledWordRangeAtOffsetInStringLanguage(uint64_t, const QString&, const QString&) override
    {
        return {pf::NotFound, 0};
    }
};

} // namespace

// The check has to go through the main text and into the text of the notes. With the note
// character at 0, "wrogn" covers 5 to 9 in the main text, and 2 to 6 in the note, which is why 6
// and 3 are probed and 2 is expected to be unmarked.
TEST_F(TextModelTest, SpellingMarksOverTheWholeDocument)
{
    auto model = newModel(QStringLiteral("One wrogn word"), false);
    VXNoteStream* stream = pf::as<VXNoteStream>(model->noteStreamContainer()->streams()->objectAtIndex(0));
    auto note = VXNote::initWithTextStreamRuntimeID(styledText(QStringLiteral("a wrogn note") + eotString()).get(), stream, 0);
    auto attributes = pf::Ref<pf::Dictionary>(model->text()->attributesAtIndex(0, nullptr))->mutableCopy();
    attributes->setObjectForKey(note, kInlineNoteKey);
    model->text()->insertAttributedStringAtIndex(
        pf::AttributedString::create(QString(QChar(char16_t(VXNoteCharacter))), pf::dynamicCast<pf::Dictionary>(attributes->copy()))
            .get(),
        0);
    // Clears what has gathered so far, so that the damage read after the check comes from the
    // spelling run.
    model->getDemageAndClear();

    TextModelFakeSpellChecker checker;
    model->checkSpellingInEntireDocument(&checker);
    EXPECT_TRUE(model->text()->attributeAtIndex(kCharacterSpellingKey, 6, nullptr));
    EXPECT_FALSE(model->text()->attributeAtIndex(kCharacterSpellingKey, 2, nullptr));
    EXPECT_TRUE(note->text()->attributeAtIndex(kCharacterSpellingKey, 3, nullptr));
    const VXTextModelDemage d = model->getDemageAndClear();
    EXPECT_EQ(pf::Range(d.start, d.end - d.start), (pf::Range{0, model->text()->length()}));

    model->removeSpellingMarks();
    EXPECT_FALSE(model->text()->attributeAtIndex(kCharacterSpellingKey, 6, nullptr));
    EXPECT_FALSE(note->text()->attributeAtIndex(kCharacterSpellingKey, 3, nullptr));
    EXPECT_FALSE(model->hasDemage()) << "marks are display state";
}

namespace {

// An older document's page setup as far as its margins go.
class TextModelOldPageModel : public VXPost29MarginsAndOrientationSource {
public:
    // Returns the default margins whatever the orientation, so a landscape result can come only
    // from the converter's own argument.
    pf::Ref<VXPageMarginsAndOrientation> producePost29MarginsAndOrientation() const override
    {
        return VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
    }
};

} // namespace

TEST_F(TextModelTest, OlderPageSetupAndComments)
{
    auto model = newModel(QStringLiteral("Two\rparagraphs"), false);
    TextModelOldPageModel pageModel;
    // Both orientations run on the same model, so the second conversion must replace the override
    // that the first one left.
    for (int32_t orientation : {0, 1}) {
        model->convertTo29PageModelPrintingOrientation(&pageModel, orientation);
        pf::Range over;
        auto* margins = pf::as<VXPageMarginsAndOrientation>(
            model->text()->attributeAtIndex(kMarginsAndOrientationOverride, 0, &over));
        ASSERT_TRUE(margins);
        EXPECT_EQ(over, (pf::Range{0, model->text()->length()}));
        EXPECT_EQ(margins->landscapeOrientation(), orientation == 1);
    }

    EXPECT_FALSE(model->hasAnnotations());
    // The set is empty, yet the text then counts as annotated: hasAnnotations looks for the
    // attribute and not for comments inside it. Code that removes the last comment should
    // therefore drop the attribute too.
    model->text()->addAttributeValueRange(kAnnotationsKey, pf::Set::create(), {5, 3});
    EXPECT_TRUE(model->hasAnnotations());
}
