#include "document/format/VXTarsinXMLAttributeMemo.h"

namespace {

const QString* textOf(const pf::Ref<pf::Object>& object)
{
    return object ? object->textIfString() : nullptr;
}

// A name kept as it is when it has storage of its own (the parser hands out
// one string per name, so the next element's names then share it), copied
// otherwise.
QString keptName(const QString& name)
{
    return name.data_ptr().isMutable() ? name : QString(name.constData(), name.size());
}

// While a kept name is held its characters cannot change, so sharing them
// is being the same text.
bool sameName(const QString& given, const QString& kept)
{
    return given.constData() == kept.constData() ? given.size() == kept.size() : given == kept;
}

} // namespace

const pf::Dictionary* VXTarsinXMLAttributeMemo::answer(const pf::Dictionary* attributes, int64_t circumstances) const
{
    if (!made_ || circumstances != circumstances_)
        return nullptr;
    const size_t count = attributes ? size_t(attributes->count()) : 0;
    if (count != given_.size())
        return nullptr;
    if (count == 0)
        return made_.get();
    size_t at = 0;
    for (const auto& entry : *attributes) {
        const QString* name = textOf(entry.key);
        const QString* value = textOf(entry.value);
        if (!name || !value || !sameName(*name, given_[at].first) || *value != given_[at].second)
            return nullptr;
        ++at;
    }
    return made_.get();
}

void VXTarsinXMLAttributeMemo::remember(const pf::Dictionary* attributes, int64_t circumstances, pf::Ref<pf::Dictionary> made)
{
    given_.clear();
    made_ = nullptr;
    if (attributes)
        for (const auto& entry : *attributes) {
            const QString* name = textOf(entry.key);
            const QString* value = textOf(entry.value);
            if (!name || !value)
                return;   // not as the parser gives them: never answered
            given_.emplace_back(keptName(*name), QString(value->constData(), value->size()));
        }
    circumstances_ = circumstances;
    made_ = std::move(made);
}
