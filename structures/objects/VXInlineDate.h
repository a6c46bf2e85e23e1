#pragma once
// A date in the text (U+F6FC under "inlineDateKey"): which of the document's
// dates it shows and the pattern it is formatted with. Patterns are the
// date-formatter patterns of Unicode's locale data ("EEEE, MMMM d, y"), as
// stored documents hold them; older documents held percent-style formats,
// which are replaced by the user's locale patterns when read.

#include "attributes/values/VXDeepEquality.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/AttributedString.h"

#include <QDateTime>

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXInlineDate : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    enum : int32_t {
        DateTypeNone = 0,
        DateTypeDocumentCreation = 1,
        DateTypeDocumentOpening = 2,
    };

    // The format passes through convertOldDateFormatStringIfNeeded.
    VXInlineDate(int32_t dateType, const QString& formatString);
    static pf::Ref<VXInlineDate> initWithDateTypeFormatString(int32_t dateType, const QString& formatString)
    {
        return pf::make<VXInlineDate>(dateType, formatString);
    }

    // The user's locale's patterns: a full date, a short date, a time.
    static QString formatStringForLongDate();
    static QString formatStringForShortDate();
    static QString formatStringForTime();
    // The date in the user's locale, formatted with the pattern.
    static QString stringForDateFormat(const QDateTime& date, const QString& format);
    // A percent-style format becomes the locale's pattern of its kind ("%A"
    // long date, "%e" short date, "%1I" time); anything else stays.
    static QString convertOldDateFormatStringIfNeeded(const QString& format);
    static QString dateTypeToString(int32_t dateType);
    static int32_t stringToDateType(const QString& name);

    int32_t dateType() const { return dateType_; }
    const QString& formatString() const { return formatString_; }
    QString getStringForDate(const QDateTime& date) const { return stringForDateFormat(date, formatString_); }
    // One U+F6FC in the insertion point's attributes without inline objects.
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXInlineDate"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    int32_t dateType_;
    QString formatString_;
};

// Date patterns between the locale-data form (stored) and Qt's form (what
// QLocale formats with). Literal text is quoted in both ('…'); fields
// without a counterpart are kept as literal text.
QString VXQtDateFormatFromPattern(const QString& pattern);
QString VXPatternFromQtDateFormat(const QString& format);

// A live page locator of generated text (U+F705 under "live-locator", one
// per character of its text), kept up to date by layout from its target.
class VXLiveLocator : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    VXLiveLocator(const QString& displayText, const QString& targetIdentifier)
        : displayText_(displayText), targetIdentifier_(targetIdentifier)
    {
    }
    static pf::Ref<VXLiveLocator> initWithDisplayTextTargetIdentifier(const QString& displayText,
                                                                     const QString& targetIdentifier)
    {
        return pf::make<VXLiveLocator>(displayText, targetIdentifier);
    }
    const QString& displayText() const { return displayText_; }
    const QString& targetIdentifier() const { return targetIdentifier_; }
    // As many U+F705 as the text has characters (none for an empty text),
    // in the insertion point's attributes.
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXLiveLocator"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    QString displayText_;
    QString targetIdentifier_;
};
