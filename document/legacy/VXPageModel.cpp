/*
 * Holds the page models of the oldest documents and turns them into page attributes on the text.
 * Decoding gathers the archived values, and the constructor copies them, fills in a page style and
 * updates the header and footer texts. Questions about headers and footers look at the page's own
 * overrides first and then at its style. The conversion at the end walks the models beside the
 * offsets where their pages began, and gives each stretch of text between layout changes the
 * attributes of its page.
 */
#include "document/legacy/VXPageModel.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/values/VXFloat.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/styles/page/VXSpreadPartAttributes.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "document/format/VXTextCompatibility.h"

#include "pf/Number.h"

#include <algorithm>

namespace {

// The page style the attributes name, or the default one.
VXPageStyle* pageModelStyle(const pf::Dictionary* attributes)
{
    auto* style = pf::as<VXPageStyle>(attributes->objectForKey(kPageStyleKey));
    return style ? style : VXPageStyle::defaultPageStyle();
}

// Sets the value under the odd and the even key of a spread-part field.
void setPageModelOddAndEven(pf::MutableDictionary* converted, pf::Object* value, VXSpreadPartField field)
{
    // An old page had one value for its header or footer, while the current keys tell odd and even
    // pages apart. Storing it under both keeps the look the same on either side.
    converted->setObjectForKey(pf::Ref<pf::Object>(value), spreadPartKey(VXPageFamily::Odd, field));
    converted->setObjectForKey(pf::Ref<pf::Object>(value), spreadPartKey(VXPageFamily::Even, field));
}

} // namespace

pf::Ref<pf::Object> VXColumnModel::initWithCoder(VXSequentialArchiveReader& coder)
{
    return initWithRect(coder.decodeRect());
}

// Columns and attributes are copied, so later changes to them here do not reach the decoded arrays
// and dictionaries. The page number counts from 1: index 0 gives number 1.
VXPageModel::VXPageModel(const Values& values)
    : pageBounds_(values.pageBounds),
      contentBounds_(values.contentBounds),
      pageIndex_(values.pageIndex),
      isRightToLeft_(values.isRightToLeft),
      columns_(values.columns ? values.columns->mutableCopy() : pf::MutableArray::create()),
      attributes_(values.attributes ? values.attributes->mutableCopy() : pf::MutableDictionary::create()),
      isStartOfNewCount_(values.isStartOfNewCount),
      countOrigin_(values.countOrigin),
      effectivePageNumber_(int64_t(values.pageIndex) + 1)
{
    // A page style is filled in at once because convertedAttributesDict copies this entry without
    // checking for it.
    if (!attributes_->objectForKey(kPageStyleKey))
        attributes_->setObjectForKey(pf::Ref<pf::Object>(VXPageStyle::defaultPageStyle()), kPageStyleKey);
    compatibilityProcessText();
}

void VXPageModel::compatibilityProcessText()
{
    // Page models carry no text version of their own to pass on, so the texts are treated as
    // version 0. The result has to be stored back, because this kind of text may come back as a
    // converted copy.
    for (const QString& key : {kPageModelHeaderTextOverride, kPageModelFooterTextOverride})
        if (auto* text = pf::as<pf::AttributedString>(attributes_->objectForKey(key)))
            attributes_->setObjectForKey(compatibilityProcessTextForTypeVersion(text, VXTextTypePageModel, 0), key);
}

// The deprecated override wins; otherwise the style decides, with 1 for different odd and even
// pages and 0 for the same layout on all.
int32_t VXPageModel::type() const
{
    if (auto* type = pf::as<VXPageStyleType>(attributes_->objectForKey(kPageStyleTypeOverride_deprecated)))
        return type->value();
    return VXBool::isYes(pageModelStyle(attributes_.get())->differentOddAndEven()) ? 1 : 0;
}

