#pragma once
// INI profile files with the semantics the components were written against:
// sections and keys are found without regard to case, a missing key gives
// the caller's default, one pair of enclosing quotes is stripped from a value
// that is read, a write creates the file, the section and the key as needed,
// a null key deletes a whole section and a null value deletes one key. Files
// are Windows-1252 text; they are read with CR LF, LF or CR line ends and
// written with CR LF. Every line that a write does not touch (comments,
// blank lines, the order of sections and keys) is kept as it was.
//
// Writes go straight to disk (a temporary file in the same folder renamed
// over the old one), so there is no cache to flush; flush() exists for
// callers that flushed the old profile cache.
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace profile {

// One INI file held as its lines. The free functions below load, change and
// save one of these per call.
class IniDocument {
public:
    IniDocument() = default;

    // Decodes Windows-1252 bytes; a missing or unreadable file gives an empty
    // document (ok, when given, tells whether the file could be read).
    static IniDocument load(const QString& path, bool* ok = nullptr);
    static IniDocument fromBytes(const QByteArray& bytes);

    // Encodes as Windows-1252 with CR LF after every line. save() replaces
    // the file atomically and reports failure (missing folder, no rights).
    QByteArray toBytes() const;
    bool save(const QString& path) const;

    // The value of the key in the section, blanks around it removed and one
    // pair of enclosing double or single quotes stripped; nullopt when the
    // section or the key is missing. A key that is present with nothing after
    // the equals sign gives an empty string. The first section and the first
    // key of a name count.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Replaces the value of an existing key (keeping the key's own spelling)
    // or adds "key=value" at the end of the section, adding the section at
    // the end of the file when it is missing. A CR or LF in the section, key
    // or value is written as a blank, so a value always stays on its line.
    void setValue(const QString& section, const QString& key, const QString& value);

    // Remove every section of that name with all its lines; remove the first
    // key line of that name in the first section. Return whether anything
    // was removed.
    bool removeSection(const QString& section);
    bool removeKey(const QString& section, const QString& key);

    // Section names in file order (as spelled in the file, duplicates once);
    // key names of the first section of that name in file order.
    QStringList sectionNames() const;
    QStringList keyNames(const QString& section) const;
    bool hasSection(const QString& section) const;

    const QStringList& lines() const { return lines_; }

private:
    struct Range {
        int header = -1; // index of the "[name]" line
        int end = -1;    // one past the section's last line
    };
    std::optional<Range> findSection(const QString& section, int from = 0) const;
    int findKey(const Range& range, const QString& key) const;

    // The section written to last, with the first line of each of its keys
    // by case-folded name, so that writing a section key by key (a legend of
    // many classes) finds each key at once. setValue keeps it true; every
    // other change drops it.
    struct WriteIndex {
        QString section; // as found, blanks trimmed
        int insertAt = -1; // after the section's last non-blank line
        QHash<QString, int> keys;
    };
    std::optional<WriteIndex> index_;
    WriteIndex* indexFor(const QString& section);
    void indexKeyLine(int line);

    QStringList lines_;
};

// The work this thread's documents have done so far in finding sections and
// keys: one step for every line read as a possible header or key line and
// for every two names compared. Whatever makes a write go over lines it went
// over before (a scan for the key, an index built anew) adds here, so tests
// and benchmarks read it as the cost of a run of writes.
quint64 lookupWork();

// Splits text into lines at CR LF, CR or LF; a last line without a line end
// counts, an empty text has no lines.
QStringList splitLines(const QString& text);

// The profile functions. `file` is a path; a relative one is taken from the
// current directory.

// The value of the key, or defaultValue when the key (or the section, or the
// file) is missing. A key present with an empty value gives the empty string:
// callers that want "empty gives the default" test for that themselves.
QString getString(const QString& section, const QString& key, const QString& defaultValue,
                  const QString& file);

// The value as the buffer-based reader returned it: the value when it is not
// empty, otherwise the default (a missing key and an empty value both give
// the default).
QString readValue(const QString& section, const QString& key, const QString& defaultValue,
                  const QString& file);

// The write function with the old null arguments: a null section (with null
// key and value) flushes; a null key deletes the section; a null value
// deletes the key; otherwise the key is written. Returns false when the file
// cannot be written (or the arguments make no request).
bool writeString(const std::optional<QString>& section, const std::optional<QString>& key,
                 const std::optional<QString>& value, const QString& file);

// Convenience forms of writeString.
bool setString(const QString& section, const QString& key, const QString& value, const QString& file);
bool deleteSection(const QString& section, const QString& file);
bool deleteKey(const QString& section, const QString& key, const QString& file);
void flush(const QString& file);

QStringList sectionNames(const QString& file);
QStringList keyNames(const QString& section, const QString& file);

} // namespace profile
