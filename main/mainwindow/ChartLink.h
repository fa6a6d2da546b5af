#pragma once
// What the main window asks of its river-profile chart. The chart installs
// its own link when it exists; until then every member does nothing, and the
// main window shows an empty chart area.
#include <cstdint>
#include <memory>

class QWidget;

namespace mainwindow {

class ChartLink {
public:
    virtual ~ChartLink() = default;
    // The chart's widget (objChart); nullptr: the main window keeps its own
    // empty area.
    virtual QWidget* widget() { return nullptr; }
    // Set-up for a branch: series, measure symbols, cities, dike over-heights.
    virtual void InitGraph(int16_t riverID) { (void)riverID; }
    virtual void InitProjects(int16_t riverID) { (void)riverID; }
    virtual void PlotCities(int16_t riverID) { (void)riverID; }
    virtual void InitDikeOverheight(int16_t riverID) { (void)riverID; }
    // Target series `index` gets a solid line and visible point markers.
    virtual void HighlightTaskSeries(int32_t index) { (void)index; }
    virtual void RePlotTasks(int16_t riverID) { (void)riverID; }
    // The computed levels of a branch into the alternative's series.
    virtual void UpdateAlternativeSeries(int16_t riverID) { (void)riverID; }
    // Switches a branch's target and recomputes; false when the chart does
    // not handle it (the main window then stores the target and recomputes).
    virtual bool TaskChange(int16_t riverID, int16_t index)
    {
        (void)riverID;
        (void)index;
        return false;
    }
    // The chart's run-time texts in the current language (header, axis and
    // series titles).
    virtual void SetItemsLanguage() {}
    // Brings the chart up to date before the main window is first refreshed.
    virtual void Refresh() {}
    virtual void UpdateVisualStateChart(int32_t project) { (void)project; }
    // The background colour of the window, for the chart's walls and panels.
    virtual void SetBackColour(int32_t colour) { (void)colour; }
};

ChartLink& chartLink();
void setChartLink(std::shared_ptr<ChartLink> link);

} // namespace mainwindow
