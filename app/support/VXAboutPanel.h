#pragma once
// The about panel: the program's name, its version (a click on it shows the
// build number instead, and back), and the credits. One panel for the run,
// made when it is first shown.

#include <QString>

#include <memory>

namespace pf::ui {
class Window;
}
class VXLinkButton;

class VXAboutPanel {
public:
    static VXAboutPanel& sharedPanel();
    ~VXAboutPanel();

    // Makes the panel on first use, centres it and brings it forward.
    void show();
    bool showsBuild() const { return showsBuild_; }
    void setShowsBuild(bool showsBuild);
    void toggleBuildDisplay() { setShowsBuild(!showsBuild_); }
    // "Version 6.8.1", or "Build 68101 (Release)" while the build shows.
    QString versionText() const;
    pf::ui::Window* window() const { return window_.get(); }
    VXLinkButton* versionLabel() const { return versionLabel_; }

private:
    VXAboutPanel() = default;
    void makePanel();
    void adjustVersionField();

    std::unique_ptr<pf::ui::Window> window_;
    VXLinkButton* versionLabel_ = nullptr;
    bool showsBuild_ = false;
};
