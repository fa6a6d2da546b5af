#pragma once
// The grid wizard library (ovnGrWiz) as a whole: its title and application
// object, the identifiers of its public types, the small routines its
// controllers and pages share (the step-key test, the larger of two whole
// numbers, the help display, the colour translation) and the one helper
// through which routines that must always finish pass over a failing
// action. Everything of the library lives in namespace ovngrwiz.
#include "com/Object.h"
#include "map/contracts/AppObject.h"
#include "vb/Variant.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace ovngrwiz {

// The library's title ("OrvanaGridWizard"): the start of its class names and
// the title of its messages.
QString LibraryTitle();
const ApplicationObject& App();

// The type library and the public types.
inline constexpr com::Guid LibraryId = com::guid("{AA87FFA0-13B0-11D5-941B-00600895A623}");
struct TypeIds {
    com::Guid clsid, iid;
};
inline constexpr TypeIds IWizardControllerIds{com::guid("{AA87FFA6-13B0-11D5-941B-00600895A623}"),
                                              com::guid("{AA87FFA5-13B0-11D5-941B-00600895A623}")};
inline constexpr TypeIds CWzdGridOrderIds{com::guid("{AA87FFAB-13B0-11D5-941B-00600895A623}"),
                                          com::guid("{AA87FFAA-13B0-11D5-941B-00600895A623}")};
inline constexpr TypeIds CWzdMapIds{com::guid("{AA87FFAD-13B0-11D5-941B-00600895A623}"),
                                    com::guid("{AA87FFAC-13B0-11D5-941B-00600895A623}")};
inline constexpr TypeIds CWzdPropertiesIds{com::guid("{AA87FFA4-13B0-11D5-941B-00600895A623}"),
                                           com::guid("{AA87FFA3-13B0-11D5-941B-00600895A623}")};
inline constexpr com::Guid WizardStepDirectionsId = com::guid("{AA87FFA7-13B0-11D5-941B-00600895A623}");

// The registered class names of the controls of the library.
QString GridIntroductionClass(); // "OrvanaGridWizard.GridIntroduction"
QString GridOrderClass();        // "OrvanaGridWizard.GridOrder"
QString GridFinishClass();       // "OrvanaGridWizard.GridFinish"
QString MapperClass();           // "OrvanaGridWizard.Mapper"

// Registers the creatable classes (the two controllers) and the page and
// viewer controls with the control factory; loading the library does both.
// Idempotent.
void registerClasses();

// IsValidKey: not missing (Empty), not Null, and a number or a text of at
// least one character.
bool IsValidKey(const vb::Variant& key);
// The larger of two numbers (the first when they are equal).
int32_t MaxLong(int32_t a, int32_t b);

// ShowHelp: with an empty help file the message "Unable to display Help
// Topics. There is no Help file associated with this project."; otherwise
// the help's topic contextId, or its contents when contextId is 0. An error
// of the help call is shown as a message; a help that merely cannot be shown
// shows nothing here.
void ShowHelp(const QString& helpFile, QWidget* window, int32_t contextId);

// TranslateColor: a colour value as RGB (red in the lowest byte): a system
// colour reference (0x800000nn) through the system colour table, a plain
// RGB value as it is; 0 for anything else (the translation failed).
int32_t TranslateColor(int32_t oleColor);

// Runs one action of a routine that must always finish: an error of the
// action is passed over (false), the routine goes on. A prompt nobody
// answered in a test, and the control transfers of the runtime, pass.
bool passOver(const std::function<void()>& action);

} // namespace ovngrwiz
