#pragma once
// Helpers of the grid wizard's tests: the grid fixtures (small ASCII grids
// in tests/data) as grid layers and host collections, a language object
// with a small table that counts its calls, outside tools (absent tools
// make their checks skip), and pictures kept under pictures/ in the test's
// working folder.
#include "cmake/testmain/TestPictures.h"
#include "forms/ClippedText.h"
#include "forms/tests/ErrorOf.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2Grids.h"
#include "map/gridwizard/WizardContracts.h"
#include "map/rasterinfo/tests/RasterTestSupport.h"
#include "vb/tests/QtPrint.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace wizardtest {

using forms::test::errorOf;

inline QString fixture(const QString& name) { return QStringLiteral(VK_GRWIZ_FIXTURES "/") + name; }

// A grid layer of a fixture file with its header read.
inline std::shared_ptr<ovngrid::CD2Grid> gridOf(const QString& file, const QString& id, const QString& name = {})
{
    auto grid = std::make_shared<ovngrid::CD2Grid>();
    grid->setFilename(file);
    grid->LoadHeader();
    grid->setID(id);
    grid->setName(name);
    return grid;
}

// A host's collection of grids, each under its ID.
inline std::shared_ptr<ovngrid::CD2Grids> gridsOf(const std::vector<std::shared_ptr<ovngrid::CD2Grid>>& grids)
{
    auto all = std::make_shared<ovngrid::CD2Grids>();
    for (const auto& g : grids) all->Add(g, g->ID());
    return all;
}

inline QStringList idsOf(const ovngrid::CD2Grids& grids)
{
    QStringList ids;
    for (int32_t i = 1; i <= grids.Count(); ++i) ids << grids.Item(i)->ID();
    return ids;
}

// Translates by a table ("[" + text + "]" for a text it does not know) and
// counts what it was asked.
class TableLanguage : public ovngrwiz::WizardLanguage {
public:
    void TranslateForm(QWidget* frmCaller) override { forms << (frmCaller ? frmCaller->objectName() : QString()); }
    QString TranslateStr(const QString& text) override
    {
        asked << text;
        return table.value(text, text);
    }
    QHash<QString, QString> table;
    QStringList forms, asked;
};

using rastertest::runTool;
inline const char* const kWizardGdalInfo = rastertest::kGdalInfo;
#ifdef VK_PDFTOPPM
inline const char* const kWizardPdfToPpm = VK_PDFTOPPM;
#else
inline const char* const kWizardPdfToPpm = nullptr;
#endif

// Runs body once the window shows (a modal display has begun: events that
// the window processes before, while its first page loads, do not run it).
inline void whenShown(QWidget* window, std::function<void()> body)
{
    auto* timer = new QTimer(window);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, window, [timer, window, body = std::move(body)] {
        if (!window->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        body();
    });
    timer->start();
}

// Keeps a picture of a window (cmake/testmain/TestPictures.h).
inline void keepWizardPicture(QWidget* window, const QString& name)
{
    EXPECT_TRUE(forms::saveWindowPicture(window, testsupport::picturePath(name)));
}

} // namespace wizardtest
