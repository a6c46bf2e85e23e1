// Titles, images and the menu order of the table commands.
#include "table-editing/editor/VXTableCommandItems.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/Number.h"

namespace {

// Builds the table commands' menu items from two lists: a table of titles and image names looked
// up by command number, and a display order in which 0 stands for a separator. The item builder
// walks the order and asks both lookups for each command in it. A row's position in the name table
// is its command number, so moving or inserting a row gives the commands after it the wrong names.
struct CommandNames {
    const char* title;
    const char* image;
};

// By command number, from 1.
constexpr CommandNames kCommandNames[] = {
    {"Select Row", "table_command_select_row"},
    {"Select Column", "table_command_select_column"},
    {"Select All Cells", "table_command_select_all"},
    {"Center Table Horizontally", "table_command_center_horizontally"},
    {"Merge Cells", "table_command_merge_cells"},
    {"Split Horizontally", "table_command_split_horizontally"},
    {"Split Vertically", "table_command_split_vertically"},
    {"Delete Cells", "table_command_delete_cells"},
    {"Equalise Column Widths", "table_command_equalize_columns"},
    {"Equalise Row Heights", "table_command_equalize_rows"},
    {"Add Row Above", "table_command_add_row"},
    {"Add Row Below", "table_command_add_row"},
    {"Add Column Before", "table_command_add_column"},
    {"Add Column After", "table_command_add_column"},
    {"Add Rows or Columns...", "table_command_add_rows_or_columns"},
    {"Remove Text Formatting", "table_command_remove_text_formatting"},
};

// Turns the 1-based command into a 0-based position: 1 gives entry 0 and 16 gives entry 15, while
// 0, 17 and negative numbers give null, which both lookups turn into an empty string.
const CommandNames* namesOf(int32_t command)
{
    return command >= 1 && command <= int32_t(std::size(kCommandNames)) ? &kCommandNames[command - 1] : nullptr;
}

} // namespace

QString VXTableCommandTitleKey(int32_t command)
{
    const CommandNames* names = namesOf(command);
    return names ? QString::fromUtf8(names->title) : QString();
}

QString VXTableCommandImageName(int32_t command)
{
    const CommandNames* names = namesOf(command);
    return names ? QString::fromUtf8(names->image) : QString();
}

const std::vector<int32_t>& VXTableCommandMenuOrder()
{
    // Each of the sixteen commands stands here once; a number left out gets no menu item, even
    // with names in the table above.
    static const std::vector<int32_t> order = {1, 2, 3, 0, 4, 0, 11, 12, 13, 14, 0, 15, 0, 6, 7, 0, 5, 9, 10, 8, 0, 16};
    return order;
}

std::vector<pf::Ref<VXContextualActionItem>> VXTableCommandItemsWithTargetCommandValidation(
    pf::Object* target, VXCommand action, const std::function<bool(int32_t)>& validation)
{
    std::vector<pf::Ref<VXContextualActionItem>> items;
    for (int32_t command : VXTableCommandMenuOrder()) {
        if (command == 0) {
            items.push_back(VXContextualActionItem::seperatorItem());
            continue;
        }
        auto item = VXContextualActionItem::contextualActionItemWithTitleImageTargetCommandRepresentedObject(
            VXLocalizedString(VXTableCommandTitleKey(command)), VXTableCommandImageName(command), target, action,
            pf::Number::withInt(command));
        // An empty function cannot be called, so without a validation the item keeps the enabled
        // state it was made with.
        if (validation)
            item->setEnabled(validation(command));
        items.push_back(item);
    }
    return items;
}
