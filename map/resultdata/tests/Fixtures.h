#pragma once
// Fixtures of the result data tests: binary result files written by
// make_fixtures.py (from the byte layouts, not from our reader) and small
// text companions, all in a private temporary folder.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "vb/Error.h"

#include <functional>

namespace fixtures {

// The number of the vb::Error the call raises, 0 when it raises none.
inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

inline bool havePython()
{
#ifdef VK_PYTHON
    return true;
#else
    return false;
#endif
}

// Runs the fixture writer: kind "his", "tdl", "tdk" or "pst".
inline void make(const QString& kind, const QString& path, const QString& json)
{
#ifdef VK_PYTHON
    QProcess p;
    p.start(QStringLiteral(VK_PYTHON),
            {QStringLiteral(VK_TEST_SOURCE_DIR "/make_fixtures.py"), kind, path, json});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
#else
    (void)kind;
    (void)path;
    (void)json;
#endif
}

inline void writeText(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline void truncateTo(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.resize(size));
}

// A test with its own folder; skips when python3 is missing.
class FixtureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!havePython())
            GTEST_SKIP() << "python3 is needed to write the binary fixtures";
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

} // namespace fixtures
