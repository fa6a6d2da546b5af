/*
 * Answers which font families exist and which installed family can replace a missing one, through
 * one slot shared by the whole process. The free functions ask the service in that slot, or a
 * built-in one backed by Qt and fontconfig while the slot is empty. The override class fills the
 * slot with fixed lists and puts the former service back when destroyed, so nested overrides must
 * end in reverse order.
 */
#include "forms/FontLists.h"

#include "vb/Error.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include <fontconfig/fontconfig.h>

namespace forms {

namespace {

class SystemFonts final : public FontListService {
public:
    QStringList screenFonts() override
    {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
        return QFontDatabase::families();
    }
    QStringList printerFonts() override { return screenFonts(); }

    QString metricCompatibleFamily(const QString& family) override
    {
        const QString wanted = family.trimmed();
        if (wanted.isEmpty()) return {};
        const QStringList installed = screenFonts();
        // Returns the name as Qt's list spells it, which may differ in case from fontconfig's.
        auto installedName = [&](const QString& name) {
            for (const QString& f : installed)
                if (f.compare(name, Qt::CaseInsensitive) == 0) return f;
            return QString();
        };
        // fontconfig's substitution puts the metric aliases of a family
        // right after it, bound as strongly as the family itself; the
        // fallbacks it appends later (the default families) are bound weakly.
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return {};
        const QByteArray utf8 = wanted.toUtf8();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
        QString found;
        if (FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
            // Starts at 1 because value 0 is the family asked for. With Arial, Liberation Sans
            // (strong), DejaVu Sans (weak), i = 1 gives Liberation Sans if installed; otherwise
            // the weak value is skipped and i = 3 ends the loop.
            for (int i = 1; found.isEmpty(); ++i) {
                FcValue value;
                FcValueBinding binding;
                if (FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) != FcResultMatch) break;
                if (binding == FcValueBindingWeak || value.type != FcTypeString) continue;
                found = installedName(QString::fromUtf8(reinterpret_cast<const char*>(value.u.s)));
            }
        }
        // The strings read above belong to the pattern; found holds its own copy.
        FcPatternDestroy(pattern);
        return found;
    }
};

std::shared_ptr<FontListService>& installedFontLists()
{
    static std::shared_ptr<FontListService> service;
    return service;
}

FontListService& fontListService()
{
    static SystemFonts system;
    auto& s = installedFontLists();
    return s ? *s : static_cast<FontListService&>(system);
}

} // namespace

std::shared_ptr<FontListService> setFontListService(std::shared_ptr<FontListService> service)
{
    auto previous = std::move(installedFontLists());
    installedFontLists() = std::move(service);
    return previous;
}

QStringList ScreenFonts() { return fontListService().screenFonts(); }
QStringList PrinterFonts() { return fontListService().printerFonts(); }
QString metricCompatibleFamily(const QString& family) { return fontListService().metricCompatibleFamily(family); }

class FontListOverride::Service final : public FontListService {
public:
    QStringList screen, printer;
    QHash<QString, QString> standIns; // case-folded family -> installed
    bool printerFails = false;
    QStringList screenFonts() override { return screen; }
    QStringList printerFonts() override
    {
        if (printerFails) vb::raise(vb::err::NoPrinter, QStringLiteral("Printer"));
        return printer;
    }
    QString metricCompatibleFamily(const QString& family) override
    {
        return standIns.value(family.trimmed().toCaseFolded());
    }
};

FontListOverride::FontListOverride(QStringList screen, QStringList printer) : service_(std::make_shared<Service>())
{
    service_->screen = std::move(screen);
    service_->printer = std::move(printer);
    // The former service, possibly null, is kept here for the destructor.
    previous_ = setFontListService(service_);
}

FontListOverride::~FontListOverride() { setFontListService(std::move(previous_)); }

FontListOverride& FontListOverride::standIn(const QString& family, const QString& installed)
{
    // Uses the same key as the lookup: " Arial" and "ARIAL" both become "arial", and a later entry
    // replaces the earlier one.
    service_->standIns.insert(family.trimmed().toCaseFolded(), installed);
    return *this;
}

FontListOverride& FontListOverride::printerFails(bool fails)
{
    service_->printerFails = fails;
    return *this;
}

} // namespace forms
