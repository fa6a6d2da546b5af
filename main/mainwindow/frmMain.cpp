/*
 * Builds the main window in code, keeps its controls placed and routes menu, key and mouse events
 * to the commands. installMainWindow() hands one window object to the shell, data, hydro, chart
 * and report code as the link they call back through, and nullptr withdraws it. Menu items sit in
 * arrays whose index is also the command number that the click handlers test. Geometry runs from
 * the live widgets through layoutInput() to the arithmetic in MainLayout.cpp and back in
 * Form_Resize(), which also sets the shares that fitStatusPanels() waits for.
 */
#include "main/mainwindow/frmMain.h"
#include "main/media/frmClickMap.h"
#include "main/media/MediaLaunchers.h"

#include "main/data/Records.h"
#include "main/dialogs/frmAltInfo.h"
#include "main/dialogs/frmEffect.h"
#include "main/data/ScenarioData.h"
#include "main/chart/ChartLink.h"
#include "main/chart/RiverChart.h"
#include "main/mainwindow/MainGlobals.h"
#include "main/report/ReportWindows.h"
#include "main/report/ShowReport.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Settings.h"
#include "main/shell/Shutdown.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Text.h"
#include "main/shell/Startup.h"
#include "main/shell/TraceLog.h"
#include "main/spreadsheet/Sheet.h"

#include "forms/LastingSlot.h"
#include "forms/Application.h"
#include "forms/Chart.h"
#include "forms/Events.h"
#include "forms/Placement.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "forms/StatusBar.h"
#include "language/KVTlng.h"
#include "vb/Conversion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

using forms::Move;

// ---- status bar ---------------------------------------------------------------------

namespace mainwindow {

// Both are called in buildControls(), after the chart exists. The window keeps the results, and
// installMainWindow() is what makes them current.
std::shared_ptr<chart::ChartLink> makeChartLink(frmMain* window);
std::shared_ptr<report::ReportWindows> makeReportWindows(frmMain* window);

namespace {

// The eight panels: design width (twips), alignment, bevel, text, tool tip.
// Panel 6 takes what the others leave; 7 and 8 show the time and the date.
void buildStatusPanels(forms::StatusBar& bar)
{
    // One row of the panel table. The texts are narrow strings read as UTF-8, which the euro sign
    // needs.
    struct Design {
        int32_t width;
        int32_t align;
        int32_t bevel;
        const char* text;
        const char* tip;
    };
    const Design design[8] = {
        {4410, forms::sbrLeft, forms::sbrInset, "", "Naam van het actuele project"},
        {1058, forms::sbrRight, forms::sbrInset, "Max dH ", ""},
        {2540, forms::sbrRight, forms::sbrInset, "% MHW area", ""},
        {1764, forms::sbrRight, forms::sbrInset, "? M\u20AC", "Totale kosten ZRV, excl. dijkverh., scen. 2"},
        {1764, forms::sbrRight, forms::sbrInset, "? M\u20AC", "ZRV invest. + baten, excl. dijkverh., scen 2"},
        {3687, forms::sbrLeft, forms::sbrNoBevel, "", ""},
        {kTimePanelWidth, forms::sbrCenter, forms::sbrInset, "", ""},
        {kDatePanelWidth, forms::sbrCenter, forms::sbrInset, "", ""},
    };
    while (bar.PanelCount() < 8) bar.addPanel();
    // Panels count from 1 and the table from 0, hence the i - 1.
    for (int i = 1; i <= 8; ++i) {
        const Design& d = design[i - 1];
        forms::Panel& panel = bar.Panels(i);
        panel.label()->setObjectName(QStringLiteral("stbStatus_Panel%1").arg(i));
        panel.setAutoSize(i == 6 ? forms::sbrSpring : forms::sbrNoAutoSize);
        // The spring panel's minimum is read back by fitStatusPanels() as room that the other
        // panels may not take.
        if (i == 6) panel.setMinWidth(353);
        panel.setWidth(d.width);
        panel.setAlignment(d.align);
        panel.setBevel(d.bevel);
        panel.setText(QString::fromUtf8(d.text));
        if (*d.tip) panel.setToolTipText(QString::fromUtf8(d.tip));
        if (i == 7) panel.setStyle(forms::sbrTime);
        if (i == 8) panel.setStyle(forms::sbrDate);
    }
}

} // namespace

} // namespace mainwindow

namespace {

// Returned by reference, so that MainWindow() can fill the slot and releaseMainWindow() can empty
// it.
std::shared_ptr<frmMain>& instance()
{
    return forms::lastingSlot<std::shared_ptr<frmMain>>();
}

// A caption of "-" makes a separator. It is stored in the array like an ordinary item, so that it
// can be shown or hidden by its index, as items 5, 20 and 53 are.
QAction* menuItem(QMenu* menu, forms::ControlArray<QAction>& array, int index, const QString& caption,
                  bool visible = true)
{
    QAction* a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(QStringLiteral("%1_%2").arg(array.name()).arg(index));
    a->setVisible(visible);
    array.add(index, a);
    return a;
}

} // namespace

// Creates the window on first use. The post routine makes Qt release it when the application
// object goes down; releaseMainWindow() accepts an empty slot, so an earlier release does no harm.
std::shared_ptr<frmMain> MainWindow()
{
    if (!instance()) {
        instance() = std::make_shared<frmMain>();
        qAddPostRoutine(releaseMainWindow);
    }
    return instance();
}

// Looks at the slot itself, because asking MainWindow() would create the window.
bool mainWindowExists() { return static_cast<bool>(instance()); }

// The order matters: the links are withdrawn first, so that the other modules are no longer
// pointed at the window while it is hidden, the report windows are unloaded and the slot is
// emptied.
void releaseMainWindow()
{
    if (instance()) {
        installMainWindow(nullptr);
        instance()->hide();
        unloadReportWindows();
    }
    instance().reset();
}

// Installs or withdraws all links together. A null window must pass through the same calls,
// otherwise a module would keep a link to a window that is going away. The chart and report links
// come from the window itself, so they are asked for only when there is one.
void installMainWindow(const std::shared_ptr<frmMain>& window)
{
    // The owner of every modal window: it stays above the main window and
    // opens centred on it.
    forms::setMainWindow(window.get());
    shell::setMainWindowLink(window);
    data::setHooks(window);
    hydro::setHooks(window);
    chart::setChartLink(window ? window->chartLink() : nullptr);
    report::setReportWindows(window ? window->reportWindows() : nullptr);
    if (window) media::installProgramMediaWindows();
    else media::setMediaWindows(nullptr);
}

// ---- building ------------------------------------------------------------------------

