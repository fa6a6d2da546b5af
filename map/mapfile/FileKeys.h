#pragma once
// The keys of a layer's sections in the map document file that name files,
// and how each one names its file. The layer writer writes every such key
// through here, and the section kept for a layer whose file could not be
// read is rewritten through here when it is saved into another folder, so
// that each of its names still names the same file.
#include <QString>

#include <vector>

namespace mapfile {

enum class FileKey {
    // "Path=" of "[Layer n]": the layer file, relative to the document's
    // folder (the full name when they share nothing).
    LayerPath,
    // "HotLink=" of "[Layer n]" (vector layers): the part after the
    // document's folder when the link lies in it, else the link as it is.
    HotLink,
    // "File=" of "[Layer n:Thematic]": the vector layer's data file,
    // relative to the document's folder.
    VectorData,
    // "File=" of "[Layer n:Thematic:ZData]" and of
    // "[Layer n:Thematic:DynamicData]": the grid's data file, quoted,
    // relative to the folder of the layer file.
    GridValueData,
    GridDynamicData,
};

// The key as written ("Path=", "HotLink=", "File=").
QString fileKeyText(FileKey key);

// The keys that name files in a section: by its header ("[Layer3]",
// "[Layer3:Thematic]", ...) and, for a thematic sub-section, by its
// "DataType=" value, which tells a grid's data from a vector layer's as the
// reader tells them.
std::vector<FileKey> fileKeysOfSection(const QString& header, const QString& dataType);

// The value written under the key for the file: documentFolder the folder
// of the document written, layerFile the layer's file.
QString fileKeyValue(FileKey key, const QString& file, const QString& documentFolder, const QString& layerFile);

// How the reader finds the data file a value read under a key of the
// thematic sub-sections names (VectorData, GridValueData, GridDynamicData;
// documentFolder the folder of the document read, layerFile the layer's
// file).
struct DataFileOfKey {
    // The name the value gives: a grid's without its quotes, and for a
    // grid's value that names none the layer file.
    QString name;
    // The name is part of the layer file's own name (a grid's in any letter
    // case): the data is the layer file's, and the reader takes the name as
    // it stands.
    bool layersOwn = false;
    // Otherwise the existing file found: against the key's folders in turn
    // (a vector layer's and a grid's value data beside the document, then
    // beside the layer file; a grid's dynamic data beside the layer file),
    // then as written; "" when none exists.
    QString found;
};
DataFileOfKey findDataFileOfKeyValue(FileKey key, const QString& value, const QString& documentFolder,
                                     const QString& layerFile);

// The file a value read under the key names, found as the reader finds it
// (documentFolder the folder of the document read); where it is found
// nowhere, the file the writer's rule names. Empty for a value the reader
// takes as it stands (empty, or part of the layer file's own name).
QString fileOfKeyValue(FileKey key, const QString& value, const QString& documentFolder, const QString& layerFile);

// A file relative to a folder as the file manager writes it (".\x.shp",
// "..\data\x.shp"), or the name itself when nothing is shared or there is
// no folder.
QString relativeName(const QString& folder, const QString& file);

} // namespace mapfile
