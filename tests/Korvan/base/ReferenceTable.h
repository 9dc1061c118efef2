#pragma once

// Reference values computed outside the tests (the scripts beside the data
// files under tests/data/distributions). A table holds one case a line with
// blank-separated fields, the first naming the kind of case; lines starting
// with '#' are comments. Inputs are written so that they read back as the
// exact doubles the reference was computed from.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

struct ReferenceRow {
    std::string line;
    std::vector<std::string> fields;

    const std::string& Kind() const { return fields[0]; }
    double Num(size_t i) const { return std::strtod(fields.at(i).c_str(), nullptr); }
};

// The rows of `file` whose kind is `kind` (every row when kind is null).
inline std::vector<ReferenceRow> ReadReferenceRows(const std::string& file, const char* kind = nullptr)
{
    std::vector<ReferenceRow> rows;
    std::ifstream in(TestDataDir() / "distributions" / file);
    EXPECT_TRUE(in.good()) << "cannot read " << file;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        ReferenceRow row{line, {}};
        std::istringstream fields(line);
        for (std::string field; fields >> field;)
            row.fields.push_back(field);
        if (!kind || row.Kind() == kind)
            rows.push_back(std::move(row));
    }
    EXPECT_FALSE(rows.empty()) << "no " << (kind ? kind : "") << " rows in " << file;
    return rows;
}

// |got - ref| <= tolerance |ref|; a reference of 0 (below the double range)
// wants a result below 1e-300.
inline ::testing::AssertionResult RelativelyClose(double got, double ref, double tolerance)
{
    const double error = ref == 0.0 ? (std::fabs(got) < 1e-300 ? 0.0 : 1.0) : std::fabs(got - ref) / std::fabs(ref);
    if (error <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::setprecision(17) << "got " << got << ", reference " << ref
                                         << ", relative error " << std::setprecision(3) << error << " > "
                                         << tolerance;
}