frmMain::frmMain()
{
    // Builds the widgets but loads no data: the spreadsheet's columns, colours and texts come in
    // Form_Load(). The menus come before the controls, and the event filters after both, since
    // client and lblSplit must exist by then.
    setObjectName(QStringLiteral("frmMain"));
    setCaption(QStringLiteral("Vlietkompas"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("mnuMain"));
    // As the layout's menu bar it lies outside client, so the client height that layoutInput()
    // measures already excludes it.
    layout->setMenuBar(menuBar);
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    layout->addWidget(client);
    buildMenus();
    buildControls();
    // A resize of the client area, not of the window, is what triggers Form_Resize() through
    // eventFilter().
    client->installEventFilter(this);
    lblSplit->installEventFilter(this);
    // Without a stored placement the window takes most of the screen, so
    // that the spreadsheet, the chart and the status texts have room; never
    // less than its minimum size.
    QSize size(forms::twipsToPixelsX(11900), forms::twipsToPixelsY(9000));
    // On a free area of 1920 by 1040 pixels the window becomes at least 1728 by 936. expandedTo()
    // takes the larger value for width and height separately, so a small screen leaves the design
    // size standing.
    if (const QRect free = forms::availableArea(this); !free.isEmpty()) {
        size = size.expandedTo(QSize(free.width() * 9 / 10, free.height() * 9 / 10));
        setGeometry(QRect(free.center() - QRect(QPoint(), size).center(), size));
    } else {
        resize(size);
    }
    // Made last, so that the menus and the grid are there when the sheet receives the window.
    sheet_ = std::make_unique<measures::Sheet>(*this);
}

frmMain::~frmMain()
{
    // The window may outlive the application object, and qApp is null by then.
    if (qApp) qApp->removeEventFilter(this);
    // The chart routines must not reach a window that is gone.
    if (&chart::chartLink() == chartLink_.get()) chart::setChartLink(nullptr);
    // Withdrawn only while it is still this window's own link; one that was installed later by
    // someone else must stay in place.
    if (&report::reportWindows() == reportWindows_.get()) report::setReportWindows(nullptr);
}

// Fills the menus and connects their clicks. The numbers given here are a contract:
// fileMenuCommand(), mnuOptions_Click(), SetMenuVisibility() and the small setters at the end of
// this file address items by them, so a number may not be shifted or reused. The gaps in the
// numbering are harmless, since the connecting loops walk the indices that exist.
void frmMain::buildMenus()
{
    // Stores the menu's action rather than the menu, because hiding a top-level menu in the bar
    // goes through its action.
    auto top = [&](int index, const QString& caption, bool visible = true) {
        QMenu* m = menuBar->addMenu(caption);
        m->setObjectName(QStringLiteral("mnuMain_%1").arg(index));
        m->menuAction()->setVisible(visible);
        mnuMain.add(index, m->menuAction());
        return m;
    };
    QMenu* file = top(0, QStringLiteral("&Bestand"));
    // The position in this list is the command number, so an entry added in the middle would
    // renumber all that follow. The key names in the captions are plain text; handleShortcut()
    // does the work for those keys.
    const QStringList fileItems = {
        QStringLiteral("&Nieuw inrichtingsalternatief               Ctrl+N"),
        QStringLiteral("&Openen inrichtingsalternatief...          Ctrl+O"),
        QStringLiteral("O&pslaan inrichtingsalternatief             Ctrl+S"),
        QStringLiteral("Ops&laan inrichtingsalternatief Als..."),
        QStringLiteral("Ver&wijder inrichtingsalternatief           Del"),
        QStringLiteral("-"),
        QStringLiteral("&Exporteer inrichtingsalternatief"),
        QStringLiteral("&Importeer als nieuw inrichtingsalternatief"),
        QStringLiteral("Importeer als &toevoeging"),
        QStringLiteral("E&xporteer resulterende waterstanden"),
        QStringLiteral("Exporteer dijkinformatie"),
        QStringLiteral("-"),
        QStringLiteral("Afd&rukinstelling"),
        QStringLiteral("&Rapport bekijken/printen                  Ctrl+P"),
        QString(),
        QStringLiteral("Afdruk&voorbeeld (tak)"),
        QStringLiteral("Afdrukken &tak rapport"),
        QStringLiteral("Afdrukken &Grafiek"),
        QStringLiteral("&Bewaren Grafiek"),
    };
    // Item 14 is an empty place that holds its number; 15 and 16 exist hidden, and
    // EnableBranchReport() still sets their enabled state.
    for (int i = 0; i < fileItems.size(); ++i) menuItem(file, mnuFile, i, fileItems[i], i != 14 && i != 15 && i != 16);
    menuItem(file, mnuFile, 20, QStringLiteral("-"), false);
    // Four places for recently used alternatives, hidden until setRecentItem() fills them.
    // Separator 20 above them is switched apart from the items.
    for (int i = 21; i <= 24; ++i) menuItem(file, mnuFile, i, QStringLiteral("&%1 ").arg(i - 20), false);
    menuItem(file, mnuFile, 28, QStringLiteral("-"));
    menuItem(file, mnuFile, 29, QStringLiteral("Af&sluiten"));
    // Runs after the last item is added, because indices() lists what is present at that moment.
    // The index is captured by value, as the loop variable is gone when the click comes.
    for (int i : mnuFile.indices())
        connect(mnuFile(i), &QAction::triggered, this, [this, i] { forms::runGuarded(QStringLiteral("mnuFile_Click"), [&] { mnuFile_Click(i); }); });

    QMenu* options = top(4, QStringLiteral("&Extra"));
    menuItem(options, mnuOptions, 0, QStringLiteral("Referentie"));
    menuItem(options, mnuOptions, 1, QStringLiteral("-"));
    menuItem(options, mnuOptions, 2, QStringLiteral("Gebruik dijk&overhoogtes"))->setCheckable(true);
    menuItem(options, mnuOptions, 3, QStringLiteral("Effect morfologie tot 2000 (&BeR)"))->setCheckable(true);
    menuItem(options, mnuOptions, 4, QStringLiteral("Gebruik overruimte Dolvaart"))->setCheckable(true);
    menuItem(options, mnuOptions, 5, QStringLiteral("-"));
    // Two items per group: group 1 has 6 and 7, group 10 has 24 and 25, even for on and odd for
    // off. mnuOptions_Click() turns the number back into a group. The names are provisional until
    // SetMenuVisibility() puts in those of the defined groups.
    for (int g = 1; g <= 10; ++g) {
        const QString name = g <= 2 ? QStringLiteral("cat %1").arg(g) : QStringLiteral("Categorie %1").arg(g);
        menuItem(options, mnuOptions, 2 * g + 4, QStringLiteral("Zet projecten in '%1' aan").arg(name));
        menuItem(options, mnuOptions, 2 * g + 5, QStringLiteral("Zet projecten in '%1' uit").arg(name));
    }
    menuItem(options, mnuOptions, 33, QStringLiteral("-"));
    QMenu* graph = options->addMenu(QStringLiteral("&Grafiek opties"));
    // The submenu's own action takes a place in mnuOptions, so that it can be reached by number
    // like the plain items.
    mnuOptions.add(34, graph->menuAction());
    const std::pair<int, const char*> graphItems[] = {
        {0, "Laat &Projecten zien"}, {2, "Linker &As in grafiek"}, {4, "&Grafiek uitzoomen"},
        {6, "Vaste &schaal grafiek..."}, {8, "Linker as relatief t.o.v. HR'96"},
    };
    for (const auto& [i, caption] : graphItems) {
        QAction* a = menuItem(graph, mnuGraphOptions, i, QString::fromUtf8(caption));
        // Items 4 and 6 are commands; the other three are settings and carry a check mark.
        a->setCheckable(i == 0 || i == 2 || i == 8);
        connect(a, &QAction::triggered, this, [this, i = i] {
            forms::runGuarded(QStringLiteral("mnuGraphOptions_Click"), [&] { mnuGraphOptions_Click(i); });
        });
    }
    // Has to follow the loop, since it needs the check items to exist.
    SyncGraphOptionChecks();
    QMenu* spread = options->addMenu(QStringLiteral("&Spreadsheet opties"));
    mnuOptions.add(36, spread->menuAction());
    menuItem(spread, mnuSpreadOptions, 0, QStringLiteral("Kolominstellingen &opslaan bij einde programma"))->setCheckable(true);
    // Checked from the start: keepColumnSettings() reads this mark directly, so the menu item
    // itself holds the setting.
    mnuSpreadOptions(0)->setChecked(true);
    menuItem(spread, mnuSpreadOptions, 1, QStringLiteral("&Bewaar kolominstellingen"));
    menuItem(spread, mnuSpreadOptions, 3, QStringLiteral("&Herstel kolominstelingen"));
    menuItem(spread, mnuSpreadOptions, 5, QStringLiteral("Kolom &Instellingen"));
    for (int i : mnuSpreadOptions.indices())
        connect(mnuSpreadOptions(i), &QAction::triggered, this,
                [this, i] { forms::runGuarded(QStringLiteral("mnuSpreadOptions_Click"), [&] { mnuSpreadOptions_Click(i); }); });
    menuItem(options, mnuOptions, 41, QStringLiteral("-"));
    menuItem(options, mnuOptions, 42, QStringLiteral("&Vensterposities opslaan"))->setCheckable(true);
    // The same arrangement for window positions: keepWindowPositions() reads the mark, and a click
    // needs no handling beyond Qt's own toggle.
    mnuOptions(42)->setChecked(true);
    menuItem(options, mnuOptions, 43, QStringLiteral("&Herstel verdeling spreadsheet/grafiek"));
    menuItem(options, mnuOptions, 44, QStringLiteral("-"));
    QMenu* colours = options->addMenu(QStringLiteral("&Kleuren"));
    mnuOptions.add(45, colours->menuAction());
    const char* colourItems[21] = {
        "Inrichtings&Alternatief", "&Doelstellingen", "Overhoogte bandijk &Links", "Overhoogte bandijk &Rechts",
        "Overhoogte bandijk links stabiel", "Overhoogte bandijk rechts stabiel", "Overhoogte bandijk links instabiel",
        "Overhoogte bandijk rechts instabiel", "-", "&Niet geselecteerde projecten (grafiek)",
        "&Geselecteerde projecten (grafiek)", "Geselecteerde s&peciale projecten (grafiek)",
        "Niet &selecteerbare projecten (grafiek)", "-", "N&iet geselecteerde projecten (werkblad)",
        "Geselecteer&de projecten (werkblad)", "Geselecteerde spe&ciale projecten (werkblad)",
        "Niet selecteer&bare projecten (werkblad)", "Speciale &waarden (werkblad)", "-",
        "Achtergrond ge\u00EB&xporteerd grafiek",
    };
    // Items 4 to 7, the stable and unstable dike variants, are created but hidden, so that the
    // colours after them keep their numbers.
    for (int i = 0; i <= 20; ++i) {
        QAction* a = menuItem(colours, mnuColours, i, QString::fromUtf8(colourItems[i]), i < 4 || i > 7);
        connect(a, &QAction::triggered, this,
                [this, i] { forms::runGuarded(QStringLiteral("mnuColours_Click"), [&] { mnuColours_Click(i); }); });
    }
    menuItem(options, mnuOptions, 46, QStringLiteral("-"));
    menuItem(options, mnuOptions, 47, QStringLiteral("&Leeg lijst recente alternatieven"));
    menuItem(options, mnuOptions, 48, QStringLiteral("-"));
    menuItem(options, mnuOptions, 49, QStringLiteral("Vivorived                                                 Ctrl+K"));
    menuItem(options, mnuOptions, 50, QStringLiteral("-"));
    menuItem(options, mnuOptions, 51, QStringLiteral("Zet doorzichtigheid"), false);
    menuItem(options, mnuOptions, 52, QStringLiteral("Herstel doorzichtigheid"));
    menuItem(options, mnuOptions, 53, QStringLiteral("-"));
    // Groups 1 to 10 get items 54 to 63, the third item per group that SetMenuVisibility() shows
    // or hides.
    for (int g = 1; g <= 10; ++g) menuItem(options, mnuOptions, g + 53, QStringLiteral("Bewerk lijst %1").arg(g));
    menuItem(options, mnuOptions, 69, QStringLiteral("-"));
    menuItem(options, mnuOptions, 70, QStringLiteral("Kostenfactor..."), false);
    menuItem(options, mnuOptions, 71, QStringLiteral("Laat waarschuwing zien bij opstarten"))->setCheckable(true);
    for (int i : mnuOptions.indices()) {
        // These three are the submenus for graph, spreadsheet and colours. Their entries have
        // handlers of their own, so the submenu action gets none.
        if (i == 34 || i == 36 || i == 45) continue;
        connect(mnuOptions(i), &QAction::triggered, this,
                [this, i] { forms::runGuarded(QStringLiteral("mnuOptions_Click"), [&] { mnuOptions_Click(i); }); });
    }

    QMenu* language = top(6, QStringLiteral("T&aal"), false);
    // Four language places of which the first is visible, in a menu that itself starts hidden.
    for (int i = 1; i <= 4; ++i) {
        QAction* a = menuItem(language, mnuLanguage, i, QStringLiteral("taal %1").arg(i), i == 1);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this,
                [this, i] { forms::runGuarded(QStringLiteral("mnuLanguage_Click"), [&] { mnuLanguage_Click(i); }); });
    }

    QMenu* help = top(9, QStringLiteral("&Help"));
    // A real Qt shortcut, unlike the keys in the file menu's captions, so F1 does not pass through
    // handleShortcut().
    menuItem(help, mnuHelp, 0, QStringLiteral("&Inhoudsopgave..."))->setShortcut(QKeySequence(Qt::Key_F1));
    menuItem(help, mnuHelp, 1, QStringLiteral("&Zoeken..."));
    menuItem(help, mnuHelp, 8, QStringLiteral("-"));
    menuItem(help, mnuHelp, 9, QStringLiteral("Over..."));
    for (int i : mnuHelp.indices())
        connect(mnuHelp(i), &QAction::triggered, this, [this, i] { forms::runGuarded(QStringLiteral("mnuHelp_Click"), [&] { mnuHelp_Click(i); }); });

    // The popup of the spreadsheet: its items are named here so that the
    // help numbers can be given; the spreadsheet routines fill them.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("mnuPopupMenu"));
    for (int i = 0; i <= 6; ++i) menuItem(popup, mnuPopup, i, QStringLiteral("Popup%1").arg(i));
}

