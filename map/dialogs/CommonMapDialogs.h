#pragma once
// CCommonMapDialogs: the public face of the dialog library. A host (a
// program that shows map documents) makes one, gives it a language object,
// an application name for the settings store (RegistryKey) and, if it
// wants, a call-back (any object answering IDialogCallBack; a map document
// is one), and then opens dialogs on map objects:
//
//   Show                  a map or a layer collection: the map settings
//                         dialog; any other object: the layer settings dialog
//   ShowDataProperties, ShowProperties, ShowLabels, ShowCoordinates,
//   ShowLegends           one property page each
//   ShowDataClassify, ShowDataOptions   classification settings
//   ShowGeoReference      a layer's extent
//   ShowCharacterSelection a TrueType symbol
//   ShowListSelection     one or more texts from a list
//   ShowAddLayer, ShowAddData           the open-file dialogs
//   ShowFileNotFound, ShowDataFileNotFound  a missing layer or data file
//
// The window methods show their dialog modally (mModal 1, the default) and
// unload it before they return, or without waiting (mModal 0): the dialog
// then stays open, and once OK, Cancel or its close box hides it, it is
// unloaded and goes. Their result is the dialog's dirty state unless it was
// cancelled (0); they never raise an error to the host, a failing step is
// passed over. Results that carry a truth value are -1 (True) and 0 (False).
// A method whose object does not answer the contract it needs returns 0 and
// shows nothing.
//
// The language and the call-back are held weakly: the host keeps them alive
// while it uses the façade and while a dialog it opened without waiting is
// open. Setting a language whose Index is above 0 also sets the library's
// help file to its translation of "_HelpFileMapDialogs".
//
// ShowFileNotFound and ShowDataFileNotFound take the arguments of the map's
// LayerFileNotFound and LayerDataFileNotFound events, so that a host answers
// those events with them.
#include "forms/Form.h"

#include "com/Object.h"
#include "vb/Array.h"

#include <QString>

#include <cstdint>
#include <memory>

class KVTlng;
class QWidget;

namespace ovnmdlg {

class CCommonMapDialogs : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB6557-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{3D26E218-9520-49A8-B450-AA2E943AF7C8}");
    // The type library OrvanaMapDialogs2.
    static constexpr com::Guid LIBID = com::guid("{1EDB654A-A04B-11D4-932B-00600895A623}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    CCommonMapDialogs();
    ~CCommonMapDialogs() override;

    QString RegistryKey() const { return registryKey_; }
    void setRegistryKey(const QString& key) { registryKey_ = key; }
    com::ObjectPtr CallBack() const { return callBack_.lock(); }
    void setCallBack(const com::ObjectPtr& callBack) { callBack_ = callBack; }
    std::shared_ptr<KVTlng> Language() const { return language_.lock(); }
    void setLanguage(const std::shared_ptr<KVTlng>& language);

    int32_t Show(const com::ObjectPtr& mObj, int32_t mFlags, const QString& mCaption = {},
                 int32_t mModal = forms::vbModal, QWidget* OwnerForm = nullptr);
    int32_t ShowDataProperties(const com::ObjectPtr& mObj, const QString& mCaption = {},
                               int32_t mModal = forms::vbModal, QWidget* OwnerForm = nullptr);
    // Index: the legend box shown first (a list position from 0).
    int32_t ShowLegends(const com::ObjectPtr& mObj, int32_t Index = 0, const QString& mCaption = {},
                        int32_t mModal = forms::vbModal, QWidget* OwnerForm = nullptr);
    // An object answering IDataProperties; IsDirty receives what the window
    // reports.
    int32_t ShowDataClassify(const com::ObjectPtr& mObj, double mMinValue, double mMaxValue, int32_t flags,
                             bool& IsDirty, const QString& mCaption = {}, int32_t mModal = forms::vbModal,
                             QWidget* OwnerForm = nullptr);
    int32_t ShowDataOptions(const com::ObjectPtr& mObj, const QString& mCaption = {}, int32_t mModal = forms::vbModal,
                            QWidget* OwnerForm = nullptr);
    int32_t ShowProperties(const com::ObjectPtr& mObj, const QString& mCaption = {}, int32_t mModal = forms::vbModal,
                           QWidget* OwnerForm = nullptr);
    int32_t ShowLabels(const com::ObjectPtr& mObj, const QString& mCaption = {}, int32_t mModal = forms::vbModal,
                       QWidget* OwnerForm = nullptr);
    int32_t ShowCoordinates(const com::ObjectPtr& mObj, const QString& mCaption = {},
                            int32_t mModal = forms::vbModal, QWidget* OwnerForm = nullptr);
    // An object answering ILayer. The aspect-ratio and format arguments are
    // taken and change nothing; the caption is not used.
    int32_t ShowGeoReference(const com::ObjectPtr& mObj, int32_t mKeepRatio = 2,
                             const QString& mFormat = QStringLiteral("0.0000"), const QString& mCaption = {},
                             QWidget* OwnerForm = nullptr);
    int32_t ShowCharacterSelection(QString& mFontName, int32_t& mCharacter, double& mRotation, bool& mChanged,
                                   const QString& mCaption = {}, QWidget* OwnerForm = nullptr);
    // The number of items chosen, whose indices in mSelection go into
    // mSelected (elements 1 to n); 0 when cancelled (mSelected unchanged).
    int32_t ShowListSelection(const vb::Array<QString>& mSelection, bool mMultiselect, int32_t mListIndex,
                              const QString& mCaption, bool mAskConfirmation, const QString& mConfirmationQuestion,
                              vb::Array<int32_t>& mSelected);
    // Files(1), when there is one, is the name the dialog starts from; on
    // True Files holds the chosen files from index 1 on. Several layer files
    // may always be chosen, one data file, whatever Multiselect says.
    bool ShowAddLayer(int32_t hWnd, bool Multiselect, vb::Array<QString>& Files);
    bool ShowAddData(int32_t hWnd, bool Multiselect, vb::Array<QString>& Files);
    // The box "Open layer" / "Open Data" naming the missing file; NewFileName
    // receives the file chosen with Browse (empty otherwise), CancelAll
    // whether the user gave up every missing file. Always False: the outcome
    // lies in the two arguments.
    bool ShowFileNotFound(const QString& FileName, QString& NewFileName, bool& CancelAll);
    bool ShowDataFileNotFound(const QString& FileName, QString& NewFileName, bool& CancelAll);

private:
    bool showMissingFile(int32_t style, const QString& firstText, const QString& caption, const QString& fileName,
                         QString& newFileName, bool& cancelAll);
    bool showOpenFiles(int32_t kind, bool multiselect, vb::Array<QString>& files);

    QString registryKey_;
    std::weak_ptr<com::Object> callBack_;
    std::weak_ptr<KVTlng> language_;
};

} // namespace ovnmdlg
