#pragma once
// A host window with a legend control on it, started at run time (or at
// design time) and shown on the off-screen platform.
#include "LegendTestSupport.h"

#include "map/legend/ActiveLegend.h"
#include "map/legend/Drawing.h"
#include "map/legend/LegendBox.h"

#include "forms/UserControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace legend_test {

// A mouse move over a widget with the buttons held.
inline void moveMouse(QWidget* widget, QPoint p, Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

struct LegendHost {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ovnlgnd::ActiveLegend* legend = nullptr;

    explicit LegendHost(bool runTime = true, QSize size = QSize(220, 300), const forms::PropertyBag* bag = nullptr)
    {
        window->resize(size + QSize(20, 20));
        legend = new ovnlgnd::ActiveLegend(window.get());
        forms::AmbientProperties ambient;
        ambient.UserMode = runTime;
        ambient.Font = QFont(QStringLiteral("Liberation Sans"), 8);
        if (bag) legend->startFrom(*bag, ambient);
        else legend->startNew(ambient);
        legend->setGeometry(10, 10, size.width(), size.height());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        legend->ArrangeControls();
    }

    ovnlgnd::CLegendItems& items() { return *legend->Items(); }
    ovnlgnd::LegendBox* box(int index) { return legend->picItem(index); }
    // The caption's width (the control's inner width).
    int width() const { return legend->client->width(); }

    // Mouse on an item box, in its pixels.
    void moveOn(int index, QPoint p) { moveMouse(box(index), p); }
    void clickOn(int index, QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        moveOn(index, p);
        QTest::mouseClick(box(index), button, {}, p);
    }
    // A double click as the platform delivers it: a click, then the second
    // press as a double click, then its release.
    void doubleClickOn(int index, QPoint p)
    {
        clickOn(index, p);
        QTest::mouseDClick(box(index), Qt::LeftButton, {}, p);
        QTest::mouseRelease(box(index), Qt::LeftButton, {}, p);
    }
    // The centre of an item's area.
    QPoint centreOf(int index, int32_t area)
    {
        const ovnlgnd::Rect r = items().Item(index)->GetArea(area);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

// The extent of a text in a font object's device font.
inline gdi::SIZE textSizeIn(const forms::StdFont& font, const QString& text)
{
    QImage image(10, 10, QImage::Format_RGB32);
    const gdi::HDC dc = gdi::CreateImageDC(image);
    const gdi::HGDIOBJ f = ovnlgnd::CreateFontFromObject(dc, &font, false);
    gdi::SelectObject(dc, f);
    const gdi::SIZE size = ovnlgnd::textExtent(dc, text);
    gdi::SelectObject(dc, gdi::GetStockObject(gdi::SYSTEM_FONT));
    gdi::DeleteObject(f);
    gdi::DeleteDC(dc);
    return size;
}

} // namespace legend_test
