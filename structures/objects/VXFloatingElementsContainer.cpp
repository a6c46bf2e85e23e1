/*
 * Keeps the floating elements of a page range as a list of page containers, each holding one
 * page's elements from back to front. Like the elements, containers are changed by building new
 * ones; pages that are not touched are shared, and a request that changes nothing mostly answers
 * the receiver itself. Elements are matched by identification, not by pointer. Insertion and
 * replacement count on ascending pages, while the look-up by page tests inPageOrder_ first. The
 * XML is a flat list of elements, which the builder groups into pages again.
 */
#include "structures/objects/VXFloatingElementsContainer.h"

#include "foundation/logging/VXLog.h"
#include "structures/objects/VXTextBox.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include <algorithm>

namespace {
// Used both for writing and by the builder for reading, so the two cannot drift apart; a new value
// would leave elements in existing files unread.
const QString kFloatingElementTag = QStringLiteral("element");
}

// ---- one page ----

VXPageFloatingElementsContainer::VXPageFloatingElementsContainer(std::vector<pf::Ref<VXFloatingElement>> elements)
    : indexInPageRange_(elements.empty() ? 0 : elements.front()->indexInPageRange()), elements_(std::move(elements))
{
}

// Answers the first match, or -1 when there is none. The methods below test for a negative value
// before they use it as an index.
int64_t VXPageFloatingElementsContainer::positionOfIdentification(const QString& identification) const
{
    for (size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i]->identification() == identification)
            return int64_t(i);
    return -1;
}

VXFloatingElement* VXPageFloatingElementsContainer::elementWithIdentification(const QString& identification) const
{
    const int64_t at = positionOfIdentification(identification);
    // The pointer is borrowed: the container keeps the element alive.
    return at < 0 ? nullptr : elements_[size_t(at)].get();
}

pf::Ref<VXPageFloatingElementsContainer> VXPageFloatingElementsContainer::pageFloatingElementsContainerByAddingElement(
    const pf::Ref<VXFloatingElement>& element) const
{
    auto elements = elements_;
    // The end of the list is the front of the stack, so an added element lies over the others. The
    // page is not compared here; callers pick the container that fits the element.
    elements.push_back(element);
    return initWithElementArray(std::move(elements));
}

pf::Ref<VXPageFloatingElementsContainer> VXPageFloatingElementsContainer::pageFloatingElementsContainerByRemovingElement(
    const VXFloatingElement* element) const
{
    // Only the identification has to match, so an older or newer state of the element will do as
    // the argument.
    const int64_t at = element ? positionOfIdentification(element->identification()) : -1;
    if (at < 0)
        return self();
    // Null tells the caller to drop the page. An empty container must not remain, because it would
    // report page 0 whatever page it stood for.
    if (elements_.size() == 1)
        return nullptr;
    auto elements = elements_;
    elements.erase(elements.begin() + at);
    return initWithElementArray(std::move(elements));
}

pf::Ref<VXPageFloatingElementsContainer> VXPageFloatingElementsContainer::pageFloatingElementsContainerByReplacingElement(
    const pf::Ref<VXFloatingElement>& element) const
{
    const int64_t at = element ? positionOfIdentification(element->identification()) : -1;
    if (at < 0) {
        VXLog_imp(1, "pageFloatingElementsContainerByReplacingElement - element not found");
        return self();
    }
    auto elements = elements_;
    // Taking over the same slot keeps the stacking order, which removing and adding would lose.
    elements[size_t(at)] = element;
    return initWithElementArray(std::move(elements));
}

pf::Ref<VXPageFloatingElementsContainer>
VXPageFloatingElementsContainer::pageFloatingElementsContainerByRearrangingElementOption(const VXFloatingElement* element,
                                                                                          int32_t option) const
{
    const int64_t at = element ? positionOfIdentification(element->identification()) : -1;
    const auto n = int64_t(elements_.size());
    // With fewer than two elements there is no order to change.
    if (at < 0 || n < 2)
        return self();
    int64_t to = at;
    // For the element at 1 of four, forward gives 2, to front 3, and both backward and to back
    // give 0. At either end the position stays as it is, and so does an unknown option.
    switch (option) {
    case VXFloatingElementBringForward: to = at + 1 < n ? at + 1 : at; break;
    case VXFloatingElementBringToFront: to = at + 1 < n ? n - 1 : at; break;
    case VXFloatingElementSendBackward: to = at > 0 ? at - 1 : at; break;
    case VXFloatingElementSendToBack: to = at > 0 ? 0 : at; break;
    default: break;
    }
    // Answering the receiver lets the page range see by pointer comparison that nothing moved.
    if (to == at)
        return self();
    auto elements = elements_;
    pf::Ref<VXFloatingElement> moved = elements[size_t(at)];
    elements.erase(elements.begin() + at);
    // The target counts positions in the finished list, so it needs no correction after the erase:
    // moving B forward in A B C D leaves A C D, and inserting at 2 gives A C B D.
    elements.insert(elements.begin() + to, moved);
    return initWithElementArray(std::move(elements));
}

