// The behaviour every style kind shares: the modification bracket, style
// identifiers and the process-wide style contexts consulted while decoding.

#include "attributes/tests/StyleTestSupport.h"

#include "attributes/styles/VXModificationBracket.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/styles/VXStyleContextOverride.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

// The smallest style: a name, an ID and nothing else, of a kind chosen by
// the test.
class ProbeStyle : public VXStyle {
public:
    // Takes a generated ID, so two probes with the same kind and name still differ by ID until a
    // test sets one.
    ProbeStyle(VXStyleKind kind, const QString& name) : VXStyle(name, VXGenerateUniqueStyleID(kind)), kind_(kind) {}
    VXStyleKind styleKind() const override { return kind_; }
    bool applyStyle(const VXStyle*) override { return false; }
    // The copy goes through the constructor, so it keeps kind and name but gets an ID of its own;
    // the flag makes no difference.
    pf::Ref<VXStyle> copyStyle(bool) const override { return pf::make<ProbeStyle>(kind_, styleName()); }
    // Equality is identity here, so a test that finds two probes matching can't owe that to a
    // comparison of values.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return other == this; }
    bool isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool) const override
    {
        // A probe has no values beyond its name, so ignoring the name makes any two equal.
        // Otherwise other is dereferenced and must not be null.
        return ignoreName || other->styleName() == styleName();
    }
    void addRelatedStylesToStyleSet(VXStyleSet*) const override {}
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder*) const override {}

private:
    VXStyleKind kind_;
};

// A context that answers with a fixed style and counts what it was offered.
class FixedContext : public pf::Object, public VXStyleContext {
public:
    // A null answer is allowed and stands for a context that leaves the decoded style in place.
    explicit FixedContext(pf::Ref<VXStyle> answer) : answer_(std::move(answer)) {}
    void setStyleMatchingMethod(int32_t) override {}
    pf::Ref<VXStyle> matchStyleAndRegisterInContextMethod(pf::Object*, int32_t) override
    {
        ++offered;
        return answer_;
    }
    pf::Ref<VXStyle> matchStyleAndRegisterInContext(pf::Object* style) override
    {
        // Forwarding keeps the count right: an offer adds one whichever of the two entry points is
        // called.
        return matchStyleAndRegisterInContextMethod(style, 0);
    }
    int offered = 0;

private:
    pf::Ref<VXStyle> answer_;
};

TEST(StyleModificationBracket, OnlyTheOutermostEndReportsAChange)
{
    VXModificationBracket bracket(VXModificationBracket::OpenRule::ClearFlag);
    bracket.start();
    // Nesting goes 1, 2, then back to 1 at the first end, which reports nothing although the
    // change is already marked; the second end reaches 0 and reports it.
    bracket.start();
    bracket.markRenderingChanged();
    EXPECT_FALSE(bracket.end());
    EXPECT_TRUE(bracket.end());
    bracket.start();
    EXPECT_FALSE(bracket.end()) << "the flag is cleared once reported";
}

TEST(StyleModificationBracket, OpeningRuleDecidesWhetherEarlierChangesCount)
{
    VXModificationBracket clearing(VXModificationBracket::OpenRule::ClearFlag);
    // The mark is set at nesting 0, before any start. Under ClearFlag the start wipes it, so the
    // end has nothing to report; under KeepFlag the same three calls report the change.
    clearing.markRenderingChanged();
    clearing.start();
    EXPECT_FALSE(clearing.end());

    VXModificationBracket keeping(VXModificationBracket::OpenRule::KeepFlag);
    keeping.markRenderingChanged();
    keeping.start();
    EXPECT_TRUE(keeping.end()) << "a change outside any bracket is reported by the next outermost end";
}

TEST(StyleModificationBracket, UnbalancedEndIsLoggedAndDoesNotSilenceLaterBrackets)
{
    LogCapture log;
    VXModificationBracket bracket(VXModificationBracket::OpenRule::ClearFlag);
    EXPECT_FALSE(bracket.end());
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("E: Ilegal modification nesting!")});

    // If the stray end had taken the nesting to -1, this start would only bring it to 0 and its
    // end back to -1, missing the step from 1 to 0 at which a change is reported.
    bracket.start();
    bracket.markRenderingChanged();
    EXPECT_TRUE(bracket.end()) << "a stray end must not leave the style unable to report";
    EXPECT_EQ(bracket.nesting(), 0);
}

