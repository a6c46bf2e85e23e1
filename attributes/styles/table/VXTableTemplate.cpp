/*
 * Holds the values of a table template, keeps size, counts and cell texts in step while they are
 * edited, and carries them to and from XML. Defaults, mutable copies and decoded templates are all
 * built from one Values record through the same constructor, which settles a missing width and
 * empty texts. The size and count setters of the mutable class work against the current grid size,
 * and shrinking the grid also drops texts. Rendering texts for a style goes through one
 * process-wide function pointer; until it is installed, the render methods hand back the receiver.
 */
#include "attributes/styles/table/VXTableTemplate.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/records/VXInsetRecords.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

#include "pf/Number.h"
#include "pf/Format.h"
#include "pf/String.h"

#include <algorithm>
#include <atomic>

namespace {

// These strings are both the tags written and the keys looked up on reading, so encoder, decoder
// and builder table must use the same constant. Changing one alters the stored format, and values
// written under the former tag would no longer be found.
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
    // Opens and closes the entry's element itself, so that whatever the attributed string writes
    // is nested under the tag of its grid point.
    void encodeObjectWithTagToEncoder(const pf::Object* object, const QString& tag, VXXMLEncoder* encoder) override
    {
        encoder->startChildWithTag(tag);
        VXEncodeAttributedStringValue(dynamic_cast<const pf::AttributedString*>(object), encoder);
        encoder->endChild();
    }
};

} // namespace

VXTableTemplate::VXTableTemplate(Values values) : values_(std::move(values))
{
    // A template read without a width, or built from a record that leaves it out, gets its width
    // here, so the decoder needs no fallback of its own.
    if (!values_.tablePointWidth)
        values_.tablePointWidth = VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(100);
    // An empty dictionary becomes null, so that "no texts" has one form: the encoder and the
    // render methods test only the pointer, and a template built with an empty dictionary compares
    // equal to one built with none.
    if (values_.cellContents)
        values_.cellContents = values_.cellContents->isEmpty() ? nullptr
                                                               : pf::dynamicCast<pf::Dictionary>(values_.cellContents->copy());
}

namespace {

// Shared by the immutable and the mutable default so that both start out equal. The four counts
// stay 0 and the texts null from the record's own initialisers. The name is localized, and since
// equality compares names, defaults made under different languages can differ.
VXTableTemplate::Values defaultTemplateValues()
{
    VXTableTemplate::Values v;
    v.name = VXLocalizedString("Default");
    v.gridSize = {4, 4};
    v.tablePointWidth = VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(100);
    v.relativeTablePosition = 50;
    v.repeatingHeaderMode = VXNewTableRepeatingHeaderMode::none();
    return v;
}

// Atomic because it may be installed on one thread while another renders. It is one setting for
// the whole program, and a later installation replaces the earlier one.
std::atomic<VXTableTemplate::CellTextsRenderer> tableTemplateCellTextsRenderer{nullptr};

// Two counts that must fit in `limit` together, shrunk in proportion.
void limitTemplateCountsTogether(uint64_t& first, uint64_t& second, int64_t limit)
{
    // Counts that already fit are left exactly as they are: 3 header and 1 footer rows in a grid
    // of 4 stay 3 and 1, while in a grid of 3 both are reconsidered.
    if (double(first) + double(second) <= double(limit))
        return;
    const VXPairOfFloat pair = VXPairOfFloatsByLimitingProportionallyAndRounding(double(first), double(second), double(limit));
    // Converting a negative double to an unsigned integer is undefined in C++, hence the floor of
    // 0 before each cast.
    first = uint64_t(std::max(pair.first, 0.0));
    second = uint64_t(std::max(pair.second, 0.0));
}

uint64_t templateCountLimit(uint64_t count, int64_t limit)
{
    // The limit is raised to 0 before the cast, since a negative one would turn into a huge
    // unsigned number and limit nothing. With a limit of 4, a count of 7 becomes 4 and a count of
    // 2 stays.
    return std::min<uint64_t>(count, uint64_t(std::max<int64_t>(limit, 0)));
}

// Sets one of two counts that share `limit` (header and footer rows, leading
// and trailing columns); the other gives way when both no longer fit.
void setTemplateCountBeside(uint64_t& count, uint64_t& other, int64_t limit, uint64_t value)
{
    // Limiting comes before the comparison, so asking for 9 header rows when all 4 rows are
    // headers already counts as no change.
    value = templateCountLimit(value, limit);
    if (value == count)
        return;
    count = value;
    // The count just set wins and the other takes what is left, unlike a grid resize, which
    // shrinks both. With 4 rows, 1 header and 2 footers, setting 3 headers gives 3 + 2 = 5, so the
    // footers drop to 4 - 3 = 1.
    if (value + other > uint64_t(std::max<int64_t>(limit, 0)))
        other = uint64_t(limit) - value;
}

} // namespace

pf::Ref<VXTableTemplate> VXTableTemplate::defaultTemplate()
{
    return initWithValues(defaultTemplateValues());
}

