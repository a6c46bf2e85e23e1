// Whole-document queries of the document model: index records nothing
// refers to leave with their marks, notes found by their parts, a link
// giving way to its text, the citations of a flow with the text in front of
// each (main text, notes and cells, in reading order), the bibliography
// settings as one object, outline captions and the thumbnail renderer seam.

#include "document/tests/AdaptorTestSupport.h"
#include "document/tests/DocumentModelTestSupport.h"

#include "structures/testing/StructuresTestSupport.h"
#include "structures/testing/TableTestSupport.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXCitationMap.h"
#include "document/model/VXCitationPreText.h"
#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXLineNumberingState.h"
#include "document/flow/VXPageMap.h"
#include "document/flow/VXPageThumbnailRenderer.h"
#include "document/flow/VXPlannedPage.h"
#include "document/model/VXXRefMapImp.h"

#include "structures/citations/VXBibliographyConfiguration.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXHyperlink.h"
#include "attributes/values/VXImageDecoding.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexMark.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "structures/soup/VXSoup.h"
#include "text/locations/VXTextLocationAccess.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using adaptortest::mainTextsDeeplyEqual;

namespace {

// ---- texts with inline objects ----

// Each "@" of the text, in order, becomes the run of the next object: a
// citation, link or index mark its model run, a note or a table row group
// its placeholder.
void queriesFillSlots(pf::MutableAttributedString* text, const std::vector<pf::Ref<pf::Object>>& objects)
{
    // The offsets come from a snapshot of the text taken before any slot is replaced, so an "@"
    // inside an inserted run is never taken for a slot.
    const QString plain = text->string();
    std::vector<uint64_t> slotOffsets;
    for (qsizetype at = plain.indexOf(u'@'); at >= 0; at = plain.indexOf(u'@', at + 1))
        slotOffsets.push_back(uint64_t(at));
    // One object per "@" is a precondition. On a mismatch ASSERT leaves only this helper, with the
    // text unfilled, and the calling test runs on with a failure recorded.
    ASSERT_EQ(slotOffsets.size(), objects.size());
    // Slots are filled from the last to the first. A model run may be longer than the "@" it
    // replaces, and working backwards leaves the offsets still to be used unmoved: in "Kept@ one@@
    // two" the slots 4, 9 and 10 are filled as 10, 9, 4.
    for (size_t i = slotOffsets.size(); i-- > 0;) {
        const uint64_t offset = slotOffsets[i];
        pf::Object* object = objects[i].get();
        // The attributes are read while the "@" is still there, so the run that takes its place is
        // built with the styles of the surrounding text.
        pf::Ref<pf::Dictionary> attributes(text->attributesAtIndex(offset, nullptr));
        pf::Ref<pf::AttributedString> run;
        if (auto* citation = pf::as<VXExternalCitation>(object))
            run = citation->modelString(attributes.get());
        else if (auto* link = pf::as<VXHyperlink>(object))
            run = link->modelString(attributes.get());
        else if (auto* mark = pf::as<VXIndexMark>(object))
            run = mark->modelString(attributes.get());
        // A model run arrives with its object already attached, so replacing the one character is
        // enough. Notes and table row groups build no run here and fall through to the placeholder
        // code.
        if (run) {
            text->replaceCharactersInRangeWithAttributedString(pf::makeRange(offset, 1), run.get());
            continue;
        }
        // Whatever is neither a run object nor a note is treated as a table row group, so other
        // kinds of object must not be passed in.
        const bool isNote = pf::as<VXNote>(object) != nullptr;
        // One character replaces one character, so the same range is still right for the attribute
        // added next.
        text->replaceCharactersInRangeWithString(pf::makeRange(offset, 1),
                                                 QString(QChar(isNote ? VXNoteCharacter : VXTableRowGroupCharacter)));
        // The placeholder character alone says nothing about which note or table it stands for;
        // readers such as queriesRecordCitations look the object up under this key.
        text->addAttributeValueRange(isNote ? kInlineNoteKey : kInlineTableRowGroupKey, objects[i], pf::makeRange(offset, 1));
    }
}

pf::Ref<VXExternalCitation> queriesCitation(const QString& temp)
{
    // The temporary citation text, such as "First #1", doubles as the name by which the tests tell
    // citations apart.
    return VXExternalCitation::initWithTempCitation(structurestest::styledText(temp).get());
}

pf::Ref<VXIndexMark> queriesIndexMark(const QString& recordID)
{
    // Only the record ID differs between marks; the other arguments are fixed. The ID is a plain
    // string, so a mark can name a record that no soup holds.
    return VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        recordID, QString(), VXIndexMarkType::indexMarkTypeWithValue(0), VXIndexMarkScope::indexMarkScopeWithValue(0), 0,
        QString(), QString());
}

// A one-row table of one cell holding the text, its slotOffsets filled.
pf::Ref<pf::Object> queriesTableWithCell(const QString& cellText, const std::vector<pf::Ref<pf::Object>>& objects)
{
    const VXTableRowGroupArray table = tabletest::makeTextTable(tabletest::makeDefinition(VXTableStyle::defaultTableStyle()),
                                                                {{cellText}});
    // The cell's contents are edited in place after the table is made, so the row group returned
    // below already holds the filled text.
    queriesFillSlots(tabletest::cellOf(table, 0, 0)->contents(), objects);
    return table.front();
}

