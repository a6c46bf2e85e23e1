/*
 * Works out a page's content area from its paper and margins, picks the header and footer part for
 * its number, and lays the two out on demand. The number and the override decide the spread part,
 * which gives the text, heights and presence flags, so a change to either drops what was derived
 * from it. A generated column is kept with the page total and autotitle state it was set under,
 * and is laid out again when these no longer match. Generation reads the page number and the next
 * page's offset, so both are set first.
 */
#include "layout/pages/VXNewPageModel.h"

#include "document/maps/VXAutotitleMap.h"
#include "layout/lines/VXLineProviderImp.h"
#include "layout/pages/VXHooterHeightMeasure.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <algorithm>
#include <cmath>

namespace {

// Content keeps this much room in each direction, however large the margins.
constexpr double kMinimalContentExtent = 10;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
double roundHalfAway(double value) { return std::round(value); }

bool textContainsTotalPages(const pf::AttributedString* text)
{
    return text && text->string().contains(QChar(VXTotalPagesVariableCharacter));
}

} // namespace

// The number stays 0, and so counts as even, until setPageNumber is called. The content size comes
// last because it reads the bounds and margins stored above it.
pf::Ref<VXNewPageModel> VXNewPageModel::initWithPageBoundsMarginsRtlBindingAttributesPlannedFloatingElementsIndexInPageRangeIsFirstPageInRange(
    pf::Rect pageBounds, VXPageMargins margins, bool rtlBinding, pf::Ref<VXEffectivePageAttributes> attributes,
    const pf::Array* plannedFloatingElements, uint64_t indexInPageRange, bool isFirstPageInRange)
{
    auto model = pf::make<VXNewPageModel>();
    model->pageBounds_ = pageBounds;
    model->margins_ = margins;
    model->rtlBinding_ = rtlBinding;
    model->attributes_ = std::move(attributes);
    model->setPlannedFloatingElements(plannedFloatingElements);
    model->indexInPageRange_ = indexInPageRange;
    model->isFirstPageInRange_ = isFirstPageInRange;
    model->computeContentBoundsSize();
    return model;
}

// Margins that were already limited pass through the limiting unchanged. The page total and the
// next page's offset are not carried over, so the offset has to be set before a header with
// autotitles is generated.
pf::Ref<VXNewPageModel> VXNewPageModel::initWithNewPageModel(const VXNewPageModel* other)
{
    auto model = initWithPageBoundsMarginsRtlBindingAttributesPlannedFloatingElementsIndexInPageRangeIsFirstPageInRange(
        other->pageBounds_, other->margins_, other->rtlBinding_, other->attributes_,
        other->plannedFloatingElements_.get(), other->indexInPageRange_, other->isFirstPageInRange_);
    // Written directly rather than through setPageNumber, as a new model has no caches to drop.
    model->pageNumber_ = other->pageNumber_;
    model->pageIndex_ = other->pageIndex_;
    model->pageRangeStart_ = other->pageRangeStart_;
    return model;
}

// Shares the limit in proportion to the two margins and leaves 10 points between them. With a
// limit of 100 and margins of 80 and 40, the first has a share of 2/3, which rounds to 67 and less
// 5 gives 62; the second gets 100 - 72 = 28. Two zero margins share equally, which avoids a
// division by zero.
void VXNewPageModel::limitMarginsWithLimitFirstSecond(double limit, double* first, double* second)
{
    double sum = *first + *second;
    double share = sum > 0 ? *first / sum : 0.5;
    double limitedFirst = std::max(0.0, roundHalfAway(share * limit) - 5);
    // Reached when the first margin takes nearly everything: with margins 120 and 0 on 100 the
    // first comes to 95, is cut to 90, and the second becomes 0.
    if (limit < limitedFirst + kMinimalContentExtent)
        limitedFirst = limit - kMinimalContentExtent;
    *first = limitedFirst;
    *second = limit - (limitedFirst + kMinimalContentExtent);
}

// Width and height are judged apart, so a page too narrow for its side margins keeps its top and
// bottom ones.
VXPageMargins VXNewPageModel::limitPageMarginsPageSize(VXPageMargins margins, pf::Size pageSize)
{
    if (pageSize.width < margins.innerOrLeft + margins.outerOrRight + kMinimalContentExtent)
        limitMarginsWithLimitFirstSecond(pageSize.width, &margins.innerOrLeft, &margins.outerOrRight);
    if (pageSize.height < margins.top + margins.bottom + kMinimalContentExtent)
        limitMarginsWithLimitFirstSecond(pageSize.height, &margins.top, &margins.bottom);
    return margins;
}

