#include "KernelOperands.h"

#include "ErrorState.h"

bool OperandsAgree(bool agree)
{
    if (!agree)
        SetError(kErrInternal);
    return agree;
}
