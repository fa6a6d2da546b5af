// The text input of the text formats, read through a window that moves
// along the file: lines with CR LF, LF or CR ends and a last line without
// one, numbers and quoted or plain fields with the window's edge inside
// them, tokens longer than the window, seeks back out of the window, and
// Windows-1252 names. Every fixture of the text formats must give the same
// vectors through windows of a few bytes as through the whole file at once.
#include "ImportTestSupport.h"

#include "map/import/ImportText.h"
#include "vb/Error.h"

#include <initializer_list>
#include <string>

using namespace importtest;

namespace {

// Windows of these sizes put their edges at every place of the small
// files; 1 << 20 holds each file whole.
constexpr qsizetype kWindows[] = {1, 2, 3, 4, 5, 7, 11, 16, 64, 1 << 20};

// Inputs opened from now on use the window given, until the end of the
// scope.
class WindowScope {
public:
    explicit WindowScope(qsizetype bytes) : previous_(ovnimport::TextInput::defaultWindow())
    {
        ovnimport::TextInput::setDefaultWindow(bytes);
    }
    ~WindowScope() { ovnimport::TextInput::setDefaultWindow(previous_); }
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

private:
    qsizetype previous_;
};

class ImportTextTest : public ImportDirTest {};

// Every line of a file with the position after it.
std::vector<std::pair<QString, int64_t>> textLinesOf(const QString& path)
{
    ovnimport::TextInput in;
    in.open(path);
    std::vector<std::pair<QString, int64_t>> out;
    while (!in.atEnd()) {
        QString line = in.line();
        out.emplace_back(std::move(line), in.position());
    }
    return out;
}

TEST_F(ImportTextTest, LineEndsOfEveryKindThroughAnyWindow)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<std::pair<const char*, int64_t>> lines; // text, position after it
    };
    const std::vector<Case> cases{
        {"crlf", "  0\r\nPOINT\r\n\r\n 10\r\n", {{"  0", 6}, {"POINT", 13}, {"", 15}, {" 10", 20}}},
        {"lf", "  0\nPOINT\n\n 10\n", {{"  0", 5}, {"POINT", 11}, {"", 12}, {" 10", 16}}},
        {"cr", "  0\rPOINT\r\r 10\r", {{"  0", 5}, {"POINT", 11}, {"", 12}, {" 10", 16}}},
        // LF CR is two line ends; CR LF one.
        {"mixed", "a\r\nb\nc\rd\n\re", {{"a", 4}, {"b", 6}, {"c", 8}, {"d", 10}, {"", 11}, {"e", 12}}},
        {"no end", "first\r\nlast line", {{"first", 8}, {"last line", 17}}},
        {"cr at the end", "x\r", {{"x", 3}}},
        {"one line", "only", {{"only", 5}}},
    };
    for (const Case& c : cases) {
        const QString path = file(QString::fromLatin1(c.name) + QStringLiteral(".txt"), c.bytes);
        for (const qsizetype window : kWindows) {
            const WindowScope scope(window);
            const auto got = textLinesOf(path);
            ASSERT_EQ(got.size(), c.lines.size()) << c.name << " window " << window;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].first, QString::fromLatin1(c.lines[i].first)) << c.name << " window " << window << " line " << i;
                EXPECT_EQ(got[i].second, c.lines[i].second) << c.name << " window " << window << " line " << i;
            }
        }
    }
    // An empty file has no line; reading one raises 62.
    ovnimport::TextInput empty;
    empty.open(file(QStringLiteral("empty.txt"), QByteArray()));
    EXPECT_TRUE(empty.atEnd());
    EXPECT_EQ(empty.size(), 0);
    try {
        empty.line();
        ADD_FAILURE() << "no error past the end";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::InputPastEndOfFile);
    }
}

