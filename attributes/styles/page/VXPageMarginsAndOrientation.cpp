/*
 * Keeps a section's margins, its facing-pages and landscape flags, and optionally a paper size of
 * its own, and derives the sheet and margins for its pages. Objects are changed by copying: each
 * setter returns a new one. Paper is stored upright, shorter side first, and only the landscape
 * flag turns it when the page's size is asked for. The constructor takes no paper size, so code
 * that builds an object from separate values has to carry it over itself. Decoding sends the paper
 * through the same setter as other callers, so stored sizes meet the same limits.
 */
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"

#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include <algorithm>
#include <cstring>

namespace {
// These tags are part of the saved format and are shared by the encoder, the decoder and the
// builder.
const QString kFacingPages = QStringLiteral("facing-pages");
const QString kLandscape = QStringLiteral("landscape-orientation");
const QString kTop = QStringLiteral("top-margin");
const QString kBottom = QStringLiteral("bottom-margin");
const QString kOuter = QStringLiteral("outer-margin");
const QString kInner = QStringLiteral("inner-margin");
const QString kPaperWidth = QStringLiteral("paper-width");
const QString kPaperHeight = QStringLiteral("paper-height");

// Puts the shorter side in the width: 792 by 612 becomes 612 by 792, and a size already upright is
// unchanged.
pf::Size upright(pf::Size size)
{
    return {std::min(size.width, size.height), std::max(size.width, size.height)};
}

// As for the document's paper: a PDF page is at most 14,400 units a side,
// and a paper under half an inch (none, negative, not a number) is none.
constexpr double kSmallestPaperSide = 36, kLargestPaperSide = 14400;
}

// Four neighbouring arguments are doubles in the order top, bottom, outer, inner, so the compiler
// cannot catch a mix-up.
VXPageMarginsAndOrientation::VXPageMarginsAndOrientation(bool facingPages, bool landscapeOrientation, double topMargin,
                                                         double bottomMargin, double outerMargin, double innerMargin)
    : facingPages_(facingPages), landscapeOrientation_(landscapeOrientation), topMargin_(topMargin),
      bottomMargin_(bottomMargin), outerMargin_(outerMargin), innerMargin_(innerMargin)
{
}

pf::Ref<VXPageMarginsAndOrientation> VXPageMarginsAndOrientation::defaultMarginsAndOrientation()
{
    // Single-sided and portrait, with 90 units (1.25 inches) at top and bottom and 72 units (1
    // inch) at the sides.
    return pf::make<VXPageMarginsAndOrientation>(false, false, 90.0, 90.0, 72.0, 72.0);
}

// Each setter copies the whole object, paper size included, and then overwrites the one field
// named by `expression`. A field added to the class is thus carried along without changes here.
#define VX_MARGINS_SETTER(Name, Type, expression)                                                                        \
    pf::Ref<VXPageMarginsAndOrientation> VXPageMarginsAndOrientation::marginsAndOrierntationBySetting##Name(Type value) const \
    {                                                                                                                     \
        auto copy = pf::make<VXPageMarginsAndOrientation>(*this);                                                         \
        copy->expression = value;                                                                                         \
        return copy;                                                                                                      \
    }

VX_MARGINS_SETTER(FacingPages, bool, facingPages_)
VX_MARGINS_SETTER(LandscapeOrientation, bool, landscapeOrientation_)
VX_MARGINS_SETTER(TopMargin, double, topMargin_)
VX_MARGINS_SETTER(BottomMargin, double, bottomMargin_)
VX_MARGINS_SETTER(InnerMargin, double, innerMargin_)
VX_MARGINS_SETTER(OuterMargin, double, outerMargin_)

#undef VX_MARGINS_SETTER

pf::Ref<VXPageMarginsAndOrientation> VXPageMarginsAndOrientation::marginsAndOrientationBySettingPaperSize(pf::Size value) const
{
    auto copy = pf::make<VXPageMarginsAndOrientation>(*this);
    // Both sides must reach the minimum, or the section ends up without paper of its own; passing
    // an empty size therefore removes it. Comparisons with a not-a-number value are false and lead
    // there too. Larger sides are cut to the limit before turning: 20000 by 500 becomes 14400 by
    // 500 and is stored as 500 by 14400. The landscape flag is not touched, even for a size given
    // wider than high.
    copy->paperSize_ = value.width >= kSmallestPaperSide && value.height >= kSmallestPaperSide
                           ? upright({std::min(value.width, kLargestPaperSide), std::min(value.height, kLargestPaperSide)})
                           : pf::Size{};
    return copy;
}

pf::Size VXPageMarginsAndOrientation::pagePaperSizeForDocumentPaper(pf::Size documentPaper) const
{
    // The document's paper is turned upright as well, so that the swap below gives landscape
    // however it was supplied. A document paper of 792 by 612 becomes 612 by 792 and, with the
    // flag set, 792 by 612 again; without this step the swap would make it portrait.
    pf::Size paper = upright(hasPaperSize() ? paperSize_ : documentPaper);
    if (landscapeOrientation_)
        std::swap(paper.width, paper.height);
    return paper;
}

