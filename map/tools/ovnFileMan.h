#pragma once
// ovnFileMan: the tools library's file manager.
//
// The path members (GetFilename ... MakePathRelative, AnalyseFilename,
// AnalyseFilename2) work on names as text in the form the map documents and
// settings were written in: the backslash separates, "C:" is a drive, names
// that begin with two backslashes are network names. They never look at the
// file system. To open a file named that way on Linux, resolve the name with
// tools::resolvePath (Paths.h).
//
// The members that touch the file system accept both separators.
#include "com/Object.h"
#include "vb/Variant.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tools {

// Flags of the copy, move, rename and delete members.
enum FileActionFlags : int32_t {
    vbFileOpDefault = 1,
    vbFileOpMultiDestFiles = 1,
    vbFileOpNoProgress = 4,
    vbFileOpRenameOnCollision = 8,
    vbFileOpNoConfirm = 16,
    vbFileOpRecycleBin = 64,
    vbFileOpFilesOnly = 128,
    vbFileOpSimpleProgress = 256,
    vbFileOpNoConfirmMkDir = 512,
};

class ovnFileMan : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{4FB5BCC7-367F-11D2-B5A7-00104B415ED9}");
    static constexpr com::Guid IID = com::guid("{C9FAB097-5EF8-4BF7-948C-55A882885727}");
    // Earlier identifiers of the same interface.
    static constexpr com::Guid IID_v1 = com::guid("{4FB5BCC6-367F-11D2-B5A7-00104B415ED9}");
    static constexpr com::Guid IID_v2 = com::guid("{482B6EEC-CCED-11D3-8B94-0090279D6C36}");
    static constexpr com::Guid IID_v3 = com::guid("{57B26C73-E3DD-47DD-B274-79D47230B8D6}");
    static constexpr com::Guid IID_v4 = com::guid("{AD29FC4C-AC2E-4B9D-9A01-536C9C7EF7D0}");
    static constexpr com::Guid IID_v5 = com::guid("{FB278E42-86A5-4929-B154-4AA411C6C452}");
    std::vector<com::Guid> interfaceIds() const override { return {IID, IID_v1, IID_v2, IID_v3, IID_v4, IID_v5}; }

    // ---- file system -------------------------------------------------------

    // -1 when a plain, not hidden file matches the name (wildcards allowed in
    // the last part), else 0. Folders and hidden files are not found. Never
    // raises.
    int16_t FileExists(const QString& i_File2check) const;

    // The modification time (local) as a date. When either output is given,
    // also the creation time (the birth time where the file system keeps
    // one, else the status change time) and the last access time; a name
    // that cannot be found then raises 53 (file missing), 76 (folder
    // missing) or 75. Without outputs a missing file raises 53.
    vb::Variant FileDateTime(const QString& i_FileOrFolder, vb::Variant* o_CreationDate = nullptr,
                             vb::Variant* o_LastAccessDate = nullptr) const;
    vb::Variant FileDateTimeExt(const QString& f, vb::Variant* c = nullptr, vb::Variant* a = nullptr) const
    {
        return FileDateTime(f, c, a);
    }
    // A file time (100 ns units since 1601 UTC, in two 32-bit halves) as a
    // local date with whole seconds; Empty for (0, 0).
    vb::Variant SysToVBTime(int32_t LowDate, int32_t HighDate) const;

    // Copy, move, rename and delete. A source may hold wildcards in its last
    // part. Flags as the shell took them (masked per operation; see the
    // .cpp). Without vbFileOpMultiDestFiles a destination that is an existing
    // folder receives the file under its own name. An existing target is
    // replaced only with vbFileOpNoConfirm; with vbFileOpRenameOnCollision the
    // new file gets a free name ("Copy of x", "Copy (2) of x"); otherwise the
    // operation fails. Missing target folders are made only with
    // vbFileOpNoConfirmMkDir. Delete removes files; with vbFileOpRecycleBin it
    // moves files and folders to the trash. Title and owner are accepted and
    // not used. True when every file was handled.
    bool FileCopy(const QString& i_Source, const QString& i_Destination, int32_t i_OptionsFlag = 1,
                  const vb::Variant& i_DialogTitle = {}, const vb::Variant& i_Owner = {}) const;
    bool FileMove(const QString& i_Source, const QString& i_Destination, int32_t i_OptionsFlag = 1,
                  const vb::Variant& i_DialogTitle = {}, const vb::Variant& i_Owner = {}) const;
    bool FileRename(const QString& i_Source, const QString& i_Destination, int32_t i_OptionsFlag = 1,
                    const vb::Variant& i_DialogTitle = {}, const vb::Variant& i_Owner = {}) const;
    bool FileDelete(const QString& i_Source, int32_t i_OptionsFlag = 1, const vb::Variant& i_DialogTitle = {},
                    const vb::Variant& i_Owner = {}) const;
    bool FileCopyExt(const QString& s, const QString& d, int32_t f = 1, const vb::Variant& t = {},
                     const vb::Variant& o = {}) const { return FileCopy(s, d, f, t, o); }
    bool FileMoveExt(const QString& s, const QString& d, int32_t f = 1, const vb::Variant& t = {},
                     const vb::Variant& o = {}) const { return FileMove(s, d, f, t, o); }
    bool FileRenameExt(const QString& s, const QString& d, int32_t f = 1, const vb::Variant& t = {},
                       const vb::Variant& o = {}) const { return FileRename(s, d, f, t, o); }
    bool FileDeleteExt(const QString& s, int32_t f = 1, const vb::Variant& t = {}, const vb::Variant& o = {}) const
    {
        return FileDelete(s, f, t, o);
    }

    // True when the folder exists (one trailing separator ignored).
    bool FolderExists(const QString& i_Path) const;
    // True when another holder locks the file against writing or reading
    // (advisory locks) or it cannot be opened for reading and writing. A
    // missing file is not locked, and the test never creates one.
    bool FileIsLocked(const QString& i_Filename) const;
    // True when the file can be opened for reading and, with Exclusive, no
    // one else holds a write lock on it.
    bool FileIsAvailable(const QString& i_Filename, bool Exclusive) const;
    // Creates the folder path (the last part is taken for a file name unless
    // the name ends with a separator), all missing levels; true when the
    // folder exists afterwards. A network name without share, or a drive
    // letter name, gives false.
    bool CreatePath(const QString& pathToCreate) const;
    // The temporary folder, ending with a separator.
    QString GetTempDir() const;
    // Creates an empty, new file <folder><prefix (3 characters at most)><hex>.tmp
    // and returns its name; the folder defaults to GetTempDir. Raises
    // 0x80040001 "Error creating temporary filename. Valid path & prefix
    // settings." when no file can be made there.
    QString GetTempFilePathname(const QString& i_Path = QString(), const QString& i_Prefix = QString()) const;

    // ---- names as text -------------------------------------------------------

    QString GetFilename(const QString& i_FileWithPath) const;
    QString FileExtension(const QString& i_Filename) const;
    QString NormalizePath(const QString& i_Path) const;
    QString GetFilePath(const QString& i_FileWithPath) const;
    QString MakePathAbsolute(const QString& File2MakeAbsolute, const QString& AbsolutePath) const;
    // Always -1 (True).
    int16_t AnalyseFilename(const QString& i_File2Analyze, QString& o_DriveLetter, QString& o_FilePath,
                            QString& o_FileName, QString& o_FileExtension) const;
    QString UnNormalizePath(const QString& i_Path) const;
    QString SwitchToSlash(const QString& i_Path) const;
    QString SwitchToBackSlash(const QString& i_Path) const;
    bool PathIsRelative(const QString& i_PathFilename) const;
    // fromPath receives a trailing backslash when it had none. "" when the
    // two names share no leading folder (another drive): callers then keep
    // the absolute name.
    QString MakePathRelative(QString& fromPath, const QString& toFile) const;
    QString GetPath(const QString& filePathName) const;
    // Raises 5 for a name whose last backslash lies before its first colon.
    bool AnalyseFilename2(const QString& i_File2Analyze, QString& o_DriveLetter, QString& o_FilePath,
                          QString& o_FileName, QString& o_FileExtension) const;
};

} // namespace tools
