#pragma once
// A layer of a map document read whose file could not be made into a
// layer: missing, or there but not readable (damaged, or of a kind the
// library cannot read), or never named (a section without its "Path=").
// It keeps its section of the document, with the sub-sections, as they
// were read, so that a save writes them back and the layer returns with all
// its settings once its file does.
//
// It stands in the layer collection where its section stood, so it is
// listed, moved, removed and saved as any layer, and keeps its place when
// others move. It is of no kind (LayerType mplLTNone: a host that sees
// only the contracts knows it by that), draws nothing, is never in view,
// has no extent (the extents of the map and of the collection pass it
// over), and is neither visible, selectable nor in the legend; it takes
// none of these settings, which its section keeps as read. Adding its file
// to the collection again brings the layer back in its place, with the
// settings of the section (CLayers::Add).
#include "map/document/LayerBase.h"

#include <QString>
#include <QStringList>

#include <memory>

class UnavailableLayer : public LayerBase, public std::enable_shared_from_this<UnavailableLayer> {
public:
    std::vector<com::Guid> interfaceIds() const override { return ILayer::ids(); }

    // file: the layer file the section names (resolved against folder, the
    // folder of the document it was read from), empty when it names none;
    // name: the section's name, or the file's when it has none; lines: the
    // section, header included.
    UnavailableLayer(const QString& file, const QString& name, bool fileExists, const QStringList& lines,
                     const QString& folder);

    QString File() const { return Filename_; }
    // There, but not readable as a layer.
    bool FileExists() const { return FileExists_; }
    // What the layer told of its file as it was refused ("The file ends
    // early: ..."), and the file that was about (the layer's own, or one
    // beside it); both empty when it told nothing.
    QString Reason() const { return Reason_; }
    QString ReasonFile() const { return ReasonFile_; }
    void setReason(const QString& reason, const QString& file);
    // The section and its sub-sections, headers included, as read.
    const QStringList& Lines() const { return Lines_; }
    void appendLines(const QStringList& lines) { Lines_ << lines; }
    QString Folder() const { return Folder_; }

protected:
    void ILayer_setVisible(bool) override {}
    void ILayer_setInLegend(bool) override {}
    void ILayer_setSelectable(bool) override {}
    void ILayer_setFullExtent(const std::shared_ptr<IExtent>&) override {}
    int32_t ILayer_LayerType() override { return mplLTNone; }
    com::ObjectPtr ILayer_Item() override;
    bool ILayer_InView(TRectDouble&) override { return false; }
    bool ILayer_Draw(TDevice&, bool, bool) override { return true; }
    bool ILayer_Store() override { return true; }
    bool ILayer_Restore() override { return true; }
    bool ILayer_RemoveStore() override { return true; }
    bool ILayer_SaveDefaults() override { return true; }

private:
    bool FileExists_ = false;
    QString Reason_, ReasonFile_;
    QStringList Lines_;
    QString Folder_;
};

namespace ovnMap {
// Whether the layer is one whose file could not be read (an
// UnavailableLayer): the layer of no kind, as every layer the library makes
// has its kind. The one test of it, for the library and for those that see
// layers through the contracts alone (the dialogs, which do not link the
// library), so it asks the contract.
inline bool isUnavailable(ILayer* layer) { return layer && layer->LayerType() == mplLTNone; }
} // namespace ovnMap
