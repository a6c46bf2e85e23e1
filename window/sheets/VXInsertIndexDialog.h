#pragma once
// Asked when an index is inserted into the text without saying which: the
// document's indexes in a popup, by name. Insert answers the one chosen,
// Cancel none. The popup is built anew each time the dialog runs.

#include "structures/indexes/VXIndex.h"

#include "pf/Array.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/Window.h"

#include <functional>
#include <memory>

class VXInsertIndexDialog {
public:
    VXInsertIndexDialog();
    ~VXInsertIndexDialog();

    void setDocumentIndexes(const pf::Ref<pf::Array>& indexes) { documentIndexes_ = indexes; }
    pf::Array* documentIndexes() const { return documentIndexes_.get(); }

    // Shows the dialog over the parent and answers the chosen index, or none.
    pf::Ref<VXIndex> run(pf::ui::Window* parent);
    // The modal part alone, for callers that run the loop themselves.
    void prepare();
    pf::Ref<VXIndex> chosenIndex() const;

    void insert();
    void cancel();
    void selectIndexAt(int position);

    // Shows an Attributes… button that hands the chosen index to the
    // function (the index attributes sheet); set before the dialog runs.
    void setEditAttributes(std::function<void(VXIndex*)> edit);

    pf::ui::Window* window() const { return window_.get(); }
    pf::ui::PopUpButton* indexesPopup() const { return popup_; }

private:
    void buildIndexesPopup();
    void finish(bool ok);

    pf::Ref<pf::Array> documentIndexes_;
    bool finishedOK_ = false;
    bool running_ = false;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::PopUpButton* popup_ = nullptr;
    pf::ui::View* attributesButton_ = nullptr;
    std::function<void(VXIndex*)> editAttributes_;
};
