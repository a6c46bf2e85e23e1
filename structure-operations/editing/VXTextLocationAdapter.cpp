/*
 * Opens the text a location points at for editing and carries each edit back into the text part.
 * The constructor picks what is edited: the part itself, a wrapper over a table cell's contents,
 * or one over an inline object's text, which may itself sit in a cell. The adapter registers as
 * client of the wrappers it makes, so their changes come in through one callback. An edit to an
 * inline object in a cell climbs two steps: the object is rebuilt in the cell's wrapper, and that
 * wrapper's change then replaces the row group in the part.
 */
#include "structure-operations/editing/VXTextLocationAdapter.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXHyperlink.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/objects/VXTextBox.h"

#include "text/helpers/VXModelTextHelpers.h"
#include "text/locations/VXTextLocationAccess.h"

#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"

namespace {

VXTableRowGroupInterface* adapterRowGroupAt(const pf::AttributedString* text, VXTextLocation location)
{
    // Answers null when what is found at the location is not a row group; both callers check for
    // it.
    return pf::as<VXTableRowGroupInterface>(tableAtTextLocation(text, location));
}

} // namespace

VXTextLocationAdapter::VXTextLocationAdapter(VXString* partString, VXTextLocation location,
                                             const VXAutotitleConfiguration* configuration)
    : partString_(partString), textWrapper_(partString), location_(location), configuration_(configuration)
{
    if (!partString)
        return;
    if (VXTextLocationInTableCell(location)) {
        // Cleared first, so that the early return below leaves textWrapper() null instead of
        // handing out the whole part for a cell that was not found.
        textWrapper_ = nullptr;
        VXTableRowGroupInterface* rowGroup = adapterRowGroupAt(partString->attributedString(), location);
        const uint64_t cellIndex = VXTextLocationGetCellIndex(location);
        VXTableCellInterface* cell = rowGroup && cellIndex < rowGroup->cellCount() ? rowGroup->renderedCellAtIndex(cellIndex)
                                                                                  : nullptr;
        if (!cell || !cell->contents())
            return;
        cellWrapper_ = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(cell->contents(), nullptr, false, true);
        // Comes after the wrapper is made, because cell is a plain pointer obtained by rendering
        // and is not used past this point.
        rowGroup->unrenderCellAtIndex(cellIndex);
        cellWrapper_->registerClient(this);
        textWrapper_ = cellWrapper_.get();
    }
    if (VXTextLocationIsInlineLocation(location)) {
        const bool inCell = VXTextLocationInTableCell(location);
        // Inside a cell the object is looked up in the cell wrapper's text, so the location has to
        // lose its table part first. cellWrapper_ is set by now, since a cell that was not found
        // has already returned.
        const pf::AttributedString* container = inCell ? cellWrapper_->attributedString() : partString->attributedString();
        const VXTextLocation inContainer = inCell ? VXTextLocationMakeByUnpackingTableCell(location) : location;
        pf::Ref<pf::AttributedString> text = attributedStringAtTextLocation(container, inContainer);
        textWrapper_ = nullptr;
        if (!text)
            return;
        inlineWrapper_ = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(text.get(), nullptr, false, false);
        inlineWrapper_->registerClient(this);
        textWrapper_ = inlineWrapper_.get();
    }
}

VXTextLocationAdapter::~VXTextLocationAdapter()
{
    // The wrappers are reference counted and can outlive the adapter, so each has to drop its
    // client pointer here.
    if (inlineWrapper_)
        inlineWrapper_->unregisterClient(this);
    if (cellWrapper_)
        cellWrapper_->unregisterClient(this);
}

void VXTextLocationAdapter::vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage)
{
    // The part's own string needs no write-back: the adapter does not register with it, and edits
    // to it are already in place.
    if (string == cellWrapper_.get())
        writeCellBack();
    else if (string == inlineWrapper_.get())
        writeInlineBack();
}

void VXTextLocationAdapter::writeCellBack()
{
    // Looked up afresh for each change, because the previous write put a new row group object on
    // the placeholder.
    VXTableRowGroupInterface* rowGroup = adapterRowGroupAt(partString_->attributedString(), location_);
    if (!rowGroup)
        return;
    const uint64_t cellIndex = VXTextLocationGetCellIndex(location_);
    pf::Ref<pf::Object> changed = rowGroup->tableRowGroupByModifyingCellContentsInRangeWithBlock(
        {cellIndex, 1}, [&](uint64_t, pf::MutableAttributedString* contents) {
            contents->setAttributedString(cellWrapper_->attributedString());
            return true;
        });
    if (changed)
        applyInlineAttributeValueRange(partString_.get(), kInlineTableRowGroupKey, changed,
                                       {VXTextLocationGetTableOffset(location_), 1});
}

void VXTextLocationAdapter::writeInlineBack()
{
    const bool inCell = cellWrapper_ != nullptr;
    VXString* container = inCell ? cellWrapper_.get() : partString_.get();
    const VXTextLocation location = inCell ? VXTextLocationMakeByUnpackingTableCell(location_) : location_;
    const pf::AttributedString* text = container->attributedString();
    const pf::AttributedString* edited = inlineWrapper_->attributedString();
    const uint64_t offset = VXTextLocationInlineOffset(location);
    if (offset >= text->length())
        return;
    // Held by a reference, since the rebuilt run takes these attributes over.
    pf::Ref<pf::Dictionary> attributes(text->attributesAtIndex(offset, nullptr));
    pf::Ref<pf::AttributedString> run;
    // One character is the range for a text box. The other kinds span a run, so their cases work
    // out its range; the rebuilt run may be longer or shorter than the one it replaces.
    pf::Range range{offset, 1};
    switch (VXTextLocationInlineType(location)) {
    case kILT_Autotitle:
        if (auto* autotitle = pf::as<VXAutotitle>(autotitleAtTextLocation(text, location))) {
            range = getAutotitleRangeAtOffset(text, offset);
            // Without a configuration, or when it has no answer for this title, value_or below
            // keeps the autotitle's present length.
            std::optional<uint64_t> length =
                configuration_ ? configuration_->mainFormatModelStringLengthWithTitle(autotitle->streamIdentification(), edited)
                               : std::nullopt;
            run = autotitle->autotitleByReplacingAttributedTitleModelStringLength(edited, length.value_or(autotitle->modelStringLength()))
                      ->modelString(attributes.get());
        }
        break;
    case kILT_Citation:
        if (auto* citation = pf::as<VXExternalCitation>(citationAtTextLocation(text, location))) {
            range = getCitationRangeAtOffset(text, offset);
            run = citation->citationBySettingNewRenderedString(edited)->modelString(attributes.get());
        }
        break;
    case kILT_Hyperlink:
        if (auto* link = pf::as<VXHyperlink>(hyperlinkAtTextLocation(text, location))) {
            range = getHyperlinkRangeAtOffset(text, offset);
            run = link->hyperlinkBySettingRenderedString(edited)->modelString(attributes.get());
        }
        break;
    case kILT_TextBox:
        if (auto* box = pf::as<VXTextBox>(textBoxAtTextLocation(text, location)))
            run = box->textBoxByReplacingText(edited)->modelString(attributes.get());
        break;
    default:
        VXLog_imp(1, "VXTextLocationAdapter - bad location type");
        return;
    }
    // run stays null when the object at the offset is not of the kind the location names; the
    // container is then left untouched.
    if (run)
        rawInsertAttributedCharactersRange(container, run.get(), range);
}
