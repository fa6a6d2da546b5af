// Each page as a user sees it, in Dutch and in English, on real map
// objects: no text cut off by its control, and a picture kept under
// pictures/ for a person to look at.
#include "ControlsTestSupport.h"

#include "map/controls/Coordinates.h"
#include "map/controls/DataProperties.h"
#include "map/controls/LabelProperties.h"
#include "map/controls/Legends.h"
#include "map/controls/Properties.h"

#include "map/document/Legend.h"
#include "map/document/Map.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/vector/VectorLayer.h"

#include "forms/Screen.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>

using namespace ovnmctrl;
using namespace controls_test;

namespace {

std::shared_ptr<CMap> lookMap()
{
    auto map = std::make_shared<CMap>();
    map->setName(QStringLiteral("Vivorived"));
    map->setFilename(QStringLiteral("/kaarten/Vivorived.map"));
    auto extent = std::make_shared<CExtent>();
    extent->setxMin(155000);
    extent->setxMax(210000);
    extent->setyMin(420000);
    extent->setyMax(445000);
    map->setFullExtent(extent);
    map->setUnitMeter(1);
    map->setBackColor(0xF0E0C0);
    for (int i = 1; i <= 3; ++i) {
        auto box = map->Legends()->Item(i);
        box->setVisible(i != 3);
        box->Font()->setName(QStringLiteral("Liberation Sans"));
        box->Font()->setSize(10);
        box->setForeColor(0x800000);
        box->setBackColor(0xFFFFFF);
        box->setBorderStyle(1);
    }
    return map;
}

std::shared_ptr<CVectorLayer> lookLayer()
{
    auto layer = std::make_shared<CVectorLayer>();
    layer->setLayerType(mplLTVectorMPL);
    layer->setName(QStringLiteral("Plaatsen"));
    layer->setFilename(QStringLiteral("/kaarten/Plaatsen.mpl"));
    layer->Line()->setColor(0x0000C0);
    layer->Line()->setWidth(-2);
    layer->Fill()->setColor(0x80C0FF);
    layer->Symbol()->setStyle(mplSTTrueType);
    layer->Symbol()->Font()->setName(QStringLiteral("DejaVu Sans"));
    layer->Symbol()->setCharacter(164);
    layer->Symbol()->setSize(-12);
    layer->ZoomRange()->setMin(1000);
    layer->ZoomRange()->setMax(250000);
    auto label = layer->Label();
    label->setStyle(mplLBNameAbove);
    label->Font()->setName(QStringLiteral("Liberation Sans"));
    label->Font()->setSize(12);
    label->Font()->setColor(0x000080);
    label->Border()->setStyle(mplBSRoundedRect);
    label->Border()->Fill()->setColor(0xC0FFFF);
    label->Border()->Line()->setColor(0x404040);
    return layer;
}

std::shared_ptr<FakeDataSets> lookDataSets()
{
    auto sets = std::make_shared<FakeDataSets>();
    for (const char* name : {"Waterdiepte", "Stroomsnelheid"}) {
        auto set = std::make_shared<FakeGridDataSet>();
        set->flags = 0x7FFF;
        set->name = QString::fromLatin1(name);
        set->parameters = QStringList{"Maximum", "Gemiddeld"};
        auto p = std::make_shared<CDataProperties>();
        p->setMinValue(0);
        p->setMaxValue(5);
        p->setNrOfClasses(6);
        p->setValueFormat(QStringLiteral("0.00"));
        p->setColorScheme(mplCRBlue2RedDi);
        p->Reclassify();
        set->properties = p;
        sets->items.push_back(set);
    }
    return sets;
}

template <class Page>
void look(const char* name, const com::ObjectPtr& client, const std::function<void(Page&)>& prepare = {})
{
    for (const LookLanguage& l : kLookLanguages) {
        SCOPED_TRACE(std::string(name) + "-" + l.suffix);
        const auto language = programLanguage(l.index);
        auto page = startedPage<Page>();
        page->setLanguage(language);
        page->setClient(client);
        if (prepare) prepare(*page);
        page->RefreshContents();
        const QStringList clipped = lookAt(*page, QStringLiteral("%1-%2").arg(QLatin1String(name), QLatin1String(l.suffix)));
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral("; ")).toStdString();
    }
}

} // namespace

TEST(PagesLook, CoordinatesOfAMap) { look<Coordinates>("Coordinates", lookMap()); }

TEST(PagesLook, CoordinatesOfAGrid)
{
    auto grid = std::make_shared<FakeGridLayer>();
    grid->file = QStringLiteral("/kaarten/hoogte.asc");
    grid->extent = std::make_shared<CExtent>();
    grid->extent->setxMax(5000);
    grid->extent->setyMax(2500);
    grid->cols = 200;
    grid->rows = 100;
    grid->colWidth = 25;
    grid->rowHeight = 25;
    look<Coordinates>("Coordinates-grid", grid);
}

TEST(PagesLook, PropertiesOfALayerAndOfAMap)
{
    look<Properties>("Properties", lookLayer());
    look<Properties>("Properties-map", lookMap());
    look<Properties>("Properties-none", std::make_shared<Unrelated>());
}

TEST(PagesLook, LabelProperties) { look<LabelProperties>("LabelProperties", lookLayer()); }

TEST(PagesLook, Legends)
{
    const auto map = lookMap();
    look<Legends>("Legends", map->Legends());
}

