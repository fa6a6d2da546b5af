/*
 * Translates between a data file's full name and the text stored for it in a layer section.
 * fileKeysOfSection tells which file keys a section can hold, fileKeyValue makes the text to
 * write, and fileOfKeyValue turns text read back into a file name, with findDataFileOfKeyValue
 * doing the search for the thematic keys. The two directions have to agree on the base folder of a
 * key: the document's folder or the layer file's. Nothing is kept between calls, so the folders
 * are passed in each time.
 */
#include "map/mapfile/FileKeys.h"

#include "map/document/Snapshots.h"
#include "map/mapfile/MapFileText.h"
#include "map/tools/Paths.h"
#include "map/tools/ovnFileMan.h"

#include <QFileInfo>

#include <initializer_list>

namespace mapfile {

namespace {

QString toBackslashes(QString s) { return s.replace(QChar('/'), QChar('\\')); }

// The name against a folder; the existing path (any letter case) or "".
QString against(const QString& name, const QString& folder)
{
    if (name.isEmpty() || folder.isEmpty()) return {};
    // An empty name or folder is refused above, so a document without a folder is skipped in the
    // search instead of being matched against the current directory.
    const QString p = tools::resolvePath(name, folder);
    return mapfile::fileExists(p) ? p : QString();
}

// A relative link (no drive, no root) as the reader takes it: in the folder.
bool isRelativeLink(const QString& link)
{
    return !link.contains(QChar(':')) && !link.startsWith(QChar('/')) && !link.startsWith(QChar('\\'));
}

QString full(const QString& file) { return QFileInfo(tools::toSlashes(file)).absoluteFilePath(); }

// The data file a stored name stands for: found against each folder in
// turn, then as written; "" when none exists.
QString findDataFile(const QString& name, std::initializer_list<QString> folders)
{
    // The first folder that holds the file wins, so the order of the list decides between two
    // files of the same name.
    for (const QString& folder : folders)
        if (const QString p = against(name, folder); !p.isEmpty()) return p;
    return mapfile::fileExists(name) ? name : QString();
}

} // namespace

QString fileKeyText(FileKey key)
{
    // Three keys share the text "File=", so the text alone does not tell which rule applies;
    // fileKeysOfSection picks the key from the section.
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
    // Tested before the THEMATIC test, whose fallback would otherwise give a georeference section
    // the keys of the layer section itself.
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
        // With folder "C:\maps" the prefix is "C:\maps\", 8 characters, and "c:/Maps/a.htm" is
        // stored as "a.htm". Swapping slashes keeps the length, so the count also fits the
        // unconverted file name.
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
    case FileKey::VectorData:
    case FileKey::GridValueData:
    case FileKey::GridDynamicData: {
        const DataFileOfKey data = findDataFileOfKeyValue(key, value, documentFolder, layerFile);
        const QString name = data.name.trimmed();
        // An empty result tells the caller to keep the value as it stands.
        if (name.isEmpty() || data.layersOwn) return {};
        if (!data.found.isEmpty()) return full(data.found);
        // Relative, as the writer writes it: a vector layer's data to the
        // document's folder, a grid's to the layer file's.
        const QString base = key == FileKey::VectorData ? documentFolder : folderOf(layerFile);
        return tools::resolvePath(name, base.isEmpty() ? QStringLiteral(".") : base);
    }
    }
    return {};
}

DataFileOfKey findDataFileOfKeyValue(FileKey key, const QString& value, const QString& documentFolder,
                                     const QString& layerFile)
{
    DataFileOfKey data;
    switch (key) {
    case FileKey::VectorData:
        // A name in the layer file's own name binds the data to the layer
        // file itself.
        data.name = value;
        // The test for an empty value is needed because a string contains the empty string, which
        // would bind a missing name to the layer file.
        data.layersOwn = !value.isEmpty() && layerFile.contains(value);
        if (!data.layersOwn) data.found = findDataFile(value, {documentFolder, folderOf(layerFile)});
        return data;
    case FileKey::GridValueData:
    case FileKey::GridDynamicData: {
        data.name = StripQuotes(value);
        // With the layer file as its name, an empty value passes the containment test below and is
        // the layer's own data.
        if (data.name.trimmed().isEmpty()) data.name = layerFile;
        data.layersOwn = layerFile.trimmed().toUpper().contains(data.name.trimmed().toUpper());
        if (data.layersOwn) return data;
        const QString name = data.name.trimmed();
        data.found = key == FileKey::GridValueData ? findDataFile(name, {documentFolder, folderOf(layerFile)})
                                                   : findDataFile(name, {folderOf(layerFile)});
        return data;
    }
    case FileKey::LayerPath:
    case FileKey::HotLink: break;
    }
    return data;
}

QString relativeName(const QString& folder, const QString& file)
{
    if (folder.isEmpty()) return file;
    QString from = toBackslashes(folder);
    const QString relative = ovnMap::FileMan().MakePathRelative(from, toBackslashes(file));
    // Without a relative form the full name is stored, so the key still names the file.
    return relative.isEmpty() ? file : relative;
}

} // namespace mapfile
