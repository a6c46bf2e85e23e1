/*
 * Turns a constant table of quote conventions into a list of styles, finds styles by identifier,
 * and connects the user's choice with the text editor and a popup menu. The list is built once, on
 * first use, and the lookups and the menu both read it. Choosing a style stores its identifier in
 * the user defaults and hands its quotes to VXTextEditor; it does not move the menu's selection,
 * which setOptionsOptionsID does. "Custom" stays the last menu item, because it is found by that
 * position.
 */
#include "text-editing/typing/VXTypographerQuoteStyles.h"

#include "text-editing/typing/VXTextEditor.h"

#include "pf/String.h"
#include "pf/UserDefaults.h"

namespace {

// The strings are zero-terminated literals, which QString::fromUtf16 relies on because it is
// called without a length. Note the order of the pairs: double before single.
struct StyleRow {
    const char16_t* identifier;
    const char16_t* nameKey;
    // Can hold more than one unit. French opens with U+00AB U+202F, so the unit standing before
    // the next typed character is the space, not the guillemet.
    const char16_t* doubleOpening;
    const char16_t* doubleClosing;
    const char16_t* singleOpening;
    const char16_t* singleClosing;
};

// Identifiers and name keys are stored and looked up as they have always
// been spelt ("czeckPrint_id", "HebrewModern_id"). French puts a narrow
// no-break space inside its guillemets and opens a single quote with the
// plain apostrophe.
const StyleRow kStyles[] = {
    {u"czechStandard_id", u"Czech-Standard", u"\u201E", u"\u201C", u"\u201A", u"\u2018"},
    {u"czeckPrint_id", u"Czeck-Print", u"\u00BB", u"\u00AB", u"\u203A", u"\u2039"},
    {u"danishStandard_id", u"Danish-Standard", u"\u201D", u"\u201D", u"\u2019", u"\u2019"},
    {u"danishPrint_id", u"Danish-Print", u"\u00BB", u"\u00AB", u"\u203A", u"\u2039"},
    {u"dutchStandard_id", u"Dutch-Standard", u"\u201E", u"\u201D", u"\u2018", u"\u2019"},
    {u"dutchAlternate_id", u"Dutch-Alternate", u"\u201E", u"\u201D", u"\u2019", u"\u2019"},
    {u"dutchArchaic_id", u"Dutch-Archaic", u"\u201E", u"\u201D", u"\u201A", u"\u2019"},
    {u"dutchGuillemets_id", u"Dutch-Guillemets", u"\u00AB", u"\u00BB", u"\u2039", u"\u203A"},
    {u"englishUS_id", u"English-US", u"\u201C", u"\u201D", u"\u2018", u"\u2019"},
    {u"englishUK_id", u"English-UK", u"\u201C", u"\u201D", u"\u2018", u"\u2019"},
    {u"finnishStandard_id", u"Finnish-Standard", u"\u201D", u"\u201D", u"\u2019", u"\u2019"},
    {u"finnishPrint_id", u"Finnish-Print", u"\u00BB", u"\u00BB", u"\u203A", u"\u203A"},
    {u"french_id", u"French", u"\u00AB\u202F", u"\u202F\u00BB", u"'", u"\u2019"},
    {u"germanStandard_id", u"German-Standard", u"\u201E", u"\u201C", u"\u201A", u"\u2018"},
    {u"germanPrint_id", u"German-Print", u"\u00BB", u"\u00AB", u"\u203A", u"\u2039"},
    {u"greek_id", u"Greek", u"\u00AB", u"\u00BB", u"\u201F", u"\u201D"},
    {u"greekAlternative_id", u"Greek-Alternative", u"\u00AB", u"\u00BB", u"\u201C", u"\u201D"},
    {u"HebrewModern_id", u"Hebrew-Modern", u"\u201D", u"\u201C", u"\u2019", u"\u2018"},
    {u"hebrewOld_id", u"Hebrew-Old", u"\u201E", u"\u201F", u"\u201A", u"\u2018"},
    {u"hungarian_id", u"Hungarian", u"\u201E", u"\u201D", u"\u201A", u"\u2019"},
    {u"italianStandard_id", u"Italian-Standard", u"\u201C", u"\u201D", u"\u2018", u"\u2019"},
    {u"norwegianStandard_id", u"Norwegian-Standard", u"\u201D", u"\u201D", u"\u2019", u"\u2019"},
    {u"norwegianPrint_id", u"Norwegian-Print", u"\u00AB", u"\u00BB", u"\u2018", u"\u2019"},
    {u"persian_id", u"Persian", u"\u00AB", u"\u00BB", u"\u2039", u"\u203A"},
    {u"polish_id", u"Polish", u"\u201E", u"\u201D", u"\u201A", u"\u2019"},
    {u"portugueseStandard_id", u"Portuguese-Standard", u"\u201C", u"\u201D", u"\u2018", u"\u2019"},
    {u"romanianAcademic_id", u"Romanian-Academic", u"\u201E", u"\u201D", u"\u00AB", u"\u00BB"},
    {u"romanianStandard_id", u"Romanian-Standard", u"\u201E", u"\u201C", u"\u00AB", u"\u00BB"},
    {u"russian_id", u"Russian", u"\u00AB", u"\u00BB", u"\u2039", u"\u203A"},
    {u"slovakStandard_id", u"Slovak-Standard", u"\u201E", u"\u201F", u"\u201A", u"\u201B"},
    {u"slovakPrint_id", u"Slovak-Print", u"\u00BB", u"\u00AB", u"\u203A", u"\u2039"},
    {u"slovenian_id", u"Slovenian", u"\u00BB", u"\u00AB", u"\u203A", u"\u2039"},
    {u"spanishStandard_id", u"Spanish-Standard", u"\u201C", u"\u201D", u"\u2018", u"\u2019"},
    {u"swedishStandard_id", u"Swedish-Standard", u"\u201D", u"\u201D", u"\u2019", u"\u2019"},
    {u"swedishPrint_id", u"Swedish-Print", u"\u00BB", u"\u00BB", u"\u203A", u"\u203A"},
    {u"turkishStandard_id", u"Turkish-Standard", u"\u201C", u"\u201D", u"\u2018", u"\u2019"},
};

} // namespace

