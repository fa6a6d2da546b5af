#include "map/mapcontrol/MapControl.h"

#include "map/mapcontrol/MapBoxes.h"

#include "map/dialogs/FileDialogs.h"
#include "map/document/MapLib.h"
#include "map/mapfile/LoadData.h"
#include "map/mapfile/MapIO.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "map/vector/VectorLayer.h"
#include "map/vector/VectorData.h"

#include "forms/CommonDialogs.h"
#include "forms/Events.h"
#include "forms/Prompts.h"
#include "gdi/BufferDC.h"
#include "gdi/Gdi.h"
#include "language/KVTlng.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace mapcontrol {

namespace {

// A drag shorter than this (pixels) counts as a click.
constexpr int kClickSlop = 4;

bool validRect(const TRectDouble& r)
{
    return std::isfinite(r.xMin) && std::isfinite(r.xMax) && std::isfinite(r.yMin) && std::isfinite(r.yMax)
           && r.xMax > r.xMin && r.yMax > r.yMin;
}

TRectDouble rectOf(const CExtent& e) { return {e.xMin(), e.yMin(), e.xMax(), e.yMax()}; }

int16_t buttonsOf(Qt::MouseButtons b)
{
    return int16_t((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0));
}

int16_t shiftOf(Qt::KeyboardModifiers m)
{
    return int16_t((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0));
}

// The no-data range a layer's thematic data had, to carry over to new data.
struct NoDataRange {
    bool Enabled = false, Transparent = false, InLegend = false;
    double Min = 0, Max = 0;
    int32_t Color = 0;
};

std::optional<NoDataRange> noDataOf(ILayer& layer)
{
    auto* vector = dynamic_cast<CVectorLayer*>(&layer);
    if (!vector || !vector->Data() || !vector->Data()->Properties()) return std::nullopt;
    const auto v = vector->Data()->Properties()->NoDataValue();
    if (!v || !v->Enabled()) return std::nullopt;
    return NoDataRange{v->Enabled(), v->Transparent(), v->InLegend(), v->Min(), v->Max(), v->Color()};
}

void putNoData(ILayer& layer, const NoDataRange& range)
{
    auto* vector = dynamic_cast<CVectorLayer*>(&layer);
    if (!vector || !vector->Data() || !vector->Data()->Properties()) return;
    const auto v = vector->Data()->Properties()->NoDataValue();
    v->setMin(range.Min);
    v->setMax(range.Max);
    v->setColor(range.Color);
    v->setTransparent(range.Transparent);
    v->setInLegend(range.InLegend);
    v->setEnabled(range.Enabled);
}

} // namespace

std::vector<double> categoricalLimits(const std::vector<double>& v)
{
    std::vector<double> limits;
    if (v.empty()) return limits;
    auto margin = [&](size_t a, size_t b) { return std::min(0.5, std::abs(v[b] - v[a]) / 2); };
    limits.push_back(v.front() - (v.size() > 1 ? margin(0, 1) : 0.5));
    for (size_t i = 1; i < v.size(); ++i) limits.push_back((v[i - 1] + v[i]) / 2);
    limits.push_back(v.back() + (v.size() > 1 ? margin(v.size() - 2, v.size() - 1) : 0.5));
    return limits;
}

MapControl::MapControl(QWidget* parent)
    : QWidget(parent), map_(std::make_shared<CMap>()), buffer_(std::make_unique<gdi::BufferDC>(QSize(1, 1), map_->BackColor()))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    map_->Display()->setAspect(1);
    followSettings();
}

void MapControl::followSettings()
{
    // The settings dialogs write into the map as the user edits; OK and
    // Apply ask for a redraw when something changed, Cancel has returned
    // the map to its snapshot.
    // The annotation settings do not count a box shown or hidden as a
    // change: a box drawn otherwise than it is now set redraws too.
    const auto redrawWhenAsked = [this](bool& mapNeedsRedraw) {
        if (mapNeedsRedraw || boxesSettings() != drawnBoxes_) Redraw();
    };
    settingsLinks_ = {map_->MapSettingsApply.connect(redrawWhenAsked), map_->MapSettingsOK.connect(redrawWhenAsked),
                      map_->MapSettingsCancel.connect([this] { Redraw(); })};
}

void MapControl::unfollowSettings()
{
    map_->MapSettingsApply.disconnect(settingsLinks_.at(0));
    map_->MapSettingsOK.disconnect(settingsLinks_.at(1));
    map_->MapSettingsCancel.disconnect(settingsLinks_.at(2));
    // The document's display must not keep the buffer's device context.
    map_->Display()->sethDC(0);
}

