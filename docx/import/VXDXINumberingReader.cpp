/*
 * Turns the parser events of the numbering part into one dictionary that gives, for a w:num
 * identifier, a list style and its start numbers. A small state machine follows the nesting: a
 * w:abstractNum gathers levels, starts and indents, and its end tag makes a list style of them,
 * kept under its identifier. A w:num then looks that style up, so a definition has to come before
 * the instances that use it. makeObject hands out what has been gathered, so it belongs after the
 * parse.
 */
#include "docx/import/VXDXINumberingReader.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/import/VXDXIBuilderContext.h"
#include "docx/import/VXDXIRunAttributesReader.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListStyle.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Array.h"
#include "pf/Number.h"

#include <algorithm>

// New dictionaries replace the old ones, so a second use starts without the styles of the first.
// In the starting state only w:abstractNum and w:num are known, so the root element must already
// be consumed when this reader becomes the delegate.
void VXDXINumberingReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    where_ = Where::Numbering;
    hasListStyleID_ = hasNumID_ = false;
    listStyles_ = pf::MutableDictionary::create();
    numberings_ = pf::MutableDictionary::create();
    abstractStarts_ = pf::MutableDictionary::create();
    parser->setDelegate(this);
}

bool VXDXINumberingReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                           pf::Dictionary* attributes)
{
    // Reached by every case that breaks instead of returning, including elements whose attributes
    // were just read, as nothing inside them is wanted. Cases that return true bypass it because
    // their children or end tag must still arrive here.
    auto swallow = [&] {
        if (!dummyReader_)
            dummyReader_ = VXDXIDummyReader::reader();
        dummyReader_->attachToParser(parser);
    };
    switch (where_) {
    case Where::Numbering:
        if (name == QLatin1String("w:abstractNum")) {
            where_ = Where::AbstractNum;
            const QString identification = VXDXIAttribute(attributes, QStringLiteral("w:abstractNumId"));
            hasListStyleID_ = !identification.isNull();
            currentListStyleID_ = identification;
            // The name counts from one: identifier 0 gives "Default 1".
            name_ = QStringLiteral("Default %1").arg(VXDXIntegerValue(identification) + 1);
            levels_ = pf::MutableDictionary::create();
            starts_ = pf::MutableDictionary::create();
            indents_ = pf::MutableDictionary::create();
            return true;
        }
        if (name == QLatin1String("w:num")) {
            where_ = Where::Num;
            const QString identification = VXDXIAttribute(attributes, QStringLiteral("w:numId"));
            hasNumID_ = !identification.isNull();
            currentNumID_ = identification;
            numHasAbstract_ = false;
            overrides_ = pf::MutableDictionary::create();
            overrideLevel_ = 0;
            return true;
        }
        break;
    case Where::AbstractNum:
        if (name == QLatin1String("w:lvl")) {
            where_ = Where::Level;
            const int64_t level = VXDXIntegerValue(VXDXIAttribute(attributes, QStringLiteral("w:ilvl")));
            // The file counts levels from 0, the list style from 1: w:ilvl 0 becomes 1 and 8
            // becomes 9. Values past the range also land on 9, while -1 becomes 0, a key the loops
            // over levels 1 to 9 never look up, so that level is dropped.
            currentLevel_ = level == -1 ? 0 : (level < -1 || level >= 8) ? 9 : int(level) + 1;
            // Cleared for each level, so one that omits an element does not take over the value of
            // the level before it.
            numFmt_.clear();
            lvlText_.clear();
            hasNumFmt_ = false;
            start_ = 1;
            readRun_ = false;
            return true;
        }
        break;
    case Where::Level:
        if (name == QLatin1String("w:numFmt")) {
            numFmt_ = VXDXIVal(attributes);
            hasNumFmt_ = true;
        } else if (name == QLatin1String("w:lvlText")) {
            lvlText_ = VXDXIVal(attributes);
        } else if (name == QLatin1String("w:pPr")) {
            return true;   // its indents are read
        } else if (name == QLatin1String("w:ind")) {
            auto twips = [&](const char* attribute) {
                return VXDXIAttribute(attributes, QString::fromLatin1(attribute));
            };
            // Without a left or start indent the whole element is ignored, its first line and
            // hanging values too, and placeLevels falls back to its default step.
            const QString left = !twips("w:left").isNull() ? twips("w:left") : twips("w:start");
            if (!left.isNull()) {
                // Twips are twentieths of a point: left 720 with hanging 360 is kept as 36 and
                // -18, the second being relative to the first. Both are held within 1584 points
                // either way.
                const double points = std::clamp(VXDXDoubleValue(left) / 20, -1584.0, 1584.0);
                const double first = std::clamp((VXDXDoubleValue(twips("w:firstLine")) - VXDXDoubleValue(twips("w:hanging"))) / 20,
                                                -1584.0, 1584.0);
                indents_->setObjectForKey(pf::Array::withObjects({pf::numDouble(points), pf::numDouble(first)}),
                                          QString::number(currentLevel_));
            }
        } else if (name == QLatin1String("w:start")) {
            start_ = std::clamp<int64_t>(VXDXIntegerValue(VXDXIVal(attributes)), 0, 32767);
        } else if (name == QLatin1String("w:rPr")) {
            if (!runAttributesReader_)
                runAttributesReader_ = VXDXIRunAttributesReader::reader();
            // The run reader takes over the parser here; its result is fetched only when the level
            // ends.
            runAttributesReader_->attachToParserAttributes(parser, attributes);
            readRun_ = true;
            return true;
        }
        break;
    case Where::Num:
        if (name == QLatin1String("w:abstractNumId")) {
            abstractNumIDOfNum_ = VXDXIVal(attributes);
            numHasAbstract_ = !abstractNumIDOfNum_.isNull();
        } else if (name == QLatin1String("w:lvlOverride")) {
            // Its "w:startOverride" is read; a level it defines anew is not.
            const int64_t level = VXDXIntegerValue(VXDXIAttribute(attributes, QStringLiteral("w:ilvl")));
            // Unlike w:lvl, a level out of range is not moved to the last one: 0 marks it as none,
            // and its start override is then ignored.
            overrideLevel_ = level >= 0 && level <= 8 ? int(level) + 1 : 0;
            return true;
        } else if (name == QLatin1String("w:startOverride") && overrideLevel_ > 0) {
            overrides_->setObjectForKey(
                pf::numLongLong(std::clamp<int64_t>(VXDXIntegerValue(VXDXIVal(attributes)), 0, 32767)),
                QString::number(overrideLevel_));
        }
        break;
    case Where::LevelProperties:
        break;
    }
    swallow();
    return true;
}

