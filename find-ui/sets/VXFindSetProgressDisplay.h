#pragma once
// The find-set window's toolbar view of a run: a rounded frame with a
// caption above a detail line, and while a run goes on a bar filled to the
// run's progress behind them.

#include "pf/TextLabel.h"
#include "pf/ui/View.h"

#include <QString>

#include <memory>
#include <optional>

class VXFindSetProgressDisplay : public pf::ui::View {
public:
    // 496 by 26 points at the origin, progress 0.
    VXFindSetProgressDisplay();

    // None draws nothing; an equal value changes nothing.
    const std::optional<QString>& caption() const { return caption_; }
    void setCaption(const std::optional<QString>& caption);
    const std::optional<QString>& detail() const { return detail_; }
    void setDetail(const std::optional<QString>& detail);
    // The bar's filled share, 0 to 100; redrawn only while the bar is shown.
    double progress() const { return progress_; }
    void setProgress(double progress);
    bool inProgress() const { return inProgress_; }
    void setInProcess(bool flag);

    // The caption bold, the detail regular, both in the system font of 10
    // points and the control text colour.
    static pf::TextLabel::Run captionAttributes();
    static pf::TextLabel::Run detailAttributes();

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    void drawLineInHalf(pf::GraphicsContext& context, const QString& text, pf::TextLabel::Run run, bool upper) const;

    std::optional<QString> caption_;
    std::optional<QString> detail_;
    double progress_ = 0;
    bool inProgress_ = false;
};
