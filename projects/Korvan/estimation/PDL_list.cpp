// Polynomial distributed lags: reading the terms, building the constructed
// regressors, and recovering the lag weights after estimation.
#include "PDL_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "CoefVector.h"
#include "CurrentWorkfile.h"
#include "EqHandler.h"
#include "Equation.h"
#include "ErrorState.h"
#include "IntToStr.h"
#include "ObjectTypes.h"
#include "Series.h"
#include "SeriesList.h"
#include "SymMatrix.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

// Terms are added in steps of this many slots.
constexpr int kTermGrowth = 10;
// Room of the term series list.
constexpr int kTermSeriesCapacity = 30;

double IntegerPower(double base, int power)
{
    double result = 1.0;
    for (int i = 0; i < power; ++i)
        result *= base;
    return result;
}

// The term's series at observation obs - lag, read at the member's own
// element index; NA outside the page.
double TermValue(const series_list& list, int term, int obs, int lag)
{
    const auto* column = dynamic_cast<const ValueColumn*>(list.GetMember(term));
    if (!column)
        return kNaValue;
    return column->ValueAt(obs + list.MemberElementIndex(term) - lag);
}

} // namespace

double PdlTerm::Basis(int power, int lag) const
{
    const int c0 = NearEnd() ? 0 : lags / 2;
    const int s = NearEnd() ? 1 : 0;
    const double m = NearEnd() ? lag + 1 : lag - c0;
    const double value = IntegerPower(m, power);
    if (!FarEnd())
        return value;
    // G is the lag argument one past the last lag: the far-end basis is
    // zero there.
    const double g = s + lags - c0 + 1;
    return value - IntegerPower(g, power) * IntegerPower(m, degree) / IntegerPower(g, degree);
}

PDL_list::PDL_list(int capacity) : m_capacity(capacity > 0 ? capacity : kTermGrowth)
{
    m_series = new series_list(kTermSeriesCapacity);
    m_terms.reserve(static_cast<size_t>(m_capacity));
}

PDL_list::~PDL_list() { delete m_series; }

vstring& PDL_list::TermSeriesText(int i) const { return m_series->GetMemberText(i); }

void PDL_list::AddTermFromArgs(const vstring& seriesText, const vstring& lagsText, const vstring& degreeText,
                               const vstring& constraintText)
{
    if (ErrorCode())
        return;
    auto read = [](const vstring& text) {
        vstring copy(text);
        copy.itrim();
        if (copy.IsEmpty())
            return 0;
        return copy.evaluateToInt(nullptr);
    };
    const int lags = read(lagsText);
    const int degree = read(degreeText);
    const int constraint = read(constraintText);
    if (ErrorCode())
        return;
    AddTerm(seriesText, lags, degree, constraint);
}

void PDL_list::AddTerm(const vstring& seriesText, int lags, int degree, int constraint)
{
    if (ErrorCode())
        return;
    if (lags <= 0 || degree <= 0 || lags > INT16_MAX || degree > INT16_MAX) {
        SetError(kErrIncompletePdl);
        return;
    }
    if (constraint < 0 || constraint > 3)
        constraint = 0;
    PdlTerm term;
    term.lags = static_cast<int16_t>(lags);
    term.degree = static_cast<int16_t>(degree);
    term.constraint = static_cast<int16_t>(constraint);
    term.freeCount = static_cast<int16_t>(degree + 1 - (term.NearEnd() ? 1 : 0) - (term.FarEnd() ? 1 : 0));
    vstring text(seriesText);
    text.itrim();
    MemberTextOptions options;
    options.allowDuplicates = true;
    options.acceptC = false;
    options.lagRanges = false;
    options.wildcards = false;
    options.expandGroups = false;
    const int before = m_series->Count();
    m_series->AddMemberExpression(text, options);
    if (ErrorCode())
        return;
    if (m_series->Count() != before + 1) {
        SetErrorText(kErrIncompletePdl, "", "");
        return;
    }
    if (static_cast<int>(m_terms.size()) == m_capacity) {
        m_capacity += kTermGrowth;
        m_terms.reserve(static_cast<size_t>(m_capacity));
    }
    m_terms.push_back(term);
    coefficientTotal += term.freeCount;
    lagTotal += term.lags + 1;
}

