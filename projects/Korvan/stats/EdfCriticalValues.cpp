#include "EdfCriticalValues.h"

#include <cmath>

#include "ErrorState.h"
#include "krvcommon.h"

namespace {

constexpr double kExponentialFormulas[3][15] = {
    {0.035, 0.074, 0.16, -11.334, 459.098, -5652.1, -5.779, 132.89, -866.58, 0.586, -17.87, 7.417, 0.447, -16.592,
     4.849},
    {0.029, 0.062, 0.12, -11.703, 542.5, -7574.59, -6.3288, 178.1, -1399.49, 0.8071, -25.166, 8.44, 0.7663, -24.359,
     4.539},
    {0.26, 0.51, 0.95, -12.2204, 67.459, -110.3, -6.1327, 20.218, -18.663, 0.9209, -3.353, 0.3, 0.731, -3.009, 0.15},
};

constexpr double kNormalFormulas[3][15] = {
    {0.0275, 0.051, 0.092, -13.953, 775.5, -12542.61, -5.903, 179.546, -1515.29, 0.886, -31.62, 10.897, 1.111,
     -34.242, 12.832},
    {0.0262, 0.048, 0.094, -13.642, 766.31, -12432.74, -6.3328, 214.57, -2022.28, 0.851, -32.006, -3.45, 1.325,
     -38.918, 16.45},
    {0.2, 0.34, 0.6, -13.436, 101.14, -223.73, -8.318, 42.796, -59.938, 0.9177, -4.279, -1.38, 1.2937, -5.709,
     0.0186},
};

// One table of critical values per statistic (W2, U2, A2) at shared levels.
struct CriticalTable {
    int count;
    const double* levels;
    double values[3][8];
};

constexpr double kLevels5[] = {0.25, 0.10, 0.05, 0.025, 0.01};
constexpr double kLevels6[] = {0.25, 0.10, 0.05, 0.025, 0.01, 0.005};
constexpr double kLevels8[] = {0.25, 0.15, 0.10, 0.05, 0.025, 0.01, 0.005, 0.0025};
constexpr double kGammaLevels1[] = {0.10, 0.05, 0.025, 0.01};

constexpr CriticalTable kExtremeTables[2] = {
    {5,
     kLevels5,
     {{0.186, 0.320, 0.431, 0.547, 0.705}, {0.086, 0.123, 0.152, 0.181, 0.220}, {1.060, 1.725, 2.277, 2.854, 3.640}}},
    {5,
     kLevels5,
     {{0.073, 0.102, 0.124, 0.146, 0.175}, {0.070, 0.097, 0.117, 0.138, 0.165}, {0.474, 0.637, 0.757, 0.877, 1.038}}},
};

constexpr CriticalTable kLogisticTables[3] = {
    {6,
     kLevels6,
     {{0.083, 0.119, 0.148, 0.177, 0.218, 0.249},
      {0.083, 0.119, 0.148, 0.177, 0.218, 0.249},
      {0.615, 0.857, 1.046, 1.241, 1.505, 1.710}}},
    {6,
     kLevels6,
     {{0.184, 0.323, 0.438, 0.558, 0.721, 0.847},
      {0.080, 0.116, 0.145, 0.174, 0.214, 0.246},
      {1.043, 1.725, 2.290, 2.880, 3.685, 4.308}}},
    {6,
     kLevels6,
     {{0.060, 0.081, 0.098, 0.114, 0.136, 0.152},
      {0.060, 0.081, 0.098, 0.114, 0.136, 0.152},
      {0.426, 0.563, 0.660, 0.769, 0.906, 1.010}}},
};

constexpr CriticalTable kNormalTables[2] = {
    {8,
     kLevels8,
     {{0.094, 0.117, 0.134, 0.165, 0.197, 0.238, 0.270, 0.302},
      {0.088, 0.110, 0.127, 0.157, 0.187, 0.228, 0.259, 0.291},
      {0.644, 0.782, 0.894, 1.087, 1.285, 1.551, 1.756, 1.964}}},
    {8,
     kLevels8,
     {{0.190, 0.263, 0.327, 0.442, 0.562, 0.725, 0.851, 0.978},
      {0.085, 0.105, 0.122, 0.151, 0.180, 0.221, 0.252, 0.284},
      {1.072, 1.430, 1.743, 2.308, 2.898, 3.702, 4.324, 4.954}}},
};

constexpr int kGammaGridSize = 11;
constexpr double kGammaGrid[kGammaGridSize] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20};

