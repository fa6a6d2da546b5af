/*
 * Holds a profile as a plain list of lines and edits that list in place, so comments, blank lines
 * and unrecognised text survive a load, change and save. Lookups scan the lines from the top,
 * while setValue goes through a cached index of one section that must agree with the line numbers,
 * so removals drop it. The file functions at the end load the document afresh on each call, and
 * writeString saves it whole when something changed.
 */
#include "profile/Profile.h"

#include "vb/Codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace profile {

namespace {

// Blanks and tabs, the only white space the profile format knows.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

// Counts line tests and name comparisons, separately for each thread; lookupWork() reports the
// running total.
thread_local quint64 work = 0;

bool sameName(const QString& a, const QString& b)
{
    ++work;
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The name of a "[name]" line, or nullopt when the line is no section header.
std::optional<QString> headerName(const QString& line)
{
    ++work;
    const QString t = trimBlanks(line);
    if (!t.startsWith(u'[')) return std::nullopt;
    // A missing "]" still makes a header: "[abc" and "[ abc ] tail" both give "abc".
    const qsizetype close = t.indexOf(u']', 1);
    return trimBlanks(close < 0 ? t.mid(1) : t.mid(1, close - 1));
}

bool blankLine(const QString& line)
{
    ++work;
    return trimBlanks(line).isEmpty();
}

// The key name of a "key=value" line, or nullopt for any other line.
std::optional<QString> keyName(const QString& line)
{
    ++work;
    // Only the first "=" separates, so "a=b=c" has the key "a". A line "=x" has an empty name,
    // which differs from nullopt.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return std::nullopt;
    return trimBlanks(line.left(eq));
}

// A line break inside a name or value would end the line early and let the
// rest pose as further keys or sections; each one is written as a blank.
QString oneLine(QString s)
{
    for (QChar& c : s)
        if (c == u'\r' || c == u'\n') c = u' ';
    return s;
}

// Takes off one pair of matching quotes. The length check keeps a lone quote from counting as both
// ends.
QString stripQuotes(const QString& v)
{
    if (v.size() >= 2) {
        const QChar q = v.front();
        if ((q == u'"' || q == u'\'') && v.back() == q) return v.mid(1, v.size() - 2);
    }
    return v;
}

} // namespace

quint64 lookupWork() { return work; }

// CR, LF and CR LF each end one line: "a\r\n\r\nb" gives "a", "" and "b". A break at the very end
// adds no empty line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    IniDocument doc;
    doc.lines_ = splitLines(vb::fromCp1252(bytes));
    return doc;
}

// A file that cannot be opened gives an empty document; ok, which may be null, is the only sign of
// it.
IniDocument IniDocument::load(const QString& path, bool* ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return {};
    }
    if (ok) *ok = true;
    return fromBytes(f.readAll());
}

// Every line, the last included, ends in CR LF whatever break it was read with.
QByteArray IniDocument::toBytes() const
{
    QByteArray out;
    for (const QString& line : lines_) {
        out += vb::toCp1252(line);
        out += "\r\n";
    }
    return out;
}

// QSaveFile writes to a temporary file and replaces the target on commit, so a failed write leaves
// the old file as it was.
bool IniDocument::save(const QString& path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = toBytes();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

std::optional<IniDocument::Range> IniDocument::findSection(const QString& section, int from) const
{
    const QString wanted = trimBlanks(section);
    const int n = static_cast<int>(lines_.size());
    for (int i = from; i < n; ++i) {
        const auto name = headerName(lines_[i]);
        if (!name || !sameName(*name, wanted)) continue;
        Range r{i, n};
        for (int j = i + 1; j < n; ++j)
            if (headerName(lines_[j])) {
                r.end = j;
                break;
            }
        return r;
    }
    return std::nullopt;
}

int IniDocument::findKey(const Range& range, const QString& key) const
{
    const QString wanted = trimBlanks(key);
    for (int j = range.header + 1; j < range.end; ++j) {
        const auto name = keyName(lines_[j]);
        if (name && sameName(*name, wanted)) return j;
    }
    return -1;
}

// Looks only in the first section of that name and at its first matching key. A key with nothing
// after "=" gives an empty string, not nullopt.
std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const auto r = findSection(section);
    if (!r) return std::nullopt;
    const int j = findKey(*r, key);
    if (j < 0) return std::nullopt;
    const QString& line = lines_[j];
    return stripQuotes(trimBlanks(line.mid(line.indexOf(u'=') + 1)));
}

// Returns the index of the section, rebuilding it when another one was cached, or null when the
// section is absent. The pointer is into index_, so it dies with the next reset.
IniDocument::WriteIndex* IniDocument::indexFor(const QString& section)
{
    const QString wanted = trimBlanks(section);
    if (index_ && sameName(index_->section, wanted)) return &*index_;
    index_.reset();
    const auto r = findSection(wanted);
    if (!r) return nullptr;
    // The insertion line starts at the section's end and moves up over blank lines, but not past
    // the header. With the header at 0, keys at 1 and 2, a blank at 3 and the next header at 4, it
    // becomes 3.
    index_ = WriteIndex{wanted, r->end, {}};
    while (index_->insertAt > r->header + 1 && blankLine(lines_[index_->insertAt - 1])) --index_->insertAt;
    for (int j = r->header + 1; j < r->end; ++j) indexKeyLine(j);
    return &*index_;
}

void IniDocument::indexKeyLine(int line)
{
    // Only the first key of a name counts.
    const auto name = keyName(lines_[line]);
    if (!name) return;
    const QString folded = name->toCaseFolded();
    if (!index_->keys.contains(folded)) index_->keys.insert(folded, line);
}

