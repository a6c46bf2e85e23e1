// The styles surfaces over clients that keep a selection of styles and a
// document's own styles as an editor does: what the character list shows
// and marks, what each button and menu item sends to the client or does to
// the style set (deleting asks first), how a palette without a client or
// without styles looks, then one table of what the paragraph, list,
// section, page and table surfaces do differently, and the list surface's
// level and start-number controls.

#include "palettes/styles/VXCharacterStylePalette.h"
#include "palettes/styles/VXListStylePalette.h"
#include "palettes/styles/VXPageStylePalette.h"
#include "palettes/styles/VXParagraphStylePalette.h"
#include "palettes/styles/VXSectionStylePalette.h"
#include "palettes/styles/VXTableStylePalette.h"

#include "palettes/character/VXCharacterStylePopups.h"
#include "palettes/character/VXCharacterTPalette.h"
#include "palettes/paragraph/VXParagraphTPalette.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXSquareButton.h"
#include "palettes/character/VXTextLanuagePopup.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/strings/VXStringAdditions.h"
#include "libraries/languages/VXTextLanguageManagerImp.h"
#include "libraries/stylesets/VXStyleSetManager.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"

#include "pf/Null.h"
#include "pf/String.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Menu.h"
#include "pf/ui/TextField.h"
#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The document's styles that its set lacks, as an editor computes them.
pf::Ref<pf::Array> notInSet(const std::vector<pf::Ref<VXStyle>>& used, VXStyleSet* set)
{
    auto result = pf::MutableArray::create();
    // Each style is looked up in the set's array for its own kind, so one function serves all the
    // kinds. With Body, Imported and Pasted in use and only Body in the set, the result is
    // Imported and Pasted, in that order.
    for (const auto& style : used)
        if (!set->styleArrayForStyle(style.get())->containsStyle(style.get()))
            result->addObject(style);
    return pf::Array::withVector(result->objects());
}

// An element may also be the null object, which stands for unstyled text in a selection.
pf::Ref<pf::Array> arrayOf(std::initializer_list<pf::Object*> objects)
{
    auto result = pf::MutableArray::create();
    for (pf::Object* object : objects)
        result->addObject(pf::Ref<pf::Object>(object));
    return pf::Array::withVector(result->objects());
}

// What every fake client keeps: the document's set, its own styles, and
// the selection's styles with their overrides.
struct FakeDocument {
    pf::Ref<VXStyleSet> set;
    pf::Ref<VXDocumentStyleEnvironment> environment;
    // Styles of the set may be listed here too. The clients filter them out through notInSet at
    // each call, so a change here is in the next answer without any further step.
    std::vector<pf::Ref<VXStyle>> documentStyles;
    pf::Ref<pf::Array> selected = pf::Array::create();
    pf::Ref<pf::Array> overridden = pf::Array::create();
    pf::Ref<pf::Array> variations = pf::Array::create();
    // The clients append here whatever the palette sends, the null object included, so the size is
    // also the number of applications.
    std::vector<pf::Ref<pf::Object>> applied;
    // Runs parallel to applied for the character and paragraph clients. The list, section, page
    // and table calls carry no such flag and leave it alone.
    std::vector<bool> appliedSmartly;
    int saves = 0;
    int lockedAlerts = 0;
    std::vector<pf::Ref<VXStyle>> createdFrom;   // the style passed, none for nil
    // What New from the selection makes: added to the set, as an editor does.
    pf::Ref<VXStyle> toCreate;

    // The overridden styles are a second array beside the selection, not a flag on the style. A
    // caller that has no use for them may pass null.
    pf::Ref<pf::Array> selection(pf::Ref<pf::Array>* outOverridden) const
    {
        if (outOverridden)
            *outOverridden = overridden;
        return selected;
    }
    pf::Ref<VXStyle> create(VXStyle* from)
    {
        // Recorded before anything can fail, so the size of createdFrom counts the requests,
        // including those that make no style.
        createdFrom.push_back(pf::Ref<VXStyle>(from));
        // With nothing to create the client answers null, which a test uses when it only wants to
        // know that the client was asked.
        if (!toCreate)
            return nullptr;
        // The new style is in the set before create returns, so the palette can find its row and
        // select it. The start and end calls bracket the change to the set.
        set->startModification();
        set->styleArrayForStyle(toCreate.get())->addStyle(toCreate.get());
        set->endModification();
        return toCreate;
    }
};

class FakeCharacterClient : public VXCharacterStyleUIClient, public VXTextLanguageUIClient {
public:
    explicit FakeCharacterClient(FakeDocument& document) : doc(document) {}
    VXDocumentStyleEnvironment* styleEnvironment() override { return doc.environment.get(); }
    pf::Ref<pf::Array> getPrivateCharacterStyles() override { return notInSet(doc.documentStyles, doc.set.get()); }
    // Both out-parameters are optional. The variations are handed over here and the overridden
    // styles by FakeDocument, so a null for one does not affect the other.
    pf::Ref<pf::Array> getSelectedCharacterStylesVariations(pf::Ref<pf::Array>* overridden,
                                                            pf::Ref<pf::Array>* variations) override
    {
        if (variations)
            *variations = doc.variations;
        return doc.selection(overridden);
    }
    bool hasCharacterStyles() override { return hasStyles; }
    bool canEditCharacterStyles() override { return canEdit; }
    bool canHaveNullCharacterStyle() override { return canHaveNull; }
    bool nullStyleMeansNoVariation() override { return nullMeansNoVariation; }
    QString nullCharacterStyleName() override { return QStringLiteral("<no character style>"); }
    // The parameter is a plain object because the no-style row sends the null object, which is not
    // a character style.
    void setCurrentCharacterStyleSmart(pf::Object* style, bool smart) override
    {
        doc.applied.push_back(pf::Ref<pf::Object>(style));
        doc.appliedSmartly.push_back(smart);
    }
    void setCurrentCharacterStyleVariation(pf::Object* variation) override { variationsSet.push_back(pf::Ref<pf::Object>(variation)); }
    QString getSaveCharacterStyleChangesStyleName() override { return QString(); }
    void saveCharacterStyleChanges(const QString&) override { ++doc.saves; }
    pf::Ref<VXCharacterStyle> createNewCharacterStyle(const QString&) override
    {
        // The Ref returned by create lives to the end of this statement, so the new Ref takes hold
        // of the style before the first lets go. A style of another kind would fail the cast and
        // come out as null.
        return pf::Ref<VXCharacterStyle>(dynamic_cast<VXCharacterStyle*>(doc.create(nullptr).get()));
    }
    bool editingEnabled() override { return true; }
    void showLockedStyleSetAlert() override { ++doc.lockedAlerts; }
    bool isBlocker() override { return blocker; }
    bool canEditTextLanguage() override { return true; }
    pf::Ref<pf::Object> currentTextLanguage() override { return language; }
    void setCurrentTextLanguage(pf::Object* chosen) override { languagesSet.push_back(pf::Ref<pf::Object>(chosen)); }

