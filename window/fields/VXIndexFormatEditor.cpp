/*
 * Keeps one line of free text and element tokens valid by mending it after the fact. Each change
 * arrives in hooterViewTextDidChange, which has removeRefusedTokens strip what keepsToken turns
 * down and only then tells the owner. The mended text goes back in through showEditorString, whose
 * settingFormat_ flag stops that write from being handled as another change. Picks from the insert
 * menu pass the same keepsToken test before they reach the text.
 */
#include "window/fields/VXIndexFormatEditor.h"

#include "controls/tags/VXIndexFormatElementRendering.h"
#include "text-editing/typing/VXTextEditor.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"
#include "pf/ui/Menu.h"

#include <algorithm>

VXHooterViewFlags VXIndexFormatEditor::defaultFlags()
{
    // Format elements and free text take character attributes of their own.
    VXHooterViewFlags flags = VXHooterViewFlags::badgeLine();
    flags.allowEditingCharacterAttributes = true;
    return flags;
}

VXIndexFormatEditor::VXIndexFormatEditor(const pf::Rect& frame) : VXTarsinTextField(frame)
{
    VXIndexFormatElementRendering::registerAsFormatElementGlypher();
    setFlags(defaultFlags());
}

void VXIndexFormatEditor::embed()
{
    VXTarsinTextField::embed();
    setHasPopupButton(true);
}

void VXIndexFormatEditor::setPopupElements(const std::vector<pf::Ref<VXIndexFormatElement>>& elements)
{
    pf::ui::Menu* menu = insertMenu();
    if (!menu)
        return;
    // The first item is the pop-up's own title.
    while (menu->items().size() > 1)
        menu->removeItemAtIndex(menu->items().size() - 1);
    for (const pf::Ref<VXIndexFormatElement>& element : elements) {
        if (!element)
            continue;
        pf::Ref<VXIndexFormatElementRendering> rendering = renderingForElement(element.get());
        pf::ui::MenuItem* item = menu->addItemWithTitle(rendering->displayString(), [this](pf::ui::MenuItem& chosen) {
            // Focus comes first because insertFormatElement gives up when there is no editor.
            makeFirstResponder();
            insertFormatElement(pf::as<VXIndexFormatElement>(chosen.representedObject.get()));
        });
        item->representedObject = element;
        item->image = rendering->menuPicture();
    }
}

void VXIndexFormatEditor::insertFormatElement(const VXIndexFormatElement* element)
{
    if (!element || !editor() || !keepsToken(element) || !isEnabled())
        return;
    // The menu item keeps its element for later picks, so the text gets a separate one.
    editor()->insertCustomInlineAtSelectionSelect(element->copy(), false);
}

void VXIndexFormatEditor::showEditorString(const pf::AttributedString* string)
{
    settingFormat_ = true;
    setText(string);
    settingFormat_ = false;
}

pf::Ref<pf::AttributedString> VXIndexFormatEditor::textWithEnd() const
{
    pf::Ref<pf::MutableAttributedString> text = getText();
    if (text->length() == 0 || !VXUDB_IsEOT(text->string().back().unicode())) {
        pf::Ref<pf::Dictionary> last;
        // The added end mark carries on the last character's attributes; in an empty text the
        // dictionary stays null.
        if (text->length() > 0)
            last = pf::Ref<pf::Dictionary>(text->attributesAtIndex(text->length() - 1, nullptr));
        text->appendAttributedString(pf::AttributedString::create(QString(QChar(0x0003)), last).get());
    }
    return text;
}

bool VXIndexFormatEditor::removeRefusedTokens()
{
    pf::Ref<pf::MutableAttributedString> text = textWithEnd()->mutableCopy();
    const uint64_t caret = editor() ? editor()->selectedRange().location : 0;
    uint64_t newCaret = caret;
    bool removed = false;
    // From the back, so that the indexes before stay where they are.
    for (uint64_t i = text->length(); i-- > 0;) {
        // A marker with no element attached is tested as null, so overrides of keepsToken and
        // isOwnElement must accept null.
        if (text->characterAtIndex(i) != QChar(VXCustomInlineCharacter) || keepsToken(text->attributeAtIndex(kCustomInlineKey, i, nullptr)))
            continue;
        text->deleteCharactersInRange(pf::makeRange(i, 1));
        removed = true;
        // Compares with the original caret, as i is still an original index. With tokens at 1 and
        // 3 and the caret at 4, both count and the caret lands at 2.
        if (i < caret)
            --newCaret;
    }
    if (!removed)
        return false;
    showEditorString(text.get());
    // The end mark keeps the length at 1 or more, so the subtraction cannot wrap, and the caret
    // stays before that mark.
    if (editor())
        editor()->setSelectedRange(pf::makeRange(std::min<uint64_t>(newCaret, text->length() - 1), 0));
    return true;
}

void VXIndexFormatEditor::hooterViewTextDidChange()
{
    VXTarsinTextField::hooterViewTextDidChange();
    if (settingFormat_)
        return;
    removeRefusedTokens();
    // Runs after the mending, so a listener that reads the field never sees a refused token.
    if (formatDidChange)
        formatDidChange();
}
