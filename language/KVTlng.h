#pragma once
// The language class of FerwoldLng. One instance reads a language file that
// holds several languages side by side (column 0 the key texts, each further
// column one language), chooses a language and then translates single texts,
// message formats and whole windows, switches the language of open windows,
// and collects the texts it meets so that those without a translation can be
// written to an unknown-strings file.
//
// Nothing here raises an error to the caller except LangFormat for a value
// without a text form; every failure leaves its text in LastError and sets
// Index to -1.
#include "com/Object.h"
#include "vb/Collection.h"
#include "vb/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QWidget;

namespace forms {
class TranslatableWindow;
class WindowCollection;
}

class KVTlng : public virtual com::Object {
public:
    // Class identifier, default interface and the three older identifiers of
    // that interface (oldest first); the type library and its help string.
    static constexpr com::Guid CLSID = com::guid("{FCFE7810-01CC-11D2-918F-00600822D06B}");
    static constexpr com::Guid IID = com::guid("{454262E5-6D09-45E1-BF3B-DC9DC7E3690C}");
    static constexpr com::Guid IID_v1 = com::guid("{FCFE780F-01CC-11D2-918F-00600822D06B}");
    static constexpr com::Guid IID_v2 = com::guid("{564B2126-F670-11D2-805F-0080C8E9281A}");
    static constexpr com::Guid IID_v3 = com::guid("{CD50292F-257D-4EB9-977A-24EA3FF372D8}");
    static constexpr com::Guid LIBID = com::guid("{FCFE7811-01CC-11D2-918F-00600822D06B}");
    static const QString ProgId;     // "FerwoldLng.KVTlng"
    static const QString HelpString; // "Ferwold Tools language class"

    KVTlng();
    ~KVTlng() override;
    KVTlng(const KVTlng&) = delete;
    KVTlng& operator=(const KVTlng&) = delete;

    std::vector<com::Guid> interfaceIds() const override;

    // ---- members in the order of the default interface ----------------------

    // Language lngIndex (1..Count) may be chosen; False while nothing is loaded.
    bool Active(int32_t lngIndex) const;
    // Name of language lngIndex; "" while nothing is loaded or out of range.
    QString Name(int32_t lngIndex) const;
    // Number of languages while a table is loaded, else 0.
    int32_t Count() const;
    // The text in the current language; unchanged without an entry or while
    // nothing is loaded. Blanks around the text are kept around the result.
    QString TranslateStr(const QString& strToTranslate);
    // Reads File for the language Index (the asked language when it is
    // active, else the system language, else the first active one).
    void Load();
    // Selects file and language, loads, and carries the windows given over
    // to the new language.
    void SetLanguage(const QString& strFilename, int32_t lngIndex,
                     const forms::WindowCollection* frsCallerForms = nullptr);
    // Translates one window (see the Do... switches).
    void TranslateForm(QWidget* frmCaller);
    QString File() const { return mstrFile; }
    void setFile(const QString& value);
    int32_t Index() const { return mlngIndex; }
    void setIndex(int32_t value) { mlngIndex = value; }
    bool DoText() const { return mblnDoText; }
    void setDoText(bool value);
    bool DoCaption() const { return mblnDoCaption; }
    void setDoCaption(bool value);
    bool DoToolTipText() const { return mblnDoToolTipText; }
    void setDoToolTipText(bool value);
    bool DoLists() const { return mblnDoLists; }
    void setDoLists(bool value);
    bool CollectUnknownStrings() const { return mblnCollect; }
    void setCollectUnknownStrings(bool value) { mblnCollect = value; }
    // Writes the collected texts that have no entry as item records numbered
    // from 1000, then forgets the collected texts.
    void SaveUnknownStrings(const QString& strFilename);
    void ClearLastError() { mstrLastError.clear(); }
    QString LastError() const { return mstrLastError; }
    // Right-to-left flag and character set of language lngIndex from the
    // header last read, loaded or not; False and 0 outside 1..n-1.
    bool RTL(int32_t lngIndex) const;
    uint8_t CharSet(int32_t lngIndex) const;
    // Replaces the first "%1" with varArg[0], then the first "%2" with
    // varArg[1], and so on, each in the text as changed so far. Raises the
    // conversion error of a value that has no text form where its token
    // stands.
    QString LangFormat(const QString& strFormat, const std::vector<vb::Variant>& varArg) const;
    bool DoFont() const { return mblnDoFont; }
    void setDoFont(bool value) { mblnDoFont = value; }
    bool DoFormCap() const { return mblnDoFormCap; }
    void setDoFormCap(bool value);
    bool DoSpread() const { return mblnDoSpread; }
    void setDoSpread(bool value);

    // Number of live instances (the server's can-unload test).
    static int instanceCount();

private:
    using Table = vb::Collection<int32_t>;

    bool LoadLanguage();
    bool ReadLngHeader(const QString& fileName);
    bool ChooseLanguage(int32_t& chosen);
    QString Translate(const QString& text, const Table& table, const QStringList& texts);
    void CollectString(const QString& text);
    void CaptionLanguage(QWidget* window, const Table& table, const QStringList& texts);
    void CaptionControls(forms::TranslatableWindow& window, const Table& table, const QStringList& texts,
                         const QString& font, int charset);
    void recomputeDoAny();
    void setSwitch(bool& field, bool value);
    void fail(const QString& text);

    QString mstrFile;
    int32_t mlngIndex = -1;
    bool mblnLoaded = false;
    double mdblFileDate = 0.0;

    // Header last read: n columns (0 before any).
    int32_t mlngColumns = 0;
    QStringList marrNames;
    std::vector<bool> marrActive;
    std::vector<bool> marrRTL;
    QStringList marrFonts;
    std::vector<uint8_t> marrCharSet;

    Table mcolTable;
    QStringList marrKeys;  // entry 0 unused; items from 1
    QStringList marrTexts; // entry 0 unused; items from 1
    vb::Collection<QString> mcolUnknown;
    QString mstrLastError;

    bool mblnDoCaption = true;
    bool mblnDoToolTipText = true;
    bool mblnDoText = false;
    bool mblnDoLists = false;
    bool mblnDoFont = false;
    bool mblnDoFormCap = false;
    bool mblnDoSpread = false;
    bool mblnCollect = false;
    bool mblnDoAny = true;
};

// The component server's entry points: register and unregister the class
// with the class registry, create an object of a class it serves (429 for
// any other class), and whether no object of it is alive. Loading the
// library registers the class as well.
namespace FerwoldLng {
void registerServer();
void unregisterServer();
com::ObjectPtr getClassObject(const com::Guid& clsid);
bool canUnloadNow();
} // namespace FerwoldLng
