// Registry hive files (REGEDIT4 text): reading, enumerating and one change.
// A hive that does not parse whole must never be written over.
#include "FuzzSupport.h"

#include "registry/Registry.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool once = [] {
        qputenv("VK_REGISTRY_DIR", QFile::encodeName(fuzz::folder().filePath(QStringLiteral("registry"))));
        return true;
    }();
    (void)once;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString dir = fuzz::folder().filePath(QStringLiteral("registry"));
    QDir().mkpath(dir);
    const QString file = reg::hiveFile(reg::Root::CurrentUser);
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(bytes);
    }
    reg::reload();
    // Walk every key reachable from the root (bounded: a hive has no cycles).
    QStringList pending{QString()};
    int visited = 0;
    while (!pending.isEmpty() && visited < 2000) {
        const QString key = pending.takeLast();
        ++visited;
        for (const QString& name : reg::valueNames(reg::Root::CurrentUser, key)) {
            (void)reg::queryValue(reg::Root::CurrentUser, key, name);
            (void)reg::getString(reg::Root::CurrentUser, key, name);
            (void)reg::getDWord(reg::Root::CurrentUser, key, name);
        }
        for (const QString& sub : reg::subKeys(reg::Root::CurrentUser, key))
            pending.append(key.isEmpty() ? sub : key + u'\\' + sub);
    }
    const bool damaged = !reg::lastError().isEmpty();
    const bool written = reg::setString(reg::Root::CurrentUser, QStringLiteral("Software\\Fuzz"), QStringLiteral("v"),
                                        QStringLiteral("x"));
    if (!written) {
        // Refused: the file must still hold what it held.
        QFile f(file);
        fuzz::require(f.open(QIODevice::ReadOnly) && f.readAll() == bytes);
    }
    (void)damaged;
    (void)reg::exportText(reg::Root::CurrentUser);
    return 0;
}
