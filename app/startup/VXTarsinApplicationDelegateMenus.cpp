// The menus whose items are made at run time: the special characters, the
// breaks, the page and document variables, the table formulas, and the
// palettes. A character
// item carries its character; what the pane does with it follows the kind.

#include "app/startup/VXTarsinApplicationDelegate.h"

#include "app/controller/VXTarsinAppController.h"
#include "app/controller/VXTarsinDocumentController.h"
#include "app/documents/VXOpenedDocument.h"
#include "app/support/VXApplicationSupportResourceManager.h"
#include "palettes/framework/VXTPalette.h"
#include "palettes/framework/VXTPaletteHeap.h"
#include "palettes/framework/VXTPaletteHeapGroup.h"
#include "palettes/framework/VXTPaletteManager.h"
#include "palettes/windows/VXTPaletteWindow.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXTarsinDocumentWindow.h"
#include "window/document/VXTarsinDocument.h"
#include "window/views/VXCommandTable.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "structures/shared/VXContextualActionItem.h"
#include "structures/tables/VXTableFormula.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/values/VXImageData.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Array.h"
#include "pf/ui/Application.h"
#include "pf/ui/Window.h"
#include "pf/GraphicsContext.h"
#include "pf/TextLabel.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace {

// The title is a key for VXLocalizedString, looked up when the item is made. The character is one
// UTF-16 unit, so a table can only hold characters up to 0xFFFF; one that needs a surrogate pair
// does not fit, and the items build their strings from a single QChar.
struct CharacterEntry {
    const char* title;
    char16_t character;
};

// Null without a front document, without a window or without a current aspect. The actions ask
// again when an item is chosen, so they reach the aspect that is current then, not the one from
// when the menu was built.
VXDocumentAspect* currentAspect(VXOpenedDocument* front)
{
    return front && front->window() ? front->window()->currentAspect() : nullptr;
}

// The menu owns the item; the returned pointer is for callers that add to it, as addSubmenu does
// with the picture. The action holds front as a plain pointer, so the document has to live as long
// as the item can be chosen.
pf::ui::MenuItem* addCharacterItem(pf::ui::Menu& menu, const QString& title, char16_t character, VXInsertCharacterKind kind,
                                   VXOpenedDocument* front, const QString& key = QString())
{
    pf::ui::MenuItem* item = menu.addItemWithTitle(title, [front, kind, character](pf::ui::MenuItem&) {
        if (VXDocumentAspect* aspect = currentAspect(front))
            aspect->performInsertCharacter(kind, character);
    });
    item->keyEquivalent = key;
    item->representedObject = pf::str(QString(QChar(character)));
    // Whether the item is on is worked out once, here, so a later change shows only when the menu
    // is made again. A non-null aspect implies a non-null front, which is why the test of the
    // aspect has to stay ahead of front->document().
    VXDocumentAspect* aspect = currentAspect(front);
    // A sheet over the window holds its commands until it ends.
    item->enabled = aspect && !front->document()->sheetBlocking() && aspect->validateInsertCharacter(kind, character);
    return item;
}

// Spaces and joiners have nothing to show.
enum class Example { Shown, None };

// N is taken from the table itself, so a row added to a table appears in its submenu, at the same
// place, with no count to update.
template <size_t N>
void addSubmenu(pf::ui::Menu& menu, const char* title, const CharacterEntry (&entries)[N], VXInsertCharacterKind kind,
                VXOpenedDocument* front, Example example = Example::Shown)
{
    auto item = std::make_unique<pf::ui::MenuItem>(VXLocalizedString(title));
    item->submenu = std::make_unique<pf::ui::Menu>(VXLocalizedString(title));
    for (const CharacterEntry& entry : entries) {
        pf::ui::MenuItem* added = addCharacterItem(*item->submenu, VXLocalizedString(entry.title), entry.character, kind, front);
        if (example == Example::Shown)
            added->image = VXTarsinApplicationDelegate::imageForCharacter(entry.character);
    }
    // The submenu is filled before the move, since item is empty afterwards. It becomes the last
    // entry of menu, which setupSpacialCharacterMenu relies on to find it again.
    menu.addItem(std::move(item));
}

