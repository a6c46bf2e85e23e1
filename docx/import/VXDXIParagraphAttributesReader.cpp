/*
 * Turns the elements of a paragraph's properties into attribute dictionaries for the paragraph and
 * for the mark that ends it. The paragraph reader writes simple values into its own set and hands
 * nested elements such as w:numPr and w:tabs to smaller readers, which it keeps for later
 * paragraphs; their results are collected when the element ends. The final sets are made on
 * request, when paragraphAttributes() and terminatorAttributes() combine base, style, list and own
 * values. The reader has to be cleared or attached before each paragraph, because flags such as
 * frameRead_ and readOwnList_ tell this paragraph's values from what a kept reader still holds.
 */
#include "docx/import/VXDXIParagraphAttributesReader.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/import/VXDXIBuilderContext.h"
#include "docx/import/VXDXINumberingReader.h"
#include "docx/import/VXDXIRevisions.h"
#include "docx/import/VXDXIRunAttributesReader.h"
#include "docx/import/VXDXISectionAttributesReader.h"

#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/tabs/VXTabGroup.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXOptional.h"
#include "structures/changes/VXAttributesChangeClasses.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <algorithm>

namespace {

// More stops than any page can hold are dropped.
constexpr uint64_t kMaximumTabStops = 256;

} // namespace

// Starts from a copy of the previous paragraph's list, so a w:numPr with only a w:ilvl keeps that
// list's style and changes the level alone. The copy leaves the caller's dictionary untouched, and
// the numbering ID is reset because one reader serves many paragraphs.
void VXDXIListAttributesReader::attachToParserLastListAttributes(VXXMLParser* parser,
                                                                 const pf::Dictionary* lastListAttributes)
{
    listAttributes_ = lastListAttributes ? lastListAttributes->mutableCopy() : pf::MutableDictionary::create();
    numberingID_ = QString();
    parser->setDelegate(this);
}

bool VXDXIListAttributesReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                                pf::Dictionary* attributes)
{
    const QString val = VXDXIVal(attributes);
    if (name == QLatin1String("w:ilvl")) {
        const int64_t level = VXDXIntegerValue(val);
        // File levels count from 0 and list levels from 1: 0 becomes 1 and 7 becomes 8, while 8
        // and anything out of range, such as 12, become 9. A value of -1 leaves the level as it
        // was.
        if (level != -1)
            listAttributes_->setObjectForKey(
                pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(level >= 0 && level <= 7 ? int32_t(level) + 1 : 9)),
                kListLevel);
    } else if (name == QLatin1String("w:numId") && baseless_) {
        // A style definition keeps only the ID, with no lookup in the numbering; listAttributes()
        // then returns the set unresolved.
        listAttributes_->setObjectForKey(pf::str(val), kDXIStyleNumberingIDKey);
    } else if (name == QLatin1String("w:numId") && !baseless_) {
        // A paragraph that names its numbering is in that list, even right
        // after a paragraph of another list; only a "w:numPr" without
        // "w:numId" continues the list before it.
        if (VXDXIntegerValue(val) == 0) {
            // This also drops a level that w:ilvl set just before, so listAttributes() finds no
            // level and returns an empty set. numberingID_ stays null.
            listAttributes_->removeAllObjects();   // the paragraph leaves the list
        } else {
            VXDXIBuilderContext* context = VXDXIContext(parser);
            pf::Ref<pf::Dictionary> list = context ? context->listAttributesForNumberingID(val) : nullptr;
            if (list) {
                // The instance's entries go over those inherited from the previous paragraph: its
                // list style replaces the old one, while the level stays. The starts are removed
                // from a copy, so the context's dictionary keeps them.
                pf::Ref<pf::MutableDictionary> attributes = list->mutableCopy();
                attributes->removeObjectForKey(kDXIListStartsKey);
                listAttributes_->addEntriesFromDictionary(attributes.get());
                numberingID_ = val;
            } else {
                // A numbering the file does not define puts the paragraph
                // in no list, as if it named none.
                VXLog_imp(1, "paragraph numbering %@ is not defined: read as no list", val);
                listAttributes_->removeAllObjects();
            }
        }
    }
    return true;
}

