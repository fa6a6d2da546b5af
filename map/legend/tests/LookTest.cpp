// The controls as a user sees them: a host window with a filled legend and
// a three-pane splitter, the legend while an item is dragged and while a
// link is hovered, and the property pages and the about box. Pictures are
// kept under pictures/ for a person to look at.
#include "LegendHost.h"

#include "map/legend/ActiveSplitter.h"
#include "map/legend/LegendPages.h"
#include "map/legend/SplitterPage.h"

#include "cmake/testmain/TestPictures.h"
#include "forms/ClippedText.h"
#include "forms/Form.h"
#include "forms/Screen.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ovnlgnd;
using namespace legend_test;

namespace {

// The order in which the items are added matters: places is the third, and the hover step below
// finds it as Item(3), while the drag step takes Rivieren as item 1 and Dijken as item 2. A new
// item belongs at the end, or those indexes have to move with it.
void fillLegend(ActiveLegend& legend)
{
    legend.Header()->setText(QStringLiteral("Kaartlagen"));
    legend.Header()->setIsHyperLink(true);
    auto& items = *legend.Items();
    // Bulk update stays on until the last line of this function turns it off again, so nothing in
    // between may return early.
    legend.setBulkUpdate(true);
    auto water = items.Add("Rivieren");
    water->Symbol()->setStyle(alSymbolRectangle);
    water->Symbol()->Fill()->setColor(gdi::RGB(120, 170, 230));
    water->SubTitle()->setText("Rijn, Waal en IJssel");
    water->setChecked(true);
    auto dikes = items.Add("Dijken");
    dikes->Symbol()->setStyle(alSymbolLine);
    dikes->Symbol()->Line()->setColor(gdi::RGB(150, 80, 20));
    dikes->Symbol()->Line()->setWidth(2);
    dikes->setChecked(true);
    auto places = items.Add("Plaatsen");
    places->Symbol()->setStyle(alSymbolCircle);
    places->Symbol()->Fill()->setColor(gdi::RGB(220, 40, 40));
    // This is the one item title made a link here; the hover step needs it to have something to
    // highlight.
    places->Title()->setIsHyperLink(true);
    auto measures = items.Add("Maatregelen");
    measures->Symbol()->setStyle(alSymbolThematicUnique);
    measures->SubTitle()->setText("Status in het alternatief");
    measures->setChecked(true);
    // Each row becomes one class of measures, with its own marker shape and fill. The labels go
    // through fromLatin1, so they must stay within Latin-1.
    const struct {
        const char* label;
        int32_t style;
        gdi::COLORREF colour;
    } classes[] = {{"Actief", alSymbolSquare, gdi::RGB(0, 160, 0)},
                   {"Niet actief", alSymbolDiamond, gdi::RGB(240, 200, 0)},
                   {"Uitgesloten", alSymbolTriangleUp, gdi::RGB(200, 0, 0)},
                   {"Onbekend", alSymbolStar, gdi::RGB(255, 255, 255)}};
    for (const auto& c : classes) {
        auto cls = measures->Classes()->Add(QString::fromLatin1(c.label));
        cls->Symbol()->setStyle(c.style);
        cls->Symbol()->Fill()->setColor(c.colour);
    }
    measures->setExpanded(true);
    auto grid = items.Add("Rooster");
    grid->Symbol()->setStyle(alSymbolGrid);
    grid->setSelectable(false);
    legend.setBulkUpdate(false);
}

// Shows a page for the selected control: nothing cut off, and its picture.
void lookAtPage(forms::PropertyPage& page, QObject* control, const QString& name)
{
    // The control is selected before the page is shown, so the clipping check and the picture see
    // the page with that control's values.
    page.setSelectedControls({control});
    page.show();
    // A failed assertion leaves only this helper; the test that called it goes on with its next
    // page.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print what
    // was found to be clipped.
    EXPECT_EQ(forms::clippedControls(&page), QStringList());
    EXPECT_TRUE(forms::saveWindowPicture(&page, testsupport::picturePath(name)));
}

} // namespace