// ---- the page range ----

VXFloatingElementsContainer::VXFloatingElementsContainer(std::vector<pf::Ref<VXPageFloatingElementsContainer>> pageContainers)
    : pageContainers_(std::move(pageContainers)),
      inPageOrder_(std::adjacent_find(pageContainers_.begin(), pageContainers_.end(), [](const auto& a, const auto& b) {
                       // Looks for neighbours that do not strictly ascend: pages 0, 2, 5 are in
                       // order, while 0, 2, 2 are not. A list of none or one is in order. The
                       // member is read because the parameter has been moved from, so
                       // pageContainers_ must be declared before inPageOrder_.
                       return a->indexInPageRange() >= b->indexInPageRange();
                   }) == pageContainers_.end())
{
}

pf::Ref<VXFloatingElementsContainer> VXFloatingElementsContainer::initWithAllElements(
    const std::vector<pf::Ref<VXFloatingElement>>& elements)
{
    // Only neighbouring elements of the same page are grouped, and nothing is sorted. Elements on
    // pages 0, 0, 2, 0 give three containers, for 0, 2 and 0, and the result is then marked as out
    // of order.
    std::vector<pf::Ref<VXPageFloatingElementsContainer>> pages;
    std::vector<pf::Ref<VXFloatingElement>> page;
    for (const auto& element : elements) {
        // The exchange hands over the finished run and leaves an empty vector to collect the next
        // one.
        if (!page.empty() && page.front()->indexInPageRange() != element->indexInPageRange())
            pages.push_back(VXPageFloatingElementsContainer::initWithElementArray(std::exchange(page, {})));
        page.push_back(element);
    }
    // The last run has no following element to close it, so it is added here.
    if (!page.empty())
        pages.push_back(VXPageFloatingElementsContainer::initWithElementArray(std::move(page)));
    return initWithPageContainersArray(std::move(pages));
}

pf::Ref<VXFloatingElementsContainer> VXFloatingElementsContainer::floatingElementsContainerByAppendingElement(
    const pf::Ref<VXFloatingElement>& element) const
{
    const uint64_t p = element->indexInPageRange();
    auto pages = pageContainers_;
    // Finds the page itself or the place for it. With pages 0, 2, 5, an element for page 3 stops
    // at 5 and goes in before it, one for page 2 joins that container, and one for page 7 goes at
    // the end.
    auto it = std::find_if(pages.begin(), pages.end(), [p](const auto& page) { return page->indexInPageRange() >= p; });
    if (it == pages.end())
        pages.push_back(VXPageFloatingElementsContainer::pageFloatingElementsContainerWithElement(element));
    else if ((*it)->indexInPageRange() == p)
        *it = (*it)->pageFloatingElementsContainerByAddingElement(element);
    else
        pages.insert(it, VXPageFloatingElementsContainer::pageFloatingElementsContainerWithElement(element));
    return initWithPageContainersArray(std::move(pages));
}

pf::Ref<VXFloatingElementsContainer> VXFloatingElementsContainer::floatingElementsContainerByRemovingElementWithIdentification(
    const QString& identification) const
{
    for (size_t i = 0; i < pageContainers_.size(); ++i) {
        VXFloatingElement* element = pageContainers_[i]->elementWithIdentification(identification);
        if (!element)
            continue;
        auto pages = pageContainers_;
        // A null result means the element was the last on its page, and the page goes with it.
        if (auto reduced = pages[i]->pageFloatingElementsContainerByRemovingElement(element))
            pages[i] = reduced;
        else
            pages.erase(pages.begin() + int64_t(i));
        return initWithPageContainersArray(std::move(pages));
    }
    // An unknown identification answers the receiver itself.
    return self();
}

