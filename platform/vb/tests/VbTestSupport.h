#pragma once
// Small helpers shared by the runtime layer's tests.
#include "vb/Error.h"
#include "vb/tests/QtPrint.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>


// Runs the statement and answers the run-time error number it raised (0 when
// none).
template <class F>
int errorNumberOf(F&& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

#define EXPECT_VB_ERROR(number, statement) EXPECT_EQ(errorNumberOf([&] { (void)(statement); }), (number))

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
