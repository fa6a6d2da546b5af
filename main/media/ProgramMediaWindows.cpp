// The program's aerial-photo and landscape windows behind the media
// launchers' interfaces. Each request reaches the window of the run (a
// window unloaded by its close button is loaded afresh).
#include "main/media/frmArialPhoto.h"
#include "main/media/frmClickMap.h"
#include "main/media/frmLandscapes.h"
#include "main/media/MediaLaunchers.h"

#include "forms/StatusBar.h"

namespace media {

namespace {

// Passes the launcher's calls on to the default frmArialPhoto. The window is asked for again at
// each call, so no reference is kept to one that was unloaded in between.
class ProgramAerialPhoto : public AerialPhotoWindow {
public:
    void setCaption(const QString& caption) override { window().setCaption(caption); }
    // Panels count from 1. This text has the first panel; the pointer's coordinates go to panels 3
    // and 4.
    void setStatusText(const QString& text) override { window().stbStatus->Panels(1).setText(text); }
    void setMinX(float v) override { window().setMinX(v); }
    void setMaxX(float v) override { window().setMaxX(v); }
    void setMinY(float v) override { window().setMinY(v); }
    void setMaxY(float v) override { window().setMaxY(v); }
    bool LoadPictures() override { return window().LoadPictures(); }
    void DrawArrow(double angle, double x, double y, const QString& label) override { window().DrawArrow(angle, x, y, label); }
    void DrawContour(const QString& file, int32_t colour) override { window().DrawContour(file, colour); }
    void DrawBNA(const QString& file, int32_t colour, int16_t labelChoice, int16_t fill, int16_t lineWidth) override
    {
        // The interface carries the fill choice as a number; a value other than 0 means filled.
        window().DrawBNA(file, colour, labelChoice, fill != 0, lineWidth);
    }
    void Fit() override { window().Fit(); }
    void show() override { window().Show(); }

private:
    // Touching the window loads it, as the old reference did.
    static frmArialPhoto& window()
    {
        frmArialPhoto& w = forms::defaultInstance<frmArialPhoto>();
        // Loading here lets the launcher set bounds and draw before it calls Show().
        w.Load();
        return w;
    }
};

// The same arrangement for frmLandscapes: the window is fetched and loaded at each call, and the
// adapter itself stores nothing.
class ProgramLandscapes : public LandscapeWindow {
public:
    void setCaption(const QString& caption) override { window().setCaption(caption); }
    void setProjectName(const QString& name) override { window().setProjectName(name); }
    bool LoadPictures(const QString& code) override { return window().LoadPictures(code); }
    void show() override { window().Show(); }

private:
    static frmLandscapes& window()
    {
        frmLandscapes& w = forms::defaultInstance<frmLandscapes>();
        w.Load();
        return w;
    }
};

// Owns both adapters by value, so the references it hands out last as long as the set.
// visualisation() is not overridden, which leaves the base class's default in use.
class ProgramMediaWindows : public MediaWindows {
public:
    AerialPhotoWindow& aerialPhoto() override { return aerial_; }
    LandscapeWindow& landscapes() override { return landscapes_; }

private:
    ProgramAerialPhoto aerial_;
    ProgramLandscapes landscapes_;
};

} // namespace

// The installed slot shares ownership and keeps the set alive until another is installed. Until
// this has run, the launchers find windows whose LoadPictures returns false.
void installProgramMediaWindows() { setMediaWindows(std::make_shared<ProgramMediaWindows>()); }

} // namespace media