// A desktop's font is larger and wider than the test's own; the dialog
// still gives the page only its designed size. The list of legends keeps
// room for its entries, their tick boxes and texts, without a scroll bar.
TEST(PagesLook, LegendsListFitsUnderLargerDesktopFonts)
{
    const QFont kept = QApplication::font();
    const auto map = lookMap();
    // 9 points is the desktop's own size (and what a scale factor enlarges
    // along with the page); 10 points is a desktop set larger.
    for (const int points : {9, 10}) {
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points));
        for (const LookLanguage& l : kLookLanguages) {
            SCOPED_TRACE(QStringLiteral("DejaVu Sans %1 pt, %2").arg(points).arg(QLatin1String(l.suffix)).toStdString());
            auto page = std::make_unique<Legends>();
            page->startFrom(forms::PropertyBag{});
            // The page holds its language and client weakly.
            const auto language = programLanguage(l.index);
            const auto legends = map->Legends();
            page->setLanguage(language);
            page->setClient(legends);
            page->RefreshContents();
            // The size the dialog's tab gives the page, whatever the font.
            page->setFixedSize(forms::twipsToPixelsX(5790), forms::twipsToPixelsY(3570));
            page->show();
            QCoreApplication::processEvents();
            page->repaint();
            forms::saveWindowPicture(page.get(), testsupport::picturePath(QStringLiteral("Legends-%1pt-%2")
                                                                                 .arg(points)
                                                                                 .arg(QLatin1String(l.suffix))));
            QListWidget& list = *page->lstItems;
            ASSERT_EQ(list.count(), 3);
            EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
            const int room = list.viewport()->width();
            for (int i = 0; i < list.count(); ++i) {
                const QModelIndex index = list.model()->index(i, 0);
                EXPECT_LE(list.sizeHintForIndex(index).width(), room) << list.item(i)->text().toStdString();
                EXPECT_LE(list.visualRect(index).left() + list.sizeHintForIndex(index).width(), room)
                    << list.item(i)->text().toStdString();
            }
            const QStringList clipped = forms::clippedControls(page.get());
            EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral("; ")).toStdString();
        }
    }
    QApplication::setFont(kept);
}

TEST(PagesLook, DataProperties)
{
    look<DataProperties>("DataProperties", lookDataSets());
    look<DataProperties>("DataProperties-none", std::make_shared<Unrelated>());
    // A data set without valid data: its file instead of the classes.
    auto invalid = std::make_shared<FakeDataSet>();
    invalid->flags = 0x7FFF;
    invalid->valid = false;
    invalid->fileName = QStringLiteral("/kaarten/resultaten/waterdiepte_maximum_2050.bil");
    look<DataProperties>("DataProperties-invalid", invalid);
}

namespace {

// The font the program gets from a desktop (its default, DejaVu Sans 9
// points), beside the test's own.
std::vector<QFont> desktopFonts() { return {QApplication::font(), QFont(QStringLiteral("DejaVu Sans"), 9)}; }

} // namespace

// The data page as the map settings hold it (on a tab of their tab control,
// 6255 x 4995 twips), with the classification row and the parameters shown:
// "Classes:" and "Classify each parameter separately" whole in both
// languages, under desktop fonts.
TEST(PagesLook, DataPageOnTheMapSettingsTabUnderDesktopFonts)
{
    const QFont kept = QApplication::font();
    const auto sets = lookDataSets();
    for (const QFont& font : desktopFonts()) {
        QApplication::setFont(font);
        for (const LookLanguage& l : kLookLanguages) {
            SCOPED_TRACE(QStringLiteral("%1 %2 pt, %3").arg(font.family()).arg(font.pointSizeF()).arg(QLatin1String(l.suffix)).toStdString());
            const auto language = programLanguage(l.index);
            QTabWidget tab;
            auto* page = new DataProperties;
            page->startFrom(forms::PropertyBag{});
            tab.addTab(page, QStringLiteral("Data "));
            tab.resize(forms::twipsToPixelsX(6255), forms::twipsToPixelsY(4995));
            page->setLanguage(language);
            page->setClient(sets);
            page->RefreshContents();
            tab.show();
            QCoreApplication::processEvents();
            ASSERT_TRUE(page->chkData(4)->isVisibleTo(page));
            ASSERT_TRUE(page->lblData(2)->isVisibleTo(page));
            forms::saveWindowPicture(&tab, testsupport::picturePath(QStringLiteral("DataProperties-tab-%1-%2")
                                                                        .arg(font.family().section(' ', 0, 0))
                                                                        .arg(QLatin1String(l.suffix))));
            const QStringList clipped = forms::clippedControls(page);
            EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral("; ")).toStdString();
            // Inside the page, too, and the bottom row's buttons side by side.
            for (QWidget* w : {static_cast<QWidget*>(page->chkData(4)), static_cast<QWidget*>(page->lblData(2))})
                EXPECT_LE(w->geometry().right(), page->width()) << w->objectName().toStdString();
            for (int i = 4; i <= 7; ++i) {
                const QRect r = page->cmdRange(i)->geometry();
                const QRect next = i < 7 ? page->cmdRange(i + 1)->geometry() : page->cmdSave->geometry();
                EXPECT_LT(r.right(), next.left()) << i;
            }
        }
    }
    QApplication::setFont(kept);
}