// Ohm and Angstrom are the sign characters, 0x2126 and 0x212B, not the letters they look like. The
// letter A with ring is 0x00C5 in kAccents. Unicode normalization turns both signs into the
// letters, so text that has been normalized no longer holds these values.
const CharacterEntry kOther[] = {{"Paragraph Sign", 0x00B6},
                                 {"Section Sign", 0x00A7},
                                 {"Copyright Sign", 0x00A9},
                                 {"Registered Trademark Sign", 0x00AE},
                                 {"Trade Mark Sign", 0x2122},
                                 {"Bullet", 0x2022},
                                 {"Ellipsis", 0x2026},
                                 {"Per Mille Sign", 0x2030},
                                 {"Inverted Exclamation Mark", 0x00A1},
                                 {"Inverted Question Mark", 0x00BF},
                                 {"Degree Sign", 0x00B0},
                                 {"Ohm Sign", 0x2126},
                                 {"Angstrom", 0x212B}};
// The first two rows carry the same characters as the two after them, 0x201C and 0x201D, and go in
// with the same kind, so they differ in title only.
const CharacterEntry kQuotation[] = {{"Open Paired Quotation Marks", 0x201C},
                                     {"Close Paired Quotation Marks", 0x201D},
                                     {"Left Double Quotation Mark", 0x201C},
                                     {"Right Double Quotation Mark", 0x201D},
                                     {"Left Single Quotation Mark", 0x2018},
                                     {"Right Single Quotation Mark", 0x2019},
                                     {"Double Low Quotation Mark", 0x201E},
                                     {"Double High Quotation Mark", 0x201F},
                                     {"Single Low Quotation Mark", 0x201A},
                                     {"Single High Quotation Mark", 0x201B},
                                     {"Chevrons (Left Guillemet)", 0x00AB},
                                     {"Right Guillemet", 0x00BB},
                                     {"Left Single Guillemet", 0x2039},
                                     {"Right Single Guillemet", 0x203A}};
// The key named in the soft hyphen's title is just part of the text: addSubmenu passes no key, so
// the item has no key equivalent. 0x00AC also stands in kMathematical, there as the not sign.
const CharacterEntry kHyphenAndDash[] = {{"Soft Hyphen (Control+hyphen)", 0x00AD},
                                         {"Hyphen", 0x2010},
                                         {"Non Breaking Hyphen", 0x2011},
                                         {"Figure Dash", 0x2012},
                                         {"En Dash", 0x2013},
                                         {"Em Dash", 0x2014},
                                         {"Horizontal Bar (Quotation Dash)", 0x2015},
                                         {"Angled Dash", 0x00AC}};
// Each letter is the precomposed form, which is what lets it fit in one char16_t; a base letter
// followed by a combining accent would be two units. Most rows are capitals, with small forms only
// for ae, c with cedilla and Eszett.
const CharacterEntry kAccents[] = {{"A With Grave", 0x00C0},
                                   {"A with Acute", 0x00C1},
                                   {"A With Circumflex", 0x00C2},
                                   {"A With Tilde", 0x00C3},
                                   {"A With Diaeresis (Umlaut)", 0x00C4},
                                   {"A With Ring (Angstrom)", 0x00C5},
                                   {"AE Ligature", 0x00C6},
                                   {"ae Ligature", 0x00E6},
                                   {"C With Cedilla", 0x00C7},
                                   {"c With Cedilla", 0x00E7},
                                   {"E With Grave", 0x00C8},
                                   {"E With Acute", 0x00C9},
                                   {"E With Circumflex", 0x00CA},
                                   {"E With Diaeresis (Umlaut)", 0x00CB},
                                   {"I With Grave", 0x00CC},
                                   {"I With Acute", 0x00CD},
                                   {"I With Circumflex", 0x00CE},
                                   {"I With Diaeresis (umlaut)", 0x00CF},
                                   {"Eth", 0x00D0},
                                   {"N With Tilde", 0x00D1},
                                   {"O With Grave", 0x00D2},
                                   {"O With Acute", 0x00D3},
                                   {"O With Circumflex", 0x00D4},
                                   {"O With Tilde", 0x00D5},
                                   {"O With Diaeresis (Umlaut)", 0x00D6},
                                   {"O With Stroke", 0x00D8},
                                   {"U With Grave", 0x00D9},
                                   {"U With Acute", 0x00DA},
                                   {"Y With Acute", 0x00DD},
                                   {"Eszett", 0x00DF}};
