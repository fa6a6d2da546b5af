// FileConvert: the output format chosen by MPLFormat, the older
// generation's size check and its replies, cancelling, IgnoreZeroID, the
// progress of both passes, and what it leaves alone.
#include "ImportTestSupport.h"

#include "map/document/MapLib.h"
#include "map/vector/VectorFile.h"

#include <QTemporaryDir>

using namespace importtest;

namespace {

// Small BNA inputs are built in memory by bnaLines, written to the test's directory and run
// through CImport's FileOpen and FileConvert. The outcome is judged from outside: by the return
// value, by whether the output exists, and by its leading bytes or the header that ReadMPLHeader
// returns. Callbacks on ImportStatus observe or cancel the run, while a Watched importer answers
// its errors with a preset reply and records them. A conversion reads its open input to the end,
// so cases that compare settings take a new importer and open the file again.
class ImportConvertTest : public ImportDirTest {
protected:
    // Six bytes are just the length of the signatures compared here, such as "MVL4.0".
    QString tag(const QString& name) const { return QString::fromLatin1(readBytes(path(name)).left(6)); }
};

// A BNA file of n lines of two points each, IDs "1".."n" (with `zero` the
// second one is "0"), and one line of `bigPoints` points named "big".
QByteArray bnaLines(int n, int bigPoints = 0, bool zero = false)
{
    QByteArray b;
    // The negative count marks an open line; a positive one would make a ring. Line i runs from
    // (i,0) to (i,5), and with `zero` only the second line's ID changes, not its coordinates.
    for (int i = 1; i <= n; ++i)
        b += "\"" + QByteArray::number(zero && i == 2 ? 0 : i) + "\",\"\",-2\r\n" + QByteArray::number(i) + ",0\r\n"
             + QByteArray::number(i) + ",5\r\n";
    if (bigPoints > 0) {
        b += "\"big\",\"\"," + QByteArray::number(-bigPoints) + "\r\n";
        // Points fill rows of 100, so neighbours always differ: for 32768 points the last, k =
        // 32767, lies at (67,327).
        for (int k = 0; k < bigPoints; ++k) b += QByteArray::number(k % 100) + "," + QByteArray::number(k / 100) + "\r\n";
    }
    return b;
}

TEST_F(ImportConvertTest, TheFormatFollowsMPLFormat)
{
    const QString input = file(QStringLiteral("two.bna"), bnaLines(2));
    // An importer whose format was never set must write the same generation as "4.0", and the full
    // signature "MVL4.0" is accepted as well as the bare number.
    struct Case {
        const char* set; // nullptr: never set
        const char* tag;
    } cases[] = {{nullptr, "MVL4.0"}, {"4.0", "MVL4.0"}, {"3.0", "MPL3.0"}, {"MVL4.0", "MVL4.0"}};
    for (const Case& c : cases) {
        CImport importer;
        if (c.set) importer.setMPLFormat(QString::fromLatin1(c.set));
        ASSERT_TRUE(importer.FileOpen(input));
        ASSERT_TRUE(importer.FileConvert(path(QStringLiteral("out.mpl"))));
        EXPECT_EQ(tag(QStringLiteral("out.mpl")), QString::fromLatin1(c.tag));
        // The file stays open at its end: a second conversion finds nothing.
        EXPECT_EQ(importer.Filename(), input);
    }
}

TEST_F(ImportConvertTest, OnlyOwnVectorOutputAndNothingWithoutAnOpenFile)
{
    QStringList messages;
    // The handler holds `messages` by reference, so the previous one is put back at the end of the
    // test.
    const auto previous = ovnMap::setMessageHandler([&](const QString& text, const QString&) { messages << text; });
    const QString shp = file(QStringLiteral("keep.shp"), "someone's shape file");
    CImport importer;
    int events = 0;
    importer.ImportStatus.connect([&](QString&, int16_t&, bool&) { ++events; });
    ASSERT_TRUE(importer.FileOpen(file(QStringLiteral("a.bna"), bnaLines(1))));
    EXPECT_FALSE(importer.FileConvert(shp));
    EXPECT_TRUE(messages.isEmpty());
    // The same refusal now also shows a message. The list must hold exactly one entry, since the
    // silent attempt before added none.
    importer.setReportErrors(1);
    EXPECT_FALSE(importer.FileConvert(shp));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Sorry, only MPL export implemented as this stage")});
    // The refusal has to come before the output is opened for writing, or this content would be
    // lost.
    EXPECT_EQ(readBytes(shp), QByteArray("someone's shape file"));
    // Without an open file an existing output stays as it is.
    importer.FileClose();
    // The extension is an accepted one here, so only the closed input can be the reason for the
    // refusal.
    const QString out = file(QStringLiteral("other.mpl"), "an unrelated file");
    EXPECT_FALSE(importer.FileConvert(out));
    EXPECT_EQ(readBytes(out), QByteArray("an unrelated file"));
    // Counted over all three refused conversions: none may get as far as reporting progress.
    EXPECT_EQ(events, 0);
    ovnMap::setMessageHandler(previous);
}

TEST_F(ImportConvertTest, TheOlderGenerationRefusesVectorsItsReaderCannotTake)
{
    // 32768 points: more than the older reader's signed counts hold.
    const QString input = file(QStringLiteral("big.bna"), bnaLines(3, 32768));
    // Only abort makes FileConvert fail; reply 0 and ignore both drop the one vector and carry on.
    struct Case {
        int32_t reply;
        bool output;
    } cases[] = {{CImport::kReplyAbort, false}, {0, true}, {CImport::kReplyIgnore, true}};
    for (const Case& c : cases) {
        Watched w{{c.reply}};
        auto& [importer, replies] = w;
        importer.setMPLFormat(QStringLiteral("3.0"));
        ASSERT_TRUE(importer.FileOpen(input));
        const bool written = importer.FileConvert(path(QStringLiteral("big.mpl")));
        EXPECT_EQ(written, c.output) << c.reply;
        // The oversized vector is reported once per conversion, even when the conversion goes on
        // after the reply.
        ASSERT_EQ(replies.events.size(), 1u);
        EXPECT_EQ(replies.events[0].operation, QStringLiteral("FileConvert"));
        EXPECT_EQ(replies.events[0].message, QStringLiteral("Object too complex : ID =big"));
        if (!c.output) continue;
        TMPLHeader h;
        QString version;
        ASSERT_TRUE(ovnMap::ReadMPLHeader(path(QStringLiteral("big.mpl")), h, version));
        // The input has four records, 1 to 3 and "big"; leaving out "big" gives 3.
        EXPECT_EQ(h.Count, 3); // the rest converted
    }
    // The newer generation takes it whole, without asking.
    Watched w;
    auto& [importer, replies] = w;
    ASSERT_TRUE(importer.FileOpen(input));
    ASSERT_TRUE(importer.FileConvert(path(QStringLiteral("big.mpl"))));
    EXPECT_TRUE(replies.events.empty());
    TMPLHeader h;
    QString version;
    ASSERT_TRUE(ovnMap::ReadMPLHeader(path(QStringLiteral("big.mpl")), h, version));
    // The count is one above 32767, the largest signed 16-bit value, so a header that still cut it
    // to 16 bits would show here.
    EXPECT_EQ(h.MaxPoints, 32768);
}

TEST_F(ImportConvertTest, CancelInTheFirstProgressEventLeavesNoOutput)
{
    for (const char* format : {"3.0", "4.0"}) {
        CImport importer;
        importer.setMPLFormat(QString::fromLatin1(format));
        // Cancels whatever the first event is, which falls in the reading pass.
        importer.ImportStatus.connect([](QString&, int16_t&, bool& cancel) { cancel = true; });
        ASSERT_TRUE(importer.FileOpen(file(QStringLiteral("c.bna"), bnaLines(20))));
        EXPECT_FALSE(importer.FileConvert(path(QStringLiteral("c.mpl"))));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("c.mpl"))));
    }
    // Cancelled by the writer's first event.
    CImport importer;
    // Events of the reading pass begin with "Importing " and pass untouched, so the cancel arrives
    // only once writing has started. No partial output may remain even then.
    importer.ImportStatus.connect([](QString& op, int16_t&, bool& cancel) {
        if (op.startsWith(QLatin1String("Writing "))) cancel = true;
    });
    ASSERT_TRUE(importer.FileOpen(file(QStringLiteral("w.bna"), bnaLines(20))));
    EXPECT_FALSE(importer.FileConvert(path(QStringLiteral("w.mpl"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("w.mpl"))));
}

