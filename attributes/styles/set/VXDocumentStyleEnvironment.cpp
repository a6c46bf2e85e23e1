/*
 * Keeps the styles a document uses beyond those of its style set, in one private list per style
 * kind, and matches incoming styles against both. A style to be matched is first looked up among
 * the set's related styles, which are cached, and then in the private list of its kind; a style
 * without a match joins that list. The matching method, a number from 0 to 7, decides what counts
 * as a match and whether a copy is made. Changed flags for five kinds are raised by new
 * registrations and cleared when privateStyles is read.
 */
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"

#include "attributes/styles/set/VXStyleList.h"

namespace {

// The five kinds whose private lists keep a changed flag.
bool hasChangedFlag(VXStyleKind kind)
{
    switch (kind) {
    case VXStyleKind::Character:
    case VXStyleKind::Paragraph:
    case VXStyleKind::List:
    case VXStyleKind::Section:
    case VXStyleKind::Page:
        return true;
    default:
        return false;
    }
}

// This order also gives the positions in the five-flag array passed in and out when an environment
// is copied: position 0 is Character, position 4 is Page.
constexpr std::array<VXStyleKind, 5> kFlaggedKinds = {VXStyleKind::Character, VXStyleKind::Paragraph,
                                                      VXStyleKind::List, VXStyleKind::Section, VXStyleKind::Page};

// With these methods a search never comes back empty: a style without a match yields a copy of
// itself.
bool copiesUnmatched(int32_t method)
{
    return method == 3 || method == 5 || method == 7;
}

} // namespace

// Every list exists from the start, so other methods use them without null checks. All flags start
// raised, so a first reader sees every flagged kind as changed.
VXDocumentStyleEnvironment::VXDocumentStyleEnvironment(VXStyleSet* styleSet) : styleSet_(styleSet)
{
    for (auto& list : private_)
        list = pf::MutableArray::create();
    setAllChanged();
}

pf::Ref<VXDocumentStyleEnvironment> VXDocumentStyleEnvironment::initWithStyleSetMatchingMethodStylesChangedFlags(
    VXStyleSet* styleSet, int32_t matchingMethod, const VXStyleLists& privateStyles, const std::array<bool, 5>& changedFlags)
{
    auto environment = initWithStyleSet(styleSet);
    environment->matchingMethod_ = matchingMethod;
    // The lists are copied, so styles registered here later do not show up in the lists of the
    // caller. A null list becomes an empty one.
    for (size_t i = 0; i < environment->private_.size(); ++i)
        environment->private_[i] = privateStyles[i] ? privateStyles[i]->mutableCopy() : pf::MutableArray::create();
    // Construction has raised all flags, so false values have to be written too, not just true
    // ones.
    for (size_t i = 0; i < kFlaggedKinds.size(); ++i)
        environment->setChanged(kFlaggedKinds[i], changedFlags[i]);
    return environment;
}

// The copy refers to the same style set but has its own lists. It is not installed as a context,
// even when this environment is.
pf::Ref<pf::Object> VXDocumentStyleEnvironment::copyEnvironment() const
{
    VXStyleLists lists;
    for (size_t i = 0; i < private_.size(); ++i)
        lists[i] = private_[i];
    std::array<bool, 5> flags{};
    for (size_t i = 0; i < kFlaggedKinds.size(); ++i)
        flags[i] = changed(kFlaggedKinds[i]);
    return initWithStyleSetMatchingMethodStylesChangedFlags(styleSet_.get(), matchingMethod_, lists, flags);
}

void VXDocumentStyleEnvironment::setStyleSet(VXStyleSet* styleSet)
{
    styleSet_ = pf::Ref<VXStyleSet>(styleSet);
    // The cache was computed from the former set; kept, it would make later matches search the
    // wrong styles.
    cacheStyleSetRelatedStyles_ = nullptr;
}

// Computes the related styles on first demand and keeps them until the set is replaced or the
// cache is purged. The returned pointer is owned by the cache, so it must not be held across
// either call. Null when there is no style set.
VXStyleSet* VXDocumentStyleEnvironment::styleSetRelatedStyles()
{
    if (!cacheStyleSetRelatedStyles_ && styleSet_)
        cacheStyleSetRelatedStyles_ = styleSet_->allRelatedStyles();
    return cacheStyleSetRelatedStyles_.get();
}

void VXDocumentStyleEnvironment::purgeRelatedStylesCache()
{
    cacheStyleSetRelatedStyles_ = nullptr;
    setAllChanged();
}