// [pattern - 1][statistic: W2, U2, A2][grid row][level]; the values are
// single-precision numbers. Pattern 1 has four levels, the others six.
constexpr float kGammaCritical[3][3][kGammaGridSize][6] = {
    {{{0.175f, 0.222f, 0.271f, 0.338f}, {0.156f, 0.195f, 0.234f, 0.288f}, {0.149f, 0.185f, 0.222f, 0.271f},
      {0.146f, 0.180f, 0.215f, 0.262f}, {0.144f, 0.177f, 0.211f, 0.257f}, {0.142f, 0.175f, 0.209f, 0.254f},
      {0.140f, 0.173f, 0.205f, 0.250f}, {0.139f, 0.171f, 0.204f, 0.247f}, {0.139f, 0.170f, 0.202f, 0.245f},
      {0.138f, 0.169f, 0.201f, 0.244f}, {0.137f, 0.169f, 0.200f, 0.243f}},
     {{0.129f, 0.159f, 0.189f, 0.230f}, {0.129f, 0.158f, 0.188f, 0.228f}, {0.128f, 0.158f, 0.187f, 0.227f},
      {0.128f, 0.158f, 0.187f, 0.227f}, {0.128f, 0.158f, 0.187f, 0.227f}, {0.128f, 0.157f, 0.187f, 0.227f},
      {0.128f, 0.157f, 0.187f, 0.227f}, {0.128f, 0.157f, 0.187f, 0.227f}, {0.128f, 0.157f, 0.187f, 0.227f},
      {0.128f, 0.157f, 0.187f, 0.227f}, {0.128f, 0.157f, 0.187f, 0.227f}},
     {{1.062f, 1.321f, 1.591f, 1.959f}, {0.989f, 1.213f, 1.441f, 1.751f}, {0.959f, 1.172f, 1.389f, 1.683f},
      {0.944f, 1.151f, 1.362f, 1.648f}, {0.935f, 1.139f, 1.346f, 1.627f}, {0.928f, 1.130f, 1.335f, 1.612f},
      {0.919f, 1.120f, 1.322f, 1.595f}, {0.915f, 1.113f, 1.314f, 1.583f}, {0.911f, 1.110f, 1.310f, 1.578f},
      {0.908f, 1.106f, 1.304f, 1.570f}, {0.905f, 1.101f, 1.298f, 1.562f}}},
    {{{0.103f, 0.150f, 0.186f, 0.223f, 0.273f, 0.311f}, {0.099f, 0.143f, 0.176f, 0.210f, 0.256f, 0.291f},
      {0.097f, 0.140f, 0.172f, 0.205f, 0.250f, 0.283f}, {0.096f, 0.138f, 0.171f, 0.203f, 0.247f, 0.280f},
      {0.096f, 0.138f, 0.169f, 0.202f, 0.245f, 0.278f}, {0.095f, 0.137f, 0.169f, 0.201f, 0.244f, 0.276f},
      {0.095f, 0.136f, 0.168f, 0.200f, 0.242f, 0.275f}, {0.095f, 0.136f, 0.167f, 0.199f, 0.241f, 0.274f},
      {0.095f, 0.136f, 0.167f, 0.199f, 0.241f, 0.273f}, {0.094f, 0.135f, 0.167f, 0.198f, 0.240f, 0.272f},
      {0.094f, 0.135f, 0.166f, 0.198f, 0.240f, 0.272f}},
     {{0.090f, 0.129f, 0.159f, 0.189f, 0.230f, 0.262f}, {0.089f, 0.128f, 0.158f, 0.189f, 0.229f, 0.261f},
      {0.089f, 0.128f, 0.158f, 0.188f, 0.229f, 0.260f}, {0.089f, 0.128f, 0.158f, 0.188f, 0.229f, 0.260f},
      {0.089f, 0.128f, 0.158f, 0.188f, 0.229f, 0.260f}, {0.089f, 0.128f, 0.158f, 0.188f, 0.228f, 0.260f},
      {0.089f, 0.128f, 0.157f, 0.188f, 0.228f, 0.260f}, {0.089f, 0.128f, 0.157f, 0.188f, 0.228f, 0.260f},
      {0.089f, 0.128f, 0.157f, 0.188f, 0.228f, 0.260f}, {0.089f, 0.128f, 0.157f, 0.188f, 0.228f, 0.260f},
      {0.089f, 0.127f, 0.157f, 0.187f, 0.228f, 0.260f}},
     {{0.680f, 0.956f, 1.170f, 1.390f, 1.687f, 1.916f}, {0.661f, 0.926f, 1.130f, 1.338f, 1.619f, 1.836f},
      {0.655f, 0.915f, 1.115f, 1.320f, 1.596f, 1.809f}, {0.651f, 0.909f, 1.108f, 1.310f, 1.584f, 1.795f},
      {0.649f, 0.906f, 1.103f, 1.305f, 1.577f, 1.787f}, {0.648f, 0.904f, 1.101f, 1.301f, 1.572f, 1.781f},
      {0.646f, 0.901f, 1.097f, 1.297f, 1.567f, 1.775f}, {0.645f, 0.899f, 1.095f, 1.294f, 1.563f, 1.771f},
      {0.644f, 0.898f, 1.094f, 1.293f, 1.561f, 1.768f}, {0.644f, 0.897f, 1.092f, 1.291f, 1.559f, 1.766f},
      {0.643f, 0.896f, 1.091f, 1.289f, 1.557f, 1.763f}}},
    {{{0.079f, 0.111f, 0.136f, 0.162f, 0.196f, 0.222f}, {0.076f, 0.107f, 0.131f, 0.155f, 0.187f, 0.211f},
      {0.075f, 0.106f, 0.129f, 0.153f, 0.184f, 0.208f}, {0.075f, 0.105f, 0.128f, 0.152f, 0.183f, 0.207f},
      {0.075f, 0.105f, 0.128f, 0.151f, 0.182f, 0.206f}, {0.075f, 0.105f, 0.128f, 0.151f, 0.181f, 0.205f},
      {0.074f, 0.104f, 0.127f, 0.150f, 0.181f, 0.204f}, {0.074f, 0.104f, 0.127f, 0.150f, 0.180f, 0.204f},
      {0.074f, 0.104f, 0.127f, 0.150f, 0.180f, 0.203f}, {0.074f, 0.104f, 0.127f, 0.149f, 0.180f, 0.203f},
      {0.074f, 0.104f, 0.126f, 0.149f, 0.180f, 0.203f}},
     {{0.071f, 0.098f, 0.119f, 0.141f, 0.169f, 0.190f}, {0.070f, 0.097f, 0.118f, 0.139f, 0.166f, 0.187f},
      {0.070f, 0.097f, 0.118f, 0.138f, 0.165f, 0.186f}, {0.070f, 0.097f, 0.117f, 0.138f, 0.165f, 0.186f},
      {0.069f, 0.097f, 0.117f, 0.138f, 0.165f, 0.185f}, {0.069f, 0.097f, 0.117f, 0.138f, 0.165f, 0.185f},
      {0.069f, 0.096f, 0.117f, 0.137f, 0.164f, 0.185f}, {0.069f, 0.096f, 0.117f, 0.137f, 0.164f, 0.185f},
      {0.069f, 0.096f, 0.117f, 0.137f, 0.164f, 0.185f}, {0.069f, 0.096f, 0.117f, 0.137f, 0.164f, 0.185f},
      {0.069f, 0.096f, 0.117f, 0.137f, 0.164f, 0.185f}},
     {{0.486f, 0.657f, 0.786f, 0.917f, 1.092f, 1.227f}, {0.477f, 0.643f, 0.768f, 0.894f, 1.062f, 1.190f},
      {0.475f, 0.639f, 0.762f, 0.886f, 1.052f, 1.178f}, {0.473f, 0.637f, 0.759f, 0.883f, 1.048f, 1.173f},
      {0.472f, 0.635f, 0.758f, 0.881f, 1.045f, 1.170f}, {0.472f, 0.635f, 0.757f, 0.880f, 1.043f, 1.168f},
      {0.471f, 0.634f, 0.755f, 0.878f, 1.041f, 1.165f}, {0.471f, 0.633f, 0.754f, 0.877f, 1.040f, 1.164f},
      {0.471f, 0.633f, 0.754f, 0.876f, 1.039f, 1.163f}, {0.470f, 0.632f, 0.754f, 0.876f, 1.038f, 1.162f},
      {0.470f, 0.632f, 0.753f, 0.875f, 1.037f, 1.161f}}},
};

