/*
 * Writes a map to its text document and reads it back, as a map of its own or as a layer of
 * another map. Writing builds the bytes in the order map, legend boxes, layers, and the
 * forward-only reader depends on that order. While reading, most settings are taken in separate
 * steps, so a bad value costs one setting and not the document. A layer that cannot be opened is
 * replaced by an UnavailableLayer holding its section's lines, which are written back on the next
 * save. ReadMap settles the view, unit and scale ranges last, once the layers' extents are known.
 */
#include "map/mapfile/MapIO.h"

#include "map/mapfile/FileKeys.h"
#include "map/mapfile/Thematic.h"

#include "map/classify/SystemColors.h"
#include "map/document/Extents.h"
#include "map/document/LayerBase.h"
#include "map/document/Map.h"
#include "map/document/MapDraw.h"
#include "map/image/ImageLayer.h"
#include "map/rasterinfo/WorldFile.h"
#include "map/objects/DataValue.h"
#include "map/tools/Paths.h"
#include "map/tools/ovnFileMan.h"
#include "map/vector/VectorLayer.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace mapfile;

namespace {

// Runs one statement of a reader; a failing one is passed over and reading
// goes on with the next.
template <class F>
void readStep(F&& body)
{
    // Only vb::Error is caught, and it is left as the pending error; an exception of another type
    // still leaves the reader. Assignments made before the failure stay.
    try {
        body();
    } catch (const vb::Error& e) {
        ovnMap::setPendingError(e);
    }
}

// Entry i belongs to legend box i + 1, since the collection counts from 1; readLegends relies on
// this order both to create the boxes and to read them.
const char* const kLegendSections[3] = {"[Legend]", "[Title]", "[Info]"};

// The number in a sub-section header: from the 7th character to the first ":".
int32_t headerNumber(const QString& line)
{
    // "[Layer12:Thematic]" has its colon at index 8, so two characters from index 6 give 12.
    // Without a colon the rest, "12]", is taken and the number ends at the bracket. The "[" has to
    // be the first character of the line for the offset to fit.
    const qsizetype colon = line.indexOf(QChar(':'));
    return readLong(line.mid(6, colon < 0 ? -1 : colon - 6));
}

// ---- [Map] -----------------------------------------------------------------------------------

void writeMapSection(MapFileWriter& w, CMap& map)
{
    const auto& app = ovnMap::App();
    w.line(QStringLiteral("[Map]"));
    // The value must not be empty: readMapSection uses its presence to choose the layout of
    // Window=, and IsEmptyMapDocument refuses a document without it.
    w.key(QStringLiteral("Version="), app.Property(QStringLiteral("EXEName")).toString() + QChar(' ') +
                                          app.Property(QStringLiteral("Major")).toString() + QChar('.') +
                                          app.Property(QStringLiteral("Minor")).toString() + QChar('.') +
                                          app.Property(QStringLiteral("Revision")).toString());
    const auto& win = *map.Window();
    w.key(QStringLiteral("Window="), singleText(win.Left()) + QChar(',') + singleText(win.Top()) + QChar(',') +
                                         singleText(win.Width()) + QChar(',') + singleText(win.Height()) + QChar(',') +
                                         (win.WindowState() == 2 ? QStringLiteral("-1") : QStringLiteral("0")));
    w.key(QStringLiteral("ZoomExtent="), extentText(*map.ZoomExtent()));
    w.key(QStringLiteral("BorderStyle="), QString::number(map.BorderStyle()));
    w.key(QStringLiteral("Transparent="), QString::number(map.BackStyle()));
    w.key(QStringLiteral("Text="), map.Caption());
    const auto& font = *map.Font();
    w.key(QStringLiteral("ForeColor="), colorText(font.Color()));
    w.key(QStringLiteral("BackColor="), colorText(map.BackColor()));
    w.key(QStringLiteral("FontName="), font.Name());
    w.key(QStringLiteral("FontSize="), realText(font.Size()));
    w.key(QStringLiteral("FontBold="), boolText(font.Bold()));
    w.key(QStringLiteral("FontItalic="), boolText(font.Italic()));
    w.key(QStringLiteral("FontUnderLine="), boolText(font.Underline()));
    w.key(QStringLiteral("FontStrikethru="), boolText(font.StrikeThru()));
    w.key(QStringLiteral("UnitMeter="), realText(map.UnitMeter()));
    w.key(QStringLiteral("DataThematic="), boolText(map.DataThematic()));
    w.blank();
}

void readMapSection(const MapFileReader& r, CMap& map)
{
    // ReadKeyValue does not move the reader, so the keys may stand in the section in a different
    // order from the calls here. The reader has to be just after the "[Map]" line.
    auto key = [&](const char* k, const char* def) { return r.ReadKeyValue(QString::fromLatin1(k), QString::fromLatin1(def)); };
    const QString version = key("Version=", "");
    readStep([&] {
        const QString window = key("Window=", "");
        if (window.isEmpty()) return;
        auto& win = *map.Window();
        win.setWidth(0);
        win.setHeight(0);
        auto el = [&](int n) { return float(readReal(GetToken(window, QStringLiteral(","), n))); };
        // With a version, "10,20,300,200" is left 10, top 20, width 300 and height 200. Without
        // one the value holds only the size, so "300,200" gives width 300 and height 200 and the
        // place is left alone.
        if (!version.isEmpty()) {
            win.setLeft(el(1));
            win.setTop(el(2));
            win.setWidth(el(3));
            win.setHeight(el(4));
        } else {
            win.setWidth(el(1));
            win.setHeight(el(2));
        }
    });
    readStep([&] {
        const QString zoom = key("ZoomExtent=", "");
        // Leaving here keeps the zero extent ReadMap set before, which ReadMap later recognises as
        // no view and replaces by the full extent.
        if (zoom.isEmpty()) return;
        auto& z = *map.ZoomExtent();
        z.setxMin(readReal(GetToken(zoom, QStringLiteral(","), 1)));
        z.setyMin(readReal(GetToken(zoom, QStringLiteral(","), 2)));
        z.setxMax(readReal(GetToken(zoom, QStringLiteral(","), 3)));
        z.setyMax(readReal(GetToken(zoom, QStringLiteral(","), 4)));
    });
    readStep([&] { map.setBorderStyle(readLong(key("BorderStyle=", "0"))); });
    readStep([&] { map.setBackStyle(readLong(key("Transparent=", "-1"))); });
    readStep([&] { map.setCaption(key("Text=", "")); });
    auto& font = *map.Font();
    readStep([&] { font.setColor(readColor(key("ForeColor=", "FFFFFF"))); });
    readStep([&] {
        const int32_t c = readColor(key("BackColor=", "FFFFFF"));
        // A colour with something in its top byte is a system colour and the lower 24 bits are its
        // index: 80000005 becomes sysColor(5). The cast to unsigned keeps the shift from copying
        // the sign bit.
        map.setBackColor((uint32_t(c) >> 24) != 0 ? ovnclsfy::sysColor(c & 0xFFFFFF) : c);
    });
    readStep([&] { font.setName(key("FontName=", "Arial")); });
    readStep([&] { font.setSize(readReal(key("FontSize=", "8"))); });
    readStep([&] { font.setBold(readBool(key("FontBold=", "0"))); });
    readStep([&] { font.setItalic(readBool(key("FontItalic=", "0"))); });
    readStep([&] { font.setUnderline(readBool(key("FontUnderLine=", "0"))); });
    // The writer spells this key FontStrikethru=; the two meet because the reader ignores letter
    // case.
    readStep([&] { font.setStrikeThru(readBool(key("FontStrikeThru=", "0"))); });
    readStep([&] { map.setUnitMeter(readReal(key("UnitMeter=", "0"))); });
    readStep([&] { map.setDataThematic(readBool(key("DataThematic=", "0"))); });
}

// ---- legend boxes ----------------------------------------------------------------------------

void writeLegends(MapFileWriter& w, CMap& map)
{
    const auto legends = map.Legends();
    if (!legends) return;
    for (int32_t i = 1; i <= legends->Count(); ++i) {
        const auto box = legends->Item(i);
        // The section name is the box's header line. Without it the box's keys would fall into the
        // section written before.
        if (box->Section().isEmpty()) continue;
        w.line(box->Section());
        w.key(QStringLiteral("Visible="), boolText(box->Visible()));
        w.key(QStringLiteral("BorderStyle="), QString::number(box->BorderStyle()));
        w.key(QStringLiteral("Transparent="), QString::number(box->BackStyle()));
        w.key(QStringLiteral("Position="), realText(box->Left()) + QChar(',') + realText(box->Top()));
        w.key(QStringLiteral("Text="), box->Caption());
        w.key(QStringLiteral("ForeColor="), colorText(box->ForeColor()));
        w.key(QStringLiteral("BackColor="), colorText(box->BackColor()));
        const auto& f = *box->Font();
        w.key(QStringLiteral("FontName="), f.Name());
        w.key(QStringLiteral("FontSize="), realText(f.Size()));
        w.key(QStringLiteral("FontBold="), boolText(f.Bold()));
        w.key(QStringLiteral("FontItalic="), boolText(f.Italic()));
        w.key(QStringLiteral("FontUnderLine="), boolText(f.Underline()));
        w.key(QStringLiteral("FontStrikethru="), boolText(f.StrikeThru()));
        w.blank();
    }
}

// The comparison is signed: 1FFFFFF is cut to FFFFFF, and a value up to FFFFFF is kept.
int32_t limitColor(int32_t c) { return c > 0xFFFFFF ? 0xFFFFFF : c; }

// The first failure ends the legend reading; the layers are read still.
void readLegends(MapFileReader& r, CMap& map)
{
    auto legends = map.Legends();
    if (!legends) {
        legends = std::make_shared<CLegends>();
        map.setLegends(legends);
    }
    // The number of boxes already present picks the section name, so with none the first becomes
    // "[Legend]". Boxes the map already has are kept and refilled below, and the loop guarantees
    // that items 1 to 3 exist.
    while (legends->Count() < 3) {
        auto box = std::make_shared<CLegend>();
        InitLegend(*box);
        box->setSection(QString::fromLatin1(kLegendSections[legends->Count()]));
        legends->Add(box);
    }
    // Each box is read from its own section, wherever it stands among the
    // three; a box whose section is missing takes the defaults of its keys
    // (another box's section would give it that box's text and settings).
    // The layers are read from after the last of the sections found.
    const qsizetype start = r.position();
    qsizetype after = start;
    // The destructor places the reader even when a key below raises an error, so readLayers starts
    // after the sections found so far. It holds a reference to after and so sees its last value;
    // after has to be declared first to outlive it.
    struct Resume {
        MapFileReader& reader;
        const qsizetype& at;
        ~Resume() { reader.setPosition(at); }
    } resume{r, after};
    // A reader without lines answers each key with its default, so a missing section runs through
    // the same code as a present one.
    const MapFileReader noSection{QByteArray()};
    for (int i = 0; i < 3; ++i) {
        const QString s = QString::fromLatin1(kLegendSections[i]);
        r.setPosition(start);
        const bool found = !r.FindLine(s).isEmpty();
        // A failed search leaves the position at start, so the maximum changes only for a section
        // that was found. The sections may therefore stand in a different order in the document.
        after = std::max(after, r.position());
        const MapFileReader& section = found ? r : noSection;
        auto box = legends->Item(i + 1);
        box->setSection(s);
        auto key = [&](const char* k, const char* def) {
            return section.ReadKeyValue(QString::fromLatin1(k), QString::fromLatin1(def));
        };
        const bool visible = readBool(key("Visible=", "0"));
        box->setVisible(visible);
        box->setEnabled(visible);
        // These numbers are read without readStep: one that does not fit 32 bits raises an error
        // that leaves the whole function, and the boxes after it are not read. ReadMap catches it
        // and goes on with the layers.
        box->setBorderStyle(readLong(key("BorderStyle=", "1")));
        box->setBackStyle(readLong(key("Transparent=", "0")));
        const QString position = key("Position=", "");
        // Without a position the box stays where it was, which for a new box is where InitLegend
        // left it.
        if (!position.isEmpty()) {
            box->setLeft(readReal(GetToken(position, QStringLiteral(","), 1)));
            box->setTop(readReal(GetToken(position, QStringLiteral(","), 2)));
        }
        box->setCaption(key("Text=", ""));
        box->setForeColor(limitColor(readColor(key("ForeColor=", "0"))));
        box->setBackColor(limitColor(readColor(key("BackColor=", "FFFFFF"))));
        auto& f = *box->Font();
        f.setName(key("FontName=", "Arial"));
        f.setSize(readReal(key("FontSize=", "8")));
        f.setBold(readBool(key("FontBold=", "-1")));
        f.setItalic(readBool(key("FontItalic=", "0")));
        f.setUnderline(readBool(key("FontUnderLine=", "0")));
        f.setStrikeThru(readBool(key("FontStrikeThru=", "0")));
    }
}

// ---- layers ----------------------------------------------------------------------------------

bool isVectorKind(int32_t t) { return t == mplLTVectorMPL || t == mplLTVectorSHP || t == mplLTVectorGIS; }

int32_t positionOf(CMap& map, const std::shared_ptr<ILayer>& layer)
{
    // Compares the pointers, not names or files, so two layers of the same file are told apart.
    // Positions count from 1, which leaves 0 to mean that the layer is not in the map.
    for (int32_t i = 1; i <= map.Layers()->Count(); ++i)
        if (map.Layers()->Item(i) == layer) return i;
    return 0;
}

void writeFileKey(MapFileWriter& w, FileKey key, const QString& file, const QString& folder, const QString& layerFile)
{
    // Fetches the key text and the value for the same FileKey, so the two cannot come from
    // different rules. The key call then encodes characters such as "[" in a file name.
    w.key(fileKeyText(key), fileKeyValue(key, file, folder, layerFile));
}

// The section of a layer, with its sub-sections, as number n.
void writeLayer(MapFileWriter& w, const std::shared_ptr<ILayer>& layer, int32_t n, const QString& folder)
{
    // The number is the layer's place in the map at this save, and the sub-sections written below
    // carry the same one; the reader joins them by it.
    w.line(QStringLiteral("[Layer%1]").arg(n));
    writeFileKey(w, FileKey::LayerPath, layer->File(), folder, layer->File());
    w.key(QStringLiteral("Name="), layer->Name());
    w.key(QStringLiteral("Visible="), boolText(layer->Visible()));
    w.key(QStringLiteral("Selectable="), boolText(layer->Selectable()));
    w.key(QStringLiteral("InLegend="), boolText(layer->InLegend()));
    // The transparency the layer was given, not ILayer's -999 ("none"):
    // a document is written back as it was read.
    const auto* given = dynamic_cast<const LayerBase*>(layer.get());
    w.key(QStringLiteral("Transparency="),
          QString::number(vb::CLng(given ? given->GivenTransparency() : layer->Transparency())));
    WriteZoomRangeKeys(w, layer->ZoomRange().get());
    const int32_t type = layer->LayerType();
    if (isVectorKind(type)) {
        // The layer kind and the class are both checked, so a layer that reports a vector kind
        // without being a CVectorLayer gets the common keys only.
        if (const auto v = std::dynamic_pointer_cast<CVectorLayer>(layer)) {
            WriteLineKeys(w, {}, v->Line().get());
            WriteFillKeys(w, {}, v->Fill().get());
            WriteLabelKeys(w, {}, v->Label().get());
            const auto symbol = v->Symbol();
            const auto label = v->Label();
            // PointStyle= carries two things. When the symbol is invisible and the label has a
            // style, the label's style is stored in its place; ReadLayerStyles turns values 64 to
            // 69 back into a label style and an invisible symbol.
            const int32_t pointStyle = symbol->Style() == mplSTInvisible && label->Style() != mplLBNone
                                           ? int32_t(label->Style())
                                           : int32_t(symbol->Style());
            w.key(QStringLiteral("PointStyle="), QString::number(pointStyle));
            w.key(QStringLiteral("PointLabelStyle="), QString::number(label->Style()));
            WriteSymbolKeys(w, symbol.get());
            if (const QString hot = v->HotLink(); !hot.isEmpty()) writeFileKey(w, FileKey::HotLink, hot, folder, layer->File());
        }
    } else if (type == mplLTGrid) {
        if (const auto s = std::dynamic_pointer_cast<LayerStyleSource>(layer)) {
            WriteLineKeys(w, {}, s->Line().get());
            WriteFillKeys(w, {}, s->Fill().get());
        }
    }
    // The sub-sections have to follow the layer's own keys, because their headers end the layer's
    // section for the reader.
    WriteGeoreference(w, *layer, n);
    WriteThematic(w, *layer, n, folder);
    w.blank();
}

bool sameFolder(const QString& a, const QString& b)
{
    const auto canonical = [](const QString& f) {
        const QFileInfo info(tools::toSlashes(f));
        // canonicalFilePath resolves links and is empty for a folder that does not exist; the
        // cleaned absolute path then stands in, so that two names of a folder not there can still
        // be compared.
        const QString c = info.canonicalFilePath();
        return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
    };
    return canonical(a) == canonical(b);
}

// A header (the only lines with "[", as the reader split them) under the
// number n: "[Layer" + n + the rest ("]" or ":Thematic]"...).
QString renumbered(const QString& header, int32_t n)
{
    // "[Layer3:Thematic]" under number 5 becomes "[Layer5:Thematic]": six characters are kept, the
    // digits are replaced and the rest follows. A header that does not begin this way is returned
    // unchanged.
    if (header.size() < 6 || header.left(6).compare(QLatin1String("[Layer"), Qt::CaseInsensitive) != 0) return header;
    qsizetype end = 6;
    while (end < header.size() && header[end].isDigit()) ++end;
    return header.left(6) + QString::number(n) + header.mid(end);
}

// The value of the first line of a section's lines that begins with the
// key (blanks before it allowed, letter case ignored), as the reader finds
// it; "" without one.
QString keyValueIn(const QStringList& lines, const QString& key)
{
    // The first match ends the search even when its value is empty, so a later line with the same
    // key does not count.
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t.startsWith(key, Qt::CaseInsensitive)) return decodeValue(t.mid(key.size()).trimmed());
    }
    return {};
}

