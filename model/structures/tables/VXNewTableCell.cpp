/*
 * Holds one table cell: its grid rectangle, its text and the attributes that override its style.
 * Rendering writes resolved style attributes into the text and the overrides, and unrendering
 * takes out again what the style supplies. Encoding writes the rectangle, the text and, if there
 * are overrides, a reference to their pooled form; the XML builder at the end reads the same
 * children back. A small pool spares repeated lookups of that form for cells that share one
 * override dictionary.
 */
#include "model/structures/tables/VXNewTableCell.h"

#include "model/attributes/xml/VXDocumentFormat.h"
#include "model/text/helpers/VXModelTextHelpers.h"
#include "model/structures/tables/VXResolvedTableCellAttributes.h"
#include "foundation/strings/VXStringAdditions.h"
#include "model/attributes/styles/table/VXTableCellAttributeDefaults.h"
#include "model/structures/tables/VXTableFormula.h"
#include "model/attributes/styles/VXTextModelStyleAdditions.h"
#include "model/attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"

namespace {

// The encoder, the builder and the decoding function all use these tags, so changing one makes
// cells already saved under the old tag unreadable.
const QString kCellGridRect = QStringLiteral("grid-rect");
const QString kCellContents = QStringLiteral("contents");
const QString kCellAttributes = QStringLiteral("attributes");

// Turns an empty dictionary into null, the form that means no overrides, and otherwise copies, so
// that later edits do not reach the caller's dictionary.
pf::Ref<pf::MutableDictionary> cellOverridesOrNone(const pf::Dictionary* overrides)
{
    return overrides && !overrides->isEmpty() ? overrides->mutableCopy() : nullptr;
}

bool cellValuesEqual(const pf::Object* a, const pf::Object* b)
{
    return a == b || (a && b && a->isEqual(b));
}

} // namespace

// The text is copied, or starts as the EOT string when none is given, so contents_ is not null
// after construction and the methods below use it unchecked.
VXNewTableCell::VXNewTableCell(VXGridRect rect, const pf::AttributedString* contents, const pf::Dictionary* overrides,
                               uint8_t inverseOuterPadding)
    : gridRect_(rect),
      contents_(contents ? contents->mutableCopy() : pf::MutableAttributedString::create(eotString())),
      overrides_(cellOverridesOrNone(overrides)), inverseOuterPadding_(inverseOuterPadding)
{
    updateFlags();
}

pf::Ref<VXNewTableCell> VXNewTableCell::copyCell() const
{
    return copyWithGridRect(gridRect_);
}

// Going through the constructor gives the copy its own text and override dictionary and works out
// its formula flag afresh, even where this cell shares its overrides with others.
pf::Ref<VXNewTableCell> VXNewTableCell::copyWithGridRect(VXGridRect rect) const
{
    return pf::make<VXNewTableCell>(rect, contents_.get(), overrides_.get(), inverseOuterPadding_);
}

// A null value removes the key. The dictionary is created on the first real value and dropped with
// the last one, so that encoding writes no attributes child for it.
void VXNewTableCell::setOverrideForKey(const pf::Ref<pf::Object>& value, const QString& key)
{
    if (value) {
        if (!overrides_)
            overrides_ = pf::MutableDictionary::create();
        overrides_->setObjectForKey(value, key);
        return;
    }
    if (!overrides_)
        return;
    overrides_->removeObjectForKey(key);
    if (overrides_->isEmpty())
        overrides_ = nullptr;
}

// Drops the cell's overrides whole, but removes only the named keys from the text; other text
// attributes stay.
void VXNewTableCell::clearOverridesWithTextOverrides(const QStringList& textKeys)
{
    overrides_ = nullptr;
    const pf::Range all = pf::makeRange(0, contents_->length());
    for (const QString& key : textKeys)
        contents_->removeAttributeRange(key, all);
}

// Has to run after an edit that may add or remove formulas, since allFormulas trusts the flag.
// Returns true only when the flag flips: going from one formula to two returns false.
bool VXNewTableCell::updateFlags()
{
    const bool contains = containsTableFormulas(contents_.get());
    const bool changed = contains != containsFormulas_;
    containsFormulas_ = contains;
    return changed;
}

pf::Ref<pf::Array> VXNewTableCell::allFormulas(bool copy)
{
    // Null, not an empty array, stands for no formulas, and the text is not searched at all.
    if (!containsFormulas_)
        return nullptr;
    return copy ? collectAndCopyTableFormulas(contents_.get()) : collectTableFormulas(contents_.get());
}

void VXNewTableCell::renderWithResolvedAttributes(const VXResolvedTableCellAttributes* resolved)
{
    if (!resolved)
        return;
    resolved->applyRenderingOnString(contents_.get());
    // A copy of its own, so later edits to this cell leave the resolved attributes untouched. The
    // cell's former overrides are replaced, not merged.
    overrides_ = resolved->attributes()->mutableCopy();
}

void VXNewTableCell::renderWithResolvedAttributesSharedOverrides(const VXResolvedTableCellAttributes* resolved,
                                                                 const pf::Ref<pf::MutableDictionary>& overrides)
{
    if (!resolved)
        return;
    resolved->applyRenderingOnString(contents_.get());
    // The dictionary itself is kept, not a copy. setOverrideForKey and unrendering edit it in
    // place, so a change made through one cell shows in the others that hold it. Sharing is also
    // what lets VXCellAttributeSetPool find it by address.
    overrides_ = overrides;
}

