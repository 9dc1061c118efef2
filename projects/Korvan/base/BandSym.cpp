#include "BandSym.h"

#include <cmath>
#include <utility>

#include "BlasLapack.h"
#include "ScratchInts.h"
#include "SizeGuards.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"

BandSym::BandSym(int n, int kd, IAllocator* allocator) : m_n(n), m_kd(kd)
{
    m_block.Reset(CheckedDblMatrixBytes(kd + 1, n), allocator ? allocator : DefaultAllocator);
    m_data = reinterpret_cast<double*>(m_block.Payload());
    if (m_data)
        VecFill((kd + 1) * n, 0.0, m_data, 1);
}

double& BandSym::operator()(int i, int j) const
{
    if (i < j)
        std::swap(i, j);
    return m_data[(i - j) + static_cast<long>(j) * (m_kd + 1)];
}

int Cholesky(BandSym& b, double* rcond)
{
    int n = b.Order();
    int kd = b.SubDiagonals();
    int ld = b.LeadingDim();
    if (rcond)
        *rcond = n <= 0 ? 1.0 : 0.0;
    if (n <= 0 || !b.HasValues())
        return 0;
    ScratchDoubles work(3LL * n);
    ScratchInts iwork(n);
    if (!work || !iwork)
        return -1;
    const double anorm = dlansb_("1", "L", &n, &kd, b.Data(), &ld, work.Data(), 1, 1);
    int info = 0;
    dpbtrf_("L", &n, &kd, b.Data(), &ld, &info, 1);
    // As for the packed form: a non-finite diagonal element is no factor.
    for (int j = 0; info == 0 && j < n; ++j) {
        if (!std::isfinite(b(j, j)))
            info = j + 1;
    }
    if (info == 0 && rcond) {
        int conInfo = 0;
        dpbcon_("L", &n, &kd, b.Data(), &ld, &anorm, rcond, work.Data(), iwork.Data(), &conInfo, 1);
    }
    return info;
}