const CharacterEntry kMathematical[] = {{"Multiplication", 0x00D7}, {"Not Equal To", 0x2260},  {"Alpha", 0x03B1},
                                        {"Beta", 0x03B2},           {"Gamma", 0x03B3},         {"Delta", 0x03B4},
                                        {"Not Sign", 0x00AC},       {"One Quarter", 0x00BC},   {"One Half", 0x00BD},
                                        {"Three Quarters", 0x00BE}, {"Plus-Minus Sign", 0x00B1}, {"Minus-Or-Plus Sign", 0x2213},
                                        {"Squared", 0x00B2},        {"Cubed", 0x00B3}};
const CharacterEntry kCurrency[] = {{"Currency Sign", 0x00A4}, {"Euro Sign", 0x20AC}, {"Pound", 0x00A3},
                                    {"Cent Sign", 0x00A2},     {"Yen Sign", 0x00A5},  {"New Israeli Sheqel", 0x20AA}};
// Only 0x05BE belongs to the Hebrew block. The other three are the general dashes that
// kHyphenAndDash lists too, so 0x2014 is the same character as its Em Dash.
const CharacterEntry kHebrew[] = {{"Hebrew Long Dash", 0x2014},
                                  {"Hebrew High Dash", 0x05BE},
                                  {"Hebrew Regular Dash", 0x2013},
                                  {"Hebrew Very Long Dash", 0x2015}};
// 0xF504 lies in Unicode's private use area, so it has no standard meaning outside code that
// agrees on it. The others are standard characters.
const CharacterEntry kSpace[] = {{"No-Break Space", 0x00A0},
                                 {"Fixed Width No-Break Space", 0xF504},
                                 {"Narrow No-Break Space", 0x202F},
                                 {"Zero Width No-Break Space", 0xFEFF},
                                 {"Em Space", 0x2003},
                                 {"En Space", 0x2002},
                                 {"Thin Space", 0x2009},
                                 {"Hair Space", 0x200A},
                                 {"Zero Width Space", 0x200B}};
const CharacterEntry kArabic[] = {{"Zero Width Joiner", 0x200D}, {"Zero Width Non-Joiner", 0x200C}};

} // namespace

// Adds to whatever the menu already holds and clears nothing, unlike rebuildVariablesMenu, so a
// second call on the same menu lists everything twice. The order of the calls is the order of the
// submenus.
void VXTarsinApplicationDelegate::setupSpacialCharacterMenu(pf::ui::Menu& menu, VXOpenedDocument* front)
{
    using Kind = VXInsertCharacterKind;
    addSubmenu(menu, "Other", kOther, Kind::Special, front);
    addSubmenu(menu, "Quotation Marks", kQuotation, Kind::Special, front);
    addSubmenu(menu, "Accents", kAccents, Kind::Special, front);
    addSubmenu(menu, "Hyphens and Dashes", kHyphenAndDash, Kind::Special, front);
    addSubmenu(menu, "Mathematical", kMathematical, Kind::Special, front);
    addSubmenu(menu, "Currency", kCurrency, Kind::Special, front);
    addSubmenu(menu, "Hebrew", kHebrew, Kind::Special, front);
    // Spaces has to be the last submenu added when the next statement runs, because that one finds
    // it through menu.items().back(). A submenu put in between would receive the direction
    // breaking space instead. That item is added apart from the table because its kind is Custom
    // and a table has one kind for all its rows.
    addSubmenu(menu, "Spaces", kSpace, Kind::Special, front, Example::None);
    // The space that breaks the direction of the text is typed as its key types it.
    addCharacterItem(*menu.items().back()->submenu, VXLocalizedString("Direction Breaking Space (Control+Space)"), 0xF500,
                     Kind::Custom, front);
    addSubmenu(menu, "Joiners", kArabic, Kind::Special, front, Example::None);
}

