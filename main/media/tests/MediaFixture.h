#pragma once
// The program started on the demo data with its main window, for the map
// and picture windows' tests: helpers to answer the polygon selection
// window, to read the trace log and the map's colours.
#include "main/testsupport/StagedStart.h"
#include "main/testsupport/WindowChecks.h"

#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/data/frmSelectProjects.h"
#include "main/media/frmClickMap.h"
#include "main/shell/Globals.h"

#include "map/document/LayerLegend.h"
#include "map/mapcontrol/MapControl.h"
#include "map/objects/DataProperties.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <vector>

class MediaOnDemo : public StagedStart {
protected:
    void SetUp() override
    {
        StagedStart::SetUp();
        main = startWithMainWindow();
    }
    void TearDown() override
    {
        releaseClickMapWindow();
        main.reset();
        StagedStart::TearDown();
    }

    static int32_t project(const char* code) { return GetProjectIndex(QString::fromLatin1(code)); }

    static void zoomTo(frmClickMap& w, const char* code)
    {
        w.cboProjects->setCurrentIndex(w.cboProjects->findText(QString::fromLatin1(code)));
        w.cboProjects_Click();
    }
    // The colour (0x00BBGGRR) the main map shows at a map point, the
    // measures' area in view.
    static int32_t colourAt(frmClickMap& w, double x, double y)
    {
        w.objMap->ZoomToExtent(182000, 427000, 211000, 447000);
        w.objMap->Redraw();
        const QRgb c = w.objMap->image().pixel(w.objMap->toPixel(x, y));
        return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
    }
    // What the main map's legend lists, as it draws it: its caption, then
    // for every visible layer in the legend, the top one first, the layer's
    // name and the labels of its classes.
    static QStringList legendEntries(frmClickMap& w)
    {
        QStringList out;
        const auto map = w.objMap->Map();
        if (map->Legends()->Count() >= 1 && map->Legends()->Item(1)->Visible()) out << map->Legends()->Item(1)->Caption();
        const auto layers = map->Layers();
        for (int32_t i = layers->Count(); i >= 1; --i) {
            const auto layer = layers->Item(i);
            if (!layer->Visible() || !layer->InLegend()) continue;
            out << layer->Name();
            if (const auto classes = LegendClassification(*layer, mplLOText))
                for (int32_t k = 1; k <= classes->NrOfClasses(); ++k) out << classes->Label(k);
        }
        return out;
    }
    static QString traceLog()
    {
        QFile f(gstrLogFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // The polygon selection window's next modal display: the boxes ticked as
    // given, then OK (or Cancel).
    static void answerPolygonWindow(std::vector<bool> ticks, bool cancel = false)
    {
        QTimer::singleShot(0, [ticks, cancel] {
            frmSelectFromPolygon& dialog = SelectFromPolygonWindow();
            for (size_t k = 0; k < ticks.size(); ++k)
                if (dialog.chkProject.exists(int(k))) dialog.chkProject(int(k))->setChecked(ticks[k]);
            (cancel ? dialog.cmdCancel : dialog.cmdOK)->click();
        });
    }
    void mnuOptions42(bool on) { main->mnuOptions(42)->setChecked(on); }
    static void keepPicture(QWidget& w, const char* name) { testsupport::keepPicture(&w, QString::fromLatin1(name)); }

    std::shared_ptr<frmMain> main;
};
