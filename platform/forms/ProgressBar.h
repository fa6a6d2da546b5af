#pragma once
// A progress bar with lower bound, upper bound, value and repaint. It keeps
// whatever value it is given; a window that must stay inside the bounds
// clamps before setting (the bar only draws inside them).
#include <QWidget>

class QProgressBar;

namespace forms {

class ProgressBar : public QWidget {
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    float Min() const { return min_; }
    void setMin(float v);
    float Max() const { return max_; }
    void setMax(float v);
    float Value() const { return value_; }
    void setValue(float v);
    // Repaints at once.
    void Refresh();

    // The drawn bar (tests read what it shows).
    const QProgressBar* bar() const { return bar_; }

private:
    void sync();
    QProgressBar* bar_;
    float min_ = 0.0f;
    float max_ = 100.0f;
    float value_ = 0.0f;
};

} // namespace forms
