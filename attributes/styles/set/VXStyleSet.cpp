/*
 * Builds, edits, compares, reads and writes a set of styles that keeps one list per style kind.
 * XML decoding, older archives and sets made by name all end in
 * initWithStyleSetNameStylesetIDLockingStateStyles, which constructs the set, fills absent
 * section, index, table and autotitle lists with defaults and then treats duplicate references.
 * Reading a whole file goes through mapping contexts installed for the length of the read: plain
 * reading merges equal styles, while the makeUnique methods turn styles into copies with new IDs.
 * Edits can be bracketed by startModification and endModification, which report changed kinds
 * once, at the outermost end.
 */
#include "attributes/styles/set/VXStyleSet.h"

#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/legacy/VXAttributeArchiveClasses.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/interface/VXLocalization.h"
#include "foundation/logging/VXLog.h"
#include "attributes/styles/set/VXMappingStyleContext.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/zip/VXZippedFileWrappers.h"

#include "pf/Error.h"
#include "pf/NotificationCenter.h"
#include "pf/String.h"

#include <QDir>

#include <QtGlobal>

#include <functional>

namespace {

const QString kLockingState = QStringLiteral("locking-state");
const QString kStyleElement = QStringLiteral("style");

QString setKey(VXStyleKind kind)
{
    return QString::fromLatin1(VXStyleKindInfoFor(kind).styleSetKey);
}

// A list read from a file may name any pooled object (a text language, a
// style of another kind); every user of the set takes its entries for styles
// of the list's kind, so anything else is left out, and said so.
pf::Ref<pf::Array> stylesOfKind(const pf::Array* list, VXStyleKind kind)
{
    // An absent list stays null instead of becoming an empty one, because upgradeStyleSet gives
    // defaults only to kinds that have no list.
    if (!list)
        return nullptr;
    auto kept = pf::MutableArray::create();
    for (const auto& member : *list) {
        auto* style = dynamic_cast<const VXStyle*>(member.get());
        if (style && style->styleKind() == kind)
            kept->addObject(member);
        else
            VXLog_imp(1, "style set: an entry of the \"%@\" list is no such style and is left out",
                      QString::fromLatin1(VXStyleKindInfoFor(kind).styleSetKey));
    }
    return kept;
}

} // namespace

// ---- the VXStyle operations that look into a set ----

void VXAddStyleToStyleSet(VXStyleSet* styleSet, const VXStyle* style)
{
    if (styleSet && style)
        styleSet->styleArrayForKind(style->styleKind())->addStyle(const_cast<VXStyle*>(style));
}

QString VXStyle::uiName(const VXStyleSet* styleSet) const
{
    // A style named Body reads as "Body" when the set's list for its kind contains it, and has the
    // mark and a space in front otherwise, also when no set is given.
    if (styleSet && styleSet->styleArrayForKind(styleKind())->containsStyle(this))
        return styleName();
    return pf::stringWithFormat("%@ %@", blackDiamondString(), styleName());
}

// ---- the set ----

VXStyleSet::VXStyleSet(const QString& name, const QString& stylesetID, VXStyleSetLockingState* lockingState,
                       const VXStyleLists& styles)
    : name_(name), stylesetID_(stylesetID), lockingState_(lockingState)
{
    // Each kind gets its array object even if the list given for it is null, since the loops over
    // styles_ dereference every entry without a test.
    for (VXStyleKind kind : VXAllStyleKinds) {
        const size_t i = size_t(VXStyleKindIndex(kind));
        styles_[i] = VXStyleSetStyleArray::initWithStylesContainmentNotification(
            stylesOfKind(styles[i].get(), kind).get(), QString::fromLatin1(VXStyleKindInfoFor(kind).containmentNotification));
    }
}

pf::Ref<VXStyleSet> VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(const QString& name,
                                                                                const QString& stylesetID,
                                                                                VXStyleSetLockingState* lockingState,
                                                                                const VXStyleLists& styles)
{
    // Upgraded once the set is owned: the default index style reads the set.
    auto set = pf::make<VXStyleSet>(name, stylesetID, lockingState, styles);
    // Defaults come first, so that the pass over duplicate references also covers the lists just
    // filled.
    set->upgradeStyleSet();
    set->fixDuplicateReferences();
    return set;
}