pf::Ref<VXFloatingElementsContainer> VXFloatingElementsContainer::floatingElementsContainerByReplacingElement(
    const pf::Ref<VXFloatingElement>& element) const
{
    // One pass both takes the old element out and puts the new one in, since the page may have
    // changed in between. The two steps are tracked apart because either can come first. If the
    // identification is found nowhere, the element is still added.
    const uint64_t p = element->indexInPageRange();
    std::vector<pf::Ref<VXPageFloatingElementsContainer>> pages;
    bool placed = false;
    bool removed = false;
    size_t i = 0;
    for (; i < pageContainers_.size() && !(placed && removed); ++i) {
        pf::Ref<VXPageFloatingElementsContainer> page = pageContainers_[i];
        // The first later page shows that page p has no container. With pages 0, 2, 5 and an
        // element moving from 5 to 3, the new container for 3 goes in before 5 is handled.
        if (!placed && page->indexInPageRange() > p) {
            pages.push_back(VXPageFloatingElementsContainer::pageFloatingElementsContainerWithElement(element));
            placed = true;
        }
        if (!removed) {
            if (VXFloatingElement* old = page->elementWithIdentification(element->identification())) {
                // The element stayed on its page, so it keeps its place in the stack.
                if (!placed && page->indexInPageRange() == p) {
                    page = page->pageFloatingElementsContainerByReplacingElement(element);
                    placed = true;
                } else {
                    // The element went to another page. This is null when it was alone here, hence
                    // the tests of page below.
                    page = page->pageFloatingElementsContainerByRemovingElement(old);
                }
                removed = true;
            }
        }
        // An element arriving from another page joins this one at the front of the stack.
        if (page && !placed && page->indexInPageRange() == p) {
            page = page->pageFloatingElementsContainerByAddingElement(element);
            placed = true;
        }
        if (page)
            pages.push_back(page);
    }
    // Both steps are done, so the remaining pages are shared as they are.
    for (; i < pageContainers_.size(); ++i)
        pages.push_back(pageContainers_[i]);
    // Page p lies after the last container, or there was none at all.
    if (!placed)
        pages.push_back(VXPageFloatingElementsContainer::pageFloatingElementsContainerWithElement(element));
    return initWithPageContainersArray(std::move(pages));
}

pf::Ref<VXFloatingElementsContainer> VXFloatingElementsContainer::floatingElementsContainerByRearrangingElementOption(
    const VXFloatingElement* element, int32_t option) const
{
    // The test of element is part of the loop condition, so null skips the loop and answers the
    // receiver.
    for (size_t i = 0; element && i < pageContainers_.size(); ++i) {
        if (!pageContainers_[i]->elementWithIdentification(element->identification()))
            continue;
        auto rearranged = pageContainers_[i]->pageFloatingElementsContainerByRearrangingElementOption(element, option);
        // The page container answers itself when nothing moved, so comparing pointers is enough
        // and no new range is built.
        if (rearranged == pageContainers_[i])
            return self();
        auto pages = pageContainers_;
        pages[i] = rearranged;
        return initWithPageContainersArray(std::move(pages));
    }
    return self();
}

const std::vector<pf::Ref<VXFloatingElement>>* VXFloatingElementsContainer::floatingElementsForPageIndexInPageRange(
    uint64_t index) const
{
    // Asked for each page a flow lays out or keeps: a scan would make a
    // book with pictures on most pages quadratic. Containers read from a
    // file as they came may stand out of order (or twice for one page);
    // those are scanned, the first of a page answering.
    if (!inPageOrder_) {
        for (const auto& page : pageContainers_)
            if (page->indexInPageRange() == index)
                return &page->elements();
        return nullptr;
    }
    // The binary search needs the strictly ascending order that inPageOrder_ stands for.
    const auto page = std::lower_bound(pageContainers_.begin(), pageContainers_.end(), index,
                                       [](const auto& container, uint64_t wanted) {
                                           return container->indexInPageRange() < wanted;
                                       });
    // The search stops at the first page not below the index: for 3 among 0, 2, 5 it stops at 5,
    // which is not a match. The end must be tested before the container is read.
    if (page == pageContainers_.end() || (*page)->indexInPageRange() != index)
        return nullptr;
    // The pointer leads into the page container, so it must not outlive that container.
    return &(*page)->elements();
}

VXFloatingElement* VXFloatingElementsContainer::floatingElementWithIdentification(const QString& identification) const
{
    for (const auto& page : pageContainers_)
        if (VXFloatingElement* element = page->elementWithIdentification(identification))
            return element;
    return nullptr;
}

