#include "structures/tables/VXNewTableCell.h"

#include "structures/tables/VXCellRenderingMemo.h"
#include "structures/tables/VXUnrenderingMemo.h"

#include "attributes/xml/VXDocumentFormat.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/styles/table/VXTableCellAttributeDefaults.h"
#include "structures/tables/VXTableFormula.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"
#include "pf/String.h"

namespace {

const QString kCellGridRect = QStringLiteral("grid-rect");
const QString kCellContents = QStringLiteral("contents");
const QString kCellAttributes = QStringLiteral("attributes");

// An immutable set is shared as it is; a mutable one is copied, so that
// whoever gave it may change it after.
pf::Ref<pf::Dictionary> cellOverridesOrNone(const pf::Dictionary* overrides)
{
    if (!overrides || overrides->isEmpty())
        return nullptr;
    // A plain dictionary is its own copy: told by its type, as every cell
    // read gets one, without the copy's cast.
    if (typeid(*overrides) == typeid(pf::Dictionary))
        return pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(overrides));
    return pf::dynamicCast<pf::Dictionary>(overrides->copy());
}

// What the cell builders gave, cast as pf::as<T> would, but told by its
// type when that is the type the last successful cast met: the builders
// give every cell objects of the same few classes (the parser's own map of
// a tag's attributes among them), and three searching casts were a sixth
// of reading a cell. Every object of one class is a T or none is, at the
// same place in it (T is no virtual base), so the type decides. Each child
// element keeps its own memo, its builder giving its own class.
enum class CellChild { GridRect, Contents, Attributes };
template <class T, CellChild child>
T* readObjectAs(pf::Object* object)
{
    if (!object)
        return nullptr;
    static thread_local const std::type_info* lastCast = &typeid(T);
    const std::type_info& type = typeid(*object);
    if (type == *lastCast)
        return static_cast<T*>(object);
    T* cast = dynamic_cast<T*>(object);
    if (cast)
        lastCast = &type;
    return cast;
}

// The set without the keys the test picks; none when nothing is left.
template <class Drop>
pf::Ref<pf::Dictionary> overridesWithout(const pf::Dictionary* overrides, Drop drop)
{
    auto kept = pf::MutableDictionary::create();
    for (const auto& entry : *overrides)
        if (!drop(entry))
            kept->setObjectForKey(entry.value, entry.key);
    return kept->isEmpty() ? nullptr : kept->moveToDictionary();
}

bool cellValuesEqual(const pf::Object* a, const pf::Object* b)
{
    return a == b || (a && b && a->isEqual(b));
}

// The overrides without the entries equal to the given attributes.
pf::Ref<pf::Dictionary> overridesWithoutGiven(pf::Dictionary* overrides, const pf::Dictionary* given)
{
    // A cell read from a file usually holds nothing but what the style
    // gives: drop the set whole rather than entry by entry.
    bool allGiven = true;
    for (const auto& entry : *overrides)
        if (!cellValuesEqual(entry.value.get(), given->objectForKey(entry.key))) {
            allGiven = false;
            break;
        }
    if (allGiven)
        return nullptr;
    return overridesWithout(overrides, [&](const pf::Dictionary::Entry& entry) {
        return cellValuesEqual(entry.value.get(), given->objectForKey(entry.key));
    });
}

// A coordinate of a cell's rectangle: as VXLeadingIntegerValue reads it,
// with the plain decimal digits files hold read here.
int64_t cellGridCoordinateOf(const pf::Object* value)
{
    const QString* text = value ? value->textIfString() : nullptr;
    if (!text)
        return VXLeadingIntegerValue(pf::stringValue(value));
    if (text->isEmpty() || text->size() > 9)
        return VXLeadingIntegerValue(*text);
    int64_t coordinate = 0;
    for (QChar c : *text) {
        if (c < u'0' || c > u'9')
            return VXLeadingIntegerValue(*text);
        coordinate = coordinate * 10 + (c.unicode() - u'0');
    }
    return coordinate;
}