pf::Ref<VXStyleSet> VXStyleSet::initWithName(const QString& name)
{
    // The lists are empty, not null, which keeps upgradeStyleSet from adding default styles: the
    // new set starts with no styles at all, and isValidStyleSet is false until every kind has one.
    VXStyleLists empty;
    for (auto& list : empty)
        list = pf::Array::create();
    return initWithStyleSetNameStylesetIDLockingStateStyles(name, generateUniqueStyleSetID(),
                                                           VXStyleSetLockingState::lockingStateWithValue(0), empty);
}

QString VXStyleSet::generateUniqueStyleSetID()
{
    return generateUUIDWithFormat("VXSS-%@");
}

bool VXStyleSet::isPlainStyleSetIdentifier(const QString& stylesetID)
{
    // The identifier becomes a file name in filename(), so anything that could act as a path is
    // refused: "a/b" and "a..b" fail, while "a.b" passes.
    if (stylesetID.isEmpty() || stylesetID.contains(QLatin1Char('/')) || stylesetID.contains(QLatin1String("..")))
        return false;
    for (QChar c : stylesetID) {
        const char16_t u = c.unicode();
        // Refuses the control characters on both sides of printable ASCII, 0x00 to 0x1F and 0x7F
        // to 0x9F; a space (0x20) is allowed.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return false;
    }
    return true;
}

bool VXStyleSet::isLocked() const
{
    // A set without a locking state counts as unlocked.
    return lockingState_ && lockingState_->value() != 0;
}

QString VXStyleSet::filename(pf::Ref<pf::Error>* outError) const
{
    // The identifier is tested here and not at construction, so a set with an unusable one can
    // still be read and worked with; only naming its file fails. The empty string is the sign of
    // failure, and a successful result can't be empty because it contains at least the dot.
    if (!isPlainStyleSetIdentifier(stylesetID_)) {
        pf::setError(outError, pf::Error::make(VXStyleSetErrorDomain, VXStyleSetUnsafeIdentifier,
                                               pf::stringWithFormat("The style set identifier \"%@\" cannot name a file.",
                                                                    stylesetID_)));
        return QString();
    }
    return pf::stringWithFormat("%@.%@", stylesetID_, filenameExtension());
}

VXStyleSetStyleArray* VXStyleSet::styleArrayForStyle(const pf::Object* style) const
{
    auto* s = dynamic_cast<const VXStyle*>(style);
    return s ? styleArrayForKind(s->styleKind()) : nullptr;
}

bool VXStyleSet::isValidStyleSet() const
{
    for (const auto& array : styles_)
        if (array->count() == 0)
            return false;
    return true;
}

void VXStyleSet::startModification()
{
    // Only the outermost start clears the flags. Clearing them in a nested start would lose the
    // changes already made in the outer one.
    if (modificationNestingLevel_ == 0)
        for (const auto& array : styles_)
            array->clearContainmentChangeFlag();
    ++modificationNestingLevel_;
}

void VXStyleSet::endModification()
{
    // An end without a start sends no notification and puts the level back to zero, so that the
    // next start counts as outermost again.
    if (modificationNestingLevel_ < 1) {
        qWarning("Ilegal modification nesting");
        modificationNestingLevel_ = 0;
        return;
    }
    // With two nested pairs the level runs 1, 2, 1, 0, and only the last step goes on to post.
    if (--modificationNestingLevel_ != 0)
        return;
    for (const auto& array : styles_)
        if (array->styleContainmentChanged())
            pf::NotificationCenter::defaultCenter().postNotification(array->containmentNotification(), this);
    // Clearing waits for a loop of its own, so that an observer called during the posting can
    // still read the flags of the other kinds.
    for (const auto& array : styles_)
        array->clearContainmentChangeFlag();
}

bool VXStyleSet::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXStyleSet*>(other);
    // The set's own ID has to agree even when ignoreStyleIDs is true, as that flag concerns only
    // the styles. A set from a makeUnique method therefore differs from its source here, having
    // been given a new ID.
    if (!o || o->name_ != name_ || o->stylesetID_ != stylesetID_ || o->lockingState_ != lockingState_)
        return false;
    for (VXStyleKind kind : VXAllStyleKinds)
        if (!styleArrayForKind(kind)->isDeeplyEqualIgnoreStyleIDs(o->styleArrayForKind(kind), ignoreStyleIDs))
            return false;
    return true;
}

