#pragma once
// The texts of a reference's page number by where its target lies: a
// default ("#" stands for the page number) and, each when its box is on, a
// text for a target before or after the reference, earlier or later on its
// page, on the page before or after it, or on the facing page. OK gives
// the page-number element with those texts (its kind and styles kept);
// Cancel gives none.

#include "structures/objects/VXReferenceFormat.h"

#include "pf/ui/Window.h"

#include <QString>

#include <array>
#include <memory>

class VXCheckboxButton;

namespace pf::ui {
class TextField;
}

class VXPageNumberTextsPanel {
public:
    static constexpr size_t kPlaces = 7;
    // The contents keys of the seven places, in the panel's order.
    static const std::array<QString, kPlaces>& placeKeys();

    explicit VXPageNumberTextsPanel(const VXReferenceFormatElement* element);
    ~VXPageNumberTextsPanel();

    // Runs the panel over the parent; the new element, or none when cancelled.
    pf::Ref<VXReferenceFormatElement> runModalOverWindow(pf::ui::Window* parent);
    void ok();
    void cancel();
    // Turns a place's text on (an empty field, to type) or off ("<use default>").
    void setPlaceOn(size_t place, bool on);
    // The element the panel's texts make now.
    pf::Ref<VXReferenceFormatElement> editedElement() const;

    pf::ui::Window* window() const { return window_.get(); }
    pf::ui::TextField* defaultField() const { return defaultField_; }
    pf::ui::TextField* placeField(size_t place) const { return place < kPlaces ? fields_[place] : nullptr; }
    VXCheckboxButton* placeBox(size_t place) const { return place < kPlaces ? boxes_[place] : nullptr; }

private:
    void finish(bool ok);

    pf::Ref<VXReferenceFormatElement> element_;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* defaultField_ = nullptr;
    std::array<VXCheckboxButton*, kPlaces> boxes_{};
    std::array<pf::ui::TextField*, kPlaces> fields_{};
    bool ok_ = false;
    bool running_ = false;
};
