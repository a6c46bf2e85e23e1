// An index mark in a note whose stream the document no longer has (deleted
// while the note stayed in the text), flowed on the real engine: the flow
// ends, the mark names its anchor's page or the page its note is printed
// on, and the index made from it lists the entry.

#include "layout/testing/RealLayoutTestSupport.h"

#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/testing/LogCapture.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/values/VXFloat.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexLocator.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/StructuresTestSupport.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXTextModel.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

namespace orphannoteindextest {
namespace {

// Builds a two-page document by hand, loads it into a document model, flows it and asks twice for
// the index locators. Both indexes stand over one soup and differ in a single display attribute,
// so the same mark is looked up once by its anchor and once by its note's text. The flow comes
// first, then the two lookups, and the index is inserted last because that changes the main text
// the earlier checks rely on.
class IndexMarkInOrphanNoteTest : public realflowtest::RealLayoutTest {
protected:
    static void SetUpTestSuite()
    {
        // This function hides the base class's one and gtest runs just this one, so the base
        // set-up has to be called by hand.
        RealLayoutTest::SetUpTestSuite();
        // Done once for the suite, before a test puts an index or a record in a soup.
        VXIndex::registerSoupModels();
    }

    // Makes an index in the given soup whose attributes are the defaults with one flag changed;
    // atNoteText chooses whether locators follow the note's text or its anchor.
    pf::Ref<VXIndex> makeIndex(VXSoup* soup, bool atNoteText)
    {
        // The flag is set on a mutable copy, so the default attributes themselves stay as they
        // were for the other index.
        auto display = VXIndexStyle::defaultAttributesWithStyleSet(nullptr)->mutableCopy();
        display->setObjectForKey(pf::Ref<pf::Object>(atNoteText ? VXBool::yes() : VXBool::no()),
                                 QStringLiteral("index-locator-use-note-text-location"));
        return VXIndex::indexWithSoupNameIndexDisplayAttributes(soup, structurestest::styledText(QStringLiteral("Index\u0003")).get(),
                                                               pf::dynamicCast<pf::Dictionary>(display->copy()).get());
    }
};

TEST_F(IndexMarkInOrphanNoteTest, TheFlowEndsAndTheMarkNamesItsAnchorsPage)
{
    auto soup = VXSoup::create();
    pf::Ref<VXIndex> atAnchor = makeIndex(soup.get(), false);
    pf::Ref<VXIndex> atNoteText = makeIndex(soup.get(), true);
    auto record = VXIndexRecord::indexRecordWithSoup(soup.get());
    record->setName(structurestest::styledText(QStringLiteral("Entry\u0003")).get());
    // The record joins just this index. The lookup through the other one still works by the
    // record's soup key, which the mark carries.
    atAnchor->addRecord(record.get());

    // The kept stream is the document's; the note's stream is not among them.
    auto kept = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("Footnotes", "footnotes", nullptr, "", 1);
    // Held by the note below but left out of the container, which is what makes the note an
    // orphan.
    auto deleted = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("Endnotes", "endnotes", nullptr, "", 1);
    auto streams = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({pf::Ref<pf::Object>(kept)}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(),
        nullptr, nullptr);
    auto noteText = structurestest::paragraphText(QStringLiteral("N") + QChar(VXIndexMarkCharacter) + QStringLiteral(" note"))->mutableCopy();
    auto markFor = [](const QString& recordID) {
        return VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
            recordID, QString(), VXIndexMarkType::indexMarkTypeWithValue(0), VXIndexMarkScope::indexMarkScopeWithValue(0), 1,
            QString(), QString());
    };
    // Offset 1 is the mark character, after the "N" at 0; the attribute must cover exactly that
    // character.
    noteText->addAttributeValueRange(kInlineIndexMarkKey, markFor(record->soupKey()), pf::makeRange(1, 1));
    auto note = VXNote::initWithTextStreamRuntimeID(noteText.get(), deleted.get(), 0);

    const QString plain = QStringLiteral("Page one\fAnchor") + QChar(VXNoteCharacter) + QStringLiteral(" here\rEnd");
    auto main = structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
    // "Page one" takes offsets 0 to 7, the form feed 8 and "Anchor" 9 to 14, so the note character
    // is at 15. Changing the text before it means changing this range.
    main->addAttributeValueRange(kInlineNoteKey, note, pf::makeRange(15, 1));
    auto textModel = VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            main.get(), streams, nullptr, nullptr, nullptr, soup,
            pf::Array::withObjects({pf::Ref<pf::Object>(atAnchor), pf::Ref<pf::Object>(atNoteText)}).get(),
            VXStory::storyWithSoup(soup.get()), 0);
    // The model starts with empty text; the document under test arrives through the dictionary
    // loaded next.
    auto model = VXTarsinDocumentModel::initWithText(
        structurestest::textModelMainText(QString(), delegate_.getDefaultStyleSet().get()).get());
    ASSERT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(
        pf::Dictionary::withStringKeys({{kDocumentTextModelKey, textModel}}).get(), nullptr, nullptr));

    model->flowTextAndUpdateXrefs();
    // The form feed puts the anchor on the second page, which is why both lookups expect page 2.
    ASSERT_EQ(model->lastFlowPageCount(), 2u);
    pf::Ref<pf::Dictionary> locators = model->indexLocatorsMapForDocumentIndex(atAnchor.get());
    ASSERT_TRUE(locators);
    // The map is keyed by the record's soup key, and each value read here is an array of locators.
    auto* marks = pf::as<pf::Array>(locators->objectForKey(record->soupKey()));
    ASSERT_TRUE(marks);
    ASSERT_EQ(marks->count(), 1u);
    EXPECT_EQ(pf::as<VXIndexLocator>(marks->objectAtIndex(0))->pageNumber(), 2);

    // The engine still prints the note, in a frame of the stream it names,
    // so the page its text is printed on is found.
    LogCapture log;
    pf::Ref<pf::Dictionary> printed = model->indexLocatorsMapForDocumentIndex(atNoteText.get());
    // A null map becomes a null array here, so the assertion below fails cleanly instead of the
    // test crashing.
    auto* printedMarks = printed ? pf::as<pf::Array>(printed->objectForKey(record->soupKey())) : nullptr;
    ASSERT_TRUE(printedMarks);
    EXPECT_EQ(pf::as<VXIndexLocator>(printedMarks->objectAtIndex(0))->pageNumber(), 2);
    // The capture began after the flow and the first lookup, so this covers what the note-text
    // lookup logs.
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();

    // The index made from them lists the entry with that page.
    const uint64_t end = model->mainTextString()->length() - 1;
    // One short of the length puts the index before the main text's last character.
    model->insertIndexAtLocationForDocumentIndex(VXDocumentTextRange::plainLocation(end).get(), atAnchor.get());
    const QString text = model->mainTextString()->string();
    // The main text had no "Entry" before the insertion, so finding it shows that the index
    // brought it in.
    EXPECT_TRUE(text.contains(QStringLiteral("Entry"))) << text.toStdString();
}

} // namespace
} // namespace orphannoteindextest
