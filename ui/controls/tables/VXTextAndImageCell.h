#pragma once
// A text cell that draws a small image before its text: one line, cut in
// its middle when too long, editable. Tables of the find interface draw
// their rows' cells with it.

#include "ui/controls/images/VXControlImage.h"

#include "model/attributes/colors/VXFColor.h"
#include "pf/GraphicsContext.h"

#include <QString>

#include <memory>
#include <optional>

class VXTextAndImageCell {
public:
    static constexpr double ImageGap = 4;

    static VXTextAndImageCell initTextCell(const QString& text);

    std::shared_ptr<const VXControlImage> image() const { return image_; }
    void setImage(std::shared_ptr<const VXControlImage> image) { image_ = std::move(image); }
    QString stringValue() const { return text_; }
    void setStringValue(const QString& text) { text_ = text; }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    std::optional<VXFColor> backgroundColor() const { return background_; }
    // A cell with a background colour draws its background.
    void setBackgroundColor(std::optional<VXFColor> color) { background_ = color; }
    double fontSize() const { return fontSize_; }
    void setFontSize(double size) { fontSize_ = size; }

    pf::Rect imageRectWithCellRect(const pf::Rect& cell) const;
    pf::Rect textRectWithCellRect(const pf::Rect& cell) const;
    // Where an editor of the text goes (editing and selecting keep off the image).
    pf::Rect editingRectWithCellRect(const pf::Rect& cell) const { return textRectWithCellRect(cell); }
    pf::Size cellSize() const;
    // The text as it fits the width: cut in its middle with "…" when too long.
    QString truncatedText(double width) const;
    // In a view's space, flipped (growing downwards) or not.
    void drawWithFrameInView(pf::GraphicsContext& context, const pf::Rect& cell, bool flipped) const;

private:
    std::shared_ptr<const VXControlImage> image_;
    QString text_;
    bool editable_ = false;
    std::optional<VXFColor> background_;
    double fontSize_ = 12;
};
