#include "registry/Registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace reg {
namespace {

struct Node {
    QString name;
    std::vector<std::pair<QString, Value>> values;
    std::map<QString, std::unique_ptr<Node>> children; // keyed by folded name

    Value* findValue(const QString& n)
    {
        const QString f = n.toCaseFolded();
        for (auto& [vn, v] : values)
            if (vn.toCaseFolded() == f) return &v;
        return nullptr;
    }
};

struct Hive {
    Node root;
    bool damaged = false;
    QString damage;
    // What the file looked like when it was read, so a change behind our back
    // is noticed.
    bool existed = false;
    qint64 size = -1;
    QDateTime modified;
};

std::mutex gMutex;
std::map<QString, Hive> gHives; // by file path
thread_local QString tLastError;

void setError(const QString& e) { tLastError = e; }

QStringList splitPath(const QString& key)
{
    QStringList parts;
    for (const QString& p : key.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts << p;
    return parts;
}

QString folded(const QString& s) { return s.toCaseFolded(); }

// ---- text form ----------------------------------------------------------

QString escapeString(const QString& s)
{
    QString out;
    out.reserve(s.size() + 2);
    for (QChar c : s) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\0': out += QLatin1String("\\0"); break;
        default: out += c;
        }
    }
    return out;
}

// Reads a quoted string starting at s[pos] == '"'; leaves pos after the
// closing quote. False when the string is not closed.
bool readQuoted(const QString& s, qsizetype& pos, QString& out)
{
    out.clear();
    ++pos;
    while (pos < s.size()) {
        QChar c = s[pos++];
        if (c == QLatin1Char('"')) return true;
        if (c == QLatin1Char('\\') && pos < s.size()) {
            QChar e = s[pos++];
            switch (e.unicode()) {
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case '0': out += QChar(0); break;
            default: out += e;
            }
            continue;
        }
        out += c;
    }
    return false;
}

QString hexBytes(const QByteArray& bytes, int firstLineUsed)
{
    // Continuation lines as the registry editor wrote them: about 80 columns.
    QString out;
    int col = firstLineUsed;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QString b = QStringLiteral("%1").arg(static_cast<uint8_t>(bytes[i]), 2, 16, QLatin1Char('0'));
        if (i + 1 < bytes.size()) b += QLatin1Char(',');
        if (col + b.size() > 76 && i + 1 < bytes.size()) {
            out += QLatin1String("\\\r\n  ");
            col = 2;
        }
        out += b;
        col += int(b.size());
    }
    return out;
}

bool parseHex(const QString& text, QByteArray& out)
{
    out.clear();
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('\t'));
    if (t.isEmpty()) return true;
    for (const QString& part : t.split(QLatin1Char(','))) {
        bool ok = false;
        uint v = part.toUInt(&ok, 16);
        if (!ok || part.size() > 2) return false;
        out.append(static_cast<char>(v));
    }
    return true;
}

void writeSection(QString& out, const Node& node, const QString& path)
{
    out += QLatin1Char('[') + path + QLatin1String("]\r\n");
    for (const auto& [name, v] : node.values) {
        QString line = name.isEmpty() ? QStringLiteral("@=")
                                      : QLatin1Char('"') + escapeString(name) + QLatin1String("\"=");
        switch (v.type) {
        case Type::String:
            line += QLatin1Char('"') + escapeString(v.text) + QLatin1Char('"');
            break;
        case Type::DWord:
            line += QStringLiteral("dword:%1").arg(v.number, 8, 16, QLatin1Char('0'));
            break;
        case Type::Binary:
            line += QLatin1String("hex:");
            line += hexBytes(v.bytes, int(line.size()));
            break;
        default:
            line += QStringLiteral("hex(%1):").arg(static_cast<uint32_t>(v.type), 0, 16);
            line += hexBytes(v.bytes, int(line.size()));
            break;
        }
        out += line + QLatin1String("\r\n");
    }
    out += QLatin1String("\r\n");
}

// Every key gets its section, so a key without values survives a save.
void writeTree(QString& out, const Node& node, const QString& path)
{
    writeSection(out, node, path);
    for (const auto& [k, child] : node.children)
        writeTree(out, *child, path + QLatin1Char('\\') + child->name);
}