// The rectangle a cell's "grid-rect" element holds, as VXGridRectFromDictionary
// reads it but in one pass over its attributes: four lookups by name were a
// tenth of reading a cell.
VXGridRect cellGridRectOfAttributes(const pf::Dictionary* attributes)
{
    int64_t x = 0, y = 0, width = 0, height = 0;
    if (attributes)
        for (const auto& entry : *attributes) {
            const QString* name = entry.key ? entry.key->textIfString() : nullptr;
            if (!name || name->size() != 1)
                continue;
            int64_t* field = nullptr;
            switch (name->front().unicode()) {
            case 'x': field = &x; break;
            case 'y': field = &y; break;
            case 'w': field = &width; break;
            case 'h': field = &height; break;
            default: continue;
            }
            *field = int32_t(cellGridCoordinateOf(entry.value.get()));
        }
    return VXGridRectMake(x, y, width, height);
}

} // namespace

VXNewTableCell::VXNewTableCell(VXGridRect rect, const pf::AttributedString* contents, const pf::Dictionary* overrides,
                               uint8_t inverseOuterPadding)
    : gridRect_(rect),
      contents_(contents ? contents->mutableCopy() : pf::MutableAttributedString::create(eotString())),
      overrides_(cellOverridesOrNone(overrides)), inverseOuterPadding_(inverseOuterPadding)
{
    updateFlags();
}

VXNewTableCell::VXNewTableCell(VXGridRect rect, pf::Ref<pf::MutableAttributedString> contents, const pf::Dictionary* overrides)
    : gridRect_(rect), contents_(std::move(contents)), overrides_(cellOverridesOrNone(overrides))
{
    updateFlags();
}

pf::Ref<VXNewTableCell> VXNewTableCell::cellAdoptingContents(VXGridRect rect, pf::Ref<pf::MutableAttributedString> contents,
                                                             const pf::Dictionary* overrides)
{
    if (!contents)
        return pf::make<VXNewTableCell>(rect, nullptr, overrides, 0);
    return pf::make<VXNewTableCell>(rect, std::move(contents), overrides);
}

pf::Ref<VXNewTableCell> VXNewTableCell::copyCell() const
{
    return copyWithGridRect(gridRect_);
}

pf::Ref<VXNewTableCell> VXNewTableCell::copyWithGridRect(VXGridRect rect) const
{
    return pf::make<VXNewTableCell>(rect, contents_.get(), overrides_.get(), inverseOuterPadding_);
}

void VXNewTableCell::setOverrideForKey(const pf::Ref<pf::Object>& value, const QString& key)
{
    if (value) {
        auto changed = overrides_ ? overrides_->mutableCopy() : pf::MutableDictionary::create();
        changed->setObjectForKey(value, key);
        overrides_ = changed->moveToDictionary();
        return;
    }
    if (!overrides_ || !overrides_->objectForKey(key))
        return;
    auto changed = overrides_->mutableCopy();
    changed->removeObjectForKey(key);
    overrides_ = changed->isEmpty() ? nullptr : changed->moveToDictionary();
}

void VXNewTableCell::setOverrides(const pf::Dictionary* overrides)
{
    overrides_ = cellOverridesOrNone(overrides);
}

void VXNewTableCell::clearOverridesWithTextOverrides(const QStringList& textKeys)
{
    overrides_ = nullptr;
    const pf::Range all = pf::makeRange(0, contents_->length());
    for (const QString& key : textKeys)
        contents_->removeAttributeRange(key, all);
}

bool VXNewTableCell::updateFlags()
{
    const bool contains = containsTableFormulas(contents_.get());
    const bool changed = contains != containsFormulas_;
    containsFormulas_ = contains;
    return changed;
}

pf::Ref<pf::Array> VXNewTableCell::allFormulas(bool copy)
{
    if (!containsFormulas_)
        return nullptr;
    return copy ? collectAndCopyTableFormulas(contents_.get()) : collectTableFormulas(contents_.get());
}