void VXDocumentStyleEnvironment::subtractWithSet(const VXStyleSet* styleSet)
{
    if (styleSet) {
        for (VXStyleKind kind : VXAllStyleKinds) {
            const VXStyleSetStyleArray* setStyles = styleSet->styleArrayForKind(kind);
            pf::MutableArray* list = private_[size_t(VXStyleKindIndex(kind))].get();
            auto& objects = list->mutableObjects();
            std::erase_if(objects, [&](const pf::Ref<pf::Object>& style) {
                return setStyles->containsStyle(static_cast<const VXStyle*>(style.get()));
            });
            // The index notices a shrunken list by its count alone. If two styles were erased and
            // two others added before the next search, the count would be the same and the erased
            // ones would still be offered, so it is reset here.
            privateIndex_[size_t(VXStyleKindIndex(kind))] = PrivateIndex();
        }
    }
    setAllChanged();
}

void VXDocumentStyleEnvironment::installAsContext(int32_t method)
{
    // Stored before the check, so a repeated installation still changes the method.
    matchingMethod_ = method;
    if (installation_) {
        // Already installed by this environment: installing again is the
        // same clash the style classes report for any second context.
        for (VXStyleKind kind : VXAllStyleKinds)
            VXSetStyleContextOverride(kind, this);
        return;
    }
    installation_ = std::make_unique<VXStyleContextOverrideScope>(this);
}

void VXDocumentStyleEnvironment::uninstallAsContext()
{
    // The scope object stands for the installation; with none present this does nothing.
    installation_.reset();
}

// Returns the first candidate that fits, so array order matters. Under an equal name, methods 4
// and 5 accept at once, 2 and 3 need equal content but ignore the ID, and 0 and 1 compare the ID
// too. When name and ID agree but content differs, 0 takes the candidate and 1 makes a copy.
// Methods 6 and 7 also accept equal content under another name. Methods 3, 5 and 7 copy when
// nothing fits. Methods that copy need a non-null newStyles.
pf::Ref<VXStyle> VXDocumentStyleEnvironment::matchStyleInArrayMethodNewStylesArray(VXStyle* style,
                                                                                   const pf::Array* candidates,
                                                                                   int32_t method,
                                                                                   pf::MutableArray* newStyles)
{
    auto copyOfIncoming = [&] {
        // The copy gets a new ID, so it can stand beside a candidate that has the same name and ID
        // but other content.
        pf::Ref<VXStyle> copy = style->copyStyle(true);
        newStyles->addObject(copy);
        return copy;
    };
    if (candidates) {
        for (const auto& member : *candidates) {
            auto* candidate = static_cast<VXStyle*>(member.get());
            if (candidate->styleName() == style->styleName()) {
                if (method == 4 || method == 5)
                    return pf::Ref<VXStyle>(candidate);
                if (candidate->isEqualToStyleIgnoreNameIgnoreID(style, true, method >= 2))
                    return pf::Ref<VXStyle>(candidate);
                if (candidate->styleID() == style->styleID()) {
                    if (method == 0)
                        return pf::Ref<VXStyle>(candidate);
                    if (method == 1)
                        return copyOfIncoming();
                }
            } else if ((method == 6 || method == 7) && candidate->isEqualToStyleIgnoreNameIgnoreID(style, true, true)) {
                return pf::Ref<VXStyle>(candidate);
            }
        }
    }
    if (copiesUnmatched(method))
        return copyOfIncoming();
    return nullptr;
}

// Narrows the private list to the styles that could match, in list order, so the first match is
// the one a full search would find. Methods 0 and 1 cannot match without the same ID and use the
// name and ID table; the others use the name alone.
pf::Ref<pf::Array> VXDocumentStyleEnvironment::privateCandidates(VXStyleKind kind, const VXStyle* style, int32_t method)
{
    const pf::MutableArray* list = private_[size_t(VXStyleKindIndex(kind))].get();
    PrivateIndex& index = privateIndex_[size_t(VXStyleKindIndex(kind))];
    const uint64_t count = list->count();
    // Another list object, or one shorter than what was indexed, makes the tables stale, so they
    // are rebuilt from the start.
    if (index.list != list || index.indexed > count) {
        index = PrivateIndex();
        index.list = list;
    }
    // The separator keeps pairs apart: name "A" with ID "BC" and name "AB" with ID "C" would
    // otherwise share one key.
    auto nameAndID = [](const VXStyle* s) { return s->styleName() + QChar(0x1F) + s->styleID(); };
    // Only entries added since the last call are read: with 5 indexed and 7 in the list, those at
    // 5 and 6 are added.
    for (; index.indexed < count; ++index.indexed) {
        auto* registered = static_cast<VXStyle*>(list->objectAtIndex(index.indexed));
        index.byName[registered->styleName()].push_back(registered);
        index.byNameAndID[nameAndID(registered)].push_back(registered);
    }
    const auto& table = method == 0 || method == 1 ? index.byNameAndID : index.byName;
    auto found = table.constFind(method == 0 || method == 1 ? nameAndID(style) : style->styleName());
    auto candidates = pf::MutableArray::create();
    if (found != table.constEnd())
        for (VXStyle* candidate : *found)
            candidates->addObject(pf::Ref<pf::Object>(candidate));
    return candidates;
}

