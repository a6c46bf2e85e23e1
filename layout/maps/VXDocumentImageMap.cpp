#include "layout/maps/VXDocumentImageMap.h"

#include "layout/maps/VXXrefMapItem.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/navigation/VXInlineGraphicObjectSearch.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/locations/VXTextLocationAccess.h"

#include "pf/Data.h"
#include "pf/String.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace {

const QString kObjectKey = QStringLiteral("object");
const QString kTextLocationKey = QStringLiteral("textLocation");
const QString kDocumentPartKey = QStringLiteral("documentPart");
const QString kFloatingImageKey = QStringLiteral("floatingImage");

static_assert(std::is_trivially_copyable_v<VXTextLocation>, "locations are kept as their bytes");

pf::Ref<pf::Data> locationData(VXTextLocation location)
{
    return pf::Data::make(QByteArray(reinterpret_cast<const char*>(&location), sizeof location));
}

VXTextLocation locationFromData(const pf::Object* object)
{
    const QByteArray bytes = pf::dataValue(object);
    VXTextLocation location = VXTextLocationMakePlain(pf::NotFound);
    if (bytes.size() == qsizetype(sizeof location))
        std::memcpy(&location, bytes.constData(), sizeof location);
    return location;
}

const pf::Dictionary* entryOf(const pf::Object* object) { return static_cast<const pf::Dictionary*>(object); }

VXDocumentPart* partOf(const pf::Dictionary* entry)
{
    return dynamic_cast<VXDocumentPart*>(entry->objectForKey(kDocumentPartKey));
}

bool isFloating(const pf::Dictionary* entry)
{
    const auto* flag = dynamic_cast<const pf::String*>(entry->objectForKey(kFloatingImageKey));
    return flag && flag->value() == QStringLiteral("YES");
}

// Where an entry stands in document order: its place in the main text (a
// note's entries at the note's placeholder), then, for entries of one note,
// their place in the note. Entries of the main text come before those of a
// note at the same place, so that the order is a total one.
struct DocumentOrderKey {
    VXTextLocation mainLocation;
    bool inNote = false;
    uint64_t noteID = 0;
    VXTextLocation noteLocation{};
};

DocumentOrderKey orderKey(const pf::Dictionary* entry)
{
    const VXTextLocation location = locationFromData(entry->objectForKey(kTextLocationKey));
    const VXDocumentPart* part = partOf(entry);
    if (part && part->type() == kDP_Note)
        return {part->notePointer().cache_noteTextLocation, true, part->notePointer().runtimeID, location};
    return {location};
}

bool comesBefore(const DocumentOrderKey& a, const DocumentOrderKey& b)
{
    if (const int main = VXTextLocationsCompare(a.mainLocation, b.mainLocation); main != 0)
        return main < 0;
    if (a.inNote != b.inNote)
        return !a.inNote;
    if (a.noteID != b.noteID)
        return a.noteID < b.noteID;
    return a.inNote && VXTextLocationsCompare(a.noteLocation, b.noteLocation) < 0;
}

} // namespace

pf::Ref<VXDocumentImageMap> VXDocumentImageMap::initWithDocumentString(const pf::AttributedString* mainText)
{
    auto map = pf::make<VXDocumentImageMap>();
    map->scanString(mainText);
    return map;
}

