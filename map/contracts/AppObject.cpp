/*
 * Keeps an application object's members as a list of name and value pairs, searched from the front
 * without regard to case. The constructor and set share one replace-or-append step, so a name
 * occurs at most once whatever its spelling. libraryInfo fills such a list from a description and
 * asks the dynamic linker for the library's folder.
 */
#include "map/contracts/AppObject.h"

#include "vb/Error.h"

#include <QFileInfo>

#include <dlfcn.h>

QString libraryFolderOf(const void* address)
{
    Dl_info info{};
    // dladdr returns 0 when no loaded object holds the address.
    if (address && dladdr(address, &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QString();
}

ApplicationInfo::ApplicationInfo(std::initializer_list<std::pair<QString, QVariant>> values)
{
    // A name repeated in the list keeps its first place and takes the last value.
    for (const auto& [name, value] : values) set(name, value);
}

void ApplicationInfo::set(const QString& name, const QVariant& value)
{
    for (auto& entry : values_)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            // The first spelling of the name stays; just the value changes.
            entry.second = value;
            return;
        }
    values_.emplace_back(name, value);
}

bool ApplicationInfo::has(const QString& name) const
{
    for (const auto& entry : values_)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QVariant ApplicationInfo::Property(const QString& name) const
{
    for (const auto& entry : values_)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return entry.second;
    // Nothing is returned after this line, so raise has to throw.
    vb::raise(vb::err::ObjectDoesntSupportProperty);
}

ApplicationInfo libraryInfo(const LibraryDescription& d)
{
    return ApplicationInfo{
        {QStringLiteral("Major"), 2},
        {QStringLiteral("Minor"), 5},
        {QStringLiteral("Revision"), d.revision},
        {QStringLiteral("Title"), d.title},
        {QStringLiteral("EXEName"), d.exeName},
        {QStringLiteral("ProductName"), d.productName},
        {QStringLiteral("FileDescription"), d.fileDescription},
        {QStringLiteral("Comments"), QString()},
        {QStringLiteral("CompanyName"), QString()},
        {QStringLiteral("LegalCopyright"), QString()},
        {QStringLiteral("LegalTrademarks"), QString()},
        {QStringLiteral("Path"), libraryFolderOf(d.anchor)},
    };
}