bool VXPageModel::spreadPartFlag(const QString& overrideKey, bool header) const
{
    // The flag may be stored as the enum object or as a plain number, so both forms are tried. A
    // stored "no" still ends the search: the style is asked only when the key is absent.
    if (pf::Object* value = attributes_->objectForKey(overrideKey))
        return VXBool::isYes(value) || pf::boolValue(value);
    VXPageStyle* style = pageModelStyle(attributes_.get());
    // With type 0 there is no separate even layout, so even pages use the odd part as well.
    VXSpreadPartAttributes* part = (isOddPage() || type() == 0) ? style->oddAttributes() : style->evenAttributes();
    return part && VXBool::isYes(header ? part->hasHeader() : part->hasFooter());
}

double VXPageModel::spreadPartHeight(const QString& overrideKey, bool header) const
{
    // An override of another class counts as absent and the style's height is used; with no height
    // there either, the answer is 0.
    if (auto* value = pf::as<VXFloat>(attributes_->objectForKey(overrideKey)))
        return value->number();
    VXPageStyle* style = pageModelStyle(attributes_.get());
    VXSpreadPartAttributes* part = (isOddPage() || type() == 0) ? style->oddAttributes() : style->evenAttributes();
    VXFloat* height = part ? (header ? part->headerHeight() : part->footerHeight()) : nullptr;
    return height ? height->number() : 0;
}

bool VXPageModel::hasHeader() const { return spreadPartFlag(kPageModelHasHeaderOverride, true); }
bool VXPageModel::hasFooter() const { return spreadPartFlag(kPageModelHasFooterOverride, false); }
double VXPageModel::headerHeight() const { return spreadPartHeight(kPageModelHeaderHeightOverride, true); }
double VXPageModel::footerHeight() const { return spreadPartHeight(kPageModelFooterHeightOverride, false); }

pf::Rect VXPageModel::columnRectMinusHeaderAndFooter() const
{
    auto* column = columns_->count() ? pf::as<VXColumnModel>(columns_->objectAtIndex(0)) : nullptr;
    pf::Rect rect = column ? column->columnRect() : pf::Rect{};
    // The limit is taken from the full column height before anything is subtracted, so header and
    // footer together remove at most two thirds. For a height of 600 the limit is 200: a header of
    // 250 takes 200, a footer of 50 takes 50, and 350 remain.
    const double limit = rect.size.height / 3;
    if (hasHeader())
        rect.size.height -= std::min(headerHeight(), limit);
    if (hasFooter())
        rect.size.height -= std::min(footerHeight(), limit);
    return rect;
}

pf::Ref<pf::Dictionary> VXPageModel::convertedAttributesDict() const
{
    auto converted = pf::MutableDictionary::create();
    converted->setObjectForKey(attributes_->objectForKey(kPageStyleKey), kPageStyleKey);
    // Only type 1 becomes yes. Without the old override no key is written, which leaves the choice
    // to the page style.
    if (auto* type = pf::as<VXPageStyleType>(attributes_->objectForKey(kPageStyleTypeOverride_deprecated)))
        converted->setObjectForKey(pf::Ref<pf::Object>(type->value() == 1 ? VXBool::yes() : VXBool::no()),
                                   kDifferentOddAndEvenPagesOverride);
    if (pf::Object* numbering = attributes_->objectForKey(kPageNumberTypeOverride))
        converted->setObjectForKey(pf::Ref<pf::Object>(numbering), kPageNumberTypeOverride);
    const std::pair<const QString&, VXSpreadPartField> spreadParts[] = {
        {kPageModelHasHeaderOverride, VXSpreadPartField::HeaderVisible},
        {kPageModelHeaderHeightOverride, VXSpreadPartField::HeaderHeight},
        {kPageModelHeaderTextOverride, VXSpreadPartField::HeaderText},
        {kPageModelHasFooterOverride, VXSpreadPartField::FooterVisible},
        {kPageModelFooterHeightOverride, VXSpreadPartField::FooterHeight},
        {kPageModelFooterTextOverride, VXSpreadPartField::FooterText},
    };
    for (const auto& [oldKey, field] : spreadParts)
        if (pf::Object* value = attributes_->objectForKey(oldKey))
            setPageModelOddAndEven(converted.get(), value, field);
    // The origin is written only together with the restart flag.
    if (isStartOfNewCount_) {
        converted->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), kPageNumberingRestartOn);
        converted->setObjectForKey(pf::numLongLong(countOrigin_), kPageNumberingRestartOrigin);
    }
    return converted;
}

