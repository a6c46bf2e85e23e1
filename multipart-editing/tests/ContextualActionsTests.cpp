// The context menu a click gives in each kind of place on the sample: the
// items of a selected link or bookmark (and only when the selection covers
// it exactly), of a comment, the clipboard group, and what may be inserted
// there by the editor's configuration; the element items do what they say.

#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/tests/MultipartTestSupport.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXTextEditor.h"

#include "extensions/sample/SampleDocument.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXHyperlink.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace multiparttest;

// Place in the main text where SetUp inserts the test link, and from which it takes the attributes
// the link is built with. The bookmark goes in afterwards at 2, ahead of the link, so the tests go
// by linkRun, measured after both insertions, and not by this number.
constexpr uint64_t kMenuLinkOffset = 5;

// A program's palettes reduced to the submenus they give the text's menu:
// each a submenu of its name holding one item.
pf::Ref<VXContextualActionItem> menuTestSubmenu(const char* title)
{
    auto items = pf::MutableArray::create();
    items->addObject(
        VXContextualActionItem::contextualActionItemWithTitleTargetAction(QStringLiteral("entry"), nullptr, QStringLiteral("entry:")));
    // The one entry inside makes subitems() non-null, so titles() lists the submenu as its name
    // plus ">": "Language" shows up in a menu as "Language>". The entry itself is not looked at by
    // the tests.
    return VXContextualActionItem::contextualActionItemWithTitleSubitemsAutoenablesItems(QString::fromLatin1(title), items, false);
}

struct MenuTestNotes : VXNoteUI {
    pf::Ref<VXContextualActionItem> contextualActionItem() override { return menuTestSubmenu("Insert Note"); }
};

struct MenuTestLanguages : VXTextLanguageUI {
    void registerFrontLanguageUIClient(VXTextLanguageUIClient*) override {}
    void resignFrontLanguageUIClient(VXTextLanguageUIClient*) override {}
    void adjustForLanguageUIClient(VXTextLanguageUIClient*) override {}
    pf::Ref<VXContextualActionItem> contextualActionItem() override { return menuTestSubmenu("Language"); }
};

struct MenuTestMarkers : VXMarkerAttributesUI {
    void registerFrontMarkerAttributesUIClient(VXMarkerAttributesUIClient*) override {}
    void resignFrontMarkerAttributesUIClient(VXMarkerAttributesUIClient*) override {}
    void adjustForMarkerAttributesUIClient(VXMarkerAttributesUIClient*) override {}
    pf::Ref<VXContextualActionItem> contextualActionItem() override { return menuTestSubmenu("Marker"); }
};

struct MenuTestCharacterStyles : VXCharacterStyleUI {
    void registerFrontCharacterStyleUIClient(VXCharacterStyleUIClient*) override {}
    void resignFrontCharacterStyleUIClient(VXCharacterStyleUIClient*) override {}
    void privateCharacterStylesChanged(VXCharacterStyleUIClient*) override {}
    void selectedCharacterStylesChanged(VXCharacterStyleUIClient*) override {}
    pf::Ref<VXContextualActionItem> contextualActionItem() override { return menuTestSubmenu("Character"); }
};

struct MenuTestParagraphStyles : VXParagraphStyleUI {
    void registerFrontParagraphStyleUIClient(VXParagraphStyleUIClient*) override {}
    void resignFrontParagraphStyleUIClient(VXParagraphStyleUIClient*) override {}
    void privateParagraphStylesChanged(VXParagraphStyleUIClient*) override {}
    void selectedParagraphStylesChanged(VXParagraphStyleUIClient*) override {}
    pf::Ref<VXContextualActionItem> contextualActionItem() override { return menuTestSubmenu("Paragraph"); }
};

