#pragma once

#include <algorithm>
#include <cmath>

class vstring;

// The base of every estimation handler: nothing but its virtual operations.
class BaseHandler {
public:
    virtual ~BaseHandler() = default;
    // Estimators report notes through their handler; the base keeps none.
    virtual void AddNote(const vstring& /*text*/) {}
    // The scale against which a change of coefficient `index` from a to b is
    // measured for convergence.
    virtual double ConvergenceScale(double a, double b, int /*index*/) const
    {
        return std::max(0.5, (std::fabs(a) + std::fabs(b)) / 2.0);
    }
};
