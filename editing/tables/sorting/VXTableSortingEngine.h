#pragma once
// Putting sort items in order: by their key text in the collation of the
// key's language, or by the number the key starts with, ascending or
// descending. Items that compare equal keep their order, so sorting twice
// by different keys composes as users expect.
#include "foundation/records/VXGridRecords.h"

#include "pf/MutableAttributedString.h"

#include <QString>

#include <cstdint>
#include <vector>

// What is sorted: 0 words, 1 paragraphs, 2 sections, 3 tab-delimited items,
// 4 comma-delimited items, 5 table rows, 6 table columns, 7 custom.
enum : int32_t {
    VXSortItemDelimiterTableRows = 5,
    VXSortItemDelimiterTableColumns = 6,
};

struct VXTableSortingOptions {
    int32_t sortItemDelimiterType = VXSortItemDelimiterTableRows;
    bool descending = false;
    // By the number the key starts with; keys without one come last.
    bool numeric = false;
};

class VXTableSortItem : public pf::Object {
public:
    VXTableSortItem(QString plainText, pf::Ref<pf::MutableAttributedString> contentText, VXGridRect cellGridRect,
               VXGridRect divisionRect, QString language)
        : plainText_(std::move(plainText)), contentText_(std::move(contentText)), cellGridRect_(cellGridRect),
          divisionRect_(divisionRect), language_(std::move(language))
    {
    }
    // The item of a table: the key cell's plain text (its language names
    // the collation), its text and rectangle, and the rows or columns that
    // move with it.
    static pf::Ref<VXTableSortItem> tableSortItemWithPlainTextContentTextCellGridRectDivisionRectLanguage(
        const QString& plainText, pf::Ref<pf::MutableAttributedString> contentText, VXGridRect cellGridRect,
        VXGridRect divisionRect, const QString& language)
    {
        return pf::make<VXTableSortItem>(plainText, std::move(contentText), cellGridRect, divisionRect, language);
    }
    const QString& plainText() const { return plainText_; }
    pf::MutableAttributedString* contentText() const { return contentText_.get(); }
    VXGridRect cellGridRect() const { return cellGridRect_; }
    VXGridRect divisionRect() const { return divisionRect_; }
    const QString& language() const { return language_; }
    const char* className() const override { return "VXTableSortItem"; }

private:
    QString plainText_;
    pf::Ref<pf::MutableAttributedString> contentText_;
    VXGridRect cellGridRect_;
    VXGridRect divisionRect_;
    QString language_;
};

class VXTableSortingEngine {
public:
    static const VXTableSortingEngine& sharedEngine();
    // The items in their new order.
    std::vector<pf::Ref<VXTableSortItem>> sortItemsWithOptions(const std::vector<pf::Ref<VXTableSortItem>>& items,
                                                          const VXTableSortingOptions& options) const;
};
