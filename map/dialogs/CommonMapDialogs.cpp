/*
 * Opens the map library's dialogs for a host and turns what the user did into a return value. The
 * methods built on runDialog share one path: make the window, give it the language, register the
 * object, registry key and call-back, fill it, show it, read its dirty state and unload it. A
 * dialog shown without waiting outlives that call, and ModelessEnd then does the unloading. The
 * classification, extent and symbol methods hand over to Edit functions, the file methods to
 * SelectFiles or a message box. Language, key and call-back are read when a dialog is opened, so
 * the host sets them first.
 */
#include "map/dialogs/CommonMapDialogs.h"

#include "map/dialogs/Conventions.h"
#include "map/dialogs/FileDialogs.h"
#include "map/dialogs/Handlers.h"
#include "map/dialogs/frmDataDialog.h"
#include "map/dialogs/frmListSelection.h"
#include "map/dialogs/frmMapSettings.h"
#include "map/dialogs/frmMsgBox.h"
#include "map/dialogs/frmSettings.h"
#include "map/dialogs/SingleControlDialogs.h"

#include "map/controls/Shared.h"

#include "forms/Application.h"
#include "forms/Beep.h"
#include "language/KVTlng.h"
#include "map/contracts/Contracts.h"

#include <QEvent>
#include <QPointer>

#include <functional>

namespace ovnmdlg {

namespace {

// Truth values leave here in the Visual Basic form, where True has all bits set: true gives -1,
// false gives 0.
int32_t vbBool(bool value) { return value ? -1 : 0; }

// A dialog shown without waiting belongs to nobody once the façade
// returns: when OK, Cancel or its close box hides it, it unloads (keeping
// its place where it keeps one) and goes.
class ModelessEnd : public QObject {
public:
    // The filter is a child of the window it watches, so it needs no owner of its own and is
    // destroyed together with the window.
    explicit ModelessEnd(PropertyDialog* window) : QObject(window), window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Spontaneous hide events come from the window system, for instance on minimizing, and
        // must not end the dialog. The ending_ flag keeps a further hide during Unload from
        // starting the ending a second time.
        if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous() && !ending_) {
            ending_ = true;
            // Unload may destroy the window, and this filter with it. The guarded pointer is a
            // local for that reason: it turns null in that case, and after Unload no member is
            // touched.
            QPointer<PropertyDialog> window = window_;
            forms::runGuarded(window_->Name() + QStringLiteral("_Unload"), [&] { window_->Unload(); });
            // The window is still delivering its hide event here, so deleting it at once would
            // pull it from under its own call stack. The deletion waits for the event loop.
            if (window) window->deleteLater();
        }
        // The event is only observed; returning false lets the window handle it as usual.
        return false;
    }

private:
    PropertyDialog* window_;
    bool ending_ = false;
};

// The steps of a window method: each one tried in turn and passed over when
// it fails. `registerAll` registers the edited object, the registry key
// and the call-back in the window's own order.
template <class Window>
int32_t runDialog(const std::shared_ptr<KVTlng>& language, const QString& caption, int32_t modal, QWidget* owner,
                  const std::function<void(Window&)>& registerAll)
{
    // The unique_ptr owns the window until the last lines. The modal path destroys it on return,
    // the modeless path gives it up to ModelessEnd.
    auto window = std::make_unique<Window>();
    int32_t result = 0;
    // The order matters: the language must be there before texts are filled in, and the object
    // must be registered before RefreshContents reads it. Each step has its own guard, so a
    // failing call-back registration, for example, still leaves a filled and visible dialog.
    ovnmctrl::skipOnError([&] { window->setLanguage(language); });
    registerAll(*window);
    ovnmctrl::skipOnError([&] { window->RefreshContents(); });
    // A caption of blanks leaves the dialog's own translated caption; any
    // other is set as given.
    if (!caption.trimmed().isEmpty()) ovnmctrl::skipOnError([&] { window->setCaption(caption); });
    ovnmctrl::skipOnError([&] { showWithOwner(*window, modal, owner); });
    // Read before Unload, while the window still holds its state. A modal dialog has been answered
    // by now. A modeless one has only just opened, so what the user changes later does not reach
    // this result. If reading fails, result stays 0.
    ovnmctrl::skipOnError([&] {
        if (!window->Canceled()) result = vbBool(window->IsDirty());
    });
    // The visibility test also catches a modeless dialog that failed to show or was hidden again
    // already. No later hide event would come to end it, so it is unloaded here like a modal one.
    if (modal == forms::vbModal || !window->isVisible()) {
        ovnmctrl::skipOnError([&] { window->Unload(); });
        return result;
    }
    // Ownership passes from the unique_ptr to the window's own ending: from here on only the hide
    // event leads to its deletion.
    new ModelessEnd(window.release());
    return result;
}

} // namespace