TEST_F(ImportConvertTest, IgnoreZeroIdLeavesOutOnlyChosenIds)
{
    const QString input = file(QStringLiteral("z.bna"), bnaLines(3, 0, true));
    // The IDs in the file are 1, 0 and 3. With attribute 1 and the option on, the 0 is dropped and
    // 2 remain. Attribute 0 numbers the records 1, 2, 3 instead, so nothing is zero and all 3
    // stay, as they do with the option off.
    struct Case {
        bool ignore;
        int32_t idAttribute;
        int32_t count;
    } cases[] = {{true, 1, 2}, {true, 0, 3}, {false, 1, 3}};
    for (const Case& c : cases) {
        CImport importer;
        importer.setIgnoreZeroID(c.ignore);
        ASSERT_TRUE(importer.FileOpen(input));
        importer.setIDAttribute(c.idAttribute);
        ASSERT_TRUE(importer.FileConvert(path(QStringLiteral("z.mpl"))));
        TMPLHeader h;
        QString version;
        ASSERT_TRUE(ovnMap::ReadMPLHeader(path(QStringLiteral("z.mpl")), h, version));
        EXPECT_EQ(h.Count, c.count) << c.ignore << " " << c.idAttribute;
    }
}

TEST_F(ImportConvertTest, ProgressReadsToFiftyThenWritesToAHundred)
{
    CImport importer;
    std::vector<std::pair<QString, int>> events;
    importer.ImportStatus.connect([&](QString& op, int16_t& percent, bool&) { events.push_back({op, percent}); });
    const QString input = file(QStringLiteral("many.bna"), bnaLines(1000));
    ASSERT_TRUE(importer.FileOpen(input));
    ASSERT_TRUE(importer.FileConvert(path(QStringLiteral("many.mpl"))));
    int reading = 0, writing = 0, last = 0;
    for (const auto& [op, percent] : events) {
        EXPECT_GE(percent, last) << op.toStdString(); // never back
        last = percent;
        if (op == QStringLiteral("Importing ") + input) {
            ++reading;
            // The figure 50 is allowed on both sides, as the end of reading and the start of
            // writing.
            EXPECT_LE(percent, 50);
        } else {
            EXPECT_EQ(op, QStringLiteral("Writing ") + path(QStringLiteral("many.mpl")));
            ++writing;
            EXPECT_GE(percent, 50);
        }
    }
    // A thousand records give 50 events, so progress is reported in steps and not for each record.
    EXPECT_EQ(reading, 50);
    EXPECT_LE(writing, 51); // once per new figure from 50 to 100
    EXPECT_EQ(events.back().second, 100);
}

} // namespace
