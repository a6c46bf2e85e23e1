/*
 * Keeps one map, keyed by the anchor as written, in which targets and the links to them meet.
 * Registering a target makes its anchor unique within the pass and stores its file and facts.
 * Looking one up goes by anchor or by reference name, and leaves an entry without a path when
 * nothing is found. A registration that later lands on such an entry raises the flag that
 * wantsAnotherPass reports. The map and the targets' own names outlive a pass, so the second
 * writing starts with the targets of the first. The current file path has to be set before targets
 * are registered.
 */
#include "web/xhtml/VXPXXrefResolver.h"

#include "document/maps/VXReferenceFormatRendering.h"
#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"
#include "foundation/strings/VXStringTransform.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXReference.h"

VXPXXrefResolver::VXPXXrefResolver(VXAutotitleConfiguration* configuration, VXTextVariableProvider* variableProvider,
                                   QString pageNumberPlaceholder)
    : configuration_(configuration), variableProvider_(variableProvider),
      pageNumberPlaceholder_(std::move(pageNumberPlaceholder))
{
}

VXPXXrefResolver::~VXPXXrefResolver() = default;

// Registrations and lookups both pass through this transform, so a name in a reference meets its
// target in the same spelling. A raw name used as a key would miss it.
QString VXPXXrefResolver::anchorForName(const QString& name)
{
    return stringByApplyingVXStringTransform(name, VXStringTransformURLFragment);
}

void VXPXXrefResolver::setCurrentNote(const VXPXXrefNoteContext* note)
{
    // The note is copied, so the caller's context need not outlive the call. Null ends the note
    // and clears the old values.
    hasCurrentNote_ = note != nullptr;
    currentNote_ = note ? *note : VXPXXrefNoteContext{};
}

// Serves both ends of a reference: the facts stored with a target, and in
// referenceInfoForReference those of the place where the reference stands.
pf::Ref<VXXRefKimboaInfo> VXPXXrefResolver::kimboaInfoForTarget(VXAutotitleRenderingInfo* renderingInfo,
                                                                const QString& imageTitle) const
{
    VXXRefKimboaInfoValues values;
    if (hasCurrentNote_) {
        values.noteNumberString = currentNote_.noteNumberString;
        values.noteSpec = currentNote_.noteSpec;
    }
    values.inNote = hasCurrentNote_;
    values.pageNumberString = pageNumberPlaceholder_;
    values.autotitleRenderingInfo = pf::Ref<VXAutotitleRenderingInfo>(renderingInfo);
    values.imageTitle = imageTitle;
    return VXXRefKimboaInfo::initWithValues(std::move(values));
}

QString VXPXXrefResolver::record(const QString& anchor, const QString& xrefID, pf::Ref<VXXRefKimboaInfo> facts,
                                 const char* operation)
{
    // With no file there is no address to store. The page still gets its anchor, but this call
    // leaves nothing for references to find.
    if (currentTargetPath_.isEmpty()) {
        VXLog_imp(1, "%s currentTargetPath not set", operation);
        return anchor;
    }
    setTargetInfo(VXPXTargetInfo{currentTargetPath_, xrefID, std::move(facts)}, anchor);
    return anchor;
}

bool VXPXXrefResolver::isReserved(const QString& anchor) const
{
    for (const QString& prefix : reservedPrefixes_) {
        // At least one digit has to follow the prefix. With the prefix "fn", "fn12" is reserved
        // while "fn" and "fn12a" are free.
        if (!anchor.startsWith(prefix) || anchor.size() == prefix.size())
            continue;
        bool digits = true;
        for (qsizetype i = prefix.size(); i < anchor.size() && digits; ++i)
            digits = anchor[i].isDigit();
        if (digits)
            return true;
    }
    return false;
}

QString VXPXXrefResolver::uniqueAnchor(const QString& anchor)
{
    // Noted before any check and kept across passes, so that the second pass knows the names of
    // targets still to come and does not hand one out as a suffixed anchor.
    ownAnchors_.insert(anchor);
    if (!passAnchors_.contains(anchor) && !isReserved(anchor)) {
        passAnchors_.insert(anchor);
        return anchor;
    }
    if (suffixedAnchors_.contains(anchor)) {
        // An earlier target was given this target's own name, which was not
        // known then: the book is written again, when it is.
        didReassignReferenceInfo_ = true;
        return anchor;
    }
    // Three targets named "fig" get "fig", "fig-2" and "fig-3". If some target is known to have
    // "fig-2" as its own name, the second "fig" gets "fig-3" instead.
    for (uint64_t n = 2;; ++n) {
        const QString suffixed = anchor + QStringLiteral("-%1").arg(n);
        if (!passAnchors_.contains(suffixed) && !ownAnchors_.contains(suffixed) && !isReserved(suffixed)) {
            passAnchors_.insert(suffixed);
            suffixedAnchors_.insert(suffixed);
            return suffixed;
        }
    }
}

QString VXPXXrefResolver::recordUnique(const QString& own, pf::Ref<VXXRefKimboaInfo> facts, const char* operation)
{
    const QString anchor = uniqueAnchor(own);
    // A name only the notes have is still this target's for references.
    const auto named = targets_.find(own);
    // An entry without a path is only a reference's placeholder, so the name still counts as free.
    // With "fn" reserved, a bookmark "fn3" is written as "fn3-2" but found by "fn3"; a second
    // bookmark "toc" is both written and found as "toc-2".
    const bool ownIsFree = named == targets_.end() || named->second.targetPath.isEmpty();
    return record(anchor, anchor != own && ownIsFree ? own : anchor, std::move(facts), operation);
}

