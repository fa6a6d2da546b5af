#pragma once
// The grid library's own contracts, in the form of the map interface
// library's (map/contracts/Contracts.h): public members with the contract's
// names forward to protected virtual slots <Contract>_<Member> in slot order,
// which an implementing class overrides.
//
// ICellSeries: the values of one cell over time, from whatever data set a
// grid layer holds. ID2GridDimension: the dimensions of a data set's grid.
// Series arrays have the lower bound 0 with element 0 unused; n results
// stand in elements 1 to n. A history that is not an array is an array
// that was never dimensioned.
//
// The documents give no identifiers for these two contracts; the ones below
// are the library's own.
#include "com/Object.h"
#include "map/grid/GridRecords.h"
#include "vb/Array.h"

#include <cstdint>
#include <vector>

namespace ovngrid {

class ICellSeries : public virtual com::Object {
public:
    static constexpr com::Guid IID = com::guid("{3F968A29-1E20-4F42-BDB3-C9535C0E30F8}");
    static constexpr com::Guid IID_v0 = com::guid("{BCD80D31-C806-48C8-8F98-6CE312BC12AF}");
    static constexpr com::Guid CLSID = com::guid("{D56CF8E0-069F-41B7-A592-E85620FB1043}");
    static std::vector<com::Guid> ids() { return {IID_v0, IID}; }

    // The cell's values at the time steps StartTimeStep, StartTimeStep +
    // WithStep, ... up to EndTimeStep (0 for an omitted argument).
    bool GetCellTimeSeriesValues(int32_t Col, int32_t Row, vb::Array<double>& Values, int32_t StartTimeStep = 0,
                                 int32_t EndTimeStep = 0, int32_t WithStep = 0)
    {
        return ICellSeries_GetCellTimeSeriesValues(Col, Row, Values, StartTimeStep, EndTimeStep, WithStep);
    }
    // The date and time of the data set's current time step, as a date serial.
    bool GetCellTimeSeriesCurrentDate(int32_t Col, int32_t Row, double& Value)
    {
        return ICellSeries_GetCellTimeSeriesCurrentDate(Col, Row, Value);
    }
    // The cell's value at the data set's current time step.
    bool GetCellTimeSeriesCurrentValue(int32_t Col, int32_t Row, double& Value)
    {
        return ICellSeries_GetCellTimeSeriesCurrentValue(Col, Row, Value);
    }
    // The date serials of the time steps (the cell is not looked at).
    bool GetCellTimeSeriesDates(int32_t Col, int32_t Row, vb::Array<double>& Values, int32_t StartTimeStep = 0,
                                int32_t EndTimeStep = 0, int32_t WithStep = 0)
    {
        return ICellSeries_GetCellTimeSeriesDates(Col, Row, Values, StartTimeStep, EndTimeStep, WithStep);
    }
    // The whole series of the cell with the running index CellIndex.
    bool GetDataHistory(int32_t iSeries, int32_t CellIndex, vb::Array<double>& HistoryData)
    {
        return ICellSeries_GetDataHistory(iSeries, CellIndex, HistoryData);
    }

protected:
    virtual bool ICellSeries_GetCellTimeSeriesValues(int32_t Col, int32_t Row, vb::Array<double>& Values,
                                                     int32_t StartTimeStep, int32_t EndTimeStep, int32_t WithStep) = 0;
    virtual bool ICellSeries_GetCellTimeSeriesCurrentDate(int32_t Col, int32_t Row, double& Value) = 0;
    virtual bool ICellSeries_GetCellTimeSeriesCurrentValue(int32_t Col, int32_t Row, double& Value) = 0;
    virtual bool ICellSeries_GetCellTimeSeriesDates(int32_t Col, int32_t Row, vb::Array<double>& Values,
                                                    int32_t StartTimeStep, int32_t EndTimeStep, int32_t WithStep) = 0;
    virtual bool ICellSeries_GetDataHistory(int32_t iSeries, int32_t CellIndex, vb::Array<double>& HistoryData) = 0;
};

class ID2GridDimension : public virtual com::Object {
public:
    static constexpr com::Guid IID = com::guid("{55D6118B-04EA-4DF5-9F7D-8014034A5E75}");
    static constexpr com::Guid CLSID = com::guid("{0A4287AD-2ABF-4F01-82B2-289C17755C96}");
    static std::vector<com::Guid> ids() { return {IID}; }

    int32_t Cols() { return ID2GridDimension_Cols(); }
    int32_t Rows() { return ID2GridDimension_Rows(); }
    dgCornerPosition CornerPosition() { return ID2GridDimension_CornerPosition(); }
    double X0() { return ID2GridDimension_X0(); }
    double y0() { return ID2GridDimension_y0(); }
    double ColWidth() { return ID2GridDimension_ColWidth(); }
    double RowWidth() { return ID2GridDimension_RowWidth(); }

protected:
    virtual int32_t ID2GridDimension_Cols() = 0;
    virtual int32_t ID2GridDimension_Rows() = 0;
    virtual dgCornerPosition ID2GridDimension_CornerPosition() = 0;
    virtual double ID2GridDimension_X0() = 0;
    virtual double ID2GridDimension_y0() = 0;
    virtual double ID2GridDimension_ColWidth() = 0;
    virtual double ID2GridDimension_RowWidth() = 0;
};

// The two contract classes themselves, as the library's type information
// has them: objects that implement nothing. Every ICellSeries member answers
// false and leaves its out arguments as they were; every ID2GridDimension
// property answers 0 (the corner dgCPLeftTop). Clients cannot create them.
class ICellSeriesNull : public ICellSeries {
public:
    std::vector<com::Guid> interfaceIds() const override { return ICellSeries::ids(); }

protected:
    bool ICellSeries_GetCellTimeSeriesValues(int32_t, int32_t, vb::Array<double>&, int32_t, int32_t, int32_t) override
    {
        return false;
    }
    bool ICellSeries_GetCellTimeSeriesCurrentDate(int32_t, int32_t, double&) override { return false; }
    bool ICellSeries_GetCellTimeSeriesCurrentValue(int32_t, int32_t, double&) override { return false; }
    bool ICellSeries_GetCellTimeSeriesDates(int32_t, int32_t, vb::Array<double>&, int32_t, int32_t, int32_t) override
    {
        return false;
    }
    bool ICellSeries_GetDataHistory(int32_t, int32_t, vb::Array<double>&) override { return false; }
};

class ID2GridDimensionNull : public ID2GridDimension {
public:
    std::vector<com::Guid> interfaceIds() const override { return ID2GridDimension::ids(); }

protected:
    int32_t ID2GridDimension_Cols() override { return 0; }
    int32_t ID2GridDimension_Rows() override { return 0; }
    dgCornerPosition ID2GridDimension_CornerPosition() override { return dgCPLeftTop; }
    double ID2GridDimension_X0() override { return 0; }
    double ID2GridDimension_y0() override { return 0; }
    double ID2GridDimension_ColWidth() override { return 0; }
    double ID2GridDimension_RowWidth() override { return 0; }
};

} // namespace ovngrid
