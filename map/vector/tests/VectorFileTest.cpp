// The own vector format: headers of both generations, widening and
// narrowing, the header rewrite guard, and damaged files.
#include "map/vector/VectorFile.h"
#include "vb/Error.h"
#include "map/vector/tests/VectorFixturePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace ovnMap;

namespace {

// A failed open is recorded as a test failure without stopping the test; the read then yields an
// empty array and the caller goes on with that.
QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

class VectorFileTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture object per test, so each test gets its own directory,
    // removed with its contents when the object is destroyed.
    QTemporaryDir dir;
    // Opening for writing truncates, so a name can be reused within a loop. The QFile is closed as
    // the function returns, so the bytes are on disk before the caller reads the path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

TEST_F(VectorFileTest, Mpl3HeaderIsWidened)
{
    TMPLHeader h;
    QString version;
    ASSERT_TRUE(ReadMPLHeader(fixture("header3.mpl"), h, version));
    EXPECT_EQ(version, "MPL3.0");
    EXPECT_EQ(h.Tag, "MPL3.0");
    EXPECT_DOUBLE_EQ(h.Extent.xMin, 1.5);
    EXPECT_DOUBLE_EQ(h.Extent.yMax, 52.5);
    EXPECT_EQ(h.IntExtent.xMin, -16383); // 0xC001 sign-extended
    EXPECT_EQ(h.IntExtent.yMin, -8191);
    EXPECT_EQ(h.IntExtent.xMax, 16383);
    EXPECT_EQ(h.Count, 65535); // 0xFFFF is a count, not -1
    EXPECT_EQ(h.Lines, 3);
    EXPECT_EQ(h.Points, 2);
    EXPECT_EQ(h.Polygons, 1);
    EXPECT_EQ(h.MaxPoints, 40000);
    // The 16 characters stored in the older record come back padded with spaces to 32, the width
    // names have in both generations once read.
    EXPECT_EQ(h.Name, QString("Maas en Waal 16c").leftJustified(32, ' '));
    // Styles are signed 16-bit values and keep their sign when widened, unlike Count above.
    EXPECT_EQ(h.LineStyle, -2);
    EXPECT_EQ(h.LineColor, 0xFF);
    EXPECT_DOUBLE_EQ(h.LineWidth, 0.5);
    EXPECT_EQ(h.FillStyle, 3);
    EXPECT_FLOAT_EQ(h.XScale, 2.0f);
    // 110 is the 6-byte tag plus the 104-byte record, so the index starts directly behind the
    // older header.
    EXPECT_EQ(h.IndexOffset, 110);
    EXPECT_EQ(h.IDOffset, 200);
    EXPECT_EQ(h.IDDataOffset, 0);
    EXPECT_EQ(h.NameTableOffset, 300);
    EXPECT_EQ(h.CoordOffset, 500);
}

TEST_F(VectorFileTest, FreshFilesOfBothGenerations)
{
    TMPLHeader h3, h4;
    QString v3, v4;
    ASSERT_TRUE(ReadMPLHeader(fixture("sample3.mpl"), h3, v3));
    ASSERT_TRUE(ReadMPLHeader(fixture("sample4.mpl"), h4, v4));
    EXPECT_EQ(h3.IndexOffset, 110);
    EXPECT_EQ(h4.IndexOffset, 178);
    EXPECT_EQ(v4, "MVL4.0");
    EXPECT_EQ(h3.Name, QString("Rivers").leftJustified(32, ' ')); // trimmed, then padded
    EXPECT_EQ(h4.Name, QString("Rivers").leftJustified(32, ' '));
    EXPECT_EQ(h3.Count, 4);
    EXPECT_EQ(h4.Count, 5);
    EXPECT_EQ(h4.Polygons, 2);
    EXPECT_NE(h4.IDDataOffset, 0);
    EXPECT_EQ(h3.IntExtent.xMax, 16383);
    EXPECT_EQ(h4.IntExtent.yMin, -16383);
}

TEST_F(VectorFileTest, TagsDecideValidity)
{
    const QByteArray mpl3 = bytesOf(fixture("sample3.mpl"));
    const QByteArray mvl4 = bytesOf(fixture("sample4.mpl"));
    struct Case {
        const char* tag;
        bool mvl4Body;
        bool valid;
    } cases[] = {
        {"MPL3.0", false, true}, {"mpl3.0", false, true}, {"MPL3.5", false, true}, {"MPL4.0", false, true},
        {"MPL2.5", false, false}, {"MPLx.y", false, false}, {"MVL4.0", true, true}, {"MVL4.1", true, false},
        {"mvl4.0", true, false},  {"SHP000", false, false},
    };
    for (const auto& c : cases) {
        QByteArray bytes = c.mvl4Body ? mvl4 : mpl3;
        // Each tag is six characters long, so the swap leaves all later fields at their offsets.
        bytes.replace(0, 6, c.tag);
        TMPLHeader h;
        // The fixtures hold counts of 4 and 5, so a -7 that survives the call shows that a refused
        // file did not touch the header.
        h.Count = -7;
        QString version = "x";
        EXPECT_EQ(ReadMPLHeader(write("t.mpl", bytes), h, version), c.valid) << c.tag;
        // The version is reported for refused tags too, in the case in which the file holds it.
        EXPECT_EQ(version, QString::fromLatin1(c.tag)) << c.tag;
        if (!c.valid) {
            EXPECT_EQ(h.Count, -7) << c.tag; // untouched
        }
    }
}

TEST_F(VectorFileTest, ShortOrMissingFilesAreRefusedAndLeaveTheHeader)
{
    const QByteArray mpl3 = bytesOf(fixture("sample3.mpl"));
    const QByteArray mvl4 = bytesOf(fixture("sample4.mpl"));
    // The lengths sit just below each limit: 5 bytes cannot hold a tag, 109 is one short of the
    // older header's 110, and 177 one short of the newer one's 178.
    for (const QByteArray& bytes : {mpl3.left(5), mpl3.left(109), mvl4.left(177), QByteArray()}) {
        TMPLHeader h;
        h.Name = "kept";
        QString version;
        EXPECT_FALSE(ReadMPLHeader(write("short.mpl", bytes), h, version)) << bytes.size();
        EXPECT_EQ(h.Name, "kept");
    }
    TMPLHeader h;
    QString version = "x";
    EXPECT_FALSE(ReadMPLHeader(dir.filePath("missing.mpl"), h, version));
    // A missing file clears the version, so the earlier "x" does not survive, whereas the header
    // is left alone on failure.
    EXPECT_EQ(version, "");
    EXPECT_EQ(OpenMPLFile(dir.filePath("missing.mpl"), version, h), nullptr);
}

TEST_F(VectorFileTest, Mpl3RecordRoundTripsAndNarrows)
{
    const QByteArray file = bytesOf(fixture("header3.mpl"));
    TMPLHeader h;
    ASSERT_TRUE(ParseMPLHeader(file, h));
    // The older record is made without its tag, hence the comparison from byte 6; the newer one
    // below includes it.
    EXPECT_EQ(MakeMPL3Header(h), file.mid(6, 104));

    // Counts beyond 16 bits keep the largest value (a wrapped count would
    // read back as a small, wrong one).
    struct Case {
        int32_t count;
        uint16_t stored;
    } cases[] = {{0, 0}, {65535, 65535}, {65536, 65535}, {98303, 65535}, {200000, 65535}, {-1, 65535}, {-40000, 65535}};
    // Plain truncation would turn 65536 into 0, 98303 into 32767 and -40000 into 25536; the
    // largest value is stored instead.
    for (const auto& c : cases) {
        h.Count = c.count;
        const QByteArray rec = MakeMPL3Header(h);
        // Count lies at byte 24 of the record, low byte first, which is byte 30 of the file. The
        // casts to uint8_t keep a byte such as 0xFF from being sign-extended where char is signed.
        EXPECT_EQ(uint16_t(uint8_t(rec[24]) | uint8_t(rec[25]) << 8), c.stored) << c.count;
    }
    // A long name is cut to 16 characters.
    h.Name = "  A name longer than sixteen  ";
    // Outer spaces are trimmed before the cut; otherwise the two leading ones would take up part
    // of the 16 characters.
    EXPECT_EQ(MakeMPL3Header(h).mid(34, 16), "A name longer th");
    // The integer extent and the styles must fit 16 bits.
    for (auto set : std::initializer_list<std::function<void(TMPLHeader&)>>{
             [](TMPLHeader& x) { x.IntExtent.xMax = 32768; }, [](TMPLHeader& x) { x.LineStyle = -32769; },
             [](TMPLHeader& x) { x.FillStyle = 40000; }}) {
        // Each setter works on a fresh copy, so one field alone is out of range. The count of
        // -40000 left in h by the loop above raises nothing, because counts are clamped. 40000
        // would fit an unsigned field but exceeds the signed limit of 32767.
        TMPLHeader bad = h;
        set(bad);
        try {
            MakeMPL3Header(bad);
            ADD_FAILURE() << "no overflow";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::err::Overflow);
        }
    }
}

