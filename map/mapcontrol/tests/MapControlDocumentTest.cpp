// The map control's document as a whole: a save that fails says why and
// changes nothing, the layers kept for want of their files go with the
// document when it is closed, and Verwijder kaartlaag and Kaartlaag
// toevoegen see them.
#include "MapControlTestSupport.h"

#include "map/mapcontrol/MapControl.h"

#include "forms/CommonDialogs.h"
#include "forms/Prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace mapcontrol;

namespace {

class MapControlDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(test::writeSquares(dir.filePath("squares.mpl"), {{10, 10, 40, 40, "1", "A"}}));
        ASSERT_TRUE(test::writeSquares(dir.filePath("gone.mpl"), {{50, 50, 90, 90, "2", "B"}}));
        control.resize(201, 201);
        ASSERT_TRUE(control.Layers()->Add(dir.filePath("squares.mpl")));
        ASSERT_TRUE(control.Layers()->Add(dir.filePath("gone.mpl")));
        control.Layers()->Item(2)->setName("Weg");
        document = dir.filePath("kaart.map");
        ASSERT_TRUE(control.SaveMap(document));
        ASSERT_TRUE(control.SaveError().isEmpty());
    }
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    forms::PromptRecorder prompts;
    QTemporaryDir dir;
    MapControl control;
    QString document;
};

// Into a folder that is a file, into a folder that cannot be written (not
// for root, whom the permissions do not stop) and over a document that
// cannot be written: false, a reason, and the document still named as
// before and unchanged.
TEST_F(MapControlDocument, AFailingSaveSaysWhyAndChangesNothing)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("dicht"));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("dicht"), QFile::ReadOwner | QFile::ExeOwner));
    const QString readOnly = dir.filePath("alleen-lezen.map");
    ASSERT_TRUE(QFile::copy(document, readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner));
    const bool permissionsHold = ::access(QFile::encodeName(dir.filePath("dicht")).constData(), W_OK) != 0;
    const QByteArray before = read(readOnly);
    const QString cases[] = {document + "/kaart.map", dir.filePath("dicht/kaart.map"), readOnly};
    for (const QString& target : cases) {
        SCOPED_TRACE(target.toStdString());
        if (!permissionsHold && target != cases[0]) continue;
        EXPECT_FALSE(control.SaveMap(target));
        EXPECT_FALSE(control.SaveError().isEmpty());
        EXPECT_EQ(control.Map()->Filename(), document);
    }
    EXPECT_EQ(read(readOnly), before);
    EXPECT_FALSE(QFile::exists(dir.filePath("dicht/kaart.map")));
    // A save that succeeds again forgets the reason.
    EXPECT_TRUE(control.SaveMap(document));
    EXPECT_TRUE(control.SaveError().isEmpty());
    QFile::setPermissions(dir.filePath("dicht"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A document whose layer file is missing keeps the layer's section while
// it is shown; another document opened, or the document closed, and the
// section goes with it.
TEST_F(MapControlDocument, KeptSectionsGoWithTheirDocument)
{
    ASSERT_TRUE(QFile::remove(dir.filePath("gone.mpl")));
    QString path = document;
    ASSERT_TRUE(control.LoadMap(path, 0, false));
    EXPECT_EQ(control.Layers()->Count(), 2) << "the layer shown and the one kept";
    ASSERT_EQ(control.Map()->UnavailableLayers().size(), 1u);
    EXPECT_EQ(control.Map()->UnavailableLayers()[0]->Name(), "Weg");
    const QString copy = dir.filePath("kopie.map");
    ASSERT_TRUE(control.SaveMap(copy));
    EXPECT_TRUE(read(copy).contains("Name=Weg\r\n"));
    control.CloseDocument();
    EXPECT_TRUE(control.Map()->UnavailableLayers().empty());
    EXPECT_EQ(control.Layers()->Count(), 0);
    ASSERT_TRUE(control.Layers()->Add(dir.filePath("squares.mpl")));
    ASSERT_TRUE(control.SaveMap(copy));
    EXPECT_FALSE(read(copy).contains("Name=Weg")) << "the closed document's layer is not written into another";
}

// Verwijder kaartlaag lists a kept layer, marked, and removes it by its
// name: the document saved has no section of it. Kaartlaag toevoegen of
// its file, once the file is back, brings the layer back in its place with
// its name: the document saved has one section of it.
TEST_F(MapControlDocument, VerwijderAndToevoegenSeeAKeptLayer)
{
    const QString gone = dir.filePath("gone.mpl");
    const QByteArray goneBytes = read(gone);
    ASSERT_TRUE(QFile::remove(gone));
    QString path = document;
    ASSERT_TRUE(control.LoadMap(path, 0, false));
    prompts.answerInput("weg");
    control.Dialog().RemoveLayer();
    ASSERT_EQ(prompts.count(), 1u) << "no \"This map layer does not exist.\"";
    EXPECT_TRUE(prompts.last().text.contains("\n2  Weg (niet beschikbaar)")) << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.contains("\n1  ")) << prompts.last().text.toStdString();
    EXPECT_EQ(control.Layers()->Count(), 1);
    const QString removed = dir.filePath("zonder.map");
    ASSERT_TRUE(control.SaveMap(removed));
    EXPECT_FALSE(read(removed).contains("Weg")) << read(removed).constData();
    EXPECT_FALSE(read(removed).contains("gone.mpl"));

    path = document;
    ASSERT_TRUE(control.LoadMap(path, 0, false));
    QFile back(gone);
    ASSERT_TRUE(back.open(QIODevice::WriteOnly));
    back.write(goneBytes);
    back.close();
    forms::DialogRecorder dialogs;
    dialogs.answerFiles({gone});
    prompts.clear();
    control.Dialog().AddLayers(control.hWnd(), true);
    EXPECT_EQ(prompts.count(), 0u);
    ASSERT_EQ(control.Layers()->Count(), 2);
    EXPECT_EQ(control.Layers()->Item(2)->Name(), "Weg");
    EXPECT_TRUE(control.Map()->UnavailableLayers().empty());
    const QString added = dir.filePath("erbij.map");
    ASSERT_TRUE(control.SaveMap(added));
    EXPECT_EQ(read(added).count("Name=Weg\r\n"), 1);
    EXPECT_EQ(read(added).count("gone.mpl\r\n"), 1);
}

} // namespace
