// INI files: the profile engine, the section reader, numbered groups and
// window placements.
#include "FuzzSupport.h"
#include "QuietTools.h"

#include "map/tools/IniSection.h"
#include "map/tools/ovnINI.h"
#include "profile/Profile.h"
#include "vb/Error.h"

#include <cmath>

namespace {

// A window held in plain fields, so the placement readers can query and move it without a form;
// the defaults are a valid placement to start from.
struct Window : tools::PlacementWindow {
    float left = 10, top = 20, width = 300, height = 200;
    int16_t state = 0, border = 2;
    float Left() const override { return left; }
    float Top() const override { return top; }
    float Width() const override { return width; }
    float Height() const override { return height; }
    int16_t WindowState() const override { return state; }
    void setWindowState(int16_t s) override { state = s; }
    int16_t BorderStyle() const override { return border; }
    // Checks all four values before storing any. An absent one counts as 0 in the check, so it
    // passes, and its field then keeps the old value. The bound of 2.0e9 lies below the largest
    // 32-bit int, 2147483647, so a value that passes can be converted to whole pixels without
    // overflow.
    void Move(float l, std::optional<float> t, std::optional<float> w, std::optional<float> h) override
    {
        // What a window would take: whole pixels in the int range.
        for (float v : {l, t.value_or(0.0f), w.value_or(0.0f), h.value_or(0.0f)})
            fuzz::require(std::isfinite(v) && std::fabs(v) < 2.0e9f);
        left = l;
        if (t) top = *t;
        if (w) width = *w;
        if (h) height = *h;
    }
    float ScreenWidth() const override { return 1000; }
    float ScreenHeight() const override { return 800; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::quietToolMessages();
    const QByteArray bytes = fuzz::bytesOf(data, size);

    // The engine: lines survive a save unchanged; one section read in one
    // pass answers as the engine does key by key.
    profile::IniDocument doc = profile::IniDocument::fromBytes(bytes);
    // Compares parsed lines, not bytes: writing the document and parsing it again must give the
    // same list.
    fuzz::require(profile::IniDocument::fromBytes(doc.toBytes()).lines() == doc.lines());
    const QStringList sections = doc.sectionNames();
    // The caps of 4 sections and 64 keys bound the time spent on a large input. For a key that
    // occurs twice, both readers must pick the same value.
    for (const QString& section : sections.mid(0, 4)) {
        const tools::IniSection once(doc, section);
        const QStringList keys = doc.keyNames(section);
        for (const QString& key : keys.mid(0, 64)) fuzz::require(once.value(key) == doc.value(section, key));
    }
    // Changes only doc. The file written below gets the original bytes, so the file readers don't
    // see this key unless the input has it.
    doc.setValue(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("v1"));
    fuzz::require(doc.value(QStringLiteral("Fuzz"), QStringLiteral("Key")) == QStringLiteral("v1"));

    // The tools library's readers on the file.
    const QString file = fuzz::writeFile(QStringLiteral("fuzz.ini"), bytes);
    tools::ovnINI ini;
    const QString section = sections.isEmpty() ? QStringLiteral("G") : sections.front();
    try {
        int16_t keys = 0, items = 0;
        tools::StringTable table;
        ini.GetGroup(file, section, keys, items, table);
        // The table has one row and one column more than the counts: 2 keys and 3 items need 3
        // columns and 4 rows. With either count at zero its size isn't checked.
        if (keys > 0 && items > 0) {
            fuzz::require(table.columns() == std::size_t(keys) + 1 && table.rows() == std::size_t(items) + 1);
        }
    } catch (const vb::Error&) {
    }
    try {
        int16_t items = 0;
        tools::StringTable table;
        ini.GetGroupKeys(file, section, {QString(), QStringLiteral("A"), QStringLiteral("Key")}, items, table);
    } catch (const vb::Error&) {
    }
    // Only w takes the border style; p keeps its default of 2. The path is copied each round
    // because file is const and the calls get a changeable string. ReadWindowSettings stands
    // outside the try, so a runtime error from it ends the run as a failure, while
    // ReadPrivateWindow may refuse.
    for (int16_t border : {0, 1, 2, 5}) {
        Window w;
        w.border = border;
        QString f = file;
        ini.ReadWindowSettings(&w, f);
        try {
            Window p;
            ini.ReadPrivateWindow(&p, section, f);
        } catch (const vb::Error&) {
        }
    }
    return 0;
}
