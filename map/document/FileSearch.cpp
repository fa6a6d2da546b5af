#include "map/document/FileSearch.h"

#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <climits>

namespace {

// How deep a search goes at most. Every level adds at least two characters
// to the path, so no real folder lies deeper than the system's longest path
// allows; the bound only stops a search that the file system answers in
// circles.
constexpr int kDeepestFolder = PATH_MAX / 2;

struct SearchState {
    QSet<QString> visited; // the real folders searched, by their canonical names
    int depth = 0;
};

void searchFolder(QString& Folder, const QString& Pattern, int32_t& FileCount, vb::Array<QString>& Files,
                  SearchState& state)
{
    Folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
    // The system reads a name only up to a NUL: "folder/\0x/" would list
    // "folder/" again and the search would descend into it for ever.
    if (!IsPathName(Folder) || !IsPathName(Pattern) || state.depth >= kDeepestFolder) return;
    const QString real = QFileInfo(Folder).canonicalFilePath();
    if (real.isEmpty() || state.visited.contains(real)) return;
    state.visited.insert(real);
    const QDir dir(Folder);
    QStringList subFolders;
    const auto all = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& e : all)
        if (e.isDir() && !e.isSymLink()) subFolders << TrimNull(e.fileName());
    QDir matcher(Folder);
    matcher.setNameFilters({Pattern});
    matcher.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    matcher.setFilter(matcher.filter() & ~QDir::CaseSensitive);
    matcher.setSorting(QDir::Name);
    for (const QString& name : matcher.entryList()) {
        ++FileCount;
        if (FileCount >= Files.UBound()) Files.ReDimPreserve(FileCount + 2000);
        Files(FileCount) = Folder + TrimNull(name);
    }
    ++state.depth;
    for (const QString& sub : subFolders) {
        QString next = Folder + sub + QLatin1Char('/');
        searchFolder(next, Pattern, FileCount, Files, state);
    }
    --state.depth;
}

} // namespace

QString TrimNull(const QString& Text)
{
    const qsizetype i = Text.indexOf(QChar(0));
    return i < 0 ? Text : Text.left(i);
}

bool IsPathName(const QString& Name)
{
    return !Name.contains(QChar(0)) && QFile::encodeName(Name).size() < PATH_MAX;
}

void FindFilesRecursive(QString& Folder, const QString& Pattern, int32_t& FileCount, vb::Array<QString>& Files)
{
    SearchState state;
    searchFolder(Folder, Pattern, FileCount, Files, state);
}

int32_t FindFiles(const QString& Folder, const QString& Pattern, vb::Array<QString>& Files)
{
    Files.ReDim(1, 1);
    int32_t count = 0;
    try {
        QString folder = Folder;
        FindFilesRecursive(folder, Pattern, count, Files);
        if (count == 0) return 0;
        Files.ReDimPreserve(count);
        return count;
    } catch (const vb::Error&) {
        return 0;
    }
}
