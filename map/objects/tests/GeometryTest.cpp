/*
 * Tests the small value classes for extents, frames, points, zoom ranges and windows. They fall
 * into two groups: extent, frame and point raise Changed through the class and the contract alike,
 * and ignore a setClone through the contract. Zoom range and window raise it only from their own
 * setters, and setClone copies into them without an event. The rest covers the arithmetic of width
 * and height and the independence of clones.
 */
#include "map/objects/Geometry.h"
#include "map/contracts/NullContracts.h"
#include "ValueTestSupport.h"

#include <limits>

namespace {

TEST(GeometryChanged, ExtentFramePointRaiseOnBothInterfaces)
{
    // The closing true expects the event from setters on both interfaces; the next test passes
    // false for the classes whose contract setters stay silent.
    checkChangedTable<CExtent>({VALUE_ROW(CExtent, IExtent, xMin, 1.5), VALUE_ROW(CExtent, IExtent, xMax, 2.5),
                                VALUE_ROW(CExtent, IExtent, yMin, -3.0), VALUE_ROW(CExtent, IExtent, yMax, 4.0)},
                               true);
    checkChangedTable<CFrame>({VALUE_ROW(CFrame, IFrame, xMin, 1), VALUE_ROW(CFrame, IFrame, xMax, 2),
                               VALUE_ROW(CFrame, IFrame, yMin, -3), VALUE_ROW(CFrame, IFrame, yMax, 4)},
                              true);
    checkChangedTable<CPoint>({VALUE_ROW(CPoint, IPoint, X, 1.25), VALUE_ROW(CPoint, IPoint, Y, -7.5)}, true);
}

TEST(GeometryChanged, ZoomRangeAndWindowAreSilentThroughTheContract)
{
    checkChangedTable<CZoomRange>({VALUE_ROW(CZoomRange, IZoomRange, Min, 100.0),
                                   VALUE_ROW(CZoomRange, IZoomRange, Max, 5000.0)},
                                  false);
    checkChangedTable<CWindow>({VALUE_ROW(CWindow, IWindow, Left, 10.5f), VALUE_ROW(CWindow, IWindow, Top, 20.0f),
                                VALUE_ROW(CWindow, IWindow, Width, 300.0f), VALUE_ROW(CWindow, IWindow, Height, 200.0f),
                                VALUE_ROW(CWindow, IWindow, WindowState, 2)},
                               false);
}

TEST(Extent, WidthAndHeightFollowTheEdgesUnchecked)
{
    auto e = std::make_shared<CExtent>();
    e->setxMin(10);
    e->setxMax(4);
    e->setyMin(0);
    e->setyMax(2.5);
    // 4 - 10 = -6: the edges are neither sorted nor checked, so a reversed extent has a negative
    // width.
    EXPECT_EQ(e->Width(), -6);
    EXPECT_EQ(e->Height(), 2.5);
    IExtent& c = *e;
    EXPECT_EQ(c.Width(), -6);
    // Each edge fits a double, but their distance of 3e308 does not.
    e->setxMin(-1.5e308);
    e->setxMax(1.5e308);
    EXPECT_EQ(errorOf([&] { e->Width(); }), vb::err::Overflow);
    EXPECT_EQ(errorOf([&] { c.Width(); }), vb::err::Overflow);
    // Infinity minus infinity has no value: the call fails instead of
    // handing out NaN.
    const double inf = std::numeric_limits<double>::infinity();
    e->setyMin(inf);
    e->setyMax(inf);
    // Only the fact that an error is raised is required here, not which one.
    EXPECT_NE(errorOf([&] { e->Height(); }), 0);
    EXPECT_NE(errorOf([&] { c.Height(); }), 0);
}

TEST(Frame, ContractWidthIs32BitAndOverflows)
{
    auto f = std::make_shared<CFrame>();
    IFrame& c = *f;
    f->setxMin(-5);
    f->setxMax(15);
    f->setyMin(3);
    f->setyMax(1);
    EXPECT_EQ(c.Width(), 20);
    EXPECT_EQ(c.Height(), -2);
    // Both edges fit 32 bits, but the distance of 4000000000 is above 2147483647 and must raise an
    // error instead of wrapping round.
    f->setxMin(-2000000000);
    f->setxMax(2000000000);
    EXPECT_EQ(errorOf([&] { c.Width(); }), vb::err::Overflow);
}

TEST(GeometryClone, CopiesValuesButNotSubscribers)
{
    auto e = std::make_shared<CExtent>();
    int sourceEvents = 0;
    e->Changed.connect([&](const QString&) { ++sourceEvents; });
    e->setxMin(1);
    e->setxMax(2);
    e->setyMin(3);
    e->setyMax(4);
    // The four setters above have each raised an event; counting starts again so that only what
    // Clone does is seen.
    sourceEvents = 0;
    auto copy = e->Clone();
    EXPECT_EQ(sourceEvents, 0);
    EXPECT_NE(copy, e);
    EXPECT_EQ(copy->Changed.count(), 0u);
    EXPECT_EQ(copy->xMin(), 1);
    EXPECT_EQ(copy->xMax(), 2);
    EXPECT_EQ(copy->yMin(), 3);
    EXPECT_EQ(copy->yMax(), 4);
    copy->setxMin(-10);
    e->setyMax(40);
    EXPECT_EQ(e->xMin(), 1);
    EXPECT_EQ(copy->yMax(), 4);
    // Only e's own setyMax is counted. The change to the copy must not reach a subscriber of the
    // source.
    EXPECT_EQ(sourceEvents, 1);

    auto viaContract = static_cast<IExtent&>(*e).Clone();
    ASSERT_TRUE(std::dynamic_pointer_cast<CExtent>(viaContract));
    // This clone was made after yMax had become 40, so it carries the new value.
    EXPECT_EQ(viaContract->yMax(), 40);

    auto p = std::make_shared<CPoint>();
    p->setX(5);
    p->setY(6);
    // The static cast relies on Clone returning a CPoint behind the contract.
    auto pc = std::static_pointer_cast<CPoint>(static_cast<IPoint&>(*p).Clone());
    EXPECT_EQ(pc->X(), 5);
    EXPECT_EQ(pc->Y(), 6);

    auto f = std::make_shared<CFrame>();
    f->setxMax(640);
    f->setyMax(480);
    auto fc = f->Clone();
    EXPECT_EQ(fc->xMax(), 640);
    EXPECT_EQ(fc->yMax(), 480);

    auto w = std::make_shared<CWindow>();
    w->setLeft(1);
    w->setTop(2);
    w->setWidth(3);
    w->setHeight(4);
    w->setWindowState(2);
    auto wc = w->Clone();
    EXPECT_EQ(wc->Left(), 1);
    EXPECT_EQ(wc->Top(), 2);
    EXPECT_EQ(wc->Width(), 3);
    EXPECT_EQ(wc->Height(), 4);
    EXPECT_EQ(wc->WindowState(), 2);
}

TEST(GeometryClone, SetThroughExtentFramePointChangesNothing)
{
    auto e = std::make_shared<CExtent>();
    e->setxMax(9);
    auto other = std::make_shared<CExtent>();
    other->setxMax(99);
    // An object of the same class, a foreign implementation and a null pointer are all ignored
    // without an error, unlike zoom range and window in the next test.
    static_cast<IExtent&>(*e).setClone(other);
    static_cast<IExtent&>(*e).setClone(std::make_shared<IExtentNull>());
    static_cast<IExtent&>(*e).setClone(nullptr);
    EXPECT_EQ(e->xMax(), 9);

    auto f = std::make_shared<CFrame>();
    // There is nothing to compare here; the call just must not raise an error, which would fail
    // the test.
    static_cast<IFrame&>(*f).setClone(std::make_shared<CFrame>());
    auto p = std::make_shared<CPoint>();
    p->setX(1);
    auto q = std::make_shared<CPoint>();
    q->setX(2);
    static_cast<IPoint&>(*p).setClone(q);
    EXPECT_EQ(p->X(), 1);
}

TEST(GeometryClone, ZoomRangeAndWindowCopySilentlyAndRefuseForeignObjects)
{
    auto z = std::make_shared<CZoomRange>();
    auto src = std::make_shared<CZoomRange>();
    src->setMin(10);
    src->setMax(20);
    int events = 0;
    z->Changed.connect([&](const QString&) { ++events; });
    z->setClone(src);
    EXPECT_EQ(z->Min(), 10);
    EXPECT_EQ(z->Max(), 20);
    // A later change to the source does not show in z until it is copied again, here through the
    // contract.
    src->setMax(30);
    EXPECT_EQ(z->Max(), 20);
    src->setMin(1);
    static_cast<IZoomRange&>(*z).setClone(src);
    EXPECT_EQ(z->Min(), 1);
    EXPECT_EQ(z->Max(), 30);
    // Zero over both copies: neither the class nor the contract route announces the new values.
    EXPECT_EQ(events, 0);

    IZoomRange& zc = *z;
    EXPECT_EQ(errorOf([&] { zc.setClone(std::make_shared<IZoomRangeNull>()); }), vb::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { zc.setClone(nullptr); }), vb::err::ObjectVariableNotSet);
    EXPECT_EQ(errorOf([&] { z->setClone(nullptr); }), vb::err::ObjectVariableNotSet);
    // The refused calls leave the values of the last good copy, 1 and 30, in place.
    EXPECT_EQ(z->Min(), 1);
    EXPECT_EQ(z->Max(), 30);

    auto w = std::make_shared<CWindow>();
    auto ws = std::make_shared<CWindow>();
    ws->setLeft(11);
    ws->setTop(12);
    ws->setWidth(13);
    ws->setHeight(14);
    ws->setWindowState(1);
    // The counter is shared with the zoom range part, so it is reset before w is connected.
    events = 0;
    w->Changed.connect([&](const QString&) { ++events; });
    static_cast<IWindow&>(*w).setClone(ws);
    EXPECT_EQ(w->Left(), 11);
    EXPECT_EQ(w->Top(), 12);
    EXPECT_EQ(w->Width(), 13);
    EXPECT_EQ(w->Height(), 14);
    EXPECT_EQ(w->WindowState(), 1);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(errorOf([&] { static_cast<IWindow&>(*w).setClone(std::make_shared<IWindowNull>()); }),
              vb::err::TypeMismatch);
    // Still the value from the good copy: the type is checked before anything is stored.
    EXPECT_EQ(w->Left(), 11);
}

TEST(ZoomRange, StartsAtZero)
{
    CZoomRange z;
    EXPECT_EQ(z.Min(), 0);
    EXPECT_EQ(z.Max(), 0);
}

} // namespace
