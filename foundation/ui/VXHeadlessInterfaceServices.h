#pragma once
// Interface services without a window system: images are registered by
// name with a size, drawing is recorded, the keyboard layout is a table and
// the appearance a flag. Tests and the command-line tools use it.

#include "foundation/ui/VXInterfaceServices.h"

#include <map>
#include <utility>
#include <vector>

class VXHeadlessInterfaceServices : public VXInterfaceServices {
public:
    struct Drawing {
        QString imageName;
        pf::Rect destination;
        pf::Rect source;
        double alpha = 1;
    };

    void beep() override { ++beeps_; }
    bool applicationAppearanceIsDark() const override { return applicationDark_; }
    bool drawingAppearanceIsDark() const override { return drawingDark_; }
    pf::Ref<VXInterfaceImage> imageNamed(const QString& name) override;
    void forgetImageNamed(const QString& name) override;
    QString translateKeyWithCommand(uint16_t keyCode, bool shift) const override;

    int beeps() const { return beeps_; }
    void setApplicationAppearanceIsDark(bool dark) { applicationDark_ = dark; }
    void setDrawingAppearanceIsDark(bool dark) { drawingDark_ = dark; }
    void addImage(const QString& name, pf::Size size) { images_[name] = size; }
    bool hasImage(const QString& name) const { return images_.count(name) != 0; }
    void setKeyTranslation(uint16_t keyCode, bool shift, const QString& text) { keys_[{keyCode, shift}] = text; }
    const std::vector<Drawing>& drawings() const { return drawings_; }
    void recordDrawing(Drawing d) { drawings_.push_back(std::move(d)); }

private:
    int beeps_ = 0;
    bool applicationDark_ = false;
    bool drawingDark_ = false;
    std::map<QString, pf::Size> images_;
    std::map<std::pair<uint16_t, bool>, QString> keys_;
    std::vector<Drawing> drawings_;
};