uint64_t VXFloatingElementsContainer::count() const
{
    uint64_t n = 0;
    for (const auto& page : pageContainers_)
        n += page->elements().size();
    return n;
}

std::vector<pf::Ref<VXFloatingElement>> VXFloatingElementsContainer::allElements() const
{
    std::vector<pf::Ref<VXFloatingElement>> all;
    // Goes page by page and from back to front within each page; encoding and duplicate() rely on
    // this order to keep the stacking.
    for (const auto& page : pageContainers_)
        all.insert(all.end(), page->elements().begin(), page->elements().end());
    return all;
}

std::vector<pf::Ref<VXFloatingElement>> VXFloatingElementsContainer::allTextBoxes() const
{
    std::vector<pf::Ref<VXFloatingElement>> boxes;
    for (const auto& element : allElements())
        if (dynamic_cast<VXTextBox*>(element->graphicObject()))
            boxes.push_back(element);
    return boxes;
}

uint64_t VXFloatingElementsContainer::maxIndexInPageRange() const
{
    // Reads only the last container, which relies on ascending pages. An empty range answers 0,
    // just as one with elements on page 0 alone does; count() tells them apart.
    return pageContainers_.empty() ? 0 : pageContainers_.back()->indexInPageRange();
}

pf::Ref<pf::Object> VXFloatingElementsContainer::duplicate() const
{
    std::vector<pf::Ref<VXFloatingElement>> duplicates;
    // Each copy gets a new identification but keeps its page, so grouping the copies in the same
    // order gives the same pages and stacking.
    for (const auto& element : allElements())
        duplicates.push_back(element->duplicate());
    return initWithAllElements(duplicates);
}

bool VXFloatingElementsContainer::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXFloatingElementsContainer*>(other);
    if (!o || o->pageContainers_.size() != pageContainers_.size())
        return false;
    for (size_t i = 0; i < pageContainers_.size(); ++i) {
        const auto& a = pageContainers_[i]->elements();
        const auto& b = o->pageContainers_[i]->elements();
        // The sizes must agree before the loop below may index both lists with j. Elements are
        // compared by position, so a different stacking order makes two ranges unequal.
        if (pageContainers_[i]->indexInPageRange() != o->pageContainers_[i]->indexInPageRange() || a.size() != b.size())
            return false;
        for (size_t j = 0; j < a.size(); ++j)
            if (!a[j]->isDeeplyEqualIgnoreStyleIDs(b[j].get(), ignoreStyleIDs))
                return false;
    }
    return true;
}

void VXFloatingElementsContainer::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Pages are not written as such: each element carries its page index as an attribute, and its
    // place in the list records the stacking.
    for (const auto& element : allElements())
        encoder->encodeObjectWithTag(element.get(), kFloatingElementTag);
}

pf::Ref<pf::Object> VXFloatingElementsContainer::initWithVXXMLCoderAttributes(VXXMLDecoder*, pf::Dictionary*)
{
    // Reading goes through VXFloatingElementsContainerBuilder::makeObject; a call that arrives
    // here is logged and gets an empty range, not null.
    VXLog_imp(1, "VXFloatingElementsContainerBuilder: initWithVXXMLCoder called but it shouldn't");
    return initWithPageContainersArray({});
}

pf::Ref<VXXMLObjectBuilding> VXFloatingElementsContainer::xmlBuilder()
{
    return pf::make<VXFloatingElementsContainerBuilder>();
}

VXFloatingElementsContainerBuilder::VXFloatingElementsContainerBuilder()
    : VXXMLNSArrayBuilder(VXFloatingElement::xmlBuilder(), kFloatingElementTag)
{
}

pf::Ref<pf::Object> VXFloatingElementsContainerBuilder::makeObject(pf::Object* context)
{
    // The base class collects the elements into an array. Members of another type are left out,
    // and without an array the result is an empty range.
    auto read = pf::dynamicCast<pf::Array>(VXXMLNSArrayBuilder::makeObject(context));
    std::vector<pf::Ref<VXFloatingElement>> elements;
    if (read)
        for (const auto& member : *read)
            if (auto element = pf::dynamicCast<VXFloatingElement>(member))
                elements.push_back(element);
    // Elements are passed on in the order they were read, so a file with mixed pages yields a
    // range with inPageOrder_ false.
    return VXFloatingElementsContainer::initWithAllElements(elements);
}
