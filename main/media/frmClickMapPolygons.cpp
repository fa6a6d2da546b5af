// The project polygons of the clickable map: their states and colours, the
// display filters and the click that switches a polygon's projects.
#include "main/media/frmClickMap.h"

#include "main/media/ClickMapCommon.h"
#include "main/media/ProjectPolygons.h"
#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/data/frmSelectProjects.h"
#include "main/mainwindow/frmMain.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Shutdown.h"
#include "main/shell/Startup.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"
#include "main/shell/Utilities.h"
#include "main/shell/frmOptions.h"
#include "main/shell/frmProgress.h"

#include "dao/Dao.h"
#include "forms/Application.h"
#include "forms/ProgressBar.h"
#include "forms/Prompts.h"
#include "map/mapcontrol/MapControl.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "map/vector/VectorData.h"
#include "map/vector/VectorLayer.h"
#include "vb/Conversion.h"

#include <QFileInfo>
#include <QLabel>

using clickmap::T;

namespace {

media::DisplayFilters programFilters() { return {gblnShowState, gblnShowType}; }

bool sameID(const QString& a, const QString& b)
{
    // Identifiers are compared as values: "7" and "7.0" are one polygon.
    if (vb::IsNumeric(a) && vb::IsNumeric(b)) return vb::Val(a) == vb::Val(b);
    // Reached when either side is not a number: blanks around the text do not count but letter
    // case does, so "A1 " equals "A1" and "a1" does not.
    return a.trimmed() == b.trimmed();
}

vb::StepErrorHandler inFunction(const QString& name)
{
    return [name](const vb::Error& e, int) { return clickmap::askInFunction(e, name); };
}

} // namespace

// Fills two parallel arrays counted from 1: ids(i) and codes(i) come from the same record of the
// Polygons table. Without a database, or after an abort while opening the table, both stay empty,
// which the loop of InitThematic takes as nothing to do.
void frmClickMap::ImportLayerInfo(vb::Array<QString>& ids, vb::Array<QString>& codes)
{
    // An empty table gives no polygons (not an error).
    ids.ReDim(1, 0);
    codes.ReDim(1, 0);
    if (!gdbReference) return;
    dao::RecordsetPtr rs;
    const auto onError = inFunction(QStringLiteral("ImportLayerInfo"));
    if (vb::runStep([&] { rs = gdbReference->OpenRecordset(QStringLiteral("SELECT * FROM \"Polygons\""), dao::dbOpenSnapshot); },
                    onError)
        == vb::StepResult::Aborted)
        return;
    if (!rs || rs->IsEOF()) return;
    // A DAO recordset knows its full count only after the last record has been visited, so the
    // cursor goes to the end and back before RecordCount is read.
    rs->MoveLast();
    rs->MoveFirst();
    const int32_t n = rs->RecordCount();
    ids.ReDim(1, n);
    codes.ReDim(1, n);
    // The end is tested as well as the count; should the records run out early, the remaining
    // entries keep their initial value.
    for (int32_t i = 1; i <= n && !rs->IsEOF(); ++i) {
        const auto result = vb::runStep(
            [&] {
                const vb::Variant id = rs->Value(QStringLiteral("ID"));
                const vb::Variant name = rs->Value(QStringLiteral("Name"));
                ids(i) = id.isNull() ? QString() : id.toString();
                codes(i) = name.isNull() ? QString() : name.toString();
            },
            onError);
        if (result == vb::StepResult::Aborted) return;
        // Outside the step, so a record whose error was ignored is passed over and not read again.
        rs->MoveNext();
    }
}