pf::Ref<VXNote> queriesNote(const QString& noteText, const std::vector<pf::Ref<pf::Object>>& objects)
{
    pf::Ref<pf::MutableAttributedString> text = structurestest::paragraphText(noteText)->mutableCopy();
    // The note's text is filled before the note is made from it. Objects in a note therefore sit
    // in the note's own text, with offsets counted from its start.
    queriesFillSlots(text.get(), objects);
    return VXNote::initWithTextStreamRuntimeID(text.get(), nullptr, 0);
}

pf::Ref<VXDocumentPart> queriesNotePart(const VXNote* note, uint64_t hintOffset)
{
    // The part names the note by its runtime ID and carries the offset only as a hint, which lets
    // a test pass a right or a stale hint for the same note.
    return VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(hintOffset)));
}

// Each entry of the soup as written, by key: undo may bring entries back in
// another order, which the soup does not keep.
std::map<QString, QString> queriesSoupEntries(const VXSoup* soup)
{
    // A sorted map of key to archived XML makes two states comparable with ==, by content and not
    // by object identity or storage order.
    std::map<QString, QString> entries;
    pf::Ref<pf::Array> storage = soup->allStorage();
    for (uint64_t i = 0; i < storage->count(); ++i)
        if (auto* entry = pf::as<VXSoupStorageObject>(storage->objectAtIndex(i)))
            entries[entry->soupKey()] = structurestest::archivedXML(pf::Ref<pf::Object>(entry));
    return entries;
}

// ---- a layout that puts the whole text on one page ----

// Its pass records the citations of the main text, of its notes (at their
// placeholders) and of its table cells.
void queriesRecordCitations(const pf::AttributedString* text, VXCitationMap* map, bool isMainText)
{
    // Characters are visited in text order and notes and tables are entered where their
    // placeholders stand, which gives the map its reading order. In the citation fixture, the note
    // after "beta" is recorded before the citation opening the next paragraph.
    for (uint64_t offset = 0; offset < text->length(); ++offset) {
        const char16_t c = text->characterAtIndex(offset).unicode();
        if (auto* citation = pf::as<VXExternalCitation>(text->attributeAtIndex(kInlineExternalCitationKey, offset, nullptr))) {
            // A citation's run can cover several characters that all carry the same object, so it
            // is recorded only where the run starts: at offset 0, or where the character before
            // has a different object or none.
            if (offset == 0 || text->attributeAtIndex(kInlineExternalCitationKey, offset - 1, nullptr) != citation)
                map->addCitationAtOffset(citation, offset);
        } else if (c == VXNoteCharacter && isMainText) {
            // Notes are entered from the main text only; a placeholder met inside a note or a cell
            // is passed over.
            if (auto* note = pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, offset, nullptr))) {
                // Between enter and exit, the offsets handed to the map count from the start of
                // the note's text. The enter call is what ties them to the placeholder in the main
                // text.
                map->enterNoteAtTextLocation(VXTextLocationMakePlain(offset));
                queriesRecordCitations(note->text(), map, false);
                // Each enter needs its exit, or the main text citations that follow would be
                // recorded as belonging to the note.
                map->exitNote();
            }
        } else if (c == VXTableRowGroupCharacter) {
            if (auto* group = pf::as<VXNewTableRowGroup>(text->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr))) {
                // The table is entered once, then each cell by its index, and one exit closes them
                // all. There is no separate exit for a cell.
                map->enterTableAtOffset(offset);
                for (uint64_t cell = 0; cell < group->cells()->count(); ++cell) {
                    map->enterCellAtIndex(cell);
                    // Passing false keeps notes in cells out, while a table nested in the cell
                    // would still be entered by the recursion.
                    queriesRecordCitations(group->cellAtIndex(cell)->contents(), map, false);
                }
                map->exitTable();
            }
        }
    }
}

// One page covering offset 0 up to the text's length. Its post-rendering pass is where the
// citation map gets its entries; the other maps it is handed stay untouched.
class QueriesTestPage : public VXPlannedPage {
public:
    explicit QueriesTestPage(const pf::AttributedString* text) : text_(text) {}
    uint64_t logicalOffset() const override { return 0; }
    uint64_t logicalLength() const override { return text_->length(); }
    QString pageNumberString() const override { return QStringLiteral("1"); }
    void performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(VXXRefMap*, VXLineNumberingState*,
                                                                                       VXCitationMap* citationMap,
                                                                                       VXStoryPointMap*) override
    {
        // True marks this as the outermost call, the only one in which notes are followed.
        queriesRecordCitations(text_, citationMap, true);
    }
    double generateHooterUnadjustedHeight(bool, VXTextVariableProvider*, VXLayoutProcessOwner*, uint64_t,
                                          VXAutotitleMap*) override
    {
        return 0;
    }

private:
    const pf::AttributedString* text_;   // the model's main text, alive for the flow
};

// Carries the model's text from makeLineProvider to the engine, which reads it back to build the
// page. The pointer is not owned.
class QueriesTestLineProvider : public VXLineProvider {
public:
    explicit QueriesTestLineProvider(const pf::AttributedString* text) : text(text) {}
    const pf::AttributedString* text;
};

class QueriesTestColumnProvider : public VXColumnProvider {
public:
    // Filled by QueriesTestEngine::runLayout and handed out by plannedPages, so it is empty until
    // the engine has run.
    pf::Ref<pf::MutableArray> pages = pf::MutableArray::create();
    pf::Array* plannedPages() const override { return pages.get(); }
};

