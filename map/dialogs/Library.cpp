/*
 * Builds the library's application object on first use and registers the two dialog classes under
 * their class ids and program names. Registration needs no caller: a constant initialised with the
 * library triggers it.
 */
#include "map/dialogs/Library.h"

#include "map/dialogs/CommonMapDialogs.h"
#include "map/dialogs/CommonProgressDialog.h"

#include "com/ClassRegistry.h"

namespace ovnMDlg {

const ApplicationObject& App()
{
    // Built once, on the first call, so the returned reference stays valid for later callers,
    // Title among them.
    static const ApplicationInfo app = libraryInfo({
        .revision = 40,
        .title = QStringLiteral("ovnMDlg"),
        .exeName = QStringLiteral("ovnMDlg"),
        .productName = QStringLiteral("Orvana Map Dialogs"),
        .fileDescription = QStringLiteral("Orvana common map dialogs"),
        .anchor = reinterpret_cast<const void*>(&App),
    });
    return app;
}

QString Title() { return App().Property(QStringLiteral("Title")).toString(); }

void registerClasses()
{
    auto& registry = com::ClassRegistry::instance();
    registry.add(com::classEntry<ovnmdlg::CCommonMapDialogs>(ovnmdlg::CCommonMapDialogs::CLSID,
                                                             QStringLiteral("OrvanaMapDialogs2.CCommonMapDialogs")));
    registry.add(com::classEntry<ovnmdlg::CCommonProgressDialog>(
        ovnmdlg::CCommonProgressDialog::CLSID, QStringLiteral("OrvanaMapDialogs2.CCommonProgressDialog")));
}

namespace {
// The comma expression runs registerClasses for its effect and yields true merely to have a value
// to initialise with.
const bool mdlgRegistered = (registerClasses(), true);
} // namespace

} // namespace ovnMDlg
