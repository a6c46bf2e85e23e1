/*
 * Builds, compares and archives a table layout held in one Values struct. The constructor
 * normalises what it is given, so a template made in code and one made by the decoder end up in
 * the same form. For XML, the encoder writes children under the tag constants, xmlBuilder names
 * the builder that reads each child, and initWithVXXMLCoderAttributes collects the results by the
 * same tags. A new field therefore needs a line in the comparison, the encoder, the builder table
 * and the decoder.
 */
#include "VXTableTemplate.h"

#include "VXLocalization.h"
#include "VXDocumentFormat.h"
#include "VXTextModelStyleAdditions.h"
#include "VXValueBuilders.h"
#include "VXXMLDictionaryBuilder.h"
#include "VXXMLObjectBuilder.h"
#include "VXXMLTagAttributesRetainer.h"

#include "pf/Number.h"
#include "pf/String.h"

namespace {

// These tags are the file format, shared by encoder, decoder and builder table. After a change
// here, the children of files already written are no longer found.
const QString kName = QStringLiteral("name");
const QString kGridSize = QStringLiteral("grid-size");
const QString kTablePointWidth = QStringLiteral("table-point-width");
const QString kRelativeTablePosition = QStringLiteral("relative-table-position");
const QString kHeaderRowCount = QStringLiteral("header-row-count");
const QString kFooterRowCount = QStringLiteral("footer-row-count");
const QString kLeadingColumnCount = QStringLiteral("leading-column-count");
const QString kTrailingColumnCount = QStringLiteral("trailing-column-count");
const QString kRepeatingHeaderMode = QStringLiteral("repeating-header-mode");
const QString kCellContents = QStringLiteral("cell-contents");

// Cell texts as a dictionary of text elements.
class CellContentsHelper : public pf::Object, public VXXMLEncoderHelper {
public:
    void encodeObjectWithTagToEncoder(const pf::Object* object, const QString& tag, VXXMLEncoder* encoder) override
    {
        // The start and end calls must stay paired, or whatever is encoded next would land inside
        // this text's element.
        encoder->startChildWithTag(tag);
        VXEncodeAttributedStringValue(dynamic_cast<const pf::AttributedString*>(object), encoder);
        encoder->endChild();
    }
};

} // namespace

VXTableTemplate::VXTableTemplate(Values values) : values_(std::move(values))
{
    // The decoder relies on this: it passes a null width on when the file has none.
    if (!values_.tablePointWidth)
        values_.tablePointWidth = VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(100);
    // An empty dictionary becomes null, so "no texts" has a single form: the encoder's null test
    // is enough to leave the element out, and an empty and a missing dictionary compare alike. The
    // copy keeps later changes to the caller's dictionary out of this immutable object.
    if (values_.cellContents)
        values_.cellContents = values_.cellContents->isEmpty() ? nullptr
                                                               : pf::dynamicCast<pf::Dictionary>(values_.cellContents->copy());
}

pf::Ref<VXTableTemplate> VXTableTemplate::defaultTemplate()
{
    // The row and column counts and the cell texts are left as Values starts them, at 0 and null.
    Values v;
    v.name = VXLocalizedString("Default");
    v.gridSize = {4, 4};
    v.tablePointWidth = VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(100);
    v.relativeTablePosition = 50;
    v.repeatingHeaderMode = VXNewTableRepeatingHeaderMode::none();
    return initWithValues(std::move(v));
}

pf::Ref<VXTableTemplate> VXTableTemplate::templateByRenderingCellContentsWithStyle(const VXTableStyle*) const
{
    // No copy is made: the caller gets this same object. The const_cast is needed only because Ref
    // holds a non-const pointer, and it relies on nobody changing a template after it is built.
    return pf::Ref<VXTableTemplate>(const_cast<VXTableTemplate*>(this));
}

pf::Ref<VXTableTemplate> VXTableTemplate::templateByUnrenderingCellContentsWithStyle(const VXTableStyle*) const
{
    return pf::Ref<VXTableTemplate>(const_cast<VXTableTemplate*>(this));
}

bool VXTableTemplate::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    // Null and objects of other classes both give a null cast, and so compare unequal.
    auto* o = dynamic_cast<const VXTableTemplate*>(other);
    if (!o)
        return false;
    const Values& a = values_;
    const Values& b = o->values_;
    // hash() uses the name alone, which is compared here, so equal templates hash alike. Two
    // templates that differ only in grid size share a hash and are told apart here. The
    // ignoreStyleIDs flag matters only to the cell texts.
    return a.name == b.name && a.gridSize.width == b.gridSize.width && a.gridSize.height == b.gridSize.height
           && pf::isEqual(a.tablePointWidth.get(), b.tablePointWidth.get()) && a.relativeTablePosition == b.relativeTablePosition
           && a.headerRowCount == b.headerRowCount && a.footerRowCount == b.footerRowCount
           && a.leadingColumnCount == b.leadingColumnCount && a.trailingColumnCount == b.trailingColumnCount
           && pf::isEqual(a.repeatingHeaderMode.get(), b.repeatingHeaderMode.get())
           && VXObjectsOrNilsDeeplyEqual(a.cellContents.get(), b.cellContents.get(), ignoreStyleIDs);
}