// Hands the editor a palette for each kind of submenu the last test expects. It is used only where
// a test puts it into MenuPane::provider; the other tests run without palettes.
struct MenuUIProvider : VXEditUIProvider {
    // The one palette left out: null here means no character attributes submenu, and the expected
    // tail in the last test has none.
    VXCharacterAttributesUI* characterAttributesUI() override { return nullptr; }
    VXCharacterStyleUI* characterStyleUI() override { return &characterStyles; }
    VXTextLanguageUI* textLanguageUI() override { return &languages; }
    VXMarkerAttributesUI* markerAttributesUI() override { return &markers; }
    VXParagraphStyleUI* paragraphStylesUI() override { return &paragraphStyles; }
    VXNoteUI* noteUI() override { return &notes; }
    // The palettes are held by value, so the pointers given out above stay good exactly as long as
    // this provider lives.
    MenuTestNotes notes;
    MenuTestLanguages languages;
    MenuTestMarkers markers;
    MenuTestCharacterStyles characterStyles;
    MenuTestParagraphStyles paragraphStyles;
};

// The owner side of the controller under test. It answers the editor's questions from the opened
// document and records the requests to edit an element, so that a test can see that a menu item
// reached its owner without any window being opened.
class MenuPane : public VXEditorControllerOwner {
public:
    explicit MenuPane(OpenedDocument* document) : document_(document) {}
    VXEditUIProvider* editUIProviderForEditorController(VXEditorController*) override { return provider; }
    // Null unless a test sets it. It is read anew on each call of
    // editUIProviderForEditorController, so a test may set it after SetUp has already built the
    // controller, as long as it does so before asking for the menu.
    VXEditUIProvider* provider = nullptr;
    void beNotifiedOfChangeOfTypeObjectEditorController(int32_t, pf::Object*, VXEditorController*) override {}
    void editObjectAtLocationForEditorController(const VXDocumentTextRange* location, VXEditorController*) override
    {
        // Only the inline type is kept, which is enough to tell a bookmark from a link. A null
        // location is recorded as -1, so a call without a place still leaves a trace and fails the
        // comparison instead of crashing.
        edited.push_back(location ? location->inlineType() : -1);
    }
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForEditorController(
        const VXDocumentTextRange* range, VXEditorController*) override
    {
        return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(
            document_->documentView.get(), document_->model.get(), range);
    }
    // One entry for each edit request, in the order they came. Comparing the whole vector
    // therefore also catches a request made twice.
    std::vector<int> edited;

private:
    // Borrowed from the fixture, which declares doc ahead of pane and so destroys the pane first.
    OpenedDocument* document_;
};

// An item that gives a command has no title of its own (the window titles
// it by the command's row): the tests name it by its command.
std::string nameOf(const VXContextualActionItem& item)
{
    // A title of the item's own wins even when it also has a command. An item with neither gives
    // the empty string, which matches no expected name.
    if (!item.title().isEmpty() || !item.command())
        return item.title().toStdString();
    // Built once, on the first call. These names are the tests' own vocabulary: an expectation
    // such as "Formula>" matches only through this table, so a new command needs a row here before
    // a test can name it.
    static const std::map<VXCommand, std::string> names = {
        {VXCommand::Cut, "Cut"},
        {VXCommand::Copy, "Copy"},
        {VXCommand::Paste, "Paste"},
        {VXCommand::CreateSnippetFromSelection, "Create Snippet From Text"},
        {VXCommand::InsertTable, "Insert Table..."},
        {VXCommand::InsertImage, "Insert Image..."},
        {VXCommand::InsertHyperlink, "Insert Hyperlink..."},
        {VXCommand::InsertTableFormula, "Formula"},
        {VXCommand::EditSelectedHyperlink, "Edit Hyperlink..."},
        {VXCommand::RemoveSelectedHyperlink, "Remove Hyperlink"},
        {VXCommand::EditSelectedBookmark, "Edit Bookmark..."},
        {VXCommand::JumpToTargetReference, "Jump to Reference"},
        {VXCommand::CommentMenu, "Comment"},
        {VXCommand::EditComment, "Edit Comment"},
        {VXCommand::DeleteComment, "Delete Comment"},
        {VXCommand::EditSelectedNote, "Go to Note"},
        {VXCommand::GoToNoteReference, "Go to Note Reference"},
        {VXCommand::ConfigureNotes, "Configure Notes..."},
        {VXCommand::LookUpInDictionary, "Look Up in Dictionary"},
        {VXCommand::EditTableAttributes, "Edit Table Attributes"},
        {VXCommand::PerformTableCommand, "Table Commands"},
    };
    // A command without a row comes out as "#" and its number, so an unexpected item stays visible
    // in a failed comparison of menus instead of vanishing or passing for another.
    const auto found = names.find(*item.command());
    return found != names.end() ? found->second : "#" + std::to_string(int(*item.command()));
}