CCommonMapDialogs::CCommonMapDialogs() = default;
CCommonMapDialogs::~CCommonMapDialogs() = default;

void CCommonMapDialogs::setLanguage(const std::shared_ptr<KVTlng>& language)
{
    language_ = language;
    // The help file is one setting shared by the whole library, so the last language set with an
    // Index above 0 decides it for other façade objects too. A null language or an Index of 0
    // leaves the earlier file in place.
    if (language && language->Index() > 0) setLibraryHelpFile(language->TranslateStr(QStringLiteral("_HelpFileMapDialogs")));
}

int32_t CCommonMapDialogs::Show(const com::ObjectPtr& mObj, int32_t mFlags, const QString& mCaption, int32_t mModal,
                                QWidget* OwnerForm)
{
    // The weak call-back is locked when the lambda runs, which is inside a guarded step, so an
    // error from the query costs the call-back and not the dialog.
    const auto callBack = [this] { return com::queryInterface<IDialogCallBack>(CallBack()); };
    // Answering either contract is enough for the map settings dialog. Only this branch passes
    // mFlags on; for other objects the flags have no effect.
    if (com::queryInterface<IMap>(mObj) || com::queryInterface<ILayers>(mObj))
        return runDialog<frmMapSettings>(Language(), mCaption, mModal, OwnerForm, [&](frmMapSettings& w) {
            ovnmctrl::skipOnError([&] { w.RegisterClient(mObj, registryKey_); });
            ovnmctrl::skipOnError([&] { w.RegisterCallBack(callBack()); });
            ovnmctrl::skipOnError([&] { w.RegisterFlags(mFlags); });
        });
    return runDialog<frmSettings>(Language(), mCaption, mModal, OwnerForm, [&](frmSettings& w) {
        ovnmctrl::skipOnError([&] { w.RegisterClient(mObj, registryKey_); });
        ovnmctrl::skipOnError([&] { w.RegisterCallBack(callBack()); });
    });
}

namespace {

// A dialog of one page: client and registry key, then the call-back.
template <class Window>
int32_t runPageDialog(const CCommonMapDialogs& facade, const com::ObjectPtr& object, const QString& caption,
                      int32_t modal, QWidget* owner)
{
    // Capturing by reference is sound because runDialog calls the lambda before it returns, even
    // for a dialog that stays open. The lambda must not be stored for later use.
    return runDialog<Window>(facade.Language(), caption, modal, owner, [&](Window& w) {
        ovnmctrl::skipOnError([&] { w.RegisterClient(object, facade.RegistryKey()); });
        ovnmctrl::skipOnError([&] { w.RegisterCallBack(com::queryInterface<IDialogCallBack>(facade.CallBack())); });
    });
}

} // namespace

int32_t CCommonMapDialogs::ShowDataProperties(const com::ObjectPtr& mObj, const QString& mCaption, int32_t mModal,
                                              QWidget* OwnerForm)
{
    return runPageDialog<frmDataDialog>(*this, mObj, mCaption, mModal, OwnerForm);
}

int32_t CCommonMapDialogs::ShowProperties(const com::ObjectPtr& mObj, const QString& mCaption, int32_t mModal,
                                          QWidget* OwnerForm)
{
    return runPageDialog<frmProperties>(*this, mObj, mCaption, mModal, OwnerForm);
}

