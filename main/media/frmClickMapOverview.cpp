// The overview box of the clickable map and the project list's zoom.
#include "main/media/frmClickMap.h"

#include "main/media/OverviewBox.h"
#include "main/data/Records.h"
#include "main/data/ScenarioData.h"

#include "forms/Screen.h"
#include "gdi/Gdi.h"
#include "map/mapcontrol/MapControl.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>

#include <cmath>

void frmClickMap::ShowZoomExtent()
{
    // Any failure leaves the box as it is, without a message.
    try {
        const auto shown = objMap->Extent();
        const auto whole = objOverviewMap->Extent();
        const float L = float(forms::Left(objOverviewMap)), T = float(forms::Top(objOverviewMap));
        const float W = float(forms::Width(objOverviewMap)), H = float(forms::Height(objOverviewMap));
        const int32_t px = forms::Screen().TwipsPerPixelX(), py = forms::Screen().TwipsPerPixelY();
        const media::OverviewBox b =
            media::overviewBoxOf({shown->xMin(), shown->yMin(), shown->xMax(), shown->yMax()},
                                 {whole->xMin(), whole->yMin(), whole->xMax(), whole->yMax()}, L, T, W, H, px, py);
        picZoomBox->hide();
        forms::Move(picZoomextent, int32_t(std::lround(b.x1)), int32_t(std::lround(b.y1)),
                    std::max<int32_t>(int32_t(std::lround(b.x2 - b.x1)), 0), std::max<int32_t>(int32_t(std::lround(b.y2 - b.y1)), 0));
        picZoomextent->hide();
        // The overview under the box, combined by exclusive or with the
        // box's green: taken from the overview's own picture rather than
        // from the screen, so nothing in front of the window spoils it. Only
        // a band as wide as the white frame is combined, inside that frame;
        // within it the overview shows as it is, so that the part of the map
        // in view stays readable on the overview.
        const int32_t w = picZoomextent->width(), h = picZoomextent->height();
        if (w < 1 || h < 1 || !objOverviewMap->isVisibleTo(this)) return;
        QImage box(w, h, QImage::Format_RGB32);
        box.fill(QColor(0, 255, 0));
        // As the overview is drawn now, not as it was last painted: a
        // document just opened there may have hidden its legend since.
        QImage under = objOverviewMap->currentImage();
        const int32_t dcBox = gdi::CreateImageDC(box);
        const int32_t dcUnder = gdi::CreateImageDC(under);
        const int32_t left = int32_t(std::lround((b.x1 - L) / float(px))), top = int32_t(std::lround((b.y1 - T) / float(py)));
        gdi::BitBlt(dcBox, 0, 0, w, h, dcUnder, left, top, gdi::SRCINVERT);
        if (w > 2 * b.k && h > 2 * b.k)
            gdi::BitBlt(dcBox, b.k, b.k, w - 2 * b.k, h - 2 * b.k, dcUnder, left + b.k, top + b.k, gdi::SRCCOPY);
        gdi::DeleteDC(dcBox);
        gdi::DeleteDC(dcUnder);
        picZoomextent->setPixmap(QPixmap::fromImage(box));
        forms::Move(picZoomBox, int32_t(std::lround(b.outerLeft)), int32_t(std::lround(b.outerTop)),
                    int32_t(std::lround(b.outerRight - b.outerLeft)), int32_t(std::lround(b.outerBottom - b.outerTop)));
        picZoomBox->raise();
        picZoomextent->raise();
        picZoomBox->show();
        picZoomextent->show();
    } catch (const std::exception&) {
    }
}

void frmClickMap::cboProjects_Click()
{
    const int32_t p = GetProjectIndex(cboProjects->currentText());
    if (p < 0) return;
    const auto zoom = media::projectZoomExtent(gudtProjects(p));
    if (!zoom) return;
    objMap->ZoomToExtent(zoom->xMin, zoom->yMin, zoom->xMax, zoom->yMax);
    objMap->Redraw();
}
