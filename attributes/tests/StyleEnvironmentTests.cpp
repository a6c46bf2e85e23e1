// How incoming styles meet a document's style set: the eight matching
// methods as one table, the private styles, look-ups, and the contexts that
// the document reader and the style-set reader install.

#include "attributes/tests/StyleTestSupport.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXMappingStyleContext.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <vector>

namespace {

// Checks which style comes back when an incoming style is offered to a style context, and what the
// context registers on the way. The fixture builds a set of two paragraph styles; environments
// over that set, or over none, then meet styles that differ in name, ID or alignment. A null match
// means that the incoming style stays as it is, so results are told apart by object identity
// first. The last test takes the same matching through a written archive that is read back with a
// resolver for the fixture's set.
class StyleEnvironmentTest : public StyleTest {
protected:
    void SetUp() override
    {
        body_ = paragraphStyle("Body", "p-body", 0);
        quote_ = paragraphStyle("Quote", "p-quote", 1);
        set_ = VXStyleSet::initWithName(QStringLiteral("Set"));
        set_->paragraphStylesArray()->addStyle(body_.get());
        set_->paragraphStylesArray()->addStyle(quote_.get());
    }

    // Alignment is the one attribute given here, so two styles from this helper have the same
    // values exactly when their alignment numbers are equal.
    static pf::Ref<VXParagraphStyle> paragraphStyle(const char* name, const char* id, int alignment)
    {
        auto style = VXParagraphStyle::initWithParagraphStyleName(QString::fromLatin1(name));
        style->setStyleID(QString::fromLatin1(id));
        style->setAttributeForKey(VXParagraphAlignment::alignmentWithValue(alignment), xml_alignment);
        return style;
    }