TEST(StyleIdentifiers, EachKindHasItsPrefixAndAFreshLowerCaseUUID)
{
    const std::pair<VXStyleKind, const char*> kinds[] = {
        {VXStyleKind::Character, "VXCS-"}, {VXStyleKind::Paragraph, "VXPS-"}, {VXStyleKind::List, "VXLS-"},
        {VXStyleKind::Section, "VXSS-"},   {VXStyleKind::Page, "VXAS-"},      {VXStyleKind::Note, "VXNS-"},
        {VXStyleKind::Index, "VXIS-"},     {VXStyleKind::Table, "VXTS-"},     {VXStyleKind::Autotitle, "VXATS-"},
    };
    // The anchors make the whole remainder count, so extra characters or an upper-case digit fail.
    // The shape is checked, not the UUID's version digits.
    const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    // Shared by all kinds: the 18 IDs, two for each of nine kinds, must differ from one another.
    // The insertion reports false in second when the ID was there already.
    std::set<QString> seen;
    for (const auto& [kind, prefix] : kinds) {
        for (int i = 0; i < 2; ++i) {
            const QString id = VXGenerateUniqueStyleID(kind);
            // An assert, not an expect, because the next line cuts off the prefix by its length, 5
            // characters for VXCS- and 6 for VXATS-, which is meaningless if the prefix is wrong.
            ASSERT_TRUE(id.startsWith(QLatin1String(prefix))) << id.toStdString();
            EXPECT_TRUE(uuid.match(id.mid(int(strlen(prefix)))).hasMatch()) << id.toStdString();
            EXPECT_TRUE(seen.insert(id).second) << "identifiers repeat";
        }
    }
}

TEST(StyleIdentifiers, MatchingNameAndIDIgnoresValues)
{
    auto a = pf::make<ProbeStyle>(VXStyleKind::Character, QStringLiteral("Body"));
    auto b = pf::make<ProbeStyle>(VXStyleKind::Character, QStringLiteral("Body"));
    EXPECT_TRUE(a->hasMatchingNameAndIDToStyle(a.get()));
    EXPECT_FALSE(a->hasMatchingNameAndIDToStyle(b.get())) << "different IDs";
    b->setStyleID(a->styleID());
    EXPECT_TRUE(a->hasMatchingNameAndIDToStyle(b.get()));
    b->setStyleName(QStringLiteral("Other"));
    EXPECT_FALSE(a->hasMatchingNameAndIDToStyle(b.get()));
}

TEST(StyleContext, InstallingOverAnActiveContextIsLoggedWithTheClassLine)
{
    // The first six kinds share one wording and the last three another, so the lines are spelled
    // out and not built from the class name.
    const std::pair<VXStyleKind, const char*> lines[] = {
        {VXStyleKind::Character, "E: VXCharacterStyle: setStyleContextOverride called during an active context"},
        {VXStyleKind::Paragraph, "E: VXParagraphStyle: setStyleContextOverride called during an active context"},
        {VXStyleKind::List, "E: VXListStyle: setStyleContextOverride called during an active context"},
        {VXStyleKind::Section, "E: VXSectionStyle: setStyleContextOverride called during an active context"},
        {VXStyleKind::Page, "E: VXPageStyle: setStyleContextOverride called during an active context"},
        {VXStyleKind::Note, "E: VXNoteStyle: setStyleContextOverride called during an active context"},
        {VXStyleKind::Index, "E: +[VXIndexStyle setStyleContextOverride:] called during an active context"},
        {VXStyleKind::Table, "E: +[VXTableStyle setStyleContextOverride:] called during an active context"},
        {VXStyleKind::Autotitle, "E: +[VXAutotitleStyle setStyleContextOverride:] called during an active context"},
    };
    for (const auto& [kind, line] : lines) {
        // A new capture for each kind lets the final check ask for one message in total: the first
        // install, into an empty slot, and the removal must add none.
        LogCapture log;
        auto first = pf::make<FixedContext>(nullptr);
        auto second = pf::make<FixedContext>(nullptr);
        VXSetStyleContextOverride(kind, first.get());
        EXPECT_TRUE(log.messages().isEmpty());
        VXSetStyleContextOverride(kind, second.get());
        EXPECT_EQ(VXStyleContextOverride(kind), second.get()) << "the new context replaces the old one";
        // The slots are shared by the whole process, so the context is taken out before the two
        // objects go out of scope and other tests decode styles.
        VXSetStyleContextOverride(kind, nullptr);
        EXPECT_EQ(log.messages(), QStringList{QString::fromUtf8(line)}) << "removal is silent";
        EXPECT_EQ(VXStyleContextOverride(kind), nullptr);
    }
}

