#pragma once
// The font lists of the screen and of the default printer (Screen.Fonts and
// Printer.Fonts), and the metric-compatible stand-ins fontconfig offers for
// families that are not installed ("Arial" is printed and shown as
// Liberation Sans). One replaceable service, so that tests fix the lists.
#include <QString>
#include <QStringList>

#include <memory>

namespace forms {

class FontListService {
public:
    virtual ~FontListService() = default;
    // The families of the screen, in the platform's order.
    virtual QStringList screenFonts() = 0;
    // The families of the default printer; may raise an error when no
    // printer can be asked.
    virtual QStringList printerFonts() = 0;
    // The installed family that fontconfig puts in place of `family` with
    // the same metrics; empty when there is none (a mere fallback such as
    // the default sans-serif family does not count).
    virtual QString metricCompatibleFamily(const QString& family) = 0;
};

// Installs a service; nullptr returns to the fonts of the system. Returns
// the previous one.
std::shared_ptr<FontListService> setFontListService(std::shared_ptr<FontListService> service);

QStringList ScreenFonts();
// Here every printer (the PDF printer included) prints with the fonts of
// the screen.
QStringList PrinterFonts();
QString metricCompatibleFamily(const QString& family);

// Test hook: fixed font lists while alive. Without a stand-in table no
// family has a stand-in. Hooks nest.
class FontListOverride {
public:
    FontListOverride(QStringList screen, QStringList printer);
    ~FontListOverride();
    FontListOverride(const FontListOverride&) = delete;
    FontListOverride& operator=(const FontListOverride&) = delete;

    // `family` (compared without case) is shown as `installed`.
    FontListOverride& standIn(const QString& family, const QString& installed);
    // Asking for the printer's fonts raises an error (no printer).
    FontListOverride& printerFails(bool fails = true);

private:
    class Service;
    std::shared_ptr<Service> service_;
    std::shared_ptr<FontListService> previous_;
};

} // namespace forms
