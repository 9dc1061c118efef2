#pragma once

// Solving one equation for one value.
//
// - ScalarFunction and ScalarRootSolver: a real function of one real
//   variable and the Newton-type finder that solves it from a start value
//   (@RATE, and the model solvers for an equation whose target is also read
//   on its right-hand side).
// - LineSearcher: a function of one unknown cell at an observation,
//   solved by first searching an interval on which the function changes
//   sign (FindInterval, falling back to FindIntervalBySize) and then the
//   root inside it by Brent's method (FindRoot). Used where a cell is
//   changed so that an equation holds (the control procedure of models, an
//   expression solving for its own target).
// - RPNScalarFunction and RPNSearcher: the same two mechanisms over a
//   compiled equation at one observation.
//
// Failures are reported through the calling thread's error record: 1007
// when no interval is found, 1031 when the root finder does not converge;
// when another error was pending, its message follows on a new line.

class RPNequation;

class ScalarFunction {
public:
    virtual ~ScalarFunction() = default;

    // value := f(x). True when the function cannot be evaluated at x (the
    // value is then meaningless).
    virtual bool Evaluate(double& value, double x) = 0;
    // Relative accuracy of the values.
    virtual double Precision() const { return 2.220446049250313e-16; }
    virtual bool HasDerivative() const { return false; }
    // value := f'(x) at the x of the last Evaluate. True on success.
    virtual bool Derivative(double& value)
    {
        (void)value;
        return false;
    }
};

// Newton's method on a ScalarFunction from a start value, with the analytic
// derivative when the function has one and otherwise a forward difference
// of step 8 sqrt(eps) max(1, |x|). Each step is halved until the function
// can be evaluated at the new point and its magnitude falls; the iteration
// converges when the full Newton step is at most tolerance max(1, |x|) or
// the value is exactly 0.
class ScalarRootSolver {
public:
    // Takes the function (not owned) with tolerance 1e-12 and at most 100
    // iterations.
    void Init(ScalarFunction* function);
    void SetTolerance(double tolerance) { m_tolerance = tolerance; }
    void SetMaxIterations(int iterations) { m_maxIterations = iterations; }

    // True on convergence; the root and its value are then kept.
    bool Solve(double start);

    double Root() const { return m_root; }
    double Value() const { return m_value; }
    int Iterations() const { return m_iterations; }

private:
    bool Slope(double x, double fx, double& slope);

    ScalarFunction* m_function = nullptr;
    bool m_analytic = false;
    double m_tolerance = 1e-12;
    int m_maxIterations = 100;
    double m_root = 0.0;
    double m_value = 0.0;
    int m_iterations = 0;
};

// A function of one unknown cell at an observation: Value(t) reads the
// cell, which the operations below set before each call.
class LineSearcher {
public:
    virtual ~LineSearcher() = default;

    // The function at observation t for the current content of the cell;
    // NA when it cannot be evaluated.
    virtual double Value(int t) = 0;

    // Searches low < high around the cell's value v with function values of
    // opposite signs: [0.9999 v, 1.0001 v] (or [0, 1e-4] for v = 0), one end
    // moved outwards at a time as if the function were monotone, by 1.6
    // times the width (then 0.4, 0.1 and 0.025 times more while the value
    // there is NA), at most 500 times. When that fails the cell gets v back
    // and FindIntervalBySize runs. On success the cell keeps the value
    // evaluated last. Nothing at all while an error is pending.
    bool FindInterval(double& low, double& high, double* cell, int t);
    // The same start, moving the end whose value is smaller in magnitude.
    // Failure: low, high and the cell become NA and error 1007 is set.
    bool FindIntervalBySize(double& low, double& high, double* cell, int t);
    // Brent's method on [low, high] (at most 5000 steps); the root is left
    // in the cell. Failure, including ends whose values do not differ in
    // sign: the cell becomes NA and error 1031 is set.
    bool FindRoot(double low, double high, double* cell, int t, double tolerance);

private:
    // cell := x, then the function.
    double At(double x, double* cell, int t);
    bool Expand(double& low, double& high, double* cell, int t, bool bySize);
};

// The residual form of a compiled equation as a function of the
// equation's target at observation t: Evaluate writes x into the value
// array at t and evaluates the residual form there. The residual form is
// the equation's chained equation, which the compiler builds when asked
// for it; an equation compiled without one cannot be evaluated here (every
// Evaluate refuses with error 500).
class RPNScalarFunction : public ScalarFunction {
public:
    // `values`: the variable's value array, null for the equation's bound
    // target output. `derivative`: an equation whose residual form is the
    // derivative with respect to the variable, or null. With `bind` the
    // residual form (and the derivative's) is bound to the data first.
    RPNScalarFunction(RPNequation* equation, double* values, RPNequation* derivative, int t, bool bind);
    ~RPNScalarFunction() override;

    // Clears the error record, then value := the residual at t with x in
    // the cell. True when an error is then pending.
    bool Evaluate(double& value, double x) override;
    bool HasDerivative() const override { return m_derivative != nullptr; }
    // value := the derivative equation at t; true when it is a finite
    // number.
    bool Derivative(double& value) override;

    double LastArgument() const { return m_last; }

private:
    double* m_values;
    RPNequation* m_residual;
    RPNequation* m_derivative;
    int m_t;
    double m_last;
};

// The equation's target at t less the equation's value at t: zero where
// the target satisfies its own equation. The equation must be bound.
class RPNSearcher : public LineSearcher {
public:
    explicit RPNSearcher(RPNequation* equation) : m_equation(equation) {}
    double Value(int t) override;

private:
    RPNequation* m_equation;
};

// Solves a compiled expression for its own target cell at observation t:
// an NA cell starts from 0; the expression is bound; an interval is
// searched and, when both its ends are numbers, the root found to full
// precision (tolerance 0). The result is left in the target cell; failures
// leave NA there with error 1007 or 1031.
bool SolveForOwnTarget(RPNequation* expression, int t);
