#include "map/document/FileSearch.h"

#include "vb/Error.h"

#include <QDir>
#include <QFileInfo>

QString TrimNull(const QString& Text)
{
    const qsizetype i = Text.indexOf(QChar(0));
    return i < 0 ? Text : Text.left(i);
}

void FindFilesRecursive(QString& Folder, const QString& Pattern, int32_t& FileCount, vb::Array<QString>& Files)
{
    Folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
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
    for (const QString& sub : subFolders) {
        QString next = Folder + sub + QLatin1Char('/');
        FindFilesRecursive(next, Pattern, FileCount, Files);
    }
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