TEST(StyleContext, DecodedStyleIsReplacedByTheContextsMatch)
{
    auto existing = pf::make<ProbeStyle>(VXStyleKind::Paragraph, QStringLiteral("Body"));
    auto decoded = pf::make<ProbeStyle>(VXStyleKind::Paragraph, QStringLiteral("Body"));
    EXPECT_EQ(VXStyleApplyStyleContext(decoded), decoded) << "no context: the decoded style stays";

    auto matching = pf::make<FixedContext>(existing);
    {
        VXStyleContextOverrideScope scope(matching.get(), {VXStyleKind::Paragraph});
        EXPECT_EQ(VXStyleApplyStyleContext(decoded), existing);
        // The Character slot is empty inside this scope, so this style isn't offered to the
        // context and the count below stays at 1.
        auto otherKind = pf::make<ProbeStyle>(VXStyleKind::Character, QStringLiteral("Body"));
        EXPECT_EQ(VXStyleApplyStyleContext(otherKind), otherKind) << "each kind has its own slot";
    }
    EXPECT_EQ(matching->offered, 1);

    auto registering = pf::make<FixedContext>(nullptr);
    VXStyleContextOverrideScope scope(registering.get(), {VXStyleKind::Paragraph});
    EXPECT_EQ(VXStyleApplyStyleContext(decoded), decoded) << "none from the context keeps the decoded style";
}

TEST(StyleContext, ScopeRemovesItsContextsWhenAnOperationThrows)
{
    auto context = pf::make<FixedContext>(nullptr);
    try {
        // Given no list of kinds, the scope installs the context for all of them, as the loop
        // checks.
        VXStyleContextOverrideScope scope(context.get());
        for (VXStyleKind kind : VXAllStyleKinds)
            ASSERT_EQ(VXStyleContextOverride(kind), context.get());
        // Unwinding destroys the scope before the handler is entered, so the empty slots found by
        // the loop below are the work of the destructor alone.
        throw std::runtime_error("reading failed");
    } catch (const std::runtime_error&) {
    }
    for (VXStyleKind kind : VXAllStyleKinds)
        EXPECT_EQ(VXStyleContextOverride(kind), nullptr);
}

TEST(StyleContext, NestedScopePutsBackTheOuterContext)
{
    LogCapture log;
    auto outer = pf::make<FixedContext>(nullptr);
    auto inner = pf::make<FixedContext>(nullptr);
    VXStyleContextOverrideScope outerScope(outer.get(), {VXStyleKind::Section});
    {
        // Installing over the outer context logs the clash once. When the inner scope closes it
        // puts the outer context back, not null, and that must not log a second line, hence the
        // count of 1.
        VXStyleContextOverrideScope innerScope(inner.get(), {VXStyleKind::Section});
        EXPECT_EQ(VXStyleContextOverride(VXStyleKind::Section), inner.get());
    }
    EXPECT_EQ(VXStyleContextOverride(VXStyleKind::Section), outer.get());
    EXPECT_EQ(log.messages().size(), 1) << "the clash itself is still reported";
}

