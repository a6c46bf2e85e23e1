/*
 * Collects the content and formatting of RTF groups. Setters record font, paragraph, tab and
 * spacing values cheaply, and clear a flag for the part they touch. When a character is to be
 * written, the resolve method rebuilds the parts whose flags are down into the attribute
 * dictionary and hands out an immutable snapshot. The output object compares that snapshot with
 * the one before it and gathers characters into runs for as long as it stays the same. Picture
 * digits go to a byte buffer instead.
 */
#include "rtf/rtfimport/VXRTFIBuilderState.h"

#include "rtf/rtfimport/VXRTFParser.h"

#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/tabs/VXMutableTabGroup.h"
#include "attributes/tabs/VXTabGroup.h"
#include "attributes/values/VXFloat.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"

#include "pf/Array.h"
#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Number.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

// ---- hex buffer ----

void VXRTFHexBuffer::appendHexDigitToBinaryBuffer(char digit)
{
    if (digit == ' ')
        return;
    // Folded to lower case, so the range tests below need one letter case.
    if (digit >= 'A' && digit <= 'F')
        digit = char(digit - 'A' + 'a');
    int value;
    if (digit >= '0' && digit <= '9')
        value = digit - '0';
    else if (digit >= 'a' && digit <= 'f')
        value = digit - 'a' + 10;
    else
        throw pf::Exception(VXRTFInvalid, QStringLiteral("unexpected non-hex character"));
    // Digits pair up across calls, and a skipped space does not break a pair. "4F" comes as 4,
    // held as 5, then 15, giving (5 - 1) * 16 + 15 = 79. A lone last digit adds no byte.
    if (!lastHexDigit_) {
        lastHexDigit_ = char(value + 1);   // held until its pair comes; 0 means none
        return;
    }
    // Tested before the byte is added, so the buffer built from digits stops at the limit exactly.
    if (bytes_.size() >= VXRTFMaxBinaryLength)
        throw pf::Exception(VXRTFInvalid, QStringLiteral("picture data larger than %1 bytes").arg(VXRTFMaxBinaryLength));
    bytes_.append(char((lastHexDigit_ - 1) * 16 + value));
    lastHexDigit_ = 0;
}

void VXRTFHexBuffer::setBinaryBufferLength(const char* bytes, size_t length)
{
    // Replaces whatever digits had gathered and copies the run, so the caller's memory need not
    // outlive the call.
    bytes_ = QByteArray(bytes, qsizetype(length));
    // A half pair left from earlier digits must not join a digit that comes after the binary run.
    lastHexDigit_ = 0;
}

void VXRTFHexBuffer::clear()
{
    bytes_.clear();
    lastHexDigit_ = 0;
}

// ---- output ----

VXRTFIOutput::VXRTFIOutput(Kind kind) : kind_(kind)
{
    // The other kinds start without a text; text() makes one if it is asked for.
    if (kind_ == Kind::Text)
        text_ = pf::MutableAttributedString::create();
}

// Characters for a picture or for no destination are dropped here without an error, so callers
// need not test the kind first.
void VXRTFIOutput::appendCharacter(char16_t character, const pf::Ref<pf::Dictionary>& attributes)
{
    if (kind_ == Kind::String) {
        string_.append(QChar(character));
        return;
    }
    if (kind_ != Kind::Text)
        return;
    // A different dictionary ends the run. The gathered characters are flushed first, since
    // flush() writes them with pendingAttributes_ and would otherwise give them the new
    // formatting.
    if (attributes && attributes != pendingAttributes_) {
        flush();
        pendingAttributes_ = attributes;
    }
    pending_.append(QChar(character));
}

void VXRTFIOutput::appendAttributedString(const pf::AttributedString* text)
{
    if (kind_ != Kind::Text || !text || text->length() == 0)
        return;
    // Characters still pending come before the added text, so they must be in place first.
    flush();
    text_->appendAttributedString(text);
    // Characters that follow without attributes of their own continue the formatting at the end of
    // the added text. The index is valid because empty text has returned above.
    pendingAttributes_ = pf::Ref<pf::Dictionary>(text_->attributesAtIndex(text_->length() - 1, nullptr));
}

void VXRTFIOutput::flush()
{
    if (pending_.isEmpty())
        return;
    text_->appendStringWithAttributes(pending_, pendingAttributes_);
    // Only the characters go; pendingAttributes_ stays, so the same run can continue after a
    // flush.
    pending_.clear();
}