QString VXPXXrefResolver::registerBookmark(const VXBookmark* bookmark)
{
    return recordUnique(anchorForName(bookmark->xRefTargetID()), kimboaInfoForTarget(nullptr, QString()), "registerBookmark");
}

QString VXPXXrefResolver::registerIndexMark(const VXIndexMark* mark)
{
    return recordUnique(anchorForName(mark->uniqueIdentification()), kimboaInfoForTarget(nullptr, QString()), "registerIndexMark");
}

QString VXPXXrefResolver::registerAutotitle(const VXAutotitle* autotitle, VXAutotitleRenderingInfo* renderingInfo)
{
    // Stored under the heading's own identity, found by the name references
    // use; a second heading of the same identity only by its own anchor.
    const QString own = anchorForName(autotitle->uniqueIdentification());
    const QString anchor = uniqueAnchor(own);
    const QString xrefID = anchor != own || autotitle->xRefTargetID().isEmpty() ? anchor : anchorForName(autotitle->xRefTargetID());
    return record(anchor, xrefID, kimboaInfoForTarget(renderingInfo, QString()), "registerAutotitle");
}

QString VXPXXrefResolver::registerImage(const VXInlineImage* image)
{
    if (image->xRefTargetID().isEmpty())
        return QString();
    return recordUnique(anchorForName(image->xRefTargetID()), kimboaInfoForTarget(nullptr, image->imageTitle()), "registerImage");
}

void VXPXXrefResolver::setTargetInfo(VXPXTargetInfo info, const QString& targetID)
{
    // In the first pass an entry already here usually means that a reference asked before its
    // target came. In the second pass the entries of the first are overwritten and raise the flag
    // too, which wantsAnotherPass then ignores.
    bool replaced = targets_.count(targetID) != 0;
    if (!info.xrefID.isEmpty() && info.xrefID != targetID) {
        // A provisional target stored under the name a reference used.
        auto byName = targets_.find(info.xrefID);
        if (byName != targets_.end()) {
            // Left in place, the placeholder would win the direct lookup by name, and the
            // reference would stay without a link in the next pass.
            targets_.erase(byName);
            replaced = true;
        }
    }
    targets_[targetID] = std::move(info);
    if (replaced)
        didReassignReferenceInfo_ = true;
}

QString VXPXXrefResolver::targetIDForXrefTargetID(const QString& xrefID) const
{
    // A key wins over an entry that merely carries the name as its xrefID. A name found neither
    // way comes back unchanged and becomes the key of a placeholder.
    if (targets_.count(xrefID))
        return xrefID;
    for (const auto& [key, info] : targets_)
        if (info.xrefID == xrefID)
            return key;
    return xrefID;
}

const VXPXTargetInfo& VXPXXrefResolver::targetForKey(const QString& key, const QString& provisionalXrefID)
{
    auto found = targets_.find(key);
    // The placeholder records that something asked for this target. The reference returned stays
    // valid when more entries are added, since a std::map does not move its entries.
    if (found == targets_.end())
        found = targets_.emplace(key, VXPXTargetInfo{QString(), provisionalXrefID, nullptr}).first;
    return found->second;
}

VXPXReferenceInfo VXPXXrefResolver::referenceInfoForReference(const VXReference* reference,
                                                              const pf::Dictionary* characterAttributes)
{
    const QString key = targetIDForXrefTargetID(anchorForName(reference->xRefTargetID()));
    const VXPXTargetInfo& target = targetForKey(key, key);
    pf::Ref<VXXRefKimboaInfo> here = kimboaInfoForTarget(nullptr, QString());
    VXPXReferenceInfo info;
    info.displayString = VXReferenceFormatRenderedString(reference->format(), target.kimboaInfo.get(), here.get(),
                                                         configuration_.get(), variableProvider_, characterAttributes);
    // The fragment is the key, not the name the reference used: path "c1.xhtml" and key "fig-2"
    // give "c1.xhtml#fig-2".
    info.href = target.targetPath.isEmpty() ? QString() : target.hrefWithTargetID(key);
    return info;
}

QString VXPXXrefResolver::hrefForFragment(const QString& name)
{
    const QString key = targetIDForXrefTargetID(anchorForName(name));
    const VXPXTargetInfo& target = targetForKey(key, key);
    return target.targetPath.isEmpty() ? QString() : target.hrefWithTargetID(key);
}

VXPXReferenceInfo VXPXXrefResolver::referenceInfoForLiveLocator(const VXLiveLocator* locator, const QString& placeholderText,
                                                                const pf::Dictionary* characterAttributes)
{
    const QString key = anchorForName(locator->targetIdentifier());
    const VXPXTargetInfo& target = targetForKey(key, QString());
    VXPXReferenceInfo info;
    // elementForHREF and referenceElement drop the last unit of the text they show, so the closing
    // string keeps the placeholder text whole.
    info.displayString = pf::AttributedString::create(placeholderText + eotString(),
                                                     pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(characterAttributes)));
    info.href = target.targetPath.isEmpty() ? QString() : target.hrefWithTargetID(key);
    return info;
}

bool VXPXXrefResolver::wantsAnotherPass()
{
    // Kept for the next pass, these anchors would make every name look taken, and "fig" would be
    // written as "fig-2".
    passAnchors_.clear();
    suffixedAnchors_.clear();
    // Only the first call can answer true, which limits a caller that follows the answer to two
    // writings.
    if (didSignalExtraPass_)
        return false;
    didSignalExtraPass_ = true;
    return didReassignReferenceInfo_;
}
