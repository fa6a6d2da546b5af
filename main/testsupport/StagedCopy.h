#pragma once
// A copy of the staged program (bin/, Database/ and map/) in a temporary
// folder, prepared for a user who started once before, and run under a
// virtual X server by a shell script built on StagedScript.h.
#include "main/testsupport/StagedScript.h"

#include "cmake/testmain/TestPictures.h"
#include "cmake/testmain/VirtualDisplay.h"

#include "main/data/ScenarioData.h"
#include "main/shell/Globals.h"
#include "main/shell/Settings.h"

#include "dao/Dao.h"
#include "forms/Prompts.h"
#include "registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace testsupport {

inline bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& f : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + "/" + f, to + "/" + f)) return false;
    for (const QString& d : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!copyTree(from + "/" + d, to + "/" + d)) return false;
    return true;
}

inline QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A copy of the staged program in a temporary folder, for a user who
// started once before: the alternatives database exists and is remembered,
// the disclaimer is switched off.
class StagedCopy {
public:
    QString root;
    QString error;

    // language: the language index stored (0: none).
    bool prepare(int language = 0)
    {
        const QString program = QStringLiteral(VK_STAGE_DIR "/bin/VlietkompasZRV_tnl");
        if (!dir_.isValid()) return fail("no temporary folder");
        root = dir_.path();
        const QString stage = QStringLiteral(VK_STAGE_DIR);
        if (!copyTree(stage + "/bin", root + "/bin") || !copyTree(stage + "/Database", root + "/Database")
            || !copyTree(stage + "/map", root + "/map"))
            return fail("the staged program could not be copied");
        QFile::setPermissions(root + "/bin/VlietkompasZRV_tnl", QFile::permissions(program));
        const QString alternatives = root + "/xdg/Vlietkompas/AlternatievenZRV.mdb";
        QDir().mkpath(root + "/xdg/Vlietkompas");
        const bool stored = inRegistry([&] {
            {
                forms::PromptRecorder prompts;
                prompts.acceptDefaults();
                gdbReference =
                    dao::Database::OpenDatabase(root + "/Database/ZRV_tarnel.mdb", dao::OpenOptions{true, false, false});
                gdbAlternatives = CreateAlternativesDatabase(alternatives);
                CheckAndCreateOnOff();
                gdbAlternatives.reset();
                gdbReference.reset();
            }
            return RegSetString(HKEY_CURRENT_USER, gstrRegKey, "UserDatabase", alternatives)
                   && RegSetString(HKEY_CURRENT_USER, RegSubKey("Windows"), "Disclaimer", "False")
                   && (language <= 0 || RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", language));
        });
        return stored || fail("the settings could not be written");
    }

    // Stores a text value under a key of the current user's hive of the copy.
    bool storeText(const QString& key, const QString& name, const QString& value)
    {
        return inRegistry([&] { return RegSetString(HKEY_CURRENT_USER, key, name, value); })
               || fail("the setting could not be written");
    }

    // Runs the script under a virtual X server of the screen's size, with
    // $1 the program and $2 the folder (a script begins with kStagedScript,
    // main/testsupport/StagedScript.h); extra variables for the program's
    // environment. The script, its X server and everything it started are
    // ended after limitSeconds, or sooner where less is left of CTest's limit
    // for the whole test program (cmake/testmain/VirtualDisplay.h), so a hung
    // step costs one test and never the results of the others. False also
    // when a step noted that it failed (log()).
    bool runScript(const QString& script, const QList<QPair<QString, QString>>& extra = {},
                   const QString& screen = QStringLiteral("1280x1024"), int limitSeconds = kScriptLimit)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VK_REGISTRY_DIR", root + "/registry");
        env.insert("XDG_DATA_HOME", root + "/xdg");
        env.insert("XDG_CACHE_HOME", root + "/cache");
        // The program's temporary files in the copy, where a test can see
        // what an end left behind (temporaryFilesLeft).
        QDir().mkpath(root + "/tmp");
        env.insert("TMPDIR", root + "/tmp");
        // A desktop session's runtime folder, private to its user: without
        // one Qt makes its own in the temporary folder.
        QDir().mkpath(root + "/runtime");
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", root + "/runtime");
        env.remove("QT_QPA_PLATFORM");
        // The X keyboard library reads a string in a way the sanitizer's strict
        // string checks report; that check is not about this program.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":strict_string_checks=0");
#ifdef VK_FRAME_SAMPLER
        env.insert("frame_sampler", QStringLiteral(VK_FRAME_SAMPLER));
#endif
        for (const auto& [name, value] : extra) env.insert(name, value);
        const DisplayRun run =
            runUnderVirtualDisplay(script, {root + "/bin/VlietkompasZRV_tnl", root}, env, screen, limitSeconds);
        if (!run.ended) return fail(run.error);
        // Every step found what it waited for.
        return readAll(root + "/log.txt").isEmpty() || fail(QStringLiteral("a step of the script failed"));
    }

