#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ErrorState.h"
#include "NumericTestData.h"
#include "PanelGls.h"

namespace {

class PanelGls : public NumericTest {};

using Mat = std::vector<std::vector<double>>;

constexpr int kLength = 4, kCount = 3, kCols = 2;

// An unbalanced panel: segment 1 misses period 2, segment 2 period 0; the
// lists of segment 1 also read its positions out of order.
const std::vector<int> kLists = {0, 1, 2, 3, 3, 0, -1, 1, -1, 1, 2, 3};

IntVector ListVector()
{
    IntVector v(static_cast<int>(kLists.size()));
    for (int i = 0; i < v.Length(); ++i)
        v[i] = kLists[static_cast<size_t>(i)];
    return v;
}

int ListAt(int i, int t) { return kLists[static_cast<size_t>(i * kLength + t)]; }

// Segment i of a stacked column read in period order, missing as 0.
std::vector<double> Periods(const DblVector& stacked, int i)
{
    std::vector<double> v(kLength, 0.0);
    for (int t = 0; t < kLength; ++t)
        if (ListAt(i, t) >= 0)
            v[static_cast<size_t>(t)] = stacked[i * kLength + ListAt(i, t)];
    return v;
}

DblVector Column(const DblMatrix& m, int j)
{
    DblVector v(m.Rows());
    for (int i = 0; i < m.Rows(); ++i)
        v[i] = m(i, j);
    return v;
}

// The full Ω of one segment for structures 4 and 5 (distances through the
// segment's list, or plain with segment -1).
Mat Omega(const PanelStructureOptions& o, int segment)
{
    Mat w(kLength, std::vector<double>(kLength, 0.0));
    for (int t = 0; t < kLength; ++t)
        for (int s = 0; s < kLength; ++s) {
            if (o.structure == 4) {
                w[t][s] = (t == s ? o.parameters[0] : 0.0) + o.parameters[1];
            } else {
                const int a = segment < 0 ? t : ListAt(segment, t), b = segment < 0 ? s : ListAt(segment, s);
                const int d = std::abs(a - b);
                if (a >= 0 && b >= 0 && d < o.parameters.Length())
                    w[t][s] = o.parameters[d];
            }
        }
    return w;
}

std::vector<double> Times(const Mat& a, const std::vector<double>& x)
{
    std::vector<double> y(a.size(), 0.0);
    for (size_t t = 0; t < a.size(); ++t)
        for (size_t s = 0; s < x.size(); ++s)
            y[t] += a[t][s] * x[s];
    return y;
}

// The moment sum_i X_i' z_i computed densely from the z_i the caller forms.
struct Reference {
    const DblMatrix& x;
    std::vector<double> Moment(const std::vector<std::vector<double>>& z) const
    {
        std::vector<double> out(kCols, 0.0);
        for (int i = 0; i < kCount; ++i)
            for (int j = 0; j < kCols; ++j) {
                const std::vector<double> xi = Periods(Column(x, j), i);
                for (int t = 0; t < kLength; ++t)
                    out[static_cast<size_t>(j)] += xi[static_cast<size_t>(t)] * z[static_cast<size_t>(i)][static_cast<size_t>(t)];
            }
        return out;
    }
};

// Regressors and a dependent variable drawn from the test seed.
struct RandomPanel {
    RandomPanel()
    {
        std::mt19937 rng(TestSeed());
        x = RandomMatrix(rng, kLength * kCount, kCols);
        y = Column(RandomMatrix(rng, kLength * kCount, 1), 0);
    }
    DblMatrix x;
    DblVector y;
};

TEST_F(PanelGls, CrossMomentAgainstDenseForEveryWeighting)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const RandomPanel panel;
    const DblMatrix& xm = panel.x;
    const DblVector& yv = panel.y;
    DblVector wv(kLength * kCount);
    for (int r = 0; r < wv.Length(); ++r)
        wv[r] = 0.5 + 0.1 * r;
    const DblSegmentGrid grid(xm, kLength, kCount, -1);
    const DblSegments y(yv, kLength, kCount, -1), weights(wv, kLength, kCount, -1);
    const IntVector listVector = ListVector();
    const IntSegments lists(listVector, kLength, kCount, -1);
    PackedSym cross(kCount);
    for (int j = 0; j < kCount; ++j)
        for (int k = j; k < kCount; ++k)
            cross(k, j) = 1.0 + j + 0.5 * k;

