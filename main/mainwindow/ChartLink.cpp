/*
 * Keeps one shared chart link for the program and hands out a do-nothing default while none is
 * installed.
 */
#include "main/mainwindow/ChartLink.h"

namespace mainwindow {

namespace {
std::shared_ptr<ChartLink>& installed()
{
    static std::shared_ptr<ChartLink> link;
    return link;
}
} // namespace

ChartLink& chartLink()
{
    static ChartLink none;
    return installed() ? *installed() : none;
}

void setChartLink(std::shared_ptr<ChartLink> link) { installed() = std::move(link); }

} // namespace mainwindow
