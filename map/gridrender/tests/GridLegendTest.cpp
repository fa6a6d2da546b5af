// The legend-file lookup of grid data sets: the named settings file, the
// legend file beside the data, the colour file, in that order.
#include "map/gridrender/GridLegend.h"
#include "map/objects/DataProperties.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ovngrid;

namespace {

class LegendFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Settings of n classes up to max saved under section in file.
    void save(const QString& file, const QString& section, int n, double max)
    {
        CDataProperties p;
        p.setNrOfClasses(n);
        p.setMinValue(0);
        p.setMaxValue(max);
        p.Reclassify();
        ASSERT_TRUE(p.SaveTo(file, section));
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(LegendFiles, TheNamedSettingsFileComesFirstWithItsOwnSectionThenTheDataFiles)
{
    save(path(QStringLiteral("own.set")), QStringLiteral("depth.ASC Waterdepth"), 3, 30);
    save(path(QStringLiteral("depth.leg")), QStringLiteral("Waterdepth"), 5, 50);
    CDataProperties p;
    p.setParameter(QStringLiteral("Waterdepth"));
    p.setFileName(path(QStringLiteral("own.set")));
    ASSERT_TRUE(ReadLegendFile(path(QStringLiteral("depth.asc")), -9999, p));
    EXPECT_EQ(p.NrOfClasses(), 3) << "the data file's section of the named file";
    EXPECT_EQ(p.FileName(), path(QStringLiteral("own.set")));

    save(path(QStringLiteral("own.set")), QStringLiteral("Waterdepth"), 4, 40);
    ASSERT_TRUE(ReadLegendFile(path(QStringLiteral("depth.asc")), -9999, p));
    EXPECT_EQ(p.NrOfClasses(), 4) << "its own section before the data file's";
}

TEST_F(LegendFiles, TheLegendBesideTheDataThenTheColourFile)
{
    CDataProperties p;
    p.setParameter(QStringLiteral("Waterdepth"));
    // Nothing beside the data: the legend file is named anyway, and nothing
    // is read.
    EXPECT_FALSE(ReadLegendFile(path(QStringLiteral("depth.asc")), -9999, p));
    EXPECT_EQ(p.FileName(), path(QStringLiteral("depth.leg")));

    // The data file's section in the legend file, found without regard to
    // case (written as "DEPTH.asc waterdepth" elsewhere).
    p.setFileName(QString());
    save(path(QStringLiteral("Depth.LEG")), QStringLiteral("DEPTH.asc waterdepth"), 6, 60);
    ASSERT_TRUE(ReadLegendFile(path(QStringLiteral("depth.asc")), -9999, p));
    EXPECT_EQ(p.NrOfClasses(), 6);
    EXPECT_EQ(p.FileName(), path(QStringLiteral("Depth.LEG"))) << "the file keeps the case it has";
    EXPECT_NE(p.NoDataValue()->Min(), -9999) << "a legend file leaves the no-data value";

    // A colour file sets the no-data bounds to the data set's.
    QFile::remove(path(QStringLiteral("Depth.LEG")));
    p.setFileName(QString());
    QFile clr(path(QStringLiteral("depth.clr")));
    ASSERT_TRUE(clr.open(QIODevice::WriteOnly));
    clr.write("0 0 0 255\r\n10 0 255 0\r\n20 255 0 0\r\n");
    clr.close();
    ASSERT_TRUE(ReadLegendFile(path(QStringLiteral("depth.asc")), -77, p));
    EXPECT_EQ(p.NrOfClasses(), 2);
    EXPECT_EQ(p.NoDataValue()->Min(), -77);
    EXPECT_EQ(p.NoDataValue()->Max(), -77);
    EXPECT_EQ(p.FileName(), path(QStringLiteral("depth.leg"))) << "the settings' file stays the legend file";
}