int32_t CCommonMapDialogs::ShowLabels(const com::ObjectPtr& mObj, const QString& mCaption, int32_t mModal,
                                      QWidget* OwnerForm)
{
    return runPageDialog<frmLabels>(*this, mObj, mCaption, mModal, OwnerForm);
}

int32_t CCommonMapDialogs::ShowCoordinates(const com::ObjectPtr& mObj, const QString& mCaption, int32_t mModal,
                                           QWidget* OwnerForm)
{
    return runPageDialog<frmCoordinates>(*this, mObj, mCaption, mModal, OwnerForm);
}

int32_t CCommonMapDialogs::ShowLegends(const com::ObjectPtr& mObj, int32_t Index, const QString& mCaption,
                                       int32_t mModal, QWidget* OwnerForm)
{
    // The legend dialog registers its call-back first.
    return runDialog<frmLegend>(Language(), mCaption, mModal, OwnerForm, [&](frmLegend& w) {
        ovnmctrl::skipOnError([&] { w.RegisterCallBack(com::queryInterface<IDialogCallBack>(CallBack())); });
        ovnmctrl::skipOnError([&] { w.RegisterClient(mObj, registryKey_); });
        // The index goes in after the client and before runDialog calls RefreshContents, so it is
        // known when the contents are filled.
        ovnmctrl::skipOnError([&] { w.setStartUpIndex(Index); });
    });
}

int32_t CCommonMapDialogs::ShowDataClassify(const com::ObjectPtr& mObj, double mMinValue, double mMaxValue,
                                            int32_t flags, bool& IsDirty, const QString& mCaption, int32_t mModal,
                                            QWidget* OwnerForm)
{
    const auto settings = com::queryInterface<IDataProperties>(mObj);
    // IsDirty keeps the caller's value on this early return, so a host that reads it should set it
    // beforehand.
    if (!settings) return 0;
    int32_t result = 0;
    // An error inside the editor ends only this step: result is still 0 and the host sees the same
    // answer as for no change.
    ovnmctrl::skipOnError([&] {
        result = vbBool(
            EditDataClassify(settings, mMinValue, mMaxValue, flags, IsDirty, Language(), mCaption, mModal, OwnerForm));
    });
    return result;
}

int32_t CCommonMapDialogs::ShowDataOptions(const com::ObjectPtr& mObj, const QString& mCaption, int32_t mModal,
                                           QWidget* OwnerForm)
{
    const auto settings = com::queryInterface<IDataProperties>(mObj);
    if (!settings) return 0;
    int32_t result = 0;
    // The editor needs somewhere to report its dirty flag; this method offers no such argument, so
    // the flag is dropped and only the return value goes out.
    bool dirty = false;
    ovnmctrl::skipOnError(
        [&] { result = vbBool(EditDataOptions(settings, dirty, Language(), mCaption, mModal, OwnerForm)); });
    return result;
}

int32_t CCommonMapDialogs::ShowGeoReference(const com::ObjectPtr& mObj, int32_t mKeepRatio, const QString& mFormat,
                                            const QString& mCaption, QWidget* OwnerForm)
{
    (void)mCaption;
    const auto layer = com::queryInterface<ILayer>(mObj);
    if (!layer) return 0;
    return vbBool(EditLayerExtent(layer, mKeepRatio, mFormat, Language(), OwnerForm));
}

int32_t CCommonMapDialogs::ShowCharacterSelection(QString& mFontName, int32_t& mCharacter, double& mRotation,
                                                  bool& mChanged, const QString& mCaption, QWidget* OwnerForm)
{
    return vbBool(EditTrueTypeCharacter(mFontName, mCharacter, mRotation, mChanged, Language(), mCaption, OwnerForm));
}