TEST_F(ImportTextTest, FieldsAcrossTheWindowEdge)
{
    // Numbers and texts as the readers take them, the window's edge falling
    // inside each of them for one window size or another.
    const QByteArray bytes = "123456.789,-0.5e+3\r\n  7 , 8\r\n\"Oeverz\xF4ne \x80\",  plain text  ,\"q\" rest,\r\n"
                             "1.5E+00-2.0E+00 1 D 3\n+4\r\n9";
    const QString path = file(QStringLiteral("fields.txt"), bytes);
    for (const qsizetype window : kWindows) {
        const WindowScope scope(window);
        ovnimport::TextInput in;
        in.open(path);
        EXPECT_DOUBLE_EQ(in.number(), 123456.789) << window;
        EXPECT_DOUBLE_EQ(in.number(), -500) << window;
        EXPECT_DOUBLE_EQ(in.number(), 7) << window;
        EXPECT_EQ(in.longValue(), 8) << window;
        EXPECT_EQ(in.text(), QStringLiteral(u"Oeverzône €")) << window;
        EXPECT_EQ(in.text(), QStringLiteral("plain text")) << window;
        EXPECT_EQ(in.text(), QStringLiteral("q")) << window;
        EXPECT_EQ(in.text(), QString()) << window; // the empty field before the line end
        EXPECT_DOUBLE_EQ(in.number(true), 1.5) << window;
        EXPECT_DOUBLE_EQ(in.number(true), -2) << window;
        EXPECT_DOUBLE_EQ(in.number(), 1) << window;
        EXPECT_DOUBLE_EQ(in.number(), 0) << window; // "D" alone is no number
        EXPECT_DOUBLE_EQ(in.number(), 3) << window;
        EXPECT_DOUBLE_EQ(in.number(), 4) << window;
        const int64_t beforeLast = in.position();
        EXPECT_DOUBLE_EQ(in.number(), 9) << window;
        EXPECT_TRUE(in.atEnd()) << window;
        EXPECT_EQ(in.position(), bytes.size() + 1) << window;
        // Back to a position the window has left behind.
        in.seek(1);
        EXPECT_EQ(in.line(), QStringLiteral("123456.789,-0.5e+3")) << window;
        in.seek(beforeLast);
        EXPECT_DOUBLE_EQ(in.number(), 9) << window;
        EXPECT_THROW(in.number(), vb::Error) << window;
    }
}

TEST_F(ImportTextTest, NumbersAsTheRuntimeConvertsThem)
{
    // Numbers converted where they stand and numbers with blanks or a D
    // exponent inside agree with the runtime's rules.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5", 12.5},     {"  -3", -3},     {"+4.25", 4.25},   {"- 5", -5},       {"1 2", 12},
        {"1.5e3", 1500},    {"1.5D3", 1500},  {"2d-2", 0.02},    {"1e 2", 100},     {"1e", 1},
        {"1ex", 1},         {"7x", 7},        {".5", 0.5},       {"5.", 5},         {"-.25", -0.25},
        {".", 0},           {"", 0},          {"abc", 0},        {"+-1", 0},        {"1.2.3", 1.2},
        {"3\t4", 34},       {"1e-999", 0},    {"0.1e+1", 1},     {"123456.789", 123456.789},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ovnimport::leadingNumber(std::string_view(c.text)), c.value) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(ovnimport::leadingNumber(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
    }
    // Too large for a Double: overflow (6), however it is written; too
    // small: 0.
    for (const char* text : {"1e999", "-1e999", "1 e 999", "1D400", "123456789e305", "0.000001e320"}) {
        EXPECT_THROW(ovnimport::leadingNumber(std::string_view(text)), vb::Error) << text;
        EXPECT_THROW(ovnimport::leadingNumber(QString::fromLatin1(text)), vb::Error) << text;
    }
    for (const char* text : {"1e-999", "-1e-400", "0.0001e-320", "123456e-330"})
        EXPECT_EQ(ovnimport::leadingNumber(std::string_view(text)), 0.0) << text;
    EXPECT_EQ(ovnimport::trimmedBytes(" \t\xA0 Roads \v\f "), "Roads");
    EXPECT_EQ(ovnimport::trimmedBytes("  "), "");
}

