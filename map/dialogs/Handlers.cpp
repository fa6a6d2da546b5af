/*
 * Carries out requests to edit map settings: an editing handler makes its window on the stack,
 * hands it the language and the values, shows it modally and takes the outcome back once Show
 * returns. The data settings handlers share a template that tries each step separately, while the
 * others run one body that ends at its first error; both unload the window afterwards. The
 * returned bool differs between the two: in the first group it says that settings were written, in
 * the second only that nothing failed.
 */
#include "map/dialogs/Handlers.h"

#include "map/dialogs/frmDataClassify.h"
#include "map/dialogs/frmDataIsoline.h"
#include "map/dialogs/frmDataOptions.h"
#include "map/dialogs/frmDataShade.h"
#include "map/dialogs/frmGeoreference.h"
#include "map/dialogs/frmManageColors.h"
#include "map/dialogs/frmTrueType.h"
#include "map/dialogs/FileDialogs.h"

#include "map/controls/Shared.h"

#include "forms/Beep.h"
#include "forms/Prompts.h"
#include "map/contracts/Contracts.h"
#include "map/objects/DataProperties.h"
#include "map/objects/ValueObject.h"
#include "map/tools/ovnFileMan.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <functional>

namespace ovnmdlg {

namespace {

// The steps of a data settings handler: without settings a beep and False;
// otherwise the window is made, given the language and the settings, shown
// modally, asked whether it wrote anything and unloaded, each step tried in
// turn and passed over when it fails.
template <class Window>
bool editDataSettings(bool haveSettings, bool& dirty, const std::shared_ptr<KVTlng>& language,
                      const std::function<void(Window&)>& handOver)
{
    // The caller's dirty is left as it was on this path; only the return value is certain to be
    // False.
    if (!haveSettings) {
        forms::Beep();
        return false;
    }
    Window window;
    bool result = false;
    ovnmctrl::skipOnError([&] { window.setLanguage(language); });
    ovnmctrl::skipOnError([&] { handOver(window); });
    ovnmctrl::skipOnError([&] { window.Show(forms::vbModal); });
    // Asked before Unload, while the window still stands. The flag is assigned, not added to: a
    // true that the caller passed in becomes false when the window wrote nothing.
    ovnmctrl::skipOnError([&] {
        dirty = window.IsDirty();
        result = dirty;
    });
    ovnmctrl::skipOnError([&] { window.Unload(); });
    return result;
}

// Runs the body of a handler whose failure ends its window part: the window
// is unloaded however the body ends; false when it failed.
bool runWindowPart(forms::Form& window, const std::function<void()>& body)
{
    bool ok = true;
    // An early return from the body, as after Cancel in EditLayerExtent, counts as success; only
    // an error makes the result false. The error stops here, so the Unload below is reached either
    // way.
    ovnmctrl::passOverErrors(body, [&](const vb::Error&) { ok = false; });
    ovnmctrl::skipOnError([&] { window.Unload(); });
    return ok;
}

} // namespace

tools::ovnFileMan& FileTools()
{
    // Made at the first call and kept until the program ends, so every caller works with the same
    // object and the reference stays valid.
    static const auto tools = std::make_shared<tools::ovnFileMan>();
    return *tools;
}

bool EditTrueTypeCharacter(QString& fontName, int32_t& character, double& rotation, bool& changed,
                           const std::shared_ptr<KVTlng>& language, const QString& caption, QWidget* owner)
{
    (void)caption;
    frmTrueType window;
    return runWindowPart(window, [&] {
        window.setLanguage(language);
        window.setSelFont(fontName);
        window.setSelCharacter(character);
        // The window takes whole degrees; what it starts with is what an
        // untouched window gives back, so that is what a change is measured
        // against.
        const int32_t startRotation = vb::CLng(rotation);
        window.setSelRotation(startRotation);
        window.Show(forms::vbModal, owner);
        // This comparison alone decides whether anything is written back. A rotation of 12.6 opens
        // the window at 13; if 13 comes back with the same font and character, the caller keeps
        // 12.6. If only the font changed, rotation is written too and becomes 13.
        if (fontName != window.SelFont() || character != window.SelCharacter() || startRotation != window.SelRotation()) {
            fontName = window.SelFont();
            character = window.SelCharacter();
            rotation = window.SelRotation();
            // Only ever raised here, never cleared, so the caller must set it to false beforehand.
            changed = true;
        }
    });
}

void BrowseDataFile(QWidget* owner, const std::shared_ptr<KVTlng>& language, QString& fileName, bool& cancel)
{
    // Holds until the last test has passed, so a cancelled dialog and a refused extension both
    // leave it true.
    cancel = true;
    QStringList files;
    if (!SelectFiles(owner, DataFiles, false, language, files) || files.isEmpty()) return;
    fileName = files.first();
    // The dialog accepts a typed name that does not exist, hence this test. By now fileName has
    // been replaced even if the test fails, so callers must go by cancel and not by the name.
    if (FileTools().FileExists(fileName) != 0) cancel = false;
}

bool EditDataClassify(const std::shared_ptr<IDataProperties>& settings, double minValue, double maxValue,
                      int32_t flags, bool& dirty, const std::shared_ptr<KVTlng>& language, const QString& caption,
                      int32_t showMode, QWidget* owner)
{
    (void)caption, (void)showMode, (void)owner;
    return editDataSettings<frmDataClassify>(settings != nullptr, dirty, language, [&](frmDataClassify& w) {
        // The conversion to the library's own class happens inside the hand-over step, so an error
        // in it is passed over there and does not reach the caller.
        w.Register(ovnMObj::requireOwn<CDataProperties>(settings), minValue, maxValue, flags);
    });
}

bool EditDataShade(const std::shared_ptr<IDataShade>& settings, bool& dirty, const std::shared_ptr<KVTlng>& language,
                   const QString& caption, int32_t showMode, QWidget* owner)
{
    (void)caption, (void)showMode, (void)owner;
    return editDataSettings<frmDataShade>(settings != nullptr, dirty, language,
                                          [&](frmDataShade& w) { w.Register(settings); });
}

bool EditDataIsoline(const std::shared_ptr<IDataIsoline>& settings, bool& dirty,
                     const std::shared_ptr<KVTlng>& language, const QString& caption, int32_t showMode, QWidget* owner)
{
    (void)caption, (void)showMode, (void)owner;
    return editDataSettings<frmDataIsoline>(settings != nullptr, dirty, language,
                                            [&](frmDataIsoline& w) { w.Register(settings); });
}

bool EditDataOptions(const std::shared_ptr<IDataProperties>& settings, bool& dirty,
                     const std::shared_ptr<KVTlng>& language, const QString& caption, int32_t showMode, QWidget* owner)
{
    (void)caption, (void)showMode, (void)owner;
    return editDataSettings<frmDataOptions>(settings != nullptr, dirty, language, [&](frmDataOptions& w) {
        // Set directly on the window, and before Show, because the hand-over step runs ahead of
        // it.
        w.m_DataProperties = ovnMObj::requireOwn<CDataProperties>(settings);
    });
}

void EditDataStyle(const std::shared_ptr<IDataSet>& dataSet)
{
    (void)dataSet;
    forms::MsgBox(QStringLiteral("Sorry, Data Style not yet supported"), forms::vbInformation | forms::vbOKOnly,
                  QStringLiteral("Data Style"));
}

bool EditColorSchemes(const std::shared_ptr<KVTlng>& language, QWidget* owner)
{
    frmManageColors window;
    // True means only that the window ran without an error; whether any scheme was changed is not
    // reported.
    return runWindowPart(window, [&] {
        window.setLanguage(language);
        window.Show(forms::vbModal, owner);
    });
}

bool EditLayerExtent(const std::shared_ptr<ILayer>& layer, int32_t keepRatio, const QString& format,
                     const std::shared_ptr<KVTlng>& language, QWidget* owner)
{
    (void)keepRatio, (void)format;
    frmGeoreference window;
    return runWindowPart(window, [&] {
        // Raised inside the body, so a missing layer reaches the caller as false and not as an
        // error.
        if (!layer) vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("EditLayerExtent"));
        // The layer hands out its own extent object: asked anew for every
        // side, writing through it changes the layer.
        const auto extent = [&] {
            auto e = layer->FullExtent();
            if (!e) vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("EditLayerExtent"));
            return e;
        };
        window.setLanguage(language);
        window.mLeft = extent()->xMin();
        window.mRight = extent()->xMax();
        // The y axis runs upwards: the bottom is yMin and the top yMax, and the writing back below
        // must keep the same pairing.
        window.mBottom = extent()->yMin();
        window.mTop = extent()->yMax();
        window.Show(forms::vbModal, owner);
        // The window worked on copies of the four sides, so leaving here keeps the layer as it
        // was; the handler still returns true.
        if (window.mCanceled) return;
        extent()->setxMin(window.mLeft);
        extent()->setxMax(window.mRight);
        extent()->setyMin(window.mBottom);
        extent()->setyMax(window.mTop);
    });
}

} // namespace ovnmdlg
