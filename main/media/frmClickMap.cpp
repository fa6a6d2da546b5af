/*
 * Runs the window with the main map, its small overview map, the menus and the button row, and
 * opens, saves and closes the map document shown there. Menu items and buttons meet in the click
 * handlers, which pass the work on to the two map controls. Loading goes through guarded steps in
 * a fixed order: settings first, then the document, then the view, the thematic layer and the
 * project list. Unsaved work is found by comparing the text a save would write now with the text
 * kept at the last read or save, so code that changes the map on its own account must finish
 * before markSaved runs. Closing the window hides it; the unload stores the view and the mode.
 */
#include "main/media/frmClickMap.h"

#include "main/media/ClickMapCommon.h"
#include "main/media/ClickMapIcons.h"
#include "main/shell/Globals.h"
#include "main/shell/MainWindowLink.h"
#include "main/shell/Settings.h"
#include "main/shell/Shutdown.h"
#include "main/shell/Startup.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"
#include "main/shell/Utilities.h"
#include "main/shell/frmOptions.h"
#include "main/shell/frmProgress.h"
#include "main/data/Records.h"

#include "forms/LastingSlot.h"
#include "forms/Application.h"
#include "forms/CommonDialogs.h"
#include "forms/ProgressBar.h"
#include "forms/Placement.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "map/dialogs/FileDialogs.h"
#include "map/document/MapLib.h"
#include "map/document/UnavailableLayer.h"
#include "map/mapcontrol/MapControl.h"
#include "map/mapfile/KeptSection.h"
#include "map/mapfile/MapIO.h"
#include "map/tools/Paths.h"
#include "vb/Conversion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

using clickmap::T;

namespace clickmap {

QString T(const QString& text) { return shell::TranslateStr(text); }

// Turns an error into an answer for vb::runStep by asking the user. Error number 0 gives a plain
// OK box and Abort, since there is nothing to retry; any answer other than Retry or Ignore also
// counts as Abort.
vb::StepAnswer askInFunction(const vb::Error& e, const QString& function)
{
    const bool zero = e.number() == 0;
    const QString text = shell::LangFormat(T(QStringLiteral("Fout %1 (%2) in functie %3.")),
                                           {zero ? 0 : e.number(), zero ? QString() : e.description(), function});
    if (zero) {
        forms::MsgBox(text, forms::vbCritical | forms::vbOKOnly, shell::programTitle());
        return vb::StepAnswer::Abort;
    }
    switch (forms::MsgBox(text, forms::vbCritical | forms::vbAbortRetryIgnore, shell::programTitle())) {
    case forms::vbRetry: return vb::StepAnswer::Retry;
    case forms::vbIgnore: return vb::StepAnswer::Ignore;
    default: return vb::StepAnswer::Abort;
    }
}

// The counterpart of askInFunction for the steps of a form's procedure. Its texts are fixed
// English and do not pass through T, but the answers are mapped the same way: number 0 gives Abort
// after an OK box, and so does whatever is neither Retry nor Ignore.
vb::StepAnswer askInProcedure(const vb::Error& e, const QString& procedure)
{
    if (e.number() == 0) {
        forms::MsgBox(QStringLiteral("Strange, error 0 in procedure %1.").arg(procedure), forms::vbCritical | forms::vbOKOnly,
                      shell::programTitle());
        return vb::StepAnswer::Abort;
    }
    const QString text = QStringLiteral("Error %1 (%2) in procedure %3 of Form frmClickMap.")
                             .arg(e.number())
                             .arg(e.description(), procedure);
    switch (forms::MsgBox(text, forms::vbCritical | forms::vbAbortRetryIgnore, shell::programTitle())) {
    case forms::vbRetry: return vb::StepAnswer::Retry;
    case forms::vbIgnore: return vb::StepAnswer::Ignore;
    default: return vb::StepAnswer::Abort;
    }
}

bool keepPositions() { return shell::mainWindowLink().keepWindowPositions(); }

// The progress window shown while the map's document is read goes however
// the reading ends: read, refused, a step answered Afbreken, or the end of
// the program. While it is on screen no window of the program takes input.
class ProgressWhileReading {
public:
    // Hide leaves the progress window loaded for a later use, as OpenMap does; Unload also lets go
    // of the form, as Form_Load does when it is done.
    enum class Ending { Hide, Unload };
    ProgressWhileReading(frmProgress& progress, Ending ending) : progress_(progress), ending_(ending) {}
    ~ProgressWhileReading()
    {
        try {
            end();
        } catch (const std::exception&) {
            // A window that cannot be hidden now is hidden by the next one.
        }
    }
    // A copy would carry its own shown_ flag and close the progress window a second time, perhaps
    // after somebody else had shown it again.
    ProgressWhileReading(const ProgressWhileReading&) = delete;
    ProgressWhileReading& operator=(const ProgressWhileReading&) = delete;
    void show()
    {
        // The flag is set after Show, so when Show throws, end() finds nothing to close.
        progress_.Show();
        shown_ = true;
    }
    void end()
    {
        // The flag is cleared before the window is closed. So end() may be called early, for
        // instance before a message box, and the destructor then does nothing; a close that throws
        // is not tried twice.
        if (!std::exchange(shown_, false)) return;
        if (ending_ == Ending::Unload) progress_.Unload();
        else progress_.Hide();
    }

private:
    frmProgress& progress_;
    Ending ending_;
    bool shown_ = false;
};

// Gives a window its menu bar and one client widget that fills the rest. The controls are placed
// by hand inside client, so their coordinates start below the menu bar; zero margins and spacing
// keep client as wide as the window. Both widgets are children of the window, which deletes them;
// the two pointer references only report them to the caller.
void addMenuBarAndClient(QWidget& window, QMenuBar*& menuBar, QWidget*& client)
{
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(&window);
    menuBar->setObjectName(QStringLiteral("mnuBar"));
    layout->setMenuBar(menuBar);
    client = new QWidget(&window);
    client->setObjectName(QStringLiteral("client"));
    layout->addWidget(client);
}

std::optional<QString> askSaveFile(const QString& title, const QString& filter, const QString& extension,
                                   const QString& folder)
{
    forms::FileDialogRequest request;
    request.title = title;
    request.initDir = folder;
    request.filter = filter;
    request.defaultExt = extension;
    // The name typed may be that of a file still to be made, so the dialog must not insist on an
    // existing one.
    request.mustExist = false;
    return forms::ShowSave(request);
}

// Reads the stored mode, ignoring case and surrounding spaces: "true" and "-1" give administrator
// mode, "False", "0", an empty text and "ja" give the ordinary one.
bool readAdminMode(const QString& text)
{
    // Only "True", "False" and numbers mean something; anything else is
    // the ordinary mode.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    // The test for a number comes first because Val takes the leading digits of a text: "1abc"
    // would otherwise count as 1 and switch the mode on.
    if (vb::IsNumeric(t)) return vb::Val(t) != 0;
    return false;
}

} // namespace clickmap