// Builds the thematic data from nothing: the project layer, the polygon list, a state and value
// per polygon, the class table, and at last the transfer to the map. The order matters, since the
// arrays take their size from the imported ids and the map is given values and classes together.
void frmClickMap::InitThematic()
{
    forms::BusyPointer busy;
    const auto onError = inFunction(QStringLiteral("InitThematic"));
    const auto step = [&](const std::function<void()>& f) { return vb::runStep(f, onError) != vb::StepResult::Aborted; };

    mstrProjectLayerFile.clear();
    mlngProjectLayer = 0;
    if (!step([&] { findProjectLayer(); })) return;
    if (mlngProjectLayer < 1) {
        forms::MsgBox(T(QStringLiteral("Thematische kaart: kan de naam van de projecten laag niet bepalen.")), forms::vbCritical,
                      shell::programTitle());
        EndApplication(false);
        return;
    }
    ImportLayerInfo(mvarPolygonIDs, gvarPolygonCodes);
    const int32_t n = mvarPolygonIDs.UBound();
    mstrPolygonIndices.ReDim(1, n);
    mvarPolygonStates.ReDim(1, n);
    mvarPolygonValues.ReDim(1, n);
    frmProgress& progress = shell::progressWindow();
    if (!step([&] {
            progress.lblProgress->setText(T(QStringLiteral("Verwerk polygonen")));
            progress.barProgress->setMin(0);
            progress.barProgress->setMax(float(n));
        }))
        return;
    for (int32_t i = 1; i <= n; ++i) {
        if (!step([&] {
                // The old state is an input to PolygonStatusOf, so each polygon must hold a
                // defined one before SetPolygonStatus runs.
                mvarPolygonStates(i) = media::psUnknown;
                progress.setValue(i);
                mstrPolygonIndices(i) = media::PolygonIndexText(gvarPolygonCodes(i), [](const QString& code) { return GetProjectIndex(code); });
            }))
            return;
        SetPolygonStatus(i);
    }
    // Position k is the class value. Slot -1 stands for plain white, the others point into
    // glngColours: class 0 is white, class 1 takes slot 9, class 4 takes slot 12.
    // translateClassLabels must list its texts in the same order.
    const int32_t colourSlots[5] = {-1, 9, 10, 11, 12};
    mvarClassValues.clear();
    mvarClassColours.clear();
    for (int k = 0; k < 5; ++k) {
        mvarClassValues.push_back(k);
        mvarClassColours.push_back(colourSlots[k] < 0 ? 0xFFFFFF : glngColours[size_t(colourSlots[k])]);
    }
    translateClassLabels();
    showStatesOnMap(onError);
}

bool frmClickMap::findProjectLayer()
{
    const auto layers = objMap->Layers();
    for (int32_t i = 1; i <= layers->Count(); ++i) {
        const auto layer = layers->Item(i);
        // One whose file could not be read has no polygons to colour.
        if (ovnMap::isUnavailable(layer.get())) continue;
        // The nine characters include the dot, so "Projects.shp" matches in any letter case while
        // "projects2.shp" does not. The first match wins.
        if (GetFileNamePart(layer->File()).left(9).toLower() == QLatin1String("projects.")) {
            mstrProjectLayerFile = layer->File();
            mlngProjectLayer = i;
            layer->setSelectable(true);
            return true;
        }
    }
    mlngProjectLayer = 0;
    return false;
}

bool frmClickMap::showStatesOnMap(const vb::StepErrorHandler& onError)
{
    const auto step = [&](const std::function<void()>& f) { return vb::runStep(f, onError) != vb::StepResult::Aborted; };
    if (!step([&] { mlngProjectLayer = handToMap(); })) return false;
    if (!step([&] {
            const auto layers = objMap->Layers();
            if (mlngProjectLayer < 1 || mlngProjectLayer > layers->Count()) return;
            // A document opened after the load made every layer unselectable.
            layers->Item(mlngProjectLayer)->setSelectable(true);
            auto* vector = dynamic_cast<CVectorLayer*>(layers->Item(mlngProjectLayer).get());
            if (!vector || !vector->Data() || !vector->Data()->Properties()) return;
            const auto noData = vector->Data()->Properties()->NoDataValue();
            noData->setEnabled(true);
            // A value in this band counts as no data and is drawn transparent; -999 lies in its
            // middle, with half a unit to spare on both sides.
            noData->setMin(-999.5);
            noData->setMax(-998.5);
            noData->setTransparent(true);
        }))
        return false;
    mapTexts_.settle();
    return step([&] { objMap->Redraw(); });
}