// The section of a layer whose file could not be read, as it was read:
// under the number of its place now, and, written into another folder,
// with every name of a file in it and in its sub-sections (the keys of
// FileKeys.h) naming the same file from there, as the layer's own save
// would write it.
void writeUnavailable(MapFileWriter& w, const UnavailableLayer& layer, int32_t n, const QString& folder)
{
    // The kept lines include the blank ones before the next header. They are dropped here because
    // one blank line is added at the end; otherwise the gap would grow with each load and save.
    QStringList lines = layer.Lines();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    // Relative names hold for the folder the section was read from. Saved into the same folder,
    // the lines can be copied unchanged, unknown keys included.
    const bool moved = !sameFolder(layer.Folder(), folder);
    // Each turn takes one header and the lines up to the next one containing "[", so the layer
    // section and its sub-sections are handled alike, each with its own file keys.
    for (qsizetype at = 0; at < lines.size();) {
        qsizetype end = at + 1;
        while (end < lines.size() && !lines[end].contains(QChar('['))) ++end;
        const QString header = lines[at];
        const QStringList keys = lines.mid(at + 1, end - at - 1);
        at = end;
        w.line(header.contains(QChar('[')) ? renumbered(header, n) : header);
        std::vector<FileKey> fileKeys;
        // DataType= is looked up before the lines are gone through, since it decides how File= is
        // to be read and may stand after it. When the folder is unchanged the list stays empty and
        // the loop copies the lines.
        if (moved) fileKeys = fileKeysOfSection(header, keyValueIn(keys, QStringLiteral("DataType=")));
        for (const QString& line : keys) {
            const QString key = line.trimmed();
            // The first line of a key is the one the reader takes.
            const auto named = std::find_if(fileKeys.begin(), fileKeys.end(), [&](FileKey k) {
                return key.startsWith(fileKeyText(k), Qt::CaseInsensitive);
            });
            if (named == fileKeys.end()) {
                w.line(line);
                continue;
            }
            const FileKey k = *named;
            // Taking the key off the list lets a second line with the same key pass through as it
            // is.
            fileKeys.erase(named);
            // The references are decoded here because writeFileKey encodes the value again;
            // without this a "&#91;" in the text would be taken as part of the file name.
            const QString value = decodeValue(key.mid(fileKeyText(k).size()).trimmed());
            // The old folder resolves the name to a file, and the new folder then gives the name
            // to write. For example, ".\a.shp" read from C:\one names C:\one\a.shp, which from
            // C:\two has to be written as a path leading back to C:\one.
            const QString file = fileOfKeyValue(k, value, layer.Folder(), layer.File());
            if (file.isEmpty()) w.line(line);
            else writeFileKey(w, k, file, folder, layer.File());
        }
    }
    w.blank();
}

