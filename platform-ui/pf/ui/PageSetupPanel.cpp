/*
 * Runs a modal dialog that edits a PaperChoice in place. Sides are kept in points but shown and
 * typed in inches; paperSideFromInches reads them back, both while typing and on OK. The two text
 * fields hold the size that counts: the size list fills them when a preset is picked and otherwise
 * only mirrors them. The choice is written only once OK finds both sides valid, so cancelling
 * leaves it as it was.
 */
#include "pf/ui/PageSetupPanel.h"

#include "pf/ui/Window.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <cmath>

namespace pf::ui {

namespace {

constexpr double kPointsPerInch = 72;

QString inches(double points)
{
    // Four significant digits: 595 points show as 8.264, which reads back as 595.008. The
    // half-point margin in presetIndexOf absorbs that difference, so A4 is still recognised.
    return QLocale::c().toString(points / kPointsPerInch, 'g', 4);
}

// The preset of the size, else the "Custom" row after the presets.
int presetIndexOf(double width, double height)
{
    const std::vector<PaperPreset>& presets = paperPresets();
    for (size_t i = 0; i < presets.size(); ++i)
        if (std::abs(presets[i].width - width) < 0.5 && std::abs(presets[i].height - height) < 0.5)
            return int(i);
    return int(presets.size());
}

} // namespace

const std::vector<PaperPreset>& paperPresets()
{
    // In points, width before height, upright. Sides are not swapped when matched, so 842 by 595
    // counts as Custom, not A4.
    static const std::vector<PaperPreset> presets = {
        {"A3", 842, 1191},           {"A4", 595, 842},          {"A5", 420, 595},
        {"B5", 499, 709},            {"Letter", 612, 792},      {"Legal", 612, 1008},
        {"Executive", 522, 756},     {"5.5 × 8.5 in", 396, 612}, {"6 × 9 in", 432, 648},
    };
    return presets;
}

std::optional<double> paperSideFromInches(const QString& text)
{
    // Traced for "8,5 in": the unit is cut, the space it leaves trimmed and the comma made a
    // point, giving 8.5 and so 612 points.
    QString number = text.trimmed();
    if (number.endsWith(QLatin1String("in")))
        number.chop(2);
    number = number.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    // Both limits are themselves accepted. NaN needs the isfinite test, since it compares false
    // with either limit and would pass.
    if (!ok || !std::isfinite(value) || value < kSmallestPaperSideInches || value > kLargestPaperSideInches)
        return std::nullopt;
    return value * kPointsPerInch;
}

bool runPageSetupPanel(Window* parent, PaperChoice* choice)
{
    QDialog dialog(parent ? parent->nativeWidget() : nullptr);
    dialog.setWindowTitle(QStringLiteral("Page Setup"));
    auto* form = new QFormLayout(&dialog);

    auto* sizes = new QComboBox(&dialog);
    for (const PaperPreset& preset : paperPresets())
        sizes->addItem(QString::fromUtf8(preset.name));
    // Must stay the last row: its index has to equal paperPresets().size(), which stands for it
    // below and in presetIndexOf.
    sizes->addItem(QStringLiteral("Custom"));
    auto* width = new QLineEdit(&dialog);
    auto* height = new QLineEdit(&dialog);
    auto* orientation = new QComboBox(&dialog);
    orientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    form->addRow(QStringLiteral("Paper size:"), sizes);
    form->addRow(QStringLiteral("Width (in):"), width);
    form->addRow(QStringLiteral("Height (in):"), height);
    form->addRow(QStringLiteral("Orientation:"), orientation);
    QComboBox* scope = nullptr;
    if (choice->offersSection) {
        scope = new QComboBox(&dialog);
        scope->addItems({QStringLiteral("This section"), QStringLiteral("Whole document")});
        scope->setCurrentIndex(choice->thisSection ? 0 : 1);
        form->addRow(QStringLiteral("Apply to:"), scope);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);

    width->setText(inches(choice->width));
    height->setText(inches(choice->height));
    sizes->setCurrentIndex(presetIndexOf(choice->width, choice->height));
    orientation->setCurrentIndex(choice->landscape ? 1 : 0);

    // activated comes only from the user's pick and textEdited only from typing, so the two
    // handlers can set each other's widgets without looping. Picking Custom leaves the sides
    // alone.
    QObject::connect(sizes, &QComboBox::activated, &dialog, [=](int index) {
        const std::vector<PaperPreset>& presets = paperPresets();
        if (index < 0 || size_t(index) >= presets.size())
            return;
        width->setText(inches(presets[size_t(index)].width));
        height->setText(inches(presets[size_t(index)].height));
    });
    // Typed sides show the preset they make, else "Custom".
    const auto typed = [=] {
        const std::optional<double> w = paperSideFromInches(width->text());
        const std::optional<double> h = paperSideFromInches(height->text());
        sizes->setCurrentIndex(w && h ? presetIndexOf(*w, *h) : int(paperPresets().size()));
    };
    QObject::connect(width, &QLineEdit::textEdited, &dialog, typed);
    QObject::connect(height, &QLineEdit::textEdited, &dialog, typed);

    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const std::optional<double> w = paperSideFromInches(width->text());
        const std::optional<double> h = paperSideFromInches(height->text());
        if (!w || !h) {
            QMessageBox::warning(&dialog, QStringLiteral("Paper Size"),
                                 QStringLiteral("The paper's width and height must each be from 0.5 to 200 in."));
            // With both sides wrong the width is selected first; the dialog stays open and nothing
            // has been written yet.
            QLineEdit* wrong = w ? height : width;
            wrong->setFocus();
            wrong->selectAll();
            return;
        }
        choice->width = *w;
        choice->height = *h;
        choice->landscape = orientation->currentIndex() == 1;
        // Without the scope row this becomes false, whatever the caller passed in.
        choice->thisSection = scope && scope->currentIndex() == 0;
        dialog.accept();
    });
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    sizes->setFocus();
    SheetOfWindow sheet(parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace pf::ui
