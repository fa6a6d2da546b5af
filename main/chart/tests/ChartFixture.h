#pragma once
// The river-profile chart on the demo reference database, headless: a chart
// control in a link that stands for the main window, the branch change's
// chart steps in their order, and the recomputation.
#include "main/chart/ChartLink.h"
#include "main/chart/RiverChart.h"
#include "main/hydro/tests/HydroFixture.h"

#include "forms/Chart.h"

#include <QStringList>

#include <memory>

class TestChartLink : public chart::ChartLink {
public:
    forms::Chart chart;
    // Whole lines such as "RecalcAlt 2", in call order; they pile up until a test clears them.
    QStringList calls;
    QString panel1;
    // Answer of the group dialog; empty = cancelled.
    std::optional<std::vector<bool>> groupAnswer;
    QStringList groupCodes;
    int scaleDialogs = 0;
    QPoint groupPlace;

    // A fixed size, so that the pixel positions used for hits do not depend on a window layout.
    TestChartLink() { chart.resize(1000, 600); }
    forms::Chart* objChart() override { return &chart; }
    void FillSpreadsheet(int16_t riverID) override { calls << QStringLiteral("FillSpreadsheet %1").arg(riverID); }
    void RecalcAlt(int16_t riverID) override
    {
        calls << QStringLiteral("RecalcAlt %1").arg(riverID);
        // Results first, drawing second: UpdateAlternativeSeries only copies what this loop has
        // computed.
        for (int16_t b : chart::BranchMembers(riverID)) ComputeRiverDataResults(gudtRivers(b).TaskIndex, b);
        UpdateAlternativeSeries(riverID);
    }
    void setStatusPanel(int panel, const QString& text) override
    {
        if (panel == 1) panel1 = text;
    }
    QString riverText() override { return gudtRivers(2).Name; }
    int32_t windowBackColour() override { return 0x00D0D0D0; }
    int32_t buttonFaceColour() override { return 0x00E0E0E0; }
    QStringList spreadsheetCodes() override
    {
        QStringList codes;
        for (int p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) codes << gudtProjects(p).Code;
        return codes;
    }
    bool selectFromGroup(const QStringList& codes, const std::vector<int32_t>&, const QStringList&,
                         const std::vector<bool>&, QPoint place, std::vector<bool>& chosen) override
    {
        // Noted before the answer is looked at, so a cancelled dialog can be checked too.
        groupCodes = codes;
        groupPlace = place;
        if (!groupAnswer) return false;
        chosen = *groupAnswer;
        return true;
    }
    void showSetScale() override { ++scaleDialogs; }
    QSize groupDialogSizeTwips() override { return {4000, 3000}; }
    // Far beyond a usual screen: at 15 twips per pixel this is 10000 pixels each way.
    QPoint windowTopLeftTwips() override { return {150000, 150000}; }
};

// The dike over-height option of the options menu, checked.
class DikeOptionOn : public hydro::HydroHooks {
public:
    bool useDikeOverheight() const override { return true; }
};

class ChartFixture : public HydroFixture {
protected:
    void SetUp() override
    {
        HydroFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is tested here
        // before its data are used.
        if (HasFatalFailure()) return;
        chart::resetChartState();
        chart::setChartLink(link);
        hydro::setHooks(std::make_shared<DikeOptionOn>());
        // Slots 0 to 20, with red in the lowest byte. The tests rely on slot 9 for inactive and
        // slot 10 for active measures.
        glngColours = {0xFF0000, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFF00FF, 0x00FFFF, 0xFF00FF, 0x00FFFF, 0, 0x00FF00,
                       0x0000FF, 0xFF0000, 0x00FFFF, 0, 0, 0xA8D6FB, 0xFFFFC0, 0xA0FAFA, 0x0000FF, 0, 0x00F0E0C0};
        load("ZRV");
        SplitTask(0);
    }
    void TearDown() override
    {
        chart::setChartLink(nullptr);
        chart::resetChartState();
        HydroFixture::TearDown();
    }

    // The chart's part of the branch change, then the recomputation.
    void showBranch(int16_t id)
    {
        gintCurrentRiver = id;
        // InitGraph comes first because the later steps fill the series it lays out.
        InitGraph(id);
        InitProjects(id);
        PlotCities(id);
        InitDikeOverheight(id);
        RePlotTasks(id);
        link->RecalcAlt(id);
    }

    int32_t rows(int16_t id) const
    {
        int32_t n = 0;
        // LastIndex is inclusive: members with 4 and 6 count 5 + 7 = 12 rows.
        for (int16_t b : chart::BranchMembers(id)) n += gudtRiverData(b).LastIndex + 1;
        return n;
    }

    forms::Chart& c() { return link->chart; }
    forms::ChartSeries& series(int32_t i) { return link->chart.Series(i); }

    std::shared_ptr<TestChartLink> link = std::make_shared<TestChartLink>();
};