pf::Ref<VXStyleSet> VXStyleSet::allRelatedStyles() const
{
    // The collector is a new set that starts without styles, default ones included, so what it
    // holds at the end was added by the arrays.
    auto related = initWithName(pf::stringWithFormat("all related styles of %@", name_));
    for (const auto& array : styles_)
        array->addRelatedStylesToStyleSet(related.get());
    return related;
}

void VXStyleSet::reloadInternalsWithEnvironment(VXStyleEnvironment* environment) const
{
    for (const auto& array : styles_)
        array->reloadInternalsWithEnvironment(environment);
}

void VXStyleSet::upgradeStyleSet()
{
    auto fill = [this](VXStyleKind kind, const pf::Ref<VXStyle>& style) {
        VXStyleSetStyleArray* array = styleArrayForKind(kind);
        // An empty list is left alone; only a missing one is filled. If no default could be made,
        // the kind stays without a list.
        if (!array->styles() && style)
            array->setStyles(pf::Array::withObjects({style}).get());
    };
    // The test that fill makes is made here too, so that no default style is built just to be
    // dropped. Character, paragraph, list, page and note styles get no default.
    if (!sectionStylesArray()->styles())
        fill(VXStyleKind::Section, VXSectionStyle::initWithSectionStyleName(VXLocalizedString("Default Section Style")));
    if (!indexStylesArray()->styles())
        fill(VXStyleKind::Index, VXIndexStyle::initWithNameStyleSet(VXLocalizedString("Default Index Style"), this));
    if (!tableStylesArray()->styles()) {
        // A table style supplied by the context is preferred, and the general default serves only
        // when there is none.
        pf::Ref<VXTableStyle> table = VXTableStyle::defaultTableStyleInContext();
        fill(VXStyleKind::Table, table ? table : VXTableStyle::defaultTableStyle());
    }
    if (!autotitleStylesArray()->styles())
        fill(VXStyleKind::Autotitle, VXAutotitleStyle::defaultAutotitleStyle());
}

void VXStyleSet::fixDuplicateReferences()
{
    for (const auto& array : styles_)
        array->fixDuplicateRefrences();
}

QString VXStyleSet::description() const
{
    return pf::stringWithFormat("%@, name: %@, id: %@", pf::Object::description(), name_, stylesetID_);
}

void VXStyleSet::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The tags written here must stay the same as those declared in xmlBuilder and asked for in
    // initWithVXXMLCoderAttributes. The kind lists share setKey in all three places for that
    // reason.
    encoder->encodeStringWithTag(name_, VXStyleNameTag);
    encoder->encodeStringWithTag(stylesetID_, VXStyleUniqueIDTag);
    encoder->encodeObjectWithTag(lockingState_.get(), kLockingState);
    for (VXStyleKind kind : VXAllStyleKinds)
        encoder->encodeArrayWithTagElementTags(styleArrayForKind(kind)->styles(), setKey(kind), kStyleElement);
}

pf::Ref<pf::Object> VXStyleSet::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    auto* name = pf::as<pf::String>(decoder->decodeObjectForKey(VXStyleNameTag));
    // The name is the one value that decoding insists on. A missing locking state becomes value 0,
    // and a missing list stays null for the upgrade to deal with.
    if (!name)
        return nullptr;
    auto* lockingState = pf::as<VXStyleSetLockingState>(decoder->decodeObjectForKey(kLockingState));
    VXStyleLists lists;
    for (VXStyleKind kind : VXAllStyleKinds)
        lists[size_t(VXStyleKindIndex(kind))] = pf::Ref<pf::Array>(pf::as<pf::Array>(decoder->decodeObjectForKey(setKey(kind))));
    return initWithStyleSetNameStylesetIDLockingStateStyles(
        name->value(), VXStyleDecodedString(decoder, VXStyleUniqueIDTag),
        lockingState ? lockingState : VXStyleSetLockingState::lockingStateWithValue(0), lists);
}