// The parameters are copied, and the line and column providers in them are the only link between
// the text and the planned page.
class QueriesTestEngine : public VXLayoutEngine {
public:
    explicit QueriesTestEngine(const VXLayoutEngineParameters& parameters) : parameters_(parameters) {}
    void runLayout(VXOperationProgressNotifier*) override
    {
        // Both static casts are unchecked. They hold because QueriesTestLayout makes the line
        // provider, the column provider and this engine together; using the engine with another
        // provider type would be undefined behaviour.
        auto* lines = static_cast<QueriesTestLineProvider*>(parameters_.lineProvider);
        // Each run appends a page, so one run per column provider is assumed. makeColumnProvider
        // returns a new provider on each call, which keeps this true from flow to flow.
        static_cast<QueriesTestColumnProvider*>(parameters_.columnProvider)->pages->addObject(pf::make<QueriesTestPage>(lines->text));
    }
    bool didProcessNotes() const override { return false; }

private:
    VXLayoutEngineParameters parameters_;
};

// Answers a caption naming the location, and remembers who provided the
// variables.
class QueriesTestAutotitleMap : public VXAutotitleMap {
public:
    QString getOutlineCpationForMapLocation(uint64_t location, VXTextVariableProvider* variableProvider) const override
    {
        // Recorded from inside a const method, hence the mutable field. A test reads it afterwards
        // to see which object was passed as the provider.
        lastVariableProvider = variableProvider;
        return QStringLiteral("Heading %1").arg(location);
    }
    mutable VXTextVariableProvider* lastVariableProvider = nullptr;
};

// Supplies the parts of a flow. Each factory returns a new object, so nothing is shared between
// flows or models. The text reaches the page through the line provider, and the page reaches the
// flow through the column provider.
class QueriesTestLayout : public VXFlowLayout {
public:
    pf::Ref<VXPageMap> makePageMap() const override { return pf::make<VXPageMap>(); }
    pf::Ref<VXAutotitleMap> makeAutotitleMap() const override { return pf::make<QueriesTestAutotitleMap>(); }
    pf::Ref<VXXRefMap> makeXRefMap(const pf::Dictionary*, VXXRefMapOwner*, uint64_t) const override
    {
        return pf::make<VXXRefMapImp>();
    }
    pf::Ref<VXLineNumberingState> makeLineNumberingState() const override { return pf::make<VXLineNumberingState>(); }
    pf::Ref<VXLineCache> makeLineCache(const pf::Array*, VXTextModelDemage, VXRefreshRangeArray*) const override
    {
        return pf::make<VXLineCache>();
    }
    pf::Ref<VXLineProvider> makeLineProvider(const VXLineProviderParameters& parameters) const override
    {
        // Of the parameters only the text is used, because no lines are broken in this layout.
        return pf::make<QueriesTestLineProvider>(parameters.text);
    }
    pf::Ref<VXColumnProvider> makeColumnProvider(const VXColumnProviderParameters&) const override
    {
        return pf::make<QueriesTestColumnProvider>();
    }
    pf::Ref<VXLayoutEngine> makeLayoutEngine(const VXLayoutEngineParameters& parameters) const override
    {
        return pf::make<QueriesTestEngine>(parameters);
    }
};

} // namespace

// Adds to the model fixture a layout that needs no real line breaking, and helpers to build a
// model around inline objects and to undo everything done to it.
class DocumentQueriesTest : public DocumentModelTest {
protected:

    // A model over the text, its "@" slotOffsets filled with the objects.
    pf::Ref<VXTarsinDocumentModel> modelWith(const QString& plain, const std::vector<pf::Ref<pf::Object>>& objects)
    {
        // The text takes its styles from the delegate's default style set, and the objects go in
        // before the model exists, so they belong to its starting text and are not edits made to
        // it.
        pf::Ref<pf::MutableAttributedString> text =
            structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
        queriesFillSlots(text.get(), objects);
        auto model = VXTarsinDocumentModel::initWithText(text.get());
        model->setOwner(&owner_);
        return model;
    }

    static void undoAll(VXTarsinDocumentModel* model)
    {
        // Groups still open are closed first, so the latest changes count as finished steps before
        // the loop starts.
        model->undoManager()->closeAllOpenGroups();
        // Undoing until nothing is left returns the model to its last undo reset, or to its start
        // if there was none. Tests that prepare a model through edits must therefore reset the
        // undo manager before the step they check.
        while (model->undoManager()->undoManager()->canUndo())
            model->undoManager()->undo();
    }

    // Must be declared before layoutScope_. Members are destroyed in reverse order, so the scope
    // that points at the layout ends while the layout still exists.
    QueriesTestLayout layout_;
    // The layout serves the test's models while it lives.
    VXServiceScope<VXFlowLayout> layoutScope_{&layout_};
};

// ---- index records nothing refers to ----

