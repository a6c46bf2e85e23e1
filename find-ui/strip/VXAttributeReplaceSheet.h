#pragma once
// The sheet that replaces, across a whole document, combinations of
// character attributes and of paragraph attributes by a chosen style. The
// document collects the combinations it uses; the sheet lists them in two
// lists grouped by the area where each occurs and lets the user give any
// selection of rows a replacement (a character style and variation, or a
// paragraph style and direction). After OK the document drops the rows left
// without one and applies the rest.

#include "controls/tables/VXNewTableView.h"

#include "structure-operations/replace/VXAttributeReplaceItemArray.h"

#include "pf/ui/PopUpButton.h"
#include "pf/ui/Window.h"

#include <QString>

#include <memory>
#include <vector>

class VXBlockBasedButton;
class VXCharacterStylePopup;
class VXCharacterStyleVariationPopup;
class VXLabelView;
class VXStyleSet;

class VXAttributeReplaceSheet : public pf::Object, public VXNewTableViewDataSource {
public:
    // Builds the sheet's window.
    static pf::Ref<VXAttributeReplaceSheet> create();
    VXAttributeReplaceSheet();
    ~VXAttributeReplaceSheet() override;

    void setCharacterCombinationsParagraphCombinationsStyleSet(pf::Ref<VXAttributeReplaceItemArray> characters,
                                                              pf::Ref<VXAttributeReplaceItemArray> paragraphs,
                                                              pf::Ref<VXStyleSet> styleSet);
    VXAttributeReplaceItemArray* characterCombinations() const { return characterCombinations_.get(); }
    VXAttributeReplaceItemArray* paragraphCombinations() const { return paragraphCombinations_.get(); }

    // Shows the sheet over the window, modal for it, until OK (true) or
    // Cancel.
    bool runSheetForWindow(pf::ui::Window* parent);
    void okButton();
    void cancelButton();

    // The popups' actions.
    void characterStylePopup();
    void characterStyleVariationPopup() { characterStylePopup(); }
    void paragraphStylePopup();
    void paragraphDirectionPopup() { paragraphStylePopup(); }

    // An area's title; empty for an area without one.
    static QString areaTitle(int32_t area);

    // ---- the window's parts ----
    pf::ui::Window* window() const { return window_.get(); }
    VXNewTableView* characterCombinationsTable() const { return characterTable_; }
    VXNewTableView* paragraphCombinationsTable() const { return paragraphTable_; }
    VXLabelView* characterCombinationTitle() const { return characterTitle_; }
    VXLabelView* characterStyleDescription() const { return characterStyleDescription_; }
    VXLabelView* characterCombinationDescription() const { return characterDescription_; }
    VXCharacterStylePopup* characterStylePopupButton() const { return characterStylePopup_; }
    VXCharacterStyleVariationPopup* characterStyleVariationPopupButton() const { return variationPopup_; }
    VXLabelView* paragraphCombinationTitle() const { return paragraphTitle_; }
    VXLabelView* paragraphStyleDescription() const { return paragraphStyleDescription_; }
    VXLabelView* paragraphCombinationDescription() const { return paragraphDescription_; }
    pf::ui::PopUpButton* paragraphStylePopupButton() const { return paragraphStylePopup_; }
    pf::ui::PopUpButton* paragraphDirectionPopupButton() const { return directionPopup_; }
    bool okButtonEnabled() const;

    // ---- the lists' data source ----
    uint64_t rowCountInTableView(VXNewTableView& table) override;
    double rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width, VXNewTableView& table) override;
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView& table) override;
    uint64_t indentLevelForRowTableView(uint64_t row, VXNewTableView& table) override;
    // Area titles are never selected.
    VXIndexSet filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView& table) override;
    void tableViewSelectionChangedFromTo(VXNewTableView& table, const VXIndexSet& from, const VXIndexSet& to) override;

    const char* className() const override { return "VXAttributeReplaceSheet"; }

private:
    // A row: an area's title (no item) or a combination.
    struct Row {
        QString areaTitle;
        VXAttributeReplaceItem* item = nullptr;
    };
    void awakeFromNib();
    const std::vector<Row>& rowsOfTable(VXNewTableView& table);
    static std::vector<Row> rowsOfArray(const VXAttributeReplaceItemArray* array);
    std::vector<VXAttributeReplaceItem*> selectedItems(VXNewTableView& table);
    void adjustForCharacterAttributes();
    void adjustForParagraphAttributes();
    void setupParagraphPopups();
    void selectParagraphStyle(const pf::Object* style);
    void selectDirection(const pf::Object* direction);
    void applyReplacement(VXNewTableView& table, const pf::Dictionary* replacement);
    void adjustOKButton();
    void endSheet(int code);

    pf::Ref<VXAttributeReplaceItemArray> characterCombinations_;
    pf::Ref<VXAttributeReplaceItemArray> paragraphCombinations_;
    std::vector<Row> characterItems_;
    std::vector<Row> paragraphItems_;
    bool characterItemsMade_ = false;
    bool paragraphItemsMade_ = false;
    pf::Ref<VXStyleSet> styleSet_;

    std::unique_ptr<pf::ui::Window> window_;
    VXBlockBasedButton* okButton_ = nullptr;
    VXBlockBasedButton* cancelButton_ = nullptr;
    VXNewTableView* characterTable_ = nullptr;
    VXLabelView* characterTitle_ = nullptr;
    VXLabelView* characterStyleDescription_ = nullptr;
    VXLabelView* characterDescription_ = nullptr;
    VXCharacterStylePopup* characterStylePopup_ = nullptr;
    VXCharacterStyleVariationPopup* variationPopup_ = nullptr;
    VXNewTableView* paragraphTable_ = nullptr;
    VXLabelView* paragraphTitle_ = nullptr;
    VXLabelView* paragraphStyleDescription_ = nullptr;
    VXLabelView* paragraphDescription_ = nullptr;
    pf::ui::PopUpButton* paragraphStylePopup_ = nullptr;
    pf::ui::PopUpButton* directionPopup_ = nullptr;
};