// The layers in the map's order, an unavailable one as the section kept for it.
void writeLayers(MapFileWriter& w, CMap& map, const QString& folder)
{
    const auto layers = map.Layers();
    for (int32_t i = 1; i <= layers->Count(); ++i) {
        const auto layer = layers->Item(i);
        // The index i is the number in both branches, so unavailable layers take part in the
        // numbering and keep their place among the others.
        if (const auto* kept = dynamic_cast<const UnavailableLayer*>(layer.get())) writeUnavailable(w, *kept, i, folder);
        else writeLayer(w, layer, i, folder);
    }
}

// The keys of a layer section at the reader's position, into the layer.
void readLayerKeys(const MapFileReader& r, const std::shared_ptr<ILayer>& layer, const QString& folder)
{
    // Shared by readLayers and readKeptSection, so a layer restored later gets its settings by the
    // same rules as one read with the document. The reader has to stand just after the layer's
    // header.
    auto key = [&](const char* k, const char* def) { return r.ReadKeyValue(QString::fromLatin1(k), QString::fromLatin1(def)); };
    readStep([&] { layer->setVisible(readBool(key("Visible=", "-1"))); });
    readStep([&] { layer->setInLegend(readBool(key("InLegend=", "-1"))); });
    readStep([&] { layer->setSelectable(readBool(key("Selectable=", "-1"))); });
    readStep([&] {
        // The layer's present name is the default, so a missing or empty Name= does not clear it.
        const QString name = r.ReadKeyValue(QStringLiteral("Name="), layer->Name());
        layer->setName(name);
    });
    readStep([&] { layer->setTransparency(readReal(key("Transparency=", "0"))); });
    readStep([&] {
        const auto range = layer->ZoomRange();
        if (!range) return;
        double mn = readReal(key("MinScale=", "0")), mx = readReal(key("MaxScale=", "0"));
        // When both scales are zero, the limits may be stored as zoom factors. They are kept
        // negated, so MinZoom=2 becomes -2, as a mark for ReadMap, which turns negative limits
        // into scales once the extents and the unit are known.
        if (mn == 0 && mx == 0) {
            mn = -readReal(key("MinZoom=", "0"));
            mx = -readReal(key("MaxZoom=", "0"));
        }
        range->setMin(mn);
        range->setMax(mx);
    });
    const int32_t type = layer->LayerType();
    if (type != mplLTCollection) ReadLayerStyles(r, *layer);
    // The hot link is read back too (it would be lost on every save),
    // relative to the document's folder as the writer stores it.
    if (const auto v = std::dynamic_pointer_cast<CVectorLayer>(layer)) {
        readStep([&] {
            const QString hot = r.ReadKeyValue(fileKeyText(FileKey::HotLink), {});
            if (!hot.isEmpty()) v->setHotLink(fileOfKeyValue(FileKey::HotLink, hot, folder, layer->File()));
        });
    }
}

