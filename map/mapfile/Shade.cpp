/*
 * Turns the shading and isoline settings of a value grid into keys of the map document and back.
 * Each pair of functions uses the same key names, so a key changed in a writer has to change in
 * its reader too. Reading takes the object's current value, put through the same text form, as the
 * default, so a key that the document lacks mostly leaves its setting as it was. The two groups
 * differ in how they fail: shading goes on with the next key, while isolines stop at the first
 * error and leave the keys already handled in place.
 */
#include "map/mapfile/Shade.h"

#include "map/contracts/Contracts.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <cstdlib>
#include <functional>

using namespace mapfile;

namespace {

// QString::number writes without group separators whatever the system locale, so 12000 becomes
// "12000" and the text does not depend on the machine.
QString whole(int32_t v) { return QString::number(v); }

} // namespace

// The mid index goes out without its sign, and ReadShade puts a minus sign back: -4 is written as
// 4 and set again as -4. A positive 4 is written the same way and also comes back as -4, so the
// sign does not survive a save.
void WriteShade(MapFileWriter& w, IDataShade2& s)
{
    // The table holds functions, not values, so that no getter runs while it is built. Each getter
    // is called inside the skipOnError of its own key; with plain values here, one failing getter
    // would end the whole group before its first key was written. The order of the entries is the
    // order of the keys in the document.
    const std::pair<const char*, std::function<QString()>> keys[] = {
        {"ShadeVersion=", [&] { return whole(s.VersionLoaded()); }},
        {"ShadeEnabled=", [&] { return boolText(s.Enabled()); }},
        {"ShadeInUse=", [&] { return boolText(s.InUse()); }},
        {"ShadeAltitude=", [&] { return whole(s.Altitude()); }},
        {"ShadeAzimuth=", [&] { return whole(s.Azimuth()); }},
        {"ShadeCombine=", [&] { return whole(s.CombineOption()); }},
        {"ShadeColorDarkening=", [&] { return whole(s.OptionColorDarkening()); }},
        {"ShadeColorLightening=", [&] { return whole(s.OptionColorLightening()); }},
        {"ShadeShading=", [&] { return whole(s.OptionShading()); }},
        {"ShadeFirstIndex=", [&] { return whole(s.FirstShadeIndex()); }},
        {"ShadeMidIndex=", [&] { return whole(std::abs(s.MidShadeIndex())); }},
        {"ShadeMidIndexAutomatic=", [&] { return boolText(s.MidShadeIndexAutomatic()); }},
        {"ShadeLastIndex=", [&] { return whole(s.LastShadeIndex()); }},
        {"ShadeMinIntensity=", [&] { return realText(s.MinIntensity()); }},
        {"ShadeMidIntensity=", [&] { return realText(s.MidIntensity()); }},
        {"ShadeMaxIntensity=", [&] { return realText(s.MaxIntensity()); }},
        {"ShadeNrOfClasses=", [&] { return whole(s.NrOfClasses()); }},
        {"ShadeScaleAutomatic=", [&] { return boolText(s.ScaleAutomatic()); }},
        {"ShadeScaleFactor=", [&] { return realText(s.ScaleFactor()); }},
        {"ShadeScaleMultiplier=", [&] { return realText(s.ScaleMultiplier()); }},
    };
    // The value is fetched before w.key is entered, so a getter that fails leaves no key with an
    // empty value behind. The key is then absent, and ReadShade falls back on its default for it.
    for (const auto& entry : keys) mapfile::skipOnError([&] { w.key(QString::fromLatin1(entry.first), entry.second()); });
}