// Gives a blue rounded square with the character in white at its centre. The picture is shared by
// all items that show the character, so drawing into a returned one changes it everywhere.
std::shared_ptr<pf::GraphicsContext> VXTarsinApplicationDelegate::imageForCharacter(char16_t character)
{
    // Menus are made again each time they open: the pictures are kept.
    static std::map<char16_t, std::shared_ptr<pf::GraphicsContext>> made;
    // A reference to the map's own slot, which operator[] makes empty for a new character.
    // Assigning to image below therefore fills the cache with no separate insert.
    std::shared_ptr<pf::GraphicsContext>& image = made[character];
    if (image)
        return image;
    constexpr double kSide = 20;
    constexpr double kRadius = 4;
    image = pf::GraphicsContext::createImage(int(kSide), int(kSide));
    // The slot stays null when no image could be made, so the next call for this character tries
    // again.
    if (!image)
        return image;
    // The edges run from 0.5 to 19.5, so the line of width 1 covers 0 to 1 and 19 to 20 and stays
    // whole inside the 20 by 20 image. The path starts at (4.5, 0.5), past the first corner's
    // rounding, and the fourth arc ends at that same point.
    auto roundedSquare = [&image] {
        const double low = 0.5, high = kSide - 0.5;
        image->beginPath();
        image->moveTo({low + kRadius, low});
        image->addArcToPoint({high, low}, {high, high}, kRadius);
        image->addArcToPoint({high, high}, {low, high}, kRadius);
        image->addArcToPoint({low, high}, {low, low}, kRadius);
        image->addArcToPoint({low, low}, {high, low}, kRadius);
        image->closePath();
    };
    // The clip must be undone before the outline is drawn: it follows the same path, so it would
    // cut off the outer half of the line. The path is then made anew for the stroke and not
    // counted on to outlast the clipping.
    image->saveGState();
    roundedSquare();
    image->clipToPath();
    // Runs from left to right at half height. It would fill the whole square, and the clip is what
    // gives it round corners.
    image->drawLinearGradient({0, kSide / 2}, {kSide, kSide / 2},
                              {{0, {64 / 255.0, 144 / 255.0, 1, 1}}, {1, {54 / 255.0, 134 / 255.0, 254 / 255.0, 254 / 255.0}}});
    image->restoreGState();
    roundedSquare();
    image->setLineWidth(1);
    image->setStrokeColor(74 / 255.0, 154 / 255.0, 254 / 255.0, 254 / 255.0);
    image->strokePath();
    pf::TextLabel::Run run;
    // One unit, matching the string of a single QChar below.
    run.length = 1;
    run.family = QStringLiteral("sans-serif");
    run.size = 13;
    run.rgba[0] = run.rgba[1] = run.rgba[2] = 1;
    const pf::TextLabel label(QString(QChar(character)), {run}, {});
    const pf::Size size = label.size();
    // Centres the label on both axes. The height is added, not subtracted, because the label is
    // taken to reach from this point towards smaller y: one 8 wide and 16 high is drawn at (6, 18)
    // and spans 2 to 18, leaving 2 on either side.
    label.draw(image.get(), {(kSide - size.width) / 2, (kSide + size.height) / 2});
    return image;
}