// A layer made at last of the file of an unavailable one, in its place:
// the settings of the section kept for it, as reading the document gives
// them (its keys, georeference and thematic data).
void readKeptSection(CLayers& layers, int32_t position, const UnavailableLayer& kept)
{
    // The new layer must already stand at this position in the collection; the kept object
    // supplies the text and the folder.
    const auto layer = layers.Item(position);
    MapFileWriter lines;
    for (const QString& line : kept.Lines()) lines.line(line);
    MapFileReader r(lines.bytes());
    // The search moves past the header of the layer section, which readLayerKeys needs. Kept lines
    // without a header leave the layer as it was opened.
    if (r.FindLine(QStringLiteral("[")).isEmpty()) return;
    readLayerKeys(r, layer, kept.Folder());
    CMap* map = layers.Map();
    // ReadThematic addresses a layer by its position in the map, and that position is right only
    // when this collection is the map's own. A nested collection, or one without a map, skips its
    // thematic data.
    const bool thematic = map && map->Layers().get() == &layers && !map->IgnoreDataThematic();
    for (;;) {
        // The position moves to just after each header in turn, so the readers called below find
        // the keys of that sub-section and not those of the layer.
        const QString header = r.FindLine(QStringLiteral("["));
        if (header.isEmpty()) break;
        const QString u = header.toUpper();
        if (u.contains(QStringLiteral("THEMATIC"))) {
            if (!thematic) continue;
            readStep([&] { ReadThematic(r, position, *map, kept.Folder()); });
            map->setDataThematic(true);
        } else if (u.contains(QStringLiteral("GEOREFERENCE"))) {
            readStep([&] { ReadGeoreference(r, *layer, layers); });
        }
    }
}

void readLayers(MapFileReader& r, CMap& map, bool ignoreThematic, const QString& folder)
{
    // Sub-sections name their layer by the number of its section; a section
    // that gave no layer leaves its sub-sections without one, and they go
    // with the section kept for it.
    std::map<int32_t, std::shared_ptr<ILayer>> bySection;
    std::map<int32_t, std::shared_ptr<UnavailableLayer>> keptBySection;
    // A number that cannot be read gives 0 instead of an error, so a layer section with a damaged
    // header is still read.
    const auto numberOf = [](const QString& header) {
        int32_t number = 0;
        readStep([&] { number = headerNumber(header); });
        return number;
    };
    // Adds the sub-section to the unavailable layer of the same number, so a save writes it back.
    // LinesToNextHeader leaves the position alone, and the readers called afterwards still find
    // the keys.
    const auto keepSubSection = [&](const QString& header) {
        const auto it = keptBySection.find(numberOf(header));
        if (it == keptBySection.end()) return;
        it->second->appendLines(QStringList{header} << r.LinesToNextHeader());
    };
    for (;;) {
        // Stops at each line containing "[", since FindLine searches within lines. The writer
        // encodes "[" in values, which keeps its own values from being taken for headers.
        const QString line = r.FindLine(QStringLiteral("["));
        if (line.isEmpty()) break;
        const QString u = line.toUpper();
        // Thematic sub-sections name their layer by its section's number; an
        // old header without "LAYER" names it in its "Layer=" key.
        auto thematic = [&](int32_t section) {
            if (ignoreThematic || section <= 0) return;
            const auto it = bySection.find(section);
            // Three cases: a section number not met so far is used as the position itself, a
            // section with a layer gives that layer's present position, and one without a layer
            // gives 0. The lookup matters when numbers have gaps: of sections 2 and 5 in an empty
            // map, layer 5 stands at position 2.
            const int32_t position = it == bySection.end() ? section : it->second ? positionOf(map, it->second) : 0;
            readStep([&] { ReadThematic(r, position, map, folder); });
            map.setDataThematic(true);
        };
        // A header without LAYER is either a thematic section, whose layer is the first field of
        // Layer=, or one that is skipped here.
        if (!u.contains(QStringLiteral("LAYER"))) {
            if (u.contains(QStringLiteral("THEMATIC")))
                readStep([&] { thematic(readLong(GetToken(r.ReadKeyValue(QStringLiteral("Layer="), QStringLiteral("0")), QStringLiteral(","), 1))); });
            continue;
        }
        // The sub-sections are tested before the plain layer section, because "[Layer3:Thematic]"
        // contains LAYER too and would otherwise be opened as a layer.
        if (u.contains(QStringLiteral("THEMATIC"))) {
            keepSubSection(line);
            readStep([&] { thematic(headerNumber(line)); });
            continue;
        }
        if (u.contains(QStringLiteral("GEOREFERENCE"))) {
            keepSubSection(line);
            readStep([&] {
                const auto it = bySection.find(headerNumber(line));
                if (it != bySection.end() && it->second) ReadGeoreference(r, *it->second, *map.Layers());
            });
            continue;
        }
        readStep([&] {
            // An empty path means that the section names no file; nothing is added to the map
            // then, and the section goes to the branch for layers that cannot be shown.
            const QString path =
                fileOfKeyValue(FileKey::LayerPath, r.ReadKeyValue(fileKeyText(FileKey::LayerPath), {}), folder, {});
            const int32_t number = numberOf(line);
            std::shared_ptr<ILayer> layer;
            // What a layer tells of its file as it is refused (a file that
            // ends early, a header that cannot be read) is no message of
            // its own: the host names every layer it cannot show in one.
            std::optional<ovnMap::LayerProblem> problem;
            {
                const ovnMap::LayerProblemHeld held;
                // The inner step matters: an error while opening leaves layer null and the section
                // is still kept below. In the outer step alone the error would skip that, and the
                // section would be lost on the next save.
                if (!path.isEmpty()) readStep([&] { layer = map.Layers()->Add(path); });
                // Copied before the holder goes out of scope at the end of this block, since the
                // text is still needed for the trace.
                problem = held.problem();
            }
            bySection[number] = layer; // null: its sub-sections have no layer
            // When two sections carry the same number, the later one takes it over, and the
            // sub-sections that follow belong to it and no longer to the earlier kept one.
            keptBySection.erase(number);
            if (!layer) {
                // Missing, unreadable, or not named at all (a "Path=" key
                // mistyped by hand): the layer stays in its place as one
                // that cannot be shown, keeping its section to write it back;
                // the trace tells which file it was.
                const bool exists = !path.isEmpty() && ovnMap::fileExists(path);
                const QString why = path.isEmpty() ? QStringLiteral("its section names no file")
                                                   : QStringLiteral("its file \"%1\" %2")
                                                         .arg(path, exists ? QStringLiteral("cannot be read")
                                                                           : QStringLiteral("does not exist"));
                ovnMap::trace(QStringLiteral("%1: map document \"%2\": layer %3 is left out, %4")
                                  .arg(ovnMap::Title(), map.Filename())
                                  .arg(number)
                                  .arg(why)
                              + (problem ? QStringLiteral(": ") + problem->reason : QString()));
                // Without a name the path is shown in its place, which is itself empty when the
                // section names no file.
                const QString name = r.ReadKeyValue(QStringLiteral("Name="), {}).trimmed();
                // The header is put back in front of the lines because the reader has already gone
                // past it, and both rewriting and restoring the section begin at a header.
                auto kept = std::make_shared<UnavailableLayer>(path, name.isEmpty() ? path : name, exists,
                                                               QStringList{line} << r.LinesToNextHeader(), folder);
                if (problem) kept->setReason(problem->reason, problem->file);
                map.Layers()->AddUnavailable(kept);
                keptBySection[number] = std::move(kept);
                return;
            }
            if (problem)
                ovnMap::trace(QStringLiteral("%1: map document \"%2\": layer %3 (\"%4\"): %5 (%6)")
                                  .arg(ovnMap::Title(), map.Filename())
                                  .arg(number)
                                  .arg(path, problem->reason, problem->file));
            readLayerKeys(r, layer, folder);
        });
    }
}

} // namespace

