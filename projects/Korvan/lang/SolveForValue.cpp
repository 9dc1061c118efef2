#include "SolveForValue.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "ErrorState.h"
#include "RPNequation.h"
#include "krvcommon.h"

namespace {

constexpr int kErrNoInterval = 1007;
constexpr int kErrNoSolution = 1031;

constexpr int kMaxExpansions = 500;
constexpr int kMaxRootSteps = 5000;
// How far an end moves, in widths of the interval, and how the move is
// cut down while the function is NA there.
constexpr double kExpansion = 1.6;
constexpr double kExpansionCut = 0.25;
constexpr double kSmallestExpansion = 0.01;
// Halvings of a Newton step before the finder gives up on it.
constexpr int kMaxHalvings = 60;

// Sets `code`, with the message of an error pending until now on a line of
// its own after it.
void FailWith(int code)
{
    vstring suffix;
    if (ErrorCode() != 0) {
        vstring message;
        TakeErrorMessage(message);
        suffix = "\r\n";
        suffix.cat(message);
    }
    SetErrorText(code, vstring(), suffix);
}

} // namespace

// ---- ScalarRootSolver ----

void ScalarRootSolver::Init(ScalarFunction* function)
{
    m_function = function;
    m_analytic = function && function->HasDerivative();
    m_tolerance = 1e-12;
    m_maxIterations = 100;
    m_root = 0.0;
    m_value = 0.0;
    m_iterations = 0;
}

// The slope at x, where the function was evaluated last (value fx).
bool ScalarRootSolver::Slope(double x, double fx, double& slope)
{
    if (m_analytic && m_function->Derivative(slope) && std::isfinite(slope))
        return slope != 0;
    const double h = 8.0 * std::sqrt(DBL_EPSILON) * std::max(1.0, std::fabs(x));
    double fh = 0.0;
    if (!m_function->Evaluate(fh, x + h) && !ISNA(fh))
        slope = (fh - fx) / h;
    else if (!m_function->Evaluate(fh, x - h) && !ISNA(fh))
        slope = (fx - fh) / h;
    else
        return false;
    return std::isfinite(slope) && slope != 0;
}

bool ScalarRootSolver::Solve(double start)
{
    m_iterations = 0;
    if (!m_function)
        return false;
    double x = start;
    double fx = 0.0;
    if (m_function->Evaluate(fx, x) || ISNA(fx))
        return false;
    while (m_iterations < m_maxIterations) {
        ++m_iterations;
        if (fx == 0)
            break;
        double slope = 0.0;
        if (!Slope(x, fx, slope))
            return false;
        const double fullStep = -fx / slope;
        const double within = m_tolerance * std::max(1.0, std::fabs(x));
        double step = fullStep;
        double fnext = fx;
        bool accepted = false;
        for (int i = 0; i < kMaxHalvings; ++i) {
            accepted = !m_function->Evaluate(fnext, x + step) && !ISNA(fnext) && std::fabs(fnext) < std::fabs(fx);
            if (accepted)
                break;
            step *= 0.5;
        }
        if (!accepted) {
            // Converged only when Newton's own step was already within the
            // tolerance (x is then as good as the arithmetic allows); a step
            // cut short by refusals or a growing value is no convergence.
            // The function is left evaluated at x.
            if (std::fabs(fullStep) > within || m_function->Evaluate(fx, x))
                return false;
            break;
        }
        x += step;
        fx = fnext;
        // Only a full Newton step measures the distance to the root.
        if (step == fullStep && std::fabs(step) <= m_tolerance * std::max(1.0, std::fabs(x)))
            break;
        if (m_iterations == m_maxIterations)
            return false;
    }
    m_root = x;
    m_value = fx;
    return true;
}

// ---- LineSearcher ----

double LineSearcher::At(double x, double* cell, int t)
{
    *cell = x;
    return Value(t);
}

// Both interval searches start at [0.9999 v, 1.0001 v] and move one end
// outwards at a time; they differ in the end they choose.
bool LineSearcher::Expand(double& low, double& high, double* cell, int t, bool bySize)
{
    const double v = *cell;
    low = 0.9999 * v;
    high = 1.0001 * v;
    if (low == high)
        high += 1e-4;
    if (low > high)
        std::swap(low, high);
    double fLow = At(low, cell, t);
    double fHigh = At(high, cell, t);
    for (int steps = 0;; ++steps) {
        if (ISNA(fLow) || ISNA(fHigh))
            return false;
        if (fLow * fHigh < 0)
            return true;
        if (steps == kMaxExpansions)
            return false;
        // By size: the end whose value is nearer to 0. Otherwise the end
        // that a monotone function would need moved.
        const bool moveHigh = bySize ? !(std::fabs(fHigh) > std::fabs(fLow))
                                     : (fHigh > fLow && fHigh <= 0) || (fHigh <= fLow && fHigh > 0);
        double& end = moveHigh ? high : low;
        const double direction = moveHigh ? 1.0 : -1.0;
        const double width = high - low;
        double m = kExpansion;
        end += direction * m * width;
        ClearError();
        double f = At(end, cell, t);
        while (ISNA(f)) {
            m *= kExpansionCut;
            if (m <= kSmallestExpansion)
                break;
            end += direction * m * width;
            ClearError();
            f = At(end, cell, t);
        }
        (moveHigh ? fHigh : fLow) = f;
    }
}