MapControl::~MapControl() { unfollowSettings(); }

void MapControl::setLanguage(std::shared_ptr<KVTlng> language)
{
    language_ = std::move(language);
    // What the map library tells itself (a layer file that ends early) in
    // the control's language too.
    ovnMap::setTextTranslator([held = std::weak_ptr<KVTlng>(language_)](const QString& text) {
        const auto l = held.lock();
        return l ? l->TranslateStr(text) : text;
    });
}

QString MapControl::tr(const QString& text) const { return language_ ? language_->TranslateStr(text) : text; }

namespace {

// The slot of a use's folder among the control's own.
int folderSlot(MapControl::FileUse use) { return use == MapControl::FileUse::Output ? 0 : 1; }

} // namespace

QString MapControl::FolderProposal(FileUse use) const
{
    // Layers come from the folder that either add-layer dialog, this one or
    // the map settings', used last.
    return forms::proposedFolder(use == FileUse::Layers ? ovnmdlg::FileDialogMemory().LayerFolder
                                                        : lastFolders_[folderSlot(use)]);
}

void MapControl::RememberFolder(FileUse use, const QString& chosenFile)
{
    if (chosenFile.isEmpty()) return;
    QString& last = use == FileUse::Layers ? ovnmdlg::FileDialogMemory().LayerFolder : lastFolders_[folderSlot(use)];
    last = QFileInfo(chosenFile).absolutePath();
}

void MapControl::setBackColor(int32_t colour)
{
    backColour_ = colour & 0xFFFFFF;
    map_->setBackColor(colour);
    stale_ = true;
    update();
}

int32_t MapControl::BackColor() const { return backColour_; }

int32_t MapControl::DataSetCount() const { return map_->DataSets() ? map_->DataSets()->Count() : 0; }

std::shared_ptr<CExtent> MapControl::Extent() const
{
    auto e = std::make_shared<CExtent>();
    const auto z = map_->Display()->ZoomExtent();
    e->setxMin(z->xMin());
    e->setyMin(z->yMin());
    e->setxMax(z->xMax());
    e->setyMax(z->yMax());
    return e;
}

int32_t MapControl::hWnd() const { return int32_t(reinterpret_cast<quintptr>(this) & 0x7FFFFFFF); }

const QImage& MapControl::image() const { return buffer_->image(); }

const QImage& MapControl::currentImage()
{
    if (stale_ || buffer_->size() != QSize(std::max(1, width()), std::max(1, height()))) drawNow();
    return buffer_->image();
}

void MapControl::MapCommand(int16_t code)
{
    switch (code) {
    case mcSelect:
        // A new selection round: the highlights of the last one go.
        if (map_->Selections() && map_->Selections()->Count() > 0) {
            if (stale_) map_->Selections()->Clear(); // nothing of it is on the picture
            else map_->ClearSelection();
            update();
        }
        tool_ = code;
        break;
    case mcZoomIn:
    case mcZoomOut:
    case mcPan: tool_ = code; break;
    case mcZoomFull: {
        const auto full = map_->FullExtent();
        if (full && validRect(rectOf(*full))) setView(rectOf(*full), true);
        break;
    }
    case mcNextView:
        if (historyAt_ + 1 < int(history_.size())) {
            ++historyAt_;
            setView(history_[size_t(historyAt_)], false);
        }
        break;
    case mcPreviousView:
        if (historyAt_ > 0) {
            --historyAt_;
            setView(history_[size_t(historyAt_)], false);
        }
        break;
    default: break;
    }
    setCursor(tool_ == mcPan ? Qt::OpenHandCursor : tool_ == mcSelect ? Qt::ArrowCursor : Qt::CrossCursor);
}

void MapControl::restartHistory()
{
    history_.clear();
    historyAt_ = -1;
    if (!haveView_) return;
    history_.push_back(view_);
    historyAt_ = 0;
}

void MapControl::CloseDocument()
{
    map_->ClearSelection();
    while (map_->Layers()->Count() > 0) map_->Layers()->Remove(map_->Layers()->Count());
    map_->ClearUnavailableLayers();
    for (int32_t i = map_->DataSets()->Count(); i >= 1; --i) map_->DataSets()->Remove(i);
    stale_ = true;
    update();
}

