/*
 * Compares the end of the typed text with the snippets' abbreviations and answers the text to
 * type, together with how many UTF-16 units it replaces. Two notification observers drop the
 * cached snippets or the cached switch, and the accessors fill them again at the next query. The
 * expansion handler is one for the whole program, shared by every instance.
 */
#include "text-editing/snippets/VXSnippetExpanderImp.h"

#include "pf/Number.h"
#include "pf/UserDefaults.h"

namespace {

std::function<void()>& didExpandHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

void VXSnippetExpanderImp::setDidExpandHandler(std::function<void()> handler) { didExpandHandler() = std::move(handler); }

VXSnippetExpanderImp::VXSnippetExpanderImp(VXExpansionSnippetLibrary* library)
    : library_(library ? library : VXExpansionSnippetLibrary::sharedLibrary())
{
    auto& center = pf::NotificationCenter::defaultCenter();
    tokens_[0] = center.addObserver(VXExpansionSnippetLibrary::expansionSetChangedNotificationName(), nullptr,
                                    [this](const pf::Notification&) { snippets_.reset(); });
    tokens_[1] = center.addObserver(VXAutoExpanderPanelStatusChangedNotification, nullptr,
                                    [this](const pf::Notification&) { autoExpansionOn_.reset(); });
}

VXSnippetExpanderImp::~VXSnippetExpanderImp()
{
    // The observers capture this, so they have to be gone before the object is.
    for (auto token : tokens_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
}

const std::vector<pf::Ref<VXExpansionSnippet>>& VXSnippetExpanderImp::snippets()
{
    if (!snippets_)
        snippets_ = library_->loadSnippets();
    return *snippets_;
}

bool VXSnippetExpanderImp::autoExpansionOn()
{
    if (!autoExpansionOn_) {
        auto* defaults = pf::UserDefaults::standard();
        autoExpansionOn_ = !defaults->objectForKey(VXAutoExpanderOnKey) || defaults->boolForKey(VXAutoExpanderOnKey);
    }
    return *autoExpansionOn_;
}

QString VXSnippetExpanderImp::expansionForCandidateTextReplacedLength(const QString& candidate, uint64_t* replacedLength)
{
    if (replacedLength)
        *replacedLength = 0;
    if (!autoExpansionOn() || candidate.isEmpty())
        return QString();
    // The first match in the library's order wins, not the longest: with "b" listed before "ab",
    // the candidate "xab" expands "b" and replacedLength is 1. The comparison is case-sensitive,
    // and an empty abbreviation is skipped because it would match any text.
    for (const auto& snippet : snippets()) {
        const QString& abbreviation = snippet->abbreviation();
        if (abbreviation.isEmpty() || abbreviation.size() > candidate.size() || !candidate.endsWith(abbreviation))
            continue;
        if (replacedLength)
            *replacedLength = uint64_t(abbreviation.size());
        if (didExpandHandler())
            didExpandHandler()();
        return snippet->textForTyping();
    }
    return QString();
}
