#include "forms/ProgressBar.h"

#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {
constexpr int steps = 10000; // resolution of the drawn bar
}

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent), bar_(new QProgressBar(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar_);
    bar_->setRange(0, steps);
    bar_->setTextVisible(false);
    sync();
}

void ProgressBar::setMin(float v)
{
    min_ = v;
    sync();
}

void ProgressBar::setMax(float v)
{
    max_ = v;
    sync();
}

void ProgressBar::setValue(float v)
{
    value_ = v;
    sync();
}

void ProgressBar::Refresh() { repaint(); }

// Draws the value's share of the range; a value outside the bounds draws as
// the nearest bound, an empty range as an empty bar.
void ProgressBar::sync()
{
    int drawn = 0;
    const double span = static_cast<double>(max_) - static_cast<double>(min_);
    if (span > 0.0 && std::isfinite(value_)) {
        const double share = (static_cast<double>(value_) - min_) / span;
        if (std::isfinite(share))
            drawn = static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * steps));
        else if (share > 0.0)
            drawn = steps;
    }
    bar_->setValue(drawn);
}

} // namespace forms