    struct Case {
        int kind, structure;
        bool transpose;
    };
    for (const Case c : {Case{0, 4, false}, Case{2, 5, false}, Case{3, 4, false}, Case{4, 5, false},
                         Case{6, 4, false}, Case{7, 5, false}, Case{7, 4, true}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " structure " + std::to_string(c.structure));
        PanelStructureOptions o;
        o.weightKind = c.kind;
        o.structure = c.structure;
        o.parameters = DblVector(2);
        o.parameters[0] = 2.0;
        o.parameters[1] = 0.5;
        o.weights = DblVector(kCount);
        for (int i = 0; i < kCount; ++i)
            o.weights[i] = 1.0 + i;
        o.crossWeights = cross;
        o.s0 = 0.7;
        o.s1 = -1.3;
        o.weightPower = 0.5;

        // w_i y_i and the weights in period order.
        std::vector<std::vector<double>> wy(kCount), w(kCount), z(kCount);
        for (int i = 0; i < kCount; ++i) {
            w[i] = Periods(wv, i);
            for (double& v : w[i])
                v = std::sqrt(v);
            for (int t = 0; t < kLength; ++t)
                if (ListAt(i, t) < 0)
                    w[i][static_cast<size_t>(t)] = 0.0;
            wy[i] = Periods(yv, i);
            for (int t = 0; t < kLength; ++t)
                wy[i][static_cast<size_t>(t)] *= w[i][static_cast<size_t>(t)];
        }
        std::vector<double> profile(kLength, 0.0);
        for (int i = 0; i < kCount; ++i)
            for (int t = 0; t < kLength; ++t)
                profile[static_cast<size_t>(t)] += wy[i][static_cast<size_t>(t)];
        const std::vector<double> q = Times(Omega(o, -1), profile);
        for (int i = 0; i < kCount; ++i) {
            std::vector<double> inner;
            if (c.kind == 0 || c.kind == 2) {
                inner = Times(Omega(o, i), wy[i]);
                for (double& v : inner)
                    v *= c.kind == 2 ? o.weights[i] : 1.0;
            } else if (c.kind == 3) {
                inner = q;
            } else if (c.kind == 4) {
                inner = Times(Omega(o, i), wy[i]);
                for (int t = 0; t < kLength; ++t)
                    inner[static_cast<size_t>(t)] = o.s0 * inner[static_cast<size_t>(t)] + o.s1 * q[static_cast<size_t>(t)];
            } else {
                std::vector<double> mix(kLength, 0.0);
                for (int k = 0; k < kCount; ++k) {
                    if (c.kind == 7 && (c.transpose ? k < i : k > i))
                        continue;
                    for (int t = 0; t < kLength; ++t)
                        mix[static_cast<size_t>(t)] += cross(i, k) * wy[k][static_cast<size_t>(t)];
                }
                inner = Times(Omega(o, i), mix);
            }
            for (int t = 0; t < kLength; ++t)
                inner[static_cast<size_t>(t)] *= w[i][static_cast<size_t>(t)];
            z[i] = inner;
        }
        const std::vector<double> expected = Reference{xm}.Moment(z);

        DblVector out(kCols);
        out[0] = 1.0;
        out[1] = -1.0;
        PanelCrossMoment(out, grid, &lists, y, &lists, &weights, &lists, o, 2.0, 3.0, c.transpose);
        ASSERT_EQ(ErrorCode(), 0);
        EXPECT_NEAR(out[0], 3.0 + 2.0 * expected[0], 1e-10);
        EXPECT_NEAR(out[1], -3.0 + 2.0 * expected[1], 1e-10);
    }
}

// Solves the r x r system a x = b by Gaussian elimination (r small).
std::vector<double> Solve(Mat a, std::vector<double> b)
{
    const size_t n = b.size();
    for (size_t p = 0; p < n; ++p)
        for (size_t i = p + 1; i < n; ++i) {
            const double f = a[i][p] / a[p][p];
            for (size_t j = p; j < n; ++j)
                a[i][j] -= f * a[p][j];
            b[i] -= f * b[p];
        }
    for (size_t i = n; i-- > 0;) {
        for (size_t j = i + 1; j < n; ++j)
            b[i] -= a[i][j] * b[j];
        b[i] /= a[i][i];
    }
    return b;
}