void VXNewPageModel::computeContentBoundsSize()
{
    // The limited margins replace the given ones, so margins() and calcContentBounds agree with
    // the size computed next.
    margins_ = limitPageMarginsPageSize(margins_, pageBounds_.size);
    // The difference is rounded once, not each margin: a width of 595.3 with margins of 56.7 gives
    // 481.9, so 482.
    contentBoundsSize_ = {roundHalfAway(pageBounds_.size.width - margins_.innerOrLeft - margins_.outerOrRight),
                          roundHalfAway(pageBounds_.size.height - margins_.top - margins_.bottom)};
}

// The origin is rounded apart from the size, so the right edge may differ from the unrounded
// margin by a fraction of a point.
pf::Rect VXNewPageModel::calcContentBounds() const
{
    double left = margins_.innerOrLeft;
    if (margins_.facingPages) {
        // The binding side takes the inner margin: with the binding on the
        // left, even pages stand left of it and show their outer margin there.
        bool evenPage = !isOddPage();
        // With an inner margin of 70 and an outer of 50, left binding puts page 3 at 70 and page 4
        // at 50; right-to-left binding swaps the two.
        if (rtlBinding_ ? !evenPage : evenPage)
            left = margins_.outerOrRight;
    }
    return {{roundHalfAway(left), roundHalfAway(margins_.bottom)}, contentBoundsSize_};
}

bool VXNewPageModel::isLandscape() const
{
    VXPageMarginsAndOrientation* margins = attributes_ ? attributes_->marginsAndOrientation() : nullptr;
    return margins && margins->landscapeOrientation();
}

int32_t VXNewPageModel::numberType() const { return attributes_ ? attributes_->pageNumberType() : 0; }

// Builds an array of its own, empty for null, so plannedFloatingElements() is not null after this.
// The flag answers for the array and has to be set with it.
void VXNewPageModel::setPlannedFloatingElements(const pf::Array* elements)
{
    plannedFloatingElements_ = elements ? pf::Array::withVector(elements->objects()) : pf::Array::create();
    hasPlannedFloatingElements_ = plannedFloatingElements_->count() != 0;
}

// The parity of the number picks the odd or even part, and the laid out text may show the number,
// so all of these go together. An unchanged number returns early and keeps the columns for the
// next flow.
void VXNewPageModel::setPageNumber(int64_t number)
{
    if (number == pageNumber_)
        return;
    pageNumber_ = number;
    clearHeaderAndFooterCache();
    cache_pageNumberStringValid_ = false;
    cache_spreadPartAttributes_ = nullptr;
}

// The first-page variant wins over parity. Without separate odd and even parts an even page
// reports odd, so page 4 then uses the same part as page 3.
int32_t VXNewPageModel::pageType() const
{
    if (isFirstPageInRange_ && attributes_ && attributes_->differentFirstPage())
        return VXPageTypeFirst;
    if (isOddPage())
        return VXPageTypeOdd;
    return attributes_ && attributes_->differentOddAndEven() ? VXPageTypeEven : VXPageTypeOdd;
}

// The returned pointer is borrowed from the cache, so it should not be held across setPageNumber
// or a new override. When the page type has no part, nothing is cached and an override has no
// effect on the result.
VXSpreadPartAttributes* VXNewPageModel::spreadPartAttributes() const
{
    if (cache_spreadPartAttributes_ || !attributes_)
        return cache_spreadPartAttributes_.get();
    pf::Ref<VXSpreadPartAttributes> part(attributes_->spreadPartAttributesForPageType(pageType()));
    if (part && hooterOverride_) {
        QString textKey = hooterIsHeader_ ? QStringLiteral("oddHeaderTextOverride") : QStringLiteral("oddFooterTextOverride");
        QString heightKey =
            hooterIsHeader_ ? QStringLiteral("oddHeaderHeightOverride") : QStringLiteral("oddFooterHeightOverride");
        // The override is laid over the part already picked for this page, under the odd keys
        // whatever the page type; attributes_ itself is not reassigned.
        auto values = pf::MutableDictionary::create();
        values->setObjectForKey(hooterOverride_, textKey);
        values->setObjectForKey(VXFloat::floatWithNumber(hooterHeight_), heightKey);
        part = part->spreadPartAttributesBySettingAttributesFromDictionary({textKey, heightKey}, values.get());
    }
    cache_spreadPartAttributes_ = part;
    return part.get();
}

