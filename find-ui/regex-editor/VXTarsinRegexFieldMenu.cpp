// The field's insert menu: what each field type may insert, the grouping
// commands and saved expressions of a find field, and the enabling of the
// items that work on the selection.

#include "find-ui/regex-editor/VXTarsinRegexField.h"

#include "libraries/findsets/VXRegexCustomExpressionsManager.h"

#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexPositions.h"
#include "find/replace/VXRegexReplaceNodes.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/images/VXControlImage.h"

namespace {

// Tags of the items that need a selection.
constexpr int kGroupItemTag = 1;
// validateMenuItem() looks at nothing but the tag, so a new command that needs a selection has to
// get a tag and a case there.
constexpr int kUngroupItemTag = 2;
constexpr int kAddSelectionItemTag = 3;

// The menu asks its field which items can be chosen each time it opens.
class VXTarsinRegexFieldMenu : public pf::ui::Menu {
public:
    // The menu keeps a reference to the field, so it must not be updated once the field is gone.
    explicit VXTarsinRegexFieldMenu(const VXTarsinRegexField& field) : field_(field) {}
    void update() override { validate(*this); }

private:
    void validate(pf::ui::Menu& menu) const
    {
        // Goes down into submenus itself, because those are plain menus that know no field.
        // Separators are passed over, and an item with a submenu is checked before its contents.
        for (const auto& item : menu.items()) {
            if (item->isSeparator)
                continue;
            item->enabled = field_.validateMenuItem(*item);
            if (item->submenu)
                validate(*item->submenu);
        }
    }
    const VXTarsinRegexField& field_;
};

// Builds the entries of a replace field or, without the make elements, those of a make element's
// sub-expression, so that the menu offers no make element inside another. Titles are left
// untranslated here; menuInsertElements() looks them up.
std::vector<VXRegexInsertElement> replaceElements(bool withMakeElements)
{
    std::vector<VXRegexInsertElement> entries = {
        {QStringLiteral("Backreference"), VXRegexBackreference::backreferenceWithIndex(1),
         QStringLiteral("regex_insert_backreference")},
        {QStringLiteral("Found Expression"), VXRegexFoundExpression::foundExpression(),
         QStringLiteral("regex_insert_found")},
    };
    if (!withMakeElements)
        return entries;
    // An entry without a prototype is what isSeparator() tests for, so this empty one draws the
    // line before the make elements.
    entries.push_back({});
    entries.push_back({QStringLiteral("Insert Auto-title"), VXRegexMakeAutotitle::makeAutotitle(),
                       QStringLiteral("regex_insert_make_autotitle")});
    entries.push_back(
        {QStringLiteral("Insert Note"), VXRegexMakeNote::makeNote(), QStringLiteral("regex_insert_make_note")});
    entries.push_back({QStringLiteral("Insert Citation"), VXRegexMakeCitation::makeCitation(),
                       QStringLiteral("regex_insert_make_citation")});
    entries.push_back({QStringLiteral("Insert Hyperlink"), VXRegexMakeHyperlink::makeHyperlink(),
                       QStringLiteral("regex_insert_make_hyperlink")});
    return entries;
}

// Each call makes new prototypes, so a rebuilt menu shares none with the one before. Some come
// with starting values: the range runs from a to z, the set holds abc and the backreference points
// to 1.
std::vector<VXRegexInsertElement> findElements()
{
    return {
        {QStringLiteral("Or"), VXRegexOr::regexor(), QStringLiteral("regex_insert_or")},
        {QStringLiteral("Any Character"), VXRegexAnyCharacter::anyCharacter(),
         QStringLiteral("regex_insert_any_character")},
        {QStringLiteral("Digit"), VXRegexDigit::digit(), QStringLiteral("regex_insert_digit")},
        {QStringLiteral("Whitespace"), VXRegexWhitespace::whitespace(), QStringLiteral("regex_insert_whitespace")},
        {QStringLiteral("Letter"), VXRegexLetter::letter(), QStringLiteral("regex_insert_letter")},
        {QStringLiteral("Alphanumeric"), VXRegexAlphanumeric::alphanumeric(),
         QStringLiteral("regex_insert_alphanumeric")},
        {QStringLiteral("Character Range"), VXRegexCharacterRange::characterRangeWithStartEnd('a', 'z'),
         QStringLiteral("regex_insert_character_range")},
        {QStringLiteral("Character Set"), VXRegexCharacterSet::characterSetWithString(QStringLiteral("abc")),
         QStringLiteral("regex_insert_character_set")},
        {QStringLiteral("Word Boundary"), VXRegexWordBoundary::wordBoundary(),
         QStringLiteral("regex_insert_word_boundary")},
        {QStringLiteral("Negated Word Boundary"), VXRegexNegatedWordBoundary::negatedWordBoundary(),
         QStringLiteral("regex_insert_word_boundary_negated")},
        {QStringLiteral("Paragraph Boundary"), VXRegexParagraphBoundary::paragraphBoundary(),
         QStringLiteral("regex_insert_paragraph_boundery")},
        {QStringLiteral("Negated Paragraph Boundary"), VXRegexNegatedParagraphBoundary::negatedParagraphBoundary(),
         QStringLiteral("regex_insert_paragraph_boundery_negated")},
        {QStringLiteral("Text Start"), VXRegexTextStart::textStart(), QStringLiteral("regex_insert_start_end_left")},
        {QStringLiteral("Text End"), VXRegexTextEnd::textEnd(), QStringLiteral("regex_insert_start_end_right")},
        {QStringLiteral("Auto-title"), VXRegexAutotitle::autotitle(), QStringLiteral("regex_insert_auto_title")},
        {QStringLiteral("Citation"), VXRegexCitation::citation(), QStringLiteral("regex_insert_citation")},
        {QStringLiteral("Bookmark"), VXRegexBookmark::bookmark(), QStringLiteral("regex_insert_bookmark")},
        {QStringLiteral("Reference"), VXRegexReference::reference(), QStringLiteral("regex_insert_reference")},
        {QStringLiteral("Hyperlink"), VXRegexHyperlink::hyperlink(), QStringLiteral("regex_insert_hyperlink")},
        {QStringLiteral("Formula"), VXRegexTableFormula::tableFormula(), QStringLiteral("regex_insert_table_formula")},
        {QStringLiteral("Backreference"), VXRegexBackreference::backreferenceWithIndex(1),
         QStringLiteral("regex_insert_backreference")},
        {QStringLiteral("Anything"), VXRegexAnything::anything(), QStringLiteral("regex_insert_anything")},
    };
}

// Mirrors the tree of saved expressions in menu items. An entry with an asset item becomes a
// command, and one without becomes a folder, even when its submenu is empty. A list of A and a
// folder F holding B gives the item A and the item F, whose submenu holds B with the same action.
void addCustomEntries(pf::ui::Menu& menu, const std::vector<VXCustomExpressionsMenuEntry>& entries,
                      const std::function<void(pf::ui::MenuItem&)>& action)
{
    for (const VXCustomExpressionsMenuEntry& entry : entries) {
        if (entry.item) {
            pf::ui::MenuItem* item = menu.addItemWithTitle(entry.title, action);
            // The item carries the asset item, not the expression, which is loaded when the user
            // chooses it.
            item->representedObject = entry.item;
            continue;
        }
        auto folder = std::make_unique<pf::ui::MenuItem>(entry.title);
        folder->submenu = std::make_unique<pf::ui::Menu>(entry.title);
        addCustomEntries(*folder->submenu, entry.submenu, action);
        // The folder is filled before this line, since the pointer is empty once it has been moved
        // into the menu.
        menu.addItem(std::move(folder));
    }
}

} // namespace