TEST_F(DocumentQueriesTest, UnreferencedIndexRecordsLeaveWithTheirMarksAndUndoRestoresAll)
{
    // The soup of the model's text is made with the model, so the records
    // come first and the text naming them then replaces the first text.
    auto model = modelWith(QStringLiteral("x\r"), {});
    // This soup belongs to the text model and outlives the text replacement below, so the records
    // made in it stay reachable.
    VXSoup* soup = model->textModel()->soup();
    auto index = VXIndex::indexWithSoupNameIndexDisplayAttributes(soup, structurestest::styledText("Names\u0003").get(), nullptr);
    // Two small trees are built. The record kept and its child hang under the index, while orphan
    // and its child are in the soup but in no index, and the marks are the only things in the text
    // that name them.
    auto kept = VXIndexRecord::indexRecordWithSoup(soup);
    auto keptChild = VXIndexRecord::indexRecordWithSoup(soup);
    kept->addRecord(keptChild.get());
    index->addRecord(kept.get());
    auto orphan = VXIndexRecord::indexRecordWithSoup(soup);
    auto orphanChild = VXIndexRecord::indexRecordWithSoup(soup);
    orphan->addRecord(orphanChild.get());
    // A kept record that is an alias of the orphan loses only that alias.
    keptChild->setAliasTarget(orphan.get());
    model->textModel()->addDocumentIndex(index);

    // The four slots are, in order, a mark for kept, one for orphan, one for orphanChild, and a
    // table whose cell holds a second mark for orphan.
    pf::Ref<pf::MutableAttributedString> text =
        structurestest::textModelMainText(QStringLiteral("Kept@ one@@ two\r@After"), delegate_.getDefaultStyleSet().get())
            ->mutableCopy();
    queriesFillSlots(text.get(), {queriesIndexMark(kept->soupKey()), queriesIndexMark(orphan->soupKey()),
                                  queriesIndexMark(orphanChild->soupKey()),
                                  queriesTableWithCell(QStringLiteral("cell@ end"), {queriesIndexMark(orphan->soupKey())})});
    model->disableTriggers();
    // The range covers the whole current text including its end, since the replacement brings its
    // own ending.
    model->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::plainRange(pf::makeRange(0, model->mainTextString()->length())).get(), text.get());
    model->enableTriggers();
    // Looks the table up again on each call, because offsets in the main text shift when marks
    // before it leave. The "(no table)" text makes a lost table show up as a readable mismatch.
    auto cellText = [&] {
        const uint64_t tableOffset = uint64_t(model->mainTextString()->string().indexOf(QChar(VXTableRowGroupCharacter)));
        auto* group = pf::as<VXNewTableRowGroup>(model->mainTextString()->attributeAtIndex(kInlineTableRowGroupKey, tableOffset, nullptr));
        return group ? group->cellAtIndex(0)->contents()->string() : QStringLiteral("(no table)");
    };
    // The expected cell text is derived from the present one by dropping the mark character, so
    // whatever else the cell's text holds is carried over without being spelled out.
    QString cellWithoutMark = cellText();
    cellWithoutMark.remove(QChar(VXIndexMarkCharacter));
    // Clears the steps made while preparing the model. Otherwise undoAll would go back past the
    // garbage collection to the text "x".
    model->undoManager()->closeAllOpenGroups();
    model->undoManager()->reset();

    // A copy is needed because the model's own string changes with the collection and again with
    // the undo.
    pf::Ref<pf::AttributedString> textBefore = pf::dynamicCast<pf::AttributedString>(model->mainTextString()->copy());
    const std::map<QString, QString> soupBefore = queriesSoupEntries(soup);

    model->garbageCollectDocumentIndexes();

    const pf::AttributedString* after = model->mainTextString();
    // The mark after "Kept" stays, and the two after "one" go, the first naming orphan and the
    // second its child. Only the start is compared because the table and "After" follow.
    EXPECT_TRUE(after->string().startsWith(QStringLiteral("Kept") + QChar(VXIndexMarkCharacter) + QStringLiteral(" one two\r")))
        << "only the kept record's mark stays";
    EXPECT_EQ(cellText(), cellWithoutMark) << "the mark in the cell left too";
    EXPECT_EQ(soup->storageObjectForKey(orphan->soupKey()), nullptr);
    EXPECT_EQ(soup->storageObjectForKey(orphanChild->soupKey()), nullptr);
    EXPECT_NE(soup->storageObjectForKey(kept->soupKey()), nullptr);
    // The record itself stays in the index; only its pointer to the collected record is emptied.
    EXPECT_TRUE(keptChild->aliasTargetID().isEmpty());
    EXPECT_FALSE(model->containsTrackedChanges());

    undoAll(model.get());
    // Text and soup are compared separately, since the collection changes both and the undo has to
    // restore them together.
    EXPECT_TRUE(mainTextsDeeplyEqual(model->mainTextString(), textBefore.get()));
    EXPECT_EQ(queriesSoupEntries(soup), soupBefore);
}

TEST_F(DocumentQueriesTest, IndexesWhoseRecordsAreAllReferredToChangeNothing)
{
    auto model = modelWith(QStringLiteral("Text\r"), {});
    VXSoup* soup = model->textModel()->soup();
    auto index = VXIndex::indexWithSoupNameIndexDisplayAttributes(soup, structurestest::styledText("Names\u0003").get(), nullptr);
    // No mark in the text names this record. Being in a document index is enough to keep it, which
    // is what this test depends on.
    index->addRecord(VXIndexRecord::indexRecordWithSoup(soup).get());
    model->textModel()->addDocumentIndex(index);
    model->undoManager()->closeAllOpenGroups();
    model->undoManager()->reset();
    const std::map<QString, QString> soupBefore = queriesSoupEntries(soup);

    model->garbageCollectDocumentIndexes();
    // Closing the groups first makes a change left in an open group visible to canUndo, so the
    // check cannot pass by overlooking it.
    model->undoManager()->closeAllOpenGroups();
    EXPECT_FALSE(model->undoManager()->undoManager()->canUndo());
    EXPECT_EQ(queriesSoupEntries(soup), soupBefore);
}