VXPageMargins VXPageMarginsAndOrientation::pageMargins() const
{
    // The order here is top, inner, bottom, outer, unlike the constructor's.
    return VXPageMarginsMake(facingPages_, topMargin_, innerMargin_, bottomMargin_, outerMargin_);
}

pf::Ref<VXPageMarginsAndOrientation> VXPageMarginsAndOrientation::marginsAndOrierntationBySettingPageMargins(
    const VXPageMargins& margins) const
{
    // The margins carry no orientation, so this object's is kept.
    auto made = pf::make<VXPageMarginsAndOrientation>(margins.facingPages, landscapeOrientation_, margins.top, margins.bottom,
                                                      margins.outerOrRight, margins.innerOrLeft);
    // The new object was not made as a copy, so without this line setting margins would drop the
    // section's own paper.
    made->paperSize_ = paperSize_;
    return made;
}

bool VXPageMarginsAndOrientation::isEqualToMarginsAndOrientation(const VXPageMarginsAndOrientation* other) const
{
    // Margins are compared exactly, without a tolerance.
    return other && other->facingPages_ == facingPages_ && other->landscapeOrientation_ == landscapeOrientation_
           && other->topMargin_ == topMargin_ && other->bottomMargin_ == bottomMargin_
           && other->outerMargin_ == outerMargin_ && other->innerMargin_ == innerMargin_
           && other->paperSize_ == paperSize_;
}

bool VXPageMarginsAndOrientation::isEqual(const pf::Object* other) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXPageMarginsAndOrientation*>(other);
    // The cast also accepts derived classes; comparing class names keeps an object that reports
    // another name from being equal.
    return o && std::strcmp(o->className(), className()) == 0 && isEqualToMarginsAndOrientation(o);
}

size_t VXPageMarginsAndOrientation::hash() const
{
    // Equality treats -0.0 and 0.0 as the same, so both are hashed as 0.0.
    auto h = [](double d) { return std::hash<double>()(d == 0 ? 0.0 : d); };
    // The flags pack into one number from 0 to 3: facing pages without landscape gives 2. Bottom
    // and inner margins and the paper are left out, so objects differing only there collide and
    // equality separates them.
    return pf::hashCombine(pf::hashCombine(h(topMargin_), h(outerMargin_)), size_t(facingPages_) * 2 + landscapeOrientation_);
}

void VXPageMarginsAndOrientation::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeBoolWithTag(facingPages_, kFacingPages);
    encoder->encodeBoolWithTag(landscapeOrientation_, kLandscape);
    encoder->encodeFloatWithTag(topMargin_, kTop);
    encoder->encodeFloatWithTag(bottomMargin_, kBottom);
    encoder->encodeFloatWithTag(outerMargin_, kOuter);
    encoder->encodeFloatWithTag(innerMargin_, kInner);
    // Written only for a section with paper of its own, so that documents
    // without one stay as they were.
    if (hasPaperSize()) {
        // The stored sides are upright; the direction of the page is saved by the landscape flag
        // alone.
        encoder->encodeFloatWithTag(paperSize_.width, kPaperWidth);
        encoder->encodeFloatWithTag(paperSize_.height, kPaperHeight);
    }
}

pf::Ref<pf::Object> VXPageMarginsAndOrientation::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Values are looked up by tag, so the order in which these arguments are evaluated does not
    // matter, but their positions must follow the constructor.
    auto made = pf::make<VXPageMarginsAndOrientation>(decoder->decodeBoolForKey(kFacingPages), decoder->decodeBoolForKey(kLandscape),
                                                      decoder->decodeFloatForKey(kTop), decoder->decodeFloatForKey(kBottom),
                                                      decoder->decodeFloatForKey(kOuter), decoder->decodeFloatForKey(kInner));
    // Going through the setter applies the size limits to stored paper, and a size below the
    // minimum leaves the section to use the document's paper.
    return made->marginsAndOrientationBySettingPaperSize({decoder->decodeFloatForKey(kPaperWidth), decoder->decodeFloatForKey(kPaperHeight)});
}

const VXXMLClass* VXPageMarginsAndOrientation::xmlClass()
{
    // Refers to xmlBuilder() by address only, as that function calls back into xmlClass().
    static const VXXMLClass c{"VXPageMarginsAndOrientation", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr,
                              nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXPageMarginsAndOrientation::xmlBuilder()
{
    // The paper tags are listed although they are written only for sections with their own paper.
    // The flags use the number builder, like the measurements.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kFacingPages, VXXMLNumberBuilder()},
                     {kLandscape, VXXMLNumberBuilder()},
                     {kTop, VXXMLNumberBuilder()},
                     {kBottom, VXXMLNumberBuilder()},
                     {kOuter, VXXMLNumberBuilder()},
                     {kInner, VXXMLNumberBuilder()},
                     {kPaperWidth, VXXMLNumberBuilder()},
                     {kPaperHeight, VXXMLNumberBuilder()}});
}