namespace {

// The least window size in twips. At 15 twips to the pixel it is 571 by 509 pixels. The
// constructor and ArrangeControls both keep to it.
constexpr int32_t kMinWidth = 8565;
constexpr int32_t kMinHeight = 7635;
// The view used when none is stored. The order matches kExtentNames entry by entry, and Form_Load
// and Form_Unload walk both with the same index, so a change of order must be made in all of them.
constexpr int32_t kDefaultExtent[4] = {85000, 240000, 408000, 514000}; // Xmin, Xmax, Ymin, Ymax
const char* const kExtentNames[4] = {"Map_Xmin", "Map_Xmax", "Map_Ymin", "Map_Ymax"};

// Hands out the slot itself, not the window, so that callers can fill it, test it without creating
// a window, and empty it.
std::unique_ptr<frmClickMap>& theWindow()
{
    return forms::lastingSlot<std::unique_ptr<frmClickMap>>();
}

// Adds one item and registers it in the control array under its index; the object name follows
// from both, as in "mnuFile_3". The caption "-" makes a separator, which is registered too, so
// that it can be hidden by index as setAdminMode does.
QAction* clickMapItem(QMenu* menu, forms::ControlArray<QAction>& array, int index, const QString& caption,
                      const QKeySequence& shortcut = {})
{
    QAction* a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(QStringLiteral("%1_%2").arg(array.name()).arg(index));
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    array.add(index, a);
    return a;
}

QToolButton* toolButton(QWidget* parent, const char* name, clickmap::ToolPicture picture, const char* tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(clickmap::toolIcon(picture));
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    b->setToolTip(QString::fromUtf8(tip));
    return b;
}

// The layers of the main map as the display options window sees them.
class MapOptionLayers : public OptionLayers {
public:
    // Holds a reference to the map control, which must therefore outlive the object.
    explicit MapOptionLayers(mapcontrol::MapControl& map) : map_(map) {}
    int Count() const override { return map_.Layers()->Count(); }
    // A layer whose file could not be read is listed marked, and greyed.
    QString Name(int index) const override
    {
        const auto layer = map_.Layers()->Item(index);
        if (!ovnMap::isUnavailable(layer.get())) return layer->Name();
        return layer->Name() + QStringLiteral(" (") + T(QStringLiteral("niet beschikbaar")) + QChar(')');
    }
    bool Available(int index) const override { return !ovnMap::isUnavailable(map_.Layers()->Item(index).get()); }
    // A layer whose file could not be read shows the visibility its
    // section keeps: the one it comes back with.
    bool Visible(int index) const override
    {
        const auto layer = map_.Layers()->Item(index);
        if (const auto* kept = dynamic_cast<const UnavailableLayer*>(layer.get())) return mapfile::keptVisible(*kept);
        return layer->Visible();
    }
    // Sets the layer directly and does not redraw; showDisplayOptions redraws the map once after
    // the options window has closed.
    void setVisible(int index, bool visible) override { map_.Layers()->Item(index)->setVisible(visible); }

private:
    mapcontrol::MapControl& map_;
};

} // namespace

// Creates the window at the first request and returns the same one until releaseClickMapWindow
// drops it. Code that merely wants to know whether there is a window must use clickMapLoaded,
// because asking here makes one.
frmClickMap& ClickMapWindow()
{
    auto& w = theWindow();
    if (!w) {
        w = std::make_unique<frmClickMap>();
        // Qt runs post routines while the application object is being destroyed, so the widgets do
        // not live on into static destruction. After a release a new window registers the routine
        // once more; a second reset finds an empty pointer and does nothing.
        qAddPostRoutine([] { theWindow().reset(); });
    }
    return *w;
}

bool clickMapLoaded() { return theWindow() && theWindow()->IsLoaded(); }

void releaseClickMapWindow()
{
    gblnClickMapOpen = false;
    theWindow().reset();
}

// The test for a loaded window comes first, so that ending the program does not create a window
// just to ask it about changes. May put a question to the user and returns false when the program
// should stay.
bool clickMapMayEnd() { return !clickMapLoaded() || ClickMapWindow().mayLetGoOfDocument(); }

// The order counts: the menu bar and the client must exist before buildMenus and buildControls
// fill them, and connectMaps needs the two map controls that buildControls makes. Nothing is read
// from disk here; that waits for Form_Load.
frmClickMap::frmClickMap(QWidget* parent) : forms::Form(QStringLiteral("frmClickMap"), parent)
{
    setCaption(QStringLiteral("Vivorived"));
    setRememberPlacement(true);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    clickmap::addMenuBarAndClient(*this, menuBar, client);
    buildMenus();
    buildControls();
    connectMaps();
    // The old size, or less on a smaller screen: the frame and title bar
    // stay on it too (never below the window's least size).
    const QSize room = forms::roomOnScreen(this);
    // Takes the smaller of the wanted size and the room, then raises it to the least size. At 15
    // twips to the pixel the wanted width is 800: room for 700 gives 700, while room for 500 gives
    // 571, the least width.
    resize(std::max(std::min(forms::twipsToPixelsX(12000), room.width()), forms::twipsToPixelsX(kMinWidth)),
           std::max(std::min(forms::twipsToPixelsY(9000), room.height()), forms::twipsToPixelsY(kMinHeight)));
}

frmClickMap::~frmClickMap() = default;

