#pragma once
// The progress window: a task line, a progress bar and a request to wait,
// shown by the longer operations while they run.
#include "forms/Form.h"

#include "forms/InputBlocker.h"

#include <cstdint>
#include <optional>

class QLabel;

namespace forms {
class ProgressBar;
}

class frmProgress : public forms::Form {
public:
    explicit frmProgress(QWidget* parent = nullptr);

    // Moves the bar, kept within its bounds, and lets pending window events
    // run: the windows paint, but while the progress window is on screen
    // clicks and keys are dropped (the work it shows is still running).
    void setValue(int32_t value);

    QLabel* lblProgress;
    forms::ProgressBar* barProgress;
    QLabel* lblPatience;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<forms::InputBlocker> block_;
};