uint64_t VXRTFIOutput::length() const
{
    if (kind_ == Kind::String)
        return uint64_t(string_.size());
    if (kind_ != Kind::Text)
        return 0;
    // Pending characters count too, so a caller sees the true length without forcing a flush.
    return text_->length() + uint64_t(pending_.size());
}

pf::MutableAttributedString* VXRTFIOutput::text()
{
    // Outputs of other kinds answer an empty text, never none.
    if (!text_)
        text_ = pf::MutableAttributedString::create();
    // Whoever reads or edits the text directly must find the pending characters already in it.
    flush();
    return text_.get();
}

// ---- state ----

VXRTFIBuilderState::VXRTFIBuilderState() : attributes_(pf::MutableDictionary::create()) {}

// Drops the snapshot but leaves the per-part flags alone: a setter whose value feeds a resolved
// part must clear that part's flag itself, or the old value stays in the dictionary.
void VXRTFIBuilderState::changed()
{
    attributesChangedFlag = true;
    resolved_ = nullptr;
}

// The one way to write to the dictionary. A shared one is copied first, so the change does not
// reach the other state holding it. Every call drops the snapshot, even if the caller then changes
// nothing, so reads go through attribute() instead.
pf::MutableDictionary* VXRTFIBuilderState::mutableAttributes()
{
    if (attributesShared_) {
        attributes_ = attributes_->mutableCopy();
        attributesShared_ = false;
    }
    changed();
    return attributes_.get();
}

void VXRTFIBuilderState::setOutputType(std::shared_ptr<VXRTFIOutput> newOutput, int32_t type)
{
    // 40 to 42 are the list table, the list override table and a level's
    // text; 43 the style sheet.
    if (type < 0 || (type > 33 && (type < 40 || type > 43))) {
        // An unknown type is logged and treated as 0; it does not stop the import.
        VXLog_imp(1, "unknown destination");
        type = 0;
    }
    output = std::move(newOutput);
    outputType = type;
    changed();
}

void VXRTFIBuilderState::setUnresolvedFontEncoding(const pf::Ref<VXCharacterFont>& font, uint32_t encoding)
{
    if (font == unresolvedFont_ && (font || encoding == currEncoding))
        return;
    unresolvedFont_ = font;
    currEncoding = encoding;
    fontResolved_ = false;
    changed();
}

void VXRTFIBuilderState::setBold(bool bold)
{
    // Setting the value already in force keeps the snapshot, so the characters that follow stay in
    // the same run. Italic and tracking do likewise.
    if (bold != bold_) {
        bold_ = bold;
        fontResolved_ = false;
        changed();
    }
}

void VXRTFIBuilderState::setItalic(bool italic)
{
    if (italic != italic_) {
        italic_ = italic;
        fontResolved_ = false;
        changed();
    }
}

void VXRTFIBuilderState::setTracking(int64_t tracking)
{
    if (tracking != tracking_) {
        tracking_ = tracking;
        trackingResolved_ = false;
        changed();
    }
}

// Replaces the dictionary; none gives an empty one. With all five flags cleared, the next resolve
// writes the state's own font, tracking, alignment, tabs and line spacing over those given.
// Margins have no separate field, so they are taken from the new dictionary.
void VXRTFIBuilderState::setAttributes(const pf::Dictionary* attributes)
{
    attributes_ = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    attributesShared_ = false;
    fontResolved_ = false;
    trackingResolved_ = false;
    alignmentResolved_ = false;
    tabsResolved_ = false;
    lineSpacingResolved_ = false;
    changed();
}

void VXRTFIBuilderState::setAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key)
{
    if (value)
        mutableAttributes()->setObjectForKey(value, key);
    else
        mutableAttributes()->removeObjectForKey(key);
}

void VXRTFIBuilderState::removeAttributeForKey(const QString& key) { mutableAttributes()->removeObjectForKey(key); }

void VXRTFIBuilderState::setDirection(int32_t direction)
{
    parDirection_ = direction;
    // Direction decides which side alignments 0 and 2 mean, so the two are resolved together.
    alignmentResolved_ = false;
    changed();
}

void VXRTFIBuilderState::setAlignment(int32_t alignment)
{
    parAlignment_ = alignment;
    alignmentResolved_ = false;
    changed();
}

