#pragma once
// The current style of a selection, drawn as a combo: the style's name
// (bold with a "+" when the selection overrides it), an arrow that pops up
// the styles to choose from, and renaming in place with an edit field and
// OK and delete buttons. The shared null object stands for "no style" and
// shows the null style's name.

#include "pf/ui/Menu.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

#include "attributes/styles/VXStyle.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class VXStyleNameCombo : public pf::ui::View {
public:
    using Action = std::function<void(VXStyleNameCombo& sender)>;

    // The rectangles of the layout, left to right (mirrored right to left).
    enum Area { Bounds, PopupArrow, DeleteButton, OKButton, EditButtons, Name, EditField, AreaCount };

    explicit VXStyleNameCombo(const pf::Rect& frame);
    ~VXStyleNameCombo() override;

    // A VXStyle, the shared null object, or none.
    pf::Object* selectedStyle() const { return selectedStyle_.get(); }
    void setSelectedStyle(pf::Ref<pf::Object> style) { selectedStyle_ = std::move(style); }
    // Leaves editing without renaming, shows the style (no overrides for
    // the null object).
    void setSelectedStyleHasOverrides(pf::Ref<pf::Object> style, bool overrides);
    bool hasOverrides() const { return hasOverrides_; }
    void setHasOverrides(bool overrides) { hasOverrides_ = overrides; }
    const std::vector<pf::Ref<VXStyle>>& styleList() const { return styleList_; }
    void setStyleList(std::vector<pf::Ref<VXStyle>> styles) { styleList_ = std::move(styles); }
    bool supportsNullAttributes() const { return supportsNullAttributes_; }
    void setSupportsNullAttributes(bool supports) { supportsNullAttributes_ = supports; }
    QString nullStyleName() const { return nullStyleName_; }
    void setNullStyleName(const QString& name) { nullStyleName_ = name; }
    // Sent when the user picks a style from the menu.
    void setAction(Action action) { action_ = std::move(action); }
    // A disabled combo takes no press.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    pf::Rect layoutRect(Area area) const;
    bool editingName() const { return editingName_; }
    void setEditingName(bool editing);
    pf::ui::TextField* editField() const { return editField_; }
    // Starts editing with the whole name selected.
    void editName();
    // With save the style takes the field's text as its name.
    void exitEditingMode(bool save);
    bool editButtonHilight() const { return hilight_; }
    void setEditButtonHilightOkButton(bool hilight, bool ok);
    // The name as shown: the null style's name, or the style's, marked with
    // a diamond when the style is not one of the list.
    QString shownName() const;

    // The styles to choose from, the selected one on.
    std::unique_ptr<pf::ui::Menu> styleMenu();

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;

private:
    VXStyle* realSelectedStyle() const;
    bool isInStyleList(const VXStyle* style) const;
    void choose(pf::ui::MenuItem& item);
    void trackEditButton(pf::Point start);
    void drawStyleName(pf::GraphicsContext& context) const;
    void drawPopupArrow(pf::GraphicsContext& context, bool dark) const;
    void drawEditButtons(pf::GraphicsContext& context, bool dark) const;

    Action action_;
    pf::Ref<pf::Object> selectedStyle_;
    std::vector<pf::Ref<VXStyle>> styleList_;
    bool editingName_ = false;
    bool hasOverrides_ = false;
    pf::ui::TextField* editField_ = nullptr;
    bool hilight_ = false;
    bool enabled_ = true;
    bool hilightOK_ = false;
    bool supportsNullAttributes_ = false;
    QString nullStyleName_;
    // Lives as long as the combo: an end of editing reported by the field is
    // acted on later, once the field has returned, and only while it lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