    pf::Ref<VXParagraphStyle> body_;
    pf::Ref<VXParagraphStyle> quote_;
    pf::Ref<VXStyleSet> set_;
};

// What a match gave: a style of the set, the incoming style kept as it is
// (none from the context), or a private copy with a new ID.
enum class Outcome { Body, Quote, Kept, Copy };

// Returns the same literal for the same outcome, which the table test relies on: EXPECT_EQ
// compares two C strings by address, not by text. The switch has no default, so a compiler can
// warn about an enumerator without a name.
const char* name(Outcome o)
{
    switch (o) {
    case Outcome::Body: return "Body";
    case Outcome::Quote: return "Quote";
    case Outcome::Kept: return "kept";
    case Outcome::Copy: return "copy";
    }
    return "?";
}

TEST_F(StyleEnvironmentTest, EveryMethodAgainstTheSameIncomingStyles)
{
    // The incoming styles, in the columns' order below.
    struct Incoming {
        const char* label;
        const char* name;
        const char* id;
        int alignment;
    };
    const Incoming incoming[] = {
        {"Body, same ID, other values", "Body", "p-body", 2},
        {"Body, same ID, same values", "Body", "p-body", 0},
        {"Body, other ID, same values", "Body", "p-new", 0},
        {"other name, Quote's values", "Other", "p-other", 1},
        {"unknown name and values", "New", "p-x", 3},
    };
    using O = Outcome;
    // Rows are methods. Body with alignment 2 against the set's 0 gives the set's Body under 0, 4
    // and 5, a copy under 1, 3 and 7, and is kept under 2 and 6. A new ID with equal values is
    // kept by 0 and 1 but gives Body from method 2 on. Quote's values under another name are
    // recognised by 6 and 7 alone. An unknown style is copied by 3, 5 and 7 and kept by the rest.
    const Outcome expected[8][5] = {
        /* 0 */ {O::Body, O::Body, O::Kept, O::Kept, O::Kept},
        /* 1 */ {O::Copy, O::Body, O::Kept, O::Kept, O::Kept},
        /* 2 */ {O::Kept, O::Body, O::Body, O::Kept, O::Kept},
        /* 3 */ {O::Copy, O::Body, O::Body, O::Copy, O::Copy},
        /* 4 */ {O::Body, O::Body, O::Body, O::Kept, O::Kept},
        /* 5 */ {O::Body, O::Body, O::Body, O::Copy, O::Copy},
        /* 6 */ {O::Kept, O::Body, O::Body, O::Quote, O::Kept},
        /* 7 */ {O::Copy, O::Body, O::Body, O::Quote, O::Copy},
    };
    for (int method = 0; method < 8; ++method) {
        for (int column = 0; column < 5; ++column) {
            const Incoming& in = incoming[column];
            // Each of the 40 cells gets a new environment, because a private style registered in
            // one cell could otherwise be matched in the next.
            auto environment = VXDocumentStyleEnvironment::initWithStyleSet(set_.get());
            auto style = paragraphStyle(in.name, in.id, in.alignment);
            pf::Ref<VXStyle> match = environment->matchStyleAndRegisterInContextMethod(style.get(), method);
            pf::Array* registered = environment->registeredPrivateStyles(VXStyleKind::Paragraph);
            Outcome got;
            // Compared by address, so an equal but separate object isn't taken for a style of the
            // set. Any other non-null result counts as a copy, which the checks below then
            // confirm.
            if (match.get() == body_.get())
                got = Outcome::Body;
            else if (match.get() == quote_.get())
                got = Outcome::Quote;
            else if (!match)
                got = Outcome::Kept;
            else
                got = Outcome::Copy;
            EXPECT_EQ(name(got), name(expected[method][column])) << "method " << method << ", " << in.label;
            if (got == Outcome::Copy) {
                EXPECT_NE(match->styleID(), style->styleID());
                EXPECT_EQ(match->styleName(), style->styleName());
                EXPECT_EQ(registered->lastObject(), match.get()) << "the copy joins the private styles";
            }
            if (got == Outcome::Kept) {
                EXPECT_EQ(registered->lastObject(), style.get()) << "the incoming style itself becomes private";
            }
        }
    }
}

// While a document is read the private styles are looked up by name and
// ID, not searched in full: every method finds what the full search finds,
// among same-named private styles of several IDs.
TEST_F(StyleEnvironmentTest, IndexedPrivateStylesMatchAsTheFullSearch)
{
    const struct {
        const char* name;
        const char* id;
        int alignment;
    } incoming[] = {{"Body", "p-body", 2}, {"Body", "p-body", 0}, {"Body", "p-new", 0}, {"Body", "p-b2", 1},
                    {"Other", "p-other", 1}, {"New", "p-x", 3}, {"Body", "p-body", 0}};
    for (int method = 0; method < 8; ++method) {
        std::vector<QString> found[2];
        for (int indexed = 0; indexed < 2; ++indexed) {
            // With no set, a match can come from the private styles alone, which is the list that
            // the two search modes treat differently.
            auto environment = VXDocumentStyleEnvironment::initWithStyleSet(nullptr);
            environment->setIndexesPrivateStyles(indexed == 1);
            // Method 0 keeps a style whose ID is new even if its name is known, so both Body
            // styles stay in the list. The third has no variable and is recognised later by its
            // ID.
            for (const auto& registered : {body_, quote_, paragraphStyle("Body", "p-b2", 1)})
                environment->matchStyleAndRegisterInContextMethod(registered.get(), 0);
            // The seven styles go through one environment in turn, so a style kept or copied early
            // can be found by a later one.
            for (const auto& in : incoming) {
                auto style = paragraphStyle(in.name, in.id, in.alignment);
                pf::Ref<VXStyle> match = environment->matchStyleAndRegisterInContextMethod(style.get(), method);
                const pf::Array* registered = environment->registeredPrivateStyles(VXStyleKind::Paragraph);
                // Labels avoid generated IDs, which differ between the two runs. An earlier
                // incoming style found again gets the last label, unless its ID is p-b2.
                found[indexed].push_back(!match ? QStringLiteral("kept")
                                         : match.get() == body_.get() ? QStringLiteral("Body")
                                         : match.get() == quote_.get() ? QStringLiteral("Quote")
                                         : match->styleID() == QLatin1String("p-b2") ? QStringLiteral("b2")
                                                                                     : QStringLiteral("copy"));
                // The list's length is part of the result, so registering one style too many shows
                // up as well. Starting from three private styles, a plain match reads "Body 3" and
                // the next kept style "kept 4".
                found[indexed].back() += QStringLiteral(" %1").arg(registered->count());
            }
        }
        EXPECT_EQ(found[1], found[0]) << "method " << method;
    }
}

TEST_F(StyleEnvironmentTest, PrivateStylesAndTheirChangeFlags)
{
    auto environment = VXDocumentStyleEnvironment::initWithStyleSet(set_.get());
    EXPECT_TRUE(environment->privateParagraphStylesChanged());
    EXPECT_EQ(environment->privateParagraphStyles()->count(), 0u);
    EXPECT_FALSE(environment->privateParagraphStylesChanged()) << "reading the list clears the flag";

    auto changed = paragraphStyle("Body", "p-body", 2);
    EXPECT_EQ(environment->matchStyleAndRegisterInContext(changed.get()), nullptr) << "method 2 is the default";
    EXPECT_TRUE(environment->privateParagraphStylesChanged());
    // This read clears the flag again; without it, the later check that a copy doesn't mark a
    // change would see the flag left by this registration.
    auto privateStyles = environment->privateParagraphStyles();
    ASSERT_EQ(privateStyles->count(), 1u);
    EXPECT_EQ(privateStyles->objectAtIndex(0), changed.get());

    // A copy made by method 5 joins the list without marking a change.
    auto unknown = paragraphStyle("Unknown", "p-u", 3);
    auto copy = environment->matchStyleAndRegisterInContextMethod(unknown.get(), 5);
    EXPECT_FALSE(environment->privateParagraphStylesChanged());
    EXPECT_EQ(environment->registeredPrivateStyles(VXStyleKind::Paragraph)->lastObject(), copy.get());

    // Null has a second meaning here: an object that isn't a style is turned down and not
    // registered, so the count stays at two.
    EXPECT_EQ(environment->matchStyleAndRegisterInContext(pf::str("not a style").get()), nullptr);
    EXPECT_EQ(environment->registeredPrivateStyles(VXStyleKind::Paragraph)->count(), 2u);

    // This copy is taken while the page flag is still set, the next one after a read has cleared
    // it, so the two must differ.
    auto duplicate = pf::dynamicCast<VXDocumentStyleEnvironment>(environment->copyEnvironment());
    environment->privatePageStyles();
    auto flagged = pf::dynamicCast<VXDocumentStyleEnvironment>(environment->copyEnvironment());
    EXPECT_TRUE(duplicate->privatePageStylesChanged());
    EXPECT_FALSE(flagged->privatePageStylesChanged());
    EXPECT_FALSE(flagged->privateParagraphStylesChanged()) << "each flag is carried to its own kind";

    // The set to subtract holds the changed style in its paragraph list, so of two private styles
    // the copy remains. The page flag, cleared above, is true again although no page style was
    // subtracted.
    environment->subtractWithSet(pf::make<VXStyleSet>(QStringLiteral("x"), QStringLiteral("y"),
                                                      VXStyleSetLockingState::lockingStateWithValue(0),
                                                      VXStyleLists{nullptr, pf::Array::withObjects({changed})})
                                     .get());
    EXPECT_EQ(environment->registeredPrivateStyles(VXStyleKind::Paragraph)->count(), 1u);
    EXPECT_TRUE(environment->privatePageStylesChanged());
}

TEST_F(StyleEnvironmentTest, LookupByIDWinsOverAnEarlierName)
{
    auto environment = VXDocumentStyleEnvironment::initWithStyleSet(set_.get());
    auto privateStyle = paragraphStyle("Private", "p-private", 3);
    environment->matchStyleAndRegisterInContext(privateStyle.get());
    const QString name = QStringLiteral("Body");
    const QString id = QStringLiteral("p-private");
    // The keys point at different styles, the name at the set's Body and the ID at the private
    // style, and the ID decides. A null pointer leaves a key out.
    EXPECT_EQ(environment->styleWithNameOrIDOfClass(&name, &id, VXStyleKind::Paragraph).get(), privateStyle.get());
    EXPECT_EQ(environment->styleWithNameOrIDOfClass(&name, nullptr, VXStyleKind::Paragraph).get(), body_.get());
    EXPECT_EQ(environment->styleWithNameOrIDOfClass(&name, nullptr, VXStyleKind::Character), nullptr);
}

TEST_F(StyleEnvironmentTest, DuplicatingContextCopiesEachStyleOnce)
{
    auto context = VXMappingStyleContext::create();
    context->setIsDuplicating(true);
    auto style = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Emphasis"));
    // The context remembers which copy belongs to which original, so a style used twice in
    // duplicated content doesn't become two styles.
    auto first = context->matchStyleAndRegisterInContext(style.get());
    auto second = context->matchStyleAndRegisterInContext(style.get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_NE(first->styleID(), style->styleID());
    EXPECT_EQ(context->recentStyles()->count(), 1u);

    auto reading = VXMappingStyleContext::create();
    // Without duplication the first style is kept, so the answer is null, yet it is remembered: an
    // equal style offered next is swapped for it.
    EXPECT_EQ(reading->matchStyleAndRegisterInContext(style.get()), nullptr);
    auto equal = pf::dynamicCast<VXCharacterStyle>(style->copyStyle(false));
    EXPECT_EQ(reading->matchStyleAndRegisterInContext(equal.get()).get(), style.get());
}

// The style-set store of this test: one set.
class OneSetResolver : public VXStyleSetResolver {
public:
    explicit OneSetResolver(VXStyleSet* set) : set_(set) {}
    VXStyleSet* styleSetWithID(const QString& id) override { return id == set_->stylesetID() ? set_ : nullptr; }
    VXStyleSet* defaultStyleSet() override { return set_; }

private:
    // Not owned: the fixture's reference keeps the set alive while the resolver is used.
    VXStyleSet* set_;
};

TEST_F(StyleEnvironmentTest, DocumentReaderMatchesStoredStylesAgainstTheNamedSet)
{
    // A document that stored its own copy of "Body" with other values.
    auto stored = paragraphStyle("Body", "p-body", 2);
    auto archiver = VXTarsinDocumentXMLArchiver::create();
    archiver->setStyleSetID(set_->stylesetID());
    archiver->encodeRootObject(pf::Dictionary::withStringKeys({{"paragraph", stored}}).get());
    auto package = archiver->makeFileWrapper(false);
    const QString mainXML = QString::fromUtf8(package->fileWrappers().at(QStringLiteral("main.xml"))->regularFileContents());
    // The ID is checked in the text itself, because the resolver also offers this set as the
    // default, and a reader that found no ID could still end up with the right set.
    EXPECT_NE(mainXML.indexOf(QStringLiteral("style-set-id='%1'").arg(set_->stylesetID())), -1);

    OneSetResolver resolver(set_.get());
    auto read = [&](int method, pf::Ref<VXDocumentStyleEnvironment>* environment) {
        // A new unarchiver for each read of the same package. Resolver, method and root builder
        // are set before the root is decoded, since matching happens during decoding.
        auto unarchiver = VXXMLUnarchiver::initWithFileWrapper<VXTarsinDocumentXMLUnarchiver>(package.get());
        unarchiver->setStyleSetResolver(&resolver);
        unarchiver->setMatchingMethod(method);
        unarchiver->setRootBuilder(VXXMLDictionaryBuilder::builderWithElementBuilders({{"paragraph", VXParagraphStyle::xmlBuilder()}}));
        auto root = pf::dynamicCast<pf::Dictionary>(unarchiver->unarchiveRootObject());
        *environment = pf::Ref<VXDocumentStyleEnvironment>(unarchiver->styleEnvironment());
        return pf::Ref<VXParagraphStyle>(pf::as<VXParagraphStyle>(root ? root->objectForKey("paragraph") : nullptr));
    };
    pf::Ref<VXDocumentStyleEnvironment> environment;
    EXPECT_EQ(read(0, &environment).get(), body_.get()) << "the set's definition wins";
    EXPECT_EQ(VXStyleContextOverride(VXStyleKind::Paragraph), nullptr) << "the context ends with the archive";

    auto kept = read(1, &environment);
    ASSERT_TRUE(kept);
    EXPECT_NE(kept.get(), body_.get());
    EXPECT_NE(kept->styleID(), body_->styleID()) << "the stored copy stays, with a new ID";
    EXPECT_EQ(environment->registeredPrivateStyles(VXStyleKind::Paragraph)->lastObject(), kept.get());
    EXPECT_EQ(pf::as<VXEnum>(body_->attributeForKey(xml_alignment))->value(), 0) << "the set style is untouched";

    pftest::SandboxedHome home;
    // The stored preference isn't the method number: with nothing stored by this test the method
    // is 1, and storing 1 turns it into 0.
    EXPECT_EQ(VXDocumentStyleMatchingMethodFromUserDefaults(), 1);
    pf::UserDefaults::standard()->setIntegerForKey(1, VXChangedStylesMatchingMethodPrefKey);
    EXPECT_EQ(VXDocumentStyleMatchingMethodFromUserDefaults(), 0);
}

} // namespace