void PDL_list::MakeRegressors(series_list& data, int group)
{
    if (ErrorCode())
        return;
    workfile* page = CurrentPage();
    if (!page)
        return;
    const int observations = page->ObsCount();
    firstCoefficient = data.Count() - 1;
    coefficientTotal = 0;
    lagTotal = 0;
    for (int t = 0; t < TermCount() && !ErrorCode(); ++t) {
        const PdlTerm& term = m_terms[static_cast<size_t>(t)];
        lagTotal += term.lags + 1;
        // The observations at which the series is valid at every lag.
        std::vector<unsigned char> valid(static_cast<size_t>(observations), 1);
        for (int obs = 0; obs < observations; ++obs) {
            for (int lag = 0; lag <= term.lags; ++lag) {
                if (ISNA(TermValue(*m_series, t, obs, lag))) {
                    valid[static_cast<size_t>(obs)] = 0;
                    break;
                }
            }
        }
        for (int power = term.FirstPower(); power <= term.LastPower() && !ErrorCode(); ++power) {
            ++coefficientTotal;
            vstring name("PDL");
            name += IntToStr(group);
            name += IntToStr(coefficientTotal);
            const int before = data.Count();
            data.AddSeriesByName(name, false);
            if (ErrorCode())
                return;
            const int index = data.Count() > before ? data.Count() - 1 : data.FindMemberText(name);
            auto* regressor = dynamic_cast<series*>(data.GetMember(index));
            if (!regressor) {
                SetError(kErrInternal);
                return;
            }
            double* values = regressor->Data();
            const int length = std::min(observations, regressor->ObservationCount());
            for (int obs = 0; obs < length; ++obs) {
                if (!valid[static_cast<size_t>(obs)])
                    continue;
                double sum = 0.0;
                for (int lag = 0; lag <= term.lags; ++lag)
                    sum += term.Basis(power, lag) * TermValue(*m_series, t, obs, lag);
                values[obs] = sum;
            }
            regressor->Touch();
        }
    }
}

double PDL_list::LagWeightStdError(const std::vector<double>& u, int first, const TriangularMatrix& covariance)
{
    double form = 0.0;
    const int n = static_cast<int>(u.size());
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            const double* v = covariance.PackedElement(first + a, first + b);
            if (!v)
                return 0.0;
            form += u[static_cast<size_t>(a)] * u[static_cast<size_t>(b)] * *v;
        }
    }
    return form > 0.0 ? std::sqrt(form) : 0.0;
}

void PDL_list::LagDistribution(EqHandler& driver)
{
    if (ErrorCode() || !driver.equation)
        return;
    workfile* page = CurrentPage();
    if (!page)
        return;
    vstring name(driver.equation->GetCoefVectorName());
    auto* vector = dynamic_cast<coefficient*>(page->FindObject(name.optr(), kTypeCoef, false));
    if (!vector) {
        SetErrorText(kListErrUndefined, name, "");
        return;
    }
    const int room = vector->GetElementCount();
    double* coefficients = vector->Values();
    lagDistribution.assign(1, kNaValue);
    lagWeights.clear();
    int first = firstCoefficient;
    for (int t = 0; t < TermCount(); ++t) {
        const PdlTerm& term = m_terms[static_cast<size_t>(t)];
        const int powers = term.freeCount;
        std::vector<double> sumBasis(static_cast<size_t>(powers), 0.0);
        double sum = 0.0;
        for (int lag = 0; lag <= term.lags; ++lag) {
            std::vector<double> u(static_cast<size_t>(powers));
            double weight = 0.0;
            for (int k = 0; k < powers; ++k) {
                const double basis = term.Basis(term.FirstPower() + k, lag);
                u[static_cast<size_t>(k)] = basis;
                sumBasis[static_cast<size_t>(k)] += basis;
                weight += basis * (first + k < room ? coefficients[first + k] : kNaValue);
            }
            lagWeights.push_back(weight);
            sum += weight;
            lagDistribution.push_back(driver.coefCovariance ? LagWeightStdError(u, first, *driver.coefCovariance)
                                                            : kNaValue);
        }
        lagDistribution.push_back(sum);
        lagDistribution.push_back(driver.coefCovariance ? LagWeightStdError(sumBasis, first, *driver.coefCovariance)
                                                        : kNaValue);
        first += powers;
    }
    // The weights follow the estimated coefficients in the vector, which
    // the set-up sized for them.
    for (size_t i = 0; i < lagWeights.size(); ++i) {
        const int at = driver.coefCount + static_cast<int>(i);
        if (at < room)
            coefficients[at] = lagWeights[i];
    }
    vector->Touch();
}