// An own w:numPr decides alone, even if it names no instance: the result is then null and the
// style's instance is not used in its place. Without one, the style's instance counts only if the
// style brought list attributes.
QString VXDXIParagraphAttributesReader::numberingID() const
{
    if (readOwnList_)
        return listReader_ ? listReader_->numberingID() : QString();
    return styleListAttributes_ ? styleNumberingID_ : QString();
}

pf::Ref<pf::Dictionary> VXDXIListAttributesReader::listAttributes(VXDXIBuilderContext* context) const
{
    // A style's numbering is kept raw: its paragraphs look it up.
    if (baseless_ && listAttributes_ && listAttributes_->containsKey(kDXIStyleNumberingIDKey))
        return pf::dynamicCast<pf::Dictionary>(listAttributes_->copy());
    auto* level = listAttributes_ ? pf::as<VXListLevel>(listAttributes_->objectForKey(kListLevel)) : nullptr;
    // A list style without a level does not make a list item, so such a set counts as no list.
    if (!level || level->value() == 0)
        return pf::Dictionary::create();
    pf::Ref<pf::MutableDictionary> result = listAttributes_->mutableCopy();
    // Only a level was given, with no list before it to continue. The item then takes a default
    // list style, the document's own where there is a context, so that a set with a level leaves
    // here with a style too.
    if (!result->containsKey(kListStyleKey)) {
        VXListStyle* style = baseless_ || !context ? VXListStyle::defaultListStyle() : context->defaultListStyle();
        result->setObjectForKey(pf::Ref<pf::Object>(style), kListStyleKey);
    }
    return pf::dynamicCast<pf::Dictionary>(result->copy());
}

void VXDXITabsReader::attachToParser(VXXMLParser* parser)
{
    // A new array for each w:tabs, since the reader is used again for later paragraphs and must
    // not carry their stops over.
    tabs_ = pf::MutableArray::create();
    parser->setDelegate(this);
}

pf::Ref<pf::Object> VXDXITabsReader::tabGroup() const
{
    // Gives a group without stops if the reader was never attached, so the caller need not check
    // for null.
    return VXTabGroup::initWithTabs(tabs_ ? tabs_.get() : pf::Array::create().get());
}

bool VXDXITabsReader::parserDidStartElementAttributes(VXXMLParser*, const QString& name, pf::Dictionary* attributes)
{
    // Once the limit is reached, further stops are ignored and those already read are kept.
    if (name != QLatin1String("w:tab") || !tabs_ || tabs_->count() >= kMaximumTabStops)
        return true;
    const QString val = VXDXIVal(attributes);
    // A cleared stop adds nothing to the group being built.
    if (val == QLatin1String("clear"))
        return true;
    // Positions come in twentieths of a point, so a w:pos of 720 is a stop at 36 points. The full
    // stop is passed as the alignment character for every stop, whatever its type.
    tabs_->addObject(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::tabTypeWithValue(VXDXTabTypeValue(val)),
        VXDXPointsFromTwips(VXDXDoubleValue(VXDXIAttribute(attributes, QStringLiteral("w:pos")))), u'.',
        VXTabLeaderType::tabLeaderTypeWithValue(VXDXTabLeaderTypeValue(VXDXIAttribute(attributes, QStringLiteral("w:leader")))),
        0));
    return true;
}

// Prepares the reader for properties that stand on their own: the base is the document's defaults,
// or nothing for a style definition, and there is no previous list to continue.
void VXDXIParagraphAttributesReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    VXDXIBuilderContext* context = VXDXIContext(parser);
    pf::Ref<pf::Dictionary> base = !baseless_ && context ? context->defaultParagraphAttributes() : nullptr;
    clearWithBaseParagraphAttributesLastListAttributes(base.get(), nullptr);
    parser->setDelegate(this);
}

