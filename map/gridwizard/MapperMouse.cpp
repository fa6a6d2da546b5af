// The map viewer's handlers: the mouse protocol on the map picture for each
// tool, dragging the picture (pan) and the legend boxes, the pop-up menu,
// the events of the map document, the layout on resize and the persisted
// properties.
#include "map/gridwizard/Mapper.h"

#include "forms/Application.h"
#include "forms/ControlEvents.h"
#include "forms/Form.h"
#include "forms/Screen.h"
#include "gdi/Gdi.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/gridwizard/GrWizLib.h"
#include "map/gridwizard/PictureBox.h"
#include "map/objects/Geometry.h"
#include "vb/Conversion.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

namespace ovngrwiz {

namespace {

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t mouseRound(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// A button outside these three becomes 0. pctMap_MouseDown then treats it as not left and opens
// the menu, while pctLegend_MouseDown ignores it.
int16_t mouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return forms::vbLeftButton;
    case Qt::RightButton: return forms::vbRightButton;
    case Qt::MiddleButton: return forms::vbMiddleButton;
    default: return 0;
    }
}

} // namespace

// ---- routing: which handler a mouse event of a box reaches

void Mapper::boxMouse(PictureBox* box, int kind, QMouseEvent* event)
{
    // Screen coordinates are used because a dragged box moves under the pointer, so a position
    // relative to the box would shift with it.
    const QPoint global = event->globalPosition().toPoint();
    const auto what = static_cast<PictureBox::MouseKind>(kind);
    if (dragSource_) {
        // A drag runs: moves follow it, the release drops it.
        if (what == PictureBox::MouseKind::Move)
            dragMove(global);
        else if (what == PictureBox::MouseKind::Up)
            dragDrop(global);
        // Presses end here too, so a second button cannot arm another gesture or open the menu
        // while a drag runs.
        return;
    }
    const int16_t shift = forms::vbShiftOf(event->modifiers());
    if (box == pctMap) {
        const QPoint pixel = pctMap->mapFromGlobal(global);
        switch (what) {
        case PictureBox::MouseKind::Down: pctMap_MouseDown(mouseButtonOf(event->button()), shift, pixel); break;
        case PictureBox::MouseKind::Move: pctMap_MouseMove(pixel); break;
        case PictureBox::MouseKind::Up: pctMap_MouseUp(); break;
        }
        return;
    }
    // A legend box reacts to the press alone. The press sets dragSource_, and the moves and the
    // release then take the drag branch above.
    for (int i = 0; i < 3; ++i)
        if (pctLegend[static_cast<std::size_t>(i)] == box && what == PictureBox::MouseKind::Down)
            pctLegend_MouseDown(i, mouseButtonOf(event->button()), box->mapFromGlobal(global));
}

// ---- the map picture's mouse protocol

void Mapper::pctMap_MouseDown(int16_t Button, int16_t Shift, QPoint pixel)
{
    // Returning before the rubber box is written keeps the start corner of a zoom gesture that is
    // already running.
    if (Button != forms::vbLeftButton) {
        mnuMain->popup(QCursor::pos());
        return;
    }
    // The pointer in the world system (a move over the picture restores it
    // after a layout left the picture in pixels).
    if (mvarMap && mvarMap->Layers()->Count() >= 1 && !pctMap->isUserScale()) {
        const auto D = mvarMap->Display()->ZoomExtent();
        // Four zeros mean an extent without width or height, and PictureBox::setUserScale raises
        // an error for such a system.
        if (D->xMin() != 0 || D->yMin() != 0 || D->xMax() != 0 || D->yMax() != 0) setWorldSystem(*pctMap, *D);
    }
    const double x = pctMap->scaleX(pixel.x()), y = pctMap->scaleY(pixel.y());
    // xMin and yMin hold the corner of the press, not the smaller values: a box dragged to the
    // left ends with xMax below xMin. This is why the release compares sizes through fabs.
    mudtRubberBox.xMin = x;
    mudtRubberBox.yMin = y;
    switch (mlngTool) {
    case 1:
    case 2:
        // Both corners start at the same point, so a release without a move in between counts as a
        // click.
        mudtRubberBox.xMax = x;
        mudtRubberBox.yMax = y;
        // The negative number is what pctMap_MouseMove and pctMap_MouseUp test for. Without it the
        // box would not follow the pointer and the release would zoom nothing.
        mlngTool = -mlngTool;
        DrawRubberBox();
        break;
    case 3:
        mlngTool = -3;
        // The pan is measured in pixels; pctMap_DragDrop puts the world system back when there is
        // a layer.
        pctMap->setPixelScale();
        // The drag of the picture begins: the grab point stays under the pointer.
        dragSource_ = pctMap;
        // The grab point is relative to the picture itself. dragMove subtracts it from the pointer
        // position to find the new top left corner.
        msngGrabX = static_cast<float>(pixel.x());
        msngGrabY = static_cast<float>(pixel.y());
        mblnMapDragging = true;
        pctMap->update();
        break;
    default: {
        if (!mvarMap) return;
        int32_t layerIndex = 0;
        mvarMap->SelectByPoint(x, y, false, Shift, layerIndex, true, true);
        if (forms::MousePointer() == forms::vbHourglass) forms::setMousePointer(forms::vbDefault);
        break;
    }
    }
}