QByteArray toText(Root root, const Hive& hive)
{
    QString out = QStringLiteral("REGEDIT4\r\n\r\n");
    if (!hive.root.values.empty()) writeSection(out, hive.root, rootName(root));
    for (const auto& [k, child] : hive.root.children)
        writeTree(out, *child, rootName(root) + QLatin1Char('\\') + child->name);
    return out.toUtf8();
}

Node* descend(Node& root, const QStringList& parts, bool create)
{
    Node* n = &root;
    for (const QString& p : parts) {
        auto it = n->children.find(folded(p));
        if (it == n->children.end()) {
            if (!create) return nullptr;
            auto child = std::make_unique<Node>();
            child->name = p;
            it = n->children.emplace(folded(p), std::move(child)).first;
        }
        n = it->second.get();
    }
    return n;
}

void parseInto(Root root, const QByteArray& data, Hive& hive)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    if (utf8.hasError()) text = QString::fromLatin1(data); // an 8-bit file of old
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);

    auto fail = [&](qsizetype lineNo, const QString& why) {
        if (!hive.damaged) {
            hive.damaged = true;
            hive.damage = QStringLiteral("%1, line %2: %3").arg(hiveFile(root)).arg(lineNo + 1).arg(why);
        }
    };

    qsizetype i = 0;
    while (i < lines.size() && lines[i].trimmed().isEmpty()) ++i;
    if (i >= lines.size()) return; // an empty file is an empty hive
    if (lines[i].trimmed() != QLatin1String("REGEDIT4")) {
        fail(i, QStringLiteral("not a REGEDIT4 file"));
        return;
    }
    ++i;
    Node* current = nullptr;
    const QString prefix = rootName(root);
    for (; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']'))) {
                fail(i, QStringLiteral("unclosed key name"));
                current = nullptr;
                continue;
            }
            QString path = line.mid(1, line.size() - 2);
            QStringList parts = splitPath(path);
            if (parts.isEmpty() || folded(parts.front()) != folded(prefix)) {
                fail(i, QStringLiteral("key outside %1").arg(prefix));
                current = nullptr;
                continue;
            }
            parts.removeFirst();
            current = descend(hive.root, parts, true);
            continue;
        }
        // A value line.
        QString name;
        qsizetype pos = 0;
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (line.startsWith(QLatin1Char('"'))) {
            if (!readQuoted(line, pos, name)) {
                fail(i, QStringLiteral("unclosed value name"));
                continue;
            }
        } else {
            fail(i, QStringLiteral("not a key or value"));
            continue;
        }
        while (pos < line.size() && line[pos].isSpace()) ++pos;
        if (pos >= line.size() || line[pos] != QLatin1Char('=')) {
            fail(i, QStringLiteral("no '=' after the value name"));
            continue;
        }
        ++pos;
        while (pos < line.size() && line[pos].isSpace()) ++pos;
        QString data = line.mid(pos);
        if (!current) {
            fail(i, QStringLiteral("value outside a key"));
            continue;
        }
        Value v;
        if (data.startsWith(QLatin1Char('"'))) {
            qsizetype p = 0;
            QString s;
            if (!readQuoted(data, p, s) || p != data.size()) {
                fail(i, QStringLiteral("bad text value"));
                continue;
            }
            v.type = Type::String;
            v.text = s;
        } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            QString digits = data.mid(6);
            bool ok = false;
            uint n = digits.toUInt(&ok, 16);
            if (!ok || digits.size() != 8) {
                fail(i, QStringLiteral("bad number value"));
                continue;
            }
            v.type = Type::DWord;
            v.number = n;
        } else if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            // Continuation lines end in a backslash.
            while (data.endsWith(QLatin1Char('\\')) && i + 1 < lines.size()) {
                data.chop(1);
                data += lines[++i].trimmed();
            }
            qsizetype colon = data.indexOf(QLatin1Char(':'));
            QString head = data.left(colon).toLower();
            uint32_t type = 3;
            if (head != QLatin1String("hex")) {
                bool ok = false;
                if (head.startsWith(QLatin1String("hex(")) && head.endsWith(QLatin1Char(')')))
                    type = head.mid(4, head.size() - 5).toUInt(&ok, 16);
                if (!ok) {
                    fail(i, QStringLiteral("bad value type"));
                    continue;
                }
            }
            if (colon < 0 || !parseHex(data.mid(colon + 1), v.bytes)) {
                fail(i, QStringLiteral("bad hexadecimal data"));
                continue;
            }
            v.type = static_cast<Type>(type);
            if (v.type == Type::String) {
                // A text stored as bytes: up to the first zero.
                QByteArray b = v.bytes;
                qsizetype z = b.indexOf('\0');
                if (z >= 0) b.truncate(z);
                v.text = QString::fromLatin1(b);
                v.bytes.clear();
            } else if (v.type == Type::DWord) {
                if (v.bytes.size() != 4) {
                    fail(i, QStringLiteral("bad number value"));
                    continue;
                }
                const auto* b = reinterpret_cast<const uint8_t*>(v.bytes.constData());
                v.number = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
                v.bytes.clear();
            }
        } else {
            fail(i, QStringLiteral("unknown value form"));
            continue;
        }
        if (Value* existing = current->findValue(name))
            *existing = v;
        else
            current->values.emplace_back(name, v);
    }
}