// Resets what belongs to one paragraph, without making this reader the parser's delegate. The
// list, tabs and frame readers stay, as each is attached anew before its next use. ofBaseAlone_
// and sharing_ also stay on purpose, since they save work from one paragraph to the next. The
// const_casts only allow the sets to be held: changes go to copies.
void VXDXIParagraphAttributesReader::clearWithBaseParagraphAttributesLastListAttributes(const pf::Dictionary* base,
                                                                                       const pf::Dictionary* lastList)
{
    base_ = base ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(base)) : nullptr;
    paragraphAttributes_ = nullptr;
    propertiesRead_ = false;
    terminatorRead_ = false;
    if (terminatorReader_)
        terminatorReader_->clear();
    // Dropped rather than cleared, because a non-null section reader is how callers learn that
    // this paragraph held a w:sectPr.
    sectionReader_ = nullptr;
    frameRead_ = false;
    lastListAttributes_ = lastList ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(lastList)) : nullptr;
    characterStyle_ = nullptr;
    styleListAttributes_ = nullptr;
    styleNumberingID_ = QString();
    readOwnList_ = false;
    indentRead_ = false;
    ownIndentStart_.reset();
    ownFirstLineOffset_.reset();
    paragraphChange_ = nullptr;
    changeAttributes_ = nullptr;
    ownPageBreakBefore_.reset();
    stylePageBreakBefore_ = false;
}

// To be called after clearing, which drops the style. A w:pStyle read later replaces it, with null
// if that paragraph style has no associated character style.
void VXDXIParagraphAttributesReader::setCharacterStyle(VXCharacterStyle* style)
{
    characterStyle_ = pf::Ref<VXCharacterStyle>(style);
}

pf::MutableDictionary* VXDXIParagraphAttributesReader::ownAttributes()
{
    // The copy is put off until a value is set, so a paragraph that sets none costs no copy and
    // base_ itself is never written to.
    if (!paragraphAttributes_)
        paragraphAttributes_ = base_ ? base_->mutableCopy() : pf::MutableDictionary::create();
    return paragraphAttributes_.get();
}

// Builds the set in layers, later ones over earlier ones: the own set or the base, the frame's
// alignment, the style's list, list positions, then the change record. The order matters, because
// the margin and position steps look for a list level that may come only from the style's list.
pf::Ref<pf::Dictionary> VXDXIParagraphAttributesReader::paragraphAttributes() const
{
    // Bases are compared by identity, not content, so a base must not be altered in place between
    // paragraphs. The attributes are tested too, because a null base_ would otherwise match the
    // cache while it is still empty.
    if (!propertiesRead_ && ofBaseAlone_.attributes && ofBaseAlone_.base == base_)
        return ofBaseAlone_.attributes;
    pf::Ref<pf::MutableDictionary> result = paragraphAttributes_ ? paragraphAttributes_->mutableCopy()
                                            : base_              ? base_->mutableCopy()
                                                                 : pf::MutableDictionary::create();
    if (frameRead_ && frameReader_) {
        const QString xAlign = VXDXIAttribute(frameReader_->attributes(), QStringLiteral("w:xAlign"));
        // Stays -1 for any other w:xAlign or none, and the alignment from w:jc or the base is then
        // kept. A frame's left, center or right wins over w:jc.
        int32_t alignment = -1;
        if (xAlign == QLatin1String("left"))
            alignment = 0;
        else if (xAlign == QLatin1String("center"))
            alignment = 1;
        else if (xAlign == QLatin1String("right"))
            alignment = 2;
        if (alignment >= 0)
            result->setObjectForKey(pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(alignment)), xml_alignment);
    }
    // Any own w:numPr keeps the style's list out, even one that takes the paragraph out of its
    // list; otherwise the style would put it back in.
    if (styleListAttributes_ && !readOwnList_)
        result->addEntriesFromDictionary(styleListAttributes_.get());
    // A list item stands where its list's level puts it, whatever indents
    // its paragraph style has; only its own indents move it further.
    if (!baseless_ && !indentRead_ && result->containsKey(kListLevel))
        result->setObjectForKey(VXParagraphMargins::marginsWithStartEndIndent(0, 0, 0), xml_margins);
    if (!baseless_) {
        // Positions are the item's own, never the item's before it, whose
        // list attributes this one starts from.
        for (const QString& key : allListLevelOverrideKeys())
            result->removeObjectForKey(key);
        // Has to follow the removal above, as it writes one of the same override keys.
        if (indentRead_)
            placeListItemAtItsOwnIndent(result.get());
    }
    if (paragraphChange_)
        result->setObjectForKey(paragraphChange_, kParagraphAttributesChangeKey);
    // The outline level is no attribute of the text (outlineLevel()).
    if (!baseless_)
        result->removeObjectForKey(kDXIOutlineLevelKey);
    pf::Ref<pf::Dictionary> made = sharing_.shared(pf::dynamicCast<pf::Dictionary>(result->copy()));
    // Only a set that depends on nothing but the base may be kept for reuse; any element read
    // could have changed it.
    if (!propertiesRead_)
        ofBaseAlone_ = {base_, made};
    return made;
}