void frmClickMap::translateClassLabels()
{
    static const char* const labels[5] = {"Onbekend", "Inactief", "Actief", "Actief, lopend", "Uitgesloten"};
    mvarClassLabels.clear();
    for (const char* label : labels) mvarClassLabels.push_back(T(QString::fromUtf8(label)));
}

int32_t frmClickMap::handToMap()
{
    std::vector<QString> ids;
    std::vector<double> values;
    // The map is given plain vectors counted from 0, so polygon 1 lands at place 0 in both;
    // pushing the two together keeps each id beside its value.
    for (int32_t i = 1; i <= mvarPolygonIDs.UBound(); ++i) {
        ids.push_back(mvarPolygonIDs(i));
        values.push_back(mvarPolygonValues(i));
    }
    QString file = mstrProjectLayerFile;
    return objMap->SetThematicValues(file, ids, values, mvarClassValues, mvarClassLabels, mvarClassColours);
}

// Derives state and value together from the index text, the previous state and the filters. An
// abort is not reported back: the polygon keeps its earlier entries and the caller's loop goes on
// with the next.
void frmClickMap::SetPolygonStatus(int32_t i)
{
    vb::runStep(
        [&] {
            const media::PolygonStatus s =
                media::PolygonStatusOf(mstrPolygonIndices(i), mvarPolygonStates(i), programFilters(), media::ProgramProjectFacts);
            mvarPolygonStates(i) = s.State;
            mvarPolygonValues(i) = s.Value;
        },
        inFunction(QStringLiteral("SetPolygonStatus")));
}

// Recomputes only the values, from the states already stored and the present filters, and sends
// them to the map. The states themselves are left alone; where they must be renewed too, that has
// to come first, as in UpdateVisualStateClickmap.
void frmClickMap::SetInvisible()
{
    const auto onError = [](const vb::Error& e, int) { return clickmap::askInProcedure(e, QStringLiteral("SetInvisible")); };
    const auto step = [&](const std::function<void()>& f) { return vb::runStep(f, onError) != vb::StepResult::Aborted; };
    for (int32_t i = 1; i <= mvarPolygonStates.UBound(); ++i)
        if (!step([&] {
                mvarPolygonValues(i) =
                    media::PolygonValueOf(mstrPolygonIndices(i), mvarPolygonStates(i), programFilters(), media::ProgramProjectFacts);
            }))
            return;
    int32_t index = 0;
    if (!step([&] { index = handToMap(); })) return;
    if (index >= 1 && index <= objMap->Layers()->Count()) {
        objMap->ThematicChanged();
        objMap->Redraw();
    }
}

void frmClickMap::UpdateVisualStateClickmap()
{
    for (int32_t i = 1; i <= mvarPolygonStates.UBound(); ++i) SetPolygonStatus(i);
    SetInvisible();
}

void frmClickMap::objMap_SelectedObject(const QString& first, int32_t second, const QString& objectText,
                                        const QString& objectID)
{
    (void)second;
    shell::LogLine(QStringLiteral("objMap_SelectedObject()"));
    objectText_ = objectText;
    objectID_ = objectID;
    lblObject->setText(objectLabelText(objectText, objectID));
    lblInfo->setText(first.left(20));
    if (objMap->DataSetCount() < 1) {
        forms::MsgBox(T(QStringLiteral("Geen thematische data gevonden!")), forms::vbCritical, shell::programTitle());
        return;
    }
    if (mstrProjectLayerFile.isEmpty() || mlngProjectLayer < 1) {
        forms::MsgBox(T(QStringLiteral("Geen thematische laag gevonden!")), forms::vbCritical, shell::programTitle());
        return;
    }
    // The first polygon with this id is the one handled; when none matches, the click changes no
    // project.
    for (int32_t i = 1; i <= mvarPolygonIDs.UBound(); ++i)
        if (sameID(mvarPolygonIDs(i), objectID)) {
            ChangeProjectStateFromPolygon(i);
            break;
        }
    objMap->MapCommand(mapcontrol::mcSelect);
    shell::LogLine(QStringLiteral("End of objMap_SelectedObject()"));
}