// Builds the three drop-down menus from tables of index, caption and shortcut. The index is what
// the click handlers switch on and what setAdminMode uses to hide items, so it must stay with its
// item when the tables are rearranged; gaps in the numbering do no harm.
void frmClickMap::buildMenus()
{
    struct Item {
        int index;
        const char* caption;
        QKeySequence shortcut;
    };
    // One helper serves the three menus; the member pointer says which click handler receives the
    // index, and the handler text is the name under which forms::on registers the slot.
    auto addMenu = [&](int mainIndex, const char* caption, forms::ControlArray<QAction>& array,
                       std::initializer_list<Item> items, const char* handler, void (frmClickMap::*click)(int)) {
        QMenu* menu = menuBar->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QStringLiteral("mnuMain_%1_menu").arg(mainIndex));
        mnuMain.add(mainIndex, menu->menuAction());
        menu->menuAction()->setObjectName(QStringLiteral("mnuMain_%1").arg(mainIndex));
        for (const Item& it : items) {
            QAction* a = clickMapItem(menu, array, it.index, QString::fromUtf8(it.caption), it.shortcut);
            // Copied out for the lambda, because the table it comes from is a temporary that is
            // gone once the menu has been built.
            const int i = it.index;
            forms::on(a, &QAction::triggered, this, QString::fromLatin1(handler), [this, click, i] { (this->*click)(i); });
        }
    };
    addMenu(1, "&Bestand", mnuFile,
            {{1, "Kaart &openen...", QKeySequence(Qt::CTRL | Qt::Key_O)},
             {2, "-", {}},
             {3, "Kaart o&pslaan", QKeySequence(Qt::CTRL | Qt::Key_S)},
             {4, "Kaart opslaan a&ls ...", {}},
             {5, "Opslaan als &Bitmap ...", QKeySequence(Qt::CTRL | Qt::Key_B)},
             {6, "-", {}},
             {7, "Kaartlaag &toevoegen...", {}},
             {9, "&Verwijder kaartlaag...", {}},
             {10, "-", {}},
             {11, "&Afdrukken", QKeySequence(Qt::CTRL | Qt::Key_P)},
             {15, "-", {}},
             {20, "&Sluiten", QKeySequence(Qt::CTRL | Qt::Key_X)}},
            "mnuFile_Click", &frmClickMap::mnuFile_Click);
    addMenu(2, "Be&werken", mnuEdit,
            {{1, "&Kaartlaag instellingen", QKeySequence(Qt::CTRL | Qt::Key_L)},
             {2, "Anno&tatie instellingen", QKeySequence(Qt::CTRL | Qt::Key_T)},
             {3, "-", {}},
             {4, "Kaartlaag instellingen &overzicht", {}},
             {5, "test kleur", {}},
             {6, "&Zichtbaarheid", {}}},
            "mnuEdit_Click", &frmClickMap::mnuEdit_Click);
    addMenu(3, "&Kaart", mnuMap,
            {{0, "Sele&ctor", QKeySequence(Qt::CTRL | Qt::Key_N)},
             {1, "Zoom &In", QKeySequence(Qt::CTRL | Qt::Key_I)},
             {2, "Zoom &Uit", QKeySequence(Qt::CTRL | Qt::Key_U)},
             {3, "&Zoom hele kaart", QKeySequence(Qt::CTRL | Qt::Key_Z)},
             {4, "&Verschuif kaart", QKeySequence(Qt::CTRL | Qt::Key_M)},
             {5, "-", {}},
             {6, "Zoom &vorige", QKeySequence(Qt::CTRL | Qt::Key_V)},
             {7, "Zoom V&olgende", QKeySequence(Qt::CTRL | Qt::Key_E)}},
            "mnuMap_Click", &frmClickMap::mnuMap_Click);
    // Stands directly in the menu bar without a drop-down, so it is connected here and not through
    // addMenu. Its index 5 is the one mnuMain_Click looks for.
    QAction* about = menuBar->addAction(QStringLiteral("&Over"));
    about->setObjectName(QStringLiteral("mnuMain_5"));
    mnuMain.add(5, about);
    forms::on(about, &QAction::triggered, this, QStringLiteral("mnuMain_Click"), [this] { mnuMain_Click(5); });
    mnuEdit(5)->setEnabled(false);
}

// Creates the widgets as children of client, which owns them, and connects the buttons. Nothing
// gets a position here; ArrangeControls does that once the window is loaded. The object names
// double as the names of the click handlers.
void frmClickMap::buildControls()
{
    objMap = new mapcontrol::MapControl(client);
    objMap->setObjectName(QStringLiteral("objMap"));
    objOverviewMap = new mapcontrol::MapControl(client);
    objOverviewMap->setObjectName(QStringLiteral("objOverviewMap"));
    objOverviewMap->setToolTip(QStringLiteral("Overview map"));
    cboProjects = new QComboBox(client);
    cboProjects->setObjectName(QStringLiteral("cboProjects"));
    // Its size hint follows its entries: the layout gives it room for the longest.
    cboProjects->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblObject = new QLabel(client);
    lblObject->setObjectName(QStringLiteral("lblObject"));
    lblInfo = new QLabel(client);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    for (QLabel* l : {lblObject, lblInfo}) l->setFrameShape(QFrame::Panel), l->setFrameShadow(QFrame::Sunken);
    picZoomBox = new QLabel(client);
    picZoomBox->setObjectName(QStringLiteral("picZoomBox"));
    picZoomextent = new QLabel(client);
    picZoomextent->setObjectName(QStringLiteral("picZoomextent"));
    for (auto [box, colour] : {std::pair{picZoomBox, QColor(255, 255, 255)}, std::pair{picZoomextent, QColor(0, 255, 0)}}) {
        // A label does not paint its background by itself; with this set it fills itself with the
        // palette's Window colour given below, white for one box and green for the other.
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, colour);
        box->setPalette(p);
        box->setToolTip(QStringLiteral("Current Zoomextent"));
        box->hide();
        // Clicks go through to the overview map.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    cmdOpenMap = toolButton(client, "cmdOpenMap", clickmap::ToolPicture::Open, "Open map file");
    cmdSave = toolButton(client, "cmdSave", clickmap::ToolPicture::Save, "Save map settings");
    cmdLayerProperties = toolButton(client, "cmdLayerProperties", clickmap::ToolPicture::LayerProperties,
                                    "Edit layer properties");
    cmdMove = toolButton(client, "cmdMove", clickmap::ToolPicture::Move, "Drag to move or click to recenter");
    cmdZoomIn = toolButton(client, "cmdZoomIn", clickmap::ToolPicture::ZoomIn, "Drag or click to zoom in");
    cmdZoomOut = toolButton(client, "cmdZoomOut", clickmap::ToolPicture::ZoomOut, "Drag or click to zoom out");
    cmdZoomFull = toolButton(client, "cmdZoomFull", clickmap::ToolPicture::ZoomFull, "Show entire map");
    cmdSelect = toolButton(client, "cmdSelect", clickmap::ToolPicture::Select, "Switch into selection mode");
    cmdPreviousView = toolButton(client, "cmdPreviousView", clickmap::ToolPicture::PreviousView, "Goto previous view");
    cmdNextView = toolButton(client, "cmdNextView", clickmap::ToolPicture::NextView, "Goto next view");
    cmdPrint = toolButton(client, "cmdPrint", clickmap::ToolPicture::Print, "Print map");
    cmdExportBitmap = toolButton(client, "cmdExportBitmap", clickmap::ToolPicture::ExportBitmap, "Export to bitmap");

    // The buttons for opening and saving go through mnuFile_Click with the index of the menu item,
    // so that button and menu cannot drift apart.
    forms::on(cmdOpenMap, &QToolButton::clicked, QStringLiteral("cmdOpenMap_Click"), [this] { mnuFile_Click(1); });
    forms::on(cmdSave, &QToolButton::clicked, QStringLiteral("cmdSave_Click"), [this] { mnuFile_Click(3); });
    forms::on(cmdLayerProperties, &QToolButton::clicked, QStringLiteral("cmdLayerProperties_Click"),
              [this] { objMap->Dialog().LayerSettings(1, QString(), 1); });
    const std::pair<QToolButton*, int16_t> commands[] = {
        {cmdMove, mapcontrol::mcPan},       {cmdZoomIn, mapcontrol::mcZoomIn},         {cmdZoomOut, mapcontrol::mcZoomOut},
        {cmdZoomFull, mapcontrol::mcZoomFull}, {cmdSelect, mapcontrol::mcSelect},      {cmdPreviousView, mapcontrol::mcPreviousView},
        {cmdNextView, mapcontrol::mcNextView}};
    // The init-capture copies the code into the lambda: C++17 does not let a structured binding be
    // captured by its plain name. The handler name is built from the button's object name, as in
    // "cmdMove_Click".
    for (auto [button, code] : commands)
        forms::on(button, &QToolButton::clicked, button->objectName() + QStringLiteral("_Click"),
                  [this, code = code] { mapCommand(code); });
    forms::on(cmdPrint, &QToolButton::clicked, QStringLiteral("cmdPrint_Click"), [this] { objMap->Dialog().Print(); });
    forms::on(cmdExportBitmap, &QToolButton::clicked, QStringLiteral("cmdExportBitmap_Click"), [this] { ExportBitmap(); });
    // The activated signal comes when the user picks an entry, not when code changes the list, so
    // fillProjectList can clear and fill the box without setting off a project click.
    forms::on(cboProjects, &QComboBox::activated, QStringLiteral("cboProjects_Click"), [this] { cboProjects_Click(); });
}