// ---- key groups --------------------------------------------------------------------------

void WriteLineKeys(MapFileWriter& w, const QString& prefix, const CLine* line)
{
    // A missing line writes no keys, and on reading the layer keeps the line it already has. The
    // prefix "LabelBorder" gives keys such as LabelBorderLineStyle=.
    if (!line) return;
    w.key(prefix + QStringLiteral("LineStyle="), QString::number(line->Style()));
    w.key(prefix + QStringLiteral("LineColor="), colorText(line->Color()));
    w.key(prefix + QStringLiteral("LineWidth="), realText(line->Width()));
}

void WriteFillKeys(MapFileWriter& w, const QString& prefix, const CFill* fill)
{
    if (!fill) return;
    w.key(prefix + QStringLiteral("FillStyle="), QString::number(fill->Style()));
    w.key(prefix + QStringLiteral("FillColor="), colorText(fill->Color()));
}

void WriteZoomRangeKeys(MapFileWriter& w, IZoomRange* range)
{
    // Only the scale keys are written, so a range that was read from zoom factors is saved in its
    // converted form.
    if (!range) return;
    w.key(QStringLiteral("MinScale="), realText(range->Min()));
    w.key(QStringLiteral("MaxScale="), realText(range->Max()));
}

void WriteLabelKeys(MapFileWriter& w, const QString& prefix, const CLabel* label)
{
    if (!label) return;
    // The prefix reaches the scale and border keys only. The font keys are written without it and
    // read back the same way by ReadLayerStyles, so a section has room for one label font.
    const QString p = prefix + QStringLiteral("Label");
    w.key(p + QStringLiteral("Scale="), boolText(label->ScaleLabel()));
    const auto& f = *label->Font();
    w.key(QStringLiteral("FontAngleBaseLine="), realText(f.AngleBaseLine()));
    w.key(QStringLiteral("FontAngleCharacters="), realText(f.AngleCharacters()));
    w.key(QStringLiteral("FontBold="), boolText(f.Bold()));
    w.key(QStringLiteral("FontColor="), colorText(f.Color()));
    w.key(QStringLiteral("FontItalic="), boolText(f.Italic()));
    w.key(QStringLiteral("FontName="), f.Name().trimmed());
    // The size is written as a whole number, so 8.25 is stored as 8, although the reader accepts
    // fractions.
    w.key(QStringLiteral("FontSize="), QString::number(vb::CLng(f.Size())));
    w.key(QStringLiteral("FontStrikethru="), boolText(f.StrikeThru()));
    w.key(QStringLiteral("FontTransparent="), boolText(f.Transparent()));
    w.key(QStringLiteral("FontUnderline="), boolText(f.Underline()));
    if (const auto border = label->Border()) {
        const QString b = p + QStringLiteral("Border");
        WriteFillKeys(w, b, border->Fill().get());
        WriteLineKeys(w, b, border->Line().get());
        w.key(b + QStringLiteral("Style="), QString::number(border->Style()));
    }
}

void WriteSymbolKeys(MapFileWriter& w, const CSymbol* symbol)
{
    if (!symbol) return;
    w.key(QStringLiteral("PointSize="), realText(symbol->Size()));
    w.key(QStringLiteral("PointCharacter="), QString::number(symbol->Character()));
    // ReadLayerStyles reads this key when PointFontAngleBaseLine= is absent.
    w.key(QStringLiteral("PointAngleBaseLine="), realText(symbol->Font()->AngleBaseLine()));
    w.key(QStringLiteral("PointFontName="), symbol->Font()->Name().trimmed());
}

void WriteDataValue(MapFileWriter& w, const QString& prefix, CDataValue& value)
{
    w.key(prefix + QStringLiteral("Enabled="), boolText(value.Enabled()));
    w.key(prefix + QStringLiteral("Color="), colorText(value.Color()));
    w.key(prefix + QStringLiteral("InLegend="), boolText(value.InLegend()));
    w.key(prefix + QStringLiteral("Min="), realText(value.Min()));
    w.key(prefix + QStringLiteral("Max="), realText(value.Max()));
    w.key(prefix + QStringLiteral("Transparent="), boolText(value.Transparent()));
}