// Returns the style to use in place of the given one. Null means there is no replacement: either
// the object is not a style, or it has itself just been registered.
pf::Ref<VXStyle> VXDocumentStyleEnvironment::matchStyleAndRegisterInContextMethod(pf::Object* object, int32_t method)
{
    auto* style = dynamic_cast<VXStyle*>(object);
    if (!style)
        return nullptr;
    const VXStyleKind kind = style->styleKind();
    pf::MutableArray* privateList = private_[size_t(VXStyleKindIndex(kind))].get();
    if (VXStyleSet* related = styleSetRelatedStyles()) {
        if (auto match = matchStyleInArrayMethodNewStylesArray(style, related->styleArrayForKind(kind)->styles(), method,
                                                               privateList))
            return match;
    }
    // A snapshot: a copy made by this search joins the list it searches.
    pf::Ref<pf::Array> registered = indexingPrivateStyles_ && method <= 5 ? privateCandidates(kind, style, method)
                                                                          : pf::dynamicCast<pf::Array>(privateList->copy());
    if (auto match = matchStyleInArrayMethodNewStylesArray(style, registered.get(), method, privateList))
        return match;
    setChanged(kind, true);
    privateList->addObject(pf::Ref<pf::Object>(style));
    return nullptr;
}

// An ID match wins over a name match, even when the name is found earlier. If the set has a style
// with the name and the private list one with the ID, the private one is returned. The first name
// match is remembered across both walks, so related styles come before private ones. Either
// argument may be null to leave it out.
pf::Ref<VXStyle> VXDocumentStyleEnvironment::styleWithNameOrIDOfClass(const QString* name, const QString* styleID,
                                                                      VXStyleKind kind)
{
    VXStyle* byName = nullptr;
    auto walk = [&](const pf::Array* styles) -> VXStyle* {
        if (!styles)
            return nullptr;
        for (const auto& member : *styles) {
            auto* style = static_cast<VXStyle*>(member.get());
            if (styleID && style->styleID() == *styleID)
                return style;
            if (name && !byName && style->styleName() == *name)
                byName = style;
        }
        return nullptr;
    };
    if (VXStyleSet* related = styleSetRelatedStyles())
        if (VXStyle* found = walk(related->styleArrayForKind(kind)->styles()))
            return pf::Ref<VXStyle>(found);
    if (VXStyle* found = walk(private_[size_t(VXStyleKindIndex(kind))].get()))
        return pf::Ref<VXStyle>(found);
    return pf::Ref<VXStyle>(byName);
}

pf::Ref<pf::Array> VXDocumentStyleEnvironment::extractPrivateStylesForStyleInArrayRelatedStylesArrayOtherStylesArray(
    const pf::Array* setStyles, const pf::Array* relatedStyles, const pf::Array* otherStyles) const
{
    auto result = pf::MutableArray::create();
    auto take = [&](const pf::Array* styles) {
        if (!styles)
            return;
        for (const auto& style : *styles) {
            // Both tests compare object identity, so a style that merely equals a member of the
            // set is still kept.
            const bool inSet = setStyles && setStyles->indexOfObjectIdenticalTo(style.get()) != pf::NotFound;
            if (!inSet && result->indexOfObjectIdenticalTo(style.get()) == pf::NotFound)
                result->addObject(style);
        }
    };
    take(relatedStyles);
    take(otherStyles);
    return result;
}

// Reading clears the changed flag of the kind, so callers that need the flag have to ask for it
// first. The result holds related styles that are not in the set itself, followed by the
// registered ones.
pf::Ref<pf::Array> VXDocumentStyleEnvironment::privateStyles(VXStyleKind kind)
{
    setChanged(kind, false);
    VXStyleSet* related = styleSetRelatedStyles();
    return extractPrivateStylesForStyleInArrayRelatedStylesArrayOtherStylesArray(
        styleSet_ ? styleSet_->styleArrayForKind(kind)->styles() : nullptr,
        related ? related->styleArrayForKind(kind)->styles() : nullptr, private_[size_t(VXStyleKindIndex(kind))].get());
}

bool VXDocumentStyleEnvironment::changed(VXStyleKind kind) const
{
    // Kinds without a flag report false, whatever was registered for them.
    return hasChangedFlag(kind) && changed_[size_t(VXStyleKindIndex(kind))];
}

// Storage goes by the index of the kind, not by its position in kFlaggedKinds. Kinds without a
// flag are ignored, which lets registration call this for any style.
void VXDocumentStyleEnvironment::setChanged(VXStyleKind kind, bool value)
{
    if (hasChangedFlag(kind))
        changed_[size_t(VXStyleKindIndex(kind))] = value;
}

void VXDocumentStyleEnvironment::setAllChanged()
{
    for (VXStyleKind kind : kFlaggedKinds)
        setChanged(kind, true);
}