// The hive of `root`, read from its file when the file changed since we
// last looked. Caller holds gMutex.
Hive& hive(Root root)
{
    const QString file = hiveFile(root);
    Hive& h = gHives[file];
    QFileInfo fi(file);
    const bool exists = fi.exists();
    const qint64 size = exists ? fi.size() : -1;
    const QDateTime mod = exists ? fi.lastModified() : QDateTime();
    if (h.existed == exists && h.size == size && h.modified == mod) return h;
    h = Hive{};
    h.existed = exists;
    h.size = size;
    h.modified = mod;
    if (!exists) return h;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        h.damaged = true;
        h.damage = QStringLiteral("%1: cannot be read").arg(file);
        return h;
    }
    parseInto(root, f.readAll(), h);
    return h;
}

bool save(Root root, Hive& h)
{
    const QString file = hiveFile(root);
    if (h.damaged) {
        setError(h.damage + QStringLiteral(" (file left unchanged)"));
        return false;
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
        setError(QStringLiteral("%1: %2").arg(file, f.errorString()));
        return false;
    }
    f.write(toText(root, h));
    if (!f.commit()) {
        setError(QStringLiteral("%1: %2").arg(file, f.errorString()));
        return false;
    }
    QFileInfo fi(file);
    h.existed = true;
    h.size = fi.size();
    h.modified = fi.lastModified();
    setError({});
    return true;
}

// Runs a change on a copy of the tree, so a change that cannot be saved
// leaves the hive as it was.
template <class F>
bool change(Root root, F&& f)
{
    std::lock_guard lock(gMutex);
    Hive& h = hive(root);
    if (h.damaged) {
        setError(h.damage + QStringLiteral(" (file left unchanged)"));
        return false;
    }
    QByteArray before = toText(root, h);
    if (!f(h.root)) return false;
    if (save(root, h)) return true;
    Hive restored;
    parseInto(root, before, restored);
    h.root = std::move(restored.root);
    return false;
}

} // namespace

QString storageDir()
{
    const QByteArray env = qgetenv("VK_REGISTRY_DIR");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Vlietkompas/registry");
}

QString rootName(Root root)
{
    return root == Root::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER") : QStringLiteral("HKEY_LOCAL_MACHINE");
}

QString hiveFile(Root root) { return storageDir() + QLatin1Char('/') + rootName(root) + QStringLiteral(".reg"); }

bool keyExists(Root root, const QString& key)
{
    std::lock_guard lock(gMutex);
    return descend(hive(root).root, splitPath(key), false) != nullptr;
}

bool createKey(Root root, const QString& key)
{
    {
        std::lock_guard lock(gMutex);
        if (descend(hive(root).root, splitPath(key), false)) {
            setError({});
            return true;
        }
    }
    return change(root, [&](Node& r) { return descend(r, splitPath(key), true) != nullptr; });
}

