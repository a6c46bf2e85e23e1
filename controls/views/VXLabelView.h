#pragma once
// A text that shows but does not edit: one paragraph in the interface font,
// wrapped at the view's width, in the appearance's text colour.

#include "pf/ui/View.h"

#include <QString>

class VXLabelView : public pf::ui::View {
public:
    VXLabelView(const pf::Rect& frame, const QString& text, double fontSize, bool bold);
    QString text() const { return text_; }
    void setText(const QString& text);
    // The height the text needs at the view's width.
    double heightThatFits() const;
    // Keeps the width, takes the height the text needs.
    void sizeToFitWidth();
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

    // A label that reads as its text.
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    QString text_;
    double fontSize_;
    bool bold_;
};