void VXTarsinApplicationDelegate::buildBreaksMenu(pf::ui::Menu& menu, VXOpenedDocument* front)
{
    using Kind = VXInsertCharacterKind;
    // A break of a row: its title and key are the row's.
    auto addBreak = [&](VXCommand command, char16_t character) {
        // Both the title and the key come from the command table, so a change there reaches this
        // menu with no edit here. The action still goes through performInsertCharacter, not
        // through the command.
        addCharacterItem(menu, VXLocalizedString(VXCommandTitle(command)), character, Kind::Break,
                         front, VXCommandKeyEquivalent(command));
    };
    // 0x000C is the form feed control character.
    addBreak(VXCommand::InsertPageBreakFromMenu, 0x000C);
    addBreak(VXCommand::InsertPageSectionBreak, VXPageStyleBreakCharacter);
    menu.addSeparator();
    addBreak(VXCommand::InsertColumnBreak, VXColumnBreakCharacter);
    addBreak(VXCommand::InsertSectionBreak, VXSectionBreakCharacter);
    menu.addSeparator();
    // 0x2028 is Unicode's line separator. It goes in as a break, while the return after it is
    // Custom, like the tab and the direction breaking space, and those three show no key.
    addBreak(VXCommand::InsertLineBreakFromMenu, 0x2028);
    addCharacterItem(menu, VXLocalizedString("Return"), u'\r', Kind::Custom, front);
    menu.addSeparator();
    addCharacterItem(menu, VXLocalizedString("Tab"), u'\t', Kind::Custom, front);
    addCharacterItem(menu, VXLocalizedString("Direction Breaking Space (Control+Space)"), 0xF500, Kind::Custom, front);
}

// The items insert a character that stands for the variable, not the number as it is now. They
// share the Variable kind with the custom variables of rebuildVariablesMenu.
void VXTarsinApplicationDelegate::buildPageVariablesMenu(pf::ui::Menu& menu, VXOpenedDocument* front)
{
    addCharacterItem(menu, VXLocalizedString("Page Number"), VXPageNumberVariableCharacter, VXInsertCharacterKind::Variable,
                     front);
    addCharacterItem(menu, VXLocalizedString("Total Number of Pages"), VXTotalPagesVariableCharacter,
                     VXInsertCharacterKind::Variable, front);
}

void VXTarsinApplicationDelegate::buildFormulaMenu(pf::ui::Menu& menu, VXOpenedDocument* front)
{
    pf::Ref<pf::Array> items = VXMultipartEditor::tableFormulaContextualActionItems();
    VXDocumentAspect* aspect = currentAspect(front);
    // Asked once for the whole menu, since the answer does not depend on the formula; the
    // character items ask for each character.
    const bool enabled = aspect && !front->document()->sheetBlocking() && aspect->validateInsertTableFormula();
    for (uint64_t i = 0; i < items->count(); ++i) {
        auto* entry = dynamic_cast<VXContextualActionItem*>(items->objectAtIndex(i));
        if (!entry)
            continue;
        if (entry->isSeparatorItem()) {
            menu.addSeparator();
            continue;
        }
        // The action and the item each hold a reference of their own, so the formula outlasts the
        // array, which is released when this method ends.
        pf::Ref<VXTableFormula> formula(dynamic_cast<VXTableFormula*>(entry->representedObject()));
        pf::ui::MenuItem* item = menu.addItemWithTitle(entry->title(), [front, formula](pf::ui::MenuItem&) {
            if (VXDocumentAspect* current = currentAspect(front))
                current->performInsertTableFormula(formula.get());
        });
        item->representedObject = formula;
        // An entry without a formula is still listed, but off, so that choosing it cannot pass
        // null to performInsertTableFormula.
        item->enabled = enabled && formula;
    }
}

// Makes 20 items whatever the settings hold. The names count from 0 and the variables from 1: with
// the names "Client", "" and "City" the menu reads Client, Variable #2, City, then Variable #4 to
// Variable #20. Names beyond the twentieth are not shown.
void VXTarsinApplicationDelegate::rebuildVariablesMenu(pf::ui::Menu& menu, VXOpenedDocument* front)
{
    menu.removeAllItems();
    const pf::Ref<pf::Array> names = pf::UserDefaults::standard()->arrayForKey(VXCustomVariableNamesKey);
    for (int index = 0; index < 20; ++index) {
        // Names the settings lack keep the place of their variable.
        const QString name = names && size_t(index) < names->count() ? pf::stringValue(names->objectAtIndex(size_t(index)))
                                                                     : QString();
        addCharacterItem(menu, name.isEmpty() ? VXLocalizedString("Variable #%1").arg(index + 1) : name,
                         VXCustomVariableCharacter(index + 1), VXInsertCharacterKind::Variable, front);
    }
}