void Mapper::pctMap_MouseMove(QPoint pixel)
{
    if (!mvarMap) return;
    if (mvarMap->Layers()->Count() >= 1 && !pctMap->isUserScale()) {
        const auto D = mvarMap->Display()->ZoomExtent();
        if (D->xMin() != 0 || D->yMin() != 0 || D->xMax() != 0 || D->yMax() != 0) setWorldSystem(*pctMap, *D);
    }
    if (mlngTool == -1 || mlngTool == -2) {
        // The first call takes away the box at its old corner and the second draws it at the new
        // one. Changing the corner before the first call would leave the old outline on the
        // picture.
        DrawRubberBox();
        mudtRubberBox.xMax = pctMap->scaleX(pixel.x());
        mudtRubberBox.yMax = pctMap->scaleY(pixel.y());
        DrawRubberBox();
    }
}

void Mapper::pctMap_MouseUp()
{
    if (!mvarMap) return;
    const double x1 = mudtRubberBox.xMin, y1 = mudtRubberBox.yMin;
    const double x2 = mudtRubberBox.xMax, y2 = mudtRubberBox.yMax;
    // Starts as true, so the release counts as a click if the test below does not get as far as
    // assigning it.
    bool click = true;
    passOver([&] {
        const auto Z = mvarMap->ZoomExtent();
        // A box that is too small on either axis is a click, the limit being 3% of the map's zoom
        // extent. With an extent 1000 wide and 600 high, a box under 30 wide or under 18 high is
        // taken as a click.
        click = x1 == x2 || y1 == y2 || std::fabs(x1 - x2) < 0.03 * (Z->xMax() - Z->xMin())
                || std::fabs(y1 - y2) < 0.03 * (Z->yMax() - Z->yMin());
    });
    // The tool is copied because SetTool(0) below resets mlngTool before the zoom is worked out. A
    // pan does not get past the next line; its release is handled by pctMap_DragDrop.
    const int32_t tool = mlngTool;
    if (tool != -1 && tool != -2) return;
    // The rubber box goes with the gesture.
    if (rubberShown_) passOver([&] { DrawRubberBox(); });
    passOver([&] { SetTool(0); });
    passOver([&] { forms::setMousePointer(forms::vbHourglass); });
    passOver([&] {
        const auto D = mvarMap->Display()->ZoomExtent();
        const auto Z = mvarMap->ZoomExtent();
        // Writes a rectangle given by centre and size into the map's zoom extent. D, the extent on
        // display, is only read here to supply the old size.
        const auto setZ = [&](double cx, double cy, double w, double h) {
            Z->setxMin(cx - w / 2);
            Z->setyMin(cy - h / 2);
            Z->setxMax(cx + w / 2);
            Z->setyMax(cy + h / 2);
        };
        if (tool == -1) {
            if (click) {
                // A click halves the extent shown and centres it on the pointer: 1000 by 600
                // becomes 500 by 300. If the new width is not above MaxZoomIn, a square with that
                // side is used instead, so a limit of 600 gives 600 by 600. The default limit of 0
                // never interferes with a positive width.
                const double w = (D->xMax() - D->xMin()) * 0.5, h = (D->yMax() - D->yMin()) * 0.5;
                if (w > mvarMaxZoomIn)
                    setZ(x2, y2, w, h);
                else
                    setZ(x2, y2, mvarMaxZoomIn, mvarMaxZoomIn);
            } else if (std::fabs(x1 - x2) > mvarMaxZoomIn) {
                Z->setxMin(x1);
                Z->setyMin(y1);
                Z->setxMax(x2);
                Z->setyMax(y2);
            } else {
                // A box no wider than MaxZoomIn keeps its centre but grows to a square with the
                // limit as its side. The width alone decides; the height is not compared.
                setZ((x1 + x2) / 2, (y1 + y2) / 2, mvarMaxZoomIn, mvarMaxZoomIn);
            }
        } else {
            const auto F = mvarMap->FullExtent();
            if (click) {
                // A click doubles the extent shown: 1000 by 600 becomes 2000 by 1200. Once the new
                // width reaches MaxZoomOut, the size of the full extent is used, still centred on
                // the click and not on the map.
                const double w = 2 * (D->xMax() - D->xMin()), h = 2 * (D->yMax() - D->yMin());
                if (w < mvarMaxZoomOut)
                    setZ(x2, y2, w, h);
                else
                    setZ(x2, y2, F->xMax() - F->xMin(), F->yMax() - F->yMin());
            } else {
                const double W = D->xMax() - D->xMin(), H = D->yMax() - D->yMin();
                // Zooming out shrinks the present view into the box, so the factor is the shown
                // size over the box size. With 1000 by 600 shown and a box of 200 by 200, fx is 5
                // and fy is 3; the larger one wins and the new extent is 5000 by 3000. A box with
                // equal x or equal y values has been sorted out as a click, which keeps the
                // divisors from being zero.
                const float fx = static_cast<float>(std::fabs(W / (x2 - x1)));
                const float fy = static_cast<float>(std::fabs(H / (y2 - y1)));
                const double f = fx > fy ? fx : fy;
                const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
                if (f * W < mvarMaxZoomOut)
                    setZ(cx, cy, f * W, f * H);
                else
                    setZ(cx, cy, F->xMax() - F->xMin(), F->yMax() - F->yMin());
            }
        }
    });
    // This has to follow the block above, which has just written the new bounds into the extent
    // passed here.
    passOver([&] { ZoomToExtent(mvarMap->ZoomExtent()); });
    passOver([&] { forms::setMousePointer(forms::vbDefault); });
}