TEST_F(ImportTextTest, TokensLongerThanTheWindowAndSeeksBack)
{
    // A line of 5000 characters and a number of 300 digits read through a
    // window of 7 bytes; the window widens for them and moves on.
    const QByteArray longLine(5000, 'x');
    const QByteArray digits = "1" + QByteArray(299, '0');
    const QString path = file(QStringLiteral("long.txt"), longLine + "\r\n" + digits + ",2\r\nend");
    const WindowScope scope(7);
    ovnimport::TextInput in;
    in.open(path);
    EXPECT_EQ(in.line(), QString::fromLatin1(longLine));
    const int64_t numberAt = in.position();
    EXPECT_DOUBLE_EQ(in.number(), 1e299);
    EXPECT_DOUBLE_EQ(in.number(), 2);
    EXPECT_EQ(in.line(), QStringLiteral("end"));
    in.seek(numberAt);
    EXPECT_EQ(in.line(), QString::fromLatin1(digits + ",2"));
    in.seek(3);
    EXPECT_EQ(in.position(), 3);
    EXPECT_EQ(in.line().size(), 4998);
    // A seek beyond the end stands at the end.
    in.seek(1'000'000);
    EXPECT_TRUE(in.atEnd());
    EXPECT_THROW(in.seek(0), vb::Error);
}

// The vectors of a file, read with the ID and name fields the file opens
// with (or those given).
std::vector<Vec> vectorsOf(const QString& path, int32_t id = -1, int32_t name = -1)
{
    CImport importer;
    importer.setMPLFormat(QStringLiteral("4.0"));
    if (!importer.FileOpen(path)) return {};
    if (id >= 0) importer.setIDAttribute(id);
    if (name >= 0) importer.setNameAttribute(name);
    return readAll(importer);
}

// The same vectors; with `positions` also the same positions in the file.
void expectSame(const std::vector<Vec>& got, const std::vector<Vec>& want, const std::string& what, bool positions = true)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        const Vec& a = got[i];
        const Vec& b = want[i];
        EXPECT_EQ(a.id, b.id) << what << " vector " << i;
        EXPECT_EQ(a.name, b.name) << what << " vector " << i;
        EXPECT_EQ(a.type, b.type) << what << " vector " << i;
        EXPECT_EQ(a.sections, b.sections) << what << " vector " << i;
        ASSERT_EQ(a.points.size(), b.points.size()) << what << " vector " << i;
        for (size_t k = 0; k < a.points.size(); ++k) {
            EXPECT_EQ(a.points[k].X, b.points[k].X) << what << " vector " << i << " point " << k;
            EXPECT_EQ(a.points[k].Y, b.points[k].Y) << what << " vector " << i << " point " << k;
        }
        EXPECT_EQ(a.extent.xMin, b.extent.xMin) << what << " vector " << i;
        EXPECT_EQ(a.extent.yMax, b.extent.yMax) << what << " vector " << i;
        if (positions) {
            EXPECT_EQ(a.position, b.position) << what << " vector " << i;
        }
    }
}

TEST_F(ImportTextTest, EveryTextFormatReadsAlikeThroughAnyWindow)
{
    auto copy = [&](const QString& name) {
        const QString target = path(QFileInfo(name).fileName());
        QFile::copy(fixture(name), target);
        return target;
    };
    const QString bna = file(QStringLiteral("names.bna"), "\"R1\",\"Oeverz\xF4ne\",5\r\n0,0\r\n4,0\r\n4,4\r\n0,4\r\n0,0\r\n"
                                                          "\"L1\",\"Caf\xE9 \x80\",-3\r\n1.25,2.5 3,4\r\n-5.5e1,6\r\n");
    const QByteArray mosHeader = QByteArray(15, ' ') + QByteArray("A12 \\ Rijksweg").leftJustified(30, ' ') + "     3\r\n";
    const QString mos = file(QStringLiteral("roads.mos"), mosHeader + "100,100\r\n200,100\r\n200,200\r\n");
    copy(QStringLiteral("mif/objects.mid"));
    const struct {
        QString path;
        int32_t id, name;
    } files[] = {
        {copy(QStringLiteral("dxf/sample.dxf")), -1, -1}, {copy(QStringLiteral("mif/objects.mif")), 1, 2},
        {copy(QStringLiteral("e00/single.e00")), -1, -1}, {copy(QStringLiteral("e00/double.e00")), -1, -1},
        {bna, 1, 2},                                      {mos, 1, 2},
    };
    for (const auto& f : files) {
        std::vector<Vec> whole;
        {
            const WindowScope scope(1 << 20);
            whole = vectorsOf(f.path, f.id, f.name);
        }
        ASSERT_FALSE(whole.empty()) << f.path.toStdString();
        for (const qsizetype window : kWindows) {
            const WindowScope scope(window);
            expectSame(vectorsOf(f.path, f.id, f.name), whole, f.path.toStdString() + " window " + std::to_string(window));
        }
    }
    // Windows-1252 names come out as their characters.
    const auto names = vectorsOf(bna, 1, 2);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].name, QStringLiteral(u"Oeverzône"));
    EXPECT_EQ(names[1].name, QStringLiteral(u"Café €"));
    EXPECT_EQ(names[1].points[2].X, -55);
}

