#pragma once
// The pages of the oldest text models, which did not keep the document's
// pages as attributes of the text: one page model per laid-out page, with
// its geometry, its columns and the page attributes in force on it (under
// the older keys). They exist only while such a document is converted: laid
// out once more into frames made from the page models, the text learns where
// each page began (the offsets), and convertFromPre19FormatWithPageModelsOffsets
// turns the page models' attributes into page attributes of the text. Nothing
// writes them.

#include "attributes/legacy/VXSequentialArchiveReader.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/MutableAttributedString.h"

#include <cstdint>
#include <vector>

// The older page attribute keys.
inline const QString kPageModelHasHeaderOverride = QStringLiteral("hasHeaderOverride");
inline const QString kPageModelHasFooterOverride = QStringLiteral("hasFooterOverride");
inline const QString kPageModelHeaderHeightOverride = QStringLiteral("headerHeightOverride");
inline const QString kPageModelFooterHeightOverride = QStringLiteral("footerHeightOverride");
inline const QString kPageModelHeaderTextOverride = QStringLiteral("headerTextOverride");
inline const QString kPageModelFooterTextOverride = QStringLiteral("footerTextOverride");

// One column of an old page: its frame on the page, in points.
class VXColumnModel : public pf::Object {
public:
    explicit VXColumnModel(pf::Rect columnRect) : columnRect_(columnRect) {}
    static pf::Ref<VXColumnModel> initWithRect(pf::Rect rect) { return pf::make<VXColumnModel>(rect); }
    pf::Rect columnRect() const { return columnRect_; }
    const char* className() const override { return "VXColumnModel"; }

    // One rectangle.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);

private:
    pf::Rect columnRect_;
};

class VXPageModel : public pf::Object {
public:
    // The class version of the newest page models.
    static constexpr int32_t kSequentialArchiveVersion = 1;

    struct Values {
        pf::Rect pageBounds;
        pf::Rect contentBounds;
        uint64_t pageIndex = 0;
        bool isRightToLeft = false;
        pf::Ref<pf::Array> columns;           // of VXColumnModel
        pf::Ref<pf::Dictionary> attributes;   // the older keys
        bool isStartOfNewCount = false;
        int64_t countOrigin = 0;
    };

    // Copies the columns and attributes, puts the default page style in when
    // the attributes lack one, brings the header and footer texts up to
    // today's model; the effective page number is the index plus one.
    explicit VXPageModel(const Values& values);
    static pf::Ref<VXPageModel> initWithValues(const Values& values) { return pf::make<VXPageModel>(values); }

    pf::Rect pageBounds() const { return pageBounds_; }
    pf::Rect contentBounds() const { return contentBounds_; }
    uint64_t pageIndex() const { return pageIndex_; }
    bool isRightToLeft() const { return isRightToLeft_; }
    pf::MutableArray* columns() const { return columns_.get(); }
    pf::MutableDictionary* attributes() const { return attributes_.get(); }
    bool isStartOfNewCount() const { return isStartOfNewCount_; }
    int64_t countOrigin() const { return countOrigin_; }
    int64_t effectivePageNumber() const { return effectivePageNumber_; }
    void setEffectivePageNumber(int64_t number) { effectivePageNumber_ = number; }
    bool isOddPage() const { return effectivePageNumber_ % 2 != 0; }

    // The page kind: the override, else whether the page style has different
    // odd and even pages (0 the same on all pages, 1 different).
    int32_t type() const;
    // The override, else the page style's odd (or, on an even page of a
    // style with different odd and even pages, even) spread part.
    bool hasHeader() const;
    bool hasFooter() const;
    double headerHeight() const;
    double footerHeight() const;
    // The first column (all zero without one), less the header and footer
    // the page has, each at most a third of the column's height.
    pf::Rect columnRectMinusHeaderAndFooter() const;
    // The page attributes of today that the older ones stand for.
    pf::Ref<pf::Dictionary> convertedAttributesDict() const;

    const char* className() const override { return "VXPageModel"; }

    // Two rectangles, the index, the direction, the columns; from class
    // version 1 the attributes, the count restart and its origin.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);

private:
    void compatibilityProcessText();
    bool spreadPartFlag(const QString& overrideKey, bool header) const;
    double spreadPartHeight(const QString& overrideKey, bool header) const;

    pf::Rect pageBounds_;
    pf::Rect contentBounds_;
    uint64_t pageIndex_;
    bool isRightToLeft_;
    pf::Ref<pf::MutableArray> columns_;
    pf::Ref<pf::MutableDictionary> attributes_;
    bool isStartOfNewCount_;
    int64_t countOrigin_;
    int64_t effectivePageNumber_;
};

// Gives the text the page attributes of the old pages: walking the page
// models with the offsets where their pages began, a page that begins the
// text or follows a page break and whose attributes differ from those in
// force closes their range, and its page break becomes a page-style break.
// A page filled by overflow changes nothing.
void convertFromPre19FormatWithPageModelsOffsets(pf::MutableAttributedString* s, const pf::Array* pageModels,
                                                 const std::vector<uint64_t>& offsets);
