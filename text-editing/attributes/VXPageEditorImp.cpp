/*
 * Connects the page palettes with the edited text through the owner, which supplies the string,
 * the selection, the rendered pages, the style environment and the alerts. Reads take the
 * attribute dictionary at the start of the selection; page attributes are written over whole
 * page-style ranges inside one modification of the string. Saving or creating a style first
 * accepts the tracked changes in header and footer texts and then hands the result to the style.
 * The flag needToReadPageType_ ties edits to display: edits and selection moves raise it, and
 * displayedPageType lowers it.
 */
#include "text-editing/attributes/VXPageEditorImp.h"

#include "text-editing/accessors/VXTextFrameAccessorImp.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/attributes/VXAttributesEditorOwner.h"
#include "text-editing/attributes/VXSelectedStyles.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXFloat.h"
#include "structure-operations/revisions/VXRevisionAcceptance.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/editing/VXString.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"
#include "rendering/page/VXTextShowingPage.h"

#include "pf/NotificationCenter.h"

namespace {

// The keys that change which pages a range has or how they are numbered.
bool changesPageTypes(const QString& key)
{
    // A height key is not in this list, so giving a header a new height does not make the palette
    // read the page type again, while a new page style does.
    return key == kPageStyleKey || key == kPageNumberingRestartOn || key == kPageNumberingRestartOrigin ||
           key == kPageSectionStartOn || key == kDifferentFirstPageOverride || key == kDifferentOddAndEvenPagesOverride;
}

} // namespace

VXPageEditorImp::VXPageEditorImp(VXAttributesEditorOwner* owner, bool isBlocker) : owner_(owner), isBlocker_(isBlocker) {}

pf::Ref<VXPageEditorImp> VXPageEditorImp::editorWithOwner(VXAttributesEditorOwner* owner)
{
    return pf::make<VXPageEditorImp>(owner, false);
}

// A blocker still keeps its owner, because registerWithManagers needs it to reach the palettes and
// clear their front client.
pf::Ref<VXPageEditorImp> VXPageEditorImp::blockerEditorWithOwner(VXAttributesEditorOwner* owner)
{
    return pf::make<VXPageEditorImp>(owner, true);
}

void VXPageEditorImp::selectionChanged(const QString&)
{
    if (!isBlocker_)
        needToReadPageType_ = true;
}

// Gives NotFound with length 0 for a blocker or when there is no string, so callers that use the
// location must test it first.
pf::Range VXPageEditorImp::effectiveSelectionRange()
{
    VXString* string = isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    if (!string)
        return pf::makeRange(pf::NotFound, 0);
    return string->extendRangeToPageStyleRangeBounderies(owner_->selectionRangeForAttributesEditor(this));
}

// Three outcomes: a blocker gets the attributes of the default page style, an empty text gives
// null, and otherwise the attributes at the selection are wrapped.
pf::Ref<VXEffectivePageAttributes> VXPageEditorImp::getCurrentPageAttributes()
{
    if (isBlocker_ || !owner_) {
        auto defaults = pf::MutableDictionary::create();
        defaults->setObjectForKey(pf::Ref<pf::Object>(VXPageStyle::defaultPageStyle()), kPageStyleKey);
        return VXEffectivePageAttributes::initWithPageAttributes(defaults.get());
    }
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(false);
    if (!attributes)
        return nullptr;
    const QString heightKey = owner_->hooterHeightKeyForEditor(this);
    if (heightKey.isEmpty())
        return VXEffectivePageAttributes::initWithPageAttributes(attributes.get());
    // The height goes into a copy, because the dictionary belongs to the text and must not change
    // on a mere read.
    auto withHeight = attributes->mutableCopy();
    withHeight->setObjectForKey(VXFloat::floatWithNumber(owner_->hooterHeightOverrideValueForEditor(this)), heightKey);
    return VXEffectivePageAttributes::initWithPageAttributes(withHeight.get());
}

std::optional<pf::Size> VXPageEditorImp::currentPageSize()
{
    if (isBlocker_ || !owner_)
        return std::nullopt;
    // The size comes from the rendered page around the selection start, not from the page
    // attributes, so it is absent until there is a page with a positive width and height.
    pf::Ref<VXTextFrameAccessorProvider> provider = owner_->textFrameAccessorProviderForAttributesEditor(this);
    pf::Ref<VXTextFrameAccessorImp> accessor =
        provider ? provider->textFrameAccessorAtOffset(owner_->selectionRangeForAttributesEditor(this).location) : nullptr;
    VXTextShowingPage* page = accessor ? accessor->enclosingRenderedPage() : nullptr;
    if (!page)
        return std::nullopt;
    const pf::Size size = page->textPageBounds().size;
    if (size.width <= 0 || size.height <= 0)
        return std::nullopt;
    return size;
}