void VXRTFIBuilderState::setMargins(double start, double end, double indent)
{
    // Negative values go: the first line keeps its offset from the body.
    if (start < 0 || indent < 0) {
        // With start 36 and indent -18, d is -54: start becomes 54 and indent 0, so the first line
        // still begins 54 before the body. With start -20 and indent 10, d is 30: start becomes 0
        // and indent 30.
        const double d = indent - start;
        if (d > 0) {
            start = 0;
            indent = d;
        } else if (d < 0) {
            start = -d;
            indent = 0;
        } else {
            start = 0;
            indent = 0;
        }
    }
    mutableAttributes()->setObjectForKey(VXParagraphMargins::initWithStartEndIndent(start, end, indent), xml_margins);
    // Default tab stops begin past the margins, so moving these makes the stops stale.
    tabsResolved_ = false;
}

// Moves the body and carries the first line along. From start 36 and indent 54, a new start of 72
// gives indent 54 - 36 + 72 = 90. Does nothing until the dictionary has margins.
void VXRTFIBuilderState::setStartMargin(double start)
{
    auto* margins = dynamic_cast<VXParagraphMargins*>(attribute(xml_margins));
    if (!margins)
        return;
    setMargins(start, margins->end(), margins->indent() - margins->start() + start);
}

void VXRTFIBuilderState::setIndent(double firstLine)
{
    auto* margins = dynamic_cast<VXParagraphMargins*>(attribute(xml_margins));
    if (!margins)
        return;
    // The stored indent is measured from the same edge as the start margin, while firstLine is
    // relative to the body. With start 0, a firstLine of -18 becomes start 18, indent 0; a later
    // start of 36 then gives indent 18, the same as in the other order.
    setMargins(margins->start(), margins->end(), margins->start() + firstLine);
}

void VXRTFIBuilderState::setEndMargin(double end)
{
    auto* margins = dynamic_cast<VXParagraphMargins*>(attribute(xml_margins));
    if (!margins)
        return;
    mutableAttributes()->setObjectForKey(VXParagraphMargins::initWithStartEndIndent(margins->start(), end, margins->indent()),
                                         xml_margins);
    // The end margin sets how far across the frame default stops may run.
    tabsResolved_ = false;
}

void VXRTFIBuilderState::resetTabs()
{
    tabs_.clear();
    tabsResolved_ = false;
    changed();
}

void VXRTFIBuilderState::addTabWithTypeLeaderTypePosition(int32_t type, int32_t leader, double position)
{
    // Returns before changed(), so a dropped stop leaves the snapshot in force.
    if (tabs_.size() >= size_t(VXRTFMaxTabStops))
        return;
    // Only type 6 aligns on a character that depends on the default; the others carry a plain
    // point.
    const char16_t alignment = type == 6 ? VXTab::defaultAlignmentCharacter() : u'.';
    tabs_.push_back(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::tabTypeWithValue(type), position, alignment, VXTabLeaderType::tabLeaderTypeWithValue(leader), 0));
    tabsResolved_ = false;
    changed();
}

void VXRTFIBuilderState::setLineSpacingNumber(int32_t number)
{
    // 1 is stored as 0, which resolves to single spacing. The multiple is cleared as well, so
    // setLineSpacingMult() has to come after this call to have effect.
    lineSpacingNumber_ = number == 1 ? 0 : number;
    lineSpacingMult_ = 0;
    lineSpacingResolved_ = false;
    changed();
}

void VXRTFIBuilderState::setLineSpacingMult(int32_t multiple)
{
    lineSpacingMult_ = multiple;
    lineSpacingResolved_ = false;
    changed();
}

void VXRTFIBuilderState::setDefaultTabSpacing(double spacing)
{
    defaultTabSpacing_ = spacing;
    tabsResolved_ = false;
    changed();
}

// Author and time arrive in separate calls, so each call builds a new record from the old one and
// replaces only its own part. With setAuthor false, the author given serves only when there is no
// record yet.
void VXRTFIBuilderState::changeRevision(const QString& key, int32_t type, VXChangeAuthor* author, const double* time,
                                        bool setAuthor)
{
    auto* existing = dynamic_cast<VXCharacterInsertionDeletion*>(attribute(key));
    pf::Ref<VXCharacterInsertionDeletion> record;
    if (existing) {
        record = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
            existing->type(), existing->isReplace(), setAuthor ? author : existing->author(),
            time ? *time : existing->timeStamp());
    } else {
        // Times are seconds since the start of 2001 in UTC; a record first made by its author gets
        // the present time until its own arrives.
        const double now = double(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc())
                                      .msecsTo(QDateTime::currentDateTimeUtc()))
                           / 1000.0;
        record = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(type, false, author, time ? *time : now);
    }
    mutableAttributes()->setObjectForKey(record, key);
}