std::vector<VXRegexInsertElement> VXTarsinRegexField::menuInsertElements(int32_t regexFieldType)
{
    std::vector<VXRegexInsertElement> entries;
    switch (regexFieldType) {
    case VXRegexFieldTypeFind:
        entries = findElements();
        break;
    case VXRegexFieldTypeReplace:
        entries = replaceElements(true);
        break;
    case VXRegexFieldTypeMakeElement:
        entries = replaceElements(false);
        break;
    // An unknown type gives an empty list, so its menu has no elements to insert but can still be
    // built.
    default:
        break;
    }
    // Separators have no title to look up and are left out.
    for (VXRegexInsertElement& entry : entries)
        if (!entry.isSeparator())
            entry.title = VXLocalizedString(entry.title);
    return entries;
}

// Builds a complete new menu and hands it to the button in place of the old one. Nothing is
// patched in an existing menu, so any change of type or saved expressions can simply call this
// again.
void VXTarsinRegexField::setupMenu()
{
    // The flag may be on before there is a frame view; popupButton() is null then, and embed()
    // calls here again once the button exists.
    VXFlatPopupButton* button = hasPopupButton_ ? popupButton() : nullptr;
    if (!button)
        return;
    const bool find = regexFieldType_ == VXRegexFieldTypeFind;
    auto menu = std::make_unique<VXTarsinRegexFieldMenu>(*this);
    // The untitled item comes first for every field type, so the first command is at index 1.
    menu->addItemWithTitle(QString());
    if (find) {
        // The actions capture the field itself, so they too rely on the menu not being used after
        // the field is gone.
        menu->addItemWithTitle(VXLocalizedString("Group"), [this](pf::ui::MenuItem&) { groupAction(); })->tag =
            kGroupItemTag;
        menu->addItemWithTitle(VXLocalizedString("Ungroup"), [this](pf::ui::MenuItem&) { ungroupAction(); })->tag =
            kUngroupItemTag;
        menu->addSeparator();
    }
    for (const VXRegexInsertElement& entry : menuInsertElements(regexFieldType_)) {
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        pf::ui::MenuItem* item =
            menu->addItemWithTitle(entry.title, [this](pf::ui::MenuItem& chosen) { insertElementAction(chosen); });
        // insertElementAction() gets the element back from here by a cast; an item without it
        // would do nothing when chosen.
        item->representedObject = entry.prototype;
        // A missing image is no error: the item then shows its title alone.
        if (auto image = VXControlImage::named(entry.imageName))
            item->image = image->bitmapAtScale(1);
    }
    if (find)
        appendCustomExpressionItems(*menu);
    // The button takes over the finished menu, so nothing may be added through the local pointer
    // after this line.
    button->setPopupMenu(std::move(menu));
}