bool LineSearcher::FindInterval(double& low, double& high, double* cell, int t)
{
    low = high = dNA;
    if (ErrorCode() != 0)
        return false;
    const double v = *cell;
    if (Expand(low, high, cell, t, false))
        return true;
    *cell = v;
    ClearError();
    return FindIntervalBySize(low, high, cell, t);
}

bool LineSearcher::FindIntervalBySize(double& low, double& high, double* cell, int t)
{
    low = high = dNA;
    if (ErrorCode() != 0)
        return false;
    if (Expand(low, high, cell, t, true))
        return true;
    low = high = *cell = dNA;
    FailWith(kErrNoInterval);
    return false;
}

bool LineSearcher::FindRoot(double low, double high, double* cell, int t, double tolerance)
{
    if (ErrorCode() != 0)
        return false;
    // b is the best point so far, c the point on the other side of the
    // root, a the previous b.
    double a = low;
    double b = high;
    double fa = At(a, cell, t);
    double fb = At(b, cell, t);
    bool converged = false;
    if (!ISNA(fa) && !ISNA(fb) && !(fa * fb > 0)) {
        double c = b;
        double fc = fb;
        double d = b - a;
        double e = d;
        for (int step = 0; step < kMaxRootSteps; ++step) {
            if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
                c = a;
                fc = fa;
                d = e = b - a;
            }
            if (std::fabs(fc) < std::fabs(fb)) {
                a = b;
                b = c;
                c = a;
                fa = fb;
                fb = fc;
                fc = fa;
            }
            const double tol1 = std::max(2e-15 * std::fabs(b) + 0.5 * tolerance, DBL_MIN);
            const double m = 0.5 * (c - b);
            if (std::fabs(m) <= tol1 || fb == 0) {
                converged = true;
                break;
            }
            if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
                // Inverse quadratic interpolation through three distinct
                // points, else the secant step.
                const double s = fb / fa;
                double p;
                double q;
                if (a == c) {
                    p = 2.0 * m * s;
                    q = 1.0 - s;
                } else {
                    const double qa = fa / fc;
                    const double r = fb / fc;
                    p = s * (2.0 * m * qa * (qa - r) - (b - a) * (r - 1.0));
                    q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
                }
                if (p > 0)
                    q = -q;
                p = std::fabs(p);
                if (2.0 * p < 3.0 * m * q - std::fabs(tol1 * q) && p < std::fabs(0.5 * e * q)) {
                    e = d;
                    d = p / q;
                } else {
                    d = m;
                    e = d;
                }
            } else {
                d = m;
                e = d;
            }
            a = b;
            fa = fb;
            if (std::fabs(d) < tol1)
                d = std::copysign(tol1, m);
            b += d;
            fb = At(b, cell, t);
            if (ISNA(fb) || ErrorCode() != 0) {
                d *= 0.5;
                b -= d;
                ClearError();
                fb = At(b, cell, t);
            }
            if (ISNA(fb))
                break;
        }
    }
    if (converged) {
        *cell = b;
        return true;
    }
    *cell = dNA;
    FailWith(kErrNoSolution);
    return false;
}

// ---- compiled equations ----

namespace {

// The residual form an equation carries: its chained equation (itself for
// a formula without "=").
RPNequation* ResidualFormOf(RPNequation* equation) { return equation ? equation->ChainedEquation() : nullptr; }

// Where the target of an equation is written at observation t.
double* TargetCell(RPNequation* equation, int t)
{
    double* target = equation->TargetOutput();
    if (!target)
        return nullptr;
    return equation->TargetKind() == kTargetCell ? target : target + t;
}

} // namespace

RPNScalarFunction::RPNScalarFunction(RPNequation* equation, double* values, RPNequation* derivative, int t, bool bind)
    : m_values(values),
      m_residual(ResidualFormOf(equation)),
      m_derivative(ResidualFormOf(derivative)),
      m_t(t),
      m_last(dNA)
{
    if (bind && m_residual)
        m_residual->BindData(false);
    if (bind && m_derivative)
        m_derivative->BindData(false);
    // Binding is what points the equation at its target's values.
    if (!m_values && equation)
        m_values = equation->TargetOutput();
    if (!m_values && m_residual)
        m_values = m_residual->TargetOutput();
}

RPNScalarFunction::~RPNScalarFunction() = default;

bool RPNScalarFunction::Evaluate(double& value, double x)
{
    ClearError();
    m_last = x;
    if (!m_residual || !m_values) {
        SetErrorText(kErrInternal, "no residual form to solve", vstring());
        value = dNA;
        return true;
    }
    m_values[m_t] = x;
    value = EvalConditionAt(m_residual, m_t);
    return ErrorCode() != 0;
}

bool RPNScalarFunction::Derivative(double& value)
{
    value = m_derivative ? EvalConditionAt(m_derivative, m_t) : dNA;
    return std::isfinite(value);
}

double RPNSearcher::Value(int t)
{
    const double* target = TargetCell(m_equation, t);
    if (!target)
        return dNA;
    const double current = *target;
    return current - EvalConditionAt(m_equation, t);
}

bool SolveForOwnTarget(RPNequation* expression, int t)
{
    expression->BindData(false);
    double* cell = TargetCell(expression, t);
    if (!cell)
        return false;
    if (ISNA(*cell))
        *cell = 0.0;
    RPNSearcher searcher(expression);
    double low = dNA;
    double high = dNA;
    searcher.FindInterval(low, high, cell, t);
    if (ISNA(low) || ISNA(high))
        return false;
    return searcher.FindRoot(low, high, cell, t, 0.0);
}