// Each setting is read and set in a step of its own, in a fixed order. The getter that supplies
// the default runs inside that step as well, so an object that cannot tell its current value loses
// just that one setting.
void ReadShade(const MapFileReader& r, IDataShade2& s)
{
    // These helpers turn the current value into text and parse the result, so a default takes the
    // same way as a value from the document. A real number that falls back on its default is
    // therefore set again as precisely as realText writes it.
    auto text = [&](const char* k, const QString& def) { return r.ReadKeyValue(QString::fromLatin1(k), def); };
    auto readWhole = [&](const char* k, int32_t current) { return readLong(text(k, whole(current))); };
    auto readFlag = [&](const char* k, bool current) { return readBool(text(k, boolText(current))); };
    auto readNumber = [&](const char* k, double current) { return readReal(text(k, realText(current))); };
    // The version does not default to the object's current one. A missing key gives -1, and any
    // negative number becomes 10, so a document without the key counts as version 10, while
    // "ShadeVersion=0" stays 0.
    mapfile::skipOnError([&] {
        const int32_t v = readLong(text("ShadeVersion=", QStringLiteral("-1")));
        s.setVersionLoaded(v < 0 ? 10 : v);
    });
    mapfile::skipOnError([&] { s.setEnabled(readFlag("ShadeEnabled=", s.Enabled())); });
    mapfile::skipOnError([&] { s.setAltitude(readWhole("ShadeAltitude=", s.Altitude())); });
    mapfile::skipOnError([&] { s.setAzimuth(readWhole("ShadeAzimuth=", s.Azimuth())); });
    // A negative combine option, whether from the document or from the current setting, becomes 2;
    // 0 and above are cast to shCombine as they are, without an upper limit.
    mapfile::skipOnError([&] {
        const int32_t v = readWhole("ShadeCombine=", s.CombineOption());
        s.setCombineOption(shCombine(v < 0 ? 2 : v));
    });
    mapfile::skipOnError([&] { s.setOptionColorDarkening(readWhole("ShadeColorDarkening=", s.OptionColorDarkening())); });
    mapfile::skipOnError([&] { s.setOptionColorLightening(readWhole("ShadeColorLightening=", s.OptionColorLightening())); });
    mapfile::skipOnError([&] { s.setOptionShading(readWhole("ShadeShading=", s.OptionShading())); });
    mapfile::skipOnError([&] { s.setFirstShadeIndex(readWhole("ShadeFirstIndex=", s.FirstShadeIndex())); });
    // A mid index read from a file is handed over negated: never set explicitly.
    mapfile::skipOnError([&] { s.setMidShadeIndex(-std::abs(readWhole("ShadeMidIndex=", std::abs(s.MidShadeIndex())))); });
    // The flag is set after the mid index, and its default is asked for at that moment, so it
    // already reflects whatever setting the index did to it.
    mapfile::skipOnError([&] { s.setMidShadeIndexAutomatic(readFlag("ShadeMidIndexAutomatic=", s.MidShadeIndexAutomatic())); });
    mapfile::skipOnError([&] { s.setLastShadeIndex(readWhole("ShadeLastIndex=", s.LastShadeIndex())); });
    mapfile::skipOnError([&] { s.setMinIntensity(readNumber("ShadeMinIntensity=", s.MinIntensity())); });
    mapfile::skipOnError([&] { s.setMidIntensity(readNumber("ShadeMidIntensity=", s.MidIntensity())); });
    mapfile::skipOnError([&] { s.setMaxIntensity(readNumber("ShadeMaxIntensity=", s.MaxIntensity())); });
    mapfile::skipOnError([&] { s.setNrOfClasses(readWhole("ShadeNrOfClasses=", s.NrOfClasses())); });
    mapfile::skipOnError([&] { s.setScaleAutomatic(readFlag("ShadeScaleAutomatic=", s.ScaleAutomatic())); });
    mapfile::skipOnError([&] { s.setScaleFactor(readNumber("ShadeScaleFactor=", s.ScaleFactor())); });
    mapfile::skipOnError([&] { s.setScaleMultiplier(readNumber("ShadeScaleMultiplier=", s.ScaleMultiplier())); });
}

// Nothing is caught here: an error from a getter leaves the group with the keys written up to
// then, and the caller decides whether the rest of the section goes on.
void WriteIsoline(MapFileWriter& w, IDataIsoline& iso)
{
    // Line and font are fetched once and checked before the first key, so an isoline object
    // lacking either of them writes no key at all instead of half a group.
    const auto line = iso.Line();
    const auto font = iso.Font();
    if (!line || !font) vb::raise(vb::err::ObjectVariableNotSet);
    w.key(QStringLiteral("IsoEnabled="), boolText(iso.Enabled()));
    w.key(QStringLiteral("IsoStepRange="), whole(iso.StepRange()));
    w.key(QStringLiteral("IsoLineColor="), whole(line->Color()));
    w.key(QStringLiteral("IsoLineStyle="), whole(line->Style()));
    w.key(QStringLiteral("IsoLineWidth="), realText(line->Width()));
    w.key(QStringLiteral("IsoLineUseRangeColor="), boolText(iso.LineUseRangeColor()));
    w.key(QStringLiteral("IsoLineUseRangeWidth="), boolText(iso.LineUseRangeWidth()));
    w.key(QStringLiteral("IsoLineMaxRangeWidth="), whole(iso.LineMaxRangeWidth()));
    w.key(QStringLiteral("IsoLabelVisible="), boolText(iso.LabelVisible()));
    w.key(QStringLiteral("IsoLabelDistance="), realText(iso.LabelDistance()));
    w.key(QStringLiteral("IsoLabelDistanceStart="), realText(iso.LabelDistanceStart()));
    w.key(QStringLiteral("IsoLabelAllLines="), boolText(iso.LabelAllLines()));
    w.key(QStringLiteral("IsoLabelUseRangeColor="), boolText(iso.LabelUseRangeColor()));
    w.key(QStringLiteral("IsoLabelAngleBaseLine="), realText(font->AngleBaseLine()));
    w.key(QStringLiteral("IsoLabelAngleCharacters="), realText(font->AngleCharacters()));
    w.key(QStringLiteral("IsoLabelBold="), boolText(font->Bold()));
    w.key(QStringLiteral("IsoLabelColor="), whole(font->Color()));
    w.key(QStringLiteral("IsoLabelItalic="), boolText(font->Italic()));
    w.key(QStringLiteral("IsoLabelName="), font->Name().trimmed());
    // The size is stored as a whole number, so a font of 8.25 is written as 8 and has that size
    // after the next reading.
    w.key(QStringLiteral("IsoLabelSize="), whole(vb::CLng(font->Size())));
    w.key(QStringLiteral("IsoLabelStrikethru="), boolText(font->StrikeThru()));
    w.key(QStringLiteral("IsoLabelTransparent="), boolText(font->Transparent()));
    w.key(QStringLiteral("IsoLabelUnderline="), boolText(font->Underline()));
}

