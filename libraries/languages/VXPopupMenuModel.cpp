/*
 * Keeps a flat list of menu items, a selected index and an optional extra item for an unlisted
 * value. extra_ is that item's index or -1; the item must stay last, right after its separator,
 * because selectValueOrShowExtraItem cuts both off by resizing.
 */
#include "libraries/languages/VXPopupMenuModel.h"

void VXPopupMenuModel::removeAllItems()
{
    items_.clear();
    selected_ = -1;
    extra_ = -1;
}

void VXPopupMenuModel::addItem(const QString& title, pf::Ref<pf::Object> value, pf::Ref<VXInterfaceImage> image)
{
    items_.push_back(Item{title, std::move(value), false, true, std::move(image)});
}

void VXPopupMenuModel::addSeparator() { items_.push_back(Item{QString(), nullptr, true, true, nullptr}); }

pf::Object* VXPopupMenuModel::selectedValue() const
{
    return selected_ >= 0 && size_t(selected_) < items_.size() ? items_[size_t(selected_)].value.get() : nullptr;
}

int VXPopupMenuModel::indexOfValue(const pf::Object* value) const
{
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.separator || !item.value || !value)
            continue;
        if (item.value.get() == value || item.value->isEqual(value))
            return int(i);
    }
    return -1;
}

void VXPopupMenuModel::selectValueOrShowExtraItem(pf::Ref<pf::Object> value, const QString& extraTitle,
                                                  pf::Ref<VXInterfaceImage> extraImage)
{
    const int found = indexOfValue(value.get());
    // The search covers the extra item too. A match there is not a listed choice, so it goes on
    // below and has its title and image refreshed.
    if (found >= 0 && found != extra_) {
        // With 5 listed items the separator is at 5 and the extra item at 6; resizing to 5 drops
        // both.
        if (extra_ >= 0) {
            // The extra item and the separator before it are the last two.
            items_.resize(size_t(extra_ - 1));
            extra_ = -1;
        }
        selected_ = found;
        return;
    }
    if (extra_ < 0) {
        addSeparator();
        addItem(QString(), nullptr);
        extra_ = int(items_.size()) - 1;
    }
    Item& extra = items_[size_t(extra_)];
    extra.title = extraTitle;
    extra.value = std::move(value);
    extra.image = std::move(extraImage);
    selected_ = extra_;
}