    // A reference to the fixture's document, which has to outlive the client. It does, since doc
    // is a member of the base fixture and is built before and destroyed after the derived
    // fixture's members.
    FakeDocument& doc;
    bool hasStyles = true;
    bool canEdit = true;
    bool canHaveNull = true;
    bool nullMeansNoVariation = false;
    // When set, the palette treats this client as if there were none, although the manager still
    // returns it.
    bool blocker = false;
    pf::Ref<pf::Object> language;
    std::vector<pf::Ref<pf::Object>> variationsSet;
    std::vector<pf::Ref<pf::Object>> languagesSet;
};

// The other kinds' sides in one client, as the text editor's facets are.
class FakeKindsClient : public VXParagraphStyleUIClient,
                        public VXListStyleUIClient,
                        public VXListAttributesUIClient,
                        public VXSectionStyleUIClient,
                        public VXPageStyleUIClient,
                        public VXTableStyleUIClient {
public:
    explicit FakeKindsClient(FakeDocument& document) : doc(document) {}
    // One override answers for each of the base classes that declares this method, so all the
    // kinds look at the same environment and set.
    VXDocumentStyleEnvironment* styleEnvironment() override { return doc.environment.get(); }

    bool canHaveNullParagraphStyle() override { return true; }
    QString nullParagraphStyleName() override { return QStringLiteral("<no paragraph style>"); }
    pf::Ref<pf::Array> getSelectedParagraphStyles(pf::Ref<pf::Array>* overridden) override { return doc.selection(overridden); }
    pf::Ref<pf::Array> getPrivateParagraphStyles() override { return notInSet(doc.documentStyles, doc.set.get()); }
    QString getSaveParagraphStyleChangesStyleName() override { return QString(); }
    void saveParagraphStyleChanges(const QString&) override { ++doc.saves; }
    pf::Ref<VXParagraphStyle> createNewParagraphStyle(const QString&) override
    {
        return pf::Ref<VXParagraphStyle>(dynamic_cast<VXParagraphStyle*>(doc.create(nullptr).get()));
    }
    bool canEditParagraphStyles() override { return canEditParagraphs; }
    void setCurrentParagraphStyleSmartCharacterStyleApplication(pf::Object* style, bool smart) override
    {
        doc.applied.push_back(pf::Ref<pf::Object>(style));
        doc.appliedSmartly.push_back(smart);
    }
    void showLockedStyleSetAlert() override { ++doc.lockedAlerts; }

    pf::Ref<pf::Array> getSelectedListStyles(pf::Ref<pf::Array>* overridden) override { return doc.selection(overridden); }
    pf::Ref<pf::Array> getPrivateListStyles() override { return notInSet(doc.documentStyles, doc.set.get()); }
    // This kind, like section, page and table, takes a typed style and has no smart flag, so only
    // applied grows.
    void setCurrentListStyle(VXListStyle* style) override { doc.applied.push_back(pf::Ref<pf::Object>(style)); }
    QString getSaveListStyleChangesStyleName() override { return QString(); }
    void saveListStyleChanges(const QString&) override { ++doc.saves; }
    // The base style is passed on to create, where the paragraph, section and page versions pass
    // null. That difference is what lets a test read from createdFrom which style the palette
    // sent.
    pf::Ref<VXListStyle> createNewListStyleNewStyleName(VXListStyle* base, const QString&) override
    {
        return pf::Ref<VXListStyle>(dynamic_cast<VXListStyle*>(doc.create(base).get()));
    }

    // Reports no level attributes and leaves both out-parameters untouched. The start number and
    // the direction reach the palette through getStartAtIndex and getIsRTL instead.
    pf::Ref<VXListLevelAttributes> getCurrentListLevelAttributesAndStartAtIndexIsRTL(int64_t*, bool*) const override
    {
        return nullptr;
    }
    bool isStyleEditorWindow() const override { return false; }
    void setCurrentListLevelOverride(VXListLevelAttributesOverride*) override {}
    // The three level calls write their names into one list, so a test can check their order as
    // well as which was made.
    void incrementListLevel() override { levelCalls.push_back("increment"); }
    void decrementListLevel() override { levelCalls.push_back("decrement"); }
    void resetListLevelToLevelZero() override { levelCalls.push_back("reset"); }
    int64_t getStartAtIndex() const override { return startAt; }
    bool getIsRTL() const override { return rtl; }
    void setCurrentListStartAtIndex(int64_t index) override { startsSet.push_back(index); }

    pf::Ref<pf::Array> getSelectedSectionStyles(pf::Ref<pf::Array>* overridden) override { return doc.selection(overridden); }
    pf::Ref<pf::Array> getPrivateSectionStyles() override { return notInSet(doc.documentStyles, doc.set.get()); }
    void setCurrentSectionStyle(VXSectionStyle* style) override { doc.applied.push_back(pf::Ref<pf::Object>(style)); }
    QString getSaveSectionStyleChangesStyleName() override { return QString(); }
    void saveSectionStyleChanges(const QString&) override { ++doc.saves; }
    pf::Ref<VXSectionStyle> createNewSectionStyle(const QString&) override
    {
        return pf::Ref<VXSectionStyle>(dynamic_cast<VXSectionStyle*>(doc.create(nullptr).get()));
    }

    pf::Ref<pf::Array> getSelectedPageStyles(pf::Ref<pf::Array>* overridden) override { return doc.selection(overridden); }
    pf::Ref<pf::Array> getPrivatePageStyles() override { return notInSet(doc.documentStyles, doc.set.get()); }
    void setCurrentPageStyle(VXPageStyle* style) override { doc.applied.push_back(pf::Ref<pf::Object>(style)); }
    QString getSavePageStyleChangesStyleName() override { return QString(); }
    void savePageStyleChanges(const QString&) override { ++doc.saves; }
    pf::Ref<VXPageStyle> createNewPageStyle(const QString&) override
    {
        return pf::Ref<VXPageStyle>(dynamic_cast<VXPageStyle*>(doc.create(nullptr).get()));
    }

    pf::Ref<pf::Array> selectedTableStyles(pf::Ref<pf::Array>* overridden) override { return doc.selection(overridden); }
    pf::Ref<pf::Array> privateTableStyles() override { return notInSet(doc.documentStyles, doc.set.get()); }
    // Follows from the shared document: the selection counts as changed exactly when some style is
    // listed as overridden.
    bool hasTableStyleChanges() override { return doc.overridden->count() > 0; }
    void applyTableStyle(VXTableStyle* style) override { doc.applied.push_back(pf::Ref<pf::Object>(style)); }
    // The count after the increment becomes the answer, so the first save already returns 1, which
    // converts to true.
    bool saveTableStyleChanges() override { return ++doc.saves; }
    pf::Ref<VXTableStyle> createNewTableStyleWithSuggestedStyleOpenEditor(VXTableStyle* suggested, bool openEditor) override
    {
        // Kept apart from createdFrom, because only the table kind lets the palette say whether
        // the client should open an editor on the new style.
        tableEditorAsked.push_back(openEditor);
        return pf::Ref<VXTableStyle>(dynamic_cast<VXTableStyle*>(doc.create(suggested).get()));
    }

    FakeDocument& doc;
    bool canEditParagraphs = true;
    std::vector<bool> tableEditorAsked;
    // With -1 the start field shows 1 and cannot be edited; a number such as 5 is shown as it is
    // and can be.
    int64_t startAt = -1;
    bool rtl = false;
    std::vector<std::string> levelCalls;
    std::vector<int64_t> startsSet;
};

