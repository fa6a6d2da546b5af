/*
 * Builds the library's application object on first use and has the version class read its three
 * numbers from there, so they are written down once. The class enters the class registry while the
 * library's static objects are initialised.
 */
#include "map/contracts/MLibVersion.h"

#include "com/ClassRegistry.h"
#include "vb/Error.h"

#include <limits>

namespace ovnMLIB {

const ApplicationObject& App()
{
    // App's own address serves as anchor, which makes Path the folder of the binary holding this
    // code.
    static const ApplicationInfo app = libraryInfo({
        .revision = 66,
        .title = QStringLiteral("ovnMLIB"),
        .exeName = QStringLiteral("ovnMLIB"),
        .productName = QStringLiteral("Orvana Map Library"),
        .fileDescription = QStringLiteral("Orvana map interface library"),
        .anchor = reinterpret_cast<const void*>(&App),
    });
    return app;
}

void registerClasses()
{
    com::ClassRegistry::instance().add(
        com::classEntry<cMLibVersion>(cMLibVersion::CLSID, QStringLiteral("ovnMLIB.cMLibVersion")));
}

namespace {
// The comma expression runs the registration for its side effect and leaves true as the value.
const bool registered = (registerClasses(), true);
} // namespace

} // namespace ovnMLIB

namespace {
// One number of the application object as a 16-bit integer; overflow 6 when
// it does not fit.
int16_t versionPart(const char* name)
{
    bool ok = false;
    const qlonglong v = ovnMLIB::App().Property(QString::fromLatin1(name)).toLongLong(&ok);
    if (!ok) vb::raise(vb::err::TypeMismatch);
    // Compared in 64 bits before narrowing: 32768 raises overflow instead of turning into -32768.
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        vb::raise(vb::err::Overflow);
    return static_cast<int16_t>(v);
}
} // namespace

int16_t cMLibVersion::Major() const { return versionPart("Major"); }
int16_t cMLibVersion::Minor() const { return versionPart("Minor"); }
int16_t cMLibVersion::Revision() const { return versionPart("Revision"); }