// Creates the controls as children of client without placing them; Form_Resize() does that. The
// design sizes near the end must be set before the first layout, because layoutInput() reads them
// back from the widgets.
void frmMain::buildControls()
{
    // Returns the widget, so that a call such as hide() can follow directly.
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    vsFlexArray = new forms::FlexGrid(client);
    vsFlexArray->setObjectName(QStringLiteral("vsFlexArray"));
    txtOneMoment = new QPlainTextEdit(client);
    named(txtOneMoment, "txtOneMoment");
    txtOneMoment->setReadOnly(true);
    txtOneMoment->setPlainText(QStringLiteral("Even geduld\r\na.u.b. Er\r\nworden\r\nnieuwe\r\ngegevens\r\ningelezen...."));
    // Hidden until SetVisible(false) shows it in the place of the spreadsheet, whose rectangle it
    // shares in computeLayout().
    txtOneMoment->hide();
    lblRiver = new QLabel(QStringLiteral("&Rivier:"), client);
    named(lblRiver, "lblRiver");
    cboRiver = new QComboBox(client);
    named(cboRiver, "cboRiver");
    lblRiver->setBuddy(cboRiver);
    cmdRiver = new QPushButton(QStringLiteral("&Kaart"), client);
    named(cmdRiver, "cmdRiver");
    chkOnlySelected = new QCheckBox(QStringLiteral("Toon uitsluitend &geselecteerde maatregelen"), client);
    named(chkOnlySelected, "chkOnlySelected");
    cmdResetSelection = new QPushButton(QStringLiteral("&Deselecteer projecten"), client);
    named(cmdResetSelection, "cmdResetSelection");
    lblSplit = new QLabel(client);
    named(lblSplit, "lblSplit");
    lblSplit->setCursor(Qt::SizeVerCursor);
    lblSplit->setFrameStyle(QFrame::HLine | QFrame::Raised);
    objChart = new forms::Chart(client);
    named(objChart, "objChart");
    objChart->setLegendVisible(true);
    connectChartEvents(*objChart);
    // The links are made here but not yet installed. Both need the window, and the chart they
    // serve has just been created.
    chartLink_ = mainwindow::makeChartLink(this);
    reportWindows_ = mainwindow::makeReportWindows(this);
    fraReference = new QGroupBox(QStringLiteral(" Actieve doelstelling "), client);
    named(fraReference, "fraReference");
    picReference = new QWidget(fraReference);
    named(picReference, "picReference");
    auto* opt0 = new QRadioButton(picReference);
    opt0->setObjectName(QStringLiteral("optReference_0"));
    // Qt would otherwise clear the other radio buttons with the same parent whenever one is
    // checked. With this off, checking one changes no other by itself, and the code that handles
    // the choice has to do so.
    opt0->setAutoExclusive(false);
    forms::setWidth(opt0, 2300);
    optReference.add(0, opt0);
    connectOptReference(opt0, 0);
    txtAlternative = new QPlainTextEdit(client);
    named(txtAlternative, "txtAlternative");
    txtAlternative->setReadOnly(true);
    txtAlternative->hide();
    fraRefMaas = new QGroupBox(client);
    // Stays hidden: SetVisible() hides this frame and fraPlan again in both directions.
    named(fraRefMaas, "fraRefMaas")->hide();
    fraPlan = new QGroupBox(client);
    named(fraPlan, "fraPlan")->hide();
    cmdReport = new QPushButton(QStringLiteral("&Rapport"), client);
    named(cmdReport, "cmdReport");
    cmdScoreCard = new QPushButton(QStringLiteral("&Score tabel"), client);
    named(cmdScoreCard, "cmdScoreCard");
    cmdScoreCard->setToolTip(QStringLiteral("Druk op deze knop om de scoretabel te openen"));
    stbStatus = new forms::StatusBar(client);
    stbStatus->setObjectName(QStringLiteral("stbStatus"));
    mainwindow::buildStatusPanels(*stbStatus);
    buildToolbar();

    // Design sizes the layout measures (twips).
    forms::setWidth(fraReference, 2800);
    // These heights and widths are inputs to the layout. The combo height, for example, is taken
    // off the free height and also decides where the chart starts.
    forms::setHeight(cmdReport, 375);
    forms::setHeight(cboRiver, 315);
    forms::setWidth(lblRiver, 700);
    forms::setWidth(cmdRiver, 900);
    forms::setHeight(cmdRiver, 315);
    forms::setHeight(chkOnlySelected, 315);
    forms::setHeight(cmdResetSelection, 315);

    // Qt sends this signal for changes made by code as well. The two flags hold back the click
    // handling while the list is being filled or an entry is set by the program, so that no branch
    // change starts halfway.
    connect(cboRiver, &QComboBox::currentIndexChanged, this, [this](int) {
        if (loadingRiverList_ || selectingRiver_) return;
        forms::runGuarded(QStringLiteral("cboRiver_Click"), [&] { cboRiver_Click(); });
    });
    connect(cmdRiver, &QPushButton::clicked, this, [this] { forms::runGuarded(QStringLiteral("cmdRiver_Click"), [&] { cmdRiver_Click(); }); });
}

