#pragma once
// One row of the template browser's folder list: a section header in bold
// or a group's name, drawn in the interface's colours (the selected colour
// while its row is selected in the focused list).

#include "pf/ui/View.h"

#include <QString>

class VXFileBrowserFolderListItemView : public pf::ui::View {
public:
    static constexpr double kRowHeight = 27;
    static double rowHeight() { return kRowHeight; }
    static constexpr double kFontSize = 12;

    VXFileBrowserFolderListItemView(const pf::Rect& frame, const QString& title, bool isSectionHeader);

    const QString& title() const { return title_; }
    bool isSectionHeader() const { return isSectionHeader_; }
    // The title's width in the unselected light colours.
    static double widthForCellWithTitleIsSectionHeader(const QString& title, bool isSectionHeader);
    // Whether the row around it is selected in the focused plain list.
    bool drawSelected() const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    QString title_;
    bool isSectionHeader_;
};
