#pragma once
// ovnINI: single INI values, numbered groups of values and the placement of
// a window (position, size and state) in an INI section. Every call stands
// alone and reaches the file through the profile functions.
#include "com/Object.h"
#include "map/tools/StringTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QWidget;

namespace tools {

// The window the placement members read and set: a top-level window with
// its position and size, its state (0 normal, 1 minimised, 2 maximised) and
// border style (0 none, 1 fixed single, 2 sizable, 3 fixed dialog, 4 fixed
// tool window, 5 sizable tool window), and the screen it lives on. Window
// and screen are measured in the same unit, so percentages of the screen
// work whatever the unit.
class PlacementWindow {
public:
    virtual ~PlacementWindow() = default;
    virtual float Left() const = 0;
    virtual float Top() const = 0;
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    virtual int16_t WindowState() const = 0;
    virtual void setWindowState(int16_t state) = 0;
    virtual int16_t BorderStyle() const = 0;
    // Move(left[, top[, width, height]]).
    virtual void Move(float left, std::optional<float> top = std::nullopt, std::optional<float> width = std::nullopt,
                      std::optional<float> height = std::nullopt) = 0;
    virtual float ScreenWidth() const = 0;
    virtual float ScreenHeight() const = 0;
};

// A Qt top-level widget as a PlacementWindow, in pixels: the frame's
// position, the client size, the widget's screen (its available area).
// The border style is what the window was designed with; without one (-1)
// it follows the widget: a tool window is 4 (fixed) or 5 (sizable), a window
// of fixed size 1, a frameless one 0, any other 2 (sizable).
class WidgetPlacementWindow : public PlacementWindow {
public:
    explicit WidgetPlacementWindow(QWidget* widget, int16_t borderStyle = -1);
    float Left() const override;
    float Top() const override;
    float Width() const override;
    float Height() const override;
    int16_t WindowState() const override;
    void setWindowState(int16_t state) override;
    int16_t BorderStyle() const override;
    void Move(float left, std::optional<float> top, std::optional<float> width, std::optional<float> height) override;
    float ScreenWidth() const override;
    float ScreenHeight() const override;

private:
    QWidget* widget_;
    int16_t borderStyle_;
};

class ovnINI : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{D786B068-35DC-11D2-B5A5-00104B415ED9}");
    static constexpr com::Guid IID = com::guid("{D786B067-35DC-11D2-B5A5-00104B415ED9}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // Reads "NumberOfKeys" K and "NumberOfItems" N, then "Key1".."KeyK" into
    // [i][0] and the values "<key name trimmed>1".."<key name trimmed>N" into
    // [i][1..N] of a (0..K, 0..N) table. When K or N is 0 a warning message
    // is shown and the table stays as it was. 6 for counts above 32767.
    void GetGroup(const QString& i_IniFile2Read, const QString& i_Section, int16_t& o_NrOfKeys,
                  int16_t& o_NrOfItems, StringTable& o_IniKeysAndValues) const;
    // The value of the key; the default for a missing key and for an empty
    // value.
    QString GetIni(const QString& i_Section, const QString& i_Key, const QString& i_DefaultReturnValue,
                   const QString& i_IniFile) const;
    // The leading number of the value (Val), the default when missing.
    double GetInt(const QString& i_Section, const QString& i_Key, int16_t i_DefaultReturnValue,
                  const QString& i_IniFile) const;
    // Window placement from the section (percentages of the screen, or
    // absolute values when Width or Height is above 105). An empty file name
    // is replaced by the library's default INI file (stored back). 13 for a
    // missing window.
    void ReadPrivateWindow(PlacementWindow* i_TargetForm, const QString& i_Section, QString& i_IniFile) const;
    void ReadPrivateWindow(PlacementWindow* i_TargetForm, const QString& i_Section) const;
    // The same from the section "window", by the window's border style; never
    // raises.
    void ReadWindowSettings(PlacementWindow* i_TargetForm, QString& i_SourceIniFile) const;
    // Writes the key (creating file, section and key); an empty value is
    // written as such. Always 0.
    int32_t WriteINI(QString i_Section, QString i_Key, QString i_KeyValue, QString i_IniFile) const;
    void WritePrivateWindowinIni(PlacementWindow* i_SourceForm, const QString& i_Section,
                                 const QString& i_IniFile) const;
    void WriteWindowInIni(PlacementWindow* i_SourceForm, const QString& i_IniFile) const;
    // "NumberOfItems" N (default 1) and, for each name 1..U of i_KeyNames, the
    // values "<name trimmed>1".."<name trimmed>N" into [i][1..N] of a
    // (0..U, 0..N) table. A relative file name is taken from the current
    // directory. 9 for an empty name list.
    void GetGroupKeys(const QString& i_IniFile, const QString& i_Section, const QStringList& i_KeyNames,
                      int16_t& o_NrOfItems, StringTable& o_KeysAndValues) const;

    // The default INI file of the window members: ovnTools.ini in the
    // library's folder.
    static QString defaultIniFile();
};

} // namespace tools