TEST_F(PanelGls, GlsStepOnAnUnbalancedPanelMatchesTheDenseComputation)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const RandomPanel panel;
    const DblMatrix& xm = panel.x;
    const DblVector& yv = panel.y;
    const DblSegmentGrid grid(xm, kLength, kCount, -1);
    const DblSegments y(yv, kLength, kCount, -1);
    const IntVector listVector = ListVector();
    const IntSegments lists(listVector, kLength, kCount, -1);
    PanelStructureOptions o;
    o.structure = 4;
    o.parameters = DblVector(2);
    o.parameters[0] = 2.0;
    o.parameters[1] = 0.5;
    DblVector b0(kCols);
    b0[0] = 0.3;
    b0[1] = -0.2;

    // Dense S = sum X_i' Ω X_i and v = sum X_i' Ω (y_i - X_i b0).
    const Mat omega = Omega(o, -1);
    Mat s(kCols, std::vector<double>(kCols, 0.0));
    std::vector<double> v(kCols, 0.0);
    for (int i = 0; i < kCount; ++i) {
        std::vector<double> e = Periods(yv, i);
        std::vector<std::vector<double>> xi(kCols);
        for (int j = 0; j < kCols; ++j) {
            xi[static_cast<size_t>(j)] = Periods(Column(xm, j), i);
            for (int t = 0; t < kLength; ++t)
                e[static_cast<size_t>(t)] -= b0[j] * xi[static_cast<size_t>(j)][static_cast<size_t>(t)];
        }
        const std::vector<double> oe = Times(omega, e);
        for (int j = 0; j < kCols; ++j) {
            const std::vector<double> ox = Times(omega, xi[static_cast<size_t>(j)]);
            for (int t = 0; t < kLength; ++t) {
                v[static_cast<size_t>(j)] += xi[static_cast<size_t>(j)][static_cast<size_t>(t)] * oe[static_cast<size_t>(t)];
                for (int l = 0; l < kCols; ++l)
                    s[static_cast<size_t>(l)][static_cast<size_t>(j)] +=
                        xi[static_cast<size_t>(l)][static_cast<size_t>(t)] * ox[static_cast<size_t>(t)];
            }
        }
    }

    for (const Mat& rows : {Mat{{1, 0}, {0, 1}}, Mat{{1, 1}}}) {
        const int r = static_cast<int>(rows.size());
        SCOPED_TRACE("restrictions " + std::to_string(r));
        DblMatrix rm(r, kCols);
        for (int a = 0; a < r; ++a)
            for (int j = 0; j < kCols; ++j)
                rm(a, j) = rows[static_cast<size_t>(a)][static_cast<size_t>(j)];
        Mat q(r, std::vector<double>(r, 0.0));
        std::vector<double> rv(r, 0.0);
        for (int a = 0; a < r; ++a)
            for (int c = 0; c < r; ++c)
                for (int j = 0; j < kCols; ++j) {
                    if (c == 0)
                        rv[static_cast<size_t>(a)] += rm(a, j) * v[static_cast<size_t>(j)];
                    for (int l = 0; l < kCols; ++l)
                        q[static_cast<size_t>(a)][static_cast<size_t>(c)] += rm(a, j) * s[static_cast<size_t>(j)][static_cast<size_t>(l)] * rm(c, l);
                }
        const std::vector<double> theta = Solve(q, rv);

        DblVector b, thetaOut;
        PackedSym covariance, rsr;
        ASSERT_TRUE(PanelGlsStep(b, y, &lists, grid, &lists, rm, b0, o, &covariance, &thetaOut, nullptr, &rsr));
        for (int a = 0; a < r; ++a) {
            EXPECT_NEAR(thetaOut[a], theta[static_cast<size_t>(a)], 1e-10);
            for (int c = 0; c <= a; ++c)
                EXPECT_NEAR(rsr(a, c), q[static_cast<size_t>(a)][static_cast<size_t>(c)], 1e-10);
        }
        for (int j = 0; j < kCols; ++j) {
            double expected = b0[j];
            for (int a = 0; a < r; ++a)
                expected += rm(a, j) * theta[static_cast<size_t>(a)];
            EXPECT_NEAR(b[j], expected, 1e-10) << j;
            // R'Q^-1 R column by column.
            std::vector<double> unit(r);
            for (int a = 0; a < r; ++a)
                unit[static_cast<size_t>(a)] = rm(a, j);
            const std::vector<double> qi = Solve(q, unit);
            for (int l = 0; l < kCols; ++l) {
                double c = 0.0;
                for (int a = 0; a < r; ++a)
                    c += rm(a, l) * qi[static_cast<size_t>(a)];
                EXPECT_NEAR(covariance(l, j), c, 1e-10);
            }
        }
    }
}

TEST_F(PanelGls, SingularCrossProductLeavesNA)
{
    DblMatrix xm(kLength * kCount, kCols);
    for (int i = 0; i < xm.Rows(); ++i)
        xm(i, 0) = xm(i, 1) = 1.0 + i;
    DblVector yv(kLength * kCount);
    for (int i = 0; i < yv.Length(); ++i)
        yv[i] = i;
    const DblSegmentGrid grid(xm, kLength, kCount, -1);
    const DblSegments y(yv, kLength, kCount, -1);
    DblMatrix identity(kCols, kCols);
    identity(0, 0) = identity(1, 1) = 1.0;
    identity(0, 1) = identity(1, 0) = 0.0;
    DblVector b0(kCols), b;
    b0[0] = b0[1] = 0.0;
    EXPECT_FALSE(PanelGlsStep(b, y, nullptr, grid, nullptr, identity, b0, PanelStructureOptions{}, nullptr, nullptr,
                              nullptr, nullptr));
    EXPECT_EQ(ErrorCode(), 15);
    EXPECT_TRUE(ISNA(b[0]) && ISNA(b[1]));
}

} // namespace