const VXXMLClass* VXStyleSet::xmlClass()
{
    static const VXXMLClass c{"VXStyleSet", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXStyleSet::xmlBuilder()
{
    VXXMLBuilderMap builders = {
        {VXStyleNameTag, VXXMLStringBuilder()},
        {VXStyleUniqueIDTag, VXXMLStringBuilder()},
        {kLockingState, VXXMLBuilderFor<VXStyleSetLockingState>()},
    };
    // List entries are references to pooled objects, whose kind the builder doesn't check; the
    // constructor sorts out foreign ones through stylesOfKind.
    for (VXStyleKind kind : VXAllStyleKinds)
        builders.insert(setKey(kind),
                        VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXXMLPooledReferenceBuilder(), kStyleElement));
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), builders);
}

// ---- style-set files ----

pf::Ref<pf::FileWrapper> VXStyleSet::styleSetFileWrapper() const
{
    return VXDocumentFormatArchivedFileWrapper(this);
}

bool VXStyleSet::writeToFolder(const QString& folder, pf::Ref<pf::Error>* outError) const
{
    // The name is settled before anything is archived or written, so a set that can't name a file
    // leaves the folder untouched.
    const QString name = filename(outError);
    if (name.isEmpty())
        return false;
    return styleSetFileWrapper()->writeToPath(QDir(folder).filePath(name), outError);
}

pf::Ref<VXStyleSet> VXStyleSet::styleSetWithFileWrapper(const pf::FileWrapper* fileWrapper, pf::Ref<pf::Error>* outError)
{
    // This array owns the contexts, while installed and the scope work with bare pointers. Being
    // declared before the scope, it's destroyed after it, so no installed context is gone while
    // still in use.
    std::array<pf::Ref<VXMappingStyleContext>, VXStyleKindCount> contexts;
    std::array<VXStyleContext*, VXStyleKindCount> installed{};
    for (size_t i = 0; i < contexts.size(); ++i) {
        contexts[i] = VXMappingStyleContext::create();
        installed[i] = contexts[i].get();
    }
    VXStyleContextOverrideScope scope(installed);
    int64_t delta = 0;
    pf::Ref<pf::Error> error;
    // The reader is made once and kept; each read reads with its own copy.
    static const pf::Ref<VXXMLObjectBuilding> reader = xmlBuilder();
    auto root = VXDocumentFormat::shared().unarchivedRootObject(fileWrapper, reader->readingCopy(), nullptr, &delta, false, &error);
    auto set = pf::dynamicCast<VXStyleSet>(root);
    // An error from the reader takes precedence. The general one covers a file that was read
    // without an error but whose root is something other than a style set.
    if (!set)
        pf::setError(outError, error ? error
                                     : pf::Error::make(VXStyleSetErrorDomain, VXStyleSetUnreadable,
                                                       QStringLiteral("The file holds no style set.")));
    return set;
}

pf::Ref<VXStyleSet> VXStyleSet::styleSetWithContentsOfFile(const QString& path, pf::Ref<pf::Error>* outError)
{
    auto wrapper = pf::FileWrapper::readFromPath(path, outError);
    return wrapper ? styleSetWithFileWrapper(wrapper.get(), outError) : nullptr;
}

namespace {

// Reads a factory set with one duplicating mapping context per style class
// installed, so that every style comes out as a copy with a new ID (equal
// styles as one copy), and gives the set a new ID too.
pf::Ref<VXStyleSet> makeUniqueStyleSetReading(const std::function<pf::Ref<pf::Object>()>& read)
{
    std::array<pf::Ref<VXMappingStyleContext>, VXStyleKindCount> contexts;
    std::array<VXStyleContext*, VXStyleKindCount> installed{};
    for (size_t i = 0; i < contexts.size(); ++i) {
        contexts[i] = VXMappingStyleContext::create();
        contexts[i]->setIsDuplicating(true);
        installed[i] = contexts[i].get();
    }
    // The contexts must be in place before decoding begins, which is why callers pass a function
    // and not a finished object: styles decoded earlier would have gone past the duplication.
    VXStyleContextOverrideScope scope(installed);
    auto set = pf::dynamicCast<VXStyleSet>(read());
    // The new ID is set after reading, replacing the one decoded from the source. If the root is
    // no style set, the result is null.
    if (set)
        set->setStylesetID(VXStyleSet::generateUniqueStyleSetID());
    return set;
}

} // namespace