// ---- dragging

void Mapper::pctLegend_MouseDown(int index, int16_t Button, QPoint pixel)
{
    if (Button != forms::vbLeftButton) return;
    PictureBox* box = pctLegend[static_cast<std::size_t>(index)];
    // The box is moved in pixels; pctLegend_DragDrop restores the world system before it stores
    // the place.
    pctMap->setPixelScale();
    box->raise();
    dragSource_ = box;
    mblnLegendDragging = true;
    msngGrabX = static_cast<float>(pixel.x());
    msngGrabY = static_cast<float>(pixel.y());
    box->setCursor(Qt::SizeAllCursor);
    box->update();
}

void Mapper::dragMove(QPoint global)
{
    if (!dragSource_) return;
    // The dragged box follows the pointer, the grab point under it.
    QWidget* container = dragSource_->parentWidget();
    const QPoint at = container->mapFromGlobal(global);
    // The pointer is taken relative to the parent, so with the pointer at 120 and a grab point of
    // 15 the left edge goes to 105.
    const int left = at.x() - mouseRound(msngGrabX), top = at.y() - mouseRound(msngGrabY);
    if (left != dragSource_->x() || top != dragSource_->y()) dragSource_->move(left, top);
}

void Mapper::dragDrop(QPoint global)
{
    PictureBox* source = dragSource_;
    if (!source) return;
    if (source == pctMap) {
        // A pan ends wherever it is released, over a legend box too.
        pctMap_DragDrop();
        return;
    }
    // The drop reaches the uppermost box under the pointer (the dragged one
    // was brought to the front), else the map picture.
    const QWidget* under = pctMap->childAt(pctMap->mapFromGlobal(global));
    // With the pointer over no legend box, for instance outside the picture, the drop falls
    // through to pctMap_DragDrop. That ends the drag without storing a new place for the legend.
    for (int i = 0; i < 3; ++i)
        if (under && under == pctLegend[static_cast<std::size_t>(i)]) {
            pctLegend_DragDrop(i);
            return;
        }
    pctMap_DragDrop();
}