bool VXDXINumberingReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    VXDXIBuilderContext* context = VXDXIContext(parser);
    if (where_ == Where::Level && name == QLatin1String("w:lvl")) {
        where_ = Where::AbstractNum;
        // The run reader is shared by all levels, so it is asked only if this level had a w:rPr;
        // otherwise it could give an earlier level's attributes.
        pf::Ref<pf::Object> read = readRun_ ? runAttributesReader_->makeObject(context) : nullptr;
        auto* run = pf::as<pf::Dictionary>(read);
        int32_t symbolType = 0, symbolFormat = 0;
        QString prefix, suffix, bullet;
        if (numFmt_ == QLatin1String("bullet")) {
            const QString fontName = run ? pf::stringValue(run->objectForKey(QStringLiteral("fontName"))) : QString();
            symbolType = VXDXBulletSymbolTypeValue(lvlText_, fontName);
            // The level's own character, a symbol font's as its Unicode
            // character drawn in the text's font.
            bool mapped = false;
            bullet = VXDXBulletCharacter(lvlText_, fontName, &mapped);
            if (mapped) {
                pf::Ref<pf::MutableDictionary> withoutFont = run->mutableCopy();
                withoutFont->removeObjectForKey(QStringLiteral("fontName"));
                // Keeps the copy alive past this block, since run is only a plain pointer into it.
                read = withoutFont;
                run = withoutFont.get();
            }
        } else {
            symbolType = VXDXNumericNotationTypeValue(hasNumFmt_ ? numFmt_ : QString());
            symbolFormat = VXDXListSymbolFormatTypeValue(lvlText_);
            VXDXLevelTextWords(lvlText_, &prefix, &suffix);
        }
        pf::Ref<pf::Dictionary> base = context ? context->defaultCharacterAttributes() : nullptr;
        auto symbolAttributes = VXDXIRunAttributesReader::resolveReadAttributesWithBaseAttributes(run, base.get());
        // The positions 18, 18 and 0 are provisional. The real ones depend on the level above, so
        // placeLevels sets them once the whole definition is read.
        auto level = VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
                         18, 18, 0, symbolType, symbolFormat, symbolAttributes.get())
                         ->listLevelAttributesWithShownEnclosingLevels(
                             numFmt_ == QLatin1String("bullet") ? 0 : VXDXShownEnclosingLevels(lvlText_, currentLevel_));
        if (!prefix.isEmpty() || !suffix.isEmpty() || !bullet.isEmpty())
            level = level->listLevelAttributesWithLabelPrefixSuffixBulletCharacter(prefix, suffix, bullet);
        levels_->setObjectForKey(level, QString::number(currentLevel_));
        starts_->setObjectForKey(pf::numLongLong(start_), QString::number(currentLevel_));
    } else if (where_ == Where::AbstractNum && name == QLatin1String("w:abstractNum")) {
        where_ = Where::Numbering;
        if (!hasListStyleID_ || !context)
            return false;
        // A copy, so the shared default style stays unchanged; levels the file does not define
        // keep the default's attributes.
        auto style = pf::dynamicCast<VXListStyle>(context->defaultListStyle()->copyStyle(true));
        style->setName(name_);
        // Must run before the loop below, which copies the finished levels into the style.
        placeLevels();
        for (int level = 1; level <= 9; ++level)
            if (auto* attributes = pf::as<VXListLevelAttributes>(levels_->objectForKey(QString::number(level))))
                style->setListLevelAttributesForLevel(attributes, level);
        listStyles_->setObjectForKey(style, currentListStyleID_);
        abstractStarts_->setObjectForKey(starts_->copy(), currentListStyleID_);
        hasListStyleID_ = false;
    } else if (where_ == Where::Num && name == QLatin1String("w:num")) {
        where_ = Where::Numbering;
        if (!numHasAbstract_ || !hasNumID_ || !context)
            return false;
        pf::Ref<pf::Object> style(listStyles_->objectForKey(abstractNumIDOfNum_));
        // An instance whose definition has not been read gets a copy of the default style, stored
        // so that later instances naming the same definition share it.
        if (!style) {
            auto made = pf::dynamicCast<VXListStyle>(context->defaultListStyle()->copyStyle(true));
            made->setName(abstractNumIDOfNum_);
            listStyles_->setObjectForKey(made, abstractNumIDOfNum_);
            style = made;
        }
        auto* inherited = pf::as<pf::Dictionary>(abstractStarts_->objectForKey(abstractNumIDOfNum_));
        pf::Ref<pf::MutableDictionary> starts = inherited ? inherited->mutableCopy() : pf::MutableDictionary::create();
        if (overrides_) {
            // Overrides win over inherited starts: with starts 1 and 1 for levels 1 and 2 and an
            // override of 5 for level 1, the result is 5 and 1. The overrides are also kept apart
            // under the restarts key, because after merging they could not be told from inherited
            // starts.
            starts->addEntriesFromDictionary(overrides_.get());
            if (!overrides_->isEmpty())
                starts->setObjectForKey(overrides_->copy(), kDXIListRestartsKey);
        }
        // Records which definition the instance came from, so that instances of the same one can
        // be recognised.
        starts->setObjectForKey(pf::str(abstractNumIDOfNum_), kDXIListAbstractKey);
        numberings_->setObjectForKey(pf::Dictionary::withStringKeys({{kListStyleKey, style}, {kDXIListStartsKey, starts->copy()}}),
                                     currentNumID_);
        hasNumID_ = false;
    } else if (where_ == Where::Num && name == QLatin1String("w:lvlOverride")) {
        overrideLevel_ = 0;
    }
    return true;
}