// A kind manager whose editor is the test's function.
template <class Client> class FakeKindManager : public VXStylePaletteKindManager<Client> {
public:
    // A test sets client to null to take the front client away while the manager stays installed.
    Client* paletteFrontClient() override { return client; }
    // The call is recorded before the editor function runs, so an edit that is cancelled can be
    // inspected too. Without an editor function the answer is false, which the palette takes as a
    // cancel.
    bool runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment*, const pf::Object* variation, bool createMode) override
    {
        edited.push_back(pf::Ref<VXStyle>(style));
        // The Ref needs a non-const pointer to hold the variation; nothing here changes the
        // object.
        editedVariations.push_back(pf::Ref<pf::Object>(const_cast<pf::Object*>(variation)));
        editedInCreateMode.push_back(createMode);
        return editor ? editor(style) : false;
    }
    Client* client = nullptr;
    std::function<bool(VXStyle*)> editor;
    // Holding references keeps a cancelled copy alive, so a test can still read its name and
    // identifier after the palette has dropped it.
    std::vector<pf::Ref<VXStyle>> edited;
    std::vector<pf::Ref<pf::Object>> editedVariations;
    std::vector<bool> editedInCreateMode;
};

pf::Ref<VXCharacterStyle> characterStyle(const QString& name)
{
    pf::Ref<VXCharacterStyle> style = VXCharacterStyle::initWithCharacterStyleName(name);
    // Every style starts with a shortcut so that the duplicating test can see the copy come out
    // without one.
    style->setShortcut(QStringLiteral("F5"));
    return style;
}

// The fixture every surface's tests start from: a data folder of the test's
// own (the style-set store and the language library read it), a set and a
// document, and alerts answered by the test.
class StylePaletteTest : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        // Apply reads whether Alt is held from the keyboard's last state: a
        // key pressed with Alt by an earlier test of the run is let go.
        QWindow keyboard;
        QTest::keyRelease(&keyboard, Qt::Key_Alt, Qt::NoModifier);
        VXRegisterCharacterFontConcrete();
        VXTarsinDocumentFormat::registerShared();
        // The language pop-up reads the run's language library, made here
        // before this test's data folder takes over for the style sets.
        VXTextLanguageManagerImp::installShared()->assetAccessor();
        dataHome_.emplace("XDG_DATA_HOME", dataFolder_.path());
        // The store relays the sets' notices of added and deleted styles.
        VXStyleSetManager::sharedManager();
        doc.set = VXStyleSet::initWithName(QStringLiteral("Test Set"));
        // Built over the same set object that the tests change, so a style added to doc.set is
        // what the palette reads through the client's environment.
        doc.environment = VXDocumentStyleEnvironment::initWithStyleSet(doc.set.get());
        // The responder takes the place of a person at the alert. It reads alertAnswer at the
        // moment the alert is shown, so a test can cancel once and confirm the next time.
        previousResponder_ = pf::ui::Alert::setResponder([this](const pf::ui::Alert& alert) {
            alerts.push_back(alert.messageText);
            return alertAnswer;
        });
    }
    void TearDown() override
    {
        // The responder captured this fixture, so the earlier one has to be back before the
        // fixture is destroyed.
        pf::ui::Alert::setResponder(previousResponder_);
        // Ends the environment setting while its folder still exists; dataFolder_ is removed only
        // when the fixture is destroyed.
        dataHome_.reset();
    }

    // Reads the rows through the methods the table view itself calls, so signs such as the diamond
    // and the plus are part of what is compared.
    static std::vector<QString> titles(VXStylePalette& palette)
    {
        std::vector<QString> result;
        for (uint64_t row = 0; row < palette.rowCount(); ++row)
            result.push_back(palette.stringForRowTableView(int64_t(row), *palette.styleList()));
        return result;
    }
    // A mark is 1 when the whole selection has the row's style, -1 when only part of it has, and 0
    // when none does.
    static std::vector<int> marks(VXStylePalette& palette)
    {
        std::vector<int> result;
        for (uint64_t row = 0; row < palette.rowCount(); ++row)
            result.push_back(palette.cellStateForRowTableView(int64_t(row), *palette.styleList()));
        return result;
    }
    // Enabled buttons in the order edit, apply, delete, new, save.
    static std::vector<bool> buttons(VXStylePalette& palette)
    {
        return {palette.editStyleButton()->isEnabled(), palette.applyStyleButton()->isEnabled(),
                palette.deleteStyleButton()->isEnabled(), palette.createNewStyleButton()->isEnabled(),
                palette.saveChangesToStyleButton()->isEnabled()};
    }
    // Row -1 clears the selection, which the TearDown functions use.
    static void selectRow(VXStylePalette& palette, int64_t row) { palette.styleList()->setSelectedRow(row); }
    // A separator appears as "-" in the result, and a row for which the palette returns no menu
    // gives an empty list.
    static std::vector<QString> menuTitles(VXStylePalette& palette, int64_t row)
    {
        std::vector<QString> result;
        std::unique_ptr<pf::ui::Menu> menu = palette.tableViewMenuForRow(*palette.styleList(), row);
        if (menu)
            for (const auto& item : menu->items())
                result.push_back(item->isSeparator ? QStringLiteral("-") : item->title);
        return result;
    }

    QTemporaryDir dataFolder_;
    std::optional<pftest::ScopedEnvironment> dataHome_;
    FakeDocument doc;
    std::vector<QString> alerts;
    // The answer is the index of the button. Cancelling by default means a test deletes a style
    // only after it has set this to 0.
    int alertAnswer = 1;   // "Cancel"
    pf::ui::Alert::Responder previousResponder_;
};

class CharacterStylePalette : public StylePaletteTest {
protected:
    void SetUp() override
    {
        StylePaletteTest::SetUp();
        // These give the row numbers used throughout: 0 is no style, 1 a separator, 2 to 4 are
        // Body, Emphasis and Strong, 5 is a separator, 6 and 7 are Imported and Pasted.
        for (const char* name : {"Body", "Emphasis", "Strong"}) {
            pf::Ref<VXCharacterStyle> style = characterStyle(QString::fromLatin1(name));
            doc.set->characterStylesArray()->addStyle(style.get());
            global.push_back(style);
        }
        for (const char* name : {"Imported", "Pasted"})
            local.push_back(characterStyle(QString::fromLatin1(name)));
        // Body belongs to the set and is also used by the document, so the list must show it once,
        // among the set's styles.
        doc.documentStyles = {global[0], local[0], local[1]};
        manager.client = &client;
        // The palette is shared by all tests of the run, so it is tied to this test's manager
        // before it is activated. An inactive palette has no rows.
        palette().setKindManager(&manager);
        palette().palette_surface();
        palette().setActivated(true);
    }
    void TearDown() override
    {
        // The row selection lives in the shared palette, and a row left selected would change
        // which buttons the next test finds enabled.
        palette().styleList()->setSelectedRow(-1);
        palette().setActivated(false);
        // Covers a test that stops while the palette is disabled, which would otherwise leave it
        // off for the tests after it.
        palette().setPaletteEnabled(true);
        // The manager is a member of this fixture, so the shared palette must let go of it before
        // the fixture is destroyed.
        palette().setKindManager(nullptr);
        StylePaletteTest::TearDown();
    }
    static VXCharacterStylePalette& palette() { return VXCharacterStylePalette::sharedPalette(); }
    void selectInText(std::initializer_list<pf::Object*> styles, std::initializer_list<pf::Object*> overridden = {})
    {
        doc.selected = arrayOf(styles);
        doc.overridden = arrayOf(overridden);
        // False says that the document's own styles are unchanged: the marks and plus signs are
        // brought up to date while the list of local styles stays as it was.
        palette().adjustStyleList(false);
    }