// Panel numbers run from 1 to 8, as in buildStatusPanels().
QString frmMain::panelText(int index) const { return stbStatus->Panels(index).Text(); }
int32_t frmMain::panelWidth(int index) const { return stbStatus->Panels(index).Width(); }
// A new text in panels 1 to 5 may need another width, so the bar is fitted again at once. Panels 6
// to 8 do not trigger this.
void frmMain::setPanelText(int index, const QString& text)
{
    stbStatus->Panels(index).setText(text);
    if (index >= 1 && index <= 5) fitStatusPanels();
}

// Gathers the measures in twips, lets fitStatusBar() divide the room and applies the result. Until
// Form_Resize() has found shares for the panels there is nothing to start from, and it returns
// without a change.
void frmMain::fitStatusPanels()
{
    if (statusShares_.empty()) return;
    // What a panel needs for a text: the text without the blanks around it
    // (a narrow panel drops them), the label's frame and two pixels on each
    // side.
    const auto needs = [this](int i, const QString& text) {
        const QLabel* label = stbStatus->Panels(i).label();
        const QString shown = text.trimmed();
        return shown.isEmpty() ? 0 : forms::pixelsToTwipsX(label->fontMetrics().horizontalAdvance(shown) + 2 * label->frameWidth() + 4);
    };
    mainwindow::StatusBarInput in;
    const QMargins margins = stbStatus->layout()->contentsMargins();
    // Eight panels have seven gaps between them.
    const int gaps = stbStatus->layout()->spacing() * (stbStatus->PanelCount() - 1);
    in.room = forms::pixelsToTwipsX(stbStatus->width() - margins.left() - margins.right() - gaps);
    // Starts from the shares, not from the present widths. A panel that grew for a long text thus
    // falls back once the text is short again, instead of keeping the room.
    in.shares = statusShares_;
    // The first entry is not used by fitStatusBar(), which takes firstMinimum for panel 1, but it
    // keeps the others at the right index.
    for (int i = 1; i <= 5; ++i) in.needed.push_back(needs(i, stbStatus->Panels(i).Text()));
    // Panel 1's lead: the measure's code (or the group), before the blanks
    // that pad it and the description, and the ellipsis of what follows.
    static const QRegularExpression lead(QStringLiteral("\\S+(?: \\S+)*"));
    // Words joined by single blanks belong to the lead, and two blanks end it. From "  AB 12
    // Description" it takes "AB 12"; as more text follows, the minimum is measured for that lead
    // plus an ellipsis.
    const QString first = stbStatus->Panels(1).Text();
    const QRegularExpressionMatch m = lead.match(first);
    const QString shown = m.captured(0);
    const bool more = m.hasMatch() && !first.mid(m.capturedEnd()).trimmed().isEmpty();
    in.firstMinimum = needs(1, more ? shown + QStringLiteral(" \u2026") : shown);
    // The clock panels keep a little more than their texts, so that a
    // wider time does not push the others about.
    in.time = mainwindow::kTimePanelWidth;
    in.timeNeeded = needs(7, stbStatus->Panels(7).label()->text()) + forms::pixelsToTwipsX(8);
    in.date = mainwindow::kDatePanelWidth;
    in.dateNeeded = needs(8, stbStatus->Panels(8).label()->text()) + forms::pixelsToTwipsX(8);
    // Counted as used room from the start, so the spring panel keeps its minimum even when the
    // others must shrink.
    in.spring = stbStatus->Panels(6).MinWidth();
    const auto widths = mainwindow::fitStatusBar(in);
    for (size_t i = 0; i < widths.panels.size(); ++i) stbStatus->Panels(int(i) + 1).setWidth(widths.panels[i]);
    stbStatus->Panels(7).setWidth(widths.time);
    stbStatus->Panels(8).setWidth(widths.date);
}