void VXNewTableCell::renderWithResolvedAttributes(const VXResolvedTableCellAttributes* resolved)
{
    if (!resolved)
        return;
    resolved->applyRenderingOnString(contents_.get());
    overrides_ = pf::dynamicCast<pf::Dictionary>(resolved->attributes()->copy());
}

void VXNewTableCell::renderWithResolvedAttributesSharedOverrides(const VXResolvedTableCellAttributes* resolved,
                                                                 const pf::Ref<pf::Dictionary>& overrides)
{
    if (!resolved)
        return;
    resolved->applyRenderingOnString(contents_.get());
    overrides_ = overrides;
}

void VXNewTableCell::unrenderWithResolvedAttributes(const VXResolvedTableCellAttributes* resolved)
{
    if (resolved)
        unrenderWithResolvedAttributesCellAttributes(resolved, resolved->attributes().get());
}

void VXNewTableCell::unrenderWithResolvedAttributesCellAttributes(const VXResolvedTableCellAttributes* resolved,
                                                                  const pf::Dictionary* given, VXUnrenderingMemo* memo)
{
    if (!resolved)
        return;
    resolved->applyUnrenderingOnString(contents_.get(), memo);
    if (!overrides_ || !given)
        return;
    auto unrendered = [&](pf::Dictionary* overrides) { return overridesWithoutGiven(overrides, given); };
    overrides_ = memo ? memo->overridesAnswer(overrides_.get(), given, unrendered) : unrendered(overrides_.get());
}

void VXNewTableCell::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(contents_.get(), styleSet, false);
}

bool VXNewTableCell::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXNewTableCell*>(other);
    return o && VXGridRectsEqual(gridRect_, o->gridRect_)
           && VXObjectsOrNilsDeeplyEqual(contents_.get(), o->contents_.get(), ignoreStyleIDs)
           && VXObjectsOrNilsDeeplyEqual(overrides_.get(), o->overrides_.get(), ignoreStyleIDs);
}

QString VXNewTableCell::description() const
{
    return pf::stringWithFormat("Cell %@\nContents: %@\nOverrides: %@", NSStringFromVXGridRect(gridRect_),
                                contents_->description(),
                                overrides_ ? overrides_->description() : QStringLiteral("(null)"));
}

pf::Ref<pf::Dictionary> VXNewTableCell::defaultTableCellAttributes()
{
    return VXTableCellAttributeDefaults::defaultTableCellAttributes();
}

pf::Ref<VXXMLObjectBuilding> VXNewTableCell::cellAttributesXMLBuilder()
{
    return VXTableCellAttributeDefaults::cellAttributesXMLBuilder();
}

const QString& VXCellAttributeSetPool::referenceOf(const pf::Dictionary* attributes, VXXMLEncoder* encoder)
{
    for (const Made& made : made_)
        if (made.attributes.get() == attributes)
            return made.reference;
    Made made{pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)),
              encoder->getPooledObjectReferenceForType(
                  VXDocumentFormat::shared().pooledTableCellAttributes(attributes).get(), VXTableCellAttributesPooledTag)};
    if (made_.size() < kKept) {
        made_.push_back(std::move(made));
        return made_.back().reference;
    }
    Made& slot = made_[next_];
    next_ = (next_ + 1) % kKept;
    slot = std::move(made);
    return slot.reference;
}

void VXNewTableCell::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encodeWithVXXMLCoderSetPool(encoder, nullptr);
}

void VXNewTableCell::encodeWithVXXMLCoderSetPool(VXXMLEncoder* encoder, VXCellAttributeSetPool* pool) const
{
    encodeContentsOverrides(encoder, pool, contents_.get(), overrides_.get());
}