void Mapper::pctMap_DragDrop()
{
    PictureBox* source = dragSource_;
    if (mvarMap) {
        const auto D = mvarMap->Display()->ZoomExtent();
        if (mvarMap->Layers()->Count() >= 1) passOver([&] { setWorldSystem(*pctMap, *D); });
        // A legend box dropped on the bare picture also arrives here; the tool is then not -3 and
        // no pan is done.
        if (mlngTool == -3) {
            forms::setMousePointer(forms::vbHourglass);
            // The picture's displacement in world units of the extent shown.
            const double fw = std::max(1, fraMap->width()), fh = std::max(1, fraMap->height());
            // Dragging to the right shows what lies to the left. With 1000 units across a frame of
            // 500 pixels, 50 pixels to the right give dx = 100, and both x bounds drop by 100.
            const double dx = pctMap->x() * (D->xMax() - D->xMin()) / fw;
            // The height is taken as yMin - yMax, which is negative, because pixels grow downwards
            // and world y upwards. With 600 units in 300 pixels, 50 pixels down give dy = -100,
            // and both y bounds rise by 100.
            const double dy = pctMap->y() * (D->yMin() - D->yMax()) / fh;
            const auto z = mvarMap->ZoomExtent();
            // The four bounds are worked out before the first one is written, so the result would
            // hold even if D and z were the same extent.
            const double xMin = D->xMin() - dx, yMin = D->yMin() - dy, xMax = D->xMax() - dx, yMax = D->yMax() - dy;
            z->setxMin(xMin);
            z->setyMin(yMin);
            z->setxMax(xMax);
            z->setyMax(yMax);
            // The enabled flag of a box serves as the memory of whether it is shown; the loop
            // further down refreshes it from the present visibility.
            for (PictureBox* box : pctLegend) box->setVisible(box->isEnabled());
            // The drag moved the picture itself. It returns to the corner of the frame before the
            // zoom redraws it, since the shift is now part of the extent.
            pctMap->move(0, 0);
            ZoomToExtent(z);
            forms::setMousePointer(forms::vbDefault);
        }
    }
    for (PictureBox* box : pctLegend) box->setEnabled(!box->isHidden());
    if (source) source->unsetCursor();
    if (source == pctMap && mlngTool != 0) {
        // the picture keeps the tool's cursor through SetTool below
    }
    forms::setMousePointer(forms::vbDefault);
    // Until this is cleared, boxMouse sends each event to the drag and no tool gets a press.
    dragSource_ = nullptr;
    SetTool(0);
    mblnLegendDragging = false;
    mblnMapDragging = false;
}

void Mapper::pctLegend_DragDrop(int index)
{
    PictureBox* box = pctLegend[static_cast<std::size_t>(index)];
    if (mvarMap) {
        const auto D = mvarMap->Display()->ZoomExtent();
        // This comes before boxView() below, which reads the picture's current coordinate system;
        // the press had switched that to pixels.
        if (mvarMap->Layers()->Count() >= 1) passOver([&] { setWorldSystem(*pctMap, *D); });
        // The Tag of the box holds the number of its legend in the document's Legends collection.
        const int32_t k = vb::CLng(vb::Val(box->Tag()));
        const auto legend = mvarMap->Legends()->Item(k);
        ovnMap::PlaceBox(*legend, box->x(), box->y(), boxView());
    }
    if (dragSource_) {
        dragSource_->unsetCursor();
        dragSource_->update();
    }
    // Unlike pctMap_DragDrop, this leaves the tool alone, so a zoom tool chosen before the legend
    // was moved stays armed.
    dragSource_ = nullptr;
    mblnLegendDragging = false;
}

// ---- the pop-up menu

void Mapper::mnuPopup_Click(int index)
{
    // Index 4 has no action and falls to the default.
    switch (index) {
    case 0: MapZoomIn(); break;
    case 1: MapZoomOut(); break;
    case 2: MapMove(); break;
    case 3: MapZoomAll(); break;
    case 5: ZoomToLayer(); break;
    default: break;
    }
}

// ---- the map document's events

