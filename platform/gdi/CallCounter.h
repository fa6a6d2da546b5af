#pragma once
// A test hook that counts calls on device contexts: rectangles and
// polylines drawn and objects selected, while a counter is alive. Drawing
// code whose pixels do not show a rule (skipping figures that would land on
// covered pixels, selecting a brush only when it changes) is checked
// through it. Counters nest; the innermost one counts. One thread.
namespace gdi {

class CallCounter {
public:
    CallCounter();
    ~CallCounter();
    CallCounter(const CallCounter&) = delete;
    CallCounter& operator=(const CallCounter&) = delete;

    int rectangles() const { return rectangles_; }
    int selections() const { return selections_; }
    int polylines() const { return polylines_; }

private:
    friend void countRectangle();
    friend void countSelection();
    friend void countPolyline();
    CallCounter* outer_;
    int rectangles_ = 0;
    int selections_ = 0;
    int polylines_ = 0;
};

// Called by the drawing layer itself.
void countRectangle();
void countSelection();
void countPolyline();

} // namespace gdi
