#pragma once
// An image view whose picture follows the appearance: given a name, it draws
// that image's dark variant in the dark appearance, resolved at each drawing;
// a picture without a name is drawn as it was given.

#include "controls/images/VXControlImage.h"

#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>

class VXAppearanceImageView : public pf::ui::View {
public:
    using View::View;
    void setImage(std::shared_ptr<const VXControlImage> image, const QString& name = QString());
    // The picture the next drawing shows.
    std::shared_ptr<const VXControlImage> shownImage() const;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    std::shared_ptr<const VXControlImage> image_;
    QString name_;
};

// Offers each key with characters to the handler first; the key goes on
// to the view's own handling when the handler is missing or declines it
// (the find-set window's list acts on keys this way).
class VXKeyDownOverrideView : public pf::ui::View {
public:
    using View::View;
    std::function<bool(VXKeyDownOverrideView&, const pf::ui::KeyEvent&)> receivedKeyDown;
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const pf::ui::KeyEvent& event) final;

protected:
    // What the view does with a key no handler took.
    virtual void handleKeyDown(const pf::ui::KeyEvent& event) { View::keyDown(event); }
};

// Marks the view and all views below it for drawing, the deepest first.
void VXRecursivelySetNeedsDisplay(pf::ui::View& view);
