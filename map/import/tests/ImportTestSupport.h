#pragma once
// What the importer's tests share: the fixture folder (VK_IMPORT_FIXTURES,
// files made by make_fixtures.py), small file writers, a scripted answer to
// ImportError, the vectors of a file collected in one list, and the GDAL and
// PROJ programs as outside checks.
#include "map/import/Import.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace importtest {

inline QString fixture(const QString& name) { return QStringLiteral(VK_IMPORT_FIXTURES "/data/") + name; }

inline QString writeFile(const QDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
    return path;
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A test with a temporary folder for its files.
class ImportDirTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QString file(const QString& name, const QByteArray& bytes) { return writeFile(QDir(dir.path()), name, bytes); }
    QTemporaryDir dir;
};

// One ImportError as the handler saw it.
struct ErrorEvent {
    QString operation, message;
    int32_t replyFound = 0; // usrAction as it came in
};

// Answers ImportError with the replies given, in order (the last one
// repeats), and records every event.
struct ScriptedReplies {
    ScriptedReplies() = default;
    explicit ScriptedReplies(std::vector<int32_t> answers) : replies(std::move(answers)) {}
    std::vector<int32_t> replies;
    std::vector<ErrorEvent> events;
    void attach(CImport& importer)
    {
        importer.ImportError.connect([this](QString& op, QString& message, int32_t& usrAction) {
            events.push_back({op, message, usrAction});
            if (!replies.empty()) {
                const size_t i = std::min(events.size(), replies.size()) - 1;
                usrAction = replies[i];
            }
        });
    }
};

// An importer whose ImportError events are answered and recorded:
// Watched w{{replies}}; auto& [importer, replies] = w;
struct Watched {
    explicit Watched(std::vector<int32_t> answers = {}) : replies(std::move(answers)) { replies.attach(importer); }
    CImport importer;
    ScriptedReplies replies;
};

struct Vec {
    QString id, name;
    int32_t type = 0;
    std::vector<int32_t> sections;
    std::vector<TPointDouble> points;
    double position = 0;
    TRectDouble extent;
};

// Every vector GetNextVectorExt hands out until it answers false.
inline std::vector<Vec> readAll(CImport& importer, size_t limit = 10000)
{
    std::vector<Vec> out;
    Vec v;
    int32_t sections = 0;
    while (out.size() < limit
           && importer.GetNextVectorExt(v.id, v.name, v.type, sections, v.sections, v.points, v.position, v.extent)) {
        out.push_back(v);
        out.back().sections.resize(std::min<size_t>(size_t(sections), v.sections.size()));
    }
    return out;
}

// Opens a file and reads all its vectors with the ID and name fields given
// (set after opening, which may change them).
inline std::vector<Vec> readFile(CImport& importer, const QString& path, int32_t id, int32_t name)
{
    EXPECT_TRUE(importer.FileOpen(path)) << path.toStdString();
    importer.setIDAttribute(id);
    importer.setNameAttribute(name);
    return readAll(importer);
}

inline QString tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// A program's standard output (empty when it fails or does not start).
inline QString runTool(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) return {};
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The coordinate pairs of the WKT geometries in ogrinfo -al output, one list
// per geometry line, in feature order (rings and parts run together).
inline std::vector<std::vector<TPointDouble>> ogrGeometries(const QString& file, const QString& extra = {})
{
    QStringList args{QStringLiteral("-al"), QStringLiteral("-q")};
    if (!extra.isEmpty()) args << extra;
    args << file;
    std::vector<std::vector<TPointDouble>> out;
    for (const QString& raw : runTool(tool("ogrinfo"), args).split(QChar('\n'))) {
        const QString line = raw.trimmed();
        static const QRegularExpression geometry(QStringLiteral("^(MULTI)?(POINT|LINESTRING|POLYGON)"));
        const qsizetype open = line.indexOf(QChar('('));
        if (open < 0 || !geometry.match(line).hasMatch()) continue;
        QString body = line.mid(open);
        body.remove(QChar('(')).remove(QChar(')'));
        std::vector<TPointDouble> pts;
        for (const QString& pair : body.split(QChar(','))) {
            const QStringList xy = pair.trimmed().split(QChar(' '), Qt::SkipEmptyParts);
            if (xy.size() >= 2) pts.push_back({xy[0].toDouble(), xy[1].toDouble()});
        }
        out.push_back(pts);
    }
    return out;
}

} // namespace importtest