    FakeCharacterClient client{doc};
    FakeKindManager<VXCharacterStyleUIClient> manager;
    std::vector<pf::Ref<VXCharacterStyle>> global;
    std::vector<pf::Ref<VXCharacterStyle>> local;
};

TEST_F(CharacterStylePalette, ListsTheSetsStylesThenTheDocumentsOwnAndMarksTheSelection)
{
    const QString diamond = blackDiamondString() + QLatin1Char(' ');
    // A single style that is both selected and overridden shows mark 1 and a plus after its name.
    // The empty titles in rows 1 and 5 are the two separators.
    selectInText({global[1].get()}, {global[1].get()});
    EXPECT_EQ(titles(palette()), (std::vector<QString>{"<no character style>", "", "Body", "Emphasis+", "Strong", "",
                                                       diamond + "Imported", diamond + "Pasted"}));
    EXPECT_EQ(marks(palette()), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0}));

    // A selection across a set style, a local one and unstyled text: each
    // shows the mixed mark; an overridden local style has both signs.
    selectInText({global[0].get(), local[0].get(), pf::Null::null()}, {local[0].get()});
    // The selection has three members: no style in row 0, Body in row 2 and Imported in row 6.
    // None covers the whole text, so each shows -1 instead of 1.
    EXPECT_EQ(marks(palette()), (std::vector<int>{-1, 0, -1, 0, 0, 0, -1, 0}));
    EXPECT_EQ(titles(palette())[6], diamond + "Imported+");

    // Separators cannot be selected, nor a style named "-", which shows
    // empty so that people can make separators of their own.
    pf::Ref<VXCharacterStyle> dash = characterStyle(QStringLiteral("-"));
    doc.set->characterStylesArray()->addStyle(dash.get());
    // Body is in the set, so no local styles remain and the second separator goes with them. The
    // no-style row, one separator and four set styles make 6 rows, with the new style in row 5.
    doc.documentStyles = {global[0]};
    palette().rebuildStyleList();
    ASSERT_EQ(palette().rowCount(), 6u);
    EXPECT_EQ(palette().stringForRowTableView(5, *palette().styleList()), QString());
    for (int64_t row : {1, 5})
        EXPECT_FALSE(palette().tableViewCanSelectRow(*palette().styleList(), row)) << row;
    for (int64_t row : {0, 2})
        EXPECT_TRUE(palette().tableViewCanSelectRow(*palette().styleList(), row)) << row;
    // Two rows come before the set's styles and Strong has index 2, hence row 4. The null object
    // maps to the no-style row, and a style no longer listed gives -1.
    EXPECT_EQ(palette().rowForStyle(global[2].get()), 4);
    EXPECT_EQ(palette().rowForStyle(pf::Null::null()), 0);
    EXPECT_EQ(palette().rowForStyle(local[0].get()), -1);
}

TEST_F(CharacterStylePalette, WithoutAClientOrWithoutStylesNothingCanBeDone)
{
    pf::Ref<VXCharacterStyle> fallback = characterStyle(QStringLiteral("Default set style"));
    VXStyleSet* defaultSet = VXStyleSetManager::sharedManager()->getDefaultStyleSet();
    ASSERT_TRUE(defaultSet);
    // Taken from the set itself, because the number of styles in the default set is not for this
    // test to fix.
    const uint64_t defaultCount = defaultSet->characterStylesArray()->count();

    // The two ways to be without a client must look the same: the manager returns null, or it
    // returns a client that declares itself a blocker.
    for (bool blocker : {false, true}) {
        client.blocker = blocker;
        manager.client = blocker ? &client : nullptr;
        palette().rebuildStyleList();
        // The default set's styles, no local ones, no no-style rows.
        EXPECT_EQ(palette().rowCount(), defaultCount) << blocker;
        EXPECT_FALSE(palette().styleList()->isEnabled());
        EXPECT_EQ(buttons(palette()), std::vector<bool>(5, false));
        EXPECT_FALSE(palette().styleVariationPopup()->isEnabled());
        // The variations are compared by address: asking for the same value gives the same object,
        // so no comparison of contents is needed.
        EXPECT_EQ(palette().styleVariationPopup()->characterStyleVariation(),
                  VXCharacterStyleVariation::characterStyleVariationWithValue(0));
        EXPECT_FALSE(palette().languagePopup()->isEnabled());
        EXPECT_EQ(palette().languagePopup()->textLanguage(), VXTextLanguage::noneLanguage());
        selectRow(palette(), 0);
        // The actions are called directly, past the disabled buttons, because they have to check
        // for a client themselves.
        palette().applyStyleAction();
        palette().createNewStyleAction();
        EXPECT_TRUE(doc.applied.empty());
        EXPECT_TRUE(doc.createdFrom.empty());
    }

    client.blocker = false;
    // A client without character styles is not the same as no client: the list is empty and does
    // not fall back to the default set.
    client.hasStyles = false;
    manager.client = &client;
    palette().rebuildStyleList();
    EXPECT_EQ(palette().rowCount(), 0u);
    EXPECT_EQ(buttons(palette()), std::vector<bool>(5, false));

    // Not activated: no rows, and the actions do nothing.
    client.hasStyles = true;
    // The client could do everything again at this point, so the missing rows and the ignored
    // action come from the activation alone.
    palette().setActivated(false);
    EXPECT_EQ(palette().rowCount(), 0u);
    palette().createNewStyleAction();
    EXPECT_TRUE(doc.createdFrom.empty());
}

