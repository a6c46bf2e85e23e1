/*
 * Gives identifiers to the character and paragraph styles in use and writes them as the w:styles
 * root. Registering a style returns its identifier, folding it into an equal style already entered
 * or adding a new entry, and pulls in the styles it depends on. The entries keep the order of
 * registration, and byIdentifier_ holds the index of each, so entries must not be removed or
 * reordered. The element shows only what is registered when it is made, so registration has to be
 * finished by then.
 */
#include "docx/export/VXDXEStyleGenerator.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/export/VXDXEAttributesGenerator.h"
#include "docx/export/VXDXESchemaOrder.h"

#include "attributes/colors/VXColor.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"

#include "pf/String.h"

#include <QSet>

VXDXEStyleGenerator::VXDXEStyleGenerator(const VXStyleSet* styleSet, const VXDXEOptions& options)
    : styleSet_(const_cast<VXStyleSet*>(styleSet)), options_(options)
{
}

VXCharacterStyle* VXDXEStyleGenerator::defaultCharacterStyle()
{
    // One style is made on the first call and shared by all generators; element() writes its
    // attributes as the document defaults.
    static const pf::Ref<VXCharacterStyle> style = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(
        VXDefaultFontFamily, QStringLiteral("Regular"), 11.0, VXColor::blackColor());
    return style.get();
}

// A paragraph style "Heading 1" gives "Heading1", and a character style "Emphasis" gives
// "Emphasischar". The test for an empty name comes after the clean-up, so a name made only of
// spaces falls back too, to "Paragraph" or "Characterchar".
QString VXDXEStyleGenerator::nominalID(const StyleInfo& info)
{
    QString identifier;
    for (QChar c : info.style->styleName())
        if (!c.isSpace())
            identifier.append(c);
    identifier = VXDXEElements::xmlSafe(identifier);
    if (identifier.isEmpty())
        identifier = info.paragraph ? QStringLiteral("Paragraph") : QStringLiteral("Character");
    return info.paragraph ? identifier : identifier + QStringLiteral("char");
}

// The first equal entry of the same kind wins, whatever its name, so a style folded into it
// appears under that entry's name. An empty result can mean "none" because no entry has an empty
// identifier.
QString VXDXEStyleGenerator::findEqual(const StyleInfo& info) const
{
    for (const Entry& entry : entries_)
        if (entry.info.paragraph == info.paragraph
            && entry.info.style->isEqualToStyleIgnoreNameIgnoreID(info.style.get(), false, true))
            return entry.identifier;
    return {};
}

QString VXDXEStyleGenerator::add(StyleInfo info)
{
    const QString nominal = nominalID(info);
    QString identifier = nominal;
    // Three unequal paragraph styles named "Body" become "Body", "Body 1" and "Body 2".
    for (int n = 1; byIdentifier_.contains(identifier); ++n)
        identifier = nominal + QStringLiteral(" %1").arg(n);
    // The index is taken before the entry is appended, so it is the place the entry is about to
    // get.
    byIdentifier_.insert(identifier, entries_.size());
    entries_.push_back({identifier, std::move(info)});
    return identifier;
}

void VXDXEStyleGenerator::remember(VXStyle* style, const QString& identifier)
{
    known_.insert(style, identifier);
    // The reference keeps the style alive, also one folded into an equal entry and held nowhere
    // else here; otherwise its address could be reused and known_ would answer for the wrong
    // style.
    knownStyles_.emplace_back(style);
}

QString VXDXEStyleGenerator::registerCharacterStyle(VXCharacterStyle* style)
{
    // No style gives an empty identifier, which styleElement takes to mean that there is nothing
    // to link.
    if (!style)
        return {};
    if (auto found = known_.find(style); found != known_.end())
        return found.value();
    StyleInfo info{false, pf::Ref<VXStyle>(style), {}, {}};
    QString identifier = findEqual(info);
    if (identifier.isEmpty())
        identifier = add(std::move(info));
    remember(style, identifier);
    return identifier;
}

QString VXDXEStyleGenerator::registerParagraphStyle(VXParagraphStyle* style)
{
    if (!style)
        return {};
    if (auto found = known_.find(style); found != known_.end())
        return found.value();
    StyleInfo info{true, pf::Ref<VXStyle>(style), {}, {}};
    // The character style is registered first, so its identifier is ready for the link and its
    // entry comes before that of a new paragraph style.
    if (auto* associated = pf::as<VXCharacterStyle>(style->associatedCharacterStyle()))
        info.associatedCharacterStyleID = registerCharacterStyle(associated);
    QString identifier = findEqual(info);
    // For a style folded into an equal one the next style is not followed; the existing entry
    // keeps its own.
    if (!identifier.isEmpty()) {
        remember(style, identifier);
        return identifier;
    }
    identifier = add(std::move(info));
    // The style must be known before its next style is registered: a style that names itself, or
    // two that name each other, would otherwise recurse without end.
    remember(style, identifier);
    const QString nextName = pf::stringValue(style->attributeForKey(xml_x_next_style_name));
    if (!nextName.isEmpty() && styleSet_ && styleSet_->paragraphStylesArray())
        if (auto* next = dynamic_cast<VXParagraphStyle*>(styleSet_->paragraphStylesArray()->styleWithName(nextName))) {
            const QString nextID = registerParagraphStyle(next);
            // The entry is looked up again after the call, because registering the next style can
            // grow entries_ and move its elements, leaving an earlier reference dangling.
            entries_[byIdentifier_.value(identifier)].info.nextParagraphStyleID = nextID;
        }
    return identifier;
}

