/*
 * Starts command-line programs, waits for them and hands back their output as trimmed text. The
 * ffprobe and ffmpeg helpers all go through runTool and differ in arguments and in how they read
 * the result. Callers ask haveTool first, because a program that cannot start shows up just as
 * exit code -1 with empty texts.
 */
#pragma once
// Runs the outside tools that check our movies (ffprobe, ffmpeg, python3);
// tests skip when a tool is missing.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace videotest {

inline bool haveTool(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// The exit code stays -1 when the program did not start, ran too long or crashed.
struct ToolResult {
    int exitCode = -1;
    QString out;
    QString err;
};

inline ToolResult runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    ToolResult r;
    // Waits at most 60 seconds; on return the QProcess destructor kills a program that is still
    // running.
    if (!p.waitForFinished(60000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

// "codec_name|codec_tag_string|width|height|pix_fmt|r_frame_rate|nb_frames|nb_read_frames"
inline QString probeStream(const QString& movie)
{
    // The compact options drop section and key names, leaving bare values separated by '|'.
    // Counting frames makes ffprobe read the whole stream, which fills the last field.
    return runTool(QStringLiteral("ffprobe"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                    QStringLiteral("v:0"), QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
                    QStringLiteral("stream=codec_name,codec_tag_string,width,height,pix_fmt,r_frame_rate,nb_frames,"
                                   "nb_read_frames"),
                    QStringLiteral("-of"), QStringLiteral("compact=p=0:nk=1"), movie})
        .out;
}

// Decodes every frame; true when ffmpeg finds no error.
inline bool decodesCleanly(const QString& movie, QString* why = nullptr)
{
    // The null output decodes and discards the frames. The error text must be empty too, since
    // ffmpeg can report a problem and still exit with 0.
    const ToolResult r = runTool(QStringLiteral("ffmpeg"),
                                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-xerror"),
                                  QStringLiteral("-i"), movie, QStringLiteral("-f"), QStringLiteral("null"),
                                  QStringLiteral("-")});
    if (why) *why = r.err;
    return r.exitCode == 0 && r.err.isEmpty();
}

// The per-frame checksums of a movie or picture, as bgr24 (lines without comments).
inline QStringList frameHashes(const QString& file)
{
    // Converting to bgr24 first makes checksums comparable between files of different pixel
    // formats.
    const ToolResult r = runTool(QStringLiteral("ffmpeg"),
                                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                  QStringLiteral("-f"), QStringLiteral("framemd5"), QStringLiteral("-pix_fmt"),
                                  QStringLiteral("bgr24"), QStringLiteral("-")});
    QStringList hashes;
    // Fields are separated by commas and the checksum is the last one, so section(-1) picks it.
    for (const QString& line : r.out.split(u'\n'))
        if (!line.startsWith(u'#') && !line.trimmed().isEmpty()) hashes << line.section(u',', -1).trimmed();
    return hashes;
}

} // namespace videotest
