/*
 * Gathers the small helpers that the wizard's pages and controllers share. The only state kept
 * here is the application record, built on the first call of App and reused afterwards. The
 * control class names are put together from LibraryTitle, which also heads the message boxes, so a
 * change of title changes both.
 */
#include "map/gridwizard/GrWizLib.h"

#include "forms/Help.h"
#include "forms/Prompts.h"
#include "map/classify/SystemColors.h"
#include "vb/Conversion.h"
#include "vb/Steps.h"

namespace ovngrwiz {

QString LibraryTitle() { return QStringLiteral("OrvanaGridWizard"); }

const ApplicationObject& App()
{
    static const ApplicationInfo app = libraryInfo({
        .revision = 12,
        .title = LibraryTitle(),
        .exeName = QStringLiteral("ovnGrWiz"),
        .productName = QStringLiteral("Orvana Grid Wizard"),
        .fileDescription = QStringLiteral("Orvana grid wizard: orders nested grids on a small map"),
        .anchor = reinterpret_cast<const void*>(&App),
    });
    return app;
}

QString GridIntroductionClass() { return LibraryTitle() + QStringLiteral(".GridIntroduction"); }
QString GridOrderClass() { return LibraryTitle() + QStringLiteral(".GridOrder"); }
QString GridFinishClass() { return LibraryTitle() + QStringLiteral(".GridFinish"); }
QString MapperClass() { return LibraryTitle() + QStringLiteral(".Mapper"); }

bool IsValidKey(const vb::Variant& key)
{
    // Empty and Null are turned away first. A number passes whatever its value, 0 included; a text
    // is judged by length alone, so "abc" passes and "" does not.
    if (key.isEmpty() || key.isNull()) return false;
    if (key.isNumber()) return true;
    if (key.isString()) return !key.toString().isEmpty();
    return vb::IsNumeric(key);
}

int32_t MaxLong(int32_t a, int32_t b) { return a >= b ? a : b; }

void ShowHelp(const QString& helpFile, QWidget* window, int32_t contextId)
{
    (void)window; // the help opens in the desktop's viewer, owned by no window
    if (helpFile.isEmpty()) {
        forms::MsgBox(QStringLiteral("Unable to display Help Topics. There is no Help file associated with this project."),
                      forms::vbInformation | forms::vbOKOnly, LibraryTitle());
        return;
    }
    try {
        if (contextId != 0)
            forms::HelpContext(helpFile, contextId);
        else
            forms::HelpContents(helpFile);
    } catch (const vb::Error& e) {
        forms::MsgBox(e.description(), forms::vbExclamation | forms::vbOKOnly, LibraryTitle());
    }
}

int32_t TranslateColor(int32_t oleColor)
{
    const uint32_t value = static_cast<uint32_t>(oleColor);
    // The shift works on the unsigned copy: 0x8000000C gives 0x80 and index 12, where a signed
    // shift would drag the sign bit along and miss the case.
    switch (value >> 24) {
    case 0x00: return oleColor;
    case 0x80: {
        const int32_t index = static_cast<int32_t>(value & 0xFFFFFF);
        return index <= 30 ? ovnclsfy::sysColor(index) : 0;
    }
    default: return 0;
    }
}

bool passOver(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const forms::UnexpectedPrompt&) {
        // These two handlers must stand before the catch-all, which would otherwise turn them into
        // a plain false.
        throw;
    } catch (const vb::ControlTransfer&) {
        throw;
    } catch (...) {
        return false;
    }
}

} // namespace ovngrwiz
