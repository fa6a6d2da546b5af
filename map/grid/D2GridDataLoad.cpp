// Loading a time-dependent grid data set: the header, the records, the
// classification of incremental data and its arrow files.
#include "map/grid/D2GridData.h"

#include "forms/Prompts.h"
#include "map/grid/D2Grid.h"
#include "map/grid/GridUtil.h"
#include "map/grid/ZData.h"
#include "map/gridrender/GridLegend.h"
#include "map/gridrender/SpriteArrows.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "map/tools/Paths.h"

#include <QFileInfo>

namespace ovngrid {

namespace {

void reportLoadError(const vb::Error& e, const QString& title)
{
    forms::MsgBox(QStringLiteral("Unexpected error ") + QString::number(e.number()) + QStringLiteral(":\r\n") +
                      e.description(),
                  forms::vbCritical | forms::vbOKOnly, title);
}

void reportNoHeader()
{
    forms::MsgBox(QStringLiteral("Invalid header, first load header."), forms::vbCritical | forms::vbOKOnly,
                  QStringLiteral("Loading data"));
}

// One step of loading data: an unexpected error is shown and loading goes
// on with the next step (as if the step had not been there). False when
// the step ends the loading.
template <class F>
bool loadStep(F&& body)
{
    try {
        return body();
    } catch (const vb::Error& e) {
        reportLoadError(e, QStringLiteral("Loading data"));
        return true;
    }
}

// The same limits: the class counts and every limit 0..N equal.
bool sameLimits(const CDataProperties& a, const CDataProperties& b)
{
    const int32_t n = a.NrOfClasses();
    if (n != b.NrOfClasses()) return false;
    for (int32_t i = 0; i <= n; ++i)
        if (a.Limit(i) != b.Limit(i)) return false;
    return true;
}

} // namespace

bool CD2GridData::LoadHeader()
{
    bool result = false;
    Valid_ = false;
    try {
        if (Filename_.trimmed().isEmpty() || !ExistingFile(Filename_)) return false;
        if (!incremental()) {
            if (!ZData_) vb::raise(vb::err::ObjectVariableNotSet);
            bool notRead = false;
            ZData_->OpenDataNoProperties(notRead);
            result = ZData_->Valid();
        } else {
            if (!IncData_) vb::raise(vb::err::ObjectVariableNotSet);
            result = IncData_->LoadHeader();
        }
        Valid_ = result;
        return result;
    } catch (const vb::Error& e) {
        reportLoadError(e, QStringLiteral("Loading header"));
        return false;
    }
}

bool CD2GridData::LoadData()
{
    Valid_ = false;
    if (Filename_.trimmed().isEmpty() || !ExistingFile(Filename_)) return false;
    // Each step on its own: an unexpected error is shown and the next step
    // runs.
    if (!loadStep([&] {
            if (incremental()) {
                if (IncData_ && IncData_->ValidHeader()) return true;
                reportNoHeader();
                return false;
            }
            if (ZData_ && ZData_->Valid()) {
                Valid_ = true;
                return false;
            }
            reportNoHeader();
            return false;
        }))
        return Valid_;
    if (!loadStep([&] {
            if (!IncData_) return false;
            const int32_t p = IncData_->CurParameter();
            Valid_ = IncData_->LoadData(p < 1 ? 1 : p);
            return Valid_;
        }))
        return false;
    if (!loadStep([&] { return classifyFromFile(); })) return false;
    loadStep([&] {
        applyFirstUseDefaults();
        return true;
    });
    loadStep([&] {
        applyLegendFile();
        return true;
    });
    if (Valid_ && ArrowsAllowed_)
        loadStep([&] {
            loadArrows();
            return true;
        });
    return Valid_;
}

bool CD2GridData::classifyFromFile()
{
    CDataProperties& s = *Properties_;
    const int32_t p = IncData_->CurParameter();
    s.setParameter(IData_Parameter(p));
    s.setNrOfClasses(IncData_->NrOfClasses(p));
    if (s.NrOfClasses() < 1) {
        Valid_ = false;
        return false;
    }
    s.setLimits(QVariant::fromValue(IncData_->GetParameterClasses(p)));
    const int32_t n = s.NrOfClasses();
    // Class values may run downwards.
    if (s.Limit(0) > s.Limit(n)) {
        s.setMaxValue(s.Limit(0));
        s.setMinValue(s.Limit(n));
    } else {
        s.setMinValue(s.Limit(0));
        s.setMaxValue(s.Limit(n));
    }
    return true;
}

void CD2GridData::applyFirstUseDefaults()
{
    CDataProperties& s = *Properties_;
    if (s.Active()) return; // settings the client restored stay
    if (s.FileName().trimmed().isEmpty()) s.setFileName(SideFile(Filename_, QStringLiteral(".leg")));
    s.setClassificationType(mplCfUserDefined);
    s.setClassificationFlipped(false);
    s.setColorScheme(mplCRBlueMono);
    s.setColorSchemeFlipped(false);
    s.setValueFormat(QStringLiteral("0.00"));
    s.NoDataValue()->setEnabled(false);
    s.MissingValue()->setEnabled(false);
    s.ZeroValue()->setEnabled(false);
    s.Reclassify();
    for (int32_t i = 1; i <= s.NrOfClasses(); ++i) s.setLabel(i, s.GetDefaultLabel(i));
    s.setActive(true);
}

void CD2GridData::applyLegendFile()
{
    CDataProperties& s = *Properties_;
    auto legend = std::make_shared<CDataProperties>();
    CDataProperties& t = *legend;
    if (!FixedLegendFile_.isEmpty()) t.setFileName(FixedLegendFile_);
    t.setParameter(s.Parameter());
    if (!ReadLegendFile(Filename_, 0, t)) return;
    // The class limits and the range always come from the file; a legend
    // gives colours and options, and its labels only for the same limits.
    bool same = false;
    skipStep([&] { same = sameLimits(s, t); });
    if (!t.FileName().trimmed().isEmpty()) s.setFileName(t.FileName());
    s.setClassificationType(t.ClassificationType());
    s.setClassificationFlipped(t.ClassificationFlipped());
    s.setColorScheme(t.ColorScheme());
    s.setColorSchemeFlipped(t.ColorSchemeFlipped());
    for (int32_t i = 1; i <= s.NrOfClasses(); ++i) {
        s.setColor(i, t.Color(i));
        s.setColorFixed(i, t.ColorFixed(i));
    }
    s.setValueFormat(t.ValueFormat());
    s.Reclassify();
    if (same)
        for (int32_t i = 1; i <= s.NrOfClasses(); ++i) s.setLabel(i, t.Label(i));
}

void CD2GridData::loadArrows()
{
    // Arrow files share the data file's name up to its first "_" and end in
    // "U" and "V" there: case_h.inc has case_U.inc and case_V.inc.
    const QFileInfo info(tools::toSlashes(Filename_));
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QChar('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    const qsizetype cut = stem.indexOf(QChar('_'));
    if (cut < 0) {
        Arrows_.reset();
        return;
    }
    const QString folder = info.path();
    const QString prefix = stem.left(cut + 1);
    const QString u = tools::resolvePath(prefix + QStringLiteral("U.") + extension, folder);
    const QString v = tools::resolvePath(prefix + QStringLiteral("V.") + extension, folder);
    const bool uText = IsAsciiFile(u, 2048), vText = IsAsciiFile(v, 2048);
    if (!uText || !vText) {
        Arrows_.reset();
        return;
    }
    if (!Arrows_) Arrows_ = std::make_shared<CSpriteArrows>();
    Arrows_->SetGrid(Parent_);
    if (!Arrows_->LoadData(u, 4, v, 5)) {
        forms::MsgBox(QStringLiteral("Failed to load U & V"));
        Arrows_.reset();
    }
}

} // namespace ovngrid
