#pragma once
// The open-file dialogs of the library: layer files (several at once) and
// data files, each opening in the folder and with the filter it was left
// with last time, and refusing a file whose extension the chosen filter does
// not offer. What is remembered lives as long as the library is loaded and
// is never saved.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class KVTlng;
class QWidget;

namespace ovnmdlg {

// What a dialog opens: layer files or data files.
enum FileKind : int32_t { LayerFiles = 0, DataFiles = 1 };

// What the dialogs remember between calls. A filter index 0 stands for the
// first-use filter (data 5 "All Files", layers 1 "Vector"), which the first
// call takes. A dialog opens in its remembered folder while that exists,
// else in the user's documents folder (forms::proposedFolder), never in the
// process's current folder, which is the program's own. The map control's
// add-layer dialog shares the layer folder.
struct FileDialogMemoryRecord {
    QString DataFolder;
    int32_t DataFilterIndex = 0;
    QString LayerFolder;
    int32_t LayerFilterIndex = 0;
};
FileDialogMemoryRecord& FileDialogMemory();
// Back to the state of a freshly loaded library (tests).
void resetFileDialogMemory();

// The dialog's filter in the old form ("Description|patterns|..."), its
// title (before translation) and the extension check: the message that
// refuses the file, or an empty text when the file is accepted. Data files
// must end in a data extension; a single layer file must end in one of the
// extensions of the filter chosen (1 vector, 2 image, 3 grid, 4 list; any
// other index is not checked). Extensions are compared without regard to
// letter case.
QString fileFilter(FileKind kind);
QString fileDialogTitle(FileKind kind);
QString extensionRefusal(FileKind kind, int32_t filterIndex, const QString& file);

// SelectFiles: shows the dialog of the kind, starting from files[0] when
// there is one, and on OK puts the chosen files (full paths) into `files`
// and returns true. Cancel leaves `files` and what is remembered unchanged
// and returns false. A refused extension is told in a box "File format not
// supported" and gives false, with folder and filter remembered all the
// same. The folder remembered is the chosen file's; the process's current
// folder is never changed. Errors give false. The window and multiselect
// arguments are kept for the callers; the kind decides.
bool SelectFiles(QWidget* owner, FileKind kind, bool multiselect, const std::shared_ptr<KVTlng>& language,
                 QStringList& files);

// Why a file named as a map layer gave none, as the Dutch text:
// "bestand niet gevonden" (file not found) when nothing at all is there by
// that name, else "bestand niet leesbaar" (file cannot be read: damaged, of
// no layer kind, not to be read, a folder of that name, or in a folder that
// may not be searched).
QString layerFileReason(const QString& file);

// Tells the files chosen as map layers that gave no layer, in one message
// of the host's language (`translate` takes the Dutch text): each file on a
// line of its own with its reason (layerFileReason). The map control's
// "Kaartlaag toevoegen" and the map settings' add button tell it alike.
// Nothing is shown for an empty list.
void tellLayerFilesNotAdded(const QStringList& files, const std::function<QString(const QString&)>& translate);

} // namespace ovnmdlg