void ReadDataValue(const MapFileReader& r, const QString& prefix, CDataValue& value)
{
    // The value's present settings are the defaults, passed through the same text forms as the
    // writer's, so a missing key leaves its setting unchanged apart from digits the text form does
    // not hold.
    auto key = [&](const char* k, const QString& def) { return r.ReadKeyValue(prefix + QString::fromLatin1(k), def); };
    value.setEnabled(readBool(key("Enabled=", boolText(value.Enabled()))));
    value.setColor(readColor(key("Color=", colorText(value.Color()))));
    value.setInLegend(readBool(key("InLegend=", boolText(value.InLegend()))));
    value.setMin(readReal(key("Min=", realText(value.Min()))));
    value.setMax(readReal(key("Max=", realText(value.Max()))));
    value.setTransparent(readBool(key("Transparent=", boolText(value.Transparent()))));
}

void ReadLayerStyles(const MapFileReader& r, ILayer& layer)
{
    // The defaults below are the layer's present styles, which makes the function usable on a
    // layer already set up: a key that is missing changes nothing.
    auto key = [&](const char* k, const QString& def) { return r.ReadKeyValue(QString::fromLatin1(k), def); };
    readStep([&] {
        const QString name = key("Name=", {});
        if (!name.isEmpty()) layer.setName(name.trimmed());
    });
    auto* src = dynamic_cast<LayerStyleSource*>(&layer);
    // A layer without styles of its own still gets its name, read above.
    if (!src) return;
    if (const auto line = src->Line()) {
        readStep([&] { line->setStyle(mplLineStyle(readLong(key("LineStyle=", QString::number(line->Style()))))); });
        readStep([&] { line->setColor(readColor(key("LineColor=", colorText(line->Color())))); });
        readStep([&] { line->setWidth(readReal(key("LineWidth=", realText(line->Width())))); });
    }
    const auto label = src->Label();
    if (label) {
        // The label style is read before the symbol, because a PointStyle= from 64 to 69 replaces
        // it further down.
        readStep([&] { label->setStyle(mplLabelStyle(readLong(key("PointLabelStyle=", QString::number(label->Style()))))); });
        readStep([&] { label->setScaleLabel(readBool(key("LabelScale=", boolText(label->ScaleLabel())))); });
        auto& f = *label->Font();
        readStep([&] { f.setAngleBaseLine(readReal(key("FontAngleBaseLine=", realText(f.AngleBaseLine())))); });
        readStep([&] { f.setAngleCharacters(readReal(key("FontAngleCharacters=", realText(f.AngleCharacters())))); });
        readStep([&] { f.setBold(readBool(key("FontBold=", boolText(f.Bold())))); });
        readStep([&] { f.setColor(readColor(key("FontColor=", colorText(f.Color())))); });
        readStep([&] { f.setItalic(readBool(key("FontItalic=", boolText(f.Italic())))); });
        readStep([&] { f.setName(key("FontName=", f.Name()).trimmed()); });
        readStep([&] { f.setSize(readReal(key("FontSize=", QString::number(vb::CLng(f.Size()))))); });
        readStep([&] { f.setStrikeThru(readBool(key("FontStrikethru=", boolText(f.StrikeThru())))); });
        readStep([&] { f.setTransparent(readBool(key("FontTransparent=", boolText(f.Transparent())))); });
        readStep([&] { f.setUnderline(readBool(key("FontUnderline=", boolText(f.Underline())))); });
        if (const auto border = label->Border()) {
            const auto bf = border->Fill();
            const auto bl = border->Line();
            readStep([&] { bf->setStyle(mplFillStyle(readLong(key("LabelBorderFillStyle=", QString::number(bf->Style()))))); });
            readStep([&] { bf->setColor(readColor(key("LabelBorderFillColor=", colorText(bf->Color())))); });
            readStep([&] { bl->setStyle(mplLineStyle(readLong(key("LabelBorderLineStyle=", QString::number(bl->Style()))))); });
            readStep([&] { bl->setColor(readColor(key("LabelBorderLineColor=", colorText(bl->Color())))); });
            readStep([&] { bl->setWidth(readReal(key("LabelBorderLineWidth=", realText(bl->Width())))); });
            readStep([&] { border->setStyle(mplBorderStyle(readLong(key("LabelBorderStyle=", QString::number(border->Style()))))); });
        }
    }
    if (const auto symbol = src->Symbol()) {
        readStep([&] {
            // A symbol that is already a rectangle or a line keeps that style whatever the
            // document says.
            if (symbol->Style() != mplSTRectangle && symbol->Style() != mplSTLine)
                symbol->setStyle(mplSymbolStyle(readLong(key("PointStyle=", QString::number(symbol->Style())))));
            const int32_t s = symbol->Style();
            // These values are label styles stored in PointStyle=. For example, 65 sets the label
            // to style 65 and makes the symbol invisible, the reverse of what writeLayer does.
            if (s >= 64 && s <= 69) {
                if (label) label->setStyle(mplLabelStyle(s));
                symbol->setStyle(mplSTInvisible);
            }
        });
        readStep([&] { symbol->setSize(readReal(key("PointSize=", realText(symbol->Size())))); });
        readStep([&] { symbol->setCharacter(readLong(key("PointCharacter=", QString::number(symbol->Character())))); });
        readStep([&] {
            auto& f = *symbol->Font();
            // The writer's own key is read too, so the angle survives a save.
            QString angle = key("PointFontAngleBaseLine=", {});
            // The layer's own angle is used only when both keys are missing or empty.
            if (angle.isEmpty()) angle = key("PointAngleBaseLine=", realText(f.AngleBaseLine()));
            f.setAngleBaseLine(readReal(angle));
            f.setAngleCharacters(f.AngleBaseLine());
        });
        readStep([&] { symbol->Font()->setName(key("PointFontName=", symbol->Font()->Name()).trimmed()); });
    }
    if (const auto fill = src->Fill()) {
        readStep([&] { fill->setStyle(mplFillStyle(readLong(key("FillStyle=", QString::number(fill->Style()))))); });
        readStep([&] { fill->setColor(readColor(key("FillColor=", colorText(fill->Color())))); });
    }
}

void WriteGeoreference(MapFileWriter& w, ILayer& layer, int32_t n)
{
    auto* image = dynamic_cast<CImageLayer*>(&layer);
    auto* dims = dynamic_cast<IRowColDim*>(&layer);
    // Layers that are not images, or have no rows and columns, get no such section.
    if (!image || !dims) return;
    const auto extent = layer.FullExtent();
    TWorldInfo info;
    const bool found = ovninfo::WorldFileObject().GetWorldFile(layer.File(), info);
    // A world file gives the centre of the upper left pixel, while the extent runs along the
    // pixel's edge, half a pixel further out: centre x 100.5 with pixel width 1 means xMin 100.
    // The comparisons are exact, so even a small difference makes the section be written.
    const bool needed = !found || info.xCULPixel - info.xPixel * 0.5 != extent->xMin() ||
                        info.yCULPixel - info.yPixel * 0.5 != extent->yMax() || dims->ColWidth() != info.xPixel ||
                        dims->RowHeight() != info.yPixel;
    // When the world file already gives the same placement, the section is left out, and later
    // changes to that file keep their effect on the layer.
    if (!needed) return;
    w.blank();
    w.line(QStringLiteral("[Layer%1:Georeference]").arg(n));
    w.key(QStringLiteral("Name="), layer.Name().trimmed());
    w.key(QStringLiteral("FullExtent="), realText(extent->xMin()) + QChar(',') + realText(extent->yMin()) + QChar(',') +
                                             realText(extent->xMax()) + QChar(',') + realText(extent->yMax()));
    w.key(QStringLiteral("NCOLS="), QString::number(dims->Cols()));
    w.key(QStringLiteral("NROWS="), QString::number(dims->Rows()));
    w.key(QStringLiteral("XDIM="), realText(dims->ColWidth()));
    w.key(QStringLiteral("YDIM="), realText(dims->RowHeight()));
}

