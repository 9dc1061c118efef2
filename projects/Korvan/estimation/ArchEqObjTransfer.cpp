// The option record of ARCH estimation.
#include "ArchEqObjTransfer.h"

#include <cmath>

#include "Equation.h"
#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "TextFormatting.h"
#include "krvcommon.h"

namespace {

// The optimiser record of the maximum-likelihood estimators: analytic and
// numeric derivatives offered, step choices shown.
constexpr int kOptimizerFlags = 0x61;
constexpr int kBfgs = 0;

// Covariance methods by code: option word and display name.
constexpr int kOrdinary = 0;
constexpr int kHuberWhite = 1;
constexpr int kBollerslevWooldridge = 7;
const char* const kCovarianceWords[] = {"ordinary", "white",  "glm",        "hac",    "hc",     "hcuser",
                                        "cr",       "bollerslev", "other2", "other3", "other4", "other5"};
const char* const kCovarianceNames[] = {"Ordinary", "Huber-White", "GLM",    "HAC",    "HC",     "HC user-specified",
                                        "Cluster",  "Bollerslev-Wooldridge", "Other2", "Other3", "Other4", "Other5"};

// Information matrices: outer product of gradients, observed and expected
// Hessian.
constexpr int kOpg = 0;
constexpr int kObservedHessian = 1;
constexpr int kExpectedHessian = 2;

} // namespace

ArchEqObjTransfer::ArchEqObjTransfer(const Equation& equation)
    : m_optimizer(equation.Options(), kBfgs, kOptimizerFlags, equation.version),
      m_covariance(equation.Options(), kOrdinary, kOpg, 0)
{
    optimizer = &m_optimizer;
    covariance = &m_covariance;
    m_covariance.SetMethodTables(kCovarianceWords, kCovarianceNames, kCovarianceNames);
    // Bollerslev-Wooldridge standard errors assume normal errors.
    if (equation.method == kEqMethodArchT || equation.method == kEqMethodArchGed)
        m_covariance.SetOfferedMethods({kOrdinary, kHuberWhite});
    else
        m_covariance.SetOfferedMethods({kOrdinary, kBollerslevWooldridge, kHuberWhite});
    m_covariance.SetOfferedInfoMatrices({kOpg, kObservedHessian, kExpectedHessian});
    ReadOptions(equation.Options());
}

void ArchEqObjTransfer::OfferInformationMatrices()
{
    if (m_covariance.method == kBollerslevWooldridge) {
        m_covariance.SetOfferedInfoMatrices({kExpectedHessian});
        m_covariance.SelectInfoMatrix(kExpectedHessian);
    } else if (m_covariance.method == kHuberWhite) {
        m_covariance.SetOfferedInfoMatrices({kObservedHessian});
        m_covariance.SelectInfoMatrix(kObservedHessian);
    } else {
        m_covariance.SetOfferedInfoMatrices({kOpg, kObservedHessian, kExpectedHessian});
    }
}

void ArchEqObjTransfer::ReadOptions(const vstring* options)
{
    if (!options)
        return;
    KorvanOptiEstTransfer::ReadOptions(options);
    if (m_optimizer.method != OptiTransfer::kLegacyMethod) {
        // The covariance method fixes the information matrix for the robust
        // choices; the others leave it to "covinfo".
        OfferInformationMatrices();
        m_covariance.ReadOptions(options);
        OfferInformationMatrices();
    }
    const vstring weight(OptionValue("backcast", options));
    const double x = weight.IsEmpty() ? dNA : weight.number();
    if (!ISNA(x))
        backcastTenths = static_cast<int>(10.0 - 10.0 * x);
    if (HasOptionWord("z", options))
        backcasting = 0;
}

int ArchEqObjTransfer::WriteOptions(vstring* options, int index, bool upper)
{
    if (!options)
        return index;
    index = KorvanOptiEstTransfer::WriteOptions(options, index, upper);
    if (ErrorCode())
        return index;
    if (backcastTenths != kDefaultBackcastTenths) {
        vstring word(upper ? "BACKCAST=" : "backcast=");
        word.cat(FormatNumberText(BackcastWeight(), "g.12"));
        index = AppendOptionWord(options, index, word);
    }
    if (!backcasting)
        index = AppendOptionWord(options, index, vstring(upper ? "Z" : "z"));
    return index;
}

vstring& ArchEqObjTransfer::Describe() { return m_optimizer.Describe(); }