void IniDocument::setValue(const QString& sectionIn, const QString& key, const QString& valueIn)
{
    const QString section = oneLine(sectionIn);
    const QString value = oneLine(valueIn);
    // The key is trimmed here because it is looked up by its folded form; the value is stored with
    // its blanks, which value() trims on reading.
    const QString k = trimBlanks(oneLine(key));
    WriteIndex* index = indexFor(section);
    if (!index) {
        lines_.append(u'[' + trimBlanks(section) + u']');
        lines_.append(k + u'=' + value);
        // A name that does not read back as written (a "]" in it) is
        // looked for afresh next time, as it will not be found.
        const int header = int(lines_.size()) - 2;
        // For example, the section "a]b" is written as "[a]b]" and reads back as "a", so no index
        // is kept for it.
        if (const auto name = headerName(lines_[header]); name && sameName(*name, trimBlanks(section))) {
            index_ = WriteIndex{trimBlanks(section), header + 2, {}};
            indexKeyLine(header + 1);
            if (headerName(lines_[header + 1])) index_.reset();
        }
        return;
    }
    // Case folding finds exactly the names that compare equal without
    // regard to case.
    if (const auto found = index->keys.constFind(k.toCaseFolded()); found != index->keys.constEnd()) {
        // Keeps the key's spelling from the file. The line count is unchanged, so the index stays
        // valid.
        lines_[*found] = *keyName(lines_[*found]) + u'=' + value;
        return;
    }
    // After the section's last non-blank line, so blank lines that separate
    // it from the next section stay where they are.
    const int at = index->insertAt;
    // Indexed keys all lie above this line, since a key line is never blank; inserting here
    // therefore moves none of their line numbers.
    lines_.insert(at, k + u'=' + value);
    if (headerName(lines_[at])) {
        // A key that reads as a section header ends this section.
        index_.reset();
        return;
    }
    ++index->insertAt;
    // Indexes the name as it reads back: a key given as "a=b" is entered as "a", unless an earlier
    // "a" is already there.
    indexKeyLine(at);
}

// Removes every section of that name, with the comments and blank lines inside, as a second one
// would otherwise come into view. Line numbers shift, so the index goes first.
bool IniDocument::removeSection(const QString& section)
{
    index_.reset();
    bool removed = false;
    while (const auto r = findSection(section)) {
        lines_.remove(r->header, r->end - r->header);
        removed = true;
    }
    return removed;
}

// Removes just the first match; a later duplicate of the key is then the one that value() finds.
bool IniDocument::removeKey(const QString& section, const QString& key)
{
    index_.reset();
    const auto r = findSection(section);
    if (!r) return false;
    const int j = findKey(*r, key);
    if (j < 0) return false;
    lines_.remove(j);
    return true;
}

// Names come in order of first appearance, and those differing only in case are listed once, in
// the first spelling.
QStringList IniDocument::sectionNames() const
{
    QStringList out;
    for (const QString& line : lines_) {
        const auto name = headerName(line);
        if (!name) continue;
        bool seen = false;
        for (const QString& s : out) seen = seen || sameName(s, *name);
        if (!seen) out.append(*name);
    }
    return out;
}

// Unlike sectionNames(), repeated keys are kept; only the first section of that name is read.
QStringList IniDocument::keyNames(const QString& section) const
{
    QStringList out;
    const auto r = findSection(section);
    if (!r) return out;
    for (int j = r->header + 1; j < r->end; ++j)
        if (const auto name = keyName(lines_[j])) out.append(*name);
    return out;
}

bool IniDocument::hasSection(const QString& section) const { return findSection(section).has_value(); }

QString getString(const QString& section, const QString& key, const QString& defaultValue, const QString& file)
{
    if (file.isEmpty()) return defaultValue;
    return IniDocument::load(file).value(section, key).value_or(defaultValue);
}

// Also replaces an empty stored value by the default, where getString returns it as empty.
QString readValue(const QString& section, const QString& key, const QString& defaultValue, const QString& file)
{
    const QString v = getString(section, key, defaultValue, file);
    return v.isEmpty() ? defaultValue : v;
}

// A null key removes the section, a null value removes the key, and otherwise the value is set.
// When there was nothing to remove, the file is not rewritten and the result tells whether it
// could be opened.
bool writeString(const std::optional<QString>& section, const std::optional<QString>& key,
                 const std::optional<QString>& value, const QString& file)
{
    if (file.isEmpty()) return false;
    if (!section) {
        // Only the flush request (everything null) is valid without a section.
        return !key && !value;
    }
    bool existed = false;
    // A missing file starts as an empty document, so setting a value creates it.
    IniDocument doc = IniDocument::load(file, &existed);
    if (!key) {
        if (!doc.removeSection(*section)) return existed;
    } else if (!value) {
        if (!doc.removeKey(*section, *key)) return existed;
    } else {
        doc.setValue(*section, *key, *value);
    }
    return doc.save(file);
}

// An empty value is still a value here: it writes "key=" and does not delete the key.
bool setString(const QString& section, const QString& key, const QString& value, const QString& file)
{
    return writeString(section, key, value, file);
}

bool deleteSection(const QString& section, const QString& file) { return writeString(section, std::nullopt, std::nullopt, file); }

bool deleteKey(const QString& section, const QString& key, const QString& file)
{
    return writeString(section, key, std::nullopt, file);
}

// Touches no file, because each change is already saved before its call returns.
void flush(const QString& file) { writeString(std::nullopt, std::nullopt, std::nullopt, file); }

QStringList sectionNames(const QString& file) { return IniDocument::load(file).sectionNames(); }

QStringList keyNames(const QString& section, const QString& file) { return IniDocument::load(file).keyNames(section); }

} // namespace profile
