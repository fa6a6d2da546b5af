// What the program makes in the temporary folder for a session is gone when
// the session ends: the binary copy of an ASCII grid added to the map window
// (Bestand › Kaartlaag toevoegen), also when drawing the grid failed. The
// temporary folder is one of the test's own; the program ends as the user
// ends it, through EndApplication (the process then ends without running
// any destructor).
#include "main/media/tests/MediaFixture.h"

#include "main/shell/Shutdown.h"

#include "forms/CommonDialogs.h"
#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"

#include <QApplication>
#include <QDir>

namespace {

class SessionTempFiles : public MediaOnDemo {
protected:
    void SetUp() override
    {
        QDir().mkpath(tmp.path());
        savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        MediaOnDemo::SetUp();
    }
    void TearDown() override
    {
        MediaOnDemo::TearDown();
        qputenv("TMPDIR", savedTmp);
    }
    // What the temporary folder holds.
    QStringList left() const { return QDir(tmp.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    // The map window with the demo grid added through the file menu.
    frmClickMap& mapWithGrid(const QString& grid)
    {
        frmClickMap& w = ClickMapWindow();
        w.Show();
        w.resize(900, 700);
        QApplication::processEvents();
        forms::DialogRecorder dialogs;
        dialogs.answerFiles({grid});
        w.mnuFile_Click(7);
        return w;
    }
    void endTheProgram()
    {
        EXPECT_THROW(EndApplication(false), forms::ProgramEnded);
        EXPECT_TRUE(ends.ended());
    }

    QTemporaryDir tmpRoot;
    QDir tmp{tmpRoot.filePath("tmp")};
    QByteArray savedTmp;
};

TEST_F(SessionTempFiles, TheGridsBinaryCopyIsGoneWhenTheProgramEnds)
{
    frmClickMap& w = mapWithGrid(dir.path() + "/map/Waterdiepte.asc");
    const auto layers = w.objMap->Layers();
    ASSERT_EQ(layers->Item(layers->Count())->LayerType(), mplLTGrid);
    w.objMap->Redraw();
    ASSERT_FALSE(left().isEmpty()) << "the grid is drawn from a binary copy in the temporary folder";
    endTheProgram();
    EXPECT_EQ(left().join(", ").toStdString(), "");
}

TEST_F(SessionTempFiles, TheGridsBinaryCopyIsGoneAlsoWhenDrawingTheGridFailed)
{
    // A grid whose last rows are missing: its header reads, but it is no
    // layer (the message names it, in the window's Dutch), and nothing of
    // it stays behind.
    QFile full(dir.path() + "/map/Waterdiepte.asc");
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    const QByteArray text = full.readAll();
    QFile cut(dir.path() + "/map/Afgebroken.asc");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(text.left(text.size() * 2 / 3));
    cut.close();
    forms::PromptRecorder prompts;
    prompts.acceptDefaults();
    frmClickMap& w = mapWithGrid(cut.fileName());
    ASSERT_GE(prompts.count(), 1u);
    EXPECT_TRUE(prompts.records().front().text.startsWith(QStringLiteral("Het bestand houdt te vroeg op")))
        << prompts.records().front().text.toStdString();
    EXPECT_TRUE(prompts.records().front().text.contains(QStringLiteral("Bestand: ") + cut.fileName()))
        << prompts.records().front().text.toStdString();
    const auto layers = w.objMap->Layers();
    for (int32_t i = 1; i <= layers->Count(); ++i) EXPECT_NE(layers->Item(i)->File(), cut.fileName());
    w.objMap->Redraw();
    endTheProgram();
    EXPECT_EQ(left().join(", ").toStdString(), "");
}

} // namespace