TEST_F(VectorFileTest, Mvl4RecordRoundTrips)
{
    const QByteArray file = bytesOf(fixture("sample4.mpl"));
    TMPLHeader h;
    ASSERT_TRUE(ParseMPLHeader(file, h));
    EXPECT_EQ(MakeMVL4Header(h), file.left(kMVL4HeaderSize));
}

// A header is written back only if its CoordOffset equals the one in the file, which keeps a
// header from being put on a file with another layout. A true result therefore means that no error
// occurred, not that something was written.
TEST_F(VectorFileTest, RewriteIsGuardedByTheCoordinateOffset)
{
    for (const char* name : {"sample3.mpl", "sample4.mpl"}) {
        const QByteArray original = bytesOf(fixture(name));
        const QString path = write(name, original);
        TMPLHeader h;
        QString version;
        ASSERT_TRUE(ReadMPLHeader(path, h, version));
        h.Name = "Edited";
        h.LineColor = 0x123456;

        TMPLHeader moved = h;
        moved.CoordOffset += 4;
        EXPECT_TRUE(RewriteMPLHeader(path, moved)) << name; // nothing written, no error
        EXPECT_EQ(bytesOf(path), original) << name;

        EXPECT_TRUE(RewriteMPLHeader(path, h)) << name;
        TMPLHeader back;
        ASSERT_TRUE(ReadMPLHeader(path, back, version));
        EXPECT_EQ(back.Name.trimmed(), "Edited") << name;
        EXPECT_EQ(back.LineColor, 0x123456) << name;
        const QByteArray after = bytesOf(path);
        EXPECT_EQ(after.size(), original.size());
        // Comparing from IndexOffset on covers the whole file behind the header.
        EXPECT_EQ(after.mid(h.IndexOffset), original.mid(h.IndexOffset)) << name; // records untouched

        // A narrowing overflow leaves the MPL3 file as it was.
        if (QByteArray(name) == "sample3.mpl") {
            const QByteArray before = bytesOf(path);
            TMPLHeader bad = back;
            bad.IntExtent.xMin = -40000;
            // The overflow is answered with false here, whereas MakeMPL3Header called directly
            // throws it.
            EXPECT_FALSE(RewriteMPLHeader(path, bad));
            EXPECT_EQ(bytesOf(path), before);
        }
    }
    // "#MPL31" takes the wide layout without comparison; other tags get nothing.
    QByteArray old = bytesOf(fixture("sample4.mpl"));
    old.replace(0, 6, "#MPL31");
    const QString path = write("old.mpl", old);
    TMPLHeader h;
    ASSERT_TRUE(ParseMPLHeader(bytesOf(fixture("sample4.mpl")), h));
    // An offset of 1 cannot match the file's own, so the changed tag below proves that the write
    // took place without the comparison.
    h.CoordOffset = 1;
    EXPECT_TRUE(RewriteMPLHeader(path, h));
    EXPECT_EQ(bytesOf(path).left(6), "MVL4.0");
    QByteArray other = old;
    other.replace(0, 6, "XYZ1.0");
    const QString otherPath = write("other.mpl", other);
    EXPECT_TRUE(RewriteMPLHeader(otherPath, h));
    EXPECT_EQ(bytesOf(otherPath), other);
    EXPECT_FALSE(RewriteMPLHeader(dir.filePath("missing.mpl"), h));
}

TEST_F(VectorFileTest, RecordReadersStopAtTheEndOfTheFile)
{
    MplFile f(QByteArray("abcdef"));
    // Offset 2 plus 4 bytes ends exactly at the size of 6, the furthest a read may reach.
    EXPECT_EQ(QByteArray(f.at(2, 4), 4), "cdef");
    // An offset beyond the end is refused even for zero bytes. With INT64_MAX, offset plus length
    // would overflow, so the bounds check must not depend on that sum.
    for (auto [offset, n] : {std::pair<int64_t, int64_t>{3, 4}, {-1, 1}, {7, 0}, {0, -1}, {2, INT64_MAX}}) {
        try {
            f.at(offset, n);
            ADD_FAILURE() << offset << " " << n;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::err::InputPastEndOfFile);
        }
    }
    // The literal is split because \x would otherwise take the a and b as further hex digits.
    MplFile counted(QByteArray("\x05" "ab", 3)); // claims 5 characters, holds 2
    EXPECT_THROW(counted.countedStringAt(0), vb::Error);
}

} // namespace
