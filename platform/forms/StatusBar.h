#pragma once
// A status bar with panels addressed from 1 (stbStatus.Panels(1).Text),
// docked at the bottom of its window by default (Align), each panel with
// its width, automatic sizing, style, alignment and bevel.
#include "forms/ListErrors.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <deque>

class QLabel;
class QHBoxLayout;
class QTimer;

namespace forms {

class StatusBar;

// Panel styles, sizing, alignment and bevels.
enum PanelStyleConstants : int32_t { sbrText = 0, sbrCaps = 1, sbrNum = 2, sbrIns = 3, sbrScrl = 4, sbrTime = 5, sbrDate = 6 };
enum PanelAutoSizeConstants : int32_t { sbrNoAutoSize = 0, sbrSpring = 1, sbrContents = 2 };
enum PanelAlignmentConstants : int32_t { sbrLeft = 0, sbrCenter = 1, sbrRight = 2 };
enum PanelBevelConstants : int32_t { sbrNoBevel = 0, sbrInset = 1, sbrRaised = 2 };
// Where a bar sits in its window.
enum AlignConstants : int32_t { vbAlignNone = 0, vbAlignTop = 1, vbAlignBottom = 2 };

// One panel: a text field of the status bar.
class Panel {
public:
    // The panel's text; a text panel narrower than it shows it without the
    // blanks around it, or what fits of that followed by an ellipsis.
    QString Text() const;
    void setText(const QString& text);
    int Index() const { return index_; }
    // Width in twips (the width it has now for a spring or contents panel);
    // setting it makes the panel that wide (at least MinWidth).
    int32_t Width() const;
    void setWidth(int32_t twips);
    int32_t MinWidth() const { return minWidth_; }
    void setMinWidth(int32_t twips);
    // sbrNoAutoSize (fixed width), sbrSpring (shares what is left),
    // sbrContents (as wide as its text). Another value raises 380.
    int32_t AutoSize() const { return autoSize_; }
    void setAutoSize(int32_t value);
    // sbrText shows Text; the key styles show their key's name; sbrTime and
    // sbrDate show the clock. Another value raises 380.
    int32_t Style() const { return style_; }
    void setStyle(int32_t value);
    int32_t Alignment() const { return alignment_; }
    void setAlignment(int32_t value);
    int32_t Bevel() const { return bevel_; }
    void setBevel(int32_t value);
    QString ToolTipText() const;
    void setToolTipText(const QString& text);

    // The label that shows the panel (tests read what it shows).
    QLabel* label() const { return label_; }

private:
    friend class StatusBar;
    Panel(StatusBar* bar, QLabel* label, int index) : bar_(bar), label_(label), index_(index) {}
    void apply();
    QString shownText() const;
    StatusBar* bar_;
    QLabel* label_;
    int index_;
    QString text_;
    int32_t width_ = 1440;
    int32_t minWidth_ = 0;
    int32_t autoSize_ = sbrSpring;
    int32_t style_ = sbrText;
    int32_t alignment_ = sbrLeft;
    int32_t bevel_ = sbrInset;
};


class StatusBar : public QWidget {
public:
    // A status bar starts with one panel, as the control did, docked at the
    // bottom of its parent.
    explicit StatusBar(QWidget* parent = nullptr, int panels = 1);
    ~StatusBar() override;

    int PanelCount() const;
    // Panels(i), i from 1; error 35600 outside 1..PanelCount.
    Panel& Panels(int index);
    const Panel& Panels(int index) const;
    // Adds a panel at the end and returns it.
    Panel& addPanel(const QString& text = {});

    // vbAlignBottom (the default) keeps the bar along the bottom of its
    // window at the window's full width, vbAlignTop along the top;
    // vbAlignNone leaves it where code puts it.
    int32_t Align() const { return align_; }
    void setAlign(int32_t value);

    // Repaints at once (the window shows a new status while work goes on).
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Panel;
    void dock();
    void clockTick();
    QHBoxLayout* layout_;
    std::deque<Panel> panels_;
    int32_t align_ = vbAlignBottom;
    QTimer* clock_ = nullptr;
};

} // namespace forms
