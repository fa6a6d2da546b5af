#pragma once
// The launchers of a project's media: the aerial photo with its overlays
// (river axis and dike line of the branch, the project's contour, the
// camera positions of its photos, the side-channel points), the before and
// after visualisation, and the landscape pictures. They decide what each
// window is given and when it is shown; the windows load the pictures.
//
// The windows are reached through MediaWindows. The aerial-photo and
// landscape windows belong to the map window; until it installs them they
// load nothing, so the launchers show nothing.
#include <QString>

#include <cstdint>
#include <memory>

// A media window is being opened from the spreadsheet (cleared when one
// has been shown).
inline bool gblnMediaBusy = false;

namespace media {

// The aerial-photo window as the launcher uses it. Colours are 0x00BBGGRR.
class AerialPhotoWindow {
public:
    virtual ~AerialPhotoWindow() = default;
    virtual void setCaption(const QString& caption) { (void)caption; }
    virtual void setStatusText(const QString& text) { (void)text; }
    virtual void setMinX(float v) { (void)v; }
    virtual void setMaxX(float v) { (void)v; }
    virtual void setMinY(float v) { (void)v; }
    virtual void setMaxY(float v) { (void)v; }
    virtual bool LoadPictures() { return false; }
    virtual void DrawArrow(double angle, double x, double y, const QString& label) { (void)angle, (void)x, (void)y, (void)label; }
    virtual void DrawContour(const QString& file, int32_t colour) { (void)file, (void)colour; }
    virtual void DrawBNA(const QString& file, int32_t colour, int16_t labelChoice, int16_t fill, int16_t lineWidth)
    {
        (void)file, (void)colour, (void)labelChoice, (void)fill, (void)lineWidth;
    }
    virtual void Fit() {}
    virtual void show() {}
};

class LandscapeWindow {
public:
    virtual ~LandscapeWindow() = default;
    virtual void setCaption(const QString& caption) { (void)caption; }
    virtual void setProjectName(const QString& name) { (void)name; }
    virtual bool LoadPictures(const QString& code) { (void)code; return false; }
    virtual void show() {}
};

class VisualisationWindow {
public:
    virtual ~VisualisationWindow() = default;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setProjectName(const QString& name) = 0;
    virtual bool LoadPictures(const QString& before, const QString& after) = 0;
    virtual void show() = 0;
    // The after picture is the one on screen.
    virtual bool afterVisible() const = 0;
    virtual void setDescription(const QString& text) = 0;
    virtual void setExplanation(const QString& text) = 0;
};

// The media windows of the run, each created once on first use.
class MediaWindows {
public:
    virtual ~MediaWindows() = default;
    virtual AerialPhotoWindow& aerialPhoto();
    virtual LandscapeWindow& landscapes();
    // By default the program's frmVisualisation.
    virtual VisualisationWindow& visualisation();
};

MediaWindows& mediaWindows();
// Installs windows (the map window, tests); nullptr returns to the defaults.
void setMediaWindows(std::shared_ptr<MediaWindows> windows);

// The overlay files of a branch, relative to the program folder (river
// axis, dike line); empty for a branch without them.
struct BranchOverlays {
    QString axis;
    QString dikes;
};
BranchOverlays branchOverlays(int32_t riverID);

// The launchers, for a project code. A code no project has, or a project
// without that medium, does nothing.
void ShowAerialPhoto(const QString& code);
void ShowVisualisation(const QString& code);
void ShowLandscapes(const QString& code);

} // namespace media