// Only setPageNumber has to invalidate this string, as the number type comes from attributes that
// are set once at creation.
QString VXNewPageModel::getPageNumberString() const
{
    if (!cache_pageNumberStringValid_) {
        cache_pageNumberString_ = VXPageNumberType::pageNumberStringWithPageNumberType(pageNumber_, numberType());
        cache_pageNumberStringValid_ = true;
    }
    return cache_pageNumberString_;
}

QString VXNewPageModel::getTotalPageNumberStringWithTotal(uint64_t total) const
{
    // The index counts from 0: a page at index 4 numbered 3 in a document of 10 pages gives 10 + 3
    // - 4 - 1 = 8. The casts keep the sum signed.
    int64_t lastNumber = static_cast<int64_t>(total) + pageNumber_ - static_cast<int64_t>(pageIndex_) - 1;
    return VXPageNumberType::pageNumberStringWithPageNumberType(lastNumber, numberType());
}

void VXNewPageModel::getHasHeaderAdjustedHeaderHeightHasFooterAdjustedFooterHeight(bool* hasHeader, double* headerHeight,
                                                                                 bool* hasFooter, double* footerHeight) const
{
    VXSpreadPartAttributes* part = spreadPartAttributes();
    const double cap = contentBoundsSize_.height / 3;
    // The room is what the text needs laid out at the content width: an
    // automatic height is that alone, a height the user set is a least.
    // The stored height of an automatic one is only what was last learnt,
    // so no estimate made before the first flow ever moves the text.
    const double width = contentBoundsSize_.width;
    // With a content height of 600 the cap is 200. A stored height of 90 and a measured one of 55
    // give 90 when set by the user and 55 when automatic; a measured 250 gives 200 either way. A
    // missing stored height counts as 0.
    auto adjusted = [cap, width](VXFloat* height, VXBool* automatic, const pf::AttributedString* text) {
        const double measured = VXHooterHeightMeasure::heightOfTextAtWidth(text, width);
        const double stored = height ? height->floatValue() : 0.0;
        return std::min(VXBool::isYes(automatic) ? measured : std::max(stored, measured), cap);
    };
    bool header = part && VXBool::isYes(part->hasHeader());
    bool footer = part && VXBool::isYes(part->hasFooter());
    if (hasHeader)
        *hasHeader = header;
    // The text is measured only when the caller asks for the height and the part has a header, so
    // asking for presence alone costs no layout.
    if (headerHeight)
        *headerHeight = header ? adjusted(part->headerHeight(), part->autoHeaderHeight(), part->headerText()) : 0;
    if (hasFooter)
        *hasFooter = footer;
    if (footerHeight)
        *footerHeight = footer ? adjusted(part->footerHeight(), part->autoFooterHeight(), part->footerText()) : 0;
}

pf::Ref<VXHooterColumn> VXNewPageModel::generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(
    VXTextVariableProvider* variableProvider, VXLayoutProcessOwner* layoutOwner, uint64_t totalNumberOfPages,
    VXAutotitleMap* autotitleMap)
{
    return generateHooter(true, variableProvider, layoutOwner, totalNumberOfPages, autotitleMap);
}

pf::Ref<VXHooterColumn> VXNewPageModel::generateFooterLayoutOwnerTotalNumberOfPagesAutotitleMap(
    VXTextVariableProvider* variableProvider, VXLayoutProcessOwner* layoutOwner, uint64_t totalNumberOfPages,
    VXAutotitleMap* autotitleMap)
{
    return generateHooter(false, variableProvider, layoutOwner, totalNumberOfPages, autotitleMap);
}

// The cheap tests come first. A column without a snapshot depends on the page total alone, while
// one with a snapshot needs a map to confirm it and is laid out again when none is given.
bool VXNewPageModel::cachedHooterStillHolds(HooterCache& cache, uint64_t totalNumberOfPages,
                                            VXAutotitleMap* autotitleMap) const
{
    if (!cache.column)
        return false;
    if (cache.containsPageTotal && cache.lastPageTotal != totalNumberOfPages)
        return false;
    if (!cache.autotitleStatesSnapshot)
        return true;
    return autotitleMap && autotitleMap->validateSnapshotForOffset(*cache.autotitleStatesSnapshot, nextPageLogicalOffset());
}