// Statistic index 0 (W2), 1 (U2), 2 (A2) of rows 5 to 7; -1 otherwise.
int StatisticIndex(int row) { return row >= kEdfCvm && row <= kEdfAd ? row - kEdfCvm : -1; }

bool TablePValue(EdfResults& out, int row, const CriticalTable& table, int column)
{
    const int stat = StatisticIndex(row);
    if (stat < 0)
        return false;
    CriticalValueRange(out, row, out.at(row, column), table.levels, table.values[stat], table.count);
    return true;
}

} // namespace

const double* ExponentialPValueFormula(int row)
{
    const int stat = StatisticIndex(row);
    return stat < 0 ? nullptr : kExponentialFormulas[stat];
}

const double* NormalPValueFormula(int row)
{
    const int stat = StatisticIndex(row);
    return stat < 0 ? nullptr : kNormalFormulas[stat];
}

double FormulaPValue(const double* formula, double x, int row)
{
    if (ErrorCode() != 0 || ISNA(x))
        return dNA;
    if (x < 1e-5)
        return 1.0;
    if ((row == kEdfCvm || row == kEdfWatson) && x > 1.0)
        return 0.0;
    if (row == kEdfAd && x > 10.0)
        return 0.0;
    if (!formula)
        return dNA;
    int c = 3;
    for (int i = 0; i < 3; ++i)
        if (x < formula[i])
            --c;
    const double* b = formula + 3 + 3 * c;
    const double d = std::exp(b[0] + b[1] * x + b[2] * x * x);
    if (ISNA(d))
        return dNA;
    return c >= 2 ? d : 1.0 - d;
}

