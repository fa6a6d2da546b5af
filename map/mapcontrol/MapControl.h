#pragma once
// MapControl: the map widget of the program's map windows. It owns one map
// document (CMap), draws it into an off-screen buffer through the drawing
// layer and shows that buffer; the mouse selects, zooms and pans by the
// current tool; a bounded history keeps the views shown.
//
// It offers what a map window asks of a map control: the language object,
// the background colour, a dialog object (layer and annotation settings,
// adding and removing layers, printing), the layers and legend boxes, the
// number of data sets, the extent shown, a window handle, the tool commands
// (0 select, 1 zoom in, 2 zoom out, 3 whole map, 4 pan, 5 next view,
// 6 previous view), loading, saving and exporting the document as a bitmap,
// redrawing, categorical thematic colouring of a vector layer by identifier
// and value, zooming to an extent and the about box; and its events: a
// selected object, an object text, the cursor position, the extent changed
// and a double click.
//
// Mouse semantics: select clicks select the uppermost object of a
// selectable layer; zoom in halves the view around a click or shows a
// dragged rectangle; zoom out doubles the view around a click; pan drags
// the view or recentres it on a click. Every completed change of the view
// enters the history (at most kHistorySize views, each as it was asked for,
// shown again at the control's size of the moment) and raises
// ExtentChanged.
#include "map/document/Map.h"
#include "vb/Event.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class KVTlng;

namespace gdi {
class BufferDC;
}

namespace ovnmdlg {
class CCommonMapDialogs;
}

namespace mapcontrol {

class MapControl;

// The tool commands of MapCommand.
enum MapCommandCode : int16_t {
    mcSelect = 0,
    mcZoomIn = 1,
    mcZoomOut = 2,
    mcZoomFull = 3,
    mcPan = 4,
    mcNextView = 5,
    mcPreviousView = 6,
};

// The control's dialog object. The settings dialogs are those of the map
// dialogs library, opened through its façade over the control, with the
// control's language and its map document as the call-back: Cancel returns
// the map to where it was, OK and Apply redraw it.
class MapDialogs {
public:
    explicit MapDialogs(MapControl& control);
    ~MapDialogs();
    // Asks which layer to remove (by its number or name) and removes it.
    void RemoveLayer();
    // The annotation settings: the map's legend boxes (info, title and
    // legend), modally; `text`, when not blank, is the window's caption.
    void AnnotationSettings(const QString& text = {}, const QVariant& option = {});
    // The map settings: the map and its layers in a tree, with the layer
    // chosen there edited on four pages, modally; `text`, when not blank,
    // is the window's caption. The window opens on the map item; `index`
    // and `page` are taken and change nothing.
    void LayerSettings(int32_t index = 1, const QString& text = {}, int32_t page = 1, const QVariant& option = {});
    // The open dialog (with multiple choice when `multiple`); every chosen
    // file becomes a layer; the files that give none are named in one message.
    void AddLayers(int32_t hWnd, bool multiple);
    // Prints the view on the current printer.
    void Print();

private:
    // The façade, made on first use, given the control's language and map.
    ovnmdlg::CCommonMapDialogs& facade();

    MapControl& control_;
    std::shared_ptr<ovnmdlg::CCommonMapDialogs> facade_;
};

class MapControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHistorySize = 32;

    explicit MapControl(QWidget* parent = nullptr);
    ~MapControl() override;

    // ---- the members a map window uses
    void setLanguage(std::shared_ptr<KVTlng> language);
    std::shared_ptr<KVTlng> Language() const { return language_; }
    // 0x00BBGGRR: the widget's background, under the layers.
    void setBackColor(int32_t colour);
    int32_t BackColor() const;
    MapDialogs& Dialog() { return dialogs_; }
    std::shared_ptr<CLayers> Layers() const { return map_->Layers(); }
    std::shared_ptr<CLegends> Legends() const { return map_->Legends(); }
    // The number of data sets of the document (thematic data bound to layers).
    int32_t DataSetCount() const;
    // The extent shown (a copy).
    std::shared_ptr<CExtent> Extent() const;
    // A handle that names this control for its dialogs.
    int32_t hWnd() const;
    // The tool and view commands (MapCommandCode); other codes do nothing.
    void MapCommand(int16_t code);
    int16_t Tool() const { return tool_; }
    // Loads a map document (its layers replace the ones shown) and shows its
    // stored view; `path` receives the name as opened. The document is read
    // first: when it cannot be read (the file is missing, has no "[Map]",
    // or gives neither a layer nor a layer section kept for a missing
    // file) the map shown stays as it was, and the answer is false.
    bool LoadMap(QString& path, int32_t options = 0, bool redraw = true);
    // Closes the document shown: its layers and data sets go, and with them
    // the files they made in the temporary folder (a grid's binary copy),
    // and the sections it kept of layers that could not be made.
    void CloseDocument();
    // Saves the document with the extent the window shows; false on failure,
    // and SaveError() then tells why.
    bool SaveMap(const QString& path);
    // What SaveMap would store in that file, the view left out (the extent
    // shown changes with every zoom, pan and size of the window): two texts
    // alike mean that nothing a save keeps has changed between them.
    // Raises the writer's errors.
    QByteArray StoredText(const QString& path) const;
    // Why the last SaveMap failed, as the system put it ("" after one that
    // succeeded).
    QString SaveError() const { return saveError_; }
    // Writes the picture shown as a BMP file; false when it cannot be written.
    bool SaveBitmap(const QString& path, int32_t options = 0);
    // Draws the document anew.
    void Redraw(int32_t options = 0);
    // Colours the vector layer whose file name holds `layerFile` (compared
    // without case) by class: vector ids[i] gets values[i]; a value equal to
    // classValues[k] is drawn in classColours[k] and listed in the legend
    // as classLabels[k]. Values that fall into the layer's no-data range
    // keep the range set on it earlier. The layer's position (1..count), 0
    // when no vector layer answers; a file the map holds no layer of is not
    // loaded (0), and the layer coloured is the map's own, wherever the
    // file named lies.
    int32_t SetThematicValues(QString& layerFile, const std::vector<QString>& ids, const std::vector<double>& values,
                              const std::vector<double>& classValues, const std::vector<QString>& classLabels,
                              const std::vector<int32_t>& classColours);
    // The values handed over are taken up: every vector is drawn in its
    // class again at the next paint.
    void ThematicChanged();
    void ZoomToExtent(double xMin, double yMin, double xMax, double yMax);
    void AboutBox();

