#include "map/document/Snapshots.h"

#include "map/classify/VariantArrays.h"
#include "map/tools/ovnFileMan.h"
#include "map/document/MapLib.h"
#include "vb/Error.h"

void StoreFill(const CFill& o, TFill& r)
{
    r.Color = o.Color();
    r.Style = o.Style();
}
void RestoreFill(const TFill& r, CFill& o)
{
    o.setColor(r.Color);
    o.setStyle(r.Style);
}
void StoreLine(const CLine& o, TLine& r)
{
    r.Color = o.Color();
    r.Style = o.Style();
    r.Width = o.Width();
}
void RestoreLine(const TLine& r, CLine& o)
{
    o.setColor(r.Color);
    o.setStyle(r.Style);
    o.setWidth(r.Width);
}
void StoreBorder(const CBorder& o, TBorder& r)
{
    StoreFill(*ovnMObj::requirePart(o.Fill()), r.Fill);
    StoreLine(*ovnMObj::requirePart(o.Line()), r.Line);
    r.Style = o.Style();
}
void RestoreBorder(const TBorder& r, CBorder& o)
{
    RestoreFill(r.Fill, *ovnMObj::requirePart(o.Fill()));
    RestoreLine(r.Line, *ovnMObj::requirePart(o.Line()));
    o.setStyle(r.Style);
}
void StoreFont(const CFont& o, TFont& r)
{
    r.AngleBaseLine = o.AngleBaseLine();
    r.AngleCharacter = o.AngleCharacters();
    r.BackColor = o.BackColor();
    r.Bold = o.Bold();
    r.Color = o.Color();
    r.Italic = o.Italic();
    r.Name = o.Name();
    r.Size = o.Size();
    r.StrikeThru = o.StrikeThru();
    r.Transparent = o.Transparent();
    r.Underline = o.Underline();
}
void RestoreFont(const TFont& r, CFont& o)
{
    o.setAngleBaseLine(r.AngleBaseLine);
    o.setAngleCharacters(r.AngleCharacter);
    o.setBold(r.Bold);
    o.setBackColor(r.BackColor);
    o.setColor(r.Color);
    o.setItalic(r.Italic);
    o.setName(r.Name);
    o.setSize(r.Size);
    o.setStrikeThru(r.StrikeThru);
    o.setTransparent(r.Transparent);
    o.setUnderline(r.Underline);
}
void StoreLabel(const CLabel& o, TLabel& r)
{
    StoreBorder(*ovnMObj::requirePart(o.Border()), r.Border);
    StoreFont(*ovnMObj::requirePart(o.Font()), r.Font);
    r.ScaleLabel = o.ScaleLabel();
    r.Size = o.Size();
    r.Style = o.Style();
    r.Tag = o.Tag();
}
void RestoreLabel(const TLabel& r, CLabel& o)
{
    RestoreBorder(r.Border, *ovnMObj::requirePart(o.Border()));
    RestoreFont(r.Font, *ovnMObj::requirePart(o.Font()));
    o.setScaleLabel(r.ScaleLabel);
    o.setSize(r.Size);
    o.setStyle(r.Style);
    o.setTag(r.Tag);
}
void StoreSymbol(const CSymbol& o, TSymbol& r)
{
    r.Character = o.Character();
    StoreFill(*ovnMObj::requirePart(o.Fill()), r.Fill);
    StoreFont(*ovnMObj::requirePart(o.Font()), r.Font);
    StoreLine(*ovnMObj::requirePart(o.Line()), r.Line);
    r.Picture = o.Picture();
    r.Size = o.Size();
    r.Style = o.Style();
    r.Tag = o.Tag();
}
void RestoreSymbol(const TSymbol& r, CSymbol& o)
{
    o.setCharacter(r.Character);
    RestoreFill(r.Fill, *ovnMObj::requirePart(o.Fill()));
    RestoreFont(r.Font, *ovnMObj::requirePart(o.Font()));
    RestoreLine(r.Line, *ovnMObj::requirePart(o.Line()));
    o.setPicture(r.Picture);
    o.setSize(r.Size);
    o.setStyle(r.Style);
    o.setTag(r.Tag);
}
void StoreZoomRange(const CZoomRange& o, TZoomRange& r)
{
    r.Min = o.Min();
    r.Max = o.Max();
}
void RestoreZoomRange(const TZoomRange& r, CZoomRange& o)
{
    o.setMax(r.Max);
    o.setMin(r.Min);
}
void StoreDataValue(const CDataValue& o, TDataValue& r)
{
    r.Color = o.Color();
    r.Enabled = o.Enabled();
    r.InLegend = o.InLegend();
    r.Max = o.Max();
    r.Min = o.Min();
    r.Tag = o.Tag();
    r.Transparent = o.Transparent();
}
void RestoreDataValue(const TDataValue& r, CDataValue& o)
{
    o.setColor(r.Color);
    o.setEnabled(r.Enabled);
    o.setInLegend(r.InLegend);
    o.setMax(r.Max);
    o.setMin(r.Min);
    o.setTag(r.Tag);
    o.setTransparent(r.Transparent);
}