TEST_F(CharacterStylePalette, ButtonsAndMenuItemsFollowTheRowAndTheSelection)
{
    selectInText({global[1].get()}, {global[1].get()});
    // With no row selected there is nothing to edit, apply, delete or save into, yet New works
    // because it can start from the selection.
    EXPECT_EQ(buttons(palette()), (std::vector<bool>{false, false, false, true, false}));
    selectRow(palette(), 3);   // Emphasis, overridden and alone
    // Saving needs three things together: the row's style is in the selection, it is the only one
    // there, and it is overridden. The steps below take these away in turn.
    EXPECT_EQ(buttons(palette()), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(menuTitles(palette(), 3), (std::vector<QString>{"Apply \"Emphasis\"", "-", "Edit \"Emphasis\"",
                                                             "Save Changes to \"Emphasis\"", "Duplicate \"Emphasis\"",
                                                             "-", "Delete \"Emphasis\" from Style Set"}));
    palette().saveChangesToStyleAction();
    EXPECT_EQ(doc.saves, 1);

    selectRow(palette(), 2);   // Body: not in the selection
    EXPECT_EQ(buttons(palette()), (std::vector<bool>{true, true, true, true, false}));
    // New stays enabled on a local style, where it adds the style to the set.
    selectRow(palette(), 6);   // a local style: not deleted from the set
    EXPECT_EQ(buttons(palette()), (std::vector<bool>{true, true, false, true, false}));
    EXPECT_EQ(menuTitles(palette(), 6), (std::vector<QString>{"Apply \"Imported\"", "-", "Edit \"Imported\"",
                                                             "Add \"Imported\" to Style Set"}));
    selectRow(palette(), 0);   // the no-style row is applied only
    EXPECT_EQ(buttons(palette()), (std::vector<bool>{false, true, false, true, false}));
    EXPECT_TRUE(menuTitles(palette(), 0).empty());

    // Spanning two styles: nothing to save into.
    selectInText({global[1].get(), global[2].get()}, {global[1].get()});
    selectRow(palette(), 3);
    EXPECT_FALSE(palette().saveChangesToStyleButton()->isEnabled());
    // The action is called although its button is off, and the count staying at 1 shows that the
    // action makes the same check.
    palette().saveChangesToStyleAction();
    EXPECT_EQ(doc.saves, 1);

    // A client that may not edit styles keeps apply and new.
    client.canEdit = false;
    palette().rebuildStyleList();
    selectRow(palette(), 3);
    // Row 3 could otherwise be edited and deleted, so the two buttons that differ from an editable
    // client are edit and delete; save was already off with two styles selected.
    EXPECT_EQ(buttons(palette()), (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(CharacterStylePalette, ApplyAndDoubleClickSendOneStyleToTheClient)
{
    selectRow(palette(), 3);
    palette().applyStyleAction();
    selectRow(palette(), 0);
    palette().applyStyleAction();
    ASSERT_EQ(doc.applied.size(), 2u);
    EXPECT_EQ(doc.applied[0].get(), global[1].get());
    EXPECT_TRUE(pf::isNull(doc.applied[1].get()));
    // The flag is true for both calls because Alt is not held; SetUp has released the key for this
    // reason.
    EXPECT_EQ(doc.appliedSmartly, (std::vector<bool>{true, true}));

    pf::ui::MouseEvent plain;
    pf::ui::MouseEvent option;
    option.modifiers = pf::ui::ModifierOption;
    // A double-click without a modifier does the same as the apply button, here with the null
    // object for the no-style row.
    palette().tableViewDoubleClickInRowIndexEvent(*palette().styleList(), 0, plain);
    EXPECT_TRUE(pf::isNull(doc.applied.back().get()));
    // Option edits instead; on the no-style row it does nothing.
    palette().tableViewDoubleClickInRowIndexEvent(*palette().styleList(), 0, option);
    EXPECT_TRUE(manager.edited.empty());
    selectRow(palette(), 4);
    palette().tableViewDoubleClickInRowIndexEvent(*palette().styleList(), 4, option);
    ASSERT_EQ(manager.edited.size(), 1u);
    EXPECT_EQ(manager.edited[0].get(), global[2].get());
    // Two entries came from the apply action and one from the plain double-click, so neither of
    // the Option clicks applied anything.
    EXPECT_EQ(doc.applied.size(), 3u);
}

TEST_F(CharacterStylePalette, EditOpensTheStylesEditorOnTheSelectionsVariation)
{
    VXCharacterStyleVariation* third = VXCharacterStyleVariation::characterStyleVariationWithValue(3);
    // Set before selectInText, whose adjustment is what makes the palette ask the client for the
    // selection again.
    doc.variations = arrayOf({third});
    selectInText({global[1].get()});
    // Row 3 is the style of the selection, so its editor opens on variation 3. Row 2 is not, and
    // opens on variation 0 although the selection still has variation 3.
    selectRow(palette(), 3);
    palette().editStyleAction();
    selectRow(palette(), 2);   // not the selection's style: the base
    palette().editStyleAction();
    ASSERT_EQ(manager.edited.size(), 2u);
    EXPECT_EQ(manager.edited[0].get(), global[1].get());
    EXPECT_EQ(manager.editedVariations[0].get(), third);
    EXPECT_EQ(manager.editedVariations[1].get(), VXCharacterStyleVariation::characterStyleVariationWithValue(0));
    EXPECT_EQ(manager.editedInCreateMode, (std::vector<bool>{false, false}));

    // The variation pop-up shows the selection's and sends the chosen one.
    EXPECT_TRUE(palette().styleVariationPopup()->isEnabled());
    EXPECT_EQ(palette().styleVariationPopup()->characterStyleVariation(), third);
    // The action sends what the pop-up holds at that moment, which is still the variation taken
    // over from the selection.
    palette().styleVariationPopupAction();
    ASSERT_EQ(client.variationsSet.size(), 1u);
    EXPECT_EQ(client.variationsSet[0].get(), third);
    // Unstyled text under a client whose no style means no variation: off.
    client.nullMeansNoVariation = true;
    selectInText({pf::Null::null()});
    palette().rebuildStyleList();
    EXPECT_FALSE(palette().styleVariationPopup()->isEnabled());
    // The client still says that the text language can be edited, but the pop-up goes off together
    // with the variations.
    EXPECT_FALSE(palette().languagePopup()->isEnabled());
}

TEST_F(CharacterStylePalette, NewMakesAStyleFromTheSelectionOrDuplicatesTheRowsStyle)
{
    // No row: the client makes one from the selection, and it ends selected.
    pf::Ref<VXCharacterStyle> made = characterStyle(QStringLiteral("Made"));
    doc.toCreate = made;
    // No row is selected after SetUp, so there is nothing to duplicate and the request goes to the
    // client.
    palette().createNewStyleAction();
    ASSERT_EQ(doc.createdFrom.size(), 1u);
    // The client put the style into the set itself, so the palette has to take in the new row
    // before it can select it.
    EXPECT_EQ(palette().styleForRow(palette().styleList()->selectedRow()), made.get());

    // The row of the selection's single style: again from the selection.
    doc.toCreate = nullptr;
    selectInText({global[1].get()});
    selectRow(palette(), 3);
    palette().createNewStyleAction();
    EXPECT_EQ(doc.createdFrom.size(), 2u);
    // Making a style from the selection is left to the client, so the palette's own editor must
    // not open on this path.
    EXPECT_TRUE(manager.edited.empty());

    // Another set style: a copy named "… copy" in the editor's create mode;
    // cancelled, the set is unchanged.
    const uint64_t before = doc.set->characterStylesArray()->count();
    // Body is not the selection's style, so New now means duplicate. No editor function is set
    // yet, so the editor returns false and the copy is dropped.
    selectRow(palette(), 2);
    palette().createNewStyleAction();
    ASSERT_EQ(manager.edited.size(), 1u);
    EXPECT_EQ(manager.edited[0]->styleName(), QStringLiteral("Body copy"));
    // The copy needs an identifier of its own; with the old one it could not be told from Body.
    // The shortcut is cleared for a similar reason, as both styles would answer to F5.
    EXPECT_NE(manager.edited[0]->styleID(), global[0]->styleID());
    EXPECT_TRUE(dynamic_cast<VXCharacterStyle*>(manager.edited[0].get())->shortcut().isEmpty());
    EXPECT_EQ(manager.editedInCreateMode, std::vector<bool>{true});
    EXPECT_EQ(doc.set->characterStylesArray()->count(), before);
    EXPECT_EQ(palette().styleList()->selectedRow(), 2);

    // Confirmed: the copy joins the set and is selected.
    manager.editor = [](VXStyle*) { return true; };
    // Row 2 stayed selected after the cancel, so this duplicates Body a second time and now keeps
    // the result.
    palette().createNewStyleAction();
    ASSERT_EQ(doc.set->characterStylesArray()->count(), before + 1);
    // The count grew by one and the copy was appended, so the old count is its index.
    VXStyle* copy = doc.set->characterStylesArray()->styleAtIndex(before);
    EXPECT_EQ(copy, manager.edited.back().get());
    EXPECT_EQ(palette().styleForRow(palette().styleList()->selectedRow()), copy);
}

TEST_F(CharacterStylePalette, AddingALocalStyleToTheSetKeepsTheObjectTheTextUses)
{
    // Stands for a person who renames the style and confirms. The function gets the working copy,
    // not the local style itself.
    manager.editor = [](VXStyle* style) {
        style->setStyleName(QStringLiteral("Adopted"));
        return true;
    };
    const int64_t row = palette().rowForStyle(local[1].get());
    selectRow(palette(), row);
    palette().createNewStyleAction();
    ASSERT_EQ(manager.edited.size(), 1u);
    // A local copy keeps its name: the person names it in the editor.
    const QString copyID = manager.edited[0]->styleID();
    // The set receives the local object itself, with the name and the identifier taken over from
    // the edited copy. Were the copy added instead, the text would go on using a style outside the
    // set.
    EXPECT_TRUE(doc.set->characterStylesArray()->containsStyle(local[1].get()));
    EXPECT_EQ(local[1]->styleName(), QStringLiteral("Adopted"));
    EXPECT_EQ(local[1]->styleID(), copyID);
    // Now among the set's styles, selected.
    EXPECT_EQ(palette().rowForStyle(local[1].get()), 2 + 3);
    EXPECT_EQ(palette().styleList()->selectedRow(), 2 + 3);
    EXPECT_EQ(palette().stringForRowTableView(5, *palette().styleList()), QStringLiteral("Adopted"));
}

TEST_F(CharacterStylePalette, DeleteAsksFirstAndALockedSetRefusesNewAndDelete)
{
    selectRow(palette(), 3);
    // The answer is still 1, so the style stays, its row stays selected, and the second attempt
    // below can act on the same row.
    palette().deleteStyleAction();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].contains(QStringLiteral("Emphasis")) && alerts[0].contains(QStringLiteral("Test Set")));
    EXPECT_TRUE(doc.set->characterStylesArray()->containsStyle(global[1].get()));
    EXPECT_EQ(palette().styleList()->selectedRow(), 3);

    alertAnswer = 0;   // "Delete"
    palette().deleteStyleAction();
    EXPECT_FALSE(doc.set->characterStylesArray()->containsStyle(global[1].get()));
    EXPECT_EQ(palette().rowForStyle(global[1].get()), -1);
    // After a deletion no row is selected, so a repeated Delete does not hit the style that moved
    // up into row 3.
    EXPECT_EQ(palette().styleList()->selectedRow(), -1);

    // A local style is not the set's to delete: nothing is asked.
    selectRow(palette(), palette().rowForStyle(local[0].get()));
    palette().deleteStyleAction();
    // Two alerts so far, the cancelled and the confirmed one; the local style added none.
    EXPECT_EQ(alerts.size(), 2u);

    doc.set->setLockingState(VXStyleSetLockingState::lockingStateWithValue(1));
    const uint64_t count = doc.set->characterStylesArray()->count();
    // Body is still in the set, so without the lock both actions would go ahead. Each refusal is
    // reported to the client once, before any question is asked or any editor opened.
    selectRow(palette(), 2);
    palette().deleteStyleAction();
    palette().createNewStyleAction();
    EXPECT_EQ(doc.lockedAlerts, 2);
    EXPECT_EQ(alerts.size(), 2u);
    EXPECT_EQ(doc.set->characterStylesArray()->count(), count);
    EXPECT_TRUE(manager.edited.empty());
}

TEST_F(CharacterStylePalette, FollowsTheClientsAnswersOnlyWhenTheyChange)
{
    // One no-style row, a separator, three set styles, a second separator and two local styles.
    EXPECT_EQ(palette().rowCount(), 8u);
    // A new local style shows only after the client says its own styles changed.
    doc.documentStyles.push_back(characterStyle(QStringLiteral("Third")));
    // The client would already report three local styles, but false tells the palette to keep the
    // list it has. Only the call with true fetches it again.
    palette().adjustStyleList(false);
    EXPECT_EQ(palette().rowCount(), 8u);
    palette().adjustStyleList(true);
    EXPECT_EQ(palette().rowCount(), 9u);
    // The marks follow the selection.
    selectInText({global[2].get()});
    // Strong is in row 4 and now makes up the whole selection, so its mark is 1.
    EXPECT_EQ(palette().cellStateForRowTableView(4, *palette().styleList()), 1);
    // Without local styles: five rows, no second separator.
    doc.documentStyles.clear();
    // Body is no longer used by the document either, but it belongs to the set and keeps its row.
    // The no-style row, one separator and three styles are left.
    palette().adjustStyleList(true);
    EXPECT_EQ(palette().rowCount(), 5u);
    // The descriptor shows the list as its second surface and activates it.
    VXCharacterTPalette& descriptor = VXCharacterTPalette::sharedPalette();
    ASSERT_EQ(descriptor.paletteSurfaces().size(), 2u);
    EXPECT_EQ(descriptor.paletteSurfaces()[1], palette().palette_surface());
    EXPECT_EQ(descriptor.paletteSurfacesTitles().value(1), QStringLiteral("Styles"));
    // The list is one surface of this palette and has no selection notice of its own, so being
    // shown and hidden must be passed on to it.
    descriptor.didResignSelectedPalette();
    EXPECT_FALSE(palette().isActivated());
    descriptor.willBecomeSelectedPalette();
    EXPECT_TRUE(palette().isActivated());
    descriptor.setPaletteEnabled(false);
    EXPECT_FALSE(palette().styleList()->isEnabled());
    // Both palettes are shared objects, so the enabled state is put back for whatever test comes
    // next.
    descriptor.setPaletteEnabled(true);
    EXPECT_TRUE(palette().styleList()->isEnabled());
}

// ---- the other kinds ----

struct KindCase {
    const char* name;
    // A function, not a reference, because the table of cases is built before any SetUp has run,
    // and the shared palette should be first asked for when the application exists.
    std::function<VXStylePalette&()> palette;
    // Takes the managers of all five kinds, since they are members of the fixture and new for each
    // test, while the case itself outlives them.
    std::function<void(FakeKindManager<VXParagraphStyleUIClient>&, FakeKindManager<VXListStyleUIClient>&,
                       FakeKindManager<VXSectionStyleUIClient>&, FakeKindManager<VXPageStyleUIClient>&,
                       FakeKindManager<VXTableStyleUIClient>&)>
        install;
    std::function<pf::Ref<VXStyle>(const QString&)> make;
    // The list begins with a no-style row and a separator, which moves the first style from row 0
    // to row 2.
    bool noStyleRows;
    // Whether New is enabled while no row is selected. It is false for the list kind.
    bool newWithoutRow;
    // When New is used on the selection's own style, the client gets that style if this is true
    // and null otherwise.
    bool newOnOwnStylePassesIt;
    bool copyLosesShortcut;
    // The table kind: every New is the client's.
    bool newAlwaysFromClient = false;
};

// Googletest finds this function by the type's namespace and prints the kind's name in a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const KindCase& kind, std::ostream* out) { *out << kind.name; }

class OtherStylePalettes : public StylePaletteTest, public testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override
    {
        StylePaletteTest::SetUp();
        for (const char* name : {"One", "Two"}) {
            pf::Ref<VXStyle> style = GetParam().make(QString::fromLatin1(name));
            // The array is chosen by the style itself, so the fixture can fill the set without
            // knowing which kind it is testing.
            doc.set->styleArrayForStyle(style.get())->addStyle(style.get());
            styles.push_back(style);
        }
        paragraphs.client = &client;
        lists.client = &client;
        sections.client = &client;
        pages.client = &client;
        tables.client = &client;
        // Connects all five palettes, though only the one of the current case is activated below.
        GetParam().install(paragraphs, lists, sections, pages, tables);
        palette().palette_surface();
        palette().setActivated(true);
    }
    void TearDown() override
    {
        palette().styleList()->setSelectedRow(-1);
        palette().setActivated(false);
        // All five are released, whatever the case, because install connected all five to members
        // of this fixture.
        VXParagraphStylePalette::sharedPalette().setKindManager(nullptr);
        VXListStylePalette::sharedPalette().setKindManager(nullptr);
        VXSectionStylePalette::sharedPalette().setKindManager(nullptr);
        VXPageStylePalette::sharedPalette().setKindManager(nullptr);
        VXTableStylePalette::sharedPalette().setKindManager(nullptr);
        StylePaletteTest::TearDown();
    }
    VXStylePalette& palette() { return GetParam().palette(); }

    FakeKindsClient client{doc};
    FakeKindManager<VXParagraphStyleUIClient> paragraphs;
    FakeKindManager<VXListStyleUIClient> lists;
    FakeKindManager<VXSectionStyleUIClient> sections;
    FakeKindManager<VXPageStyleUIClient> pages;
    FakeKindManager<VXTableStyleUIClient> tables;
    std::vector<pf::Ref<VXStyle>> styles;
};

TEST_P(OtherStylePalettes, DifferFromTheCharacterPaletteAsTheirKindAsks)
{
    const KindCase& kind = GetParam();
    const int64_t first = kind.noStyleRows ? 2 : 0;
    // The document has no styles of its own here, so there is no local part: 2 + 2 = 4 rows for
    // the paragraph kind and 2 for the others.
    EXPECT_EQ(palette().rowCount(), uint64_t(first + 2));
    if (kind.noStyleRows)
        EXPECT_EQ(palette().stringForRowTableView(0, *palette().styleList()), QStringLiteral("<no paragraph style>"));
    EXPECT_EQ(buttons(palette()), (std::vector<bool>{false, false, false, kind.newWithoutRow, false}));

    // Apply sends the row's style.
    doc.selected = arrayOf({styles[0].get()});
    // The style is the whole selection and overridden, which meets the conditions of all five
    // buttons, save included.
    doc.overridden = arrayOf({styles[0].get()});
    palette().adjustStyleList(false);
    selectRow(palette(), first);
    EXPECT_EQ(buttons(palette()), (std::vector<bool>{true, true, true, true, true}));
    palette().applyStyleAction();
    ASSERT_EQ(doc.applied.size(), 1u);
    EXPECT_EQ(doc.applied[0].get(), styles[0].get());
    palette().saveChangesToStyleAction();
    EXPECT_EQ(doc.saves, 1);

    // New on the selection's own style: from the selection, the list kind
    // passing that style.
    palette().createNewStyleAction();
    ASSERT_EQ(doc.createdFrom.size(), 1u);
    // For the list and table kinds this is the style in the row. The other kinds pass nothing, so
    // the recorded reference is null.
    EXPECT_EQ(doc.createdFrom[0].get(), kind.newOnOwnStylePassesIt ? styles[0].get() : nullptr);

    if (kind.newAlwaysFromClient) {
        // Edit opens the kind's editor on the row's style; New on any row
        // asks the client with that row's style and selects what it made,
        // without showing it first.
        palette().editStyleAction();
        ASSERT_EQ(tables.edited.size(), 1u);
        EXPECT_EQ(tables.edited[0].get(), styles[0].get());
        EXPECT_FALSE(tables.editedInCreateMode[0]);
        // Asking for a row's menu also selects that row. No selectRow follows, yet the next New
        // passes the second style.
        std::unique_ptr<pf::ui::Menu> menu = palette().tableViewMenuForRow(*palette().styleList(), first + 1);
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->items().size(), 6u);
        EXPECT_EQ(menu->items()[2]->title, QStringLiteral("Edit \"Two\""));
        EXPECT_TRUE(menu->items()[2]->enabled);
        doc.toCreate = kind.make(QStringLiteral("Two copy"));
        palette().createNewStyleAction();
        ASSERT_EQ(doc.createdFrom.size(), 2u);
        EXPECT_EQ(doc.createdFrom[1].get(), styles[1].get());
        // One entry from the New above the branch and one from this one; in both the palette asked
        // the client not to open an editor.
        EXPECT_EQ(client.tableEditorAsked, (std::vector<bool>{false, false}));
        EXPECT_EQ(palette().styleForRow(palette().styleList()->selectedRow()), doc.toCreate.get());
        // A locked set is the client's to refuse: the palette asks all the same.
        doc.set->setLockingState(VXStyleSetLockingState::lockingStateWithValue(1));
        // The client makes nothing this time, but create still records the request, so the count
        // goes from 2 to 3.
        doc.toCreate = nullptr;
        palette().createNewStyleAction();
        EXPECT_EQ(doc.createdFrom.size(), 3u);
        EXPECT_EQ(doc.lockedAlerts, 0);
        return;
    }

    // New on another style duplicates it through the kind's editor.
    selectRow(palette(), first + 1);
    palette().createNewStyleAction();
    // Only the palette of the current case was used, so at most one of these lists has entries. If
    // none has, the last one is chosen and the size check below fails.
    const std::vector<pf::Ref<VXStyle>>& edited = !paragraphs.edited.empty() ? paragraphs.edited
                                                  : !lists.edited.empty()    ? lists.edited
                                                  : !sections.edited.empty() ? sections.edited
                                                                             : pages.edited;
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0]->styleName(), QStringLiteral("Two copy"));
    // Among these kinds the shortcut is checked for paragraphs only, whose styles are made with
    // F6; for the other kinds the cast gives null and the check is skipped.
    if (auto* paragraph = dynamic_cast<VXParagraphStyle*>(edited[0].get()))
        EXPECT_EQ(paragraph->shortcut().isEmpty(), kind.copyLosesShortcut);

    // A paragraph client that may not edit styles allows apply only.
    if (kind.noStyleRows) {
        client.canEditParagraphs = false;
        palette().rebuildStyleList();
        selectRow(palette(), first);
        // Unlike the character palette, which keeps New for a client that may not edit, this one
        // turns it off as well.
        EXPECT_EQ(buttons(palette()), (std::vector<bool>{false, true, false, false, false}));
    }
}