std::vector<QString> VXDXEStyleGenerator::uniqueNames() const
{
    // Readers find styles by name too: a character style named as a
    // paragraph style (a heading's own character style) takes " Char", and
    // a later style of a name already given takes a number.
    QSet<QString> paragraphNames, taken;
    // Paragraph names are gathered in a pass of their own, since a paragraph style's character
    // style is entered before it and would not yet see the name.
    for (const Entry& entry : entries_)
        if (entry.info.paragraph)
            paragraphNames.insert(entry.info.style->styleName().toLower());
    std::vector<QString> names;
    for (const Entry& entry : entries_) {
        QString base = entry.info.style->styleName();
        if (!entry.info.paragraph && paragraphNames.contains(base.toLower()))
            base += QStringLiteral(" Char");
        // Names are compared in lower case. A paragraph style "Title" and two character styles
        // "title" become "Title", "title Char" and "title Char 2".
        QString name = base;
        for (int n = 2; taken.contains(name.toLower()); ++n)
            name = base + QStringLiteral(" %1").arg(n);
        taken.insert(name.toLower());
        names.push_back(name);
    }
    return names;
}

pf::Ref<VXXMLWriterElement> VXDXEStyleGenerator::styleElement(const Entry& entry, const QString& name) const
{
    const StyleInfo& info = entry.info;
    // Children are added here in any order and sorted when the style element is built.
    VXDXEElementList children = {VXDXEElements::value(QStringLiteral("w:name"), name),
                                 VXDXEElements::element(QStringLiteral("w:qFormat"))};
    if (!info.paragraph) {
        auto* style = static_cast<VXCharacterStyle*>(info.style.get());
        if (auto rPr = VXDXESchemaOrder::sortedElementIfAny(
                QStringLiteral("w:rPr"),
                VXDXEAttributesGenerator::elementsForCharacterAttributes(style->allAttributesForVariaion(0).get(), options_)))
            children.push_back(rPr);
    } else {
        // The casts in both branches rely on the paragraph flag, which the two register methods
        // set to match the type they are given.
        auto* style = static_cast<VXParagraphStyle*>(info.style.get());
        if (!info.associatedCharacterStyleID.isEmpty()) {
            children.push_back(VXDXEElements::value(QStringLiteral("w:link"), info.associatedCharacterStyleID));
            // The cast is not tested again: the identifier is filled only when the same cast
            // succeeded at registration.
            auto* associated = pf::as<VXCharacterStyle>(style->associatedCharacterStyle());
            if (auto rPr = VXDXESchemaOrder::sortedElementIfAny(
                    QStringLiteral("w:rPr"),
                    VXDXEAttributesGenerator::elementsForCharacterAttributes(associated->attributesForVariation(0), options_)))
                children.push_back(rPr);
        }
        if (!info.nextParagraphStyleID.isEmpty())
            children.push_back(VXDXEElements::value(QStringLiteral("w:next"), info.nextParagraphStyleID));
        VXDXEElementList paragraph = VXDXEAttributesGenerator::elementsForParagraphAttributes(style->attributes());
        // Level 0 is a real outline level, so only a negative result means that the name is no
        // heading.
        if (const int32_t level = VXDXOutlineLevelOfHeadingName(style->styleName()); level >= 0)
            paragraph.push_back(VXDXEElements::value(QStringLiteral("w:outlineLvl"), QString::number(level)));
        if (auto pPr = VXDXESchemaOrder::sortedElementIfAny(QStringLiteral("w:pPr"), std::move(paragraph)))
            children.push_back(pPr);
    }
    return VXDXEElements::element(QStringLiteral("w:style"),
                                  {{QStringLiteral("w:type"), info.paragraph ? QStringLiteral("paragraph") : QStringLiteral("character")},
                                   {QStringLiteral("w:styleId"), entry.identifier}},
                                  VXDXESchemaOrder::sorted(QStringLiteral("w:style"), std::move(children)));
}

pf::Ref<VXXMLWriterElement> VXDXEStyleGenerator::element() const
{
    VXDXEElementList defaults = VXDXEAttributesGenerator::elementsForCharacterAttributes(
        defaultCharacterStyle()->attributesForVariation(0), options_);
    // The defaults use sorted and not sortedElementIfAny, so w:rPr is present even with no
    // children.
    VXDXEElementList children = {VXDXEElements::element(
        QStringLiteral("w:docDefaults"), {},
        {VXDXEElements::element(QStringLiteral("w:rPrDefault"), {},
                                {VXDXEElements::element(QStringLiteral("w:rPr"), {},
                                                        VXDXESchemaOrder::sorted(QStringLiteral("w:rPr"), std::move(defaults)))})})};
    // The names run parallel to entries_, one for each entry at the same index.
    const std::vector<QString> names = uniqueNames();
    for (size_t i = 0; i < entries_.size(); ++i)
        children.push_back(styleElement(entries_[i], names[i]));
    return VXDXEElements::root(QStringLiteral("w:styles"), {}, std::move(children));
}
