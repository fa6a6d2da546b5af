#pragma once
// What the property page tests share: stand-ins for the objects a page edits
// (layers of each kind, data sets and their collections, as outside classes
// answering the contracts), the program's language file in Dutch or English,
// pages started as a host starts them, and the pictures kept for a person to
// look at.
#include "map/controls/PropertyControl.h"
#include "map/controls/Shared.h"

#include "cmake/testmain/TestPictures.h"
#include "forms/ClippedText.h"
#include "forms/UserControl.h"
#include "language/KVTlng.h"
#include "map/contracts/Enums.h"
#include "map/document/MapLib.h"
#include "map/contracts/NullContracts.h"
#include "map/objects/DataProperties.h"
#include "map/objects/Geometry.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace controls_test {

// A layer of any kind with plain stored values (a map library layer reads
// its transparency as -999; tests set what they need).
class FakeLayer : public ILayerNull {
public:
    bool visible = true, inLegend = true, selectable = false;
    double transparency = -999;
    QString name, file;
    int32_t type = mplLTVectorMPL;
    std::shared_ptr<CExtent> extent;
    std::shared_ptr<CZoomRange> zoom;
    int saveDefaultsCalls = 0;
    bool saveDefaultsFails = false;

protected:
    bool ILayer_Visible() override { return visible; }
    void ILayer_setVisible(bool v) override { visible = v; }
    bool ILayer_InLegend() override { return inLegend; }
    void ILayer_setInLegend(bool v) override { inLegend = v; }
    bool ILayer_Selectable() override { return selectable; }
    void ILayer_setSelectable(bool v) override { selectable = v; }
    double ILayer_Transparency() override { return transparency; }
    void ILayer_setTransparency(double v) override { transparency = v; }
    QString ILayer_Name() override { return name; }
    void ILayer_setName(const QString& v) override { name = v; }
    QString ILayer_File() override { return file; }
    int32_t ILayer_LayerType() override { return type; }
    std::shared_ptr<IExtent> ILayer_FullExtent() override { return extent; }
    std::shared_ptr<IZoomRange> ILayer_ZoomRange() override { return zoom; }
    bool ILayer_SaveDefaults() override
    {
        ++saveDefaultsCalls;
        if (saveDefaultsFails) vb::raise(75, QStringLiteral("Layer"), QStringLiteral("Path/File access error"));
        return true;
    }
};

// A grid layer: a layer with rows and columns.
class FakeGridLayer : public FakeLayer, public IRowColDimNull {
public:
    std::vector<com::Guid> interfaceIds() const override
    {
        return com::joinIds({ILayer::ids(), IRowColDim::ids()});
    }
    int32_t cols = 0, rows = 0;
    double colWidth = 0, rowHeight = 0;

protected:
    int32_t IRowColDim_Rows() override { return rows; }
    int32_t IRowColDim_Cols() override { return cols; }
    double IRowColDim_RowHeight() override { return rowHeight; }
    double IRowColDim_ColWidth() override { return colWidth; }
};

// A data set with plain stored values; Store, Restore and RemoveStore are
// counted in `calls` ("S", "R", "X").
class FakeDataSet : public IDataSetNull {
public:
    int32_t flags = 0;
    bool visible = true, smooth = false, valid = true;
    int32_t dataType = 1;
    QString fileName, name;
    std::shared_ptr<IDataProperties> properties;
    QStringList parameters;
    int32_t parameterSelected = 1;
    QString calls;

protected:
    mplDataOptions IDataSet_Flags() override { return static_cast<mplDataOptions>(flags); }
    bool IDataSet_Visible() override { return visible; }
    void IDataSet_setVisible(bool v) override { visible = v; }
    bool IDataSet_Smooth() override { return smooth; }
    void IDataSet_setSmooth(bool v) override { smooth = v; }
    int32_t IDataSet_DataType() override { return dataType; }
    void IDataSet_setDataType(int32_t v) override { dataType = v; }
    QString IDataSet_FileName() override { return fileName; }
    void IDataSet_setFileName(const QString& v) override { fileName = v; }
    QString IDataSet_Name() override { return name; }
    bool IDataSet_Valid() override { return valid; }
    std::shared_ptr<IDataProperties> IDataSet_Properties() override { return properties; }
    int32_t IDataSet_ParameterCount() override { return static_cast<int32_t>(parameters.size()); }
    QString IDataSet_ParameterName(int32_t i) override { return parameters.value(i - 1); }
    int32_t IDataSet_ParameterSelected() override { return parameterSelected; }
    void IDataSet_setParameterSelected(int32_t v) override { parameterSelected = v; }
    bool IDataSet_Store() override
    {
        calls += QLatin1Char('S');
        return false;
    }
    bool IDataSet_Restore() override
    {
        calls += QLatin1Char('R');
        return false;
    }
    bool IDataSet_RemoveStore() override
    {
        calls += QLatin1Char('X');
        return false;
    }
};