int32_t VXDXIParagraphAttributesReader::outlineLevel() const
{
    // Read from the own set, since paragraphAttributes() removes the key from its result. A style
    // definition answers -1 here and keeps its level in its attributes instead.
    auto* level = paragraphAttributes_ && !baseless_ ? pf::as<pf::Number>(paragraphAttributes_->objectForKey(kDXIOutlineLevelKey))
                                                     : nullptr;
    return level ? int32_t(level->longLongValue()) : -1;
}

void VXDXIParagraphAttributesReader::placeListItemAtItsOwnIndent(pf::MutableDictionary* result) const
{
    // A list item's own indents stand in place of its level's, as the
    // office suite places it: its text starts at its "w:left" (else the
    // level's), its number at its first-line offset from there (else the
    // level's). The level's positions are steps from the level above, so
    // the item's are an override of its level, and its paragraph margins
    // keep only the end.
    auto* level = pf::as<VXEnum>(result->objectForKey(kListLevel));
    auto* style = pf::as<VXListStyle>(result->objectForKey(kListStyleKey));
    // Without a usable level and style there are no list positions to override, and the margins
    // set from w:ind stay as they are.
    if (!level || !style || level->value() < 1 || level->value() > 9)
        return;
    const int32_t n = level->value();
    // Sums the steps of the levels above to find where this level is measured from. With steps of
    // 18 points, an item on level 3 has 36 above it.
    double above = 0;
    for (int32_t l = 1; l < n; ++l)
        above += style->listLevelAttributesForLevel(l)->marginPosition();
    const VXListLevelAttributes* own = style->listLevelAttributesForLevel(n);
    // Both positions are first worked out from the margin. Take level 2 with 18 points above,
    // w:left 1440 and w:hanging 360: the text starts at 72 and the number at 72 - 18 = 54. If
    // w:ind gives only one of the two values, the level supplies the other.
    const double text = ownIndentStart_.value_or(above + own->marginPosition());
    const double number = text + ownFirstLineOffset_.value_or(own->symbolPosition() - own->marginPosition());
    auto* margins = pf::as<VXParagraphMargins>(result->objectForKey(xml_margins));
    // Start and first line become 0 because the override below now carries them; leaving them
    // would state the same indent in two places.
    result->setObjectForKey(VXParagraphMargins::marginsWithStartEndIndent(0, margins ? margins->end() : 0, 0), xml_margins);
    // Turns the positions back into steps from the level above: in the example, 72 - 18 = 54 for
    // the text and 54 - 18 = 36 for the number. A number that would fall left of the margin is
    // held at 0 first, so its step can be negative. The keys are indexed from 0, hence n - 1.
    result->setObjectForKey(VXListLevelAttributesOverride::emptyOverride()
                                ->listLevelAttributesOverrideByAddingMarginPosition(text - above)
                                ->listLevelAttributesOverrideByAddingIndentPosition(text - above)
                                ->listLevelAttributesOverrideByAddingSymbolPosition(std::max(number, 0.0) - above),
                            allListLevelOverrideKeys()[size_t(n - 1)]);
}