TEST_F(DocumentQueriesTest, IndexMarksLeaveUntrackedEvenWhileTrackingChanges)
{
    // Neither ID has a record in the soup. The marks are cleared by comparing the ID they carry
    // with the IDs passed in.
    auto model = modelWith(QStringLiteral("A@B@C\r"), {queriesIndexMark(QStringLiteral("gone")), queriesIndexMark(QStringLiteral("kept"))});
    // Tracking is switched on after the text is in place, so containsTrackedChanges can only
    // answer for the clearing.
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    model->clearIndexRecordReferencesForIndexRecordsWithIDs(pf::Array::withObjects({pf::String::make("gone")}).get());
    EXPECT_EQ(model->mainTextString()->string(), QStringLiteral("AB") + QChar(VXIndexMarkCharacter) + QStringLiteral("C\r\u0003"));
    EXPECT_FALSE(model->containsTrackedChanges());
}

// ---- notes by their parts ----

TEST_F(DocumentQueriesTest, NotesAreFoundByTheirPartsWhereverTheyMoved)
{
    auto note = queriesNote(QStringLiteral("Note text"), {});
    auto model = modelWith(QStringLiteral("Words@ more\r"), {note});
    // "Words" takes offsets 0 to 4, so the note's placeholder stands at 5.
    const uint64_t placeholder = 5;

    struct Case {
        const char* name;
        pf::Ref<VXDocumentPart> part;
        bool found;
    };
    // Never put into a text, so its runtime ID is one the model cannot find.
    auto stranger = queriesNote(QStringLiteral("Elsewhere"), {});
    // The second case shows that a wrong hint still leads to the note. The third pairs a right
    // hint with a foreign ID, so a note standing at the hinted offset is not accepted unless its
    // ID matches. The last names no note at all.
    const Case cases[] = {
        {"hint at the placeholder", queriesNotePart(note.get(), placeholder), true},
        {"stale hint", queriesNotePart(note.get(), 0), true},
        {"a note the text does not hold", queriesNotePart(stranger.get(), placeholder), false},
        {"the main column", VXDocumentPart::mainColumnPart(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VXTextLocation location = model->noteTextLocationWithDocumentPart(c.part.get());
        // A note that is not found gives a location whose root offset is pf::NotFound, and a null
        // object below.
        EXPECT_EQ(VXTextLocationRootOffset(location), c.found ? placeholder : pf::NotFound);
        // Pointers are compared: the model must return the very note placed in the text, not an
        // equal one.
        EXPECT_EQ(model->noteObjectWithDocumentPart(c.part.get()), c.found ? note.get() : nullptr);
    }
}

// ---- links ----

TEST_F(DocumentQueriesTest, RemovingALinkKeepsItsTextAndUndoBringsTheLinkBack)
{
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        structurestest::styledText(QStringLiteral("the site")).get(), QStringLiteral("https://example.org"), true, 0);
    auto model = modelWith(QStringLiteral("See @ now\r"), {link});
    pf::Ref<pf::AttributedString> before = pf::dynamicCast<pf::AttributedString>(model->mainTextString()->copy());
    // The location is nested: position 2 inside the link's display text, the link itself standing
    // at offset 4 after "See ". Any place within the link serves to remove it.
    auto onLink = VXDocumentTextRange::location(VXTextLocationMakeByMakingInline(kILT_Hyperlink, 2, VXTextLocationMakePlain(4)));

    model->removeHyperlinkAtLocation(onLink.get());
    const pf::AttributedString* after = model->mainTextString();
    EXPECT_EQ(after->string(), QStringLiteral("See the site now\r\u0003"));
    // The display text alone would look right even if it were still part of a link, so each offset
    // is checked for a leftover link attribute.
    for (uint64_t offset = 0; offset < after->length(); ++offset)
        EXPECT_EQ(after->attributeAtIndex(kHyperlinkKey, offset, nullptr), nullptr) << offset;

    undoAll(model.get());
    EXPECT_TRUE(mainTextsDeeplyEqual(model->mainTextString(), before.get()));
}

TEST_F(DocumentQueriesTest, RemovingALinkWhileTrackingIsATrackedChangeOfTheCurrentAuthor)
{
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        structurestest::styledText(QStringLiteral("site")).get(), QStringLiteral("https://example.org"), true, 0);
    auto model = modelWith(QStringLiteral("See @\r"), {link});
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    // Here the inner position is 0, the very start of the link's text.
    model->removeHyperlinkAtLocation(
        VXDocumentTextRange::location(VXTextLocationMakeByMakingInline(kILT_Hyperlink, 0, VXTextLocationMakePlain(4))).get());

    const pf::AttributedString* after = model->mainTextString();
    EXPECT_TRUE(model->containsTrackedChanges());
    EXPECT_TRUE(after->string().contains(QStringLiteral("site"))) << after->string().toStdString();
    // Searches for the words instead of comparing the whole string, because a tracked removal may
    // leave more in the text than the plain words.
    const uint64_t inserted = after->string().indexOf(QStringLiteral("site"));
    // The text that takes the link's place counts as an insertion, so the author is read from the
    // insertion attribute on its first character.
    auto* insertion = pf::as<VXCharacterInsertionDeletion>(after->attributeAtIndex(kCharacterInsertionKey, inserted, nullptr));
    ASSERT_NE(insertion, nullptr);
    ASSERT_NE(insertion->author(), nullptr);
    EXPECT_EQ(insertion->author()->name(), QStringLiteral("Tester"));
}