pf::Ref<VXMutableTableTemplate> VXMutableTableTemplate::defaultTemplate()
{
    return initWithValues(defaultTemplateValues());
}

pf::Ref<VXMutableTableTemplate> VXTableTemplate::mutableCopy() const
{
    // The width and repeating-mode objects are shared with the receiver. That works because the
    // setters put another object in place instead of altering the shared one.
    return VXMutableTableTemplate::initWithValues(values_);
}

pf::AttributedString* VXTableTemplate::cellContentForCellAtGridPoint(VXGridPoint point) const
{
    // The result is borrowed from the dictionary. On a mutable template a later change of texts
    // replaces that dictionary, so a caller that keeps the text longer needs its own reference.
    return values_.cellContents ? pf::as<pf::AttributedString>(values_.cellContents->objectForKey(VXGridPointToKey(point)))
                                : nullptr;
}

void VXTableTemplate::setCellTextsRenderer(CellTextsRenderer renderer)
{
    tableTemplateCellTextsRenderer.store(renderer);
}

pf::Ref<VXTableTemplate> VXTableTemplate::templateByRenderingCellContentsWithStyle(const VXTableStyle* style) const
{
    return templateByProcessingRenderingOfCellsWithTableStyle(true, style);
}

pf::Ref<VXTableTemplate> VXTableTemplate::templateByUnrenderingCellContentsWithStyle(const VXTableStyle* style) const
{
    return templateByProcessingRenderingOfCellsWithTableStyle(false, style);
}

pf::Ref<VXTableTemplate> VXTableTemplate::templateByProcessingRenderingOfCellsWithTableStyle(bool render,
                                                                                           const VXTableStyle* style) const
{
    // Loaded once into a local, so the pointer tested for null is the same one called below.
    const CellTextsRenderer renderer = tableTemplateCellTextsRenderer.load();
    if (!values_.cellContents || !renderer)
        return pf::Ref<VXTableTemplate>(const_cast<VXTableTemplate*>(this));
    // The renderer is given the receiver, whose texts are still unprocessed, and its result goes
    // only into the copy; the receiver stays as it was.
    pf::Ref<VXMutableTableTemplate> copy = mutableCopy();
    copy->values_.cellContents = renderer(this, style, render);
    return copy;
}

void VXMutableTableTemplate::setGridSize(VXGridSize size)
{
    // The floor of 1 is applied before the comparison, so a request for 0 × 0 on a 1 × 1 grid
    // changes nothing.
    size.width = std::max<int64_t>(size.width, 1);
    size.height = std::max<int64_t>(size.height, 1);
    const VXGridSize old = values_.gridSize;
    if (old.width == size.width && old.height == size.height)
        return;
    // Stored before trimming, because trimCells reads the grid size from the values and would
    // otherwise test against the old grid. The old size is kept aside to tell shrinking from
    // growing.
    values_.gridSize = size;
    limitTemplateCountsTogether(values_.headerRowCount, values_.footerRowCount, size.height);
    limitTemplateCountsTogether(values_.leadingColumnCount, values_.trailingColumnCount, size.width);
    // One smaller dimension is enough: going from 4 × 4 to 5 × 3 widens the grid but still loses
    // the texts of the row with y = 3. Pure growth cannot push a text outside, so the pass is
    // skipped.
    if (size.width < old.width || size.height < old.height)
        trimCells();
}

void VXMutableTableTemplate::setHeaderRowCount(uint64_t count)
{
    setTemplateCountBeside(values_.headerRowCount, values_.footerRowCount, values_.gridSize.height, count);
}

void VXMutableTableTemplate::setFooterRowCount(uint64_t count)
{
    setTemplateCountBeside(values_.footerRowCount, values_.headerRowCount, values_.gridSize.height, count);
}

void VXMutableTableTemplate::setLeadingColumnCount(uint64_t count)
{
    setTemplateCountBeside(values_.leadingColumnCount, values_.trailingColumnCount, values_.gridSize.width, count);
}

void VXMutableTableTemplate::setTrailingColumnCount(uint64_t count)
{
    setTemplateCountBeside(values_.trailingColumnCount, values_.leadingColumnCount, values_.gridSize.width, count);
}

void VXMutableTableTemplate::setCellContentsAtGridPoint(const pf::AttributedString* contents, VXGridPoint point)
{
    const VXGridSize size = values_.gridSize;
    // Points count from 0, so in a 4 × 4 grid (3,3) is the last valid one and (4,0) throws. The
    // test precedes every change, so the template is untouched when it throws.
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            pf::stringWithFormat("%s grid point (%lu,%lu) out of bounds (%lu, %lu)",
                                                 "-[VXMutableTableTemplate setCellContents:atGridPoint:]",
                                                 uint64_t(point.x), uint64_t(point.y), uint64_t(size.width),
                                                 uint64_t(size.height)));
    // The end-of-text character of an empty cell alone is no text.
    const bool empty = !contents || contents->length() == 0
                       || (contents->length() == 1 && contents->attributesAtIndex(0, nullptr)->isEmpty());
    // Edits a copy, then hands it to setCellContentsDictionary, which turns the dictionary back
    // into null when the last text has been removed.
    auto texts = values_.cellContents ? values_.cellContents->mutableCopy() : pf::MutableDictionary::create();
    if (empty)
        texts->removeObjectForKey(VXGridPointToKey(point));
    else
        texts->setObjectForKey(contents->copy(), VXGridPointToKey(point));
    setCellContentsDictionary(texts.get());
}