TEST(LegendLook, AHostWindowWithALegendAndThreePanes)
{
    // The scale is fixed before any control is built, so sizes and pictures don't depend on the
    // screen: 15 twips a pixel, which is 96 pixels an inch.
    forms::Screen().setTwipsPerPixel(15, 15);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Legenda en splitser"));
    window.resize(760, 520);
    // The legend, both labels and the splitter are children of the window, which deletes them when
    // it goes out of scope at the end of the test.
    auto* legend = new ActiveLegend(&window);
    forms::AmbientProperties ambient;
    legend->startNew(ambient);
    legend->setBorderStyle(alBorderFixedSingle);
    legend->resize(230, 360);
    auto* map = new QLabel(QStringLiteral("Kaart"), &window);
    map->setAlignment(Qt::AlignCenter);
    map->setAutoFillBackground(true);
    map->setStyleSheet(QStringLiteral("background: #E8F0E0; border: 1px solid #808080"));
    map->resize(300, 360);
    auto* messages = new QLabel(QStringLiteral("Meldingen"), &window);
    messages->setAlignment(Qt::AlignCenter);
    messages->setStyleSheet(QStringLiteral("background: white; border: 1px solid #808080"));
    messages->resize(700, 90);
    auto* splitter = new ActiveSplitter(&window);
    splitter->startNew(ambient);
    splitter->setSpaceOnLeft(60);
    splitter->setSpaceOnRight(60);
    splitter->setSpaceOnBottom(60);
    splitter->setSpaceInCenter(30);
    splitter->setBackColor(gdi::RGB(160, 160, 160));
    // The panes need their sizes before this call, because the layout starts from them: the
    // legend's width of 230 and the message pane's height of 90 are kept, and the map gets what
    // remains.
    splitter->Initialize(legend, map, messages);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The first layout is done at 760 x 520; the call after the window has grown to 800 x 560 is a
    // re-layout, so the picture shows panes that have followed a resize.
    splitter->Resize();
    fillLegend(*legend);
    window.resize(800, 560);
    splitter->Resize();
    // Pending resize and paint events are handled first, so that the picture shows the final
    // state.
    QApplication::processEvents();
    EXPECT_TRUE(forms::saveWindowPicture(&window, testsupport::picturePath("legend-host")));

    // Hovering the link of an item, the header link highlighted in the caption.
    auto places = legend->Items()->Item(3);
    // The area is in the coordinates of the item's own box, which is why its centre can be passed
    // to moveMouse on picItem(3) without conversion.
    const Rect title = places->GetArea(areaTitle);
    moveMouse(legend->picItem(3), QPoint((title.left + title.right) / 2, (title.top + title.bottom) / 2));
    // Checked before the picture is taken, so that a picture without the highlight cannot pass
    // unnoticed.
    EXPECT_EQ(legend->HoverState(), areaTitle);
    QApplication::processEvents();
    EXPECT_TRUE(forms::saveWindowPicture(legend, testsupport::picturePath("legend-hover")));

    // An item dragged upwards over its neighbour.
    LegendBox* dragged = legend->picItem(1);
    // All the points of this drag are relative to the dragged box. The move goes up by three
    // quarters of the neighbour's height: with a height of 40, y goes from 6 to 6 - 30 = -24,
    // above the box's own top edge.
    const QPoint grab(30, 6);
    moveMouse(dragged, grab);
    QTest::mousePress(dragged, Qt::LeftButton, {}, grab);
    moveMouse(dragged, QPoint(30, 6 - legend->picItem(2)->height() * 3 / 4), Qt::LeftButton);
    QApplication::processEvents();
    // The picture has to come before the release, while the item is still being dragged.
    EXPECT_TRUE(forms::saveWindowPicture(legend, testsupport::picturePath("legend-drag")));
    QTest::mouseRelease(dragged, Qt::LeftButton, {}, grab);
    // Rivieren was added first and is now item 2, so the drop has changed the order of the
    // collection and not just the picture.
    EXPECT_EQ(legend->Items()->Item(2)->Title()->Text(), "Rivieren");

    // Disabled.
    legend->setEnabled(false);
    QApplication::processEvents();
    EXPECT_TRUE(forms::saveWindowPicture(legend, testsupport::picturePath("legend-disabled")));
}

TEST(LegendLook, ThePropertyPagesAndTheAboutBox)
{
    forms::AmbientProperties ambient;
    ambient.UserMode = false;
    ActiveLegend legend;
    legend.startNew(ambient);
    General general;
    lookAtPage(general, &legend, QStringLiteral("page-general"));

    ActiveSplitter splitter;
    splitter.startNew(ambient);
    Splitter page;
    lookAtPage(page, &splitter, QStringLiteral("page-splitter"));

    // About shows a modal box and does not return until it is closed, so the checks are queued
    // beforehand and run from the box's own event loop. The click on cmdOK is what lets About
    // return.
    QTimer::singleShot(0, [] {
        auto* about = dynamic_cast<frmAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(forms::clippedControls(about), QStringList());
        EXPECT_TRUE(forms::saveWindowPicture(about, testsupport::picturePath("about-splitter")));
        about->cmdOK->click();
    });
    splitter.About();
}