const std::vector<VXTypographerQuoteStyle>& VXTypographerQuotesTypePopupModel::factoryTypographerQuoteOptions()
{
    // Built on the first call and constant afterwards, so pointers into the vector stay valid for
    // the rest of the run. The options objects are shared by whoever asks for the same style.
    static const std::vector<VXTypographerQuoteStyle> styles = [] {
        std::vector<VXTypographerQuoteStyle> made;
        // The table has the double pair first while the factory method takes the single pair
        // first, so the fields are passed by name and not in row order. Swapping them would
        // compile and exchange single and double quotes.
        for (const StyleRow& row : kStyles)
            made.push_back({QString::fromUtf16(row.identifier), QString::fromUtf16(row.nameKey),
                            VXTypographerQuotesOptions::
                                initWithSingleOpeningQuotesSingleClosingQuotesDoubleOpeningQuotesDoubleClosingQuotes(
                                    QString::fromUtf16(row.singleOpening), QString::fromUtf16(row.singleClosing),
                                    QString::fromUtf16(row.doubleOpening), QString::fromUtf16(row.doubleClosing))});
        return made;
    }();
    return styles;
}

// Searches linearly and compares exactly, case included. The result points into the static list,
// so the caller must not delete it.
const VXTypographerQuoteStyle* VXTypographerQuotesTypePopupModel::optionsDictionaryForOptionsID(const QString& identifier)
{
    for (const VXTypographerQuoteStyle& style : factoryTypographerQuoteOptions())
        if (style.identifier == identifier)
            return &style;
    return nullptr;
}

pf::Ref<VXTypographerQuotesOptions> VXTypographerQuotesTypePopupModel::optionsForOptionsID(const QString& identifier)
{
    const VXTypographerQuoteStyle* style = optionsDictionaryForOptionsID(identifier);
    return style ? style->options : nullptr;
}

QString VXTypographerQuotesTypePopupModel::storedOptionsID()
{
    // The stored text is returned without a lookup in the table; only an empty one is replaced by
    // the default.
    const QString stored = pf::UserDefaults::standard()->stringForKey(optionsIDDefaultsKey());
    return stored.isEmpty() ? defaultOptionsID() : stored;
}

bool VXTypographerQuotesTypePopupModel::chooseOptionsID(const QString& identifier)
{
    // The lookup comes first so that an unknown identifier leaves both the user default and the
    // editor untouched.
    pf::Ref<VXTypographerQuotesOptions> options = optionsForOptionsID(identifier);
    if (!options)
        return false;
    pf::UserDefaults::standard()->setObjectForKey(pf::str(identifier), optionsIDDefaultsKey());
    // A bare pointer is enough to pass here, since the static list holds its own reference to
    // these options after the local one is gone.
    VXTextEditor::setDefaultTypographeQuotesOptions(options.get());
    return true;
}

void VXTypographerQuotesTypePopupModel::buildMenu()
{
    // Clearing first lets the menu be built again without doubling its items.
    menu_.removeAllItems();
    // The item's value is the identifier, which setOptionsOptionsID searches for and
    // selectedOptionsID reads back.
    for (const VXTypographerQuoteStyle& style : factoryTypographerQuoteOptions())
        menu_.addItem(style.localizedName, pf::str(style.identifier));
    menu_.addSeparator();
    // The null value is what marks this item as no style; selectedOptionsID turns it into an empty
    // string.
    menu_.addItem(QStringLiteral("Custom"), nullptr);
    menu_.setItemEnabled(menu_.items().size() - 1, false);
}

void VXTypographerQuotesTypePopupModel::setOptionsOptionsID(const VXTypographerQuotesOptions* options,
                                                             const QString& identifier)
{
    const size_t custom = menu_.items().size() - 1;
    // The identifier is needed besides the quotes because styles can share all four strings:
    // English-US, English-UK and Italian-Standard do, so the quotes alone could not tell which to
    // select. An unknown identifier, null options or a single differing string all lead to
    // "Custom".
    pf::Ref<VXTypographerQuotesOptions> factory = optionsForOptionsID(identifier);
    const bool isStyle = factory && factory->isEqualToTypographerQuotesOptions(options);
    menu_.setItemEnabled(custom, !isStyle);
    menu_.selectIndex(isStyle ? menu_.indexOfValue(pf::str(identifier).get()) : int(custom));
}

QString VXTypographerQuotesTypePopupModel::selectedOptionsID() const
{
    const pf::Object* value = menu_.selectedValue();
    return value ? pf::stringValue(value) : QString();
}