void StoreDataProperties(const CDataProperties& o, TDataProperties& r)
{
    r.ClassificationType = o.ClassificationType();
    r.ClassificationFlipped = o.ClassificationFlipped();
    if (auto c = ovnclsfy::toLongArray(o.Colors())) r.Colors = *c;
    r.ColorScheme = o.ColorScheme();
    r.ColorSchemeFlipped = o.ColorSchemeFlipped();
    r.FileName = o.FileName();
    if (auto l = ovnclsfy::toStringArray(o.Labels())) r.Labels = *l;
    if (auto l = ovnclsfy::toDoubleArray(o.Limits())) r.Limits = *l;
    const int32_t n = o.NrOfClasses();
    if (n > 0) {
        r.ColorsFixed.ReDim(1, n);
        r.LimitsFixed.ReDim(1, n);
        for (int32_t i = 1; i <= n; ++i) {
            r.ColorsFixed(i) = o.ColorFixed(i);
            r.LimitsFixed(i) = o.LimitFixed(i);
        }
    }
    r.MaxValue = o.MaxValue();
    r.MinValue = o.MinValue();
    StoreDataValue(*ovnMObj::requirePart(o.MissingValue()), r.MissingValue);
    StoreDataValue(*ovnMObj::requirePart(o.NoDataValue()), r.NoDataValue);
    r.NrOfClasses = n;
    r.Parameter = o.Parameter();
    r.StepValue = o.StepValue();
    r.Tag = o.Tag();
    r.Transparency = o.Transparency();
    r.ValueFormat = o.ValueFormat();
    StoreDataValue(*ovnMObj::requirePart(o.ZeroValue()), r.ZeroValue);
}

void RestoreDataProperties(const TDataProperties& r, CDataProperties& o)
{
    o.setClassificationType(r.ClassificationType);
    o.setClassificationFlipped(r.ClassificationFlipped);
    o.setColors(ovnclsfy::toVariant(r.Colors));
    o.setColorScheme(r.ColorScheme);
    o.setColorSchemeFlipped(r.ColorSchemeFlipped);
    o.setFileName(r.FileName);
    o.setLabels(ovnclsfy::toVariant(r.Labels));
    o.setLimits(ovnclsfy::toVariant(r.Limits));
    o.setMaxValue(r.MaxValue);
    o.setMinValue(r.MinValue);
    RestoreDataValue(r.MissingValue, *ovnMObj::requirePart(o.MissingValue()));
    RestoreDataValue(r.NoDataValue, *ovnMObj::requirePart(o.NoDataValue()));
    o.setNrOfClasses(r.NrOfClasses);
    o.setParameter(r.Parameter);
    o.setStepValue(r.StepValue);
    o.setTag(r.Tag);
    o.setTransparency(r.Transparency);
    o.setValueFormat(r.ValueFormat);
    RestoreDataValue(r.ZeroValue, *ovnMObj::requirePart(o.ZeroValue()));
    for (int32_t i = 1; i <= o.NrOfClasses(); ++i) {
        o.setColorFixed(i, r.ColorsFixed(i));
        o.setLimitFixed(i, r.LimitsFixed(i));
    }
}

bool IsLayerInView(IExtent* Extent, double Zoom, IZoomRange* ZoomRange, const TRectDouble& View)
{
    // A part that cannot be read counts as 0.
    const double exMin = Extent ? Extent->xMin() : 0, eyMin = Extent ? Extent->yMin() : 0;
    const double exMax = Extent ? Extent->xMax() : 0, eyMax = Extent ? Extent->yMax() : 0;
    if (exMin > View.xMax || eyMin > View.yMax || exMax < View.xMin || eyMax < View.yMin) return false;
    if ((View.xMax - View.xMin) + (View.yMax - View.yMin) == 0) return false;
    const double zMin = ZoomRange ? ZoomRange->Min() : 0, zMax = ZoomRange ? ZoomRange->Max() : 0;
    return Zoom * 1.000001 > zMin && (Zoom * 0.999999 < zMax || zMax == 0);
}

bool RectsOverlap(const TRectDouble& A, const TRectDouble& B)
{
    return A.xMin <= B.xMax && A.yMin <= B.yMax && A.xMax >= B.xMin && A.yMax >= B.yMin &&
           (B.xMax - B.xMin) + (B.yMax - B.yMin) != 0;
}

int32_t UIntToLong(int16_t Value) { return Value >= 0 ? Value : int32_t(Value) + 65536; }

int16_t LongToUInt(int32_t Value)
{
    if (Value >= -32768 && Value <= 32767) return static_cast<int16_t>(Value);
    if (Value >= 32768 && Value <= 98303) return static_cast<int16_t>(Value - 65536);
    return -1;
}

QString GetFolder(const QString& Path)
{
    const qsizetype i = Path.lastIndexOf(QLatin1Char('\\'));
    return i < 0 ? QString() : Path.left(i);
}

QString GetFileCaption(const QString& FileName)
{
    QString drive, path, name, ext;
    // Names of this platform separate folders with "/".
    ovnMap::FileMan().AnalyseFilename(ovnMap::FileMan().SwitchToBackSlash(FileName), drive, path, name, ext);
    if (name.size() < 2) return name.toUpper() + QLatin1Char('.') + ext.toLower();
    return name.left(1).toUpper() + name.mid(1).toLower() + QLatin1Char('.') + ext.toLower();
}

QString StripQuotes(const QString& Text)
{
    QString t = Text;
    while (t.startsWith(QLatin1Char('"'))) t.remove(0, 1);
    while (t.endsWith(QLatin1Char('"'))) t.chop(1);
    return t;
}
