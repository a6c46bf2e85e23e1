#pragma once
// One item of a sort: the key it sorts by (all preprocessing changes only
// the key), the text that moves with it, the delimiter that followed it
// (which stays where it was), and the secondary items sorted under it.
// Immutable: every change makes a changed copy.

#include "foundation/records/VXGridRecords.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"

#include <QString>

class VXSortItem : public pf::Object {
public:
    static pf::Ref<VXSortItem> textSortItemWithPlainTextContentTextTrailingText(
        const QString& plainText, pf::Ref<pf::AttributedString> contentText, pf::Ref<pf::AttributedString> trailingText);
    // A row or column of a table: the key cell's plain text and text, its
    // rectangle, and the rows or columns that move with it.
    static pf::Ref<VXSortItem> tableSortItemWithPlainTextContentTextCellGridRectDivisionRect(
        const QString& plainText, pf::Ref<pf::AttributedString> contentText, VXGridRect cellGridRect,
        VXGridRect divisionRect);
    // A placeholder parent of secondary items that have no primary item
    // before them; its key is empty and it is never part of a result.
    static pf::Ref<VXSortItem> dummySortItemWithChildren(pf::Ref<pf::Array> children);

    const QString& plainText() const { return plainText_; }
    pf::AttributedString* contentText() const { return contentText_.get(); }
    pf::AttributedString* trailingText() const { return trailingText_.get(); }
    // Zero for an item of text.
    VXGridRect cellGridRect() const { return cellGridRect_; }
    VXGridRect divisionRect() const { return divisionRect_; }
    // VXSortItem values, or none.
    pf::Array* children() const { return children_.get(); }
    bool isDummy() const { return isDummy_; }

    pf::Ref<VXSortItem> sortItemBySettingPlainText(const QString& text) const;
    pf::Ref<VXSortItem> sortItemBySettingContentText(pf::Ref<pf::AttributedString> text) const;
    pf::Ref<VXSortItem> sortItemBySettingTrailingText(pf::Ref<pf::AttributedString> text) const;
    pf::Ref<VXSortItem> sortItemBySettingChildren(pf::Ref<pf::Array> children) const;

    QString description() const override;
    const char* className() const override { return "VXSortItem"; }

private:
    pf::Ref<VXSortItem> copyItem() const;

    QString plainText_;
    pf::Ref<pf::AttributedString> contentText_;
    pf::Ref<pf::AttributedString> trailingText_;
    pf::Ref<pf::Array> children_;
    VXGridRect cellGridRect_{};
    VXGridRect divisionRect_{};
    bool isDummy_ = false;
};