// Both types are written out by the callers. A lambda is not a std::function, so the style type
// could not be deduced from the last argument.
template <class Palette, class Style> KindCase kindCase(const char* name, bool noStyleRows, bool newWithoutRow,
                                                         bool passesOwnStyle, std::function<pf::Ref<Style>(const QString&)> make)
{
    KindCase result;
    result.name = name;
    result.palette = []() -> VXStylePalette& { return Palette::sharedPalette(); };
    // The parameters are generic, and the function type of install fixes them to the five
    // managers. Their order must match that declaration.
    result.install = [](auto& paragraphs, auto& lists, auto& sections, auto& pages, auto& tables) {
        VXParagraphStylePalette::sharedPalette().setKindManager(&paragraphs);
        VXListStylePalette::sharedPalette().setKindManager(&lists);
        VXSectionStylePalette::sharedPalette().setKindManager(&sections);
        VXPageStylePalette::sharedPalette().setKindManager(&pages);
        VXTableStylePalette::sharedPalette().setKindManager(&tables);
    };
    // Captures the maker by value, since the parameter is gone once the case has been returned,
    // and widens its result to the common base class.
    result.make = [make](const QString& styleName) { return pf::Ref<VXStyle>(make(styleName)); };
    result.noStyleRows = noStyleRows;
    result.newWithoutRow = newWithoutRow;
    result.newOnOwnStylePassesIt = passesOwnStyle;
    // The paragraph kind is the one with no-style rows and also the one whose copy drops the
    // shortcut, so one argument sets both.
    result.copyLosesShortcut = noStyleRows;
    return result;
}

