#pragma once
// The clickable map window: the program's measures on a map document. The
// main map fills the window below a row of tool buttons, two information
// labels and the project list; the overview map sits in the top right-hand
// corner with a box that marks the main map's view. Project polygons are
// coloured by the state of their projects; a click on one lets the user
// switch its projects, and the alternative is recomputed. Closing only
// hides the window: it stays loaded (and recoloured) for the rest of the run.
#include "main/media/DocumentTexts.h"

#include "forms/ControlArray.h"
#include "forms/Form.h"
#include "vb/Array.h"
#include "vb/Steps.h"

#include <QString>

#include <cstdint>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QToolButton;

namespace mapcontrol {
class MapControl;
}

// The "Name" field (the project codes joined by "#") of every polygon of the
// "Polygons" table, 1..n in table order.
inline vb::Array<QString> gvarPolygonCodes;

class frmClickMap : public forms::Form {
public:
    explicit frmClickMap(QWidget* parent = nullptr);
    ~frmClickMap() override;

    // Administrator mode: the tools that open, save and restyle the map.
    void setAdminMode(bool on);
    bool AdminMode() const { return mblnAdminMode; }
    // Applies the display filters and hands the values to the map again.
    void SetInvisible();
    // Recomputes every polygon's state, then SetInvisible.
    void UpdateVisualStateClickmap();

    void OpenMap(const QString& path);
    void SaveMapAs();
    void ExportBitmap();
    void ArrangeControls();
    void InitThematic();
    void ShowZoomExtent();
    // The polygons of the "Polygons" table into ids and codes (1..n).
    void ImportLayerInfo(vb::Array<QString>& ids, vb::Array<QString>& codes);
    void SetPolygonStatus(int32_t i);
    void ChangeProjectStateFromPolygon(int32_t i);
    void objMap_SelectedObject(const QString& first, int32_t second, const QString& objectText, const QString& objectID);
    void cboProjects_Click();
    void mnuFile_Click(int index);
    void mnuEdit_Click(int index);
    void mnuMap_Click(int index);
    void mnuMain_Click(int index);
    // The main map's tool buttons (a command of the map control).
    void mapCommand(int16_t code);

    // What the object label shows for a clicked polygon: its codes (at
    // most 50 characters of them) and its identifier, in the language.
    static QString objectLabelText(const QString& objectText, const QString& objectID);

    // After the user chose another language: what the window's code and its
    // map documents show (the legend's caption, the layers' names and the
    // states' labels, the clicked polygon's text) in that language.
    void showTextsInLanguage();

    // The overview file of a map document: "<name up to the first .map>.overview"
    // beside it when that exists, else the document itself.
    static QString overviewFileOf(const QString& mapFile);

    // ---- window state (read by tests)
    QString mstrMapFile;
    vb::Array<QString> mvarPolygonIDs;
    vb::Array<QString> mstrPolygonIndices;
    vb::Array<int32_t> mvarPolygonStates;
    vb::Array<double> mvarPolygonValues;
    std::vector<double> mvarClassValues;
    std::vector<QString> mvarClassLabels;
    std::vector<int32_t> mvarClassColours;
    QString mstrProjectLayerFile;
    int32_t mlngProjectLayer = 0;

    // ---- controls
    QMenuBar* menuBar;
    forms::ControlArray<QAction> mnuMain{QStringLiteral("mnuMain")};
    forms::ControlArray<QAction> mnuFile{QStringLiteral("mnuFile")};
    forms::ControlArray<QAction> mnuEdit{QStringLiteral("mnuEdit")};
    forms::ControlArray<QAction> mnuMap{QStringLiteral("mnuMap")};
    QWidget* client;
    mapcontrol::MapControl* objMap;
    mapcontrol::MapControl* objOverviewMap;
    QComboBox* cboProjects;
    QLabel* lblObject;
    QLabel* lblInfo;
    QLabel* picZoomextent;
    QLabel* picZoomBox;
    QToolButton* cmdOpenMap;
    QToolButton* cmdSave;
    QToolButton* cmdLayerProperties;
    QToolButton* cmdMove;
    QToolButton* cmdZoomIn;
    QToolButton* cmdZoomOut;
    QToolButton* cmdZoomFull;
    QToolButton* cmdSelect;
    QToolButton* cmdPreviousView;
    QToolButton* cmdNextView;
    QToolButton* cmdPrint;
    QToolButton* cmdExportBitmap;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void buildMenus();
    void buildControls();
    void connectMaps();
    void fillProjectList();
    void editCommand(int index);
    void showDisplayOptions();
    int32_t handToMap();
    // The document's measures layer: the first layer whose file name, without
    // folder, begins with "projects." (in any case), made selectable. False
    // (and no layer position) when the document has none.
    bool findProjectLayer();
    // Hands the polygons' values and classes to the main map's project layer
    // (the document's own, found by findProjectLayer), makes that layer
    // selectable and its hidden polygons transparent, and redraws. The load
    // and every map opened later with such a layer go through here. False
    // when a step was aborted.
    bool showStatesOnMap(const vb::StepErrorHandler& onError);
    // The states' labels (mvarClassLabels) in the language.
    void translateClassLabels();
    // Saves the main map's document with its own texts and the settings it
    // was read with, where the user did not change them; a save that fails
    // is told, with its reason.
    void saveMap(const QString& file);
    // Tells that the file chosen is no map document that can be read (and
    // why, when the system said), and shows the overview again: the map
    // shown stays the document open.
    void refuseDocument(const QString& file, const QString& why);
    // Names, in one message, the layers of the documents just opened (the
    // map's and the overview's) whose files could not be read.
    void tellUnavailableLayers();
    void hideWindow();

    bool mblnAdminMode = false;
    bool arranging_ = false;
    media::DocumentTexts mapTexts_, overviewTexts_;
    // The polygon last clicked, for the object label.
    QString objectText_, objectID_;
};

// The program's map window, created on first use.
frmClickMap& ClickMapWindow();
// Whether the program's map window exists and is loaded.
bool clickMapLoaded();
// Forgets the program's map window (tests: each starts a run of its own).
void releaseClickMapWindow();

namespace media {
// The path the window opens its map document from, relative to the
// program folder.
inline const QString kClickMapFile = QStringLiteral("..\\map\\Vivorived.map");
// Installs the program's aerial-photo and landscape windows as the media
// launchers' windows.
void installProgramMediaWindows();
} // namespace media