void CriticalValueRange(EdfResults& out, int row, double s, const double* levels, const double* values, int count)
{
    double upper = 1.0;
    double lower = 0.0;
    for (int i = 0; i < count; ++i)
        if (s >= values[i])
            upper = levels[i];
    for (int i = 0; i < count; ++i) {
        if (values[i] >= s) {
            lower = levels[i];
            break;
        }
    }
    out.SetRange(row, upper, lower);
}

bool ExtremeTablePValue(EdfResults& out, int row, int pattern)
{
    if (pattern != 2 && pattern != 3)
        return false;
    return TablePValue(out, row, kExtremeTables[pattern - 2], kEdfAdjusted);
}

bool LogisticTablePValue(EdfResults& out, int row, int pattern)
{
    if (pattern < 1 || pattern > 3)
        return false;
    return TablePValue(out, row, kLogisticTables[pattern - 1], kEdfAdjusted);
}

bool NormalTablePValue(EdfResults& out, int row, int pattern)
{
    return TablePValue(out, row, kNormalTables[pattern == 1 ? 0 : 1], kEdfValue);
}

bool GammaTablePValue(EdfResults& out, int row, int pattern, double shape)
{
    const int stat = StatisticIndex(row);
    if (stat < 0 || pattern < 1 || pattern > 3)
        return false;
    if (!(shape >= 1.0)) {
        out.SetRange(row, 1.0, 0.0);
        return true;
    }
    int below = 0;
    while (below < kGammaGridSize && kGammaGrid[below] < shape)
        ++below;
    const int i = below > 0 ? below - 1 : 0;
    const int count = pattern == 1 ? 4 : 6;
    const double* levels = pattern == 1 ? kGammaLevels1 : kLevels6;
    const float* lowRow = kGammaCritical[pattern - 1][stat][i < kGammaGridSize - 1 ? i : kGammaGridSize - 1];
    double values[6];
    if (i < kGammaGridSize - 1) {
        const float* highRow = kGammaCritical[pattern - 1][stat][i + 1];
        const double fraction = (shape - kGammaGrid[i]) / (kGammaGrid[i + 1] - kGammaGrid[i]);
        for (int k = 0; k < count; ++k)
            values[k] = lowRow[k] + fraction * (static_cast<double>(highRow[k]) - lowRow[k]);
    } else {
        for (int k = 0; k < count; ++k)
            values[k] = lowRow[k];
    }
    CriticalValueRange(out, row, out.at(row, kEdfAdjusted), levels, values, count);
    return true;
}