pf::Ref<pf::Object> VXPageModel::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The archive is sequential, so the fields must be read in exactly this order. Version 0
    // records end after the columns; reading further would consume bytes of the next object, and
    // the remaining values keep their defaults.
    const int64_t version = VXArchivedClassVersion(coder, "VXPageModel", kSequentialArchiveVersion);
    Values v;
    v.pageBounds = coder.decodeRect();
    v.contentBounds = coder.decodeRect();
    // The index is widened with its sign: a stored -1 becomes the largest unsigned value, which
    // the constructor's signed arithmetic turns into page number 0.
    v.pageIndex = uint64_t(int64_t(coder.decodeInt()));
    v.isRightToLeft = coder.decodeChar() != 0;
    v.columns = VXDecodeObjectOfClassOr<pf::Array>(coder, "page columns", pf::Array::create());
    for (const auto& column : *v.columns)
        if (!pf::as<VXColumnModel>(column))
            VXFailArchivedValueOfWrongClass(coder, "page column", column.get());
    if (version >= 1) {
        v.attributes = VXDecodeObjectOfClassOr<pf::Dictionary>(coder, "page attributes", pf::Dictionary::create());
        v.isStartOfNewCount = coder.decodeChar() != 0;
        v.countOrigin = coder.decodeInt();
    }
    return initWithValues(v);
}

void convertFromPre19FormatWithPageModelsOffsets(pf::MutableAttributedString* s, const pf::Array* pageModels,
                                                 const std::vector<uint64_t>& offsets)
{
    // These are the attributes of the stretch that begins at rangeStart. They are written only
    // once its end is known, at the next layout change or at the end of the text.
    pf::Ref<pf::Dictionary> inForce;
    uint64_t rangeStart = 0;
    const uint64_t pageCount = pageModels ? pageModels->count() : 0;
    for (uint64_t i = 0; i < pageCount && i < offsets.size(); ++i) {
        const uint64_t pageStart = offsets[i];
        // An offset past the text (from a layout of another text) starts nothing.
        if (pageStart > s->length())
            continue;
        // Attributes can change only after a manual page break. A page that began because the text
        // ran over is skipped, and its model has no effect. Offset 0 has no character before it
        // and is let through.
        if (pageStart != 0 && s->characterAtIndex(pageStart - 1).unicode() != VXPageBreakCharacter)
            continue;
        auto* page = pf::as<VXPageModel>(pageModels->objectAtIndex(i));
        if (!page)
            continue;
        pf::Ref<pf::Dictionary> attributes = page->convertedAttributesDict();
        // Equal attributes continue the stretch and leave the page break as it is. Otherwise, with
        // pages at 0 and 50 and a break at 49, the first attributes go on 0 to 49, the break
        // included, and a new stretch starts at 50.
        if (rangeStart < pageStart && !VXObjectsOrNilsDeeplyEqual(attributes.get(), inForce.get(), false)) {
            if (inForce)
                s->addAttributesRange(inForce.get(), pf::makeRange(rangeStart, pageStart - rangeStart));
            // One character replaces one character, so the text keeps its length and the remaining
            // offsets stay valid.
            s->replaceCharactersInRangeWithString(pf::makeRange(pageStart - 1, 1), QString(QChar(VXPageStyleBreakCharacter)));
            rangeStart = pageStart;
        }
        inForce = attributes;
    }
    // The last stretch has no following page to close it. When a break ends the text, rangeStart
    // equals the length and nothing is left to mark.
    if (inForce && rangeStart < s->length())
        s->addAttributesRange(inForce.get(), pf::makeRange(rangeStart, s->length() - rangeStart));
}