// Connects the events of the two maps to the window. The info label has two writers, the text of
// the object and the cursor's coordinates with one decimal, and shows whichever came last. A
// changed view of the main map makes ShowZoomExtent run again.
void frmClickMap::connectMaps()
{
    objMap->SelectedObject.connect([this](const QString& first, int32_t second, const QString& text, const QString& id,
                                          double, double) { objMap_SelectedObject(first, second, text, id); });
    objMap->ObjectText.connect([this](const QString& text, int32_t) { lblInfo->setText(text); });
    objMap->CursorMoved.connect([this](int16_t, int16_t, float x, float y) {
        lblInfo->setText(vb::Format(vb::Variant(double(x)), QStringLiteral("0.0")).trimmed() + QStringLiteral(", ")
                         + vb::Format(vb::Variant(double(y)), QStringLiteral("0.0")).trimmed());
    });
    objMap->ExtentChanged.connect([this](const std::shared_ptr<CExtent>&) { ShowZoomExtent(); });
    objOverviewMap->DblClick.connect([this] { objOverviewMap->Dialog().AnnotationSettings(QString()); });
}

// Shows or hides what belongs to administrator mode. "Kaart opslaan als" stays in the menu in both
// modes, and mayLetGoOfDocument relies on that when the ordinary save is not offered. The controls
// are arranged again because the three hidden buttons give up their room in the row.
void frmClickMap::setAdminMode(bool on)
{
    mblnAdminMode = on;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOpenMap, cmdSave, cmdLayerProperties}) w->setVisible(on);
    for (int i : {1, 2, 3}) mnuFile(i)->setVisible(on);
    for (int i : {1, 3, 4, 5}) mnuEdit(i)->setVisible(on);
    mnuEdit(5)->setEnabled(false);
    ArrangeControls();
}

// Sets up the window in guarded steps; an aborted step leaves the rest undone. The stored view is
// read early but applied after OpenMap, since the document brings a view of its own. OpenMap has
// already marked the document as saved; the markSaved at the end does it again, so that what the
// steps in between changed does not count as the user's work.
void frmClickMap::Form_Load()
{
    using clickmap::askInProcedure;
    const auto onError = [](const vb::Error& e, int) {
        const vb::StepAnswer a = askInProcedure(e, QStringLiteral("Form_Load"));
        // Without a complete load the program cannot go on, so Abort ends it. For error number 0
        // the user had no choice in the box, and then just the load stops.
        if (a == vb::StepAnswer::Abort && e.number() != 0) EndApplication(false);
        return a;
    };
    const auto step = [&](const std::function<void()>& f) { return vb::runStep(f, onError) != vb::StepResult::Aborted; };
    frmProgress& progress = shell::progressWindow();
    // Declared before the first step, so that each early return below also unloads the progress
    // window.
    clickmap::ProgressWhileReading shown(progress, clickmap::ProgressWhileReading::Ending::Unload);
    if (!step([&] {
            progress.setCaption(T(QStringLiteral("Vivorived voortgang")));
            shown.show();
        }))
        return;
    if (!step([&] {
            objMap->setLanguage(gobjLanguage);
            objOverviewMap->setLanguage(gobjLanguage);
            setCaption(T(QStringLiteral("Vivorived")));
        }))
        return;
    // Starts from the default view and is overwritten from the registry only when window positions
    // are kept. A value missing there falls back to its own default, independent of the other
    // three.
    int32_t extent[4] = {kDefaultExtent[0], kDefaultExtent[1], kDefaultExtent[2], kDefaultExtent[3]};
    if (!step([&] {
            if (clickmap::keepPositions())
                for (int k = 0; k < 4; ++k)
                    extent[k] = RegGetDWord(HKEY_CURRENT_USER, RegSubKey(QStringLiteral("Windows")),
                                            QString::fromLatin1(kExtentNames[k]), kDefaultExtent[k]);
        }))
        return;
    if (!step([&] {
            setAdminMode(clickmap::readAdminMode(
                RegGetString(HKEY_CURRENT_USER, QStringLiteral("Toolbar"), QStringLiteral("MapAdmin"), QStringLiteral("False"))));
        }))
        return;
    if (!step([&] {
            objOverviewMap->setBackColor(clickmap::rgb(128, 192, 128));
            objMap->setBackColor(clickmap::rgb(222, 222, 222));
        }))
        return;
    if (!step([&] {
            // The highest type number, or 0 when there are no descriptions; the bounds are not
            // asked of an array without dimensions. With an upper bound of 5, types 1 to 5 are
            // switched on. With 0 the array runs from 1 to 0 and the loop does not start.
            const int32_t types = gstrTypeDescriptions.isDimensioned() && gstrTypeDescriptions.size() > 0
                                      ? gstrTypeDescriptions.UBound()
                                      : 0;
            gblnShowType.ReDim(1, std::max(types, 0));
            for (int32_t t = 1; t <= types; ++t) gblnShowType(t) = true;
            // States count from 0, unlike the types: 0 to 4, five in all, and all shown at first.
            gblnShowState.ReDim(0, 4);
            for (int32_t s = 0; s <= 4; ++s) gblnShowState(s) = true;
        }))
        return;
    // The project layer is found anew after the map is opened (InitThematic).
    mstrProjectLayerFile.clear();
    // mstrProjectLayerFile is still empty at this point, so OpenMap skips its last part, the
    // search for a project layer; InitThematic does that work below.
    if (!step([&] { OpenMap(media::kClickMapFile); })) return;
    if (!step([&] {
            // The array is ordered by axis, the call by corner, hence the crossed indices. The
            // defaults give 85000, 408000 for the lower corner and 240000, 514000 for the upper
            // one.
            objMap->ZoomToExtent(extent[0], extent[2], extent[1], extent[3]);
            // "Zoom vorige" goes back as far as the view the window opens
            // with, not to the document's own that came before it.
            objMap->restartHistory();
        }))
        return;
    if (!step([&] { InitThematic(); })) return;
    if (!step([&] { fillProjectList(); })) return;
    step([&] {
        shown.end();
        gblnClickMapOpen = true;
        ShowZoomExtent();
    });
    // The document as the window set it up is the one read.
    markSaved();
}

