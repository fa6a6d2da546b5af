#pragma once
// A clean run of the shell for one test: a private registry folder and
// program folder, the run-wide state at its start values, prompts answered
// by the test, a fixed clock and no file left open.
#include "main/shell/Globals.h"
#include "main/testsupport/MainProgramTest.h"
#include "main/shell/MainWindowLink.h"
#include "main/shell/Settings.h"

#include "forms/Application.h"
#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"
#include "registry/Registry.h"
#include "vb/DateTime.h"
#include "vb/Files.h"
#include "vb/Locale.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class ShellFixture : public MainProgramTest {
protected:
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Makes the user's hive file unreadable, so every registry write fails.
    static void damageHive()
    {
        QFile f(reg::hiveFile(reg::Root::CurrentUser));
        QDir().mkpath(QFileInfo(f).absolutePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a registry file\r\n");
        f.close();
        reg::reload();
    }
    static QString sub(const char* name) { return RegSubKey(QString::fromLatin1(name)); }

    vb::ClockScope clock{QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7))};
};