// ---- load, layout, close ------------------------------------------------------------------

void frmMain::Form_Load()
{
    // Brings the window to its starting state: flags, colours, grid dimensions, texts and column
    // widths. The column steps build on one another: dimensions first, then default widths, then
    // the stored settings, and at last the headers fitted to the outcome.
    mblnChangingRiver = false;
    gblnWarnGroupMember = true;
    gblnMainLoaded = true;
    chkOnlySelected->setChecked(false);
    const QColor back = palette().color(QPalette::Window);
    // Packs the colour with red in the lowest byte and blue in the third: red 10, green 20 and
    // blue 30 give 10 + 5120 + 1966080 = 1971210. QColor's own rgb() value has red and blue the
    // other way round.
    const int32_t backColour = back.red() | (back.green() << 8) | (back.blue() << 16);
    objChart->setBackWallColor(backColour);
    objChart->setLegendColor(backColour);
    objChart->setPanelColor(backColour);
    vsFlexArray->setBackColorFixed(backColour);
    // Set to none while rows and columns change, and raised again afterwards to at most 7, limited
    // by the number of columns there really are.
    vsFlexArray->setFixedCols(0);
    vsFlexArray->setRows(6);
    // Without a width table the grid starts with 12 columns. With one, the upper bound plus one
    // counts the entries from index 0.
    vsFlexArray->setCols(noElements(glngColumnWidth) ? 12 : glngColumnWidth.UBound() + 1);
    vsFlexArray->setFixedRows(6);
    vsFlexArray->setFixedCols(std::min<int32_t>(7, vsFlexArray->Cols()));
    ChangeLanguage(true);
    for (int32_t r = 0; r <= 5; ++r) vsFlexArray->setRowHeight(r, 240);
    // The window first loads while the spreadsheet data are read, which
    // have just set and traced these widths: the log lists them once.
    applyDefaultColumnWidths(false);
    // Comes after the defaults, so that stored settings win over them.
    ReadColumnSettings();
    // Width i belongs to the column at which item i is displayed, which need not be column i.
    // Items whose display column lies outside the grid are skipped.
    if (!noElements(gintDisplayColumn))
        for (int32_t i = 0; i <= gintDisplayColumn.UBound(); ++i)
            if (gintDisplayColumn(i) < vsFlexArray->Cols()) vsFlexArray->setColWidth(gintDisplayColumn(i), glngColumnWidth(i));
    fitHeaderWidths();
    // An application-wide filter, since keys and leave events go to the child controls and the
    // window would not see them otherwise. eventFilter() therefore receives events of other
    // windows too and must check whose they are.
    if (qApp) qApp->installEventFilter(this);
}

// Converts the client area to twips and takes the other sizes from the live widgets. The toolbar
// must have its height before this is called, which is why Form_Resize() sets it first.
mainwindow::LayoutInput frmMain::layoutInput() const
{
    mainwindow::LayoutInput in;
    in.clientWidth = forms::pixelsToTwipsX(client->width());
    in.clientHeight = forms::pixelsToTwipsY(client->height());
    in.toolbarHeight = forms::Height(tbrCommands);
    in.statusHeight = forms::Height(stbStatus);
    in.comboHeight = forms::Height(cboRiver);
    in.referenceWidth = forms::Width(fraReference);
    in.reportHeight = forms::Height(cmdReport);
    in.riverLabelWidth = forms::Width(lblRiver);
    in.riverButtonWidth = forms::Width(cmdRiver);
    in.split = gsngSplit;
    return in;
}

// Places the controls for the current client size and split. It runs on a resize, after a drag of
// the split bar and when the split is reset, so it may be called at any time once the controls
// exist.
void frmMain::Form_Resize()
{
    // A minimised window has no useful size; the last layout stays for when it returns.
    if (isMinimized()) return;
    // The minimum is enforced only on a visible window in its normal state, where the program may
    // set the size; a maximised window follows the screen.
    if (!isMaximized() && isVisible()) {
        if (forms::Height(this) < 9000) forms::setHeight(this, 9000);
        if (forms::Width(this) < 11900) forms::setWidth(this, 11900);
    }
    // Raised while the controls are being moved and lowered at the end. The return for a minimised
    // window comes before it, so that the flag cannot be left standing there.
    mblnChangingRiver = true;
    // The toolbar spans the top; the status bar keeps itself at the bottom.
    const int w = client->width();
    // Must come before computeLayout(), because the toolbar's height shifts everything below it.
    tbrCommands->setGeometry(0, 0, w, tbrCommands->sizeHint().height());

    const auto l = mainwindow::computeLayout(layoutInput());
    auto place = [](QWidget* wgt, const mainwindow::Rect& r) { Move(wgt, r.left, r.top, r.width, r.height); };
    place(lblSplit, l.lblSplit);
    place(vsFlexArray, l.vsFlexArray);
    place(txtOneMoment, l.txtOneMoment);
    place(lblRiver, l.lblRiver);
    place(cboRiver, l.cboRiver);
    place(cmdRiver, l.cmdRiver);
    // The check box reads whole: where the desktop's font needs more room
    // than its place, it takes the gap up to the reset button and before it.
    place(chkOnlySelected, mainwindow::fitCheckBox(l.chkOnlySelected, forms::pixelsToTwipsX(chkOnlySelected->sizeHint().width()),
                                                   l.cboRiver.left + l.cboRiver.width + forms::Width(cmdRiver) + 200,
                                                   l.cmdResetSelection.left - 100));
    place(cmdResetSelection, l.cmdResetSelection);
    place(objChart, l.objChart);
    place(fraReference, l.fraReference);
    place(picReference, l.picReference);
    place(txtAlternative, l.txtAlternative);
    // A nested SetVisible(false) may still be in force during a resize, and the button must not
    // reappear before the last one is undone.
    cmdScoreCard->setVisible(hideCount_ == 0);
    place(cmdReport, l.cmdReport);
    place(cmdScoreCard, l.cmdScoreCard);
    // Follows the placing of the frame and its inner area, which hold the target buttons.
    ConfigureOptReference();
    const auto widths = mainwindow::statusPanelWidths(forms::pixelsToTwipsX(w), mainwindow::kTimePanelWidth,
                                                      mainwindow::kDatePanelWidth);
    // A window too narrow for any share keeps the previous ones, and fitStatusPanels() shrinks
    // from those.
    if (!widths.empty()) statusShares_ = widths;
    fitStatusPanels();
    mblnChangingRiver = false;
    update();
}