// A grid data set: with shade and isoline settings.
class FakeGridDataSet : public FakeDataSet, public IDataShadeNull, public IDataIsolineNull {
public:
    std::vector<com::Guid> interfaceIds() const override
    {
        return com::joinIds({IDataSet::ids(), IDataShade::ids(), IDataIsoline::ids()});
    }
    bool shadeOn = false, isolinesOn = false;

protected:
    bool IDataShade_Enabled() override { return shadeOn; }
    void IDataShade_setEnabled(bool v) override { shadeOn = v; }
    bool IDataIsoline_Enabled() override { return isolinesOn; }
    void IDataIsoline_setEnabled(bool v) override { isolinesOn = v; }
};

class FakeDataSets : public IDataSetsNull {
public:
    std::vector<std::shared_ptr<IDataSet>> items;
    int32_t selected = 1;

protected:
    int32_t IDataSets_Count() override { return static_cast<int32_t>(items.size()); }
    std::shared_ptr<IDataSet> IDataSets_Item(int32_t i) override
    {
        if (i < 1 || i > static_cast<int32_t>(items.size())) vb::raise(vb::err::SubscriptOutOfRange);
        return items[static_cast<std::size_t>(i - 1)];
    }
    void IDataSets_setSelectedIndex(int32_t v) override { selected = v; }
    int32_t IDataSets_SelectedIndex() override { return selected; }
};

// Whether a control shows on its page once the page is shown.
inline bool shown(const QWidget* w) { return w->isVisibleTo(w->window()); }

// An object answering none of the contracts a page shows.
class Unrelated : public com::Object {};

// The program's language file with Dutch (1) or English (2) chosen; index
// 0 leaves a loaded file untranslated.
inline std::shared_ptr<KVTlng> programLanguage(int32_t index)
{
    auto lng = std::make_shared<KVTlng>();
    lng->setFile(QStringLiteral(VK_SOURCE_ROOT "/data/Vlietkompas.lng"));
    lng->setIndex(index == 0 ? 1 : index);
    lng->Load();
    if (index == 0) lng->setIndex(0);
    return lng;
}

// The languages a window is looked at in: the index in the program's
// language file and the suffix of its pictures.
struct LookLanguage {
    int32_t index;
    const char* suffix;
};
inline constexpr LookLanguage kLookLanguages[] = {{1, "nl"}, {2, "en"}};

// A page started as a host at run time starts it, at the page's design size.
template <class Page>
std::unique_ptr<Page> startedPage()
{
    auto page = std::make_unique<Page>();
    page->startFrom(forms::PropertyBag{});
    page->resize(page->minimumSizeHint());
    return page;
}

// A started page showing the client.
template <class Page>
std::unique_ptr<Page> pageOn(const com::ObjectPtr& client)
{
    auto page = startedPage<Page>();
    page->setClient(client);
    page->RefreshContents();
    return page;
}

// Gives a field the focus as the user's click would: its window shown and
// active first, so that the field's focus events run.
inline void giveFocus(QWidget* field)
{
    QWidget* window = field->window();
    if (!window->isVisible()) window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    field->setFocus();
    QCoreApplication::processEvents();
}

// Shows the page, keeps its picture (cmake/testmain/TestPictures.h) and
// reports the controls whose text does not fit.
inline QStringList lookAt(QWidget& page, const QString& name)
{
    // As small as the page allows: what fits there fits anywhere.
    page.resize(page.minimumSizeHint());
    page.show();
    page.repaint();
    forms::saveWindowPicture(&page, testsupport::picturePath(name));
    return forms::clippedControls(&page);
}

} // namespace controls_test