int32_t CCommonMapDialogs::ShowListSelection(const vb::Array<QString>& mSelection, bool mMultiselect,
                                             int32_t mListIndex, const QString& mCaption, bool mAskConfirmation,
                                             const QString& mConfirmationQuestion, vb::Array<int32_t>& mSelected)
{
    frmListSelection window;
    window.setLanguage(Language());
    window.Register(mSelection, mMultiselect, mListIndex, mAskConfirmation, mConfirmationQuestion, mCaption);
    window.Show(forms::vbModal);
    bool cancelled = false;
    // The choice is fetched after the modal Show has returned and before Unload, while the window
    // still has its list. The cancelled flag is not passed on; the host tells by the count.
    const int32_t count = window.GetSelectedItems(mSelected, cancelled);
    window.Unload();
    return count;
}

bool CCommonMapDialogs::showOpenFiles(int32_t kind, bool multiselect, vb::Array<QString>& files)
{
    QStringList chosen;
    // Both bounds are tested because the host's array may have any range or none. An array of 0 to
    // 0 gives no starting name, and of 0 to 3 only element 1 is used.
    if (files.isDimensioned() && files.LBound() <= 1 && files.UBound() >= 1) chosen << files(1);
    // The list carries the starting name in and the chosen files out. Any kind other than
    // DataFiles counts as layer files. On a refusal the host's array has not been touched.
    if (!SelectFiles(nullptr, kind == DataFiles ? DataFiles : LayerFiles, multiselect, Language(), chosen)) return false;
    // Element 0 stays empty: the files are numbered from 1.
    files.ReDim(0, static_cast<int>(chosen.size()));
    // Shifts from the list's 0-based positions to the array's: two chosen files give an array of 0
    // to 2, with chosen[0] in files(1) and chosen[1] in files(2).
    for (int i = 0; i < chosen.size(); ++i) files(i + 1) = chosen[i];
    return true;
}

bool CCommonMapDialogs::ShowAddLayer(int32_t hWnd, bool Multiselect, vb::Array<QString>& Files)
{
    (void)hWnd;
    return showOpenFiles(LayerFiles, Multiselect, Files);
}

bool CCommonMapDialogs::ShowAddData(int32_t hWnd, bool Multiselect, vb::Array<QString>& Files)
{
    (void)hWnd;
    return showOpenFiles(DataFiles, Multiselect, Files);
}

bool CCommonMapDialogs::showMissingFile(int32_t style, const QString& firstText, const QString& caption,
                                        const QString& fileName, QString& newFileName, bool& cancelAll)
{
    // The plain pointer while the box is up, and whatever the host showed
    // afterwards.
    struct PointerBack {
        // A member initializer runs before the constructor's body, so the host's pointer is saved
        // before it is replaced. The destructor puts it back on an error as well.
        int32_t saved = forms::MousePointer();
        PointerBack() { forms::setMousePointer(forms::vbDefault); }
        ~PointerBack() { forms::setMousePointer(saved); }
    } pointer;
    const QString message = firstText + fileName + QStringLiteral("\r\nDo you want to specify a new file?\r\n");
    frmMsgBox box;
    box.setLanguage(Language());
    box.setStyle(style);
    box.setMessage(message);
    box.setCaptionB(caption);
    box.setFileName(fileName);
    forms::Beep();
    box.Show(forms::vbModal);
    // Both answers are read after the modal box has closed and while the local box object still
    // exists.
    cancelAll = box.CancelAll();
    newFileName = box.NewFileName();
    return false;
}

bool CCommonMapDialogs::ShowFileNotFound(const QString& FileName, QString& NewFileName, bool& CancelAll)
{
    // The file kind doubles as the box's style, so the same constants as in showOpenFiles tell the
    // box which kind of file is missing.
    return showMissingFile(LayerFiles, QStringLiteral("File not found: "), QStringLiteral("Open layer"), FileName,
                           NewFileName, CancelAll);
}

bool CCommonMapDialogs::ShowDataFileNotFound(const QString& FileName, QString& NewFileName, bool& CancelAll)
{
    return showMissingFile(DataFiles, QStringLiteral("Data file not found: "), QStringLiteral("Open Data"), FileName,
                           NewFileName, CancelAll);
}

} // namespace ovnmdlg