// ---- citations ----

class DocumentCitationQueriesTest : public DocumentQueriesTest {
protected:
    // A citation opening the text and one after words; a note and a table
    // cell each holding a citation; a citation opening the second paragraph.
    void SetUp() override
    {
        DocumentQueriesTest::SetUp();
        // The note is kept in a field so that a test can compare its runtime ID with that of a
        // range found through the map.
        note_ = queriesNote(QStringLiteral("Note says @"), {queriesCitation(QStringLiteral("Note #3"))});
        // The five slots are two citations, the note, the citation opening the second paragraph,
        // and the table. With the citations inside the note and the cell this makes five
        // citations, numbered #1 to #5 in reading order.
        model_ = modelWith(QStringLiteral("@Alpha @ beta@\r@ opens\r@After"),
                           {queriesCitation(QStringLiteral("First #1")), queriesCitation(QStringLiteral("Second #2")), note_,
                            queriesCitation(QStringLiteral("Opening #4")),
                            queriesTableWithCell(QStringLiteral("Cell @"), {queriesCitation(QStringLiteral("Cell #5"))})});
        // The citation map is filled during a flow, by the page's post-rendering pass. The tests
        // below read that map, so the flow has to come first.
        model_->flowText(nullptr);
    }

    QString tempOfCitationAt(const pf::Ref<VXDocumentTextRange>& range)
    {
        // The range gives a place in a text; turning it into a citation inline location lets the
        // model return the object there. "(none)" stands for no citation at that place, so a miss
        // fails as a plain string mismatch.
        pf::Ref<pf::Object> object = model_->inlineAtLocation(range->locationByMakingInline(kILT_Citation).get());
        auto* citation = pf::as<VXExternalCitation>(object);
        return citation && citation->tempCitation() ? citation->tempCitation()->string() : QStringLiteral("(none)");
    }

    pf::Ref<VXNote> note_;
    pf::Ref<VXTarsinDocumentModel> model_;
};

TEST_F(DocumentCitationQueriesTest, CitationsAreListedInReadingOrderWithTheTextInFrontOfEach)
{
    ASSERT_EQ(model_->citationMap()->recordCount(), 5u);
    QStringList temps;
    for (uint64_t i = 0; i < model_->allCitations()->count(); ++i)
        temps << pf::as<VXExternalCitation>(model_->allCitations()->objectAtIndex(i))->tempCitation()->string();
    EXPECT_EQ(temps, QStringList({"First #1", "Second #2", "Note #3", "Opening #4", "Cell #5"}));

    // Each citation gets text from its own container. The first has nothing in front of it and
    // gets the fixed constant. The fourth opens a paragraph and so gets the paragraph before, with
    // citations in braces and the note left out. Those in the note and the cell see only "Note
    // says " and "Cell ".
    EXPECT_EQ(model_->allCitationPreTexts(),
              QStringList({QString::fromUtf8(VXCitationAtBeginningOfTextPreText), "{First #1}Alpha ", "Note says ",
                           "{First #1}Alpha {Second #2} beta", "Cell "}));
}

TEST_F(DocumentCitationQueriesTest, CitationsTheTextNoLongerHoldsGetAFallbackAndALogLine)
{
    // Until the next flow the map still names the places of the old text.
    model_->disableTriggers();
    // The new text is far shorter than the offsets in the map, apart from the first citation at
    // offset 0. That one still counts as opening the text, so it needs no fallback and no log
    // line.
    model_->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::plainRange(pf::makeRange(0, model_->mainTextString()->length())).get(),
        structurestest::textModelMainText(QStringLiteral("x\r"), delegate_.getDefaultStyleSet().get()).get());
    // Capturing starts after the replacement, so lines logged by the edit itself are not
    // collected.
    LogCapture log;
    const QString fallback = QStringLiteral("unable to extract pre-text");
    EXPECT_EQ(model_->allCitationPreTexts(), QStringList({QString::fromUtf8(VXCitationAtBeginningOfTextPreText), fallback,
                                                          fallback, fallback, fallback}));
    const QStringList badLocations = log.lines().filter(QStringLiteral("collectPreTextsWithDocumentString: bad location: primary: "));
    // One line for each of the citations 1 to 4. The size is asserted because the entries are then
    // read by index.
    ASSERT_EQ(badLocations.size(), 4);
    EXPECT_TRUE(badLocations[0].startsWith(QStringLiteral("(E) ")));
    EXPECT_TRUE(badLocations[0].contains(QStringLiteral(", uses secondary: NO, secondary: ")));
    EXPECT_TRUE(badLocations[0].endsWith(QStringLiteral(", index: 1")));
    // Citation 1 lies in the main text, where one location is enough. Citation 2 lies in the note
    // and also needs the secondary location.
    EXPECT_TRUE(badLocations[1].contains(QStringLiteral(", uses secondary: YES, secondary: ")));
    EXPECT_TRUE(badLocations[1].endsWith(QStringLiteral(", index: 2")));
    model_->enableTriggers();
}