void Mapper::mvarMap_LayerDrawFinished(int32_t hDC, int32_t LayerIndex, bool Printing)
{
    if (Printing) return;
    pctMap->Refresh();
    QString label = mvarMap->Layers()->Item(LayerIndex)->Name();
    // A layer without a name is labelled by its number, for instance "Domain 3".
    if (label.isEmpty()) label = QStringLiteral("Domain ") + QString::number(LayerIndex);
    const auto extent = mvarMap->Layers()->Item(LayerIndex)->FullExtent();
    int32_t px = 0, py = 0;
    // The label sits at the centre of the layer's whole extent, not of its visible part, so it can
    // fall outside the picture when the view is zoomed in.
    WorldToPixel((extent->xMin() + extent->xMax()) / 2, (extent->yMin() + extent->yMax()) / 2, px, py);
    // RestoreDC below puts the previous font, pen and brush back. The deletes have to come after
    // it, because a GDI object must not be deleted while it is selected into a device context.
    const int32_t saved = gdi::SaveDC(hDC);
    const int32_t font = gdi::CreateFont(-11, 0, 0, 0, gdi::FW_NORMAL, 0, 0, 0, gdi::DEFAULT_CHARSET, 0, 0,
                                         gdi::ANTIALIASED_QUALITY, 0, QStringLiteral("Arial"));
    const int32_t pen = gdi::CreatePen(gdi::PS_SOLID, 1, 0);
    const int32_t brush = gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(TranslateColor(static_cast<int32_t>(0x80000018))));
    gdi::SelectObject(hDC, font);
    gdi::SelectObject(hDC, pen);
    gdi::SelectObject(hDC, brush);
    gdi::SetTextAlign(hDC, gdi::TA_LEFT | gdi::TA_TOP);
    gdi::SetBkMode(hDC, gdi::TRANSPARENT);
    gdi::SetTextColor(hDC, 0);
    gdi::SIZE size;
    // The size depends on the selected font, so the measuring comes after the font's SelectObject.
    gdi::GetTextExtentPoint(hDC, label, &size);
    // Centres the text on the point: with px = 100 and a text 40 wide, x is 80 and the frame runs
    // from 77 to 123.
    const int32_t x = mouseRound(px - size.cx / 2.0), y = mouseRound(py - size.cy / 2.0);
    gdi::Rectangle(hDC, x - 3, y - 3, x + size.cx + 3, y + size.cy + 3);
    gdi::TextOut(hDC, x, y, label);
    gdi::RestoreDC(hDC, saved);
    gdi::DeleteObject(pen);
    gdi::DeleteObject(brush);
    gdi::DeleteObject(font);
}

void Mapper::mvarMap_MapDrawFinished(bool Printing)
{
    if (!Printing) pctMap->Refresh();
}

void Mapper::mvarMap_MapSettings(bool& MapNeedsRedraw)
{
    // The flag goes in and out: a request to redraw is carried out here, then cleared to report it
    // as done.
    if (!MapNeedsRedraw) return;
    PrepareMapPicture();
    DrawMapPicture(0);
    MapNeedsRedraw = false;
}

// ---- layout on resize

void Mapper::UserControl_Resize()
{
    if (!userMode()) {
        UpdateMapFrame();
        return;
    }
    layout();
}

