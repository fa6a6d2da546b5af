/*
 * Opens the media of one project from its code. Each launcher looks up the project, gives the
 * window its captions (and, for the aerial photo, its bounds), and asks it to load pictures; if
 * that fails, the launcher returns without showing the window. After a successful load come the
 * overlays or texts, the show and the clearing of gblnMediaBusy. The windows are reached through
 * mediaWindows(), which returns the installed set or, without one, a default set whose
 * aerial-photo and landscape windows load nothing.
 */
#include "main/media/MediaLaunchers.h"

#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/shell/Text.h"
#include "main/shell/Utilities.h"
#include "main/shell/frmVisualisation.h"

#include "forms/LastingSlot.h"
#include "forms/Application.h"
#include "forms/Prompts.h"
#include "map/tools/Paths.h"

#include <QCoreApplication>
#include <QLabel>

namespace media {

namespace {

QString T(const QString& text) { return shell::TranslateStr(text); }

// Red goes in the lowest byte, the order the windows' colour parameters use: rgb(255, 162, 0)
// gives 0x00A2FF.
constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

constexpr int32_t kAxisColour = rgb(220, 0, 0);
constexpr int32_t kDikeColour = rgb(255, 162, 0);
constexpr int32_t kContourColour = rgb(0, 255, 255);
constexpr int32_t kPointsColour = rgb(255, 255, 198);

// A name relative to the program folder ("..\Contours\x.gen", a contour
// name from the database) as a path on this system.
QString programFile(const QString& relative) { return tools::resolvePath(relative, forms::App().Path()); }

// The project of a code; -1 (and nothing to do) for an unknown code.
int32_t projectOf(const QString& code)
{
    // The lookup is reached only when there are records to search, so the launchers can be called
    // before projects are loaded.
    if (!gudtProjects.isDimensioned() || gudtProjects.size() == 0) return -1;
    return GetProjectIndex(code);
}

// Passes the launcher's calls on to the single frmVisualisation. The adapter holds no state of its
// own, so the form can be made late and released separately.
class ProgramVisualisation : public VisualisationWindow {
public:
    void setCaption(const QString& caption) override { window().setCaption(caption); }
    void setProjectName(const QString& name) override { window().setProjectName(name); }
    bool LoadPictures(const QString& before, const QString& after) override { return window().LoadPictures(before, after); }
    void show() override { window().Show(); }
    // isHidden() tells whether the picture itself was hidden; isVisible() would also depend on its
    // window being on screen.
    bool afterVisible() const override { return !window().picAfter->isHidden(); }
    void setDescription(const QString& text) override { window().lblDescription->setText(text); }
    void setExplanation(const QString& text) override { window().lblExplanation->setText(text); }

private:
    // Created on first use, released before the application object goes.
    static frmVisualisation& window()
    {
        // A reference to the slot, not a copy: the form assigned below stays there for later calls
        // and for the release routine.
        auto& form = forms::lastingSlot<std::unique_ptr<frmVisualisation>>();
        static bool releaseRegistered = false;
        if (!form) form = std::make_unique<frmVisualisation>();
        if (!releaseRegistered) {
            // Qt runs this routine while the application object is being destroyed, when a widget
            // can still be deleted properly. The flag keeps it registered once, even if the form
            // has to be created again.
            qAddPostRoutine([] { forms::lastingSlot<std::unique_ptr<frmVisualisation>>().reset(); });
            releaseRegistered = true;
        }
        return *form;
    }
};

std::shared_ptr<MediaWindows>& installed()
{
    // A local static exists from the first call on, whatever the order in which other statics are
    // set up. The reference lets setMediaWindows assign to it.
    static std::shared_ptr<MediaWindows> windows;
    return windows;
}

} // namespace

AerialPhotoWindow& MediaWindows::aerialPhoto()
{
    // A plain base object: its LoadPictures returns false, so ShowAerialPhoto stops before drawing
    // or showing.
    static AerialPhotoWindow none;
    return none;
}

LandscapeWindow& MediaWindows::landscapes()
{
    static LandscapeWindow none;
    return none;
}

VisualisationWindow& MediaWindows::visualisation()
{
    static ProgramVisualisation program;
    return program;
}

MediaWindows& mediaWindows()
{
    static MediaWindows defaults;
    // A reference into an installed set is good only while that set stays installed or is owned
    // elsewhere.
    return installed() ? *installed() : defaults;
}

void setMediaWindows(std::shared_ptr<MediaWindows> windows) { installed() = std::move(windows); }

BranchOverlays branchOverlays(int32_t riverID)
{
    // Several river numbers share one pair of files: 1, 3 and 9 get the same axis and dike line.
    // Other numbers give two empty names, which ShowAerialPhoto skips.
    switch (riverID) {
    case 0:
    case 2: return {QStringLiteral("..\\Contours\\rivaswaal.gen"), QStringLiteral("..\\Contours\\bandijk_w.gen")};
    case 1:
    case 3:
    case 9: return {QStringLiteral("..\\Contours\\rivasijssel.gen"), QStringLiteral("..\\Contours\\bandijk_ij.gen")};
    case 4:
    case 5: return {QStringLiteral("..\\Contours\\rivasnrijn.gen"), QStringLiteral("..\\Contours\\bandijk_nr.gen")};
    default: return {};
    }
}

void ShowAerialPhoto(const QString& code)
{
    const int32_t p = projectOf(code);
    // The sign is tested first, because HasContour and gudtProjects take the number as an index.
    if (p < 0 || !HasContour(p)) return;
    const ProjectRecord& project = gudtProjects(p);
    AerialPhotoWindow& w = mediaWindows().aerialPhoto();
    // The pattern is translated before the code is filled in, so the text looked up is the same
    // for each project.
    w.setCaption(shell::LangFormat(T(QStringLiteral("Luchtfoto van %1")), {project.Code}));
    w.setStatusText(QStringLiteral("   ") + project.Code + QLatin1Char(' ') + project.Name + QStringLiteral("   "));
    // The bounds have to be set before LoadPictures, which works out from them which tiles to
    // place.
    w.setMinX(float(project.Xmin));
    w.setMaxX(float(project.Xmax));
    w.setMinY(float(project.Ymin));
    w.setMaxY(float(project.Ymax));
    if (!w.LoadPictures()) return;

    // The arrows are drawn first, so the lines and points that follow lie over them.
    if (gudtPhotos.isDimensioned() && gudtPhotos.size() > 0)
        for (int32_t i = gudtPhotos.LBound(); i <= gudtPhotos.UBound(); ++i) {
            const PhotoRecord& photo = gudtPhotos(i);
            if (photo.ProjCode == code) w.DrawArrow(photo.Angle, photo.X, photo.Y, photo.Short);
        }

    const BranchOverlays overlays = branchOverlays(project.RiverID);
    // An overlay file that is absent is passed over silently; only the project's own contour,
    // below, is reported when missing. The photo is still shown in both cases.
    for (const auto& [file, colour] : {std::pair{overlays.axis, kAxisColour}, std::pair{overlays.dikes, kDikeColour}}) {
        if (file.isEmpty()) continue;
        const QString path = programFile(file);
        if (FileExists(path)) w.DrawContour(path, colour);
    }

    if (!project.Contour.isEmpty()) {
        const QString path = programFile(project.Contour);
        if (FileExists(path))
            w.DrawContour(path, kContourColour);
        else
            forms::MsgBox(shell::LangFormat(T(QStringLiteral("Kan project contour '%1' niet vinden!")), {path}), forms::vbCritical);
    }

    const QString points = programFile(QStringLiteral("..\\Contours\\bbpunt.bna"));
    // The 2 writes each record's second name at its label point, the 0 leaves outlines unfilled
    // and the 1 is the line width.
    if (FileExists(points)) w.DrawBNA(points, kPointsColour, 2, 0, 1);

    // Sized before it is shown, so that the window appears at its final size and place.
    w.Fit();
    w.show();
    gblnMediaBusy = false;
}

void ShowVisualisation(const QString& code)
{
    const int32_t p = projectOf(code);
    if (p < 0 || !gudtProjects(p).HasVisualisation) return;
    const ProjectRecord& project = gudtProjects(p);
    VisualisationWindow& w = mediaWindows().visualisation();
    w.setCaption(shell::LangFormat(T(QStringLiteral("Visualisatie van %1")), {project.Code}));
    w.setProjectName(project.Name);
    if (!w.LoadPictures(programFile(project.VisVoor), programFile(project.VisNa))) return;
    w.show();
    // Chosen after loading and showing, so that the text matches the picture then on screen.
    const QString description = w.afterVisible() ? QStringLiteral("Projectgebied '%1' na ingreep")
                                                 : QStringLiteral("Projectgebied '%1' v\u00F3\u00F3r ingreep");
    w.setDescription(shell::LangFormat(T(description), {project.Name}));
    // The line break is passed as %1, which keeps it out of the text to translate; %2 is the river
    // bank.
    w.setExplanation(shell::LangFormat(T(QStringLiteral("Kijkrichting: stroomafwaarts%1Oever: %2")),
                                       {QStringLiteral("\r\n"), project.Side}));
    gblnMediaBusy = false;
}

void ShowLandscapes(const QString& code)
{
    const int32_t p = projectOf(code);
    if (p < 0 || !gudtProjects(p).HasLandscape) return;
    const ProjectRecord& project = gudtProjects(p);
    LandscapeWindow& w = mediaWindows().landscapes();
    w.setCaption(shell::LangFormat(T(QStringLiteral("Landschapsbeeld van %1 (%2)")), {project.Code, project.Name}));
    w.setProjectName(project.Name);
    if (!w.LoadPictures(code)) return;
    w.show();
    gblnMediaBusy = false;
}

} // namespace media
