#include "CoefList.h"

#include "ObjectTypes.h"

coef_list::coef_list(int capacity) : var_list(kTypeCoef, capacity) {}