// The split is kept in gsngSplit, from which layoutInput() takes it again, so the new layout and
// later resizes use the same value.
void frmMain::SetSplitFromDrag(float top, float y)
{
    gsngSplit = mainwindow::splitFromDrag(layoutInput(), top, y);
    Form_Resize();
}

// Sees events for the client area, the split bar and, from Form_Load() on, the entire application.
// Returning true swallows an event: that happens for split bar mouse actions and for shortcuts
// that were carried out. Resize and leave events go on to their widgets.
bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client && event->type() == QEvent::Resize) {
        forms::runGuarded(QStringLiteral("Form_Resize"), [&] { Form_Resize(); });
        return false;
    }
    // The layout may size the client area before the status bar: the
    // panels follow the bar's own width too.
    if (watched == stbStatus && event->type() == QEvent::Resize) {
        // Only the panels are fitted here. A full Form_Resize() is not needed, as the rest of the
        // layout does not depend on the bar's width.
        forms::runGuarded(QStringLiteral("Form_Resize"), [&] { fitStatusPanels(); });
        return false;
    }
    // The split bar: dragging it moves the split between spreadsheet and chart.
    if (watched == lblSplit) {
        // The drag starts on any mouse button, and moves count only between press and release.
        if (event->type() == QEvent::MouseButtonPress) {
            splitDragging_ = true;
            return true;
        }
        if (event->type() == QEvent::MouseMove && splitDragging_) {
            const auto* me = static_cast<QMouseEvent*>(event);
            const QPoint inGrid = vsFlexArray->mapFrom(lblSplit, me->position().toPoint());
            forms::runGuarded(QStringLiteral("DragOver"), [&] {
                SetSplitFromDrag(float(forms::Top(vsFlexArray)), float(forms::pixelsToTwipsY(inGrid.y())));
            });
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            splitDragging_ = false;
            return true;
        }
    }
    // Panels 1 and 2 name the measure under the pointer: when the pointer
    // leaves the spreadsheet or the chart (for a menu, another window or
    // the window's edge) they name none.
    if (event->type() == QEvent::Leave) {
        // The filter hears of leaves in other windows as well, hence the test on window().
        // Children are included because the pointer may be over an inner widget of the grid or
        // chart rather than over the control itself.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this
            && (w == vsFlexArray || vsFlexArray->isAncestorOf(w) || w == objChart || objChart->isAncestorOf(w))) {
            setPanelText(2, QString());
            setPanelText(1, QString());
        }
    }
    // Key preview: the window sees keys before its controls.
    if (event->type() == QEvent::KeyPress) {
        // Keys in dialogs belong to another window and pass untouched. A key that handleShortcut()
        // takes is not given to the focused control, so Ctrl+S does not also reach the grid.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && isVisible()) {
            auto* ke = static_cast<QKeyEvent*>(event);
            bool consumed = false;
            forms::runGuarded(QStringLiteral("Form_KeyDown"), [&] { consumed = handleShortcut(ke->key(), ke->modifiers()); });
            if (consumed) return true;
        }
    }
    return forms::Form::eventFilter(watched, event);
}

// Serves keys that reach the window itself; what is no shortcut goes to the base class.
void frmMain::keyPressEvent(QKeyEvent* event)
{
    if (!handleShortcut(event->key(), event->modifiers())) forms::Form::keyPressEvent(event);
}

// Returns true when the key is one of the window's own, even if the command then had nothing to
// do. The caller uses the result to decide whether the key travels on.
bool frmMain::handleShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    // Leaves out the keypad flag, so that Delete on the numeric keypad counts as well. Comparing
    // the rest exactly means Ctrl+Shift+S is not taken for Ctrl+S.
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    if (ctrl) {
        switch (key) {
        case Qt::Key_N: NewAlternative(); return true;
        case Qt::Key_O: OpenAlternative(-1); return true;
        case Qt::Key_P:
            // Without a printer device no report opens, but the key is still consumed.
            if (!gstrPrinterDevice.isEmpty()) report::ShowReport(1, false, -1);
            return true;
        case Qt::Key_S:
            // Saving in place needs both a name and an ID of 0 or higher; otherwise the user is
            // asked for a name. The file menu's save item follows the same rule.
            if (!gstrAltName.isEmpty() && glngAltID >= 0)
                SaveAlternative(false, QString(), QString(), -1);
            else
                SaveAlternativeAs();
            return true;
        case Qt::Key_K: ShowClickMap(); return true;
        default: return false;
        }
    }
    if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        DeleteAlternative();
        return true;
    }
    return false;
}

// The pointer over the window's own surface is over no measure, so both measure panels are
// emptied.
void frmMain::mouseMoveEvent(QMouseEvent* event)
{
    setPanelText(2, QString());
    setPanelText(1, QString());
    forms::Form::mouseMoveEvent(event);
}

// The position is stored first, while the window still has it. EndApplication() is reached only
// when the click map agrees to close; a refusal by either sets Cancel and keeps the window open.
void frmMain::Form_QueryUnload(int16_t& Cancel, int32_t)
{
    if (keepWindowPositions()) SaveWindowPosition(this, RegSubKey(QStringLiteral("Windows")));
    if (!clickMapMayEnd() || !EndApplication(true)) Cancel = 1;
}

// Needs a new call whenever the reference or the alternative's name changes. With "R1" and "Plan"
// the untranslated caption reads "Vlietkompas - R1 - [Plan]".
void frmMain::SetCaption()
{
    setCaption(shell::LangFormat(T(QStringLiteral("Vlietkompas - %1 - [%2]")), {gstrRefID, gstrAltName}));
}

// Calls nest. Of hide, hide, show, show, the counter goes 1, 2, 1, 0, and only the first and last
// change the screen. This way a routine that hides the controls can call another that does the
// same without an early reappearance. A show with the counter already at 0 runs the showing part
// again.
void frmMain::SetVisible(bool v)
{
    if (!v)
        ++hideCount_;
    else if (hideCount_ > 0)
        --hideCount_;
    if (!((!v && hideCount_ == 1) || (v && hideCount_ == 0))) return;
    // The user choosing a branch in its list (by typed name, arrow key or
    // click) stays in it: hiding it took the focus away, ended the search of
    // a name typed, and the keys after the first went to the spreadsheet,
    // where a space switched a measure.
    if (!v) riverListKept_ = cboRiver->hasFocus();
    lblSplit->setVisible(v);
    objChart->setVisible(v);
    vsFlexArray->setVisible(v);
    // The target text and the target frame share one place in the layout, so at most one may be
    // visible. showsTaskText() picks by branch: 5 to 8, 13 and 14 get the text, the others the
    // frame.
    if (!v) {
        txtAlternative->hide();
        fraReference->hide();
    } else if (mainwindow::showsTaskText(gintCurrentRiver)) {
        txtAlternative->show();
        fraReference->hide();
    } else {
        txtAlternative->hide();
        fraReference->show();
    }
    if (v || !riverListKept_) cboRiver->setVisible(v);
    chkOnlySelected->setVisible(v);
    // Showing the controls is not enough for the report button; it also needs a printer device.
    cmdReport->setEnabled(v && !gstrPrinterDevice.isEmpty());
    cmdScoreCard->setEnabled(v);
    for (QWidget* w : {static_cast<QWidget*>(cmdReport), static_cast<QWidget*>(cmdScoreCard), static_cast<QWidget*>(cmdRiver),
                       static_cast<QWidget*>(cmdResetSelection), static_cast<QWidget*>(lblRiver), static_cast<QWidget*>(stbStatus)})
        w->setVisible(v);
    // The waiting text appears exactly while the spreadsheet is away.
    txtOneMoment->setVisible(!v);
    fraRefMaas->hide();
    fraPlan->hide();
    update();
    if (v) {
        forms::setMousePointer(forms::vbDefault);
        // Gives the focus back to the branch list if the user was in it when hiding began.
        // Otherwise the grid gets it, provided the window itself is visible.
        if (riverListKept_)
            cboRiver->setFocus();
        else if (isVisible())
            vsFlexArray->setFocus();
        riverListKept_ = false;
    } else {
        forms::setMousePointer(forms::vbHourglass);
    }
}