TEST_F(DocumentCitationQueriesTest, ACitationIsLocatedByItsMapIndexInItsOwnText)
{
    for (uint64_t index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        // The index is the citation's position in the map, the same numbering that allCitations
        // uses, so the two can be compared one by one.
        pf::Ref<VXDocumentTextRange> range = model_->documentTextRangeForCitationMapIndex(index);
        ASSERT_TRUE(range);
        EXPECT_EQ(tempOfCitationAt(range),
                  pf::as<VXExternalCitation>(model_->allCitations()->objectAtIndex(index))->tempCitation()->string());
    }
    pf::Ref<VXDocumentTextRange> inNote = model_->documentTextRangeForCitationMapIndex(2);
    EXPECT_EQ(inNote->documentPart()->notePointer().runtimeID, note_->runtimeID());
    // The offset counts within the note: "Note says " is ten characters, so the citation starts at
    // 10, whatever the placeholder's offset in the main text.
    EXPECT_EQ(inNote->fineOffset(), 10u);
    EXPECT_TRUE(model_->documentTextRangeForCitationMapIndex(4)->inTableCell());

    LogCapture log;
    // With five citations the valid indexes are 0 to 4, so 5 is the first one refused. It gives an
    // empty range and exactly one log line.
    EXPECT_FALSE(model_->documentTextRangeForCitationMapIndex(5));
    EXPECT_EQ(log.lines(), QStringList({"(E) -[VXTarsinDocumentModel documentTextRangeForCitationMapIndex:] citation map "
                                        "index out of bounds (5)"}));
}

TEST(CitationPreText, TheTextInFrontIsCutToItsLastUnitsWithoutSplittingAPair)
{
    struct Case {
        const char* name;
        QString before;
        QString expected;
    };
    // 200 units, of which only the last 150 are kept, so the fifty a's drop out entirely.
    const QString twoHundred = QString(50, u'a') + QString(150, u'b');
    // The emoji takes two UTF-16 units, at 49 and 50, and the whole is 49 + 2 + 149 = 200 units. A
    // cut to 150 would begin at unit 50, the second half of the pair, so that half is dropped too
    // and 149 units remain.
    const QString pairAtCut = QString(49, u'a') + QStringLiteral("\U0001F600") + QString(149, u'c');
    const Case cases[] = {
        {"short", QStringLiteral("Some words "), QStringLiteral("Some words ")},
        {"long", twoHundred, QString(150, u'b')},
        {"a pair across the cut", pairAtCut, QString(149, u'c')},
        {"tabs and spaces", QStringLiteral("a\tb\uF500c\uF504d"), QStringLiteral("a\tb c\u00A0d")},
        {"after a column break", QStringLiteral("a\uF503e"), QStringLiteral("e")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The X stands where a citation would be. Its offset equals the length of the text in
        // front, counted in UTF-16 units as QString::size does.
        auto text = structurestest::styledText(c.before + QStringLiteral("X\u0003"));
        EXPECT_EQ(extractPreTextAtOffsetVariableProviderAutotitleConfigurationNoteStreamContainertReferenceResolverExpandStoryPointsInline(
                      text.get(), uint64_t(c.before.size()), nullptr, nullptr, nullptr, nullptr, false),
                  c.expected);
    }
    // The text is six units long with its ending, so offset 7 lies beyond even the end position,
    // 6.
    auto text = structurestest::styledText(QStringLiteral("short\u0003"));
    EXPECT_FALSE(extractPreTextAtOffsetVariableProviderAutotitleConfigurationNoteStreamContainertReferenceResolverExpandStoryPointsInline(
        text.get(), 7, nullptr, nullptr, nullptr, nullptr, false))
        << "an offset past the text is refused";
}

TEST(CitationPreText, ObjectsInFrontGiveTheTextTheyShowAndNotesFollow)
{
    // Two streams, both numbered from 1, with the note placed in the second, so the result depends
    // on the note's stream being found in the container.
    auto footnotes = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("Footnote", "f", nullptr, "", 1);
    auto endnotes = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("Endnote", "e", nullptr, "", 1);
    auto streams = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({footnotes, endnotes}).get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        structurestest::styledText(QStringLiteral("the site")).get(), QStringLiteral("https://example.org"), true, 0);
    // Made directly and not through queriesNote, which gives its notes no stream; the numbering
    // checked here needs one.
    auto endnote = VXNote::initWithTextStreamRuntimeID(structurestest::paragraphText(QStringLiteral("Body")).get(), endnotes.get(), 0);
    pf::Ref<pf::MutableAttributedString> text = structurestest::paragraphText(QStringLiteral("See @@ and @ @X"))->mutableCopy();
    queriesFillSlots(text.get(), {link, endnote, queriesCitation(QStringLiteral("Jones #2")), queriesIndexMark(QStringLiteral("r"))});
    // Looked up after the slots are filled, because the inserted runs change the offsets of all
    // that follows them.
    const uint64_t citationOffset = uint64_t(text->string().indexOf(u'X'));

    // The link shows its display text, the endnote its number between asterisks, the citation its
    // temporary text in braces, and the index mark nothing. The note's body then follows on a line
    // of its own after the same number.
    EXPECT_EQ(extractPreTextAtOffsetVariableProviderAutotitleConfigurationNoteStreamContainertReferenceResolverExpandStoryPointsInline(
                  text.get(), citationOffset, nullptr, nullptr, streams.get(), nullptr, false),
              QStringLiteral("See the site**1** and {Jones #2} \n**1**Body\n"));
    EXPECT_EQ(extractPreTextAtOffsetVariableProviderAutotitleConfigurationNoteStreamContainertReferenceResolverExpandStoryPointsInline(
                  text.get(), citationOffset, nullptr, nullptr, nullptr, nullptr, false),
              QStringLiteral("See the site and {Jones #2} "))
        << "without a note stream container notes are left out";
}