void Mapper::layout()
{
    passOver([&] {
        if (fraMap->width() != width() || fraMap->height() != height()) fraMap->setGeometry(0, 0, width(), height());
    });
    // Starts as true, so the layout goes ahead if the comparison below cannot be made.
    bool changed = true;
    passOver([&] {
        const double tpp = forms::Screen().TwipsPerPixelX();
        changed = fraMap->width() / tpp != msngMapWidth || fraMap->height() / tpp != msngMapHeight;
    });
    if (!changed) return;
    passOver([&] {
        pctMap->hide();
        pctMap->setAutoRedraw(false);
    });
    passOver([&] {
        // A resize cancels an armed or running gesture, whose start point belongs to the old
        // picture size.
        if (mlngTool != 0) SetTool(0);
    });
    int32_t savedPointer = forms::vbDefault;
    passOver([&] {
        savedPointer = forms::MousePointer();
        forms::setMousePointer(forms::vbHourglass);
    });
    passOver([&] {
        pctMap->setGeometry(0, 0, fraMap->width(), fraMap->height());
        pctMap->setVisible(pctMap->isEnabled());
    });
    passOver([&] {
        if (!mvarMap) return;
        const auto frame = mvarMap->Display()->Frame();
        frame->setxMin(0);
        frame->setyMin(0);
        // The frame holds the last pixel, not the size: a picture 500 wide gives 0 to 499.
        frame->setxMax(mouseRound(pctMap->width() - 1));
        frame->setyMax(mouseRound(pctMap->height() - 1));
        if (mvarMap->Layers()->Count() >= 1) {
            auto z = mvarMap->ZoomExtent();
            if (ApplyExtent(z)) DrawMapPicture(0);
        }
    });
    for (PictureBox* box : pctLegend)
        passOver([&] {
            if (!mvarMap) return;
            const int32_t k = vb::CLng(vb::Val(box->Tag()));
            const auto legend = mvarMap->Legends()->Item(k);
            // The corner is worked out through the picture's current coordinate system, so this
            // loop has to run before setPixelScale below.
            const TPointDouble corner = ovnMap::BoxCorner(*legend, boxView());
            box->move(mouseRound(corner.X), mouseRound(corner.Y));
        });
    passOver([&] { pctMap->setPixelScale(); });
    for (PictureBox* box : pctLegend)
        passOver([&] {
            const int S_top = 0, S_left = 0, S_width = pctMap->width(), S_height = pctMap->height();
            int left = box->x(), top = box->y();
            const int w = box->width(), h = box->height();
            // A box that starts above or left of the picture is brought back to 5 pixels inside
            // the edge.
            if (top < S_top) top = S_top + 5;
            if (left < S_left) left = S_left + 5;
            // Less than a tenth of the box would still show. A box 100 high in a picture 300 high
            // is caught when its top is beyond 290, and moves to 285, which leaves 15 pixels to
            // grab.
            if (top + h > S_height + 0.9 * h) top = mouseRound(S_height - 0.1 * h - 5);
            if (left + w > S_width + 0.9 * w) left = mouseRound(S_width - 0.1 * w - 5);
            box->move(left, top);
        });
    passOver([&] {
        msngMapWidth = static_cast<float>(pctMap->width());
        msngMapHeight = static_cast<float>(pctMap->height());
    });
    // The pointer found at the start comes back instead of the default one, so an hourglass set by
    // a caller survives the layout.
    passOver([&] { forms::setMousePointer(savedPointer); });
}

// ---- properties

void Mapper::UserControl_InitProperties()
{
    // These values set no real limit: a positive width is above 0, and ordinary widths are far
    // below 1E+99.
    mvarMaxZoomIn = 0;
    mvarMaxZoomOut = 1E+99;
}

void Mapper::UserControl_ReadProperties(const forms::PropertyBag& bag)
{
    QWidget::setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    // The raw colour number is kept and translated only for the palette, so WriteProperties stores
    // the number as it was read. Defaults here have to stay equal to those in WriteProperties.
    backColor_ = bag.ReadProperty(QStringLiteral("BackColor"), static_cast<int32_t>(0x80000005)).toInt();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, gdi::toQColor(static_cast<gdi::COLORREF>(TranslateColor(backColor_))));
    setPalette(palette);
    pctMap->setAutoRedraw(bag.ReadProperty(QStringLiteral("AutoRedraw"), false).toBool());
    // The fields are set directly because the setters raise an error at design time, when
    // properties are read as well.
    mvarMaxZoomIn = bag.ReadProperty(QStringLiteral("MaxZoomIn"), 0.0).toDouble();
    mvarMaxZoomOut = bag.ReadProperty(QStringLiteral("MaxZoomOut"), 1E+99).toDouble();
    UpdateMapFrame();
}

void Mapper::UserControl_WriteProperties(forms::PropertyBag& bag)
{
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    bag.WriteProperty(QStringLiteral("BackColor"), backColor_, static_cast<int32_t>(0x80000005));
    bag.WriteProperty(QStringLiteral("AutoRedraw"), pctMap->AutoRedraw(), false);
    bag.WriteProperty(QStringLiteral("MaxZoomIn"), mvarMaxZoomIn, 0.0);
    bag.WriteProperty(QStringLiteral("MaxZoomOut"), mvarMaxZoomOut, 1E+99);
}

} // namespace ovngrwiz
