#include "DirectDft.h"

#include <cmath>
#include <numbers>

#include "ErrorState.h"
#include "RoundDigits.h"
#include "TempStackAllocator.h"

void FillDftTable(int n, double* table)
{
    for (int k = 0; k < n; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / n;
        table[k] = std::cos(angle);
        table[n + k] = std::sin(angle);
    }
}

void DftModulus(DblVector& out, const DblVector& x, const DblVector* table)
{
    const int n = x.Length();
    const int m = out.Length();
    if (m <= 0 || !out.HasValues() || !x.Readable())
        return;
    if (table && table->Length() < 2 * n) {
        SetError(16);
        return;
    }
    DblVector own;
    if (!table && n > 0) {
        own = DblVector(2 * n, &ThreadScratch());
        if (!own.HasValues())
            return;
        FillDftTable(n, own.Data());
        table = &own;
    }
    for (int i = 0; i < m; ++i) {
        double re = 0.0, im = 0.0;
        // angle index i k mod n, stepped by i mod n as k advances
        const long step = n > 0 ? static_cast<long>(i) % n : 0;
        long angle = 0;
        for (int k = 0; k < n; ++k) {
            re += x[k] * (*table)[static_cast<int>(angle)];
            im += x[k] * (*table)[static_cast<int>(n + angle)];
            angle += step;
            if (angle >= n)
                angle -= n;
        }
        out[i] = SafeHypot(re, -im);
    }
}