pf::Ref<pf::Dictionary> VXDXIParagraphAttributesReader::terminatorAttributes(VXDXIBuilderContext* context) const
{
    pf::Ref<pf::Dictionary> base = !baseless_ && context ? context->defaultCharacterAttributes() : nullptr;
    // The character style goes into the base, beneath the mark's own properties, so those still
    // win over it. The document's default set is shared and is therefore copied before the change.
    if (base && characterStyle_) {
        pf::Ref<pf::MutableDictionary> styled = base->mutableCopy();
        styled->setObjectForKey(characterStyle_, kCharacterStyleKey);
        base = pf::dynamicCast<pf::Dictionary>(styled->copy());
    }
    // The flag is needed besides the reader, because the reader outlives the paragraph it was made
    // for.
    pf::Ref<pf::Object> read = terminatorRead_ && terminatorReader_ ? terminatorReader_->makeObject(context) : nullptr;
    auto* raw = pf::as<pf::Dictionary>(read);
    // A mark with no properties of its own takes the base set itself, which
    // resolving would only copy.
    if (!raw && base)
        return base;
    // Reached when the mark has properties of its own, or when there is no base, as in a style
    // definition. Tracked changes are added from the raw set, which still shows what was read
    // before resolving.
    return VXDXIAttributesWithChangesOfRead(
        context, VXDXIRunAttributesReader::resolveReadAttributesWithBaseAttributes(raw, base.get()).get(), raw, base.get());
}

