#pragma once
// The floating window that shows a heap group: a tool window of the
// desktop without frame, above the document windows and taking no focus
// from them but while one of its text fields is edited, with the group's
// heaps stacked from the top down on a rounded base. It follows its group:
// it shows, hides, moves and changes its heaps when the group does, and
// fades in and out for tab drags. Under X11 it stands where the group's
// frame says; a compositor that places windows itself (Wayland) may put it
// elsewhere, while heaps, tabs and sizes stay the group's.

#include "palettes/framework/VXTPaletteHeapGroup.h"

#include <memory>

class QVariantAnimation;

namespace pf::ui {
class View;
class Window;
}

class VXTPaletteWindow : public VXTPaletteHeapGroup::Observer {
public:
    static constexpr double FadeDuration = 0.2;

    explicit VXTPaletteWindow(VXTPaletteHeapGroup& group);
    ~VXTPaletteWindow() override;

    // Every group shown from now on gets a window of this kind.
    static void installAsGroupWindows();

    pf::ui::Window& window() const { return *window_; }
    pf::ui::View& baseView() const { return *base_; }

    void groupDidShow(bool fade) override;
    void groupDidHide() override;
    void groupDidFadeOut() override;
    void groupDidChangeFrame() override;
    void groupDidChangeHeaps() override;

private:
    void fadeTo(double alpha);
    void killAnimation();

    VXTPaletteHeapGroup& group_;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::View* base_ = nullptr;
    std::unique_ptr<QVariantAnimation> fade_;
};
