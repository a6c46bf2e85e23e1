#pragma once
// The heights of the outline's plain rows, kept by what decides them (the
// title, the comment, the tag icon's room, the row kind, the width, the
// font size and the single-line setting). The pane measures every row again
// each time the document flows, and a long book flows in many steps while
// it opens: measuring a title sets it as a label, which is most of such a
// reload, so a row already measured the same way is not set again.

#include <QHash>
#include <QString>

#include <cstdint>

class VXImage;

class VXOutlineRowHeightMemo {
public:
    // The height VXOutlineItemView::heightForViewWithTitle gives, measured
    // once for each set of inputs.
    double heightForTitle(const QString& title, const QString& comment, const VXImage* tagIcon, int32_t type,
                          double width, double fontSize, bool singleLineTitle);

private:
    struct Key {
        QString title;
        QString comment;
        bool hasTagIcon = false;
        int32_t type = 0;
        double width = 0;
        double fontSize = 0;
        bool singleLineTitle = false;
        bool operator==(const Key& other) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed);

    // Past this many rows measured the memo starts again, so that a pane
    // resized through many widths does not keep every one of them.
    static constexpr qsizetype kMostHeightsKept = 1 << 16;
    QHash<Key, double> heights_;
};