bool MapControl::LoadMap(QString& path, int32_t options, bool redraw)
{
    (void)options;
    // The document is read into a map of its own: the one shown goes only
    // once the new one has been read, so that a file that cannot be read
    // (missing, no "[Map]", or nothing in it that gives a layer) leaves the
    // map shown as it was.
    auto next = std::make_shared<CMap>();
    next->Display()->setAspect(map_->Display()->Aspect());
    next->setBackColor(map_->BackColor());
    next->setIgnoreDataThematic(map_->IgnoreDataThematic());
    if (!documentRead(*next, path)) return false;
    CloseDocument();
    adopt(std::move(next));
    history_.clear();
    historyAt_ = -1;
    TRectDouble view = map_->ZoomExtent() ? rectOf(*map_->ZoomExtent()) : TRectDouble{};
    if (!validRect(view) && map_->FullExtent()) view = rectOf(*map_->FullExtent());
    if (validRect(view)) setView(view, true);
    stale_ = true;
    if (redraw) Redraw();
    return true;
}

bool MapControl::documentRead(CMap& map, const QString& path)
{
    // A document whose every layer file is missing is read: its layers are
    // kept, unavailable, in the collection. So is a document as the writer
    // writes a map without layers (all removed, then saved): it opens empty.
    return map.LoadMap(path) != 0 || IsEmptyMapDocument(path);
}

void MapControl::adopt(std::shared_ptr<CMap> map)
{
    unfollowSettings();
    map_ = std::move(map);
    followSettings();
}

bool MapControl::SaveMap(const QString& path)
{
    // The extent of the window's present size, also when it was resized
    // since it was last drawn.
    applyView();
    saveError_.clear();
    try {
        if (map_->SaveMap(path)) return true;
    } catch (const vb::Error& e) {
        // The writer's description: its own title and step, then, after a
        // line break, what the system said.
        const QString d = e.description();
        const qsizetype br = d.indexOf(QLatin1Char('\n'));
        saveError_ = (br >= 0 ? d.mid(br + 1) : d).trimmed();
    }
    if (saveError_.isEmpty()) saveError_ = tr(QStringLiteral("onbekende fout"));
    return false;
}

QByteArray MapControl::StoredText(const QString& path) const
{
    QByteArray text = MapDocumentBytes(*map_, path);
    // The view: the "[Map]" section's ZoomExtent line.
    const QByteArray key("\nZoomExtent=");
    if (const qsizetype at = text.indexOf(key); at >= 0) {
        const qsizetype end = text.indexOf('\n', at + 1);
        text.remove(at + 1, (end < 0 ? text.size() : end) - at);
    }
    return text;
}

bool MapControl::SaveBitmap(const QString& path, int32_t options)
{
    (void)options;
    if (stale_) drawNow();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, "BMP");
    if (!writer.write(buffer_->image().convertToFormat(QImage::Format_RGB888))) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void MapControl::Redraw(int32_t options)
{
    (void)options;
    drawNow();
    update();
}

int32_t MapControl::SetThematicValues(QString& layerFile, const std::vector<QString>& ids, const std::vector<double>& values,
                                      const std::vector<double>& classValues, const std::vector<QString>& classLabels,
                                      const std::vector<int32_t>& classColours)
{
    // The classes in ascending order of their values, each its own class.
    std::vector<size_t> order(classValues.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return classValues[a] < classValues[b]; });
    ThematicValues t;
    t.VectorIDs = ids;
    t.VectorData = values;
    t.VectorData.resize(ids.size(), 0.0);
    std::vector<double> sorted;
    for (size_t i : order) {
        sorted.push_back(classValues[i]);
        t.Labels.push_back(i < classLabels.size() ? classLabels[i] : QString());
        t.Colors.push_back(i < classColours.size() ? classColours[i] : 0);
    }
    t.Limits = categoricalLimits(sorted);
    if (t.Limits.empty()) return 0;

    // Only a layer the map holds is coloured: one the user removed is not
    // loaded again from its file, and a file of the same name elsewhere
    // (the layer of another copy of the document) is not added beside it.
    // The no-data range of its present data is kept.
    std::optional<NoDataRange> noData;
    QString heldFile;
    const auto layers = map_->Layers();
    const QString wanted = QFileInfo(layerFile).fileName();
    for (int32_t i = 1; i <= layers->Count() && heldFile.isEmpty(); ++i) {
        const auto layer = layers->Item(i);
        if (QFileInfo(layer->File()).fileName().compare(wanted, Qt::CaseInsensitive) != 0) continue;
        heldFile = layer->File();
        noData = noDataOf(*layer);
    }
    if (heldFile.isEmpty()) return 0;
    int32_t index = 0;
    try {
        index = LoadDataByValue(*map_, heldFile, t);
    } catch (const vb::Error&) {
        index = 0;
    }
    if (index >= 1 && index <= layers->Count() && noData) putNoData(*layers->Item(index), *noData);
    stale_ = true;
    return index;
}