TEST_F(ImportTextTest, DxfLineEndsLastLineAndNamesAlike)
{
    // The DXF fixture with LF or CR line ends, or without the last line end,
    // gives what it gives with CR LF.
    const QByteArray crlf = readBytes(fixture(QStringLiteral("dxf/sample.dxf")));
    ASSERT_TRUE(crlf.contains("\r\n"));
    const auto want = vectorsOf(fixture(QStringLiteral("dxf/sample.dxf")));
    ASSERT_EQ(want.size(), 9u);
    QByteArray lf = crlf, cr = crlf;
    lf.replace("\r\n", "\n");
    cr.replace("\r\n", "\r");
    const struct {
        const char* name;
        QByteArray bytes;
        bool oneByteEnds;
    } variants[] = {{"lf.dxf", lf, true}, {"cr.dxf", cr, true}, {"open.dxf", crlf.chopped(2), false},
                    {"openlf.dxf", lf.chopped(1), true}};
    for (const auto& v : variants) {
        const QString p = file(QString::fromLatin1(v.name), v.bytes);
        for (const qsizetype window : {qsizetype(3), qsizetype(1) << 20}) {
            const WindowScope scope(window);
            const auto got = vectorsOf(p);
            expectSame(got, want, std::string(v.name) + " window " + std::to_string(window), false);
            // Each stands at the same line: one byte less per line before it
            // where the line ends are one byte long.
            for (size_t i = 0; i < got.size(); ++i) {
                const qsizetype next = qRound64(want[i].position * double(crlf.size())) - 1;
                const qsizetype at = next - (v.oneByteEnds ? crlf.left(next).count("\r\n") : 0);
                EXPECT_DOUBLE_EQ(got[i].position, double(at + 1) / double(v.bytes.size())) << v.name << " vector " << i;
            }
        }
    }

    // Layers and texts in Windows-1252, with blanks and a no-break space
    // around them that trimming removes.
    const QByteArray drawing = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                               "  0\r\nTEXT\r\n  8\r\n Oeverz\xF4ne\xA0\r\n  1\r\n Caf\xE9 \x80 \r\n 10\r\n1.5\r\n 20\r\n2.5\r\n"
                               "  0\r\nLWPOLYLINE\r\n  8\r\nOeverz\xF4ne\r\n 70\r\n     1\r\n 10\r\n0\r\n 20\r\n0\r\n"
                               " 10\r\n4\r\n 20\r\n0\r\n 10\r\n4\r\n 20\r\n3\r\n"
                               "  0\r\nPOINT\r\n  8\r\n\x80uro\r\n 10\r\n1\r\n 20\r\n1\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    const auto named = vectorsOf(file(QStringLiteral("names.dxf"), drawing));
    ASSERT_EQ(named.size(), 3u);
    EXPECT_EQ(named[0].id, QStringLiteral(u"Oeverzône"));
    EXPECT_EQ(named[0].name, QStringLiteral(u"Café €"));
    EXPECT_EQ(named[1].id, QStringLiteral(u"Oeverzône"));
    EXPECT_EQ(named[1].type, vc_poly);
    EXPECT_EQ(named[1].points.size(), 4u);
    EXPECT_EQ(named[2].id, QStringLiteral(u"€uro"));
    EXPECT_EQ(named[2].name, QString());
}

} // namespace
