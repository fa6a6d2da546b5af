// The class image read a row at a time gives the classes one value at a
// time gives: limits ascending, descending and out of order, special
// values, values on the limits and beyond them, more classes than a byte.
#include "map/objects/DataProperties.h"

#include "map/classify/VariantArrays.h"
#include "map/contracts/Enums.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void rowsLimits(CDataProperties& p, const std::vector<double>& limits)
{
    const int n = int(limits.size()) - 1;
    p.setClassificationType(mplCfUserDefined);
    p.setNrOfClasses(n);
    vb::Array<double> L(0, n);
    for (int i = 0; i <= n; ++i) L(i) = limits[size_t(i)];
    p.setLimits(ovnclsfy::toVariant(L));
    p.setMinValue(std::min(limits.front(), limits.back()));
    p.setMaxValue(std::max(limits.front(), limits.back()));
}

} // namespace

TEST(DataPropertiesRows, SameClassesAsOneValueAtATime)
{
    const std::vector<std::vector<double>> cases = {
        {0, 10, 20, 30, 40, 50, 60},
        {60, 50, 40, 30, 20, 10, 0},
        {0, 10, 5, 30, 25, 50, 60}, // out of order: the walk's answer stands
        {0, 1, 2},
        {0, 0.001, 7, 7.5, 100},
    };
    std::vector<double> values;
    for (double v = -5; v <= 65; v += 0.25) values.push_back(v);
    for (double v : {0.0, 10.0, 20.0, 30.0, 50.0, 60.0, 7.5, 0.001, -999.5, 1e300, -1e300}) values.push_back(v);
    for (const auto& limits : cases) {
        CDataProperties p;
        rowsLimits(p, limits);
        p.ZeroValue()->setEnabled(true);
        p.ZeroValue()->setMin(0);
        p.ZeroValue()->setMax(0);
        QByteArray rows;
        ASSERT_TRUE(p.GetDataClassIndexForImageByRows(
            [&](int32_t, double* out) { std::copy(values.begin(), values.end(), out); }, rows, 1,
            int32_t(values.size()), 1, 1));
        for (size_t i = 0; i < values.size(); ++i) {
            int32_t expected = p.GetDataClassIndex(values[i]);
            // The image codes of the special values.
            if (expected == -1) expected = p.NrOfClasses() + 1;
            if (expected == -2) expected = p.NrOfClasses() + 2;
            if (expected == -3) expected = p.NrOfClasses() + 3;
            EXPECT_EQ(uint8_t(rows[qsizetype(i)]), expected) << limits[1] << " value " << values[i];
        }
    }
}

TEST(DataPropertiesRows, ClassesBeyondAByteShareTheLast)
{
    CDataProperties p;
    std::vector<double> limits;
    for (int i = 0; i <= 300; ++i) limits.push_back(i);
    rowsLimits(p, limits);
    QByteArray bytes;
    const double values[] = {0.5, 254.5, 255.5, 299};
    ASSERT_TRUE(p.GetDataClassIndexForImageWithByteArray([&](int32_t, int32_t c) { return values[c - 1]; }, bytes, 1,
                                                         4, 1, 1));
    EXPECT_EQ(uint8_t(bytes[0]), 1);
    EXPECT_EQ(uint8_t(bytes[1]), 255);
    EXPECT_EQ(uint8_t(bytes[2]), 255);
    EXPECT_EQ(uint8_t(bytes[3]), 255);
}