// The line and font keys are set directly on the objects that Line() and Font() return, not
// through the isoline object. Settings made before an error stay made, since nothing is rolled
// back.
void ReadIsoline(const MapFileReader& r, IDataIsoline& iso)
{
    const auto line = iso.Line();
    const auto font = iso.Font();
    if (!line || !font) vb::raise(vb::err::ObjectVariableNotSet);
    auto text = [&](const char* k, const QString& def) { return r.ReadKeyValue(QString::fromLatin1(k), def); };
    auto flag = [&](const char* k, bool current) { return readBool(text(k, boolText(current))); };
    auto number = [&](const char* k, double current) { return readReal(text(k, realText(current))); };
    auto wholeKey = [&](const char* k, int32_t current) { return readLong(text(k, whole(current))); };
    iso.setEnabled(flag("IsoEnabled=", iso.Enabled()));
    iso.setStepRange(wholeKey("IsoStepRange=", iso.StepRange()));
    line->setColor(wholeKey("IsoLineColor=", line->Color())); // decimal
    // The number is cast without a range check, so a style outside mplLineStyle reaches setStyle
    // unchanged.
    line->setStyle(mplLineStyle(wholeKey("IsoLineStyle=", line->Style())));
    line->setWidth(number("IsoLineWidth=", line->Width()));
    iso.setLineUseRangeColor(flag("IsoLineUseRangeColor=", iso.LineUseRangeColor()));
    iso.setLineUseRangeWidth(flag("IsoLineUseRangeWidth=", iso.LineUseRangeWidth()));
    iso.setLineMaxRangeWidth(wholeKey("IsoLineMaxRangeWidth=", iso.LineMaxRangeWidth()));
    iso.setLabelVisible(flag("IsoLabelVisible=", iso.LabelVisible()));
    iso.setLabelDistance(number("IsoLabelDistance=", iso.LabelDistance()));
    iso.setLabelDistanceStart(number("IsoLabelDistanceStart=", iso.LabelDistanceStart()));
    iso.setLabelAllLines(flag("IsoLabelAllLines=", iso.LabelAllLines()));
    iso.setLabelUseRangeColor(flag("IsoLabelUseRangeColor=", iso.LabelUseRangeColor()));
    font->setAngleBaseLine(number("IsoLabelAngleBaseLine=", font->AngleBaseLine()));
    font->setAngleCharacters(number("IsoLabelAngleCharacters=", font->AngleCharacters()));
    font->setBold(flag("IsoLabelBold=", font->Bold()));
    font->setColor(wholeKey("IsoLabelColor=", font->Color())); // decimal
    font->setItalic(flag("IsoLabelItalic=", font->Italic()));
    font->setName(text("IsoLabelName=", font->Name()));
    // Reading accepts a fraction, so "IsoLabelSize=8.5" is not cut here. The default is the
    // rounded current size, matching what WriteIsoline stores: without the key, a font of 8.25 is
    // set to 8.
    font->setSize(number("IsoLabelSize=", whole(vb::CLng(font->Size())).toDouble()));
    font->setStrikeThru(flag("IsoLabelStrikethru=", font->StrikeThru()));
    font->setTransparent(flag("IsoLabelTransparent=", font->Transparent()));
    font->setUnderline(flag("IsoLabelUnderline=", font->Underline()));
}