void VXTableTemplate::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeStringWithTag(values_.name, kName);
    encoder->startChildWithTag(kGridSize);
    // The size goes into attributes, w="4" h="4" for the default template, not into text. That is
    // why the builder table reads this tag with VXXMLTagAttributesRetainer.
    encoder->addAttributeIntValue(QStringLiteral("w"), values_.gridSize.width);
    encoder->addAttributeIntValue(QStringLiteral("h"), values_.gridSize.height);
    encoder->endChild();
    encoder->encodeObjectWithTag(values_.tablePointWidth.get(), kTablePointWidth);
    encoder->encodeFloatWithTag(values_.relativeTablePosition, kRelativeTablePosition);
    encoder->encodeIntegerWithTag(int64_t(values_.headerRowCount), kHeaderRowCount);
    encoder->encodeIntegerWithTag(int64_t(values_.footerRowCount), kFooterRowCount);
    encoder->encodeIntegerWithTag(int64_t(values_.leadingColumnCount), kLeadingColumnCount);
    encoder->encodeIntegerWithTag(int64_t(values_.trailingColumnCount), kTrailingColumnCount);
    encoder->encodeObjectWithTag(values_.repeatingHeaderMode.get(), kRepeatingHeaderMode);
    if (values_.cellContents) {
        // Every text is written by the helper, whatever its key.
        auto helper = pf::make<CellContentsHelper>();
        // Helpers are looked up by dictionary key, so each key of the texts needs an entry. One
        // helper object can serve them all because it holds no state.
        auto helpers = pf::MutableDictionary::create();
        for (const auto& entry : *values_.cellContents)
            helpers->setObjectForKey(helper, entry.key);
        encoder->encodeDictionaryWithTagKeyMappingsEncoderHelpers(values_.cellContents.get(), kCellContents, nullptr,
                                                                  helpers.get());
    }
}

pf::Ref<pf::Object> VXTableTemplate::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    Values v;
    v.name = pf::stringValue(decoder->decodeObjectForKey(kName));
    // The attributes arrive as strings: "4" becomes 4, and text that is no number becomes 0.
    // Without a grid-size child the size stays as VXGridSize starts it.
    if (auto* size = pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kGridSize)))
        v.gridSize = {pf::stringValue(size->objectForKey("w")).toLongLong(), pf::stringValue(size->objectForKey("h")).toLongLong()};
    v.tablePointWidth = pf::Ref<VXAbsorelativeFloat>(pf::as<VXAbsorelativeFloat>(decoder->decodeObjectForKey(kTablePointWidth)));
    v.relativeTablePosition = decoder->decodeFloatForKey(kRelativeTablePosition);
    // Negative counts are raised to 0 before the cast. Otherwise -1 would turn into
    // 18446744073709551615 rows, as the fields are unsigned. The same holds for the three counts
    // below.
    v.headerRowCount = uint64_t(std::max<int64_t>(0, decoder->decodeIntegerForKey(kHeaderRowCount)));
    v.footerRowCount = uint64_t(std::max<int64_t>(0, decoder->decodeIntegerForKey(kFooterRowCount)));
    v.leadingColumnCount = uint64_t(std::max<int64_t>(0, decoder->decodeIntegerForKey(kLeadingColumnCount)));
    v.trailingColumnCount = uint64_t(std::max<int64_t>(0, decoder->decodeIntegerForKey(kTrailingColumnCount)));
    v.repeatingHeaderMode =
        pf::Ref<VXNewTableRepeatingHeaderMode>(pf::as<VXNewTableRepeatingHeaderMode>(decoder->decodeObjectForKey(kRepeatingHeaderMode)));
    // The constructor fills in a missing width but not a missing mode, so the mode has to be set
    // here.
    if (!v.repeatingHeaderMode)
        v.repeatingHeaderMode = VXNewTableRepeatingHeaderMode::none();
    v.cellContents = pf::Ref<pf::Dictionary>(pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kCellContents)));
    return initWithValues(std::move(v));
}

const VXXMLClass* VXTableTemplate::xmlClass()
{
    // Made once, on the first call, so each caller gets the same pointer. Only the address of
    // xmlBuilder is stored, so its own call to xmlClass() does not recurse.
    static const VXXMLClass c{"VXTableTemplate", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXTableTemplate::xmlBuilder()
{
    // The builder chosen for a tag must yield the type the decoder casts to: a VXAbsorelativeFloat
    // for the width, a dictionary for the grid size and the cell texts.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {
                        {kName, VXXMLStringBuilder()},
                        {kGridSize, VXXMLTagAttributesRetainer::builder()},
                        {kTablePointWidth, VXXMLBuilderFor<VXAbsorelativeFloat>()},
                        {kRelativeTablePosition, VXXMLNumberBuilder()},
                        {kHeaderRowCount, VXXMLNumberBuilder()},
                        {kFooterRowCount, VXXMLNumberBuilder()},
                        {kLeadingColumnCount, VXXMLNumberBuilder()},
                        {kTrailingColumnCount, VXXMLNumberBuilder()},
                        {kRepeatingHeaderMode, VXNewTableRepeatingHeaderMode::xmlBuilder()},
                        {kCellContents, VXXMLDictionaryBuilder::builderWithSingleBuilder(VXAttributedStringXMLBuilder())},
                    });
}
