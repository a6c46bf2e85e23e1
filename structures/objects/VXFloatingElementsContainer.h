#pragma once
// The floating elements of one page range, grouped per page of the range,
// each page's elements in stacking order (the first lies lowest). The
// container is the value of the ranging attribute "floatingElements" of its
// page range; like the elements it is a value, and every change answers a
// new container (or the receiver, when nothing changes).

#include "structures/objects/VXFloatingElement.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"

#include "pf/Array.h"

// The floating-element editor's stacking commands.
enum VXFloatingElementRearrangeOption : int32_t {
    VXFloatingElementBringForward = 1,
    VXFloatingElementBringToFront = 2,
    VXFloatingElementSendBackward = 3,
    VXFloatingElementSendToBack = 4,
};

class VXPageFloatingElementsContainer : public pf::Object {
public:
    // The elements (never empty) share the page of the first.
    explicit VXPageFloatingElementsContainer(std::vector<pf::Ref<VXFloatingElement>> elements);
    static pf::Ref<VXPageFloatingElementsContainer> initWithElementArray(std::vector<pf::Ref<VXFloatingElement>> elements)
    {
        return pf::make<VXPageFloatingElementsContainer>(std::move(elements));
    }
    static pf::Ref<VXPageFloatingElementsContainer> pageFloatingElementsContainerWithElement(
        const pf::Ref<VXFloatingElement>& element)
    {
        return initWithElementArray({element});
    }

    uint64_t indexInPageRange() const { return indexInPageRange_; }
    const std::vector<pf::Ref<VXFloatingElement>>& elements() const { return elements_; }
    VXFloatingElement* elementWithIdentification(const QString& identification) const;

    // On top.
    pf::Ref<VXPageFloatingElementsContainer> pageFloatingElementsContainerByAddingElement(
        const pf::Ref<VXFloatingElement>& element) const;
    // None when the last element goes.
    pf::Ref<VXPageFloatingElementsContainer> pageFloatingElementsContainerByRemovingElement(
        const VXFloatingElement* element) const;
    // In place, keeping the stacking position.
    pf::Ref<VXPageFloatingElementsContainer> pageFloatingElementsContainerByReplacingElement(
        const pf::Ref<VXFloatingElement>& element) const;
    pf::Ref<VXPageFloatingElementsContainer> pageFloatingElementsContainerByRearrangingElementOption(
        const VXFloatingElement* element, int32_t option) const;
    const char* className() const override { return "VXPageFloatingElementsContainer"; }

private:
    // The position of the element with the identification, or -1.
    int64_t positionOfIdentification(const QString& identification) const;
    pf::Ref<VXPageFloatingElementsContainer> self() const
    {
        return pf::Ref<VXPageFloatingElementsContainer>(const_cast<VXPageFloatingElementsContainer*>(this));
    }

    uint64_t indexInPageRange_;
    std::vector<pf::Ref<VXFloatingElement>> elements_;
};

class VXFloatingElementsContainer : public pf::Object,
                                    public VXXMLCoding,
                                    public VXDeepEquality,
                                    public VXFloatingElementsContainerInterface {
public:
    // The page containers in ascending page order, one per page.
    explicit VXFloatingElementsContainer(std::vector<pf::Ref<VXPageFloatingElementsContainer>> pageContainers);
    static pf::Ref<VXFloatingElementsContainer> initWithPageContainersArray(
        std::vector<pf::Ref<VXPageFloatingElementsContainer>> pageContainers)
    {
        return pf::make<VXFloatingElementsContainer>(std::move(pageContainers));
    }
    // Consecutive elements of equal page form one page container.
    static pf::Ref<VXFloatingElementsContainer> initWithAllElements(const std::vector<pf::Ref<VXFloatingElement>>& elements);
    static pf::Ref<VXFloatingElementsContainer> floatingElementsContainerWithElement(const pf::Ref<VXFloatingElement>& element)
    {
        return initWithAllElements({element});
    }

    const std::vector<pf::Ref<VXPageFloatingElementsContainer>>& pageContainers() const { return pageContainers_; }

    pf::Ref<VXFloatingElementsContainer> floatingElementsContainerByAppendingElement(
        const pf::Ref<VXFloatingElement>& element) const;
    pf::Ref<VXFloatingElementsContainer> floatingElementsContainerByRemovingElementWithIdentification(
        const QString& identification) const;
    // Puts the new version of an element in place: on the same page in its
    // stacking position, on another page on top; an element that was not
    // there is added.
    pf::Ref<VXFloatingElementsContainer> floatingElementsContainerByReplacingElement(
        const pf::Ref<VXFloatingElement>& element) const;
    pf::Ref<VXFloatingElementsContainer> floatingElementsContainerByRearrangingElementOption(
        const VXFloatingElement* element, int32_t option) const;

    // The elements of that page, or none.
    const std::vector<pf::Ref<VXFloatingElement>>* floatingElementsForPageIndexInPageRange(uint64_t index) const;
    VXFloatingElement* floatingElementWithIdentification(const QString& identification) const;
    uint64_t count() const;
    bool isEmpty() const { return pageContainers_.empty(); }
    // Every element in page order; empty when there are none.
    std::vector<pf::Ref<VXFloatingElement>> allElements() const;
    std::vector<pf::Ref<VXFloatingElement>> allTextBoxes() const;
    uint64_t maxIndexInPageRange() const;
    // New identifications and runtime identifiers throughout.
    pf::Ref<pf::Object> duplicate() const override;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXFloatingElementsContainer"; }

    // One "element" per floating element, pages in order, each page's
    // elements in stacking order.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    pf::Ref<VXFloatingElementsContainer> self() const
    {
        return pf::Ref<VXFloatingElementsContainer>(const_cast<VXFloatingElementsContainer*>(this));
    }
    std::vector<pf::Ref<VXPageFloatingElementsContainer>> pageContainers_;
    bool inPageOrder_;   // each page's container after the last's: looked up by halving
};

// Reads a container: the elements of its "element" children, grouped into
// pages as they come.
class VXFloatingElementsContainerBuilder : public VXXMLNSArrayBuilder {
public:
    VXFloatingElementsContainerBuilder();
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    const char* className() const override { return "VXFloatingElementsContainerBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXFloatingElementsContainerBuilder>(*this); }
};
