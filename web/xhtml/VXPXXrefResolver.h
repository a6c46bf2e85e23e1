#pragma once
// Where the links of a book lead: while the pages of a book are written,
// every place a link may lead to (bookmarks, index marks, headings,
// pictures) is recorded with the file that holds it, and every
// cross-reference and live page number becomes a link ("file#anchor") with
// the text it shows. A reference met before its target is no link at first
// (a book may not link to a place it lacks); the book is then written once
// more, when every target is known. One whose target never turns up stays
// its text alone.

#include "document/maps/VXXRefKimboaInfo.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <map>

class VXAutotitle;
class VXAutotitleConfiguration;
class VXAutotitleRenderingInfo;
class VXBookmark;
class VXIndexMark;
class VXInlineImage;
class VXLiveLocator;
class VXReference;
class VXTextVariableProvider;

// What a reference may tell of the place where the note being written is,
// when the text written is a note's.
struct VXPXXrefNoteContext {
    QString noteNumberString;
    VXNoteSpec noteSpec{};
};

struct VXPXTargetInfo {
    QString targetPath;   // the file holding the target; empty while unknown
    QString xrefID;       // the identifier references name the target by
    pf::Ref<VXXRefKimboaInfo> kimboaInfo;   // none while unknown

    QString hrefWithTargetID(const QString& targetID) const { return targetPath + QLatin1Char('#') + targetID; }
};

struct VXPXReferenceInfo {
    pf::Ref<pf::AttributedString> displayString;
    QString href;   // empty while the target is not known: no link then
};

class VXPXXrefResolver {
public:
    VXPXXrefResolver(VXAutotitleConfiguration* configuration, VXTextVariableProvider* variableProvider,
                     QString pageNumberPlaceholder);
    ~VXPXXrefResolver();

    // Each records a target in the file being written and answers the
    // anchor written as its "id"; a picture without an identifier has none.
    // Each anchor is given once a book: a target whose name an earlier one
    // of the book took (or the notes' anchors have) is written with the
    // first free "-2", "-3"… after it, so links to the name lead to the
    // first (or to it), and no name another target has of its own is ever
    // given so.
    QString registerBookmark(const VXBookmark* bookmark);
    // The anchors of the notes: each prefix followed by a number.
    void reserveAnchorPrefixes(const QStringList& prefixes) { reservedPrefixes_ = prefixes; }
    QString registerIndexMark(const VXIndexMark* mark);
    QString registerAutotitle(const VXAutotitle* autotitle, VXAutotitleRenderingInfo* renderingInfo);
    QString registerImage(const VXInlineImage* image);

    VXPXReferenceInfo referenceInfoForReference(const VXReference* reference, const pf::Dictionary* characterAttributes);
    VXPXReferenceInfo referenceInfoForLiveLocator(const VXLiveLocator* locator, const QString& placeholderText,
                                                  const pf::Dictionary* characterAttributes);
    // The address of a link to a place in the book ("#name"); empty while
    // the place is not known, which asks for another pass when it turns up.
    QString hrefForFragment(const QString& name);

    // Asked after each writing of the book: once, whether a target turned up
    // after a reference to it (or twice); never again after that.
    bool wantsAnotherPass();

    const QString& currentTargetPath() const { return currentTargetPath_; }
    void setCurrentTargetPath(const QString& path) { currentTargetPath_ = path; }
    const VXPXXrefNoteContext* currentNote() const { return hasCurrentNote_ ? &currentNote_ : nullptr; }
    void setCurrentNote(const VXPXXrefNoteContext* note);

    const std::map<QString, VXPXTargetInfo>& targets() const { return targets_; }

    // Bookmark and heading names as anchors: Latin letters, digits and the
    // marks a fragment may hold; anything else becomes "_".
    static QString anchorForName(const QString& name);

private:
    pf::Ref<VXXRefKimboaInfo> kimboaInfoForTarget(VXAutotitleRenderingInfo* renderingInfo, const QString& imageTitle) const;
    QString uniqueAnchor(const QString& anchor);
    bool isReserved(const QString& anchor) const;
    // Records a target under the unique anchor of its own one; references
    // find it by its own name unless an earlier target has that.
    QString recordUnique(const QString& own, pf::Ref<VXXRefKimboaInfo> facts, const char* operation);
    QString record(const QString& anchor, const QString& xrefID, pf::Ref<VXXRefKimboaInfo> facts, const char* operation);
    void setTargetInfo(VXPXTargetInfo info, const QString& targetID);
    QString targetIDForXrefTargetID(const QString& xrefID) const;
    const VXPXTargetInfo& targetForKey(const QString& key, const QString& provisionalXrefID);

    pf::Ref<VXAutotitleConfiguration> configuration_;
    VXTextVariableProvider* variableProvider_;
    QString pageNumberPlaceholder_;
    std::map<QString, VXPXTargetInfo> targets_;
    // The anchors given in the pass being written, those of them made
    // unique by a suffix, and the targets' own anchors of every pass.
    QSet<QString> passAnchors_;
    QSet<QString> suffixedAnchors_;
    QSet<QString> ownAnchors_;
    QStringList reservedPrefixes_;
    bool didReassignReferenceInfo_ = false;
    bool didSignalExtraPass_ = false;
    QString currentTargetPath_;
    bool hasCurrentNote_ = false;
    VXPXXrefNoteContext currentNote_;
};