// Lists a folder and, by calling itself, the folders in it as submenus. The extensions have to be
// given in lower case, because only the file's own suffix is lowered before the comparison. Each
// item keeps its own copy of action, so whatever that captured has to live as long as the menu.
void VXTarsinApplicationDelegate::addItemsWithExtensions(const QStringList& extensions, const QString& folder,
                                                         pf::ui::Menu& menu,
                                                         const std::function<void(const QString& path)>& action,
                                                         bool addSeparator)
{
    // The separator is held back until there is something to put below it, so a folder with no
    // match leaves the menu unchanged. Starting the flag as true turns it off altogether, as the
    // nested calls do to keep a submenu from opening with a separator.
    bool separated = !addSeparator;
    auto separate = [&] {
        if (!separated)
            menu.addSeparator();
        separated = true;
    };
    // An entry that cannot be read is not listed.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // The suffix is tested before the kind of entry, so a folder named "Letter.tarsin" is
        // listed as a document when that extension is asked for, and is not opened up as a
        // submenu.
        if (extensions.contains(entry.suffix().toLower())) {
            separate();
            const QString path = entry.absoluteFilePath();
            menu.addItemWithTitle(entry.fileName(), [action, path](pf::ui::MenuItem&) { action(path); })
                ->representedObject = pf::str(path);
        } else if (entry.isDir()) {
            // Built aside and added only if the call below put something in it, so folders with no
            // match at any depth do not appear as empty submenus.
            auto item = std::make_unique<pf::ui::MenuItem>(entry.fileName());
            item->submenu = std::make_unique<pf::ui::Menu>(entry.fileName());
            addItemsWithExtensions(extensions, entry.absoluteFilePath(), *item->submenu, action, false);
            if (!item->submenu->items().empty()) {
                separate();
                menu.addItem(std::move(item));
            }
        }
    }
}

// Adds nothing when the folder does not exist. The action holds the controller by reference, so
// the controller has to outlive the menu.
void VXTarsinApplicationDelegate::setupFileMenuItems(pf::ui::Menu& menu, VXTarsinDocumentController& controller)
{
    const QString folder = VXApplicationSupportResourceManager::tarsinApplicationSupportPath() + QStringLiteral("/File Menu Items");
    if (!QFileInfo(folder).isDir())
        return;
    // The controller tells of a document that does not open.
    addItemsWithExtensions({QStringLiteral("tarsin"), QStringLiteral("tartem")}, folder, menu,
                           [&controller](const QString& path) { controller.openDocumentAtPath(path); }, true);
}

void VXTarsinApplicationDelegate::setupInsertMenuItems(pf::ui::Menu& menu, VXOpenedDocument* front)
{
    const QString folder =
        VXApplicationSupportResourceManager::tarsinApplicationSupportPath() + QStringLiteral("/Insert Menu Items");
    if (!QFileInfo(folder).isDir())
        return;
    // Marks where this method's own items begin. If the menu already had 12 entries, the separator
    // lands at index 12 and enable starts there, leaving the first 12 as they were.
    const size_t before = menu.items().size();
    addItemsWithExtensions(VXImageData::tarsinSupportedImageExtensions(), folder, menu, [front](const QString& path) {
        VXDocumentAspect* aspect = currentAspect(front);
        // An editor can only be found through an aspect, so the test of editor below also covers
        // the use of aspect after it. The check is made again here because the selection may have
        // changed since the menu was built.
        VXTextEditor* editor = aspect && aspect->multipartEditor() ? aspect->multipartEditor()->currentEditor() : nullptr;
        if (!editor || !aspect->validateInsertDate())
            return;
        pf::Ref<pf::Error> error;
        // A file that does not load as a picture leaves the text as it was.
        if (pf::Ref<VXImageData> image = VXImageData::initWithFilePath(path, &error))
            editor->insertInlineImageAtSelectionWithImageDataSelect(image, false);
    }, true);
    // On only where a picture can go.
    VXDocumentAspect* aspect = currentAspect(front);
    const bool insertable = aspect && !front->document()->sheetBlocking() && aspect->validateInsertDate();
    // A std::function, not auto, because the lambda calls itself by name. Submenus start from 0,
    // since everything in them was made by this method; the entry that opens a submenu keeps its
    // own state, so the folders can still be looked through when no picture can go in.
    const std::function<void(pf::ui::Menu&, size_t)> enable = [&](pf::ui::Menu& items, size_t first) {
        for (size_t index = first; index < items.items().size(); ++index) {
            pf::ui::MenuItem& entry = *items.items()[index];
            if (entry.submenu)
                enable(*entry.submenu, 0);
            else if (!entry.isSeparator)
                entry.enabled = insertable;
        }
    };
    enable(menu, before);
}

