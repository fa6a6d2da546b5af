/*
 * Keeps a list of component classes with their factories, creates objects from it and answers
 * interface queries. Creation by name first turns the name into a class identifier and then takes
 * the path by identifier, so both end in the same lookup and the same error. The one registry is
 * built on first use, so registrars that run during static initialisation can reach it in any
 * order.
 */
#include "com/ClassRegistry.h"

#include <algorithm>

namespace com {

QString Guid::toString() const
{
    QString s = QStringLiteral("{%1-%2-%3-").arg(data1, 8, 16, QLatin1Char('0'))
                    .arg(data2, 4, 16, QLatin1Char('0'))
                    .arg(data3, 4, 16, QLatin1Char('0'));
    // The dash after two bytes gives the usual grouping of 8-4-4-4-12 digits.
    for (int i = 0; i < 8; ++i) {
        if (i == 2) s += QLatin1Char('-');
        s += QStringLiteral("%1").arg(data4[static_cast<std::size_t>(i)], 2, 16, QLatin1Char('0'));
    }
    s += QLatin1Char('}');
    return s.toUpper();
}

bool supports(const Object& object, const Guid& iid)
{
    // Holds for each object, even if its own list leaves this identifier out.
    if (iid == IID_IUnknown) return true;
    const auto ids = object.interfaceIds();
    return std::find(ids.begin(), ids.end(), iid) != ids.end();
}

ObjectPtr queryInterface(const ObjectPtr& object, const Guid& iid)
{
    if (object && supports(*object, iid)) return object;
    return nullptr;
}

ClassRegistry& ClassRegistry::instance()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(ClassEntry entry)
{
    // Keeps identifiers unique: registering a class again replaces its factory, and the entry
    // moves to the end.
    remove(entry.clsid);
    entries_.push_back(std::move(entry));
}

void ClassRegistry::remove(const Guid& clsid)
{
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const ClassEntry& e) { return e.clsid == clsid; }),
                   entries_.end());
}

bool ClassRegistry::isRegistered(const Guid& clsid) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const ClassEntry& e) { return e.clsid == clsid; });
}

std::optional<Guid> ClassRegistry::clsidFromProgId(const QString& progId) const
{
    // Names are not kept unique; the earliest entry with the name wins.
    for (const auto& e : entries_)
        if (e.progId.compare(progId, Qt::CaseInsensitive) == 0) return e.clsid;
    return std::nullopt;
}

ObjectPtr ClassRegistry::create(const Guid& clsid) const
{
    // The factory runs on a copy: it may itself register classes (a library
    // loaded on first use), which would move the entries under our feet.
    std::function<ObjectPtr()> factory;
    for (const auto& e : entries_)
        if (e.clsid == clsid) {
            factory = e.create;
            break;
        }
    // An unknown class and a factory that returns null both end in the error below.
    ObjectPtr obj = factory ? factory() : nullptr;
    if (!obj) vb::raise(vb::err::CantCreateObject);
    return obj;
}

ObjectPtr ClassRegistry::create(const QString& progId) const
{
    const auto clsid = clsidFromProgId(progId);
    if (!clsid) vb::raise(vb::err::CantCreateObject);
    return create(*clsid);
}

ObjectPtr createObject(const Guid& clsid) { return ClassRegistry::instance().create(clsid); }
ObjectPtr createObject(const QString& progId) { return ClassRegistry::instance().create(progId); }

} // namespace com
