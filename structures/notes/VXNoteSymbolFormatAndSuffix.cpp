/*
 * Pairs a symbol decoration with a suffix, lists the pairs for a menu and compares them by the
 * identity of their two shared parts. The list is built anew at each call, so a pair from one list
 * finds its twin in another through isEqual and hash, not by pointer.
 */
#include "structures/notes/VXNoteSymbolFormatAndSuffix.h"

#include "pf/Null.h"

pf::Ref<pf::Array> VXNoteSymbolFormatAndSuffix::allInstancesInMenuOrder()
{
    auto choices = pf::MutableArray::create();
    bool first = true;
    const pf::Ref<pf::Array> suffixes = VXNoteSymbolSuffix::allInstances();
    const pf::Ref<pf::Array> formats = VXNoteSymbolFormat::allInstances();
    // With 2 suffixes and 3 formats the list holds 3 pairs, a null and 3 pairs, 7 entries in all.
    for (const auto& suffix : *suffixes) {
        if (!first)
            choices->addObject(pf::Ref<pf::Object>(pf::Null::null()));
        first = false;
        for (const auto& format : *formats)
            choices->addObject(formatAndSuffixWithFormatSuffix(pf::as<VXNoteSymbolFormat>(format),
                                                               pf::as<VXNoteSymbolSuffix>(suffix)));
    }
    return choices;
}

QString VXNoteSymbolFormatAndSuffix::stringDescription() const
{
    return (symbolFormat_ ? symbolFormat_->stringDescription() : QString())
           + (suffix_ ? suffix_->stringDescription() : QString());
}

bool VXNoteSymbolFormatAndSuffix::isEqualToNoteSymbolFormatAndSuffix(const VXNoteSymbolFormatAndSuffix* other) const
{
    return other && other->symbolFormat_ == symbolFormat_ && other->suffix_ == suffix_;
}

bool VXNoteSymbolFormatAndSuffix::isEqual(const pf::Object* other) const
{
    auto* o = dynamic_cast<const VXNoteSymbolFormatAndSuffix*>(other);
    // The exact types must match, so the answer is the same from either side even with a subclass.
    return o && typeid(*o) == typeid(*this) && isEqualToNoteSymbolFormatAndSuffix(o);
}

size_t VXNoteSymbolFormatAndSuffix::hash() const
{
    return pf::hashCombine(std::hash<const void*>()(symbolFormat_.get()), std::hash<const void*>()(suffix_.get()));
}