    // ---- events
    // A select click hit an object: layer name, layer position, the object's
    // text (its name), its identifier and the map point clicked.
    vb::Event<const QString& /*LayerName*/, int32_t /*LayerIndex*/, const QString& /*ObjectText*/,
              const QString& /*ObjectID*/, double /*X*/, double /*Y*/>
        SelectedObject;
    // The text of the object a select click hit, before SelectedObject.
    vb::Event<const QString& /*Text*/, int32_t /*LayerIndex*/> ObjectText;
    // The pointer moved: buttons (1 left, 2 right, 4 middle), shift keys and
    // the map point.
    vb::Event<int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/> CursorMoved;
    // The view changed (the new extent shown).
    vb::Event<const std::shared_ptr<CExtent>& /*Extent*/> ExtentChanged;
    vb::Event<> DblClick;

    // ---- beyond the members above
    const std::shared_ptr<CMap>& Map() const { return map_; }
    // The picture last drawn (the widget's size).
    const QImage& image() const;
    // The picture of the document as it stands now: drawn anew first when
    // something changed since it was last drawn (a box hidden, a new view)
    // and the widget has not painted since.
    const QImage& currentImage();
    // A map point of a widget pixel, and back.
    TPointDouble toMap(QPoint pixel) const;
    QPoint toPixel(double x, double y) const;
    // The history of views holds the view shown alone: a window that sets
    // its opening view in steps (the document's, then its own) starts its
    // history there.
    void restartHistory();
    // The history of views and the position in it (tests).
    const std::vector<TRectDouble>& history() const { return history_; }
    int historyPosition() const { return historyAt_; }
    // Draws the document's visible boxes of text (legend, title, info; see
    // MapBoxes.h) over the picture.
    void DrawAnnotations();
    // Translated through the language object, when there is one.
    QString tr(const QString& text) const;
    // What a file dialog of the control or its host is for: a picture or
    // page written (printing to PDF, the bitmap export), layers added (this
    // control's dialog and the map settings' share the folder), or map
    // documents opened and saved.
    enum class FileUse { Output, Layers, Maps };
    // The folder a file dialog proposes for that use (forms::proposedFolder):
    // the folder of the file last chosen for it while that folder exists,
    // else the user's documents folder, else the home folder.
    QString FolderProposal(FileUse use) const;
    // Remembers the folder of a file chosen for that use.
    void RememberFolder(FileUse use, const QString& chosenFile);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setView(const TRectDouble& view, bool remember);
    void applyView();
    void drawNow();
    void clickAt(QPoint at, Qt::KeyboardModifiers modifiers);
    void finishDrag(QPoint from, QPoint to);
    void zoomAround(TPointDouble centre, double factor);

    // After the settings dialogs: redraws the map when it asks for it.
    void followSettings();
    // The map shown no longer calls on the control (it goes, or another
    // takes its place).
    void unfollowSettings();
    // Reads the document into the map: whether it gave the map something
    // to show or to keep.
    static bool documentRead(CMap& map, const QString& path);
    // The map read takes the place of the one shown (closed already).
    void adopt(std::shared_ptr<CMap> map);
    // The settings of the boxes of text, as one text to compare.
    QString boxesSettings() const;

    std::shared_ptr<CMap> map_;
    std::vector<std::size_t> settingsLinks_;
    std::unique_ptr<gdi::BufferDC> buffer_;
    std::shared_ptr<KVTlng> language_;
    MapDialogs dialogs_{*this};
    int16_t tool_ = mcSelect;
    int32_t backColour_ = 0xFFFFFF;
    TRectDouble view_{};
    bool haveView_ = false;
    bool stale_ = true;
    std::vector<TRectDouble> history_;
    int historyAt_ = -1;
    QString lastFolders_[2];
    QString drawnBoxes_; // the boxes' settings when they were last drawn
    QString saveError_;
    std::optional<QPoint> pressAt_;
    QPoint dragTo_;
    Qt::MouseButton pressButton_ = Qt::NoButton;
};

// The class limits that give every class value a class of its own: halfway
// between neighbouring values (half a unit beyond the outer ones, or half
// the nearest gap when that is smaller). The values must ascend.
std::vector<double> categoricalLimits(const std::vector<double>& ascendingValues);

} // namespace mapcontrol
