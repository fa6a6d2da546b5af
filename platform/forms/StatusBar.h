#pragma once
// A status bar with panels addressed from 1 (stbStatus.Panels(1).Text).
#include <QString>
#include <QWidget>
#include <cstdint>
#include <deque>

class QLabel;
class QHBoxLayout;

namespace forms {

class StatusBar;

// One panel: a text field of the status bar.
class Panel {
public:
    QString Text() const;
    void setText(const QString& text);
    int Index() const { return index_; }

private:
    friend class StatusBar;
    Panel(QLabel* label, int index) : label_(label), index_(index) {}
    QLabel* label_;
    int index_;
};

// Error raised for a panel index outside 1..Count.
inline constexpr int32_t errIndexOutOfBounds = 35600;

class StatusBar : public QWidget {
public:
    // A status bar starts with one panel, as the control did.
    explicit StatusBar(QWidget* parent = nullptr, int panels = 1);
    ~StatusBar() override;

    int PanelCount() const;
    // Panels(i), i from 1; error 35600 outside 1..PanelCount.
    Panel& Panels(int index);
    const Panel& Panels(int index) const;
    // Adds a panel at the end and returns it.
    Panel& addPanel(const QString& text = {});

    // Repaints at once (the window shows a new status while work goes on).
    void Refresh();

private:
    QHBoxLayout* layout_;
    std::deque<Panel> panels_;
};

} // namespace forms