void VXMutableTableTemplate::setCellContentsDictionary(const pf::Dictionary* contents)
{
    // Handing back the current dictionary needs no new copy; this also covers null when there are
    // no texts.
    if (contents == values_.cellContents.get())
        return;
    values_.cellContents = contents && !contents->isEmpty() ? pf::dynamicCast<pf::Dictionary>(contents->copy()) : nullptr;
}

void VXMutableTableTemplate::trimCells()
{
    if (!values_.cellContents)
        return;
    const VXGridSize size = values_.gridSize;
    // Survivors are gathered in a new dictionary, so nothing is removed from the one being
    // iterated. In a 3 × 2 grid the text at (2,1) is kept and the one at (3,0) is left out.
    auto kept = pf::MutableDictionary::create();
    for (const auto& entry : *values_.cellContents) {
        const VXGridPoint point = VXGridPointFromKey(pf::stringValue(entry.key.get()));
        if (point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height)
            kept->setObjectForKey(entry.value, entry.key);
    }
    setCellContentsDictionary(kept.get());
}

bool VXTableTemplate::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    // Mutable templates pass this cast too, so a template and its mutable copy are equal while
    // their values agree. The hash uses the name alone, which fits, as equal templates have equal
    // names.
    auto* o = dynamic_cast<const VXTableTemplate*>(other);
    if (!o)
        return false;
    const Values& a = values_;
    const Values& b = o->values_;
    // ignoreStyleIDs matters only for the cell texts. The position is compared exactly, without a
    // tolerance.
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
    // The size is written as attributes of one element, not as text, which is why the builder
    // table pairs this tag with an attribute retainer.
    encoder->startChildWithTag(kGridSize);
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
    // The element is left out entirely when there are no texts, and its absence is read back as
    // null.
    if (values_.cellContents) {
        // Every text is written by the helper, whatever its key.
        auto helper = pf::make<CellContentsHelper>();
        auto helpers = pf::MutableDictionary::create();
        // Helpers are looked up per key, so the one helper object is registered under each grid
        // point that has a text.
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
    if (auto* size = pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kGridSize)))
        v.gridSize = {pf::stringValue(size->objectForKey("w")).toLongLong(), pf::stringValue(size->objectForKey("h")).toLongLong()};
    v.tablePointWidth = pf::Ref<VXAbsorelativeFloat>(pf::as<VXAbsorelativeFloat>(decoder->decodeObjectForKey(kTablePointWidth)));
    v.relativeTablePosition = decoder->decodeFloatForKey(kRelativeTablePosition);
    // Negative counts are raised to 0 while still signed; cast directly, -1 would become the
    // largest 64-bit count.
    v.headerRowCount = uint64_t(std::max<int64_t>(0, decoder->decodeIntegerForKey(kHeaderRowCount)));
    v.footerRowCount = uint64_t(std::max<int64_t>(0, decoder->decodeIntegerForKey(kFooterRowCount)));
    v.leadingColumnCount = uint64_t(std::max<int64_t>(0, decoder->decodeIntegerForKey(kLeadingColumnCount)));
    v.trailingColumnCount = uint64_t(std::max<int64_t>(0, decoder->decodeIntegerForKey(kTrailingColumnCount)));
    v.repeatingHeaderMode =
        pf::Ref<VXNewTableRepeatingHeaderMode>(pf::as<VXNewTableRepeatingHeaderMode>(decoder->decodeObjectForKey(kRepeatingHeaderMode)));
    // Unlike the width, a missing repeating mode is not filled in by the constructor, so it has to
    // be set here.
    if (!v.repeatingHeaderMode)
        v.repeatingHeaderMode = VXNewTableRepeatingHeaderMode::none();
    v.cellContents = pf::Ref<pf::Dictionary>(pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kCellContents)));
    return initWithValues(std::move(v));
}

const VXXMLClass* VXTableTemplate::xmlClass()
{
    // One static instance, so the returned pointer stays valid and identical for the whole run.
    // Only the address of xmlBuilder is stored, so its own call to xmlClass does not re-enter this
    // initialisation.
    static const VXXMLClass c{"VXTableTemplate", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXTableTemplate::xmlBuilder()
{
    // A value added to the encoder needs an entry here as well as a decode call. Cell texts use a
    // single builder for every entry because their keys are grid points, not a fixed set of names.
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
