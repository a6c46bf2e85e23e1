/*
 * Turns paragraphs of imported text into autotitles. The constructor collects the configuration's
 * structure streams from the first one down through its children, and streamForLevel maps a
 * heading level to one of them, giving it a title-only main format at its first use.
 * VXMakeHeadingOfParagraph takes such a stream and puts an autotitle marker in place of the
 * paragraph's title; whenever it answers false, the text is unchanged.
 */
#include "structures/autotitles/VXImportedHeadings.h"

#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "foundation/logging/VXLog.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

#include <algorithm>

VXImportedHeadingStreams::VXImportedHeadingStreams(VXAutotitleConfiguration* configuration)
    : configuration_(configuration)
{
    if (!configuration_)
        return;
    // The walk ends at a stream without a child, at one that is not found, or at an identification
    // already listed, so a cycle of children cannot loop forever.
    for (QString id = configuration_->firstStructureStreamIdentification(); !id.isEmpty() && !levels_.contains(id);) {
        levels_ << id;
        VXAutotitleStream* stream = configuration_->streamWithIdentification(id);
        id = stream ? stream->childStreamIdentification() : QString();
    }
}

VXImportedHeadingStreams::~VXImportedHeadingStreams() = default;

VXAutotitleStream* VXImportedHeadingStreams::streamForLevel(int32_t level)
{
    if (!configuration_ || levels_.isEmpty() || level < 0)
        return nullptr;
    // Levels count from 0, and one deeper than the list uses the deepest stream: with three
    // streams, level 5 gives min(5, 2) = 2.
    const QString& id = levels_[std::min<qsizetype>(level, levels_.size() - 1)];
    // Remembering the identification sets the format once per stream, so later headings do not
    // overwrite it.
    if (!formatted_.contains(id)) {
        formatted_ << id;
        auto elements = pf::MutableArray::create();
        elements->addObject(VXAutotitleFormatElement::titleElement());
        configuration_->setStreamAttributeForKeyInStreamIndex(
            VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(elements.get(), nullptr),
            QStringLiteral("main-format"), configuration_->streamIndexForStreamIdentification(id));
    }
    VXAutotitleStream* stream = configuration_->streamWithIdentification(id);
    // A stream that answers with another identification counts as none.
    return stream && stream->identification() == id ? stream : nullptr;
}

namespace {

constexpr char16_t kBookmarkPlaceholder = 0xF6FB;

} // namespace

bool VXMakeHeadingOfParagraph(pf::MutableAttributedString* text, pf::Range paragraph, VXAutotitleStream* stream)
{
    // This is the end index of the paragraph within the text, not a count of its characters.
    const uint64_t length = std::min<uint64_t>(maxRange(paragraph), text->length());
    uint64_t start = paragraph.location;
    // A page or column break that opens the heading's paragraph stays
    // before its title.
    while (start + 1 < length && (text->characterAtIndex(start) == QChar(0xF503) || text->characterAtIndex(start) == QChar(0x000C)))
        ++start;
    // The zero test has to come first, as length - 1 would wrap. A paragraph with nothing before
    // its last character is no heading.
    if (!stream || length == 0 || start >= length - 1)
        return false;
    // The range must include the paragraph's ending character, which stays out of the title: {10,
    // 6} gives the title {10, 5}, or {11, 4} when a page break stands at 10.
    const pf::Range title = pf::makeRange(start, length - 1 - start);
    // Read in place: the whole text is the document read so far.
    const QString characters = text->substringWithRange(title);
    bool blank = true;
    for (QChar c : characters) {
        const char16_t u = c.unicode();
        // This test must precede the next one, whose range F400 to F8FF includes the bookmark
        // placeholder. Skipped bookmarks leave blank as it is, so a paragraph of bookmarks and
        // spaces is refused; a tab is allowed and counts as space.
        if (u == kBookmarkPlaceholder)
            continue;
        // Placeholders of objects and breaks, and line and paragraph
        // separators: a title holds text alone.
        if ((u >= 0xF400 && u <= 0xF8FF) || u == 0xFFFC || u < 0x0009 || (u > 0x0009 && u < 0x0020) || u == 0x2028
            || u == 0x2029) {
            VXLog_imp(1, "heading holding an object or break kept as a paragraph");
            return false;
        }
        blank = blank && c.isSpace();
    }
    if (blank)
        return false;
    // Bookmarks in the heading (the contents' links lead to them) stand
    // after its autotitle, on its line, which still opens the paragraph as
    // the exports look for it; the rest is the title.
    pf::Ref<pf::MutableAttributedString> bookmarks = pf::MutableAttributedString::create();
    pf::Ref<pf::MutableAttributedString> titled = text->attributedSubstringFromRange(title)->mutableCopy();
    // Going backwards keeps a deletion from shifting the positions still to visit, and inserting
    // at 0 restores the order: of two bookmarks the second is taken first, then the first goes
    // before it.
    for (uint64_t i = titled->length(); i > 0; --i)
        if (titled->characterAtIndex(i - 1) == QChar(kBookmarkPlaceholder)) {
            bookmarks->insertAttributedStringAtIndex(titled->attributedSubstringFromRange(pf::makeRange(i - 1, 1)).get(), 0);
            titled->deleteCharactersInRange(pf::makeRange(i - 1, 1));
        }
    if (titled->length() == 0)
        return false;
    // The attributes come from the last title character in the text, which is still unchanged
    // here. The character has to be added before the copy below, so that the title and its model
    // length include it.
    titled->appendStringWithAttributes(QString(QChar(0x0003)), text->attributesAtIndex(maxRange(title) - 1, nullptr));
    pf::Ref<pf::AttributedString> compiled = pf::dynamicCast<pf::AttributedString>(titled->copy());
    VXAutotitleFormat* format = stream->mainFormat();
    VXAutotitle::Values values;
    values.streamIdentification = stream->identification();
    values.attributedTitle = compiled;
    values.modelStringLength = format ? format->modelStringLengthWithTitle(compiled.get()) : VXAutotitle::defaultModelStringLength();
    pf::Ref<VXAutotitle> autotitle = VXAutotitle::initWithValues(std::move(values));
    pf::Ref<pf::Dictionary> surrounding(text->attributesAtIndex(start, nullptr));
    pf::Ref<pf::AttributedString> model = autotitle->modelStringMarker(surrounding.get(), nullptr);
    // Giving up here is still possible without undoing anything, since only copies have been
    // changed so far.
    if (!model)
        return false;
    // The marker goes ahead of the collected bookmarks, and one replacement then swaps in both.
    // Opening breaks and the paragraph's last character lie outside the title range and stay.
    bookmarks->insertAttributedStringAtIndex(model.get(), 0);
    text->replaceCharactersInRangeWithAttributedString(title, bookmarks.get());
    return true;
}
