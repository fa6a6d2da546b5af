#pragma once
// The shared handlers: how the library answers what a property page asks of
// its host (a TrueType symbol, another data file, the classification,
// shading, isoline, data options and colour scheme windows, a layer's
// extent). Each opens its window anew, hands it the object to edit, reads
// back what the user did and unloads the window; the dialog façade calls
// some of them directly.
//
// The windows of the data settings handlers are always modal and without an
// owner: their caption, show mode and owner arguments are taken and not
// used.
#include "forms/Form.h"

#include <QString>

#include <cstdint>
#include <memory>

class IDataIsoline;
class IDataProperties;
class IDataSet;
class IDataShade;
class ILayer;
class KVTlng;
class QWidget;

namespace tools {
class ovnFileMan;
}

namespace ovnmdlg {

// The file tools the handlers ask whether a file exists; made on first use
// and kept while the library is loaded.
tools::ovnFileMan& FileTools();

// The character chooser on the symbol's font, character and rotation
// (degrees, taken rounded half to even to whole degrees). When the user
// chose another font (letter case counts), character or rotation, the
// three arguments take the chosen values and `changed` becomes True; it is
// never set to False. An untouched window (or Cancel) changes nothing,
// also for a rotation with a fraction. False when something failed (the
// window is unloaded all the same); the error goes no further.
bool EditTrueTypeCharacter(QString& fontName, int32_t& character, double& rotation, bool& changed,
                           const std::shared_ptr<KVTlng>& language, const QString& caption = {},
                           QWidget* owner = nullptr);

// The data file dialog for another data file: `cancel` becomes True, and
// False only when a file was chosen and exists; a chosen file that does not
// exist (any more) still replaces `fileName`.
void BrowseDataFile(QWidget* owner, const std::shared_ptr<KVTlng>& language, QString& fileName, bool& cancel);

// The classification window on the settings (taken as the classification
// settings class; another class reaches the window as no settings), with the
// data's range and flags. No settings: a beep and False, nothing shown.
// Otherwise every step is tried in turn and a failing one is passed over;
// `dirty` and the result are what the window reports as IsDirty.
bool EditDataClassify(const std::shared_ptr<IDataProperties>& settings, double minValue, double maxValue,
                      int32_t flags, bool& dirty, const std::shared_ptr<KVTlng>& language, const QString& caption = {},
                      int32_t showMode = forms::vbModal, QWidget* owner = nullptr);
// The shading, isoline and data options windows, likewise.
bool EditDataShade(const std::shared_ptr<IDataShade>& settings, bool& dirty, const std::shared_ptr<KVTlng>& language,
                   const QString& caption = {}, int32_t showMode = forms::vbModal, QWidget* owner = nullptr);
bool EditDataIsoline(const std::shared_ptr<IDataIsoline>& settings, bool& dirty,
                     const std::shared_ptr<KVTlng>& language, const QString& caption = {},
                     int32_t showMode = forms::vbModal, QWidget* owner = nullptr);
bool EditDataOptions(const std::shared_ptr<IDataProperties>& settings, bool& dirty,
                     const std::shared_ptr<KVTlng>& language, const QString& caption = {},
                     int32_t showMode = forms::vbModal, QWidget* owner = nullptr);

// Tells the user, in a box "Data Style", that data styles are not offered;
// nothing else happens.
void EditDataStyle(const std::shared_ptr<IDataSet>& dataSet);

// The colour scheme window, modal over the owner. True unless something
// failed (OK and Cancel alike); the error goes no further.
bool EditColorSchemes(const std::shared_ptr<KVTlng>& language, QWidget* owner = nullptr);

// The georeference window on the layer's own full extent, each side read
// from the extent the layer hands out at that moment; unless the user
// cancelled, the four sides are written back the same way. True unless
// something failed (a layer without an extent, an extent without width or
// height); the error goes no further. The aspect-ratio and format
// arguments are taken and not used.
bool EditLayerExtent(const std::shared_ptr<ILayer>& layer, int32_t keepRatio, const QString& format,
                     const std::shared_ptr<KVTlng>& language, QWidget* owner = nullptr);

} // namespace ovnmdlg