void ReadGeoreference(const MapFileReader& r, ILayer& layer, CLayers& layers)
{
    auto* dims = dynamic_cast<IRowColDim*>(&layer);
    if (!dims) return;
    const auto extent = layer.FullExtent();
    // The present extent is the default, so a section without FullExtent= can still set the cell
    // sizes and leaves the placement where it was.
    const QString current = realText(extent->xMin()) + QChar(',') + realText(extent->yMin()) + QChar(',') +
                            realText(extent->xMax()) + QChar(',') + realText(extent->yMax());
    const QString full = r.ReadKeyValue(QStringLiteral("FullExtent="), current);
    // The values are read before the layer is changed, so a count that does not fit 32 bits raises
    // an error while the placement is still whole. A missing count reads as 0 and fails the
    // comparison below for a layer that has rows and columns.
    const int32_t cols = readLong(r.ReadKeyValue(QStringLiteral("NCOLS="), QStringLiteral("0")));
    const int32_t rows = readLong(r.ReadKeyValue(QStringLiteral("NROWS="), QStringLiteral("0")));
    const double xdim = readReal(r.ReadKeyValue(QStringLiteral("XDIM="), QStringLiteral("1")));
    const double ydim = readReal(r.ReadKeyValue(QStringLiteral("YDIM="), QStringLiteral("1")));
    // A placement stored for another number of rows or columns is stale.
    if (cols != dims->Cols() || rows != dims->Rows()) return;
    // A tiled image always counts one row and column, so that test cannot
    // tell a stale placement; its tiles place it, as they were just read.
    if (auto* image = dynamic_cast<CImageLayer*>(&layer); image && image->TilesCount() > 0) return;
    extent->setxMin(readReal(GetToken(full, QStringLiteral(","), 1)));
    extent->setyMin(readReal(GetToken(full, QStringLiteral(","), 2)));
    extent->setxMax(readReal(GetToken(full, QStringLiteral(","), 3)));
    extent->setyMax(readReal(GetToken(full, QStringLiteral(","), 4)));
    if (auto* image = dynamic_cast<CImageLayer*>(&layer)) {
        image->setColWidth(xdim);
        image->setRowWidth(ydim);
    } else {
        dims->setColWidth(xdim);
        dims->setRowHeight(ydim);
    }
    // Called after the extent and the cell sizes are set, so it works on the new placement.
    ReboxLayers(layers);
}

int32_t ScaleToZoom(double Factor, double Span, double MeterFactor)
{
    // Zero stands for no limit and stays zero, which also avoids the division. Otherwise, span
    // 600, factor 2 and unit 1 give 300 / 0.3 = 1000; with unit 0 and span 6 the steps are 3, then
    // 300000, then 1000000.
    if (Factor == 0) return 0;
    double v = Span / Factor;
    if (MeterFactor == 0) v *= 100000;
    return vb::CLng(v / 0.3);
}

// ---- the whole file ----------------------------------------------------------------------------

