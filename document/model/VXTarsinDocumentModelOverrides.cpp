// The texts edited through a working copy (the comment in its bubble, the
// header or footer on its page) as the model hands them out and hears of
// their changes, and the document window's panes ("aspects") with their
// configurations and stored selections, which the model keeps so that they
// are saved with the document.

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"

#include "document/adaptors/VXAnnotationAdapter.h"
#include "document/adaptors/VXHooterAdaptor.h"

#include "document/flow/VXPlannedPage.h"
#include "document/settings/VXAspectConfiguration.h"
#include "structures/changes/VXChangeAuthor.h"
#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/ranges/VXQuantizing.h"
#include "text/locations/VXTextLocationAccess.h"
#include "structures/textmodel/VXEditableTextModel.h"

// ---- the adaptors ----

VXHooterAdaptor* VXTarsinDocumentModel::hooterAdaptor() const { return hooterAdaptor_.get(); }

// A plain pointer into the model's own reference, null while no comment is being edited. It goes
// stale once the override is replaced or cleared.
VXAnnotationAdapter* VXTarsinDocumentModel::annotationAdapter() const { return annotationAdapter_.get(); }

// Starts editing a comment's text through an adapter, or ends it when the range is null. The
// previous adapter is released first, so a check that fails further down leaves no override at all
// instead of the old one.
void VXTarsinDocumentModel::setAnnotationOverrideWithDocumentTextRangeCachedAdaptor(
    const VXDocumentTextRange* range, pf::Ref<VXAnnotationAdapter> cachedAdaptor)
{
    annotationAdapter_ = nullptr;
    if (!range)
        return;
    // A cached adaptor is installed as it stands, without a comparison with the range. The caller
    // has to pair the two.
    if (cachedAdaptor) {
        annotationAdapter_ = std::move(cachedAdaptor);
        return;
    }
    // Only a range inside an annotation leads on from here; a range in ordinary text ends with no
    // override.
    pf::Ref<VXString> wrapper = textWrapperForDocumentPartUnsafeTemp(range->documentPart(), false);
    if (!wrapper || range->inlineType() != kILT_Annotation)
        return;
    const pf::AttributedString* enclosing =
        attributedStringEnclosingTextLocation(wrapper->attributedString(), range->location());
    if (!enclosing)
        return;
    // The range given lies inside the comment, while the adapter also needs the annotated stretch
    // of the enclosing text. Stepping out of the inline yields an offset in that text, and the
    // annotation's ID then finds the full extent around it.
    pf::Ref<VXDocumentTextRange> outside = range->locationBySteppingOutOfInline();
    const pf::Range comment = rangeOfAnnotationWithIDAtOffset(enclosing, range->annotationID(), outside->fineOffset());
    if (comment.location == pf::NotFound)
        return;
    // The adapter gets the range in the enclosing text, not the one passed in. Its delegate is the
    // relay, a member of this model, through which the adapter reaches the model again.
    annotationAdapter_ =
        VXAnnotationAdapter::initWithDocumentPartWrapperAnnotationDocumentTextRangeAnnotationIDUndoManagerDelegate(
            wrapper.get(), outside->documentTextRangeBySettingFineRange(comment), range->annotationID(),
            undoManager_.get(), &adaptorOwnerRelay_);
}

VXDocumentTextRange* VXTarsinDocumentModel::annotationOverride() const
{
    VXAnnotationAdapter* adapter = annotationAdapter();
    return adapter ? adapter->annotationDocumentTextRange() : nullptr;
}

// Zero stands for no comment being edited.
uint64_t VXTarsinDocumentModel::annotationOverrideID() const
{
    VXAnnotationAdapter* adapter = annotationAdapter();
    return adapter ? adapter->annotationID() : 0;
}

VXString* VXTarsinDocumentModel::annotationOverrideTextWrapper() const
{
    VXAnnotationAdapter* adapter = annotationAdapter();
    return adapter ? adapter->textWrapper() : nullptr;
}

// False has two meanings: no comment is being edited, or the adapter itself returned false.
bool VXTarsinDocumentModel::applyAnnotationOverrideChanges()
{
    VXAnnotationAdapter* adapter = annotationAdapter();
    return adapter && adapter->applyChanges();
}

// Gives the adapter a new range for its comment without replacing the adapter. Does nothing while
// no comment is being edited.
void VXTarsinDocumentModel::updateAnnotationOverride(pf::Ref<VXDocumentTextRange> range)
{
    if (VXAnnotationAdapter* adapter = annotationAdapter())
        adapter->setAnnotationDocumentTextRange(std::move(range));
}