void VXPageEditorImp::setCurrentPageAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    applyPageAttributeAtSelection(key, value);
}

// The one path by which this editor writes page attributes and styles into the text. It runs in a
// fixed order: height override, change of the string, page type request, then the owner's
// follow-up calls.
void VXPageEditorImp::applyPageAttributeAtSelection(const QString& key, const pf::Ref<pf::Object>& value)
{
    if (isBlocker_ || !owner_)
        return;
    const QString heightKey = owner_->hooterHeightKeyForEditor(this);
    if (!heightKey.isEmpty() && key == heightKey) {
        // A value that is not a VXFloat counts as height 0. The false argument says that the
        // height is not automatic. The string stays untouched on this path.
        auto* height = pf::as<VXFloat>(value.get());
        owner_->setHooterHeightOverrideValueAutoHeightForEditor(height ? height->vxfloatValue() : 0, false, this);
        return;
    }
    VXString* string = owner_->stringModelForAttributesEditor(this, true);
    if (!string || string->length() == 0)
        return;
    // The range is taken once, before the modification starts, so the height and its automatic
    // switch below land on exactly the same characters.
    const pf::Range range = effectiveSelectionRange();
    VXChangeAuthor* author = owner_->changeAuthorForEditor(this);
    string->startModification();
    applyPageAttributeValueRangeChangeAuthor(string, key, value, range, author);
    // The pages measure a header or footer by its text while its automatic
    // height is on: a height given to the range turns it off with it, in the
    // same change, so one undo takes both back.
    const std::optional<QString> automatic = hooterAutoHeightOverrideKeyForHeightKey(key);
    if (automatic && pf::as<VXFloat>(value.get()))
        applyPageAttributeValueRangeChangeAuthor(string, *automatic, pf::Ref<pf::Object>(VXBool::no()), range, author);
    string->endModification();
    // Raised before the status adjustment, so a palette refreshed by it already finds the request
    // to read the page type again.
    if (changesPageTypes(key))
        needToReadPageType_ = true;
    owner_->adjustStatusForAttributeEditor(this);
    owner_->clearTypingSequanceForAttributesEditor(this);
    // Comes after endModification, so the owner checks its header or footer editor against the
    // finished change.
    owner_->checkAndAbortDangelingHooterEditor(this);
}

void VXPageEditorImp::setCurrentPageStyle(VXPageStyle* style)
{
    // A null style is ignored here, so a palette cannot remove the page style through this call.
    if (style)
        setCurrentPageAttribute(kPageStyleKey, pf::Ref<pf::Object>(style));
}

int32_t VXPageEditorImp::displayedPageType()
{
    // Lowered even when no container or range is found and the answer falls back to 1, the odd
    // page; the next edit of the page types or selection move raises it again.
    needToReadPageType_ = false;
    VXRenderedPageContainer* container =
        isBlocker_ || !owner_ ? nullptr : owner_->renderedPageContainerForAttributesEditor(this);
    const pf::Range range = container ? effectiveSelectionRange() : pf::makeRange(pf::NotFound, 0);
    if (!container || range.location == pf::NotFound)
        return 1;
    return container->displayedPageTypeForPageRangeStartingAt(range.location);
}

void VXPageEditorImp::setDisplayedPageType(int32_t pageType)
{
    VXRenderedPageContainer* container =
        isBlocker_ || !owner_ ? nullptr : owner_->renderedPageContainerForAttributesEditor(this);
    // The container knows a page-style range by its first character, so the selection is widened
    // and only the start of the result is passed on.
    const pf::Range range = container ? effectiveSelectionRange() : pf::makeRange(pf::NotFound, 0);
    if (container && range.location != pf::NotFound)
        container->displayPageOfTypeForPageRangeStartingAt(pageType, range.location);
}

VXDocumentStyleEnvironment* VXPageEditorImp::styleEnvironment()
{
    return isBlocker_ || !owner_ ? nullptr : owner_->styleEnvironmentForAttributesEditor(this);
}

pf::Ref<pf::Array> VXPageEditorImp::getSelectedPageStyles(pf::Ref<pf::Array>* overridden)
{
    VXString* string = isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    const pf::Range selection = string ? owner_->selectionRangeForAttributesEditor(this) : pf::Range{0, 0};
    // The shared helper does the walk; the two page functions passed in tell it how to collect
    // styles over a range and how to read one from a single dictionary. The plain selection is
    // used here, not the widened one.
    return VXSelectedStylesOfString(string, selection, overridden, collectPageStylesInRangeOverridenStyles,
                                    getPageStyle);
}