// Fills the list with the codes of the projects that media::listedProject accepts, in array order.
// The progress runs over all projects, also those left out, so that it reaches its maximum.
void frmClickMap::fillProjectList()
{
    frmProgress& progress = shell::progressWindow();
    progress.lblProgress->setText(T(QStringLiteral("Laad projecten keuzelijst")));
    cboProjects->clear();
    // The list has been emptied by now, so without projects it stays empty; the bounds below need
    // an array that has dimensions.
    if (!gudtProjects.isDimensioned() || gudtProjects.size() == 0) return;
    progress.barProgress->setMin(0);
    progress.barProgress->setMax(float(gudtProjects.UBound()));
    for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) {
        if (media::listedProject(gudtProjects(p))) cboProjects->addItem(gudtProjects(p).Code);
        progress.setValue(p);
    }
}

// Loads a document into the main map and its overview into the small one. A path means the first
// load from Form_Load; an empty path means that the user chooses, and brings in the question about
// unsaved changes, the file dialog and the check of the file. The file name and title change only
// after the document has passed the refusals, so until then the window still describes the map it
// shows.
void frmClickMap::OpenMap(const QString& path)
{
    // Another document is chosen only once the changes of the one shown
    // are saved or let go.
    if (path.isEmpty() && !mayLetGoOfDocument()) return;
    frmProgress& progress = shell::progressWindow();
    // Shown here only for a document chosen in the dialog (the window's
    // first load shows it for the whole load).
    clickmap::ProgressWhileReading shown(progress, clickmap::ProgressWhileReading::Ending::Hide);
    bool chosen = false;
    // Abort here leaves OpenMap and returns to the caller; it does not end the program, as the
    // handler in Form_Load does.
    const auto onError = [](const vb::Error& e, int) { return clickmap::askInFunction(e, QStringLiteral("OpenMap")); };
    const auto step = [&](const std::function<void()>& f) { return vb::runStep(f, onError) != vb::StepResult::Aborted; };
    if (!step([&] {
            progress.lblProgress->setText(T(QStringLiteral("Laad kaartlagen")));
            progress.barProgress->setMin(0);
            progress.barProgress->setMax(14);
            progress.setValue(0);
        }))
        return;
    QString file;
    if (!path.isEmpty()) {
        // A relative path is taken from the program's own folder, not from the current directory.
        file = tools::resolvePath(path, forms::App().Path());
    } else {
        progress.Hide();
        // The overview is hidden while the user chooses and the new document is read. A cancelled
        // dialog, refuseDocument and the end of the overview's loading bring it back.
        objOverviewMap->hide();
        forms::FileDialogRequest request;
        request.title = T(QStringLiteral("Open een kaart bestand..."));
        request.filter = T(QStringLiteral("Kaartinstellingen (*.map)|*.map|Alle bestanden (*.*)|*.*"));
        request.defaultExt = QStringLiteral("map");
        request.initDir = objMap->FolderProposal(mapcontrol::MapControl::FileUse::Maps);
        const auto answer = forms::ShowOpen(request);
        if (!answer) {
            // A cancelled dialog ends the routine quietly.
            objOverviewMap->show();
            return;
        }
        objMap->RememberFolder(mapcontrol::MapControl::FileUse::Maps, *answer);
        // A file that is no map document would leave an empty map in the
        // place of the one shown (and a save would write it over the file):
        // the map shown stays.
        QString why;
        if (!IsMapDocument(*answer, &why)) {
            refuseDocument(*answer, why);
            return;
        }
        // Shown after the dialog and the check, because no window takes input while the progress
        // window is up; a message about a refused file could not be answered.
        shown.show();
        file = *answer;
        chosen = true;
    }
    // The overview may read the same document again (without an overview
    // file beside it): what its layers tell, the user hears once.
    const ovnMap::TellOnce tellOnce;
    // A document chosen that cannot be read leaves the map shown, its
    // file and its title as they were.
    bool read = false;
    if (!step([&] {
            QString name = file;
            read = objMap->LoadMap(name, 0, false);
        }))
        return;
    if (chosen && !read) {
        // The progress window must be gone before the message box of refuseDocument, which needs
        // the user's input. A document from Form_Load is not refused here: for it chosen is false
        // and the routine goes on.
        shown.end();
        refuseDocument(file, QString());
        return;
    }
    // What a save would store of the document read, once the window has set
    // it up, however the steps below end.
    struct MarkRead {
        frmClickMap& window;
        bool read;
        ~MarkRead()
        {
            if (read) window.markSaved();
        }
    } markRead{*this, read};
    // From here on a plain save writes to the new file; an assignment before the refusals would
    // have pointed it at a file whose map is not shown.
    mstrMapFile = file;
    if (!step([&] { setCaption(T(QStringLiteral("Vivorived")) + QStringLiteral(" [") + GetFileNamePart(mstrMapFile) + QStringLiteral("]")); }))
        return;
    if (!step([&] {
            // The document's texts go through T before the redraw, so that the first drawing
            // already has them in the program's language. The overview gets the same treatment
            // below.
            mapTexts_.show(objMap->Map(), &T);
            objMap->Redraw();
        }))
        return;
    if (!step([&] {
            const auto layers = objMap->Layers();
            // Layers count from 1. Selection is switched off for the whole document, whatever its
            // layers had stored.
            for (int32_t i = 1; i <= layers->Count(); ++i) layers->Item(i)->setSelectable(false);
        }))
        return;
    if (!step([&] { progress.setValue(7); })) return;
    if (!step([&] {
            QString overview = overviewFileOf(mstrMapFile);
            objOverviewMap->LoadMap(overview, 0, false);
            overviewTexts_.show(objOverviewMap->Map(), &T);
            objOverviewMap->Redraw();
        }))
        return;
    if (!step([&] { progress.setValue(12); })) return;
    if (!step([&] {
            const auto legends = objOverviewMap->Legends();
            // Hides up to the first three legends of the overview; the second condition keeps a
            // document with fewer legends from being asked for one it lacks.
            for (int32_t i = 1; i <= 3 && i <= legends->Count(); ++i) legends->Item(i)->setVisible(false);
            objOverviewMap->MapCommand(mapcontrol::mcZoomFull);
            objOverviewMap->show();
        }))
        return;
    // Ends the progress window before tellUnavailableLayers, whose message box has to take input.
    shown.end();
    tellUnavailableLayers();
    mapTexts_.settle();
    // A document opened after the load: its own measures layer, found as
    // at the load, shows the polygons' states as the load left them (a
    // document without one shows none, and gets no layer added), and the
    // overview, hidden while the view changed, its frame.
    if (!mstrProjectLayerFile.isEmpty()) {
        bool own = false;
        if (!step([&] { own = findProjectLayer(); })) return;
        if (own && !showStatesOnMap(onError)) return;
    }
    ShowZoomExtent();
}

