#pragma once
// A copy of the staged program (bin/, Database/ and map/) in a temporary
// folder, prepared for a user who started once before, and run under a
// virtual X server by a shell script; the shell lines that start the
// program and wait for its main window, and that end it through its close
// path.
#include "main/data/ScenarioData.h"
#include "main/shell/Globals.h"
#include "main/shell/Settings.h"

#include "dao/Dao.h"
#include "forms/Prompts.h"
#include "registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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

    // Runs the script under a virtual X server (of the screen's size) with
    // $1 the program and $2 the folder; extra variables for the program's
    // environment.
    bool runScript(const QString& xvfb, const QString& script, const QList<QPair<QString, QString>>& extra = {},
                   const QString& screen = QStringLiteral("1280x1024"))
    {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VK_REGISTRY_DIR", root + "/registry");
        env.insert("XDG_DATA_HOME", root + "/xdg");
        env.insert("XDG_CACHE_HOME", root + "/cache");
        env.remove("QT_QPA_PLATFORM");
        // The X keyboard library reads a string in a way the sanitizer's strict
        // string checks report; that check is not about this program.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":strict_string_checks=0");
        for (const auto& [name, value] : extra) env.insert(name, value);
        run.setProcessEnvironment(env);
        run.start(xvfb, {"-a", "-s", "-screen 0 " + screen + "x24", "bash", "-c", script, "start", root + "/bin/VlietkompasZRV_tnl", root});
        return run.waitForFinished(900000) || fail("the script did not end");
    }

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
    bool fail(const char* why)
    {
        error = QString::fromLatin1(why);
        return false;
    }
    QTemporaryDir dir_;
};

// The shell lines that start the program, wait for its main window, let it
// settle and leave its process id in $pid.
inline const char* const kStartAndWait =
    "\"$1\" 2>> \"$2/stderr.txt\" & pid=$!\n"
    "for i in $(seq 1 480); do sleep 0.5; kill -0 $pid 2>/dev/null || break;"
    " if xwininfo -name 'Vlietkompas - ZRV - []' 2>/dev/null | grep -q IsViewable; then break; fi; done\n"
    "sleep 3\n";
// The shell lines that start the program, wait for its main window, open
// the map window (Ctrl+K) and leave its window id in $id; wait_for waits
// for a window whose title holds the text, while the program runs.
inline const char* const kStartAndOpenMapWindow =
    "\"$1\" 2>> \"$2/stderr.txt\" & pid=$!\n"
    "wait_for() { for i in $(seq 1 480); do sleep 0.5; kill -0 $pid 2>/dev/null || return 1; "
    "xwininfo -root -tree | grep -q \"$1\" && return 0; done; return 1; }\n"
    "wait_for '\"Vlietkompas - ' && sleep 3\n"
    "xdotool key ctrl+k\n"
    "wait_for '\"Vivorived \\[Vivorived.map\\]\"' || echo 'no map window' >> \"$2/log.txt\"\n"
    "id=$(xdotool search --name 'Vivorived \\[Vivorived' | head -1)\n";
// Starts the window manager twm (when there is one) with the X server's own
// font, so that it needs no font package; $2 is the folder.
inline const char* const kWindowManager =
    "if command -v twm >/dev/null; then printf 'TitleFont \"fixed\"\\nResizeFont \"fixed\"\\nMenuFont \"fixed\"\\n"
    "IconFont \"fixed\"\\nIconManagerFont \"fixed\"\\nRandomPlacement\\n' > \"$2/twmrc\";"
    " twm -f \"$2/twmrc\" >/dev/null 2>&1 & sleep 1; fi\n";
// frame NAME: writes "NAME|x|y|width|height" of the window's outermost
// frame (the ancestor of the window that the root holds, border included),
// or "NAME|missing".
inline const char* const kFrameOf =
    "frame() { id=$(xwininfo -name \"$1\" 2>/dev/null | awk '/Window id/{print $4}');"
    " [ -z \"$id\" ] && { echo \"$1|missing\"; return; };"
    " while :; do p=$(xwininfo -tree -id $id | awk '/Parent window id/{print $4}');"
    " r=$(xwininfo -tree -id $id | awk '/Root window id/{print $4}'); [ \"$p\" = \"$r\" ] && break; id=$p; done;"
    " xwininfo -id $id | awk -v n=\"$1\" '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}"
    " /Border width/{b=$3} /Width:/{w=$2} /Height:/{h=$2} END{print n\"|\"x\"|\"y\"|\"w+2*b\"|\"h+2*b}'; }\n";
// Ends the program through its close path and writes its exit code.
inline const char* const kStopAndWait =
    "kill -TERM $pid\n"
    "for i in $(seq 1 120); do sleep 0.5; kill -0 $pid 2>/dev/null || break; done\n"
    "kill -KILL $pid 2>/dev/null && echo killed >> \"$2/exit.txt\"\n"
    "wait $pid; echo $? >> \"$2/exit.txt\"\n";

} // namespace testsupport