void VXRTFIBuilderState::setInsertionAuthor(VXChangeAuthor* author)
{
    changeRevision(kCharacterInsertionKey, VXCharacterInsertionDeletionTypeInsertion, author, nullptr, true);
}

void VXRTFIBuilderState::setInsertionTimeStampDefaultAuthor(double time, VXChangeAuthor* author)
{
    changeRevision(kCharacterInsertionKey, VXCharacterInsertionDeletionTypeInsertion, author, &time, false);
}

void VXRTFIBuilderState::setDeletionAuthor(VXChangeAuthor* author)
{
    changeRevision(kCharacterDeletionKey, VXCharacterInsertionDeletionTypeDeletion, author, nullptr, true);
}

void VXRTFIBuilderState::setDeletionTimeStampDefaultAuthor(double time, VXChangeAuthor* author)
{
    changeRevision(kCharacterDeletionKey, VXCharacterInsertionDeletionTypeDeletion, author, &time, false);
}

void VXRTFIBuilderState::resoveCurrentBorder()
{
    // Side 0 means no border is being defined. The pending colour and width are reset even then,
    // so they do not leak into the next border. A border without a colour becomes opaque black.
    if (whichCellBorder != 0) {
        pf::Ref<VXColor> color = borderColor ? borderColor : VXColor::colorWithRedGreenBlueAlpha(0, 0, 0, 1);
        borders[whichCellBorder] = VXCellBorder::initWithBorderTypeWidthColor(1, borderWidth, color);
    }
    whichCellBorder = 0;
    borderColor = nullptr;
    borderWidth = 1.0;
}