void VXNewTableCell::unrenderWithResolvedAttributes(const VXResolvedTableCellAttributes* resolved)
{
    if (resolved)
        unrenderWithResolvedAttributesCellAttributes(resolved, resolved->attributes().get());
}

// Undoes rendering on the text, then removes the overrides whose values equal those in the given
// set. With overrides a=1, b=2 and given a=1, b=3, only b=2 remains. A key the given set lacks
// compares with null and so is kept.
void VXNewTableCell::unrenderWithResolvedAttributesCellAttributes(const VXResolvedTableCellAttributes* resolved,
                                                                  const pf::Dictionary* given)
{
    if (!resolved)
        return;
    resolved->applyUnrenderingOnString(contents_.get());
    if (!overrides_ || !given)
        return;
    // A cell read from a file usually holds nothing but what the style
    // gives: drop the set whole rather than entry by entry.
    bool allGiven = true;
    for (const auto& entry : *overrides_)
        if (!cellValuesEqual(entry.value.get(), given->objectForKey(entry.key))) {
            allGiven = false;
            break;
        }
    if (allGiven) {
        overrides_ = nullptr;
        return;
    }
    // Walks a separate array of keys, because removing entries while iterating over the dictionary
    // itself would disturb the iteration.
    pf::Ref<pf::Array> keys = overrides_->allKeys();
    for (const auto& key : *keys)
        if (cellValuesEqual(overrides_->objectForKey(key), given->objectForKey(key)))
            overrides_->removeObjectForKey(key.get());
    if (overrides_->isEmpty())
        overrides_ = nullptr;
}

void VXNewTableCell::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(contents_.get(), styleSet, false);
}

// The inverse outer padding takes no part in the comparison, so cells differing only there are
// equal. The formula flag is left out too, being derived from the text.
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

// Looks up by address, not by content: an equal dictionary at another address is converted anew,
// and one changed after its first lookup still gets the earlier form. The returned pointer is
// owned by the pool and is sure to last only until its slot is replaced.
const pf::Object* VXCellAttributeSetPool::pooledFormOf(const pf::MutableDictionary* attributes)
{
    for (const Made& made : made_)
        if (made.attributes.get() == attributes)
            return made.pooled.get();
    // Holding a reference keeps the dictionary alive, so its address cannot pass to a different
    // dictionary while the entry stands and produce a false match.
    Made made{pf::Ref<pf::MutableDictionary>(const_cast<pf::MutableDictionary*>(attributes)),
              VXDocumentFormat::shared().pooledTableCellAttributes(attributes)};
    if (made_.size() < kKept) {
        made_.push_back(std::move(made));
        return made_.back().pooled.get();
    }
    Made& slot = made_[next_];
    // Once full, the pool replaces its slots in turn. If kKept were 4, slot 3 would be followed by
    // slot 0.
    next_ = (next_ + 1) % kKept;
    slot = std::move(made);
    return slot.pooled.get();
}

void VXNewTableCell::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encodeWithVXXMLCoderSetPool(encoder, nullptr);
}

void VXNewTableCell::encodeWithVXXMLCoderSetPool(VXXMLEncoder* encoder, VXCellAttributeSetPool* pool) const
{
    const VXDocumentFormat& format = VXDocumentFormat::shared();
    encoder->addAttributeIntValue(QStringLiteral("v"), 2);
    encoder->startChildWithTag(kCellGridRect);
    VXGridRectXMLEncode(gridRect_, encoder);
    encoder->endChild();
    encoder->startChildWithTag(kCellContents);
    format.encodeText(contents_.get(), encoder, VXStringCodingParagraphsAndLists);
    encoder->endChild();
    // Without overrides no attributes child is written at all.
    if (!overrides_)
        return;
    // Both branches write the same pooled form; the pool only saves converting a shared dictionary
    // for each cell. In the second branch the temporary reference lives until the call ends, which
    // keeps the raw pointer valid.
    if (pool)
        encoder->encodePooledObjectReferenceForTypeWithTag(pool->pooledFormOf(overrides_.get()),
                                                           VXTableCellAttributesPooledTag, kCellAttributes);
    else
        encoder->encodePooledObjectReferenceForTypeWithTag(format.pooledTableCellAttributes(overrides_.get()).get(),
                                                           VXTableCellAttributesPooledTag, kCellAttributes);
}

pf::Ref<pf::Object> VXNewTableCell::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    const VXGridRect rect = VXGridRectFromDictionary(pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kCellGridRect)));
    auto* contents = pf::as<pf::AttributedString>(decoder->decodeObjectForKey(kCellContents));
    auto* overrides = pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kCellAttributes));
    // The encoder does not write the inverse outer padding, so a decoded cell starts with 0.
    return pf::make<VXNewTableCell>(rect, contents, overrides, 0);
}

const VXXMLClass* VXNewTableCell::xmlClass()
{
    // One static instance serves the whole process, so the returned pointer stays valid. It stores
    // only the address of xmlBuilder, which is why the two functions can refer to each other
    // without recursion.
    static const VXXMLClass c{"VXNewTableCell", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

// Each child is decoded by the builder listed under its tag. The text builder is also asked to end
// the text with EOT, a flag the encoder does not pass.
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