// Handles one element of the properties. Nested elements are passed to a reader that attaches
// itself to the parser, and parserDidEndElement() picks up the results that need collecting.
bool VXDXIParagraphAttributesReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                                     pf::Dictionary* attributes)
{
    VXDXIBuilderContext* context = VXDXIContext(parser);
    // Set for every element, even one that no branch below handles, so the set kept for the bare
    // base is used only when nothing was read.
    propertiesRead_ = true;
    const QString val = VXDXIVal(attributes);
    auto set = [&](pf::Ref<pf::Object> value, const QString& key) { ownAttributes()->setObjectForKey(value, key); };
    auto number = [&](const char* attribute) {
        return VXDXDoubleValue(VXDXIAttribute(attributes, QString::fromLatin1(attribute)));
    };
    if (name == QLatin1String("w:rPr")) {
        if (!terminatorReader_)
            terminatorReader_ = VXDXIRunAttributesReader::reader();
        terminatorReader_->attachToParserAttributes(parser, attributes);
        terminatorRead_ = true;
    } else if (name == QLatin1String("w:sectPr")) {
        if (!sectionReader_)
            sectionReader_ = VXDXISectionAttributesReader::reader();
        sectionReader_->attachToParser(parser);
    } else if (name == QLatin1String("w:numPr")) {
        // Set at the start tag, so even an empty w:numPr shuts out the numbering of the
        // paragraph's style.
        readOwnList_ = true;
        if (!listReader_)
            listReader_ = VXDXIListAttributesReader::reader(baseless_);
        listReader_->attachToParserLastListAttributes(parser, lastListAttributes_.get());
    } else if (name == QLatin1String("w:tabs")) {
        if (!tabsReader_)
            tabsReader_ = pf::make<VXDXITabsReader>();
        tabsReader_->attachToParser(parser);
    } else if (name == QLatin1String("w:framePr")) {
        if (!frameReader_)
            frameReader_ = VXDXIAttributesRetainerReader::reader();
        frameReader_->attachToParserAttributes(parser, attributes);
        frameRead_ = true;
    } else if (name == QLatin1String("w:jc")) {
        set(pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(VXDXAlignmentValue(val))), xml_alignment);
    } else if (name == QLatin1String("w:bidi")) {
        set(pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithIsRTL(VXDXOnOffValue(val))), xml_direction);
    } else if (name == QLatin1String("w:ind")) {
        indentRead_ = true;
        // Tells an attribute that is absent from one that is 0: a w:left of 0 moves a list item to
        // the margin, while no w:left leaves it at its level's position.
        const auto given = [&](const char* attribute) {
            return attributes && attributes->containsKey(QString::fromLatin1(attribute));
        };
        if (given("w:left"))
            ownIndentStart_ = number("w:left") / 20;
        // One signed offset for both attributes: a w:hanging of 360 gives -18 points, a
        // w:firstLine of 360 gives 18.
        if (given("w:firstLine") || given("w:hanging"))
            ownFirstLineOffset_ = (number("w:firstLine") - number("w:hanging")) / 20;
        // In the margins the first line is measured from the same edge as the start, not from the
        // start itself. A w:left of 720 with a w:hanging of 360 gives a start of 36 and a first
        // line at 18 points.
        const float start = float(number("w:left") / 20), end = float(number("w:right") / 20);
        const float indent = float(float(float(number("w:firstLine") / 20) + start) - float(number("w:hanging") / 20));
        set(VXParagraphMargins::marginsWithStartEndIndent(start, end, indent), xml_margins);
    } else if (name == QLatin1String("w:spacing")) {
        const QString line = VXDXIAttribute(attributes, QStringLiteral("w:line"));
        // Without w:line the inherited line spacing stays, even if a w:lineRule is present.
        if (!line.isNull()) {
            const VXDXLineSpacingValue spacing =
                VXDXLineSpacingFromLineRule(line, VXDXIAttribute(attributes, QStringLiteral("w:lineRule")));
            set(VXLineSpacing::initWithMethodNumber(spacing.method, spacing.number), xml_line_spacing);
        }
        // Set only when given, so that a w:spacing without it keeps the inherited space. The value
        // is in twentieths of a point: 240 is 12 points.
        if (attributes && attributes->containsKey(QStringLiteral("w:before")))
            set(VXFloat::floatWithNumber(number("w:before") / 20), xml_space_above);
        if (attributes && attributes->containsKey(QStringLiteral("w:after")))
            set(VXFloat::floatWithNumber(number("w:after") / 20), xml_space_below);
    } else if (name == QLatin1String("w:keepNext")) {
        set(pf::num(VXDXOnOffValue(val) ? 1 : 0), xml_keep_next_lines_count);
    } else if (name == QLatin1String("w:pageBreakBefore")) {
        // For a paragraph the value stays out of the attributes and in an optional, so an explicit
        // "off" still overrides a style that breaks the page.
        if (baseless_)
            set(pf::numBool(VXDXOnOffValue(val)), kDXIPageBreakBeforeKey);
        else
            ownPageBreakBefore_ = VXDXOnOffValue(val);
    } else if (name == QLatin1String("w:outlineLvl")) {
        // Level 9 is body text (kept in a style, where it stops the level
        // of a heading name); a paragraph's own level stands over its
        // style's.
        const int64_t level = VXDXIntegerValue(val);
        // Removing the key is how a paragraph cancels its style's level: with a style of level 2
        // and an own level of 9, outlineLevel() returns -1.
        if ((level >= 0 && level <= 8) || (baseless_ && level == 9))
            set(pf::numLongLong(level), kDXIOutlineLevelKey);
        else
            ownAttributes()->removeObjectForKey(kDXIOutlineLevelKey);
    } else if (name == QLatin1String("w:pStyle")) {
        // An ID that is unknown or names another kind of style is skipped, and the base's
        // paragraph style stays.
        if (auto* style = context ? dynamic_cast<VXParagraphStyle*>(context->styleForID(val)) : nullptr) {
            set(pf::Ref<pf::Object>(style), xml_paragraph_style);
            if (!baseless_) {
                stylePageBreakBefore_ = context->stylePageBreakBeforeForID(val);
                const int32_t level = context->styleOutlineLevelForID(val);
                // Written into the same key as an own w:outlineLvl, so this relies on w:pStyle
                // coming first among the properties; otherwise the style's level would replace the
                // paragraph's.
                if (level >= 0)
                    set(pf::numLongLong(level), kDXIOutlineLevelKey);
            }
            styleListAttributes_ = baseless_ ? nullptr : context->styleListAttributesForID(val);
            if (styleListAttributes_) {
                // The instance is kept apart: it is no attribute of the text.
                styleNumberingID_ = pf::stringValue(styleListAttributes_->objectForKey(kDXIStyleNumberingIDKey));
                // Both keys serve the import only and must be gone before paragraphAttributes()
                // merges this set into the result. The copy keeps the context's set whole for
                // other paragraphs of the style.
                pf::Ref<pf::MutableDictionary> list = styleListAttributes_->mutableCopy();
                list->removeObjectForKey(kDXIStyleNumberingIDKey);
                list->removeObjectForKey(kDXIListStartsKey);
                styleListAttributes_ = pf::dynamicCast<pf::Dictionary>(list->copy());
            }
            // The associated character style is kept for terminatorAttributes(), which lays it
            // under the properties of the paragraph mark.
            auto* associated = pf::as<VXOptional>(style->attributeForKey(xml_x_associated_character_style));
            characterStyle_ = associated ? pf::Ref<VXCharacterStyle>(pf::as<VXCharacterStyle>(associated->object())) : nullptr;
        }
    } else if (name == QLatin1String("w:pPrChange")) {
        // The properties before a tracked change are read apart, for the
        // record of the change; inside a style they are not kept.
        if (baseless_) {
            // The old properties still have to be consumed by some reader; left to this one, they
            // would overwrite the style's current values.
            if (!dummyReader_)
                dummyReader_ = VXDXIDummyReader::reader();
            dummyReader_->attachToParser(parser);
        } else {
            // Author and time stand on the start tag, and the end tag brings no attributes, so
            // they are copied now. An empty set takes the place of null because
            // parserDidEndElement() takes a non-null set as the sign of an open change.
            changeAttributes_ = attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : pf::Dictionary::create();
            // Made only when a change is met: a reader that created its change reader at
            // construction would do so without end.
            if (!changeReader_)
                changeReader_ = VXDXIParagraphAttributesReader::reader();
            changeReader_->attachToParserAttributes(parser, attributes);
        }
    }
    return true;
}

bool VXDXIParagraphAttributesReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    if (name == QLatin1String("w:pPrChange") && changeReader_ && changeAttributes_) {
        VXDXIBuilderContext* context = VXDXIContext(parser);
        // The old properties were read over the document's defaults, so the record holds a full
        // set rather than only the differences.
        paragraphChange_ = VXParagraphAttributesChange::initWithAuthorTimeStampOriginalFullAttributes(
            VXDXIChangeAuthorOf(context, changeAttributes_.get()), VXDXIChangeTimeStampOf(changeAttributes_.get()),
            changeReader_->paragraphAttributes().get());
        // Ends the open change, so each record is made from its own start tag.
        changeAttributes_ = nullptr;
    } else if (name == QLatin1String("w:sectPr") && sectionReader_) {
        sectionReader_->finish();
    } else if (name == QLatin1String("w:numPr") && listReader_) {
        pf::Ref<pf::Dictionary> list = listReader_->listAttributes(VXDXIContext(parser));
        // An empty result means no list, and nothing is added; readOwnList_ still keeps the
        // style's list away.
        if (list && !list->isEmpty())
            ownAttributes()->addEntriesFromDictionary(list.get());
    } else if (name == QLatin1String("w:tabs") && tabsReader_) {
        // Replaces the inherited group as a whole. A w:tabs that holds only cleared stops
        // therefore leaves a group with no stops.
        ownAttributes()->setObjectForKey(tabsReader_->tabGroup(), xml_tab_stops);
    }
    return true;
}