// ---- bibliography settings, outline, thumbnail ----

TEST_F(DocumentQueriesTest, BibliographySettingsTravelAsOneObjectAndUndoStepByStep)
{
    auto model = newModel();
    // Kept for the comparisons after the undo; it has to go on showing the old settings while the
    // model takes the new ones.
    const pf::Ref<VXBibliographyConfiguration> before = model->bibliographyConfiguration();
    auto wanted = VXBibliographyConfiguration::create();
    wanted->setFormatName(QStringLiteral("Author-Date"));
    // Set to the opposite of the current value, so the change is real whatever the model starts
    // with.
    wanted->setShouldGenerateBibliography(!before->shouldGenerateBibliography());
    wanted->setMultibibOn(true);
    wanted->setMultibibContinuous(false);
    wanted->setMultibibAddMasterBib(true);
    wanted->setFormatIsNumbered(true);
    model->setBibliographyConfiguration(wanted.get());

    pf::Ref<VXBibliographyConfiguration> got = model->bibliographyConfiguration();
    // The model answers with an object of its own, so changing the one passed in afterwards is no
    // way to change the settings.
    EXPECT_NE(got.get(), wanted.get());
    EXPECT_EQ(got->formatName(), QStringLiteral("Author-Date"));
    EXPECT_NE(got->shouldGenerateBibliography(), before->shouldGenerateBibliography());
    EXPECT_TRUE(got->multibibOn());
    EXPECT_FALSE(got->multibibContinuous());
    EXPECT_TRUE(got->multibibAddMasterBib());
    EXPECT_TRUE(got->formatIsNumbered());

    // However many steps setting the object took, undoing them all must bring the old values back.
    undoAll(model.get());
    got = model->bibliographyConfiguration();
    EXPECT_EQ(got->formatName(), before->formatName());
    EXPECT_EQ(got->shouldGenerateBibliography(), before->shouldGenerateBibliography());
    EXPECT_EQ(got->multibibOn(), before->multibibOn());
    EXPECT_EQ(got->multibibAddMasterBib(), before->multibibAddMasterBib());
    EXPECT_EQ(got->formatIsNumbered(), before->formatIsNumbered());
}

TEST_F(DocumentQueriesTest, OutlineCaptionsComeFromTheAutotitleMapWithTheModelProvidingVariables)
{
    auto model = newModel();
    model->flowText(nullptr);
    // The cast also proves that the map came from QueriesTestLayout; with another map type it
    // gives null and the test stops before using it.
    auto* map = dynamic_cast<QueriesTestAutotitleMap*>(model->autotitleMap());
    ASSERT_NE(map, nullptr);
    // The index 3 reaches the map unchanged as its location, which the caption shows.
    EXPECT_EQ(model->outlineCaptionForAutotitleMapIndex(3), QStringLiteral("Heading 3"));
    // The cast takes the model to the base class the map recorded, so both sides are compared as
    // the same pointer type.
    EXPECT_EQ(map->lastVariableProvider, static_cast<VXTextVariableProvider*>(model.get()));
}

TEST_F(DocumentQueriesTest, TheThumbnailComesOnlyFromTheDocumentsRenderer)
{
    // Made while no renderer is in service, so even after a flow it has nothing to draw a
    // thumbnail with.
    auto model = newModel();
    model->flowText(nullptr);
    EXPECT_FALSE(model->generate1024x1024Thumbnail());

    // Records who asked and for what size, and returns a placeholder image, since the test only
    // needs a result that is not null.
    struct Renderer : VXPageThumbnailRenderer {
        pf::Ref<VXImage> thumbnailOfFirstPageFittingSide(VXTarsinDocumentModel* model, int side) const override
        {
            asked = model;
            askedSide = side;
            return pf::Ref<VXImage>(VXMissingImage::missingImage());
        }
        mutable VXTarsinDocumentModel* asked = nullptr;
        mutable int askedSide = 0;
    } renderer;
    // A model keeps the services it was made with: one made where the
    // renderer serves gets a thumbnail, the older one still none.
    VXServiceScope<VXPageThumbnailRenderer> rendererScope(&renderer);
    auto served = newModel();
    served->flowText(nullptr);
    EXPECT_TRUE(served->generate1024x1024Thumbnail());
    EXPECT_EQ(renderer.asked, served.get());
    EXPECT_EQ(renderer.askedSide, 1024);
    // Cleared so that the last check can tell whether the older model reached the renderer after
    // all.
    renderer.asked = nullptr;
    EXPECT_FALSE(model->generate1024x1024Thumbnail());
    EXPECT_EQ(renderer.asked, nullptr);
}