pf::Ref<pf::Array> VXPageEditorImp::getPrivatePageStyles()
{
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    return environment ? environment->privatePageStyles() : nullptr;
}

// ---- palettes ----

VXEditUIProvider* VXPageEditorImp::uiProvider() { return owner_ ? owner_->editUIProviderForAttributesEditor(this) : nullptr; }

void VXPageEditorImp::registerWithManagers(const QString&)
{
    VXEditUIProvider* provider = uiProvider();
    if (!provider)
        return;
    // A blocker registers null as the front client, so the palette stops talking to whichever
    // editor was in front before.
    if (VXPageAttributesUI* palette = provider->pageAttributesUI())
        palette->registerFrontPageAttributesUIClient(isBlocker_ ? nullptr : this);
    if (VXPageStyleUI* styles = provider->pageStylesUI())
        styles->registerFrontPageStyleUIClient(isBlocker_ ? nullptr : this);
}

void VXPageEditorImp::resignWithManagers(const QString&)
{
    // A blocker never registered itself, so it has nothing to resign.
    VXEditUIProvider* provider = isBlocker_ ? nullptr : uiProvider();
    if (!provider)
        return;
    if (VXPageAttributesUI* palette = provider->pageAttributesUI())
        palette->resignFrontPageAttributesUIClient(this);
    if (VXPageStyleUI* styles = provider->pageStylesUI())
        styles->resignFrontPageStyleUIClient(this);
}

void VXPageEditorImp::statusAdjust(const QString&)
{
    VXEditUIProvider* provider = isBlocker_ ? nullptr : uiProvider();
    if (!provider)
        return;
    if (VXPageStyleUI* styles = provider->pageStylesUI()) {
        // The list of private styles is announced only when the environment reports a change, and
        // before the selected styles; the selected styles are announced each time.
        VXDocumentStyleEnvironment* environment = styleEnvironment();
        if (environment && environment->privatePageStylesChanged())
            styles->privatePageStylesChanged(this);
        styles->selectedPageStylesChanged(this);
    }
    if (VXPageAttributesUI* palette = provider->pageAttributesUI())
        palette->adjustForPageAttributesUIClient(this);
}

// Another string may bring other private styles, so the list is announced without asking whether
// it changed.
void VXPageEditorImp::stringModelChanged(const QString&)
{
    VXEditUIProvider* provider = isBlocker_ ? nullptr : uiProvider();
    if (VXPageStyleUI* styles = provider ? provider->pageStylesUI() : nullptr)
        styles->privatePageStylesChanged(this);
}

// ---- saving and creating page styles ----

pf::Ref<pf::Dictionary> VXPageEditorImp::attributesAtSelection(bool willEdit)
{
    VXString* string = isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, willEdit);
    if (!string || string->length() == 0)
        return nullptr;
    // A caret at the end of the text has no character of its own, so the last one answers: with
    // length 10 and the caret at 10, index 9 is read. The empty text is turned away above, since
    // length - 1 would wrap around.
    const uint64_t at = std::min<uint64_t>(owner_->selectionRangeForAttributesEditor(this).location, string->length() - 1);
    return pf::Ref<pf::Dictionary>(string->attributesAtIndex(at));
}

// Walks the header and footer texts and copies the dictionary only when the first text differs
// after acceptance. With one text holding a tracked insertion and the others none, the copy
// differs in that single entry and *changed is true. The flag pointer may be null.
pf::Ref<pf::Dictionary> VXPageEditorImp::processAttributesForStyleInclusion(const pf::Dictionary* attributes, bool* changed)
{
    if (changed)
        *changed = false;
    if (!attributes)
        return nullptr;
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    pf::Ref<pf::MutableDictionary> processed;
    for (const QString& key : allHooterTextOverrideKeys()) {
        auto* text = pf::as<pf::AttributedString>(attributes->objectForKey(key));
        if (!text)
            continue;
        VXRevisionSettling settling;
        settling.text = text;
        settling.accept = true;
        settling.possibleBreakCharacters = VXRangingParagraph;   // a header or footer holds paragraphs only
        settling.styleSet = environment ? environment->styleSet() : nullptr;
        // Acceptance stays at the top level of the header or footer text; automatic titles, nested
        // headers, text boxes and inlines inside it are not entered.
        settling.digInAutotitles = settling.digInHooters = settling.digInFloatingTextBoxes = settling.digInInlines = false;
        pf::Ref<pf::AttributedString> accepted =
            attributedStringByAcceptingOrRejectingAllRevisionsPossibleBreakCharactersBaseDocumentTextRangeLengthNotificationClientStyleSetAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxesDigInInlines(
                settling);
        // Texts without revisions come back equal and are skipped, which is what lets the caller
        // receive its own dictionary.
        if (!accepted || accepted->isEqual(text))
            continue;
        if (!processed)
            processed = attributes->mutableCopy();
        processed->setObjectForKey(accepted, key);
    }
    if (!processed)
        return pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes));
    if (changed)
        *changed = true;
    return processed;
}