namespace {

// The documents being read, outermost first, by their canonical paths: a
// document that names itself as a layer, or two that name each other,
// would otherwise be read again and again until the stack runs out.
std::vector<QString>& documentsBeingRead()
{
    // One list for each thread, so documents read at the same time on different threads do not
    // count as nested in each other.
    static thread_local std::vector<QString> files;
    return files;
}

// Nested documents deeper than this are refused: every level costs stack.
constexpr std::size_t kMaxNestedDocuments = 32;

QString canonicalDocument(const QFile& f)
{
    // The canonical path resolves links, so a document reached by two names is recognised as one.
    // ReadMap and LoadMapAsLayer must both use this function, or the comparison with the list
    // would miss.
    const QFileInfo info(f.fileName());
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Keeps a document on the list while it is read.
class DocumentBeingRead {
public:
    explicit DocumentBeingRead(QString file) { documentsBeingRead().push_back(std::move(file)); }
    // Entries leave in the reverse order of their arrival, also when reading ends by an early
    // return or an exception.
    ~DocumentBeingRead() { documentsBeingRead().pop_back(); }
    // A copy would take an entry off the list a second time, so copying is ruled out.
    DocumentBeingRead(const DocumentBeingRead&) = delete;
    DocumentBeingRead& operator=(const DocumentBeingRead&) = delete;
};

} // namespace

QByteArray MapDocumentBytes(CMap& map, const QString& Filename)
{
    MapFileWriter w;
    // File names are written relative to the folder of the document being saved, not the one the
    // map was read from, so the same map gives different bytes for another folder.
    const QString folder = mapfile::folderOf(Filename);
    writeMapSection(w, map);
    writeLegends(w, map);
    writeLayers(w, map, folder);
    return w.bytes();
}

bool WriteMap(const QString& Filename, CMap& map)
{
    try {
        // The document is built completely before the file is opened, so an error while collecting
        // the settings does not touch the file on disk.
        const QByteArray bytes = MapDocumentBytes(map, Filename);
        QSaveFile out(tools::toSlashes(Filename));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            vb::raise(vb::err::PathFileAccessError, QStringLiteral("WriteMap"), out.errorString());
        // QSaveFile writes to a temporary file and puts it in place of the old one only on commit;
        // after a failed write the earlier document is still there. Disk errors and errors from
        // building the bytes both reach the caller as mplErrWriteMapFile.
        if (!out.commit()) vb::raise(vb::err::PathFileAccessError, QStringLiteral("WriteMap"), out.errorString());
    } catch (const vb::Error& e) {
        ovnMap::raiseMapError(mplErrWriteMapFile, QStringLiteral("Write map file"), &e);
    }
    // The map takes the new name after the commit, so a failed save leaves it under its old one.
    map.setFilename(Filename);
    return true;
}

bool IsMapDocument(const QString& Filename, QString* reason)
{
    QFile f(tools::resolvePath(Filename, QStringLiteral(".")));
    if (!f.open(QIODevice::ReadOnly)) {
        // The reason is filled in only when the file cannot be opened. A readable file without a
        // "[Map]" line gives false and leaves the text untouched.
        if (reason) *reason = f.errorString();
        return false;
    }
    MapFileReader r(f.readAll());
    return !r.FindLine(QStringLiteral("[Map]")).isEmpty();
}

bool IsEmptyMapDocument(const QString& Filename)
{
    QFile f(tools::resolvePath(Filename, QStringLiteral(".")));
    if (!f.open(QIODevice::ReadOnly)) return false;
    MapFileReader r(f.readAll());
    if (r.FindLine(QStringLiteral("[Map]")).isEmpty()) return false;
    // Read before the next search, while the position is still in the "[Map]" section. A document
    // without a version does not count as an empty map, even when it has no layers.
    if (r.ReadKeyValue(QStringLiteral("Version="), QString()).trimmed().isEmpty()) return false;
    return r.FindLine(QStringLiteral("[Layer")).isEmpty();
}

bool ReadMap(CMap& map, bool IgnoreDataThematic)
{
    // The map must carry its file name before the call. False means that the file could not be
    // opened, has no "[Map]" line or gave no layers; in the last case the map's settings have
    // already been replaced.
    const QString file = map.Filename();
    auto& parts = ovnMap::LastFile();
    readStep([&] { ovnMap::FileMan().AnalyseFilename(file, parts.Drive, parts.Path, parts.Name, parts.Extension); });
    // Clears what an earlier document left behind. A document without ZoomExtent= then keeps a
    // zero extent, which the check after the layers recognises.
    for (const auto& e : {map.ZoomExtent(), map.FullExtent()}) {
        e->setxMin(0);
        e->setyMin(0);
        e->setxMax(0);
        e->setyMax(0);
    }
    QFile f(tools::resolvePath(file, QStringLiteral(".")));
    if (!f.open(QIODevice::ReadOnly)) return false;
    MapFileReader r(f.readAll());
    f.close();
    // Put on the list before the layers are read, since opening a layer can lead to
    // LoadMapAsLayer, and held until this function returns. Closing the file does not clear its
    // name.
    const DocumentBeingRead reading(canonicalDocument(f));
    if (r.FindLine(QStringLiteral("[Map]")).isEmpty()) return false;
    readMapSection(r, map);
    try {
        readLegends(r, map);
    } catch (const vb::Error& e) {
        ovnMap::setPendingError(e);
    }
    // The folder comes from the absolute path of the file found, so relative layer names do not
    // depend on how the document was named.
    readLayers(r, map, IgnoreDataThematic, mapfile::folderOf(QFileInfo(f.fileName()).absoluteFilePath()));
    // Unavailable layers stand in the collection as well, so a document whose files are all
    // missing still counts as read.
    if (map.Layers()->Count() == 0) return false;

    // Without a layer that has an extent (every file missing or unreadable)
    // there is nothing to hold the view to: the document keeps the view it
    // was saved with, and a save writes it back.
    const bool extentOfLayers = ReboxMap(map);
    readStep([&] {
        auto z = map.ZoomExtent();
        auto full = map.FullExtent();
        const bool none = z->xMin() == z->xMax() || z->yMin() == z->yMax();
        // A view without width or height, or one that lies away from the layers, is replaced by
        // the full extent. The clone keeps later zooming from changing the full extent itself.
        if (none || (extentOfLayers && !ExtentsOverlap(*z, *full))) map.setZoomExtent(full->Clone());
    });
    const auto full = map.FullExtent();
    readStep([&] {
        // A unit the document gave is kept. Without one, an extent 1000 wide sets the unit to 1,
        // while one 300 wide and 150 high leaves it at 0, and ScaleToZoom then applies its factor
        // of 100000.
        if (map.UnitMeter() == 0) {
            if (full->xMax() - full->xMin() > 720) map.setUnitMeter(1);
            if (full->yMax() - full->yMin() > 360) map.setUnitMeter(1);
        }
    });
    // The mean of width and height: 600 by 400 gives 500. It is taken after ReboxMap and used for
    // each layer's range.
    const double span = ((full->xMax() - full->xMin()) + (full->yMax() - full->yMin())) / 2;
    for (int32_t i = 1; i <= map.Layers()->Count(); ++i) {
        readStep([&] {
            const auto range = map.Layers()->Item(i)->ZoomRange();
            // Negative limits are the zoom factors marked by readLayerKeys; a range that already
            // holds scales is left alone.
            if (!range || (range->Min() >= 0 && range->Max() >= 0)) return;
            const double mn = ScaleToZoom(std::fabs(range->Min()), span, map.UnitMeter());
            const double mx = ScaleToZoom(std::fabs(range->Max()), span, map.UnitMeter());
            // The limits change places because a larger zoom factor gives a smaller scale number.
            // With span 600 and unit 1, factors 2 and 10 give 1000 and 200, stored as Min 200 and
            // Max 1000.
            range->setMin(mx);
            range->setMax(mn);
        });
    }
    return true;
}

std::shared_ptr<CLayers> LoadMapAsLayer(const QString& Filename, bool IgnoreDataThematic)
{
    // A document already being read (itself, or one that names the document
    // that names it) and one nested too deep give no layer; the layer
    // collection keeps the message, and the rest of the outer document loads.
    const QFile file(tools::resolvePath(Filename, QStringLiteral(".")));
    const auto& reading = documentsBeingRead();
    // The list is checked before the nested map is read, because ReadMap adds the document to it;
    // checked later, it would find itself.
    if (std::find(reading.begin(), reading.end(), canonicalDocument(file)) != reading.end())
        ovnMap::raiseMapError(mplErrCollectionError, QStringLiteral("Map document contains itself: ") + Filename);
    if (reading.size() >= kMaxNestedDocuments)
        ovnMap::raiseMapError(mplErrCollectionError,
                              QStringLiteral("Map documents nested more than %1 deep: ").arg(kMaxNestedDocuments) + Filename);
    CMap nested;
    nested.setFilename(Filename);
    ReadMap(nested, IgnoreDataThematic);
    // The result of ReadMap is not used; the map's validity and its layer count decide, and a null
    // result means that there is no layer to add.
    if (!nested.Valid() || nested.Layers()->Count() < 1) return nullptr;
    // This shared pointer keeps the collection alive after the local map is destroyed at the end
    // of the function.
    auto layers = nested.Layers();
    // The reading map goes away: its layers (of every kind) keep no link to it.
    for (int32_t i = 1; i <= layers->Count(); ++i)
        if (const auto layer = std::dynamic_pointer_cast<LayerBase>(layers->Item(i)); layer && layer->Map() == &nested)
            layer->setMap(nullptr);
    layers->setName(nested.Caption());
    layers->setFile(Filename);
    return layers;
}

namespace ovnMap {

void registerMapDocumentIO()
{
    // Starts from the functions already registered and replaces four of them, so other entries
    // stay. Calling it again sets the same four, which is why the call from registerLayerKinds and
    // the one below can both run.
    MapDocumentIO io = mapDocumentIO();
    io.ReadMap = [](CMap& map, bool ignore) { return ::ReadMap(map, ignore); };
    io.WriteMap = [](const QString& file, CMap& map) { return ::WriteMap(file, map); };
    io.LoadMapAsLayer = [](const QString& file, bool ignore) { return ::LoadMapAsLayer(file, ignore); };
    io.ReadKeptSection = [](CLayers& layers, int32_t position, const UnavailableLayer& kept) {
        readKeptSection(layers, position, kept);
    };
    setMapDocumentIO(io);
}

namespace {
// Initialising this constant registers the functions before main in a program that links this code
// in; the comma expression only supplies a value to store.
const bool mapDocumentIORegistered = (registerMapDocumentIO(), true);
} // namespace

} // namespace ovnMap
