/*
 * Builds sort items and their changed copies. The factories fill a fresh item, and the setters all
 * go through one member-by-member copy and then replace a single value, so an item that is already
 * in a list or under a parent is not altered by them.
 */
#include "structure-operations/sorting/VXSortItem.h"

pf::Ref<VXSortItem> VXSortItem::textSortItemWithPlainTextContentTextTrailingText(
    const QString& plainText, pf::Ref<pf::AttributedString> contentText, pf::Ref<pf::AttributedString> trailingText)
{
    // The rectangles keep their zero defaults and there are no children yet.
    auto item = pf::make<VXSortItem>();
    item->plainText_ = plainText;
    item->contentText_ = std::move(contentText);
    item->trailingText_ = std::move(trailingText);
    return item;
}

pf::Ref<VXSortItem> VXSortItem::tableSortItemWithPlainTextContentTextCellGridRectDivisionRect(
    const QString& plainText, pf::Ref<pf::AttributedString> contentText, VXGridRect cellGridRect, VXGridRect divisionRect)
{
    auto item = pf::make<VXSortItem>();
    item->plainText_ = plainText;
    item->contentText_ = std::move(contentText);
    item->cellGridRect_ = cellGridRect;
    item->divisionRect_ = divisionRect;
    return item;
}

pf::Ref<VXSortItem> VXSortItem::dummySortItemWithChildren(pf::Ref<pf::Array> children)
{
    auto item = pf::make<VXSortItem>();
    item->children_ = std::move(children);
    // The flag makes the engine drop this item when it flattens the list, while its children are
    // kept.
    item->isDummy_ = true;
    return item;
}

// Every field must be listed here: one left out would be lost with any setter call. Texts and
// children are copied as references, so copies share them, and whoever wants to edit one must make
// a mutable copy first.
pf::Ref<VXSortItem> VXSortItem::copyItem() const
{
    auto item = pf::make<VXSortItem>();
    item->plainText_ = plainText_;
    item->contentText_ = contentText_;
    item->trailingText_ = trailingText_;
    item->children_ = children_;
    item->cellGridRect_ = cellGridRect_;
    item->divisionRect_ = divisionRect_;
    item->isDummy_ = isDummy_;
    return item;
}

pf::Ref<VXSortItem> VXSortItem::sortItemBySettingPlainText(const QString& text) const
{
    auto item = copyItem();
    item->plainText_ = text;
    return item;
}

pf::Ref<VXSortItem> VXSortItem::sortItemBySettingContentText(pf::Ref<pf::AttributedString> text) const
{
    auto item = copyItem();
    item->contentText_ = std::move(text);
    return item;
}

pf::Ref<VXSortItem> VXSortItem::sortItemBySettingTrailingText(pf::Ref<pf::AttributedString> text) const
{
    auto item = copyItem();
    item->trailingText_ = std::move(text);
    return item;
}

pf::Ref<VXSortItem> VXSortItem::sortItemBySettingChildren(pf::Ref<pf::Array> children) const
{
    // Null is allowed and removes the children, which is how flattened items are made.
    auto item = copyItem();
    item->children_ = std::move(children);
    return item;
}

QString VXSortItem::description() const
{
    return pf::Object::description() + QStringLiteral(" plain text: \"") + plainText_ + QLatin1Char('"');
}
