#pragma once
// A clean run of the main program for one test: a private registry and
// program folder, the run-wide state and tables at their start values, no
// links to windows, prompts answered by the test and no file left open.
// Fixtures of the shell, the scenario database and the computations build on
// it and add their own data.
#include "main/data/DataCommon.h"
#include "main/data/DataHooks.h"
#include "main/data/Records.h"
#include "main/hydro/Hydro.h"
#include "main/shell/Globals.h"
#include "main/shell/MainWindowLink.h"

#include "forms/Application.h"
#include "forms/CommonDialogs.h"
#include "forms/Prompts.h"
#include "registry/Registry.h"
#include "vb/Files.h"
#include "vb/Locale.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class MainProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedRegistry = qgetenv("VK_REGISTRY_DIR");
        qputenv("VK_REGISTRY_DIR", (dir.path() + "/registry").toLocal8Bit());
        reg::reload();
        resetRun();
        forms::forgetChosenFolders();
        forms::App().setPath(dir.path());
        forms::App().setTitle(QStringLiteral("Vlietkompas"));
        forms::App().setVersion(2, 0, 10);
    }
    void TearDown() override
    {
        vb::Close();
        gdbReference.reset();
        gdbAlternatives.reset();
        resetRun();
        qputenv("VK_REGISTRY_DIR", savedRegistry);
        reg::reload();
    }

    QTemporaryDir dir;
    QByteArray savedRegistry;
    forms::PromptRecorder prompts;

private:
    static void resetRun()
    {
        shell::resetGlobals();
        data::resetTables();
        data::setHooks(nullptr);
        hydro::setHooks(nullptr);
        shell::setMainWindowLink(nullptr);
        forms::App().reset();
        // The user's number format is pinned to "C", so expected texts hold
        // whatever the test process runs under; the second run of a test
        // program under LC_ALL=nl_NL.UTF-8 then checks that nothing depends
        // on the C library's decimal comma. Tests of the Dutch format pin
        // it themselves (vb::LocaleScope).
        vb::setLocale(QLocale::c());
    }
};
