// The paragraph, character, list and table styles surfaces over the
// sample's pane, through the style managers the editors report to: the
// caret's (the selected table's) styles are checked in the list, a style
// applied from the list reaches the selection as one undo step of the
// document, and undoing it moves the check back.

#include "window/styles/VXNewCharacterStyleManager.h"
#include "window/styles/VXNewListStyleManager.h"
#include "window/styles/VXNewParagraphStyleManager.h"
#include "window/styles/VXTableStyleManager.h"
#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "palettes/styles/VXCharacterStylePalette.h"
#include "palettes/styles/VXListStylePalette.h"
#include "palettes/styles/VXParagraphStylePalette.h"
#include "palettes/styles/VXTableStylePalette.h"

#include "document/package/VXDocumentPackage.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "table-editing/editor/VXTableEditorImp.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableRowGroup.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/typing/VXTextEditor.h"
#include "libraries/languages/VXTextLanguageManagerImp.h"
#include "foundation/undo/VXUndoManager.h"
#include "libraries/stylesets/VXStyleSetManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/AttributedString.h"
#include "pf/Null.h"
#include "window/aspect/VXDocumentAspect.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using doctest::PaneWindowFixture;

class StyleManagersProvider : public VXEditUIProvider {
public:
    VXCharacterAttributesUI* characterAttributesUI() override { return nullptr; }
    VXCharacterStyleUI* characterStyleUI() override { return &characters; }
    VXTextLanguageUI* textLanguageUI() override { return nullptr; }
    VXMarkerAttributesUI* markerAttributesUI() override { return nullptr; }
    VXParagraphStyleUI* paragraphStylesUI() override { return &paragraphs; }
    VXListStyleUI* listStylesUI() override { return &lists; }
    VXTableStyleUI* tableStylesUI() override { return &tables; }

    VXNewCharacterStyleManager characters;
    VXNewParagraphStyleManager paragraphs;
    VXNewListStyleManager lists;
    VXTableStyleManager tables;
};