void MapControl::ThematicChanged()
{
    const auto layers = map_->Layers();
    for (int32_t i = 1; i <= layers->Count(); ++i)
        if (auto* t = dynamic_cast<ThematicLayer*>(layers->Item(i).get())) t->ClearDataClassified();
    stale_ = true;
    update();
}

void MapControl::ZoomToExtent(double xMin, double yMin, double xMax, double yMax)
{
    const TRectDouble r{std::min(xMin, xMax), std::min(yMin, yMax), std::max(xMin, xMax), std::max(yMin, yMax)};
    if (validRect(r)) setView(r, true);
}

void MapControl::AboutBox()
{
    forms::MsgBox(tr(QStringLiteral("Kaartvenster")) + QStringLiteral("\n") + ovnMap::Title(), forms::vbInformation,
                  tr(QStringLiteral("Over de kaart")));
}

TPointDouble MapControl::toMap(QPoint pixel) const
{
    const auto d = map_->Display();
    try {
        // The middle of the pixel.
        const double x0 = d->PixeltoX(pixel.x()), x1 = d->PixeltoX(pixel.x() + 1);
        const double y0 = d->PixeltoY(pixel.y()), y1 = d->PixeltoY(pixel.y() + 1);
        return {(x0 + x1) / 2, (y0 + y1) / 2};
    } catch (const vb::Error&) {
        return {0, 0};
    }
}

QPoint MapControl::toPixel(double x, double y) const
{
    try {
        return {map_->Display()->XToPixel(x), map_->Display()->YToPixel(y)};
    } catch (const vb::Error&) {
        return {0, 0};
    }
}

void MapControl::setView(const TRectDouble& view, bool remember)
{
    view_ = view;
    haveView_ = true;
    applyView();
    if (remember) {
        // The view asked for, not the extent it gives at the control's
        // present size: a view set before the window is laid out (the
        // control a few pixels wide) gave an extent thousands of times the
        // map's, and going back to it showed the map as a speck. Shown
        // again, the view fills the control at whatever size it has then.
        history_.resize(size_t(historyAt_ + 1));
        history_.push_back(view);
        if (int(history_.size()) > kHistorySize) history_.erase(history_.begin());
        historyAt_ = int(history_.size()) - 1;
    }
    stale_ = true;
    update();
    ExtentChanged(Extent());
}

void MapControl::applyView()
{
    // A new buffer is blank: the picture must be drawn again.
    if (buffer_->resize(QSize(std::max(1, width()), std::max(1, height())))) stale_ = true;
    map_->Display()->sethDC(buffer_->hdc());
    if (!haveView_) return;
    try {
        if (!map_->Display()->SetDisplay(view_.xMin, view_.yMin, view_.xMax, view_.yMax, 0, 0, std::max(2, width()),
                                         std::max(2, height())))
            return;
    } catch (const vb::Error&) {
        return;
    }
    // The document keeps the extent shown, which a new size of the window
    // changes as well as a new view: it is saved with the document.
    if (const auto z = map_->ZoomExtent()) {
        const auto shown = map_->Display()->ZoomExtent();
        z->setxMin(shown->xMin());
        z->setyMin(shown->yMin());
        z->setxMax(shown->xMax());
        z->setyMax(shown->yMax());
    }
}

void MapControl::drawNow()
{
    applyView();
    if (buffer_->size() != QSize(std::max(1, width()), std::max(1, height()))) applyView();
    // The control's background; the layers draw over it.
    const QColor back = gdi::toQColor(backColour_);
    const_cast<QImage&>(buffer_->image()).fill(back);
    stale_ = false;
    if (!haveView_ || map_->Layers()->Count() == 0) return;
    map_->DrawMap();
    DrawAnnotations();
    // The highlights of the selection stay on the new picture.
    if (map_->Selections() && map_->Selections()->Count() > 0) map_->SelectionInvert();
}

void MapControl::DrawAnnotations()
{
    const QSize size = buffer_->size();
    DrawMapBoxes(*map_, buffer_->hdc(), {0, 0, size.width(), size.height()});
    drawnBoxes_ = boxesSettings();
}

QString MapControl::boxesSettings() const
{
    QStringList values;
    const auto boxes = map_->Legends();
    for (int32_t i = 1; boxes && i <= boxes->Count(); ++i) {
        const auto b = boxes->Item(i);
        values << QString::number(b->Visible()) << b->Caption() << QString::number(b->Left()) << QString::number(b->Top())
               << QString::number(b->ForeColor()) << QString::number(b->BackColor()) << QString::number(b->BackStyle())
               << QString::number(b->BorderStyle());
        if (const auto f = b->Font())
            values << f->Name() << QString::number(f->Size()) << QString::number(f->Bold()) << QString::number(f->Italic())
                   << QString::number(f->Underline()) << QString::number(f->StrikeThru());
    }
    return values.join(QChar(0x1F));
}

