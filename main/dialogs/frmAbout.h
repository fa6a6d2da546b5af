#pragma once
// The about window: title, version, a short description with the terms of
// use and the client's name, and a button that starts a system-information
// program when the machine offers one.
#include "forms/Form.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

class frmAbout : public forms::Form {
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblBorlaf;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

    // Starts the system-information program: the one the registry names,
    // else one the desktop offers; otherwise says that none is available.
    void StartSysInfo();
    // Reads a text or number value of the registry (read only). False, with
    // an empty result, when the key or value is missing.
    static bool GetKeyValue(int32_t root, const QString& keyPath, const QString& valueName, QString& result);

protected:
    void Form_Load() override;
};

// The registry roots GetKeyValue takes.
inline constexpr int32_t HKEY_LOCAL_MACHINE_ROOT = static_cast<int32_t>(0x80000002u);
inline constexpr int32_t HKEY_CURRENT_USER_ROOT = static_cast<int32_t>(0x80000001u);

namespace about {
// The desktop's system-information programs looked for on the PATH, in
// order, and the way a program is started (tests replace both).
void setSysInfoPrograms(const QStringList& programs);
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
ProgramStarter setProgramStarter(ProgramStarter starter);
} // namespace about

// The Help menu's "Over...".
void ShowAbout();