KindCase tableKindCase()
{
    KindCase result = kindCase<VXTableStylePalette, VXTableStyle>("Table", false, true, true, [](const QString& name) {
        return VXTableStyle::initWithNameStyleSet(name, nullptr);
    });
    // Set after the general part, which leaves it false. It sends the test into its own branch,
    // where no duplicate is made through the palette's editor.
    result.newAlwaysFromClient = true;
    return result;
}

// The three flags of each case are, in order: no-style rows, New without a row, and New passing
// the row's own style. The last argument gives each test the kind's name in place of a number, so
// a name must consist of characters that googletest accepts in test names.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OtherStylePalettes,
    testing::Values(kindCase<VXParagraphStylePalette, VXParagraphStyle>("Paragraph", true, true, false,
                                                                         [](const QString& name) {
                                                                             auto style = VXParagraphStyle::initWithParagraphStyleName(name);
                                                                             // Gives the copy a shortcut to lose; without it the
                                                                             // check for an empty one would pass whatever the
                                                                             // palette did.
                                                                             style->setShortcut(QStringLiteral("F6"));
                                                                             return style;
                                                                         }),
                    kindCase<VXListStylePalette, VXListStyle>("List", false, false, true,
                                                              [](const QString& name) {
                                                                  return VXListStyle::initWithListStyleNameCharacterStyle(
                                                                      name, VXCharacterStyle::defaultCharacterStyle());
                                                              }),
                    kindCase<VXSectionStylePalette, VXSectionStyle>("Section", false, true, false,
                                                                    [](const QString& name) {
                                                                        return VXSectionStyle::initWithSectionStyleName(name);
                                                                    }),
                    kindCase<VXPageStylePalette, VXPageStyle>("Page", false, true, false,
                                                              [](const QString& name) {
                                                                  return VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(
                                                                      name, VXParagraphStyle::defaultParagraphStyle(),
                                                                      VXCharacterStyle::defaultCharacterStyle());
                                                              }),
                    tableKindCase()),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// ---- the list surface's level controls ----