// Points the existing adaptor at another document part, where setHooterOverrideCachedAdaptor would
// drop it and install another.
void VXTarsinDocumentModel::updateHooterOverride(pf::Ref<VXDocumentPart> part)
{
    if (VXHooterAdaptor* adaptor = hooterAdaptor())
        adaptor->changeDocumentPart(std::move(part));
}

// Works like its annotation counterpart: the old adaptor goes first, and a part that is null or no
// header or footer just clears the override, even if a cached adaptor came with it.
void VXTarsinDocumentModel::setHooterOverrideCachedAdaptor(const VXDocumentPart* part,
                                                           pf::Ref<VXHooterAdaptor> cachedAdaptor)
{
    hooterAdaptor_ = nullptr;
    if (!part || !part->isHooterType())
        return;
    if (cachedAdaptor) {
        hooterAdaptor_ = std::move(cachedAdaptor);
        return;
    }
    // The adaptor takes a counted reference to a part that is not const, hence the cast. It is
    // given the main text's wrapper because the part belongs to a page range of that text.
    hooterAdaptor_ = VXHooterAdaptor::initWithDocumentStringDocumentPartUndoManagerOwner(
        mainTextWrapper(), pf::Ref<VXDocumentPart>(const_cast<VXDocumentPart*>(part)), undoManager_.get(), &adaptorOwnerRelay_);
}

VXDocumentPart* VXTarsinDocumentModel::hooterOverride() const
{
    VXHooterAdaptor* adaptor = hooterAdaptor();
    return adaptor ? adaptor->documentPart() : nullptr;
}

bool VXTarsinDocumentModel::applyHooterChanges()
{
    VXHooterAdaptor* adaptor = hooterAdaptor();
    return adaptor && adaptor->applyChanges();
}

// Zero is also the answer when no header or footer is being edited.
double VXTarsinDocumentModel::hooterOverrideHeight() const
{
    VXHooterAdaptor* adaptor = hooterAdaptor();
    return adaptor ? adaptor->hooterHeight() : 0;
}

void VXTarsinDocumentModel::setHooterOverrideHeightAutoHeight(double height, bool autoHeight)
{
    if (VXHooterAdaptor* adaptor = hooterAdaptor())
        adaptor->setHooterHeightAutoHeight(height, autoHeight);
}

// Tells whether a part still names a header or footer that the pages show. Null and parts of other
// types pass, as there is nothing to check for them.
bool VXTarsinDocumentModel::verifyHooterExistsForDocumentPart(const VXDocumentPart* part) const
{
    if (!part || !part->isHooterType())
        return true;
    // A page range may start right at the end of the text: with 500 characters a start of 500
    // passes and 501 fails.
    const pf::AttributedString* main = mainTextString();
    if (!main || part->pageRangeStart() > main->length())
        return false;
    // Without planned pages nothing can contradict the part, so it counts as existing.
    const pf::Array* pages = plannedPages();
    if (!pages || pages->count() == 0)
        return true;
    // Page indexes count from zero: with 3 pages, index 2 is the last one accepted.
    if (part->pageIndex() >= pages->count())
        return false;
    // A flow may have moved the page into another page range, or a page
    // style change taken the header or footer away.
    auto* page = pf::as<VXPlannedPage>(pages->objectAtIndex(part->pageIndex()));
    return page && page->pageRangeStart() == part->pageRangeStart() &&
           page->showsHooterOfPageType(part->pageType(), part->type() == kDP_Header);
}

// Returns the adaptor in use so that a caller can keep it and hand it back later as the
// cachedAdaptor of the matching setter. A comment's adapter takes precedence over a header's or
// footer's; with neither the result is null.
pf::Ref<pf::Object> VXTarsinDocumentModel::adaptorForCaching() const
{
    if (annotationAdapter_)
        return annotationAdapter_;
    return hooterAdaptor_;
}

void VXTarsinDocumentModel::annotationAdapterDidChange(VXAnnotationAdapter*) { tellOwner(kDMS_AnnotationsChanged); }

// The header's text lives outside the main text; an empty bracket on the
// text model passes its change on to the model's clients and the flow.
void VXTarsinDocumentModel::hooterAdapterDidChange(VXHooterAdaptor*)
{
    textModel_->startModification();
    textModel_->endModification();
}

// The relay handed to the adaptors also serves as the provider here; it asks the model for the
// author on each call, so it holds no copy that could go out of date.
VXTrackChangesInfoProvider* VXTarsinDocumentModel::trackChangesInfoProvider() { return &adaptorOwnerRelay_; }