void VXDocumentImageMap::scanString(const pf::AttributedString* mainText)
{
    if (!mainText)
        return;
    // The inline objects of the main text and its notes.
    VXTextLocation from = VXTextLocationMakePlain(0);
    pf::Ref<VXDocumentPart> part = VXDocumentPart::mainColumnPart();
    for (;;) {
        pf::Ref<VXDocumentPart> found;
        const VXTextLocationRange hit =
            findNextInlineGraphicObjectStartingAtDocumentPartFoundDocumentPart(mainText, from, part.get(), &found);
        if (VXTextLocationNotFound(hit.location) || !found)
            break;
        const pf::AttributedString* enclosing = mainText;
        if (found->type() == kDP_Note) {
            auto* note = dynamic_cast<VXNote*>(noteAtTextLocation(mainText, found->notePointer().cache_noteTextLocation));
            enclosing = note ? note->text() : nullptr;
        }
        const pf::Dictionary* attributes = enclosing ? attributesAtTextLocation(enclosing, hit.location) : nullptr;
        if (auto* image = attributes ? dynamic_cast<VXInlineImage*>(attributes->objectForKey(kInlineElementObjectKey)) : nullptr)
            addImageForTextLocationDocumentPart(image, hit.location, found.get());
        from = VXTextLocationRangeGetLocationAfter(hit);
        part = found;
    }
    // The floating elements, page range by page range.
    const VXTextView text(*mainText);
    for (uint64_t start = 0; start < mainText->length();) {
        if (auto* container =
                dynamic_cast<VXFloatingElementsContainer*>(mainText->attributeAtIndex(kFloatingElementsKey, start, nullptr)))
            for (const pf::Ref<VXFloatingElement>& element : container->allElements())
                if (element && dynamic_cast<VXInlineImage*>(element->graphicObject()))
                    addFloatingElementPageRangeStart(element.get(), start);
        const uint64_t end = findPageRangeEnd(text, start);
        if (end <= start)
            break;
        start = end;
    }
    sortEntries();
}

void VXDocumentImageMap::addImageForTextLocationDocumentPart(VXInlineImage* image, VXTextLocation location,
                                                             VXDocumentPart* part)
{
    addEntry(image, location, part, false);
}

void VXDocumentImageMap::addFloatingElementPageRangeStart(VXFloatingElement* element, uint64_t pageRangeStart)
{
    if (!element)
        return;
    pf::Ref<VXDocumentPart> part = VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(
        pageRangeStart, element->identification());
    addEntry(element, VXTextLocationMakePlain(pageRangeStart), part.get(), true);
}

void VXDocumentImageMap::addEntry(pf::Object* object, VXTextLocation location, VXDocumentPart* part, bool floating)
{
    if (!object || !part)
        return;
    if (!entries_)
        entries_ = pf::MutableArray::create();
    entries_->addObject(pf::Dictionary::withStringKeys({
        {kObjectKey, pf::Ref<pf::Object>(object)},
        {kTextLocationKey, locationData(location)},
        {kDocumentPartKey, pf::Ref<pf::Object>(part)},
        {kFloatingImageKey, pf::String::make(floating ? QStringLiteral("YES") : QStringLiteral("NO"))},
    }));
}

void VXDocumentImageMap::sortEntries()
{
    if (count() < 2)
        return;
    std::vector<pf::Ref<pf::Object>>& entries = entries_->mutableObjects();
    std::stable_sort(entries.begin(), entries.end(), [](const pf::Ref<pf::Object>& a, const pf::Ref<pf::Object>& b) {
        return comesBefore(orderKey(entryOf(a.get())), orderKey(entryOf(b.get())));
    });
}

const pf::Dictionary* VXDocumentImageMap::entryAtIndex(uint64_t index) const
{
    return entryOf(entries_->objectAtIndex(size_t(index)));
}

pf::Object* VXDocumentImageMap::imageAtIndex(uint64_t index) const
{
    pf::Object* object = entryAtIndex(index)->objectForKey(kObjectKey);
    if (auto* element = dynamic_cast<VXFloatingElement*>(object))
        return element->graphicObject();
    return object;
}

int32_t VXDocumentImageMap::xrefItemTypeOfImageAtIndex(uint64_t index) const
{
    const pf::Dictionary* entry = entryAtIndex(index);
    if (isFloating(entry))
        return VXXRefItemTypeFloatingElement;
    const auto* image = dynamic_cast<const VXInlineImage*>(entry->objectForKey(kObjectKey));
    const VXWrapAroundType* wrap = image ? image->wrapAroundType() : nullptr;
    return wrap && wrap->value() != 0 ? VXXRefItemTypeWrappedImage : VXXRefItemTypeInlineImage;
}

VXTextLocation VXDocumentImageMap::textLocationOfImageAtIndex(uint64_t index) const
{
    return locationFromData(entryAtIndex(index)->objectForKey(kTextLocationKey));
}

VXDocumentPart* VXDocumentImageMap::documentPartOfImageAtIndex(uint64_t index) const
{
    return partOf(entryAtIndex(index));
}