// Shows the remaining area as a percentage of the area of the branch's current target. An area of
// 25 against a target area of 200 gives 12.5. The text stays blank when the branch or target falls
// outside the arrays.
void frmMain::UpdateAreaPanel(double area)
{
    const int32_t b = gintCurrentRiver;
    QString text;
    try {
        if (!noElements(gudtTasks) && b >= gudtTasks.LBound() && b <= gudtTasks.UBound() && b >= gudtRivers.LBound()
            && b <= gudtRivers.UBound()) {
            const auto& tasks = gudtTasks(b);
            const int16_t t = gudtRivers(b).TaskIndex;
            const double A = (!noElements(tasks.TaskArea) && t >= tasks.TaskArea.LBound() && t <= tasks.TaskArea.UBound())
                                 ? tasks.TaskArea(t)
                                 : 0.0;
            // A target area of zero leaves the panel blank and avoids the division.
            if (A != 0.0)
                text = shell::LangFormat(T(QStringLiteral("Rest MHW opp. %1 %")),
                                         {vb::Format(vb::Variant(100.0 * area / A), QStringLiteral("0.0"))});
        }
    } catch (const vb::Error&) {
        // An index error while the data are being rebuilt leaves a blank panel and does not stop
        // the caller.
        text.clear();
    }
    setPanelText(3, QStringLiteral("  ") + text + QStringLiteral("  "));
}

// A cost is shown only if its metadata row is known, that is 1 or higher; otherwise the panel
// holds blanks. The blanks around the text do not count in its width, as fitStatusPanels() trims
// them.
void frmMain::UpdateCostPanels()
{
    const QString t4 = gintRunCostColumn >= 1
                           ? shell::LangFormat(T(QStringLiteral("TotKostEx. %1 M\u20AC")), {vb::Format(vb::Variant(gdblTotalCost), QStringLiteral("0.0"))})
                           : QString();
    const QString t5 = gintZRVCostColumn >= 1
                           ? shell::LangFormat(T(QStringLiteral("ZRVKostEx. %1 M\u20AC")), {vb::Format(vb::Variant(gdblZRVCost), QStringLiteral("0.0"))})
                           : QString();
    setPanelText(4, QStringLiteral("  ") + t4 + QStringLiteral("  "));
    setPanelText(5, QStringLiteral("  ") + t5 + QStringLiteral("  "));
}

void frmMain::UpdateProjectValuePanel(const QString& text)
{
    if (text.isEmpty()) {
        setPanelText(2, QString());
        return;
    }
    // The text given starts from a measure's label; ShortLabel() reduces it to what the project
    // index is looked up by.
    const int32_t p = GetProjectIndex(ShortLabel(text));
    const int32_t k = gintPanelColumn;
    // An unknown measure or no chosen metadata row clears the panel, and this test also protects
    // the array accesses below.
    if (p < 0 || k < 0) {
        setPanelText(2, QString());
        return;
    }
    const auto& row = gudtSpreadData(k);
    setPanelText(2, QStringLiteral(" ") + T(QStringLiteral("MHW-winst")) + QStringLiteral(" = ")
                   + vb::Format(gudtProjects(p).MetaValues(k), row.Format) + QStringLiteral(" ") + T(row.Unit)
                   + QStringLiteral(" "));
}

// Asks for a level and applies it to the spreadsheet alone. The default of 128 gives an opacity of
// 128 / 255, about 0.5; 255 is fully opaque and 0 invisible.
void frmMain::SetTransparency()
{
    int32_t answer = 0;
    const QString text = forms::InputBox(QStringLiteral("Geef niveau (0-255):"), QStringLiteral("Doorzichtigheid"), QStringLiteral("128"));
    bool ok = false;
    answer = text.trimmed().toInt(&ok);
    // A cancelled box or anything but a whole number 0..255 changes nothing.
    if (!ok || answer < 0 || answer > 255) return;
    auto* effect = new QGraphicsOpacityEffect(vsFlexArray);
    effect->setOpacity(answer / 255.0);
    // The widget takes ownership and deletes an effect set earlier, so repeated calls do not pile
    // up.
    vsFlexArray->setGraphicsEffect(effect);
    vsFlexArray->setRedraw(true);
    vsFlexArray->Refresh();
}

// Setting a null effect makes Qt delete the present one; there is no need to remember it.
void frmMain::RestoreTransparency()
{
    vsFlexArray->setGraphicsEffect(nullptr);
    vsFlexArray->setRedraw(true);
    vsFlexArray->Refresh();
}

// ---- menus -----------------------------------------------------------------------------------

void frmMain::fileMenuCommand(int index)
{
    // Logs and carries out the main file commands; numbers not listed here go to FileCommand().
    switch (index) {
    case 0: shell::LogLine(QStringLiteral("Menu Bestand / Nieuw alternatief gekozen")); NewAlternative(); break;
    case 1: shell::LogLine(QStringLiteral("Menu Bestand / Open alternatief gekozen")); OpenAlternative(-1); break;
    case 2:
        shell::LogLine(QStringLiteral("Menu Bestand / Bewaar alternatief gekozen"));
        if (!gstrAltName.isEmpty() && glngAltID >= 0)
            SaveAlternative(false, QString(), QString(), -1);
        else
            SaveAlternativeAs();
        break;
    case 3: shell::LogLine(QStringLiteral("Menu Bestand / Bewaar alternatief als gekozen")); SaveAlternativeAs(); break;
    case 4: shell::LogLine(QStringLiteral("Menu Bestand / Verwijder alternatief gekozen")); DeleteAlternative(); break;
    // The four recent places share one action. Each carries its alternative's ID as text, put
    // there by setRecentItem().
    case 21: case 22: case 23: case 24: OpenAlternative(mnuFile(index)->data().toString().toInt()); break;
    case 29:
        // The same two questions as in Form_QueryUnload(), in the same order, before the window is
        // unloaded.
        if (clickMapMayEnd() && EndApplication(true)) Unload();
        break;
    default: FileCommand(index); break;
    }
}

