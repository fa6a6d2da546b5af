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

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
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

    // Opens a map document: the one at the path (the load), or, for an
    // empty path, one the user chooses, after the changes of the one shown
    // were saved or let go (mayLetGoOfDocument).
    void OpenMap(const QString& path);
    // Kaart opslaan als: true when the document was saved.
    bool SaveMapAs();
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

    // Whether the document shown has changes a save would store (layers
    // added, removed, moved or restyled, map and box settings) since it was
    // read or last saved. What the writer would store now is compared with
    // what it stored then, the view left out: zooming, panning, a new size
    // of the window, the measures' states and the language are no change.
    bool hasUnsavedChanges();
    // Before the document shown is let go (another one is opened, the
    // program ends): when it has unsaved changes, asks whether to save
    // them. Ja saves (Kaart opslaan, or Kaart opslaan als where the window
    // offers no Kaart opslaan), Nee lets them go, Annuleren goes back (so
    // does a save that was cancelled or failed); Nee is the default. True
    // when the caller may go on.
    bool mayLetGoOfDocument();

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
    // is told, with its reason. True when it was saved.
    bool saveMap(const QString& file);
    // What a save of the document would store (storedText), taken as what
    // is saved: once it was read and set up, and after each save.
    std::optional<QByteArray> storedText();
    void markSaved();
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
    // What a save stored, or would have stored, when the document was read
    // or last saved (nothing before a document was read, or where the
    // writer failed).
    std::optional<QByteArray> savedText_;
    bool documentRead_ = false;
};

// The program's map window, created on first use.
frmClickMap& ClickMapWindow();
// Whether the program's map window exists and is loaded.
bool clickMapLoaded();
// Forgets the program's map window (tests: each starts a run of its own).
void releaseClickMapWindow();
// Before the program ends: the map window's unsaved changes saved or let go
// (frmClickMap::mayLetGoOfDocument); true also where the window was never
// loaded.
bool clickMapMayEnd();

namespace media {
// The path the window opens its map document from, relative to the
// program folder.
inline const QString kClickMapFile = QStringLiteral("..\\map\\Vivorived.map");
// Installs the program's aerial-photo and landscape windows as the media
// launchers' windows.
void installProgramMediaWindows();
} // namespace media
