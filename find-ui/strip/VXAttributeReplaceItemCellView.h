#pragma once
// One row of the attribute-replace sheet's lists: an area's title, or a
// combination's title, bold while the combination has no replacement yet.

#include "pf/ui/View.h"

#include <QString>

struct VXAttributeReplaceTitleAttributes {
    int32_t colorRole = 0;
    uint32_t colorFlags = 0;
    bool bold = false;
    double fontSize = 12;
};

class VXAttributeReplaceItemCellView : public pf::ui::View {
public:
    using View::View;

    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    bool isSectionHeader() const { return isSectionHeader_; }
    void setIsSectionHeader(bool header) { isSectionHeader_ = header; }
    bool isClear() const { return isClear_; }
    void setIsClear(bool clear) { isClear_ = clear; }

    static VXAttributeReplaceTitleAttributes titleTextAttributesForSectionHeaderDarkModeIsClearSelected(
        bool sectionHeader, bool darkMode, bool isClear, bool selected);
    // Its row is selected, the list has the keyboard, and the row is plain.
    bool drawnSelected() const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    QString title_;
    bool isSectionHeader_ = false;
    bool isClear_ = false;
};