class StylePalettePane : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        // The language pop-up reads the run's language library, made here
        // before this test's data folder takes over for the style sets. It
        // is the shared manager only while this test runs: the program's
        // other tests choose their languages from the plain one.
        VXTextLanguageManagerImp* languages = VXTextLanguageManagerImp::installShared();
        languages->assetAccessor();
        VXTextLanguageManager::setSharedManager(pf::Ref<VXTextLanguageManager>(languages));
        home_.emplace("XDG_DATA_HOME", data_.path());
        VXStyleSetManager::sharedManager();
        VXEditUIProvider::setApplicationProvider(&provider_);
        for (VXStylePalette* palette : palettes()) {
            palette->palette_surface();
            palette->setActivated(true);
        }
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        ASSERT_TRUE(document);
        fixture_ = std::make_unique<PaneWindowFixture>(document);
        fixture_->pane(0).setIsFocused(true);
    }
    void TearDown() override
    {
        fixture_.reset();
        VXEditUIProvider::setApplicationProvider(nullptr);
        for (VXStylePalette* palette : palettes()) {
            palette->styleList()->setSelectedRow(-1);
            palette->setActivated(false);
        }
        home_.reset();
        VXTextLanguageManager::setSharedManager(nullptr);
    }
    static std::vector<VXStylePalette*> palettes()
    {
        return {&VXParagraphStylePalette::sharedPalette(), &VXCharacterStylePalette::sharedPalette(),
                &VXListStylePalette::sharedPalette(), &VXTableStylePalette::sharedPalette()};
    }
    VXTarsinDocumentModel* model() const { return fixture_->model(); }
    pf::Object* styleAt(uint64_t offset, const QString& key) const
    {
        return model()->mainTextString()->attributesAtIndex(offset, nullptr)->objectForKey(key);
    }
    // The first row of the list that holds a style other than the one given.
    static int64_t rowOfAnotherStyle(VXStylePalette& palette, const pf::Object* style)
    {
        for (int64_t row = 0; row < int64_t(palette.rowCount()); ++row) {
            pf::Object* candidate = palette.styleForRow(row);
            if (candidate && !pf::isNull(candidate) && candidate != style &&
                palette.tableViewCanSelectRow(*palette.styleList(), row))
                return row;
        }
        return -1;
    }
    // Applies another style from the list to the selection (a caret in a
    // paragraph, or a word), then undoes it.
    void applyAndUndo(VXStylePalette& palette, const QString& key, uint64_t length, bool marksFollow)
    {
        const uint64_t caret = uint64_t(model()->mainTextString()->string().indexOf(QStringLiteral("This page is written")));
        fixture_->pane(0).currentTextEditor()->setSelectedRange(pf::makeRange(caret, length));
        pf::Ref<pf::Object> before(styleAt(caret, key));
        ASSERT_TRUE(before);
        // A second style of the kind in the document's set, copied from the
        // caret's; the set's notice puts it in the list.
        pf::Ref<VXStyle> added = static_cast<VXStyle*>(before.get())->copyStyle(true);
        added->setStyleName(QStringLiteral("Added from the test"));
        VXStyleSet* set = model()->styleEnvironment()->styleSet();
        set->startModification();
        set->styleArrayForStyle(added.get())->addStyle(added.get());
        set->endModification();
        ASSERT_GE(palette.rowForStyle(before.get()), 0);
        EXPECT_EQ(palette.cellStateForRowTableView(palette.rowForStyle(before.get()), *palette.styleList()), 1);

        const int64_t row = rowOfAnotherStyle(palette, before.get());
        ASSERT_GE(row, 0);
        pf::Ref<pf::Object> chosen(palette.styleForRow(row));
        EXPECT_EQ(chosen.get(), added.get());
        palette.styleList()->setSelectedRow(row);
        palette.applyStyleAction();
        EXPECT_EQ(styleAt(caret, key), chosen.get());
        EXPECT_TRUE(fixture_->document()->isDocumentEdited());
        // The editors tell the managers of their selection once the change is laid out.
        relayout();
        if (marksFollow)
            EXPECT_TRUE(checkedSoon(palette, row));

        ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
        EXPECT_EQ(styleAt(caret, key), before.get());
        EXPECT_FALSE(fixture_->document()->isDocumentEdited());
        relayout();
        if (marksFollow)
            EXPECT_TRUE(checkedSoon(palette, palette.rowForStyle(before.get())));
    }
    void relayout()
    {
        model()->flowTextAndUpdateXrefs();
        fixture_->window().textWasRendered();
    }
    static bool checkedSoon(VXStylePalette& palette, int64_t row)
    {
        for (int turn = 0; turn < 100 && palette.cellStateForRowTableView(row, *palette.styleList()) != 1; ++turn)
            uitest::settle();
        return palette.cellStateForRowTableView(row, *palette.styleList()) == 1;
    }

    QTemporaryDir data_;
    std::optional<pftest::ScopedEnvironment> home_;
    StyleManagersProvider provider_;
    std::unique_ptr<PaneWindowFixture> fixture_;
};

TEST_F(StylePalettePane, AParagraphStyleFromTheListIsOneUndoStep)
{
    applyAndUndo(VXParagraphStylePalette::sharedPalette(), xml_paragraph_style, 0, true);
}

TEST_F(StylePalettePane, ACharacterStyleFromTheListIsOneUndoStep)
{
    applyAndUndo(VXCharacterStylePalette::sharedPalette(), kCharacterStyleKey, 4, true);
}

TEST_F(StylePalettePane, TheListStylesFollowTheFocusedEditorUntilItResigns)
{
    VXListStylePalette& palette = VXListStylePalette::sharedPalette();
    ASSERT_TRUE(provider_.lists.frontClient());
    EXPECT_EQ(palette.frontClient(), provider_.lists.frontClient());
    EXPECT_TRUE(palette.styleList()->isEnabled());
    EXPECT_EQ(palette.rowCount(), model()->styleEnvironment()->styleSet()->listStylesArray()->count());
    provider_.lists.resignFrontListStyleUIClient(provider_.lists.frontClient());
    EXPECT_FALSE(palette.frontClient());
    EXPECT_FALSE(palette.styleList()->isEnabled());
}

// The first table of the main text: its first offset, none without one.
uint64_t stpFirstTableOffset(const pf::AttributedString* text)
{
    for (uint64_t i = 0; i < text->length(); ++i)
        if (text->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr))
            return i;
    return pf::NotFound;
}