pf::Ref<pf::Dictionary> VXRTFIBuilderState::resolvedAttributesDefaultEncodingFrameWidth(const VXCharacterFont* defaultFont,
                                                                                       uint32_t defaultEncoding,
                                                                                       double frameWidth)
{
    // Handing out the same dictionary again is what lets the output keep consecutive characters in
    // one run.
    if (resolved_ && fontResolved_ && trackingResolved_ && alignmentResolved_ && tabsResolved_ && lineSpacingResolved_)
        return resolved_;
    if (!fontResolved_) {
        pf::Ref<VXCharacterFont> fallback;
        if (!defaultFont) {
            VXLog_imp(1, "VXRTFIBuilderState:resolvedAttributes: defualt font is nil");
            fallback = VXCharacterFont::characterFontWithFamilyFace(VXDefaultFontFamily, QStringLiteral("Regular"));
            defaultFont = fallback.get();
        }
        // A state with no font of its own adopts the default along with its encoding, and keeps
        // both until another font is set.
        if (!unresolvedFont_ && defaultFont) {
            unresolvedFont_ = pf::Ref<VXCharacterFont>(const_cast<VXCharacterFont*>(defaultFont));
            currEncoding = defaultEncoding;
        }
        // Bold and italic are applied to a local font; unresolvedFont_ stays plain, so turning
        // either off later returns to the original face.
        pf::Ref<VXCharacterFont> font = unresolvedFont_;
        if (font && bold_)
            font = font->convertMakeBold(true);
        if (font && italic_)
            font = font->convertMakeItalic(true);
        if (font)
            mutableAttributes()->setObjectForKey(font, kCharacterMainFontKey);
        fontResolved_ = true;
    }
    if (!trackingResolved_) {
        if (tracking_ == 0) {
            mutableAttributes()->removeObjectForKey(kCharacterTrackingKey);
        } else {
            // Used when the dictionary has no size in either of the two forms read below.
            double size = 12;
            if (auto* number = dynamic_cast<pf::Number*>(attribute(kCharacterMainSizeKey)))
                size = number->doubleValue();
            else if (auto* measure = dynamic_cast<VXFloat*>(attribute(kCharacterMainSizeKey)))
                size = measure->number();
            // Turns twentieths of a point into thousandths of the font size: tracking 40 at size
            // 12 is 2 / 12 * 1000, rounded to 167. The size test avoids dividing by zero.
            if (size > 0)
                mutableAttributes()->setObjectForKey(pf::num(int32_t(std::lround(double(tracking_ / 20) / size * 1000.0))),
                                                     kCharacterTrackingKey);
        }
        trackingResolved_ = true;
    }
    if (!alignmentResolved_) {
        const bool rtl = parDirection_ == 1;
        mutableAttributes()->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithIsRTL(rtl)),
                                             xml_direction);
        // Values 0 and 2 trade places in right-to-left paragraphs: 2 gives 2 normally but 0 there.
        // The initial value 4 gives 0 in both directions. An unlisted value leaves the alignment
        // already in the dictionary.
        int32_t alignment = -1;
        switch (parAlignment_) {
        case 0: alignment = rtl ? 2 : 0; break;
        case 1: alignment = 1; break;
        case 2: alignment = rtl ? 0 : 2; break;
        case 3: alignment = 3; break;
        case 4: alignment = 0; break;
        default: break;
        }
        if (alignment >= 0)
            mutableAttributes()->setObjectForKey(pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(alignment)),
                                                 xml_alignment);
        alignmentResolved_ = true;
    }
    if (!tabsResolved_) {
        double last = 0;
        for (const auto& tab : tabs_)
            last = tab->position();
        double end = 0;
        if (auto* margins = dynamic_cast<VXParagraphMargins*>(attribute(xml_margins))) {
            // Default stops start beyond the explicit ones and beyond both the body and the first
            // line.
            last = std::max({last, margins->start(), margins->indent()});
            end = margins->end();
        }
        const double limit = frameWidth - end;
        const double spacing = defaultTabSpacing_;
        // Paragraphs one after another mostly resolve the same stops: the
        // last group made is given again rather than made anew.
        thread_local struct {
            std::vector<pf::Ref<VXTab>> tabs;
            double last = -1, limit = -1, spacing = -1;
            pf::Ref<VXTabGroup> group;
        } memo;
        // The group is tested first because the memo starts empty. It is kept per thread and
        // shared by the states resolved there, so everything the group is built from must be part
        // of this comparison.
        if (memo.group && memo.tabs == tabs_ && memo.last == last && memo.limit == limit && memo.spacing == spacing) {
            mutableAttributes()->setObjectForKey(memo.group, xml_tab_stops);
        } else {
            auto group = VXMutableTabGroup::initWithTabs(nullptr);
            for (const auto& tab : tabs_)
                group->addTab(*tab);
            // A zero or negative spacing gives no default stops, which also keeps the division
            // below from a zero divisor.
            if (spacing > 0 && spacing < limit) {
                int added = 0;
                // Starts at the first multiple past last: with last 50 and spacing 36, floor(50 /
                // 36 + 1) is 2, so stops fall at 72, 108 and on, while below the limit.
                for (double at = spacing * std::floor(last / spacing + 1); at < limit && added < VXRTFMaxDefaultTabStops;
                     at += spacing, ++added) {
                    // Guards against rounding in the division putting the first multiple at or
                    // before last.
                    if (at <= last)
                        continue;
                    group->addTab(*VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
                        VXTabType::regularTab(), at, u'.', VXTabLeaderType::tabLeaderTypeWithValue(0), 0));
                }
            }
            memo.tabs = tabs_;
            memo.last = last;
            memo.limit = limit;
            memo.spacing = spacing;
            // Stored immutable, since one group may end up in the attributes of many paragraphs.
            memo.group = group->immutableTabGroup();
            mutableAttributes()->setObjectForKey(memo.group, xml_tab_stops);
        }
        tabsResolved_ = true;
    }
    if (!lineSpacingResolved_) {
        pf::Ref<VXLineSpacing> spacing;
        // With a multiple set, the number counts in 240ths of a line: 360 gives 1.5, and nothing
        // goes below 0.5. Without one it is in twentieths of a point: 280 gives 14.
        if (lineSpacingMult_ != 0)
            spacing = VXLineSpacing::initWithMethodNumber(0, std::max(0.5, lineSpacingNumber_ / 240.0));
        else if (lineSpacingNumber_ != 0)
            spacing = VXLineSpacing::initWithMethodNumber(1, lineSpacingNumber_ / 20.0);
        else
            spacing = VXLineSpacing::initWithMethodNumber(0, 1);
        mutableAttributes()->setObjectForKey(spacing, xml_line_spacing);
        lineSpacingResolved_ = true;
    }
    // Each character written takes this snapshot, immutable as a text keeps
    // its sets: handed over as the state's own mutable dictionary, it was
    // copied again for every character a cell's text took.
    resolved_ = pf::dynamicCast<pf::Dictionary>(attributes_->copy());
    return resolved_;
}