void MapControl::zoomAround(TPointDouble c, double factor)
{
    const auto z = map_->Display()->ZoomExtent();
    const double w = (z->xMax() - z->xMin()) * factor / 2, h = (z->yMax() - z->yMin()) * factor / 2;
    setView({c.X - w, c.Y - h, c.X + w, c.Y + h}, true);
}

void MapControl::clickAt(QPoint at, Qt::KeyboardModifiers modifiers)
{
    const TPointDouble p = toMap(at);
    switch (tool_) {
    case mcSelect: {
        if (stale_) drawNow();
        int32_t layerIndex = 0;
        std::shared_ptr<CSelection> hit;
        try {
            hit = map_->SelectByPoint(p.X, p.Y, false, shiftOf(modifiers) & 1, layerIndex, true, true);
        } catch (const vb::Error&) {
            hit = nullptr;
        }
        update();
        if (!hit || layerIndex < 1) return;
        const QString layerName = map_->Layers()->Item(layerIndex)->Name();
        ObjectText(layerName + QStringLiteral(": ") + hit->VectorName(), layerIndex);
        SelectedObject(layerName, layerIndex, hit->VectorName(), hit->VectorID(), p.X, p.Y);
        break;
    }
    case mcZoomIn: zoomAround(p, 0.5); break;
    case mcZoomOut: zoomAround(p, 2.0); break;
    case mcPan: zoomAround(p, 1.0); break;
    default: break;
    }
}

void MapControl::finishDrag(QPoint from, QPoint to)
{
    const TPointDouble a = toMap(from), b = toMap(to);
    switch (tool_) {
    case mcZoomIn:
        setView({std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)}, true);
        break;
    case mcZoomOut: zoomAround({(a.X + b.X) / 2, (a.Y + b.Y) / 2}, 2.0); break;
    case mcPan: {
        const auto z = map_->Display()->ZoomExtent();
        const double dx = a.X - b.X, dy = a.Y - b.Y;
        setView({z->xMin() + dx, z->yMin() + dy, z->xMax() + dx, z->yMax() + dy}, true);
        break;
    }
    default: break;
    }
}

void MapControl::paintEvent(QPaintEvent*)
{
    forms::runGuarded(QStringLiteral("MapControl::Paint"), [&] {
        if (stale_ || buffer_->size() != QSize(std::max(1, width()), std::max(1, height()))) drawNow();
        QPainter painter(this);
        QPoint offset;
        if (pressAt_ && tool_ == mcPan) offset = dragTo_ - *pressAt_;
        if (!offset.isNull()) painter.fillRect(rect(), gdi::toQColor(backColour_));
        painter.drawImage(offset, buffer_->image());
        if (pressAt_ && (tool_ == mcZoomIn || tool_ == mcZoomOut)
            && (dragTo_ - *pressAt_).manhattanLength() > kClickSlop) {
            painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
            painter.drawRect(QRect(*pressAt_, dragTo_).normalized());
        }
    });
}

void MapControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    stale_ = true;
}

void MapControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    pressAt_ = event->position().toPoint();
    dragTo_ = *pressAt_;
    pressButton_ = event->button();
    if (tool_ == mcPan) setCursor(Qt::ClosedHandCursor);
}

void MapControl::mouseMoveEvent(QMouseEvent* event)
{
    forms::runGuarded(QStringLiteral("MapControl::MouseMove"), [&] {
        const QPoint at = event->position().toPoint();
        if (pressAt_) {
            dragTo_ = at;
            update();
        }
        const TPointDouble p = toMap(at);
        CursorMoved(buttonsOf(event->buttons()), shiftOf(event->modifiers()), float(p.X), float(p.Y));
    });
}

void MapControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressAt_ || event->button() != pressButton_) return;
    const QPoint from = *pressAt_, to = event->position().toPoint();
    pressAt_.reset();
    if (tool_ == mcPan) setCursor(Qt::OpenHandCursor);
    forms::runGuarded(QStringLiteral("MapControl::MouseUp"), [&] {
        if ((to - from).manhattanLength() <= kClickSlop) clickAt(to, event->modifiers());
        else finishDrag(from, to);
    });
    update();
}

void MapControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    (void)event;
    forms::runGuarded(QStringLiteral("MapControl::DblClick"), [&] { DblClick(); });
}

} // namespace mapcontrol