VXTableStyle* stpTableStyleAt(VXTarsinDocumentModel* model, uint64_t offset)
{
    const VXTableRowGroupArray groups = VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(model->mainTextString(), offset);
    return groups.empty() || !groups[0]->tableDefinition() ? nullptr : groups[0]->tableDefinition()->tableStyle();
}

TEST_F(StylePalettePane, ATableStyleFromTheListIsOneUndoStepAndIsSaved)
{
    const uint64_t tableAt = stpFirstTableOffset(model()->mainTextString());
    ASSERT_NE(tableAt, pf::NotFound);
    pf::Ref<VXTableStyle> before(stpTableStyleAt(model(), tableAt));
    ASSERT_TRUE(before);
    // A second table style in the document's set, before the table is
    // selected: the set's change has the document set its texts again.
    pf::Ref<VXStyle> added = before->copyStyle(true);
    added->setStyleName(QStringLiteral("Added from the test"));
    VXStyleSet* set = model()->styleEnvironment()->styleSet();
    set->startModification();
    set->tableStylesArray()->addStyle(added.get());
    set->endModification();

    VXMultipartEditor* editor = fixture_->pane(0).multipartEditor();
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableInline(tableAt, 0), 1))
            .get(),
        1));
    ASSERT_EQ(editor->currentTableEditor(), editor->tableEditor());
    auto* tableEditor = static_cast<VXTableEditorImp*>(editor->tableEditor());
    // As the pane focuses the editor it switched to while it has the keyboard.
    tableEditor->setIsFocused(true);
    // The focused table editor is the palette's client, its table's style checked.
    VXTableStylePalette& palette = VXTableStylePalette::sharedPalette();
    ASSERT_EQ(provider_.tables.frontClient(), static_cast<VXTableStyleUIClient*>(tableEditor));
    EXPECT_TRUE(palette.styleList()->isEnabled());
    ASSERT_GE(palette.rowForStyle(before.get()), 0);
    EXPECT_EQ(palette.cellStateForRowTableView(palette.rowForStyle(before.get()), *palette.styleList()), 1);
    const int64_t row = palette.rowForStyle(added.get());
    ASSERT_GE(row, 0);

    palette.styleList()->setSelectedRow(row);
    palette.applyStyleAction();
    EXPECT_EQ(stpTableStyleAt(model(), tableAt), added.get());
    EXPECT_TRUE(fixture_->document()->isDocumentEdited());
    // Written out and read back, the table has the style.
    const QString path = data_.filePath(QStringLiteral("saved.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXWriteDocumentPackageToPath(model()->documentDictionaryClearTemplateInfo(nullptr, false).get(), path, false,
                                             &error));
    pf::Ref<VXTarsinDocument> reopened = open(path);
    ASSERT_TRUE(reopened && reopened->documentModel());
    VXTableStyle* saved = stpTableStyleAt(reopened->documentModel(), tableAt);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->styleName(), QStringLiteral("Added from the test"));
    relayout();
    EXPECT_TRUE(checkedSoon(palette, row));

    // New makes a copy of the table's style that joins the set and the
    // table, and is the row selected. (The step of the apply is closed, as
    // the event loop closes it between two clicks.)
    model()->undoManager()->closeAllOpenGroups();
    palette.createNewStyleAction();
    VXTableStyle* made = stpTableStyleAt(model(), tableAt);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->styleName(), QStringLiteral("Added from the test copy"));
    EXPECT_TRUE(set->tableStylesArray()->containsStyle(made));
    EXPECT_EQ(palette.styleForRow(palette.styleList()->selectedRow()), made);
    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(stpTableStyleAt(model(), tableAt), added.get());
    EXPECT_FALSE(set->tableStylesArray()->containsStyle(made));

    // Back in the text, the table editor has resigned.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                    VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0))
            .get(),
        1));
    EXPECT_FALSE(provider_.tables.frontClient());
    EXPECT_FALSE(palette.styleList()->isEnabled());

    // One step takes the whole change back.
    ASSERT_TRUE(fixture_->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(stpTableStyleAt(model(), tableAt), before.get());
    EXPECT_FALSE(fixture_->document()->isDocumentEdited());
}

} // namespace