// Names, "-" for a separator, a submenu's name followed by ">".
std::vector<std::string> titles(const pf::Array* items)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < items->count(); ++i) {
        auto* entry = pf::as<VXContextualActionItem>(items->objectAtIndex(i));
        // Separators are told apart first, because they count as entries in the exact sequences
        // the tests compare.
        if (entry->isSeparatorItem())
            out.push_back("-");
        else
            out.push_back(nameOf(*entry) + (entry->subitems() ? ">" : ""));
    }
    return out;
}

// Compares whole names, so "Go to Note" is not found in a menu that has only "Go to Note
// Reference", and "Comment" does not stand for "Comment>". The absent lists rely on this.
bool has(const std::vector<std::string>& list, const std::string& title)
{
    return std::find(list.begin(), list.end(), title) != list.end();
}

// The group in its exact order, searched for as one unbroken run. The separator inside it belongs
// to it; the one that follows, when something comes after the group, does not.
const std::vector<std::string> kClipboard = {"Cut", "Copy", "Copy Special>", "Paste", "Paste Special>", "-",
                                             "Create Snippet From Text"};

// Each test gets a freshly opened sample with a link and a bookmark added, and a controller on it.
// A test asks for a menu with menuAt, which selects a place and collects the items, and then
// compares the names or fetches an item with itemTitled to perform it. Since nothing is shared
// between tests, they may change the document and the editor's configuration without putting them
// back.
class ContextualActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // the model again. TearDown still runs then, with the controller null.
        ASSERT_TRUE(doc.model);
        // A link and a bookmark put into the title.
        pf::Ref<pf::Dictionary> around(doc.model->mainTextString()->attributesAtIndex(kMenuLinkOffset, nullptr));
        // The shown text takes only the character attributes of its surroundings; the link's whole
        // model string below is built with all of them.
        pf::Ref<pf::AttributedString> display =
            pf::AttributedString::create(QStringLiteral("Link"), dictionaryByExtractingCharacterAttributes(around.get()));
        auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
            display.get(), QStringLiteral("https://example.org/"), true, 0);
        // A range of length 0 replaces nothing, so the title keeps all its characters and the link
        // stands between them.
        rawInsertAttributedCharactersRange(doc.model->mainTextWrapper(), link->modelString(around.get()).get(),
                                           pf::makeRange(kMenuLinkOffset, 0));
        linkRun = runOf(kHyperlinkKey);
        doc.model->insertBookmarkAtLocation(VXBookmark::bookmarkWithTargetID(QStringLiteral("mark-1")).get(),
                                            VXDocumentTextRange::plainLocation(2).get());
        // Measured again because the bookmark went in ahead of the link, which moves the link
        // along. With the run taken before, the case of the link exactly would select the wrong
        // characters and lose its items.
        linkRun = runOf(kHyperlinkKey);
        bookmarkRun = runOf(kInlineBookmarkKey);
        // The insertions above changed the text, so it is laid out again before a controller is
        // put on it.
        doc.model->flowTextAndUpdateXrefs();
        // Ends the undo group the insertions may have left open, so that what a test does is not
        // added to it.
        doc.model->undoManager()->closeAllOpenGroups();
        pane = std::make_unique<MenuPane>(&doc);
        // The controller gets a bare pointer to the pane, so the pane has to be made first and
        // outlive it.
        controller = VXEditorController::initWithOwnerDocumentModel(pane.get(), doc.model.get());
        controller->editor()->mainFlowEditor()->startWorking();
    }
    // Lets go of the controller while the pane and the document it works on still stand.
    void TearDown() override { controller = nullptr; }
    // Finds the first run of neighbouring characters that carry the key, whatever its value, so
    // two elements side by side would count as one. With the key on 5 to 8 only, it gives location
    // 5 and length 4. A key found nowhere gives NotFound and length 0.
    pf::Range runOf(const QString& key) const
    {
        const pf::AttributedString* main = doc.model->mainTextString();
        for (uint64_t i = 0; i < main->length(); ++i)
            if (main->attributeAtIndex(key, i, nullptr)) {
                uint64_t end = i;
                while (end < main->length() && main->attributeAtIndex(key, end, nullptr))
                    ++end;
                return pf::makeRange(i, end - i);
            }
        return pf::makeRange(pf::NotFound, 0);
    }
    // Selects the range and returns the names of the menu offered there. The items themselves stay
    // in lastItems until the next call, which is where itemTitled looks. The selection stays too,
    // and the items act on it when performed.
    std::vector<std::string> menuAt(const pf::Ref<VXDocumentTextRange>& range)
    {
        // Does not stop the test on failure, since the function has to return a value; the names
        // that follow would then belong to the old selection.
        EXPECT_TRUE(controller->selectDocumentTextRangeScrollMakeFirstResponder(range.get(), 0, false));
        // The editor adds to the array it is given, so each menu needs a new one; otherwise the
        // items of the place before would still be listed.
        lastItems = pf::MutableArray::create();
        controller->editor()->addItemsForContextualActions(lastItems.get());
        return titles(lastItems.get());
    }
    // Looks through the last menu's top level only, not into submenus, and gives the first match
    // or null. The pointer is borrowed from lastItems, so use it before the next menuAt, and check
    // it before performing the action.
    VXContextualActionItem* itemTitled(const std::string& title) const
    {
        for (size_t i = 0; i < lastItems->count(); ++i) {
            auto* entry = pf::as<VXContextualActionItem>(lastItems->objectAtIndex(i));
            if (nameOf(*entry) == title)
                return entry;
        }
        return nullptr;
    }

    OpenedDocument doc;
    std::unique_ptr<MenuPane> pane;
    pf::Ref<VXEditorController> controller;
    pf::Range linkRun;
    pf::Range bookmarkRun;
    pf::Ref<pf::MutableArray> lastItems;
};