// Tells the user that a chosen file was not accepted, with the reason on a second line when there
// is one. It also shows the overview again, which OpenMap hid before the dialog.
void frmClickMap::refuseDocument(const QString& file, const QString& why)
{
    QString text = shell::LangFormat(T(QStringLiteral("Het bestand %1 is geen kaartdocument dat gelezen kan worden.")), {file});
    if (!why.isEmpty()) text += QStringLiteral("\r\n") + why;
    forms::MsgBox(text, forms::vbExclamation | forms::vbOKOnly, shell::programTitle());
    objOverviewMap->show();
}

// Finds the overview document that belongs to a map: the part up to and including the dot of the
// first ".map", in upper or lower case, followed by "overview". So region.map gives
// region.overview. When that file does not exist, or the name has no ".map", the map document
// itself serves as the overview.
QString frmClickMap::overviewFileOf(const QString& mapFile)
{
    const qsizetype dot = mapFile.indexOf(QStringLiteral(".map"), 0, Qt::CaseInsensitive);
    if (dot >= 0) {
        const QString overview = mapFile.left(dot + 1) + QStringLiteral("overview");
        if (QFileInfo::exists(overview)) return overview;
    }
    return mapFile;
}

// Saves a copy under a name the user chooses. mstrMapFile and the title stay with the document
// that was opened, so a later plain save goes to that one and not to the copy. Returns false when
// the dialog is cancelled or the save fails, which mayLetGoOfDocument takes as a reason to stay.
bool frmClickMap::SaveMapAs()
{
    const auto file = clickmap::askSaveFile(T(QStringLiteral("Bewaar de kaart als...")),
                                            T(QStringLiteral("Kaartinstellingen (*.map)|*.map|Alle bestanden (*.*)|*.*")),
                                            QStringLiteral("map"), objMap->FolderProposal(mapcontrol::MapControl::FileUse::Maps));
    if (!file) return false;
    objMap->RememberFolder(mapcontrol::MapControl::FileUse::Maps, *file);
    return saveMap(*file);
}

// Gathers the layers of both maps that could not be read into one message, so that the user
// answers a single box; without such layers there is none.
void frmClickMap::tellUnavailableLayers()
{
    QStringList lines, files;
    for (const auto* map : {objMap, objOverviewMap})
        for (const auto& layer : map->Map()->UnavailableLayers()) {
            // A section that names no file is named by its header as it
            // stands in the document ("[Layer5]"), where the user finds it.
            const QString file = layer->File();
            const QString named = file.isEmpty() ? layer->Lines().value(0).trimmed() : file;
            // The key that keeps a layer from being listed twice, since both maps may show the
            // same document or the same file. For a layer without a file the name and the header
            // are joined, as in "Wegen|[Layer5]", so that different nameless sections stay apart.
            const QString seen = file.isEmpty() ? layer->Name() + QChar('|') + named : file;
            if (files.contains(seen)) continue;
            files << seen;
            // Why: what the layer told of its file (naming the file beside
            // it that it was about), whether the file is there at all, or
            // that no file is named.
            QString reason = T(QStringLiteral("geen bestand genoemd"));
            if (!file.isEmpty())
                reason = T(layer->FileExists() ? QStringLiteral("bestand niet leesbaar") : ovnmdlg::layerFileReason(file));
            // What the layer itself reported goes before the general reasons worked out above.
            if (!layer->Reason().isEmpty()) {
                reason = T(layer->Reason());
                const QFileInfo about(layer->ReasonFile());
                // The file is named in the reason only when it is another than the layer's own: a
                // layer on roads.shp that failed on roads.dbf gives "roads.dbf: " and then the
                // reason.
                if (!layer->ReasonFile().isEmpty() && about.fileName() != QFileInfo(file).fileName())
                    reason = about.fileName() + QStringLiteral(": ") + reason;
            }
            const QString name = layer->Name();
            // Gives "name: file (reason)"; the name is left out when it is empty or the same as
            // the file.
            lines << (name.isEmpty() || name == file ? QString() : name + QStringLiteral(": ")) + named
                         + QStringLiteral(" (") + reason + QStringLiteral(")");
        }
    if (lines.isEmpty()) return;
    forms::MsgBox(T(QStringLiteral("Deze kaartlagen kunnen niet worden getoond; ze blijven bewaard in het kaartdocument:"))
                      + QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")),
                  forms::vbExclamation | forms::vbOKOnly, shell::programTitle());
}

// Writes the document while mapTexts_ has put back its own texts, so that translations shown on
// screen do not end up in the file. A success becomes the new state to compare with; a failure is
// told to the user, returns false and leaves the changes marked as unsaved.
bool frmClickMap::saveMap(const QString& file)
{
    bool saved = false;
    mapTexts_.withDocumentAsRead([&] { saved = objMap->SaveMap(file); });
    if (saved) {
        // The work is kept, in this file or in the copy saved elsewhere.
        markSaved();
        return true;
    }
    forms::MsgBox(shell::LangFormat(T(QStringLiteral("De kaart kon niet worden opgeslagen in %1:")), {file})
                      + QStringLiteral("\r\n") + objMap->SaveError(),
                  forms::vbExclamation | forms::vbOKOnly, shell::programTitle());
    return false;
}

// Gives the text a save to mstrMapFile would write, without writing it. When the map reports an
// error the result is empty, which hasUnsavedChanges can still compare.
std::optional<QByteArray> frmClickMap::storedText()
{
    // Written for the document's own file, with its own texts and settings
    // where the window shows others, as a save writes them.
    std::optional<QByteArray> text;
    try {
        mapTexts_.withDocumentAsRead([&] { text = objMap->StoredText(mstrMapFile); });
    } catch (const vb::Error&) {
        text.reset();
    }
    return text;
}

// Takes the present state as the one without changes. Until the first call documentRead_ is false,
// and hasUnsavedChanges then reports none.
void frmClickMap::markSaved()
{
    documentRead_ = true;
    savedText_ = storedText();
}