// The kinds' stored names and the order in which the document archiver
// writes pooled objects: by level, equal levels in registration order.
TEST(StyleKinds, TagsPrefixesAndLevelsAreTheFormatsOwn)
{
    struct Row {
        VXStyleKind kind;
        const char* className;
        const char* tag;
        const char* prefix;
        const char* idFormat;
        uint64_t level;
        const char* setKey;
        const char* notification;
    };
    // The idFormat column repeats the identifier prefixes with %@ where the UUID goes. Levels
    // needn't differ: Character and Section share 10, Paragraph and List 20, Table alone has 25,
    // and the other four have 30.
    const Row rows[] = {
        {VXStyleKind::Character, "VXCharacterStyle", "character-style", "cs", "VXCS-%@", 10, "character-styles",
         "VXStyleSetChangedCharacterStyleContainment"},
        {VXStyleKind::Paragraph, "VXParagraphStyle", "paragraph-style", "ps", "VXPS-%@", 20, "paragraph-styles",
         "VXStyleSetChangedParagraphStyleContainment"},
        {VXStyleKind::List, "VXListStyle", "list-style", "ls", "VXLS-%@", 20, "list-styles",
         "VXStyleSetChangedListStyleContainment"},
        {VXStyleKind::Section, "VXSectionStyle", "section-style", "ss", "VXSS-%@", 10, "section-styles",
         "VXStyleSetChangedSectionStyleContainment"},
        {VXStyleKind::Page, "VXPageStyle", "page-style", "pgs", "VXAS-%@", 30, "page-styles",
         "VXStyleSetChangedPageStyleContainment"},
        {VXStyleKind::Note, "VXNoteStyle", "note-style", "ns", "VXNS-%@", 30, "note-styles",
         "VXStyleSetChangedNoteStyleContainment"},
        {VXStyleKind::Index, "VXIndexStyle", "index-style", "is", "VXIS-%@", 30, "index-styles",
         "VXStyleSetChangedIndexStyleContainment"},
        {VXStyleKind::Table, "VXTableStyle", "table-style", "tas", "VXTS-%@", 25, "table-styles",
         "VXStyleSetChangedTableStyleContainment"},
        {VXStyleKind::Autotitle, "VXAutotitleStyle", "autotitle-style", "ats", "VXATS-%@", 30, "autotitle-styles",
         "VXStyleSetChangedAutotitleStyleContainment"},
    };
    for (const Row& row : rows) {
        const VXStyleKindInfo& info = VXStyleKindInfoFor(row.kind);
        EXPECT_STREQ(info.className, row.className);
        EXPECT_STREQ(info.pooledObjectTag, row.tag) << row.className;
        EXPECT_STREQ(info.pooledObjectPrefix, row.prefix) << row.className;
        EXPECT_STREQ(info.idFormat, row.idFormat) << row.className;
        EXPECT_EQ(info.pooledLevel, row.level) << row.className;
        EXPECT_STREQ(info.styleSetKey, row.setKey) << row.className;
        EXPECT_STREQ(info.containmentNotification, row.notification) << row.className;
    }

    const std::pair<const QString&, const char*> constants[] = {
        {VXCharacterStylePooledObjectType, "character-style"}, {VXCharacterStylePooledObjectPrefix, "cs"},
        {VXParagraphStylePooledObjectType, "paragraph-style"}, {VXParagraphStylePooledObjectPrefix, "ps"},
        {VXListStylePooledObjectType, "list-style"},           {VXListStylePooledObjectPrefix, "ls"},
        {VXSectionStylePooledObjectType, "section-style"},     {VXSectionStylePooledObjectPrefix, "ss"},
        {VXPageStylePooledObjectType, "page-style"},           {VXPageStylePooledObjectPrefix, "pgs"},
        {VXNoteStylePooledObjectType, "note-style"},           {VXNoteStylePooledObjectPrefix, "ns"},
    };
    for (const auto& [constant, text] : constants)
        EXPECT_EQ(constant, QString::fromLatin1(text));

    QStringList registered;
    // Entries keep the order of the returned list and read like "character-style cs 10". The
    // two-string arg fills %1 and %2 in one step, and the next call fills %3.
    for (const VXTarsinPooledType& type : VXTarsinXMLPooledTypes())
        registered << QStringLiteral("%1 %2 %3").arg(type.tag, type.prefix).arg(type.level);
    // For a short list mid would quietly return fewer entries, so the size is checked before the
    // list is split after its third entry.
    ASSERT_GE(registered.size(), 3);
    // Both content and order count. With 15, list-overrides stands between the entries of 10 and
    // 20, while at 20 paragraph-style comes before list-style because ties aren't sorted by name.
    // A new pooled type has to be added here at its place.
    EXPECT_EQ(registered.mid(3),
              QStringList({"character-style cs 10", "character-overrides co 10", "paragraph-overrides po 10",
                           "section-overrides so 10", "cell-attributes ca 10", "change-author cnga 10",
                           "section-style ss 10", "list-overrides lo 15", "insertion-deletion cid 20",
                           "character-attributes-change cac 20", "section-attributes-change sac 20",
                           "paragraph-style ps 20", "list-style ls 20", "reference-format rf 20", "annotation an 20",
                           "paragraph-attributes-change pac 25", "list-attributes-change lac 25", "table-style tas 25",
                           "note-style ns 30", "page-style pgs 30", "page-overrides pgo 30", "index-style is 30",
                           "autotitle-style ats 30", "note-stream nsm 40", "page-attributes-change pgac 40"}));
    // For the first three entries just the level is fixed. The space in the pattern matters: it
    // keeps a level such as 11 from passing as 1.
    for (const QString& languageAndTags : registered.mid(0, 3))
        EXPECT_TRUE(languageAndTags.endsWith(QLatin1String(" 1"))) << languageAndTags.toStdString();
}

} // namespace