class ListStyleLevels : public StylePaletteTest {
protected:
    void SetUp() override
    {
        StylePaletteTest::SetUp();
        // No styles are added to the set here, because the level and start controls depend on the
        // client and not on the rows.
        manager.client = &client;
        palette().setKindManager(&manager);
        palette().palette_surface();
        palette().setActivated(true);
    }
    void TearDown() override
    {
        palette().setActivated(false);
        // The shared palette would otherwise keep a pointer to a manager that goes away with this
        // fixture.
        palette().setKindManager(nullptr);
        StylePaletteTest::TearDown();
    }
    static VXListStylePalette& palette() { return VXListStylePalette::sharedPalette(); }

    FakeKindsClient client{doc};
    FakeKindManager<VXListStyleUIClient> manager;
};

TEST_F(ListStyleLevels, TheButtonsNameTheSidesOfThePageAndTheStartFieldFollowsTheClient)
{
    struct Case {
        bool rtl;
        int64_t startAt;
        const char* right;   // what the right button does and says
        QString shownStart;
        bool startEditable;
    };
    // In left-to-right text the right button goes one level deeper, and in right-to-left text the
    // same button goes one level up. The start numbers cover both states of the field: -1 shows
    // "1" locked, 5 shows "5" and can be changed.
    for (const Case& c : {Case{false, -1, "increment", "1", false}, Case{true, 5, "decrement", "5", true}}) {
        client.rtl = c.rtl;
        client.startAt = c.startAt;
        // The client serves both rounds, so the calls of the first must be gone before those of
        // the second are compared.
        client.levelCalls.clear();
        // Makes the palette read the direction and the start number again; changing the client's
        // fields alone tells it nothing.
        palette().rebuildStyleList();
        EXPECT_EQ(palette().isRTL(), c.rtl);
        EXPECT_TRUE(palette().levelRightButton()->isEnabled());
        // Wrapping the expected name in a std::string compares the characters; two plain pointers
        // would be compared by address.
        EXPECT_EQ(palette().levelRightButton()->toolTip(),
                  QString::fromLatin1(std::string(c.right) == "increment" ? "Increase" : "Decrease"));
        EXPECT_EQ(palette().startAtField()->stringValue(), c.shownStart);
        EXPECT_EQ(palette().startAtField()->isEditable(), c.startEditable);
        // Right, left and reset are pressed in this order, so the expected lists are increment,
        // decrement, reset and then decrement, increment, reset.
        palette().levelRightAction();
        palette().levelLeftAction();
        palette().levelResetAction();
        EXPECT_EQ(client.levelCalls,
                  (std::vector<std::string>{c.right, c.rtl ? "increment" : "decrement", "reset"}));
    }
    // The second round left the field editable with 5 in it. The action turns the typed text into
    // a number and sends that to the client.
    palette().startAtField()->setStringValue(QStringLiteral("7"));
    palette().startAtAction();
    EXPECT_EQ(client.startsSet, std::vector<int64_t>{7});

    // The level actions work on the client even while the palette is hidden.
    palette().setActivated(false);
    palette().levelResetAction();
    EXPECT_EQ(client.levelCalls.back(), "reset");

    // Without a client: off, left to right, the start field shows 1.
    manager.client = nullptr;
    // The client was taken away while the palette was inactive, so activating is the moment it
    // notices. The last round left right-to-left and 5 behind, and both must fall back to their
    // defaults.
    palette().setActivated(true);
    EXPECT_FALSE(palette().levelRightButton()->isEnabled());
    EXPECT_FALSE(palette().isRTL());
    EXPECT_EQ(palette().startAtField()->stringValue(), QStringLiteral("1"));
    EXPECT_FALSE(palette().startAtField()->isEditable());
}

} // namespace
