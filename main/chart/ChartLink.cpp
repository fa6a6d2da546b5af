/*
 * Keeps the one link the chart routines use to reach the main window, and gives a real body to the
 * defaults that need one: the palette colours and the modal scale dialog.
 */
#include "main/chart/ChartLink.h"

#include "main/shell/frmSetScale.h"

#include <QApplication>
#include <QPalette>

namespace chart {

namespace {

int32_t paletteColour(QPalette::ColorRole role)
{
    const QColor c = QApplication::palette().color(role);
    // Red sits in the low byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

std::shared_ptr<ChartLink>& current()
{
    static std::shared_ptr<ChartLink> link = std::make_shared<ChartLink>();
    return link;
}

} // namespace

int32_t ChartLink::buttonFaceColour()
{
    return paletteColour(QPalette::Button);
}

int32_t ChartLink::windowBackColour()
{
    return paletteColour(QPalette::Window);
}

void ChartLink::showSetScale()
{
    frmSetScale dialog;
    dialog.Show(forms::vbModal);
}

ChartLink& chartLink()
{
    return *current();
}

void setChartLink(std::shared_ptr<ChartLink> link)
{
    // The holder is never left null, because chartLink() dereferences it unchecked.
    current() = link ? std::move(link) : std::make_shared<ChartLink>();
}

} // namespace chart
