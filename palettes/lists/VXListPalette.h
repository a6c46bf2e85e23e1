#pragma once
// The application's one list attributes surface: the list level of the
// paragraph at the front client's selection. Three buttons move the
// paragraph a level in or out or back to level zero; three fields give the
// level's margin, indent and symbol positions in the user's unit; two
// popups its numbering notation and the decoration around the number; one
// field the number the list starts at. Each change goes to the client as
// one step: a level override that carries the edited value alone, or the
// start number.
//
// Without a client, while disabled, or with the selection outside any list,
// the controls are off and show neutral values. The level buttons follow
// the paragraph's direction: in a right-to-left paragraph the right-hand
// button moves the paragraph out.

#include "text-editing/attributes/VXEditUIProvider.h"

#include "pf/NotificationCenter.h"
#include "pf/Object.h"

#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>

namespace pf::ui {
class TextField;
class View;
}
class VXListSymbolFormatTypePopup;
class VXMeasureUnitFormatter;
class VXNumericNotationTypePopup;
class VXSquareButton;

class VXListPalette : public VXListAttributesUI {
public:
    enum class PositionField { Margin, Indent, Symbol };

    static VXListPalette& sharedPalette();
    VXListPalette();
    ~VXListPalette() override;
    VXListPalette(const VXListPalette&) = delete;
    VXListPalette& operator=(const VXListPalette&) = delete;

    VXListAttributesUIClient* frontClient() const { return frontClient_; }
    // The first request makes the controls and shows the front client; its
    // owner is whoever shows it, or this palette while it is not shown.
    pf::ui::View* paletteSurface();

    void registerFrontListAttributesUIClient(VXListAttributesUIClient* client) override;
    void resignFrontListAttributesUIClient(VXListAttributesUIClient* client) override;
    void adjustForListAttributesUIClient(VXListAttributesUIClient* client) override;

    bool isPaletteEnabled() const { return paletteEnabled_; }
    // Adjusts only when the flag changes.
    void setPaletteEnabled(bool enabled);
    void adjust();
    bool isRTL() const { return isRTL_; }
    // The positions are written again in the user's new unit.
    void measureUnitsChanged();

    // ---- the actions, one per control ----
    void levelRightAction();
    void levelLeftAction();
    void levelResetAction();
    void positionAction(PositionField field);
    void symbolTypeAction();
    void symbolFormatAction();
    void startAtAction();

    // ---- the controls, for the tests ----
    VXSquareButton* levelRightButton() { return paletteSurface(), levelRight_; }
    VXSquareButton* levelLeftButton() { return paletteSurface(), levelLeft_; }
    VXSquareButton* levelResetButton() { return paletteSurface(), levelReset_; }
    pf::ui::TextField* positionField(PositionField field);
    VXNumericNotationTypePopup* symbolTypePopup() { return paletteSurface(), symbolType_; }
    VXListSymbolFormatTypePopup* symbolFormatPopup() { return paletteSurface(), symbolFormat_; }
    pf::ui::TextField* startAtField() { return paletteSurface(), startAt_; }

private:
    void buildSurface();
    void adjustForClient(VXListAttributesUIClient* client);
    void adjustToDirection(bool rtl);
    void showNeutralValues();
    void setLevelControlsEnabled(bool enabled);
    void sendOverride(const pf::Ref<VXListLevelAttributesOverride>& levelOverride);
    void showPosition(pf::ui::TextField* field, double points);
    void showText(pf::ui::TextField* field, const QString& text);
    // The field still reads what the palette last wrote into it.
    bool isUnchanged(const pf::ui::TextField* field) const;
    // A position typed in the user's unit, in points; none when unreadable.
    // The field's position in points; none, with the refusal shown at the
    // field, when it reads as none.
    std::optional<double> typedPosition(pf::ui::TextField* field) const;

    VXListAttributesUIClient* frontClient_ = nullptr;
    bool paletteEnabled_ = true;
    bool isRTL_ = false;
    pf::Ref<VXMeasureUnitFormatter> formatter_;
    pf::NotificationCenter::Token unitsObserver_{};
    std::unique_ptr<pf::ui::View> keptSurface_;
    pf::ui::View* surface_ = nullptr;
    VXSquareButton* levelRight_ = nullptr;
    VXSquareButton* levelLeft_ = nullptr;
    VXSquareButton* levelReset_ = nullptr;
    pf::ui::TextField* positions_[3] = {};
    VXNumericNotationTypePopup* symbolType_ = nullptr;
    VXListSymbolFormatTypePopup* symbolFormat_ = nullptr;
    pf::ui::TextField* startAt_ = nullptr;
    std::unordered_map<const pf::ui::TextField*, QString> shownText_;
};