VXChangeAuthor* VXTarsinDocumentModel::AdaptorOwnerRelay::changeAuthor()
{
    return model_->changeAuthor();
}

// ---- aspects ----

uint64_t VXTarsinDocumentModel::aspectCount() const
{
    return aspectConfigurations_ ? aspectConfigurations_->count() : 0;
}

// An index past the last pane gives null, also when no configurations are stored.
VXAspectConfiguration* VXTarsinDocumentModel::aspectConfigurationAtIndex(uint64_t index) const
{
    return index < aspectCount() ? pf::as<VXAspectConfiguration>(aspectConfigurations_->objectAtIndex(index)) : nullptr;
}

// Replaces a pane's configuration, or adds one pane when the index equals the count. With 2 panes,
// index 2 makes a third and index 3 throws, so the list never gets gaps. A null configuration
// throws as well.
void VXTarsinDocumentModel::setAspectConfigurationAtIndexNotify(pf::Ref<VXAspectConfiguration> configuration,
                                                                uint64_t index, bool notify)
{
    if (!configuration || index > aspectCount())
        throw std::out_of_range(QStringLiteral("setAspectConfiguration:atIndex: index %1 past %2 panes")
                                    .arg(index)
                                    .arg(aspectCount())
                                    .toStdString());
    if (!aspectConfigurations_)
        aspectConfigurations_ = pf::MutableArray::create();
    // A default entry is appended first so that the replacement below has a slot to fill in both
    // cases.
    if (index == aspectConfigurations_->count())
        aspectConfigurations_->addObject(VXAspectConfiguration::aspectConfiguration());
    aspectConfigurations_->replaceObjectAtIndexWithObject(index, configuration);
    if (notify)
        tellOwner(kDMC_AspectConfigurationChanged);
}

void VXTarsinDocumentModel::setAspectConfigurationAtIndex(pf::Ref<VXAspectConfiguration> configuration, uint64_t index)
{
    setAspectConfigurationAtIndexNotify(std::move(configuration), index, true);
}

// Drops panes from the end or adds copies of the last one. From A and B, a count of 4 gives A, B,
// B, B, where the added entries are the same object as the last; a count of 1 leaves A. The owner
// hears once, after the list is complete.
void VXTarsinDocumentModel::setAspectCount(uint64_t count)
{
    if (count == aspectCount())
        return;
    if (!aspectConfigurations_)
        aspectConfigurations_ = pf::MutableArray::create();
    while (aspectConfigurations_->count() > count)
        aspectConfigurations_->removeLastObject();
    while (aspectConfigurations_->count() < count) {
        // Configurations are values: a new pane starts as the last one is.
        pf::Ref<pf::Object> last = aspectConfigurations_->count()
                                       ? pf::Ref<pf::Object>(aspectConfigurations_->lastObject())
                                       : pf::Ref<pf::Object>(VXAspectConfiguration::aspectConfiguration());
        aspectConfigurations_->addObject(last);
    }
    tellOwner(kDMC_AspectCountChanged);
}

// The owner is not told, unlike with setAspectCount(0) on a list that has panes.
void VXTarsinDocumentModel::clearAspects() { aspectConfigurations_ = nullptr; }

// Turning the split starts the panes at equal sizes: 4 panes get 0.25 each, whatever they had
// before. A single pane keeps its size. The notice is the one for a changed count, though the
// count stays the same.
void VXTarsinDocumentModel::setPreferVerticalSplitNotify(bool prefer, bool notify)
{
    if (prefer == preferVerticalSplit_)
        return;
    preferVerticalSplit_ = prefer;
    const uint64_t count = aspectCount();
    if (count > 1)
        for (uint64_t index = 0; index < count; ++index)
            aspectConfigurations_->replaceObjectAtIndexWithObject(
                index, aspectConfigurationAtIndex(index)->aspectConfigurationBySettingViewSize(1.0 / double(count)));
    if (notify)
        tellOwner(kDMC_AspectCountChanged);
}

// A stored selection may no longer fit the text, so it is validated on each request. A missing,
// unfit or out-of-range entry yields the zero range, never null.
pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::aspectSelectionAtAspectIndex(uint64_t index)
{
    pf::Array* selections = aspectSelections_.get();
    auto* stored = selections && index < selections->count() ? pf::as<VXDocumentTextRange>(selections->objectAtIndex(index))
                                                             : nullptr;
    if (stored && validateLocation(stored))
        return pf::Ref<VXDocumentTextRange>(stored);
    return VXDocumentTextRange::zeroRange();
}