void VXNewTableCell::encodeRenderedWithVXXMLCoderSetPool(VXXMLEncoder* encoder, VXCellAttributeSetPool* pool,
                                                         const VXResolvedTableCellAttributes* resolved,
                                                         const pf::Ref<pf::Dictionary>& renderedOverrides,
                                                         VXCellRenderingMemo* rendering) const
{
    if (!resolved) {
        encodeWithVXXMLCoderSetPool(encoder, pool);
        return;
    }
    // Rendering changes no character, only the sets of the runs: alike
    // cells are written with the sets the memo rendered once, and no copy.
    if (rendering) {
        const bool changes = rendering->changesString(contents_.get());
        encodeContentsOverrides(encoder, pool, contents_.get(), renderedOverrides.get(), changes ? rendering : nullptr);
        return;
    }
    // Most cells' runs name their styles, so that rendering only changes
    // the overrides: copying each cell and its text for that was about a
    // tenth of saving a book of tables.
    if (!resolved->renderingChangesString(contents_.get())) {
        encodeContentsOverrides(encoder, pool, contents_.get(), renderedOverrides.get());
        return;
    }
    pf::Ref<VXNewTableCell> rendered = copyCell();
    rendered->renderWithResolvedAttributesSharedOverrides(resolved, renderedOverrides);
    rendered->encodeWithVXXMLCoderSetPool(encoder, pool);
}

void VXNewTableCell::encodeContentsOverrides(VXXMLEncoder* encoder, VXCellAttributeSetPool* pool,
                                             const pf::AttributedString* contents, pf::Dictionary* overrides,
                                             VXCellRenderingMemo* rendering) const
{
    const VXDocumentFormat& format = VXDocumentFormat::shared();
    encoder->addAttributeIntValue(QStringLiteral("v"), 2);
    encoder->startChildWithTag(kCellGridRect);
    VXGridRectXMLEncode(gridRect_, encoder);
    encoder->endChild();
    encoder->startChildWithTag(kCellContents);
    if (rendering)
        format.encodeTextWithRenderedRuns(contents, encoder, VXStringCodingParagraphsAndLists,
                                          [rendering](pf::Dictionary* run) { return rendering->renderedSet(run); });
    else
        format.encodeText(contents, encoder, VXStringCodingParagraphsAndLists);
    encoder->endChild();
    if (!overrides)
        return;
    if (pool)
        encoder->encodeStringWithTag(pool->referenceOf(overrides, encoder), kCellAttributes);
    else
        encoder->encodePooledObjectReferenceForTypeWithTag(format.pooledTableCellAttributes(overrides).get(),
                                                           VXTableCellAttributesPooledTag, kCellAttributes);
}

pf::Ref<pf::Object> VXNewTableCell::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    const VXGridRect rect =
        cellGridRectOfAttributes(readObjectAs<pf::Dictionary, CellChild::GridRect>(decoder->decodeObjectForKey(kCellGridRect)));
    pf::Object* contents = decoder->decodeObjectForKey(kCellContents);
    auto* overrides = readObjectAs<pf::Dictionary, CellChild::Attributes>(decoder->decodeObjectForKey(kCellAttributes));
    // The text reader made the text for this cell alone: the cell takes it
    // rather than a copy.
    if (auto* read = readObjectAs<pf::MutableAttributedString, CellChild::Contents>(contents))
        return cellAdoptingContents(rect, pf::Ref<pf::MutableAttributedString>(read), overrides);
    return pf::make<VXNewTableCell>(rect, pf::as<pf::AttributedString>(contents), overrides, 0);
}

const VXXMLClass* VXNewTableCell::xmlClass()
{
    static const VXXMLClass c{"VXNewTableCell", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXNewTableCell::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {
                        {kCellGridRect, VXGridRectDictionaryBuilder()},
                        {kCellContents, VXDocumentFormat::shared().textDecoderWithFlags(
                                            VXStringCodingParagraphsAndLists | VXStringCodingTerminateWithEOT)},
                        {kCellAttributes, VXXMLPooledReferenceBuilder()},
                    });
}