    // Whatever is still in the copy's temporary folder, the program's
    // temporary folder (its trace log, a report's companion file, a grid's
    // working copy...): every file and folder, hidden ones too.
    QStringList temporaryFilesLeft() const
    {
        return QDir(root + "/tmp").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Keeps a picture the script left in the copy (file, relative to the
    // copy's folder) as the test's picture that shows `name`
    // (cmake/testmain/TestPictures.h).
    bool keepPicture(const QString& file, const QString& name) const
    {
        const QString kept = picturePath(name);
        QFile::remove(kept);
        return QFile::copy(root + "/" + file, kept);
    }

    // What the script's steps noted and the end of the program's error
    // output, for a failure message.
    std::string log() const
    {
        return (readAll(root + "/log.txt") + readAll(root + "/stderr.txt").right(3000)).toStdString();
    }

    // Why a staged test cannot run here (the X tools or the built program
    // missing), or nothing.
    static std::optional<std::string> missing(const QStringList& tools = {})
    {
        for (const QString& tool : QStringList{"xvfb-run", "xdotool", "xwininfo", "xprop", "import", "timeout"} + tools)
            if (QStandardPaths::findExecutable(tool).isEmpty()) return tool.toStdString() + " is missing";
        if (!QFile::exists(QStringLiteral(VK_STAGE_DIR "/bin/VlietkompasZRV_tnl"))) return "the program is not built";
        return std::nullopt;
    }

    // Why a script cannot start the window manager here (start_window_manager
    // of cmake/testmain/VirtualDisplay.h), or nothing: with it the X tools,
    // the built program, wmctrl for an EWMH one and a session bus for xfwm4.
    static std::optional<std::string> missingWindowManager(const QString& wm)
    {
        QStringList tools{wm};
        if (wm != QLatin1String("twm")) tools << QStringLiteral("wmctrl");
        if (wm == QLatin1String("xfwm4")) tools << QStringLiteral("dbus-run-session");
        return missing(tools);
    }

    // The environment of a Dutch desktop: the C library then writes and
    // reads a decimal comma.
    static QList<QPair<QString, QString>> dutchDesktop() { return {{"LC_ALL", "nl_NL.UTF-8"}, {"LANG", "nl_NL.UTF-8"}}; }

    // The limit of one script: a start under the sanitizers on a busy
    // machine with a few windows opened and closed takes about a minute.
    static constexpr int kScriptLimit = 300;

private:
    // Runs f with the registry layer on the copy's registry.
    template <class F>
    bool inRegistry(F&& f)
    {
        const QByteArray savedRegistry = qgetenv("VK_REGISTRY_DIR");
        qputenv("VK_REGISTRY_DIR", (root + "/registry").toLocal8Bit());
        reg::reload();
        const bool done = f();
        qputenv("VK_REGISTRY_DIR", savedRegistry);
        reg::reload();
        return done;
    }
    bool fail(const QString& why)
    {
        error = why;
        return false;
    }
    bool fail(const char* why) { return fail(QString::fromLatin1(why)); }
    QTemporaryDir dir_;
};

} // namespace testsupport