TEST_F(ContextualActions, EachPlaceGivesItsItems)
{
    // Without these checks a failed setup would send ranges starting at NotFound into the cases
    // below.
    ASSERT_NE(linkRun.location, pf::NotFound);
    ASSERT_NE(bookmarkRun.location, pf::NotFound);
    const pf::AttributedString* main = doc.model->mainTextString();
    const uint64_t noteAnchor = uint64_t(main->string().indexOf(QChar(VXNoteCharacter)));
    auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, noteAnchor, nullptr));
    ASSERT_TRUE(note);
    uint64_t table = 0;
    // Stops at the first character that belongs to a table, which is the location the cell ranges
    // are built from; row 0 and column 0 are then asked for in that table.
    while (table < main->length() && !main->attributeAtIndex(kInlineTableRowGroupKey, table, nullptr))
        ++table;
    const uint64_t commented = uint64_t(main->string().indexOf(sample::kCommentedWords));
    const uint64_t plainText = uint64_t(main->string().indexOf(QStringLiteral("sample")));

    struct Case {
        const char* place;
        pf::Ref<VXDocumentTextRange> range;
        std::vector<std::string> first;   // the menu starts so
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // The order matters: the table cell is taken again below as cases[5]. A case put in ahead of
    // it has to move that index.
    const std::vector<Case> cases = {
        {"caret in the text", VXDocumentTextRange::plainLocation(plainText), {}, 
         {"Insert Table...", "Insert Image...", "Insert Hyperlink...", "Index>", "Comment>"},
         {"Edit Hyperlink...", "Edit Comment", "Formula>"}},
        {"the link exactly", VXDocumentTextRange::plainRange(linkRun), {"Edit Hyperlink...", "Remove Hyperlink", "-"}, {}, {}},
        {"the link and one more", VXDocumentTextRange::plainRange(pf::makeRange(linkRun.location, linkRun.length + 1)),
         {}, {}, {"Edit Hyperlink...", "Remove Hyperlink"}},
        {"the bookmark exactly", VXDocumentTextRange::plainRange(bookmarkRun),
         {"Edit Bookmark...", "-", "Jump to Reference", "-"}, {}, {"Edit Hyperlink..."}},
        {"the commented words", VXDocumentTextRange::plainRange(pf::makeRange(commented, 5)), {},
         {"Edit Comment", "Delete Comment"}, {}},
        {"a table cell", VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                             VXDocumentPart::mainColumnPart(),
                             VXTextLocationRangeMake(VXTextLocationMakeTableCell(table, 0, 0), 0)),
         {}, {"Formula>", "Insert Image..."}, {"Insert Table..."}},
        {"the footnote", VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                             VXDocumentPart::documentPartWithNotePointer(
                                 VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(noteAnchor))),
                             pf::makeRange(1, 0)),
         {}, {"Insert Image...", "Comment>"}, {"Insert Table...", "Formula>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const std::vector<std::string> menu = menuAt(c.range);
        // Guards the iterator arithmetic of the next line, which would run past the end of a
        // shorter menu. For a case with an empty start both checks hold trivially.
        ASSERT_GE(menu.size(), c.first.size());
        // Compares in full, separators included: for the link the first three entries must be the
        // two link items and "-", in this order.
        EXPECT_EQ(std::vector<std::string>(menu.begin(), menu.begin() + long(c.first.size())), c.first);
        for (const std::string& title : c.present)
            EXPECT_TRUE(has(menu, title)) << title;
        for (const std::string& title : c.absent)
            EXPECT_FALSE(has(menu, title)) << title;
        // The clipboard group always stands whole.
        auto at = std::search(menu.begin(), menu.end(), kClipboard.begin(), kClipboard.end());
        EXPECT_NE(at, menu.end());
    }
    // In a cell the insertion group opens with the formulas.
    const std::vector<std::string> inCell = menuAt(cases[5].range);
    auto snippet = std::find(inCell.begin(), inCell.end(), "Create Snippet From Text");
    // The three entries are the snippet item, the separator and the formulas. If the snippet item
    // is missing, find gives the end and the distance is 0, so the test stops here before reading
    // beyond the menu.
    ASSERT_GE(std::distance(snippet, inCell.end()), 3);
    EXPECT_EQ(*(snippet + 1), "-");
    EXPECT_EQ(*(snippet + 2), "Formula>");

    // With nothing to insert the menu ends with the clipboard group.
    controller->editor()->setConfigurationMask(0);
    const std::vector<std::string> bare = menuAt(VXDocumentTextRange::plainLocation(plainText));
    // This holds only while the pane has no provider; with palettes their submenus still follow,
    // as the last test shows.
    EXPECT_EQ(bare.back(), "Create Snippet From Text");
}

