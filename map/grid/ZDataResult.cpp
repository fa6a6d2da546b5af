// CZData: one variable of a history or map result file laid onto the
// layer's cells, and the default legend file.
#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"
#include "map/grid/GridUtil.h"
#include "map/grid/HisFile.h"
#include "map/grid/ZData.h"
#include "map/grid/ZDataSupport.h"
#include "map/objects/DataProperties.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/tools/ovnFileMan.h"
#include "map/tools/ovnINI.h"
#include "vb/Strings.h"

namespace ovngrid {

using namespace zdata;

bool CZData::OpenNonGisData(int32_t iVar, int32_t& iTimeStep)
{
    Valid_ = false;
    AsciiLoaded_ = false;
    DataValues_.reset();

    QString drive, folder, title, extension;
    ovnGrid::FileMan().AnalyseFilename(ovnGrid::FileMan().SwitchToBackSlash(DataFile_), drive, folder, title,
                                       extension);
    const QString type = trimUpper(extension);
    if (type != QLatin1String("HIS") && type != QLatin1String("MAP")) return false;

    // The header describes the layer's own file; the values come from the
    // result file.
    TopoInfo_ = std::make_shared<ovninfo::CTopoInfo>();
    CD2Grid& g = layer();
    TopoInfo_->setPath(g.Filename());
    TopoInfo_->GetHeaderInfoExt(g.Filename(), Header_, 0);
    const int32_t cols = g.Cols(), rows = g.Rows();

    // Every refusal below closes the file again and leaves the data set
    // without values. A file that cannot be opened (the reader raises) is
    // one of them.
    HisHandle handle;
    HisAttr attr;
    vb::Array<QString> variables;
    vb::Array<THisLocation> locations;
    try {
        HisOpen(DataFile_, handle);
    } catch (const vb::Error&) {
    }
    if (handle.isOpen()) {
        const auto fits = [&] {
            return int64_t(attr.NrOfLoc) == int64_t(cols) * rows && iVar >= 1 && iVar <= attr.NrOfVar
                   && iTimeStep >= 1 && iTimeStep <= attr.NrOfTimeSteps;
        };
        if (HisReadHeader(DataFile_, type, handle, attr, variables, locations, false) && fits()) {
            ovndata::SingleArray table;
            table.ReDim({{1, attr.NrOfVar}, {1, attr.NrOfLoc}});
            int32_t time = 0;
            bool read = false;
            try {
                read = HisReadStep(handle, time, table, attr.SCU, attr.DataStart, attr.RecordLength, iTimeStep);
            } catch (const vb::Error&) {
            }
            if (read) {
                ovninfo::AreaArray<float> values;
                values.firstCol = values.firstRow = 1;
                values.lastCol = cols;
                values.lastRow = rows;
                values.cells.resize(size_t(cols) * size_t(rows));
                bool seen = false;
                int32_t k = 1;
                for (int32_t r = 1; r <= rows; ++r)
                    for (int32_t c = 1; c <= cols; ++c, ++k) {
                        const float v = table(iVar, k);
                        values.at(c, r) = v;
                        if (double(v) == NoData_) continue;
                        if (!seen) {
                            MinValue_ = MaxValue_ = v;
                            seen = true;
                        } else if (v < MinValue_) {
                            MinValue_ = v;
                        } else if (v > MaxValue_) {
                            MaxValue_ = v;
                        }
                    }
                DataValues_ = ovninfo::AreaData(std::move(values));
            }
        }
        HisClose(handle);
    }

    Valid_ = DataValues_.has_value();
    ClassificationFixed_ = false;
    if (Valid_) {
        CDataProperties& p = *Properties_;
        p.setParameter(vb::Trim(variables(iVar)));
        // The section of this variable in the legend file beside the result
        // file, else in the classification's own settings file.
        const QString section = title + QLatin1Char('.') + extension + QLatin1Char(' ') + p.Parameter();
        const auto present = [&](const QString& file) {
            const QString v = ovnGrid::INI().GetIni(section, QStringLiteral("ClassificationType"),
                                                    QStringLiteral("Not present"), file);
            return trimUpper(v) != QLatin1String("NOT PRESENT");
        };
        if (const auto legend = ExistingFile(SideFile(DataFile_, QStringLiteral(".leg")))) {
            if (present(*legend)) {
                p.RetrieveFrom(*legend, section);
                ClassificationFixed_ = true;
            }
        } else if (const auto own = ExistingFile(p.FileName())) {
            if (present(*own)) {
                p.RetrieveFrom(*own, section);
                ClassificationFixed_ = true;
            }
        }
        if (!ClassificationFixed_) {
            p.setClassificationType(0);
            p.setColorScheme(1);
            p.setNrOfClasses(10);
            p.setValueFormat(QStringLiteral("0.00"));
            p.NoDataValue()->setMax(NoData_);
            p.NoDataValue()->setMin(NoData_);
            p.setMinValue(MinValue_);
            p.setMaxValue(MaxValue_);
            Reclassify();
            ClassificationFixed_ = true;
        }
    }
    AsciiLoaded_ = Valid_;
    if (!Valid_) {
        DataFile_.clear();
        M2BFile_.clear();
    }
    LoadedAsciiFile_ = DataFile_;
    return Valid_;
}

void CZData::SaveDefaults()
{
    ovnGrid::FileMan().AnalyseFilename(ovnGrid::FileMan().SwitchToBackSlash(DataFile_), FileDrive_, FilePath_,
                                       FileTitle_, FileExtension_);
    // The legend file keeps the case of the data file's path: on Linux a
    // lower-cased path names another file.
    Properties_->SaveTo(SideFile(DataFile_, QStringLiteral(".leg")), QStringLiteral("Z-Data"));
}

} // namespace ovngrid