// Handles the options that concern the window itself and passes the rest to OptionsCommand().
void frmMain::mnuOptions_Click(int index)
{
    if (index == 0) {
        changeReference();
    } else if (index >= 6 && index <= 25) {
        // Index 9 gives (9 - 6) / 2 + 1 = 2 and is odd, so group 2 is switched off. Integer
        // division lets both items of a pair reach the same group.
        switchGroup((index - 6) / 2 + 1, index % 2 == 0);
    } else if (index == 42) {
        // The check mark is the setting.
    } else if (index == 43) {
        // The stored split is overwritten as well, so the next resize keeps the reset division.
        gsngSplit = 0.4f;
        Form_Resize();
    } else if (index == 49) {
        ShowClickMap();
    } else if (index == 51) {
        SetTransparency();
    } else if (index == 52) {
        RestoreTransparency();
    } else {
        OptionsCommand(index);
    }
}

void frmMain::mnuSpreadOptions_Click(int index)
{
    sheet_->mnuSpreadOptions_Click(index);
}

void frmMain::mnuHelp_Click(int index)
{
    HelpCommand(index);
}

// Switches all measures of one group, then recalculates once for the whole group rather than per
// measure. A group without a list changes nothing but still has its recalculation and menu update.
void frmMain::switchGroup(int group, bool on)
{
    forms::BusyPointer busy;
    const auto& codes = gudtGroups[size_t(group)].ProjectCodes;
    bool refused = false;
    if (codes) {
        // Holds back the warning about group members while a group is switched off as a whole; it
        // is restored after the loop.
        if (!on) gblnWarnGroupMember = false;
        for (int i = 1; i <= codes->Count(); ++i) {
            const int32_t p = GetProjectIndex(codes->Item(i));
            if (on) {
                // Asked before the activation, which may itself alter the state that decides a
                // conflict. The result only collects whether the message at the end is due, so one
                // refusal gives one message and the loop goes on.
                if (WouldHaveConflict(p)) refused = true;
                MakeProjectActive(p);
            } else {
                MakeProjectInactive(p);
            }
            ::UpdateRetentionFactors(p);
        }
        gblnWarnGroupMember = true;
    }
    // The totals must be renewed before SyncMenus() compares the group lists with the active
    // measures.
    RecalcAlt(gintCurrentRiver);
    SyncMenus();
    if (refused)
        forms::MsgBox(T(QStringLiteral("Niet alle projecten uit de groep konden actief gemaakt worden. Waarschijnlijk zijn projecten actief die één of meer projecten uit de groep uitsluiten.")),
                      forms::vbInformation, shell::programTitle());
}

// Shows the three menu items of a defined group and hides those of an undefined one; group 3 has
// items 10, 11 and 56. The names are written in here, so it must run again after a group is
// edited.
void frmMain::SetMenuVisibility()
{
    bool any = false;
    for (int g = 1; g <= kGroupCount; ++g) {
        const bool defined = static_cast<bool>(gudtGroups[size_t(g)].ProjectCodes);
        any = any || defined;
        for (int i : {2 * g + 4, 2 * g + 5, g + 53}) {
            mnuOptions(i)->setVisible(defined);
        }
        if (defined) {
            const QString name = gudtGroups[size_t(g)].GroupName;
            mnuOptions(2 * g + 4)->setText(QStringLiteral("Zet projecten in '%1' aan").arg(name));
            mnuOptions(2 * g + 5)->setText(QStringLiteral("Zet projecten in '%1' uit").arg(name));
        }
    }
    // The separators around the group items would stand alone without any defined group.
    mnuOptions(5)->setVisible(any);
    mnuOptions(53)->setVisible(any);
}

// State 1 disables a group's "aan" item and state 2 its "uit" item; with another state both can be
// chosen. To be called after measures have been switched.
void frmMain::SyncMenus()
{
    for (int g = 1; g <= kGroupCount; ++g) {
        const int16_t state = GetListState(gudtGroups[size_t(g)].ProjectCodes.get());
        mnuOptions(2 * g + 4)->setEnabled(state != 1);
        mnuOptions(2 * g + 5)->setEnabled(state != 2);
    }
}

void frmMain::EnableBranchReport()
{
    shell::LogLine(QStringLiteral("EnableBranchReport()"));
    // IDs from kFirstCombinationID upwards stand for combinations, for which the branch report is
    // not offered.
    const bool single = gintCurrentRiver < kFirstCombinationID;
    const bool printer = !gstrPrinterDevice.isEmpty();
    // Only switches off; SetVisible() is where the button is enabled again.
    if (!printer) cmdReport->setEnabled(false);
    mnuFile(15)->setEnabled(printer && single);
    mnuFile(16)->setEnabled(printer && single);
    EffectWindow().setBranchReportEnabled(single);
}

// ---- link faces ----------------------------------------------------------------------------------

bool frmMain::keepWindowPositions() const { return mnuOptions(42)->isChecked(); }
bool frmMain::keepColumnSettings() const { return mnuSpreadOptions(0)->isChecked(); }
void frmMain::showRecentSeparator() { mnuFile(20)->setVisible(true); }
void frmMain::hideRecentSeparator() { mnuFile(20)->setVisible(false); }
// Slots run from 0 to 3 and map to menu items 21 to 24.
void frmMain::hideRecentItem(int slot) { mnuFile(21 + slot)->setVisible(false); }
// The tag is the alternative's ID as text, which fileMenuCommand() turns into a number when the
// item is chosen. It has to be set together with the caption, or the item would open another
// alternative than it names.
void frmMain::setRecentItem(int slot, const QString& caption, const QString& tag)
{
    QAction* item = mnuFile(21 + slot);
    item->setText(caption);
    item->setData(tag);
    item->setVisible(true);
}
// Item 1 is the separator below the reference item and goes with it.
void frmMain::setReferenceMenuVisible(bool visible)
{
    mnuOptions(0)->setVisible(visible);
    mnuOptions(1)->setVisible(visible);
}
// Clearing changes the current index, which would otherwise run cboRiver_Click() with no branch
// chosen.
void frmMain::clearRiverList()
{
    loadingRiverList_ = true;
    cboRiver->clear();
    loadingRiverList_ = false;
}
// The branch ID travels as the entry's data, so the position in the list need not equal the ID.
// The flag covers the insertion too, because Qt selects the first entry added to an empty list by
// itself.
void frmMain::addRiverListItem(const QString& text, int32_t riverID)
{
    loadingRiverList_ = true;
    cboRiver->addItem(text, riverID);
    cboRiver->setCurrentIndex(-1); // the list starts without a chosen entry
    loadingRiverList_ = false;
}
void frmMain::unloadMainWindow() { Unload(); }
// Asks first whether the click map is loaded, so that a mere update does not bring up a window
// that nobody opened.
void frmMain::UpdateVisualStateClickmap()
{
    if (clickMapLoaded()) ClickMapWindow().UpdateVisualStateClickmap();
}
// Progress texts go to the splash screen, not to the status bar of this window.
void frmMain::SetStatus(const QString& text) { shell::setSplashStatus(text); }
// The leading :: picks the free function; without it the method would call itself without end.
void frmMain::UpdateRetentionFactors(int32_t project) { ::UpdateRetentionFactors(project); }
// The menu's check mark is the setting itself; no separate variable has to be kept equal to it.
bool frmMain::useDikeOverheight() const { return mnuOptions(2)->isChecked(); }
int frmMain::optReferenceCount() const { return optReference.Count(); }
void frmMain::hideOptReference(int index) { optReference(index)->hide(); }

void frmMain::ShowClickMap() { ClickMapCommand(); }