QString frmClickMap::objectLabelText(const QString& objectText, const QString& objectID)
{
    // A text of 50 characters is shown whole; one of 51 is cut to 50 and gets the dots.
    const QString shown = objectText.size() > 50 ? objectText.left(50) + QStringLiteral("....") : objectText;
    // In one pass: a "%2" in the object's text stays as it is.
    return T(QStringLiteral("Project(en): %1 ( polygoon %2)")).arg(shown, objectID);
}

// Offers the projects of polygon i in a modal dialog and switches those whose choice differs from
// their present state. The lists codes, found, names and active run in parallel, one entry per
// code.
void frmClickMap::ChangeProjectStateFromPolygon(int32_t i)
{
    const QString routine = QStringLiteral("ChangeProjectStateFromPolygon");
    const auto step = [&](const std::function<void()>& f) { return shell::runReported(routine, f); };
    QStringList codes;
    std::vector<int32_t> positions;
    if (!step([&] {
            SplitQuoted(gvarPolygonCodes(i), QStringLiteral("#"), false, codes);
            SplitFields(mstrPolygonIndices(i), QStringLiteral("#"), positions);
            // A mismatch is only reported. The positions serve this check alone; the indices used
            // further on are looked up again from the codes.
            if (codes.size() != qsizetype(positions.size()))
                forms::MsgBox(T(QStringLiteral("Aantal codes en aantal indices klopt niet!")) + QStringLiteral("\r\n(")
                                  + gvarPolygonCodes(i) + QStringLiteral(" <> ") + mstrPolygonIndices(i) + QStringLiteral(")"),
                              forms::vbCritical, shell::programTitle());
        }))
        return;
    std::vector<QString> names;
    std::vector<int32_t> found;
    std::vector<bool> active;
    if (!step([&] {
            for (const QString& code : codes) {
                const int32_t p = GetProjectIndex(code);
                found.push_back(p);
                // An unknown code still gets an entry, with an empty name and inactive, so that
                // place j means the same project in every list.
                names.push_back(p >= 0 ? gudtProjects(p).Name : QString());
                active.push_back(p >= 0 && gudtProjects(p).State == kStateActive);
            }
        }))
        return;
    // Starting from the present states makes a cancelled dialog equal to no change.
    std::vector<bool> chosen = active;
    if (!step([&] {
            frmSelectFromPolygon& dialog = SelectFromPolygonWindow();
            dialog.SetProjects(std::vector<QString>(codes.begin(), codes.end()), found, names, active);
            dialog.Show(forms::vbModal);
            if (!dialog.Canceled()) chosen = dialog.Active();
        }))
        return;
    bool switched = false;
    // Every switch off before any switch on, so exclusions are released first.
    for (bool on : {false, true})
        for (size_t j = 0; j < found.size() && j < chosen.size(); ++j) {
            // With active {on, off} and chosen {off, on}, the first round switches only entry 0
            // and the second only entry 1. Unknown projects and unchanged ones are passed over.
            if (found[j] < 0 || active[j] == chosen[j] || chosen[j] != on) continue;
            if (!step([&] { ChangeProjectState(found[j]); })) return;
            switched = true;
        }
    // One recalculation after the last switch serves them all, and none is made when nothing
    // changed.
    if (switched && !step([&] {
            if (mainWindowExists()) MainWindow()->RecalcAlt(gintCurrentRiver);
        }))
        return;
    step([&] { objMap->ThematicChanged(); });
}