pf::Ref<VXHooterColumn> VXNewPageModel::generateHooter(bool isHeader, VXTextVariableProvider* variableProvider,
                                                       VXLayoutProcessOwner* layoutOwner, uint64_t totalNumberOfPages,
                                                       VXAutotitleMap* autotitleMap)
{
    // Set before the cache is tried and before layout, because the engine asks this page for the
    // total number string, and that string is made from pageTotal_.
    pageTotal_ = totalNumberOfPages;
    HooterCache& cache = isHeader ? headerCache_ : footerCache_;
    if (cachedHooterStillHolds(cache, totalNumberOfPages, autotitleMap))
        return cache.column;
    // Emptied before layout, so that if layout throws, no old column or snapshot is left to be
    // taken as valid.
    cache = HooterCache();

    VXSpreadPartAttributes* part = spreadPartAttributes();
    pf::AttributedString* stored = part ? (isHeader ? part->headerText() : part->footerText()) : nullptr;
    // Layout works on a copy of the stored text. Without a part the text is empty, and a column is
    // still made.
    pf::Ref<pf::AttributedString> text =
        stored ? pf::Ref<pf::AttributedString>(stored->mutableCopy()) : pf::AttributedString::create();
    // Running heads show the autotitles that stand before the next page; the
    // map leaves that state even when setting the text throws.
    if (autotitleMap)
        autotitleMap->enterReferenceStateForOffsetPageModel(nextPageLogicalOffset(), this);
    // After a normal layout the state has already been left below, and the test keeps the guard
    // from leaving it twice.
    struct ReferenceStateGuard {
        VXAutotitleMap* map;
        ~ReferenceStateGuard()
        {
            if (map && map->inReferenceState())
                map->exitReferenceState();
        }
    } guard{autotitleMap};

    VXLineProviderParameters parameters;
    parameters.text = text.get();
    parameters.layoutOwner = layoutOwner;
    parameters.variableProvider = variableProvider;
    parameters.autotitleResolver = autotitleMap;
    parameters.doAutotitlesInTables = true;
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    auto engine = VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(contentBoundsSize_.width,
                                                                                          provider.get(), this);
    engine->runLayout(nullptr);

    // The snapshot is taken at the offset the state was entered for, which is also the one it is
    // later checked against.
    if (autotitleMap && autotitleMap->exitReferenceState())
        cache.autotitleStatesSnapshot = autotitleMap->autotitleStatesSnapshotForOffset(nextPageLogicalOffset());

    pf::Rect box{{0, 0}, {contentBoundsSize_.width, engine->frameHeight()}};
    pf::Ref<pf::Array> lines = engine->detacheLines();
    cache.column = VXHooterColumn::initWithBoxStrikesWrappableInlinesFlags(box, lines, engine->renderedWrappableInlines(), 0);
    cache.column->setIsFooter(!isHeader);
    // Lets a change of total from 10 to 11 pages renew only the columns that show it.
    cache.containsPageTotal = textContainsTotalPages(text.get());
    cache.lastPageTotal = totalNumberOfPages;
    return cache.column;
}

// A page holds one override at a time: setting a footer text ends a header override. The text is
// copied, so later edits to the caller's text need another call to show here.
void VXNewPageModel::setHooterOverrideHooterIsHeaderHooterHeight(const pf::AttributedString* text, bool isHeader,
                                                                 double height)
{
    clearHeaderAndFooterCache();
    cache_spreadPartAttributes_ = nullptr;
    hooterOverride_ = text ? pf::Ref<pf::AttributedString>(text->mutableCopy()) : nullptr;
    hooterIsHeader_ = isHeader;
    hooterHeight_ = height;
}

// An override counts on whichever page it stands. Otherwise only the pages at index 0 and 1 of the
// range can answer yes, when their part has the header or footer.
bool VXNewPageModel::isFirstPageShowingHooter(bool isHeader) const
{
    if (isHeader ? hasHeaderOverride() : hasFooterOverride())
        return true;
    if (indexInPageRange_ > 1)
        return false;
    VXSpreadPartAttributes* part = spreadPartAttributes();
    return part && VXBool::isYes(isHeader ? part->hasHeader() : part->hasFooter());
}

// Drops the columns only; the spread part and number string stay, so callers that change what
// those rest on clear them as well.
void VXNewPageModel::clearHeaderAndFooterCache()
{
    headerCache_ = HooterCache();
    footerCache_ = HooterCache();
}