static bool removeKey(Root root, const QString& key, bool tree)
{
    QStringList parts = splitPath(key);
    if (parts.isEmpty()) {
        setError(QStringLiteral("a hive's root cannot be deleted"));
        return false;
    }
    return change(root, [&](Node& r) {
        const QString last = parts.takeLast();
        Node* parent = descend(r, parts, false);
        if (!parent) { setError(QStringLiteral("key not found")); return false; }
        auto it = parent->children.find(folded(last));
        if (it == parent->children.end()) { setError(QStringLiteral("key not found")); return false; }
        if (!tree && !it->second->children.empty()) { setError(QStringLiteral("key has subkeys")); return false; }
        parent->children.erase(it);
        return true;
    });
}

bool deleteKey(Root root, const QString& key) { return removeKey(root, key, false); }
bool deleteTree(Root root, const QString& key) { return removeKey(root, key, true); }

QStringList subKeys(Root root, const QString& key)
{
    std::lock_guard lock(gMutex);
    QStringList out;
    if (Node* n = descend(hive(root).root, splitPath(key), false))
        for (const auto& [k, c] : n->children) out << c->name;
    return out;
}

QStringList valueNames(Root root, const QString& key)
{
    std::lock_guard lock(gMutex);
    QStringList out;
    if (Node* n = descend(hive(root).root, splitPath(key), false))
        for (const auto& [name, v] : n->values) out << name;
    return out;
}

std::optional<Value> queryValue(Root root, const QString& key, const QString& name)
{
    std::lock_guard lock(gMutex);
    Node* n = descend(hive(root).root, splitPath(key), false);
    if (!n) return std::nullopt;
    if (Value* v = n->findValue(name)) return *v;
    return std::nullopt;
}

std::optional<QString> getString(Root root, const QString& key, const QString& name)
{
    auto v = queryValue(root, key, name);
    if (!v || v->type != Type::String) return std::nullopt;
    return v->text;
}

std::optional<uint32_t> getDWord(Root root, const QString& key, const QString& name)
{
    auto v = queryValue(root, key, name);
    if (!v || v->type != Type::DWord) return std::nullopt;
    return v->number;
}

std::optional<QByteArray> getBinary(Root root, const QString& key, const QString& name)
{
    auto v = queryValue(root, key, name);
    if (!v || v->type != Type::Binary) return std::nullopt;
    return v->bytes;
}

bool setValue(Root root, const QString& key, const QString& name, const Value& value)
{
    if (value.type == Type::None) {
        setError(QStringLiteral("a value needs a type"));
        return false;
    }
    return change(root, [&](Node& r) {
        Node* n = descend(r, splitPath(key), true);
        if (Value* v = n->findValue(name))
            *v = value;
        else
            n->values.emplace_back(name, value);
        return true;
    });
}

bool setString(Root root, const QString& key, const QString& name, const QString& text)
{
    Value v;
    v.type = Type::String;
    v.text = text;
    return setValue(root, key, name, v);
}

bool setDWord(Root root, const QString& key, const QString& name, uint32_t number)
{
    Value v;
    v.type = Type::DWord;
    v.number = number;
    return setValue(root, key, name, v);
}

bool setBinary(Root root, const QString& key, const QString& name, const QByteArray& bytes)
{
    Value v;
    v.type = Type::Binary;
    v.bytes = bytes;
    return setValue(root, key, name, v);
}

bool deleteValue(Root root, const QString& key, const QString& name)
{
    return change(root, [&](Node& r) {
        Node* n = descend(r, splitPath(key), false);
        if (!n) { setError(QStringLiteral("key not found")); return false; }
        const QString f = folded(name);
        for (auto it = n->values.begin(); it != n->values.end(); ++it) {
            if (folded(it->first) == f) {
                n->values.erase(it);
                return true;
            }
        }
        setError(QStringLiteral("value not found"));
        return false;
    });
}

QString lastError() { return tLastError; }

void reload()
{
    std::lock_guard lock(gMutex);
    gHives.clear();
}

QByteArray exportText(Root root)
{
    std::lock_guard lock(gMutex);
    return toText(root, hive(root));
}

} // namespace reg
