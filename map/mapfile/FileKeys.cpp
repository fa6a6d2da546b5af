#include "map/mapfile/FileKeys.h"

#include "map/document/Snapshots.h"
#include "map/mapfile/MapFileText.h"
#include "map/tools/Paths.h"
#include "map/tools/ovnFileMan.h"

#include <QFileInfo>

namespace mapfile {

namespace {

QString toBackslashes(QString s) { return s.replace(QChar('/'), QChar('\\')); }

// The name against a folder; the existing path (any letter case) or "".
QString against(const QString& name, const QString& folder)
{
    if (name.isEmpty() || folder.isEmpty()) return {};
    const QString p = tools::resolvePath(name, folder);
    return mapfile::fileExists(p) ? p : QString();
}

// A relative link (no drive, no root) as the reader takes it: in the folder.
bool isRelativeLink(const QString& link)
{
    return !link.contains(QChar(':')) && !link.startsWith(QChar('/')) && !link.startsWith(QChar('\\'));
}

QString full(const QString& file) { return QFileInfo(tools::toSlashes(file)).absoluteFilePath(); }

} // namespace

QString fileKeyText(FileKey key)
{
    switch (key) {
    case FileKey::LayerPath: return QStringLiteral("Path=");
    case FileKey::HotLink: return QStringLiteral("HotLink=");
    case FileKey::VectorData:
    case FileKey::GridValueData:
    case FileKey::GridDynamicData: return QStringLiteral("File=");
    }
    return {};
}

std::vector<FileKey> fileKeysOfSection(const QString& header, const QString& dataType)
{
    const QString u = header.toUpper();
    if (u.contains(QStringLiteral("GEOREFERENCE"))) return {};
    if (!u.contains(QStringLiteral("THEMATIC"))) return {FileKey::LayerPath, FileKey::HotLink};
    const QString kind = dataType.trimmed().toUpper();
    if (kind == QLatin1String("ZDATA")) return {FileKey::GridValueData};
    if (kind == QLatin1String("DYNAMICDATA")) return {FileKey::GridDynamicData};
    return {FileKey::VectorData};
}

QString fileKeyValue(FileKey key, const QString& file, const QString& documentFolder, const QString& layerFile)
{
    switch (key) {
    case FileKey::LayerPath:
    case FileKey::VectorData: return relativeName(documentFolder, file);
    case FileKey::HotLink: {
        const QString f = toBackslashes(documentFolder) + QChar('\\');
        if (!documentFolder.isEmpty() && toBackslashes(file).startsWith(f, Qt::CaseInsensitive)) return file.mid(f.size());
        return file;
    }
    case FileKey::GridValueData:
    case FileKey::GridDynamicData: return QChar('"') + relativeName(folderOf(layerFile), file) + QChar('"');
    }
    return file;
}

QString fileOfKeyValue(FileKey key, const QString& value, const QString& documentFolder, const QString& layerFile)
{
    switch (key) {
    case FileKey::LayerPath: {
        QString p = value;
        if (p.startsWith(QStringLiteral(".\\")) || p.startsWith(QStringLiteral("./"))) p = p.mid(2);
        if (p.isEmpty()) return {};
        return tools::resolvePath(p, documentFolder.isEmpty() ? QStringLiteral(".") : documentFolder);
    }
    case FileKey::HotLink:
        if (value.isEmpty()) return {};
        return isRelativeLink(value) && !documentFolder.isEmpty() ? documentFolder + QChar('/') + tools::toSlashes(value)
                                                                  : value;
    case FileKey::VectorData: {
        // A name in the layer file's own name binds the data to the layer
        // file itself.
        if (value.isEmpty() || layerFile.contains(value)) return {};
        const QString found = findDataFile(value, {documentFolder, folderOf(layerFile)});
        return found.isEmpty() ? tools::resolvePath(value, documentFolder.isEmpty() ? QStringLiteral(".") : documentFolder)
                               : full(found);
    }
    case FileKey::GridValueData:
    case FileKey::GridDynamicData: {
        const QString name = StripQuotes(value).trimmed();
        if (name.isEmpty() || layerFile.trimmed().toUpper().contains(name.toUpper())) return {};
        const QString layerFolder = folderOf(layerFile);
        const QString found = key == FileKey::GridValueData ? findDataFile(name, {documentFolder, layerFolder})
                                                            : findDataFile(name, {layerFolder});
        return found.isEmpty() ? tools::resolvePath(name, layerFolder.isEmpty() ? QStringLiteral(".") : layerFolder)
                               : full(found);
    }
    }
    return {};
}

QString relativeName(const QString& folder, const QString& file)
{
    if (folder.isEmpty()) return file;
    QString from = toBackslashes(folder);
    const QString relative = ovnMap::FileMan().MakePathRelative(from, toBackslashes(file));
    return relative.isEmpty() ? file : relative;
}

QString findDataFile(const QString& name, std::initializer_list<QString> folders)
{
    for (const QString& folder : folders)
        if (const QString p = against(name, folder); !p.isEmpty()) return p;
    return mapfile::fileExists(name) ? name : QString();
}

} // namespace mapfile
