// The paragraph, character and list styles surfaces over the sample's pane,
// through the style managers the editors report to: the caret's styles
// are checked in the list, a style applied from the list reaches the
// selection as one undo step of the document, and undoing it moves the
// check back.

#include "window/styles/VXNewCharacterStyleManager.h"
#include "window/styles/VXNewListStyleManager.h"
#include "window/styles/VXNewParagraphStyleManager.h"
#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "ui/palettes/styles/VXCharacterStylePalette.h"
#include "ui/palettes/styles/VXListStylePalette.h"
#include "ui/palettes/styles/VXParagraphStylePalette.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "editing/text/typing/VXTextEditor.h"
#include "libraries/languages/VXTextLanguageManagerImp.h"
#include "libraries/stylesets/VXStyleSetManager.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/attributes/styles/VXStyle.h"
#include "model/attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "model/attributes/styles/set/VXStyleSet.h"
#include "model/attributes/styles/set/VXStyleSetStyleArray.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/testing/UiTestApplication.h"

#include "pf/AttributedString.h"
#include "pf/Null.h"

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

    VXNewCharacterStyleManager characters;
    VXNewParagraphStyleManager paragraphs;
    VXNewListStyleManager lists;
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
                &VXListStylePalette::sharedPalette()};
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
    // The character side tells its managers of a change of the text's styles
    // only when the selection moves, so the marks are not looked at here.
    applyAndUndo(VXCharacterStylePalette::sharedPalette(), kCharacterStyleKey, 4, false);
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

} // namespace
