/*
 * Shows a fixed text and measures it with the same kind of temporary layout it draws with, so
 * heightThatFits agrees with what drawRect paints at the same width. The layout is rebuilt from
 * the stored text, size and weight whenever one is needed, and picks up the current appearance and
 * interface direction each time. A new text asks for a redraw but leaves the frame alone, so
 * sizeToFitWidth has to run again if the height should follow.
 */
#include "controls/views/VXLabelView.h"

#include "pf/TextLabel.h"
#include "pf/ui/Appearance.h"

#include <cmath>

namespace {

std::unique_ptr<pf::TextLabel> labelFor(const QString& text, double size, bool bold, double width)
{
    pf::TextLabel::Run run;
    // One run covers the whole text; its length counts QString's UTF-16 units, not visible
    // characters.
    run.length = int(text.size());
    run.family = "DejaVu Sans";
    run.size = size;
    run.bold = bold;
    const double level = pf::ui::Appearance::isDark() ? 0.9 : 0.0;
    run.rgba[0] = run.rgba[1] = run.rgba[2] = level;
    pf::TextLabel::Layout layout;
    layout.rtl = pf::ui::Appearance::interfaceIsRTL();
    layout.width = width;
    return std::make_unique<pf::TextLabel>(text, std::vector<pf::TextLabel::Run>{run}, layout);
}

} // namespace

VXLabelView::VXLabelView(const pf::Rect& frame, const QString& text, double fontSize, bool bold)
    : View(frame), text_(text), fontSize_(fontSize), bold_(bold)
{
}

double VXLabelView::heightThatFits() const
{
    if (text_.isEmpty())
        return 0;
    // Rounded up so the last line keeps its full height: 16.2 becomes 17.
    return std::ceil(labelFor(text_, fontSize_, bold_, frame().size.width)->size().height);
}

void VXLabelView::sizeToFitWidth()
{
    const pf::Rect f = frame();
    setFrame(pf::makeRect(f.origin.x, f.origin.y, f.size.width, heightThatFits()));
}

void VXLabelView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (!text_.isEmpty())
        labelFor(text_, fontSize_, bold_, bounds().size.width)->draw(&context, {0, bounds().size.height});
}

void VXLabelView::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    setNeedsDisplay();
}

pf::ui::AccessibleControl VXLabelView::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    control.role = pf::ui::AccessibleRole::Label;
    control.name = text_;
    return control;
}