// The two flags are tested first, so that no document text is made when there is nothing to
// compare. Two empty results count as equal, so no question follows when the text could not be
// made either time; if it failed just once, the document counts as changed.
bool frmClickMap::hasUnsavedChanges() { return documentRead_ && IsLoaded() && storedText() != savedText_; }

// Asks about unsaved changes and returns true when the document may be replaced or the program may
// end. No gives true and lets the changes go, Cancel gives false, and Yes gives the result of the
// save. No is the default button.
bool frmClickMap::mayLetGoOfDocument()
{
    if (!hasUnsavedChanges()) return true;
    const int32_t answer =
        forms::MsgBox(shell::LangFormat(T(QStringLiteral("De kaart %1 is gewijzigd. Wilt u de wijzigingen opslaan?")),
                                        {GetFileNamePart(mstrMapFile)}),
                      forms::vbYesNoCancel | forms::vbQuestion | forms::vbDefaultButton2, shell::programTitle());
    if (answer == forms::vbNo) return true;
    if (answer != forms::vbYes) return false;
    // Kaart opslaan where the window offers it (administrator mode), else
    // Kaart opslaan als; a save cancelled or failed goes back.
    return mblnAdminMode ? saveMap(mstrMapFile) : SaveMapAs();
}

// Puts the texts in view into the language now chosen, without reading the documents again. The
// object label is rebuilt from the text and ID kept of the last selected object. Both maps are
// redrawn at the end, when the texts and labels have been replaced.
void frmClickMap::showTextsInLanguage()
{
    mapTexts_.retranslate(&T);
    overviewTexts_.retranslate(&T);
    translateClassLabels();
    if (!objectID_.isEmpty()) lblObject->setText(objectLabelText(objectText_, objectID_));
    // The labels go to the map with the polygons' values.
    if (!mstrProjectLayerFile.isEmpty()) SetInvisible();
    objMap->Redraw();
    objOverviewMap->Redraw();
}

// Writes the main map as a bitmap to a file the user chooses. The folder is remembered under
// Output, apart from the one for map documents, so that an export does not move the place where
// maps are looked for.
void frmClickMap::ExportBitmap()
{
    const auto file = clickmap::askSaveFile(T(QStringLiteral("Bewaar als bitmap")), T(QStringLiteral("Bitmap (*.bmp)|*.bmp")),
                                            QStringLiteral("bmp"), objMap->FolderProposal(mapcontrol::MapControl::FileUse::Output));
    if (!file) return;
    objMap->RememberFolder(mapcontrol::MapControl::FileUse::Output, *file);
    objMap->SaveBitmap(*file, 0);
}

void frmClickMap::mapCommand(int16_t code) { objMap->MapCommand(code); }

// Carries out the file menu by item index; the buttons for opening and saving come through here
// too. The separators have indices as well and fall under default. "Sluiten" hides the window and
// keeps the document loaded, so no question about changes is needed.
void frmClickMap::mnuFile_Click(int index)
{
    switch (index) {
    case 1: OpenMap(QString()); break;
    case 3: saveMap(mstrMapFile); break;
    case 4: SaveMapAs(); break;
    case 5: ExportBitmap(); break;
    case 7: objMap->Dialog().AddLayers(objMap->hWnd(), true); break;
    case 9: objMap->Dialog().RemoveLayer(); break;
    case 11: objMap->Dialog().Print(); break;
    case 20: hideWindow(); break;
    default: break;
    }
}

void frmClickMap::mnuEdit_Click(int index)
{
    vb::runStep([&] { editCommand(index); },
                [](const vb::Error& e, int) { return clickmap::askInFunction(e, QStringLiteral("mnuEdit_Click (ClickMap)")); });
}

// The work behind mnuEdit_Click, kept apart so that the whole command runs as one guarded step.
// Items 1 and 4 open the same dialog, for the main map and for the overview.
void frmClickMap::editCommand(int index)
{
    switch (index) {
    case 1: objMap->Dialog().LayerSettings(1, QString(), 1); break;
    case 2: objMap->Dialog().AnnotationSettings(QString()); break;
    case 4: objOverviewMap->Dialog().LayerSettings(1, QString(), 1); break;
    case 6: showDisplayOptions(); break;
    default: break;
    }
}

// Lets the user choose in a modal window what the map shows. SetInvisible is passed along as the
// callback that applies the choices to the polygons. The window is a local object, which works
// because the modal Show does not return until it is closed.
void frmClickMap::showDisplayOptions()
{
    auto layers = std::make_shared<MapOptionLayers>(*objMap);
    frmOptions options(layers, [this] { SetInvisible(); });
    options.Load();
    for (int i = 1; i <= layers->Count(); ++i)
        if (options.chkLayers.exists(i)) options.chkLayers(i)->setChecked(layers->Visible(i));
    options.Show(forms::vbModal);
    options.Unload();
    objMap->Redraw();
}

void frmClickMap::mnuMap_Click(int index)
{
    // The position in the table is the menu index: 4 gives mcPan. The -1 at 5 stands for the
    // separator and keeps the entries after it in place; it is filtered out below, as is an index
    // outside 0 to 7.
    static const int16_t codes[] = {mapcontrol::mcSelect, mapcontrol::mcZoomIn,       mapcontrol::mcZoomOut,
                                    mapcontrol::mcZoomFull, mapcontrol::mcPan,        -1,
                                    mapcontrol::mcPreviousView, mapcontrol::mcNextView};
    if (index >= 0 && index < 8 && codes[index] >= 0) mapCommand(codes[index]);
}

void frmClickMap::mnuMain_Click(int index)
{
    if (index == 5) objMap->AboutBox();
}

void frmClickMap::hideWindow() { Hide(); }

void frmClickMap::Form_Resize() { ArrangeControls(); }

