/*
 * Looks a row's height up by its inputs and has VXOutlineItemView measure it only on a miss.
 */
#include "window/outline/VXOutlineRowHeightMemo.h"

#include "window/outline/VXOutlineItemView.h"

#include <QHashFunctions>

size_t qHash(const VXOutlineRowHeightMemo::Key& key, size_t seed)
{
    // Covers the same fields as Key's equality, so equal keys hash alike.
    return qHashMulti(seed, key.title, key.comment, key.hasTagIcon, key.type, key.width, key.fontSize,
                      key.singleLineTitle);
}

double VXOutlineRowHeightMemo::heightForTitle(const QString& title, const QString& comment, const VXImage* tagIcon,
                                              int32_t type, double width, double fontSize, bool singleLineTitle)
{
    // Only whether there is a tag icon counts for the height (the room kept
    // for it), not which.
    Key key{title, comment, tagIcon != nullptr, type, width, fontSize, singleLineTitle};
    if (auto found = heights_.constFind(key); found != heights_.constEnd())
        return found.value();
    const double height =
        VXOutlineItemView::heightForViewWithTitle(title, comment, tagIcon, type, width, fontSize, singleLineTitle);
    // Clearing comes before the insert, so the new height is kept and the table never holds more
    // than 65536 entries.
    if (heights_.size() >= kMostHeightsKept)
        heights_.clear();
    heights_.insert(std::move(key), height);
    return height;
}