void VXTarsinRegexField::appendCustomExpressionItems(pf::ui::Menu& menu)
{
    menu.addSeparator();
    auto custom = std::make_unique<pf::ui::MenuItem>(VXLocalizedString("Custom"));
    custom->submenu = std::make_unique<pf::ui::Menu>(VXLocalizedString("Custom"));
    // The list is read now, so an expression saved later appears once
    // customExpressionsListChanged() has rebuilt the menu.
    addCustomEntries(*custom->submenu, customExpressionsManager()->setupCustomExpressionsMenu(),
                     [this](pf::ui::MenuItem& chosen) { insertCustomElementAction(chosen); });
    menu.addItem(std::move(custom));
    // This command stands below the Custom submenu, not in it, and its tag makes it depend on a
    // selection as Group and Ungroup do.
    menu.addItemWithTitle(VXLocalizedString("Add Selection to Menu"), [this](pf::ui::MenuItem&) {
            addSelectionToCustomMenuAction();
        })->tag = kAddSelectionItemTag;
}

// Called for each item by VXTarsinRegexFieldMenu::update(). The three tagged commands follow the
// selection; elements and saved expressions can be chosen without one, since they can go in at a
// bare insertion point.
bool VXTarsinRegexField::validateMenuItem(const pf::ui::MenuItem& item) const
{
    switch (item.tag) {
    case kGroupItemTag:
    case kUngroupItemTag:
    case kAddSelectionItemTag:
        return hasSelection();
    default:
        return true;
    }
}

void VXTarsinRegexField::insertCustomElementAction(const pf::ui::MenuItem& item)
{
    // An item that carries something other than an asset item is ignored.
    auto* assetItem = dynamic_cast<VXAssetItem*>(item.representedObject.get());
    if (!assetItem)
        return;
    // Loading at the moment of choice inserts what the store holds then, not what it held when the
    // menu was built. If the load answers none, insertRegex() drops it.
    insertRegex(customExpressionsManager()->loadExpressionWithAssetItem(assetItem));
}