// An empty name means there is nothing to save: no text, no overrides, or no page style at the
// selection.
QString VXPageEditorImp::getSavePageStyleChangesStyleName()
{
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(false);
    if (!attributes || !hasPageStyleOverrides(attributes.get()))
        return QString();
    auto* style = pf::as<VXPageStyle>(attributes->objectForKey(kPageStyleKey));
    return style ? style->styleName() : QString();
}

void VXPageEditorImp::savePageStyleChanges(const QString& newName)
{
    if (isBlocker_ || !owner_)
        return;
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(true);
    if (!attributes || !hasPageStyleOverrides(attributes.get())) {
        owner_->beepForAttributesEditor(this);
        return;
    }
    auto* style = pf::as<VXPageStyle>(attributes->objectForKey(kPageStyleKey));
    if (!style) {
        VXLog_imp(1, "%s", "savePageStyleChanges: no page style in text!");
        return;
    }
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    // The lock guards only the styles listed in the set. A private style, which the list does not
    // hold, can still take its overrides while the set is locked.
    if (set && set->isLocked() && set->pageStylesArray() && set->pageStylesArray()->containsStyle(style)) {
        owner_->showLockedStyleSetAlertForAttributesEditor(this);
        return;
    }
    // All early returns lie above this call, so each block of the triggers is matched by the
    // unblock below.
    owner_->blockTriggersForAttributesEditor(this);
    bool textsChanged = false;
    pf::Ref<pf::Dictionary> prepared = processAttributesForStyleInclusion(attributes.get(), &textsChanged);
    style->applyPageOverridesFromDictionaryForceNotification(prepared.get(), true);
    if (!newName.isEmpty())
        style->setStyleName(newName);
    // The range drops the overrides that still hold texts with revisions.
    if (textsChanged)
        applyPageAttributeAtSelection(kPageStyleKey, pf::Ref<pf::Object>(style));
    // Posted once the overrides and the name are both in place, so observers see the finished
    // style.
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, this);
    owner_->scrollToSelectionForAttributesEditor(this);
    owner_->unblockTriggersForAttributesEditor(this);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

pf::Ref<VXPageStyle> VXPageEditorImp::createNewPageStyle(const QString& name)
{
    if (isBlocker_ || !owner_)
        return nullptr;
    // Runs before the attributes are read, so whatever the flush writes to the text is part of the
    // new style.
    owner_->flushHooterChangesForAttributesEditor(this);
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    if (!set || !set->pageStylesArray())
        return nullptr;
    if (set->isLocked()) {
        owner_->showLockedStyleSetAlertForAttributesEditor(this);
        return nullptr;
    }
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(true);
    auto* base = attributes ? pf::as<VXPageStyle>(attributes->objectForKey(kPageStyleKey)) : nullptr;
    if (!base)
        return nullptr;
    // Private means that the set's list does not hold the style. This decides below whether the
    // copy or the base itself ends up in the list.
    const bool basePrivate = !set->pageStylesArray()->containsStyle(base);
    pf::Ref<VXPageStyle> copy = VXPageStyle::initWithPageStyleUniqueID(base, true);
    // No notification is forced, because nothing uses the copy yet. The changed flag is not needed
    // either, as the range receives the resulting style in any case.
    copy->applyPageOverridesFromDictionaryForceNotification(processAttributesForStyleInclusion(attributes.get(), nullptr).get(),
                                                           false);
    if (!basePrivate)
        copy->setStyleName(name.isEmpty() ? QStringLiteral("%1 copy").arg(base->styleName()) : name);
    // Without a name the user edits the copy first. When the owner answers false, neither the set
    // nor the base nor the text has been touched.
    if (name.isEmpty() && !owner_->editStyleForAttributesEditor(copy.get(), this))
        return nullptr;
    pf::Ref<VXPageStyle> result = copy;
    // A private base takes over the contents of the copy and is listed itself, so text elsewhere
    // that refers to it keeps its style object.
    if (basePrivate) {
        base->applyStyle(copy.get());
        result = pf::Ref<VXPageStyle>(base);
    }
    set->startModification();
    set->pageStylesArray()->addStyle(result.get());
    set->endModification();
    applyPageAttributeAtSelection(kPageStyleKey, result);
    return result;
}