// Lays out the whole client area in twips: the button row, the two labels and the project list on
// one row or two, the main map below, and the overview on top of its upper right corner. It runs
// on a resize and on a change of mode, and ends with ShowZoomExtent because the overview has
// moved.
void frmClickMap::ArrangeControls()
{
    // Moving and resizing in here can raise further resize events; the flag keeps those from
    // starting a second layout inside the first.
    if (arranging_ || !IsLoaded()) return;
    if (forms::WindowState(this) == forms::vbMinimized) return;
    if (forms::WindowState(this) == forms::vbNormal) {
        // Compared on whole pixels, so a size the pixels cannot match
        // exactly does not come back forever.
        if (forms::Width(this) < forms::pixelsToTwipsX(forms::twipsToPixelsX(kMinWidth))) {
            // The new size brings the window back here through Form_Resize, and that pass checks
            // the height and does the layout, so this one stops. The comparison uses the rounded
            // size because at 12 twips to the pixel 8565 is 713.75 pixels, a width no window can
            // have.
            forms::setWidth(this, kMinWidth);
            return;
        }
        if (forms::Height(this) < forms::pixelsToTwipsY(forms::twipsToPixelsY(kMinHeight))) {
            forms::setHeight(this, kMinHeight);
            return;
        }
    }
    arranging_ = true;
    // The height of the project list sets the scale of the row: the buttons are squares of that
    // size and the gaps between groups half of it. With a height of 330 the ordinary buttons end
    // at 30 + 9 * 330 + 3 * 165 = 3495; administrator mode adds 1155.
    const int32_t h = forms::Height(cboProjects);
    int32_t x = 30;
    auto place = [&](QWidget* w) {
        forms::Move(w, x, 0, h, h);
        x += h;
    };
    if (mblnAdminMode) {
        for (QWidget* w : std::initializer_list<QWidget*>{cmdOpenMap, cmdSave, cmdLayerProperties}) place(w);
        x += h / 2;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cmdMove, cmdZoomIn, cmdZoomOut, cmdZoomFull, cmdSelect}) place(w);
    x += h / 2;
    place(cmdPreviousView);
    place(cmdNextView);
    x += h / 2;
    place(cmdPrint);
    place(cmdExportBitmap);
    x += h / 2;
    const int32_t inner = forms::ScaleWidth(client), innerHeight = forms::ScaleHeight(client);
    // What the row must hold whole: the coordinates (the widest the cursor
    // gives, within the label's frame), the longest project code, and the
    // object label of the polygon with the longest text.
    const auto labelWidth = [](const QLabel* l, const QString& text) {
        return forms::pixelsToTwipsX(l->fontMetrics().horizontalAdvance(text) + 2 * l->frameWidth() + 4);
    };
    const int32_t t = labelWidth(lblInfo, QStringLiteral("+999999.9, +999999.9"));
    const int32_t listNeed = forms::pixelsToTwipsX(cboProjects->sizeHint().width());
    // Starts from the label for an empty text and ID 0, so that there is a sensible least width
    // before any polygons are known.
    int32_t objectNeed = labelWidth(lblObject, objectLabelText(QString(), QStringLiteral("0")));
    // Both arrays are read with the same index, so the loop stops at the shorter one. It does not
    // run when either has no dimensions yet.
    const int32_t polygons = mvarPolygonIDs.isDimensioned() && gvarPolygonCodes.isDimensioned()
                                 ? std::min(mvarPolygonIDs.UBound(), gvarPolygonCodes.UBound())
                                 : 0;
    for (int32_t i = 1; i <= polygons; ++i)
        objectNeed = std::max(objectNeed, labelWidth(lblObject, objectLabelText(gvarPolygonCodes(i), mvarPolygonIDs(i))));
    // The width left for the object label, the coordinates and the list, less half a button and
    // 450 twips for gaps and margin.
    const int32_t a = inner - x - forms::Width(cmdOpenMap) / 2 - 450;
    int32_t objectWidth = a - 2 * t, infoWidth = t;
    // Coordinates and list get t and the object label the rest, unless that rest is under a third.
    // With t = 1800, a = 6000 gives the object label 2400 and keeps one row. With a = 5000 the
    // rest is 1400, so all three get 1650; that is under t, and the test below then chooses two
    // rows.
    if (0.33 * a > a - 2 * t) objectWidth = infoWidth = int32_t(0.33 * a);
    int32_t top = h + 30;
    if (objectWidth >= objectNeed && infoWidth >= t && infoWidth >= listNeed) {
        // One row: the buttons, the object label, the coordinates, the list.
        forms::Move(lblObject, x, 0, objectWidth, h);
        forms::Move(lblInfo, x + objectWidth + 100, 0, infoWidth, h);
        forms::Move(cboProjects, forms::Left(lblInfo) + forms::Width(lblInfo) + 100, 0, infoWidth);
    } else {
        // Too narrow for that (a smaller window, a larger font): the list
        // after the buttons, the object label and the coordinates on a
        // second row across the window, so that each shows its text whole.
        forms::Move(cboProjects, x, 0, std::max(std::min(listNeed, inner - x - 30), 15));
        // The coordinates stand against the right edge at their full width t, and the object label
        // fills the space before them. The lower limit of 130 is the label's left margin of 30
        // plus the gap of 100.
        const int32_t infoLeft = std::max(inner - 30 - t, 130);
        forms::Move(lblObject, 30, top, std::max(infoLeft - 100 - 30, 15), h);
        forms::Move(lblInfo, infoLeft, top, std::max(inner - 30 - infoLeft, 15), h);
        top += h + 30;
    }
    forms::Move(objMap, 0, top, inner, std::max(innerHeight - top, 15));
    // The overview covers the right 15 percent of the width and the upper quarter of the map's
    // height. With an inner width of 12000 it starts at 10200 and is 1760 wide.
    forms::Move(objOverviewMap, int32_t(0.85 * inner), top, std::max(int32_t(0.15 * inner) - 40, 15),
                std::max(int32_t(0.25 * (innerHeight - top)), 15));
    // These are siblings in one client, so the order of raising decides what is seen: the overview
    // above the main map, then the two zoom boxes above the overview.
    objOverviewMap->raise();
    picZoomBox->raise();
    picZoomextent->raise();
    objMap->Redraw();
    objOverviewMap->Redraw();
    arranging_ = false;
    ShowZoomExtent();
}

void frmClickMap::Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode)
{
    // Closing the window only hides it; the program's end unloads it.
    if (UnloadMode == forms::vbFormControlMenu) {
        // Stops the unload when the user closes the window, so the document and its unsaved
        // changes stay in memory. An unload for another reason is let through and reaches
        // Form_Unload.
        Cancel = 1;
        hideWindow();
    }
}

// Stores what the next Form_Load reads back and releases the documents. The view has to be read
// before CloseDocument, while the map still has its document.
void frmClickMap::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    if (clickmap::keepPositions()) {
        const auto e = objMap->Extent();
        // In the order of kExtentNames. CLng rounds to whole numbers, as the registry value holds
        // no fraction.
        const double values[4] = {e->xMin(), e->xMax(), e->yMin(), e->yMax()};
        for (int k = 0; k < 4; ++k)
            RegSetDWord(HKEY_CURRENT_USER, RegSubKey(QStringLiteral("Windows")), QString::fromLatin1(kExtentNames[k]),
                        vb::CLng(values[k]));
    }
    // Stored whether or not window positions are kept, in the words that readAdminMode
    // understands.
    RegSetString(HKEY_CURRENT_USER, QStringLiteral("Toolbar"), QStringLiteral("MapAdmin"),
                 mblnAdminMode ? QStringLiteral("True") : QStringLiteral("False"));
    objMap->setLanguage(nullptr);
    objOverviewMap->setLanguage(nullptr);
    // The documents go with the window: what their layers made in the
    // temporary folder is removed before the program ends.
    objMap->CloseDocument();
    objOverviewMap->CloseDocument();
    gblnClickMapOpen = false;
}