TEST_F(ContextualActions, TheElementItemsActOnTheSelectedElement)
{
    menuAt(VXDocumentTextRange::plainRange(bookmarkRun));
    ASSERT_TRUE(itemTitled("Edit Bookmark..."));
    // The item goes through the editor to the pane, which only records the request. The text is
    // unchanged by it, so linkRun still fits in the next step.
    itemTitled("Edit Bookmark...")->performAction();
    EXPECT_EQ(pane->edited, std::vector<int>{kILT_Bookmark});

    menuAt(VXDocumentTextRange::plainRange(linkRun));
    VXContextualActionItem* remove = itemTitled("Remove Hyperlink");
    ASSERT_TRUE(remove);
    remove->performAction();
    // The link is gone, its shown text stays in the text.
    const pf::AttributedString* main = doc.model->mainTextString();
    // Searches the whole main text, so it also relies on the sample having no link of its own
    // there.
    EXPECT_EQ(runOf(kHyperlinkKey).location, pf::NotFound);
    // The four letters are expected where the link's run began, so removing the link must leave
    // nothing in front of them.
    EXPECT_EQ(main->string().mid(qsizetype(linkRun.location), 4), QStringLiteral("Link"));
    // The formulas of a cell: nine entries, the fifth a separator.
    pf::Ref<pf::Array> formulas = VXMultipartEditor::tableFormulaContextualActionItems();
    // Has to hold before the entries at 4 and 0 are read.
    ASSERT_EQ(formulas->count(), 9u);
    EXPECT_TRUE(pf::as<VXContextualActionItem>(formulas->objectAtIndex(4))->isSeparatorItem());
    EXPECT_EQ(pf::as<VXContextualActionItem>(formulas->objectAtIndex(0))->command(),
              VXCommand::InsertTableFormula);
}

