// The styles a text names: each run's character and paragraph style, its
// list style and level overrides only inside a list, and the first inline
// object of the run that uses styles of its own.

#include "attributes/values/VXRelatedStyles.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Records that it was asked, by name.
class NamedStyleUser : public pf::Object, public VXRelatedStylesCollecting {
public:
    NamedStyleUser(QString name, QStringList* asked) : name_(std::move(name)), asked_(asked) {}
    // Leaves the style set alone, which is why the tests can pass null for it. The order of names
    // in the list is the order of the calls.
    void addRelatedStylesToStyleSet(VXStyleSet*) const override { *asked_ << name_; }

private:
    QString name_;
    // Not owned: the list belongs to the test and must outlive the calls that append to it.
    QStringList* asked_;
};

TEST(TextStyleAdditions, RunsNameTheirStylesAndTheirInlineObjectsStyles)
{
    QStringList asked;
    auto user = [&](const char* name) { return pf::make<NamedStyleUser>(name, &asked); };
    auto text = pf::MutableAttributedString::create();
    auto append = [&](const QString& characters, std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> entries) {
        text->appendAttributedString(pf::AttributedString::create(characters, pf::Dictionary::withStringKeys(entries)).get());
    };
    // This run has no list level, so its list style must not be asked.
    append("a", {{kCharacterStyleKey, user("character")}, {kListStyleKey, user("list outside a list")}});
    // With a level present, the list style and the override for level 2 are asked as well, after
    // the paragraph style.
    append("b", {{xml_paragraph_style, user("paragraph")}, {kListLevel, pf::str("1")}, {kListStyleKey, user("list")},
                 {kListAttributeOverride(2), user("level 2")}});
    // Two inline objects in one run: the search ends at the autotitle, so this note stays silent.
    // The note in the next run is asked, since each run is searched afresh.
    append("c", {{kInlineAutotitleKey, user("autotitle")}, {kInlineNoteKey, user("note after the autotitle")}});
    append("d", {{kInlineNoteKey, user("note")}});

    VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(text.get(), nullptr, false);
    EXPECT_EQ(asked, QStringList({"character", "paragraph", "list", "level 2", "autotitle", "note"}));
}

TEST(TextStyleAdditions, DictionariesAskTheirValuesInKeyOrder)
{
    QStringList asked;
    // "beta" is entered first, so the expected order cannot come from the order of entry.
    auto dictionary = pf::Dictionary::withStringKeys({{"beta", pf::make<NamedStyleUser>("beta", &asked)},
                                                      {"Alpha", pf::make<NamedStyleUser>("Alpha", &asked)},
                                                      {"gamma", pf::make<NamedStyleUser>("gamma", &asked)}});
    VXAddRelatedStylesOfDictionaryToStyleSet(dictionary.get(), nullptr);
    EXPECT_EQ(asked, QStringList({"Alpha", "beta", "gamma"}));
}

} // namespace
