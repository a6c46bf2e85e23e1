#pragma once
// One snippet in the auto-expander panel's list: its label at the leading
// side and its shortcut in a rounded pill at the trailing side, the label
// giving way first when the row is too narrow for both.

#include "libraries/snippets/VXExpansionSnippet.h"

#include "pf/ui/View.h"

#include <memory>

class VXExpansionSnippetView : public pf::ui::View {
public:
    static constexpr double lineHeight() { return 40; }
    static std::unique_ptr<VXExpansionSnippetView> viewWithAutoExpansionItem(VXExpansionSnippet* item);
    explicit VXExpansionSnippetView(const pf::Rect& frame) : View(frame) { setIgnoresMouseEvents(true); }

    VXExpansionSnippet* item() const { return item_.get(); }
    void setItem(VXExpansionSnippet* item) { item_ = pf::Ref<VXExpansionSnippet>(item); }

    // Where the label and the pill go in a row of that width, for text
    // widths of the two.
    struct Layout {
        double labelX = 0, labelWidth = 0;
        double pillX = 0, pillWidth = 0;
    };
    static Layout layoutForRow(double rowWidth, double labelTextWidth, double shortcutTextWidth, bool rtl);
    // Whether the row around it is selected in the focused plain list.
    bool drawSelected() const;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    pf::Ref<VXExpansionSnippet> item_;
};