void VXDXINumberingReader::placeLevels()
{
    // A level's text starts where the file's indent says ("w:ind" "w:left",
    // from the text's margin), its number at the first line's indent before
    // it. The list style places each level from the one above it: the
    // level's margin is the step from that level's, and its text and number
    // are placed from there. A level without indents steps 18 points in,
    // its number where the level above has its text.
    double above = 0;
    // Runs over all nine levels, even those not read, because each moves the position the next one
    // is measured from.
    for (int level = 1; level <= 9; ++level) {
        const QString key = QString::number(level);
        auto* indent = pf::as<pf::Array>(indents_ ? indents_->objectForKey(key) : nullptr);
        const double text = indent ? pf::doubleValue(indent->objectAtIndex(0)) : above + 18;
        const double symbol = indent ? text + pf::doubleValue(indent->objectAtIndex(1)) : above;
        // With left 720 and 1440, both hanging 360, level 1 gets margin 36 and number 18; level 2
        // has its text at 72 and its number at 54, stored as 36 and 18 from level 1. The number is
        // never placed left of the text's margin. A new object is built, so whatever else a level
        // carries has to be passed on here or it is lost.
        if (auto* read = pf::as<VXListLevelAttributes>(levels_->objectForKey(key)))
            levels_->setObjectForKey(
                VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
                    text - above, text - above, std::max(symbol, 0.0) - above, read->symbolType(), read->symbolFormat(),
                    read->symbolCharacterAttributes())
                    ->listLevelAttributesWithShownEnclosingLevels(read->shownEnclosingLevels())
                    ->listLevelAttributesWithLabelPrefixSuffixBulletCharacter(read->labelPrefix(), read->labelSuffix(),
                                                                              read->bulletCharacter()),
                key);
        above = text;
    }
}

// Gives a copy of the instances only; a definition no w:num refers to is left out. Before any
// attach the result is an empty dictionary, not null.
pf::Ref<pf::Object> VXDXINumberingReader::makeObject(VXDXIBuilderContext*)
{
    return numberings_ ? numberings_->copy() : pf::Dictionary::create();
}