pf::Ref<VXStyleSet> VXStyleSet::makeUniqueFromDefaultFileWrapper(const pf::FileWrapper* fileWrapper)
{
    pf::Ref<pf::FileWrapper> package(const_cast<pf::FileWrapper*>(fileWrapper));
    // A wrapper that is no directory is taken for a zipped package and unpacked first. A failure
    // to unpack is logged and gives null, so the exception doesn't reach the caller.
    if (!fileWrapper->isDirectory()) {
        try {
            package = fileWrapperByUnzipping(fileWrapper);
        } catch (const pf::Exception& e) {
            VXLog_imp(1, "%s, unzipping failed: %@", "+[VXStyleSet makeUniqueFromDefaultFileWrapper:]", e.reason());
            return nullptr;
        }
    }
    return makeUniqueStyleSetReading([&] { return VXDocumentFormatUnarchivedRootObject(package.get(), xmlBuilder(), nullptr); });
}

pf::Ref<VXStyleSet> VXStyleSet::makeUniqueFromDefaultData(const QByteArray& data)
{
    return makeUniqueStyleSetReading([&] {
        return VXDocumentFormatUnarchivedRootObjectWithLegacyOrFileWrapperData(data, xmlBuilder(), nullptr, VXStyleArchiveClasses());
    });
}

// ---- older archives ----

namespace {

// A kind's list: an array of styles of that kind, or none when the archive
// holds nil (the set then upgrades the kind as one that has no list).
pf::Ref<pf::Array> decodeStyleSetList(VXSequentialArchiveReader& coder, VXStyleKind kind)
{
    const char* what = VXStyleKindInfoFor(kind).styleSetKey;
    pf::Ref<pf::Array> list = VXDecodeObjectOfClass<pf::Array>(coder, what);
    // A null list skips the loop and is returned as null. An entry of the wrong kind is reported
    // as a failure of the archive here, unlike in the XML path, where stylesOfKind leaves it out
    // and logs it.
    for (size_t i = 0; list && i < list->count(); ++i) {
        auto* style = dynamic_cast<VXStyle*>(list->objectAtIndex(i));
        if (!style || style->styleKind() != kind)
            VXFailArchivedValueOfWrongClass(coder, what, list->objectAtIndex(i));
    }
    return list;
}

} // namespace

// Section styles came with version 3; index, table and autotitle styles were
// never stored, so the upgrade gives them (and older sets a section style)
// their defaults. What versions 1 to 3 stored after the note styles is of no
// use here and is passed over.
pf::Ref<pf::Object> VXStyleSet::initWithCoder(VXSequentialArchiveReader& coder)
{
    // Values in this archive are found by position, not by key. The order and number of the reads
    // below are the format itself, and one read added, dropped or moved would shift all that
    // follow.
    const int64_t version = VXArchivedClassVersion(coder, "VXStyleSet", 3);
    const QString name = VXDecodeStringObject(coder, "style set name");
    const QString stylesetID = VXDecodeStringObject(coder, "style set ID");
    VXStyleSetLockingState* lockingState = VXStyleSetLockingState::lockingStateWithValue(coder.decodeInt());
    VXStyleLists lists;
    const auto read = [&](VXStyleKind kind) { lists[size_t(VXStyleKindIndex(kind))] = decodeStyleSetList(coder, kind); };
    read(VXStyleKind::Character);
    read(VXStyleKind::Paragraph);
    read(VXStyleKind::List);
    // The section list lies between the list styles and the page styles, so the version test has
    // to stand exactly here.
    if (version >= 3)
        read(VXStyleKind::Section);
    read(VXStyleKind::Page);
    read(VXStyleKind::Note);
    // Version 0 ends after the note styles, version 1 adds a number, version 2 that number and
    // five objects, and version 3 the number and six objects.
    if (version >= 1)
        coder.decodeDouble();
    if (version >= 2) {
        const int passedOver = version >= 3 ? 6 : 5;
        for (int i = 0; i < passedOver; ++i)
            coder.skipObject();
    }
    return initWithStyleSetNameStylesetIDLockingStateStyles(
        name, stylesetID, lockingState ? lockingState : VXStyleSetLockingState::lockingStateWithValue(0), lists);
}