// Starts from an empty menu, so it can be called again on the same one. An identifier with no
// palette behind it is passed over, while its group's separator is added regardless.
void VXTarsinApplicationDelegate::buildPalettesMenu(pf::ui::Menu& menu)
{
    menu.removeAllItems();
    menu.addItemWithTitle(VXLocalizedString(VXCommandRowOf(VXCommand::TogglePalettes).title),
                          [](pf::ui::MenuItem&) { togglePalettes(); })
        ->keyEquivalent = VXCommandKeyEquivalent(VXCommand::TogglePalettes);
    menu.addItemWithTitle(VXLocalizedString(VXCommandRowOf(VXCommand::ResetPalettes).title),
                          [](pf::ui::MenuItem&) { resetPalettePositions(); });
    for (const QStringList& group : defaultPaletteGroups()) {
        menu.addSeparator();
        for (const QString& identification : group)
            if (VXTPalette* palette = paletteWithID(identification))
                menu.addItemWithTitle(palette->paletteTitle(), [palette](pf::ui::MenuItem&) { showPalette(palette); });
    }
}

void VXTarsinApplicationDelegate::showPalette(VXTPalette* palette)
{
    VXTPaletteManager& manager = VXTPaletteManager::sharedManager();
    manager.revealPalette(palette);
    VXTPaletteHeap* heap = manager.heapForPalette(palette);
    VXTPaletteHeapGroup* group = heap ? heap->group() : nullptr;
    // The keyboard is moved only for a group that is observed by a VXTPaletteWindow and visible.
    // In other cases the palette has been revealed and nothing more happens.
    auto* shown = group ? dynamic_cast<VXTPaletteWindow*>(group->observer()) : nullptr;
    if (!shown || !group->isVisible())
        return;
    // Once the menu has closed and its bar has given the page its focus
    // back, and the window system has shown the window.
    pf::ui::Window* window = &shown->window();
    pf::ui::Application::shared()->performLater([window, group] {
        // Queued from inside the first callback, so it runs after the work that was already
        // waiting at that moment.
        pf::ui::Application::shared()->performLater([window, group] {
            // The group may have gone by the time this runs, so its pointer is only compared with
            // those of the visible groups and never followed. The window is touched only after a
            // match, which is why the comparison comes first in the condition.
            for (VXTPaletteHeapGroup* visible : VXTPaletteManager::sharedManager().visibleGroups())
                if (visible == group && window->isVisible())
                    window->takeKeyboard();
        });
    });
}

// The order here is the order in the palettes menu, with a separator before each group. The
// strings have to equal paletteIdentification exactly, including case, or paletteWithID does not
// find the palette.
std::vector<QStringList> VXTarsinApplicationDelegate::defaultPaletteGroups()
{
    return {{"character", "paragraph", "list", "section", "page", "table"},
            {"autotitle", "bibliography", "reference", "marker", "statistics"}};
}

VXTPalette* VXTarsinApplicationDelegate::paletteWithID(const QString& identification)
{
    // The first match wins, and null is the answer for an unknown identifier, which
    // buildPalettesMenu counts on.
    const auto it = std::find_if(palettes_.begin(), palettes_.end(),
                                 [&](VXTPalette* palette) { return palette->paletteIdentification() == identification; });
    return it == palettes_.end() ? nullptr : *it;
}
