#pragma once
// The sheet that asks which table to insert: a table style of the style set
// with one of its templates, picked from previews of each, the number of
// rows and columns, and the table's direction. It runs modally over the
// document's window; whoever runs it reads the choice after Insert and
// builds the table itself.

#include "controls/pickers/VXHorizontalPagedPicker.h"
#include "palettes/tables/VXTableTemplateItem.h"

#include "foundation/records/VXGridRecords.h"

#include "pf/Object.h"
#include "pf/ui/Window.h"

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class VXDirectionButton;
class VXMutableTableTemplate;
class VXParagraphDirection;
class VXParagraphStepper;
class VXStyleSet;
class VXTableStyle;
class VXTableTemplate;
namespace pf::ui {
class TextField;
}

class VXInsertTableSheet : public VXHorizontalPagedPickerDelegate {
public:
    explicit VXInsertTableSheet(VXStyleSet* styleSet);
    ~VXInsertTableSheet() override;

    // What the sheet offers when it opens: the style, the template (given
    // the grid size when it differs from the template's) and the direction.
    void offerTableStyleTableTemplateDirectionGridSize(VXTableStyle* style, VXTableTemplate* tableTemplate,
                                                      VXParagraphDirection* direction, VXGridSize gridSize);

    // Modal; true after Insert, false after Cancel.
    bool run(pf::ui::Window* parentWindow);
    pf::ui::Window* window();
    void insertTable();
    void cancel();

    // The grid of the template being inserted, as the fields give it.
    void rowsAction(int64_t rows);
    void columnsAction(int64_t columns);
    void directionButton();

    VXTableStyle* tableStyle() const { return tableStyle_.get(); }
    // Also chooses the style's first template.
    void setTableStyle(VXTableStyle* style);
    VXTableTemplate* tableTemplate() const { return tableTemplate_.get(); }
    // Drops the grid size typed for the template before.
    void setTableTemplate(VXTableTemplate* tableTemplate);
    VXParagraphDirection* tableDirection() const { return tableDirection_; }
    void setTableDirection(VXParagraphDirection* direction) { tableDirection_ = direction; }
    // The copy that holds a typed grid size when there is one, else the
    // chosen template.
    VXTableTemplate* effectiveTemplate() const;
    VXMutableTableTemplate* mutableTemplate();
    // One entry per template of each table style of the set, in order; a
    // style named "-" (a separator in style lists) offers none. Made once.
    const std::vector<pf::Ref<VXTableTemplateItem>>& templateItemsArray();
    // The fields, the steppers and the direction button show the choice.
    void adjustToTemplate();

    VXHorizontalPagedPicker* templatePicker() const { return templatePicker_; }
    pf::ui::TextField* rowsField() const { return rowsField_; }
    pf::ui::TextField* columnsField() const { return columnsField_; }
    VXParagraphStepper* rowsStepper() const { return rowsStepper_; }
    VXParagraphStepper* columnsStepper() const { return columnsStepper_; }
    VXDirectionButton* directionControl() const { return directionButton_; }
    // Called once the sheet is up, inside its modal run (tests).
    std::function<void(VXInsertTableSheet&)> didShow;

    // ---- the picker's delegate ----
    uint64_t itemCountForHorizontalPagedPicker(VXHorizontalPagedPicker& picker) override;
    pf::Size itemSizeForHorizontalPagedPicker(VXHorizontalPagedPicker& picker) override;
    void drawItemAtIndexInFrameDarkModeSelected(pf::GraphicsContext& context, uint64_t index, const pf::Rect& frame,
                                                bool dark, bool selected) override;
    void selectionChangedForHorizontalPagedPicker(VXHorizontalPagedPicker& picker) override;
    void doubleClickForHorizontalPagedPicker(VXHorizontalPagedPicker& picker) override;
    bool drawPickerContentBackgroundInRectDarkMode(pf::GraphicsContext& context, const pf::Rect& rect,
                                                   bool dark) override;

private:
    void loadWindow();
    void selectCurrentItem();
    void gridAction(VXGridSize size);
    // Laid out once per entry, direction and appearance.
    pf::GraphicsContext* previewOf(uint64_t index, bool dark);

    pf::Ref<VXStyleSet> styleSet_;
    pf::Ref<VXTableStyle> tableStyle_;
    pf::Ref<VXTableTemplate> tableTemplate_;
    pf::Ref<VXMutableTableTemplate> mutableTemplate_;
    VXParagraphDirection* tableDirection_ = nullptr;   // shared instances
    std::vector<pf::Ref<VXTableTemplateItem>> templateItems_;
    bool templateItemsMade_ = false;
    std::map<std::tuple<uint64_t, const void*, bool>, std::unique_ptr<pf::GraphicsContext>> previews_;
    std::unique_ptr<pf::ui::Window> window_;
    VXHorizontalPagedPicker* templatePicker_ = nullptr;
    pf::ui::TextField* rowsField_ = nullptr;
    pf::ui::TextField* columnsField_ = nullptr;
    VXParagraphStepper* rowsStepper_ = nullptr;
    VXParagraphStepper* columnsStepper_ = nullptr;
    VXDirectionButton* directionButton_ = nullptr;
    bool inserted_ = false;
};