// The text editor's own items: a selected note's in the text, the note's
// way back inside its text, looking a range up, the table's in a cell.
TEST_F(ContextualActions, TheTextEditorsOwnItemsFollowTheSelection)
{
    const pf::AttributedString* main = doc.model->mainTextString();
    const uint64_t noteAnchor = uint64_t(main->string().indexOf(QChar(VXNoteCharacter)));
    auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, noteAnchor, nullptr));
    ASSERT_TRUE(note);
    uint64_t table = 0;
    while (table < main->length() && !main->attributeAtIndex(kInlineTableRowGroupKey, table, nullptr))
        ++table;
    const uint64_t plainText = uint64_t(main->string().indexOf(QStringLiteral("sample")));
    // One part serves both cases inside the note. It names the note by its runtime ID together
    // with the place of its anchor in the main text.
    pf::Ref<VXDocumentPart> notePart = VXDocumentPart::documentPartWithNotePointer(
        VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(noteAnchor)));

    struct Case {
        const char* place;
        pf::Ref<VXDocumentTextRange> range;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // The jumps at the end of the test take cases[0] and cases[2] again, so keep these two in
    // their places.
    const std::vector<Case> cases = {
        {"the note's character in the text", VXDocumentTextRange::plainRange(pf::makeRange(noteAnchor, 1)),
         {"Go to Note", "Configure Notes..."},
         {"Go to Note Reference", "Look Up in Dictionary", "Edit Table Attributes"}},
        {"a range in the note's text", VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(notePart, pf::makeRange(0, 3)),
         {"Go to Note Reference", "Configure Notes...", "Look Up in Dictionary"}, {"Go to Note"}},
        {"a caret in the note's text", VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(notePart, pf::makeRange(1, 0)),
         {"Go to Note Reference"}, {"Look Up in Dictionary"}},
        {"a word of the text", VXDocumentTextRange::plainRange(pf::makeRange(plainText, 6)), {"Look Up in Dictionary"},
         {"Go to Note", "Go to Note Reference", "Configure Notes...", "Edit Table Attributes"}},
        {"a caret in the text", VXDocumentTextRange::plainLocation(plainText), {"No Spelling Suggestions"},
         {"Look Up in Dictionary", "Go to Note"}},
        {"a table cell", VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                             VXDocumentPart::mainColumnPart(),
                             VXTextLocationRangeMake(VXTextLocationMakeTableCell(table, 0, 0), 0)),
         {"Edit Table Attributes", "Table Commands>"}, {"Go to Note"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const std::vector<std::string> menu = menuAt(c.range);
        for (const std::string& title : c.present)
            EXPECT_TRUE(has(menu, title)) << title;
        for (const std::string& title : c.absent)
            EXPECT_FALSE(has(menu, title)) << title;
        // The editor's items come before the clipboard's.
        auto clipboard = std::find(menu.begin(), menu.end(), "Cut");
        // A missing item also fails here, because find then gives the end, which does not lie
        // before "Cut".
        for (const std::string& title : c.present)
            EXPECT_LT(std::find(menu.begin(), menu.end(), title), clipboard) << title;
    }

    // "Go to Note" goes into the note, and "Go to Note Reference" back.
    menuAt(cases[0].range);
    ASSERT_TRUE(itemTitled("Go to Note"));
    itemTitled("Go to Note")->performAction();
    // The line below dereferences the range, so a jump that leaves no selection has to stop the
    // test here.
    ASSERT_TRUE(controller->currentDocumentTextRange());
    EXPECT_EQ(controller->currentDocumentTextRange()->documentPart()->type(), kDP_Note);
    // Selects the caret in the note by itself, so the way back is tested from a known place and
    // not from wherever the first jump ended.
    menuAt(cases[2].range);
    ASSERT_TRUE(itemTitled("Go to Note Reference"));
    itemTitled("Go to Note Reference")->performAction();
    EXPECT_TRUE(controller->currentDocumentTextRange()->documentPart()->isMainColumn());
}

// The program's palettes add their submenus to what may be inserted: the
// notes' after a cell's formulas (none inside a note), then the
// languages', the markers' and the two style managers', each group after a
// separator of its own.
TEST_F(ContextualActions, ThePalettesSubmenusCloseTheInsertionGroup)
{
    MenuUIProvider provider;
    // Must come before the first menuAt, as the pane passes on whatever pointer it holds at the
    // moment it is asked.
    pane->provider = &provider;
    const pf::AttributedString* main = doc.model->mainTextString();
    const uint64_t noteAnchor = uint64_t(main->string().indexOf(QChar(VXNoteCharacter)));
    auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, noteAnchor, nullptr));
    ASSERT_TRUE(note);
    uint64_t table = 0;
    while (table < main->length() && !main->attributeAtIndex(kInlineTableRowGroupKey, table, nullptr))
        ++table;
    const uint64_t plainText = uint64_t(main->string().indexOf(QStringLiteral("sample")));
    // Seven entries: the languages and the markers each have a separator of their own, while the
    // two style managers share one. The notes' submenu is not among them, since it stands further
    // up with the things to insert.
    const std::vector<std::string> tail = {"-", "Language>", "-", "Marker>", "-", "Character>", "Paragraph>"};
    auto endsWithTail = [&](const std::vector<std::string>& menu) {
        // The size is checked first, as stepping seven back from the end of a shorter menu would
        // leave it.
        return menu.size() >= tail.size() && std::equal(tail.begin(), tail.end(), menu.end() - long(tail.size()));
    };

    std::vector<std::string> menu = menuAt(VXDocumentTextRange::plainLocation(plainText));
    EXPECT_TRUE(endsWithTail(menu));
    auto snippet = std::find(menu.begin(), menu.end(), "Create Snippet From Text");
    ASSERT_GE(std::distance(snippet, menu.end()), 3);
    EXPECT_EQ(*(snippet + 2), "Insert Note>");
    // Together with the position just checked, this puts the notes' submenu first in the insertion
    // group, ahead of the table. Were it missing, find would give the end and the comparison would
    // fail.
    EXPECT_LT(std::find(menu.begin(), menu.end(), "Insert Note>"), std::find(menu.begin(), menu.end(), "Insert Table..."));

    menu = menuAt(VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(table, 0, 0), 0)));
    snippet = std::find(menu.begin(), menu.end(), "Create Snippet From Text");
    // One more entry than for the caret in the text, as the formulas come between the separator
    // and the notes' submenu.
    ASSERT_GE(std::distance(snippet, menu.end()), 4);
    EXPECT_EQ(*(snippet + 2), "Formula>");
    EXPECT_EQ(*(snippet + 3), "Insert Note>");
    EXPECT_TRUE(endsWithTail(menu));

    menu = menuAt(VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
        VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(noteAnchor))),
        pf::makeRange(1, 0)));
    EXPECT_FALSE(has(menu, "Insert Note>"));
    EXPECT_TRUE(endsWithTail(menu));

    // Nothing to insert: the palettes' submenus alone, after one separator.
    controller->editor()->setConfigurationMask(0);
    menu = menuAt(VXDocumentTextRange::plainLocation(plainText));
    snippet = std::find(menu.begin(), menu.end(), "Create Snippet From Text");
    // Compares everything after the snippet item and not just the ending, so a second separator or
    // a leftover insertion item would show.
    EXPECT_EQ(std::vector<std::string>(snippet + 1, menu.end()), tail);
    EXPECT_FALSE(has(menu, "Insert Note>"));
}

} // namespace
