// Texts derived from an equation (its verb, options, command, method
// text), its statistics, and the exchange of estimated coefficients with
// the coefficient cells named by its coefficient list.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ArchEqObjTransfer.h"
#include "CommandOptions.h"
#include "CurrentWorkfile.h"
#include "EqEstimates.h"
#include "Equation.h"
#include "ErrorState.h"
#include "LeastSquaresOptions.h"
#include "MatrixObject.h"
#include "TextFormatting.h"
#include "Workfile.h"
#include "command.h"
#include "krvcommon.h"

namespace {

// The cell a coefficient reference such as C(2) names: element 2 of the
// page's matrix object C; null when the reference names none.
double* CoefficientCell(workfile& page, const vstring& reference, nobject** owner)
{
    const int open = reference.instr('(');
    if (open <= 1 || reference[reference.len() - 1] != ')')
        return nullptr;
    vstring name(reference.left(open - 1));
    name.upr();
    const vstring inside(reference.optr() + open);
    const int index = std::atoi(inside.optr());
    if (index < 1)
        return nullptr;
    auto* matrix = dynamic_cast<BaseMatrix*>(page.FindObject(name.optr(), kTypeAll, false));
    if (!matrix)
        return nullptr;
    *owner = matrix;
    return matrix->ElementAddress(0, index - 1);
}

} // namespace

const char* Equation::MethodVerb() const { return baseMethod == 0 ? "" : EstimationVerb(baseMethod); }

vstring Equation::OptionsText() const
{
    vstring text;
    bool hasD = false;
    for (const vstring& option : options) {
        vstring key(option.instr('=') > 0 ? option.left_of_equal() : option.trim(0));
        if (key.caselessEqual("D"))
            hasD = true;
    }
    if (!hasD) {
        switch (method) {
        case 3:
        case 28:
        case 31: text = "D=L"; break;
        case 4:
        case 27:
        case 30:
        case 36: text = "D=N"; break;
        case 26:
        case 29:
        case 32: text = "D=X"; break;
        case 33: text = "D=P"; break;
        case 34:
        case 37: text = "D=B"; break;
        case 35: text = "D=E"; break;
        default: break;
        }
    }
    for (const vstring& option : options)
        if (!option.IsEmpty())
            text.catwithcomma(option);
    return text;
}

vstring Equation::SpecificationText() const
{
    vstring extra;
    switch (baseMethod) {
    case kEqMethodTSLS:
    case kEqMethodGMM:
    case kEqMethodLIML:
        if (instruments) {
            extra = " @ ";
            extra += *instruments;
        }
        break;
    case kEqMethodHECKIT:
        if (selectionEquation) {
            vstring selection(*selectionEquation);
            extra = " @ ";
            extra += selection.uprnq();
        }
        break;
    case kEqMethodARCH:
        if (varianceSpec && !varianceSpec->IsEmpty()) {
            extra = " @ ";
            extra += *varianceSpec;
        }
        break;
    case kEqMethodMIDAS:
        if (midasText) {
            extra = " @ ";
            extra += *midasText;
        }
        break;
    case kEqMethodFUNCOEF:
        if (funcoefText) {
            extra = " @ ";
            extra += *funcoefText;
        }
        break;
    default: break;
    }
    const command* own = nullptr;
    switch (baseMethod) {
    case kEqMethodSTEPLS: own = stepwiseText; break;
    case kEqMethodBREAKLS:
    case kEqMethodTHRESHOLD: own = breakText; break;
    case kEqMethodSWITCHREG: own = switchingText; break;
    case kEqMethodARDL: own = ardlText; break;
    default: break;
    }
    vstring text;
    if (own) {
        text = *own;
        text.uprnq();
    } else {
        text = specification;
        text += extra;
    }
    return vstring(text.trim(0));
}

vstring Equation::CommandText() const
{
    vstring text(MethodVerb());
    const vstring optionText(OptionsText());
    if (!optionText.IsEmpty()) {
        text += "(";
        text += optionText;
        text += ")";
    }
    text += " ";
    text += SpecificationText();
    return text;
}

const char* Equation::ArchDistributionText() const
{
    if (baseMethod != kEqMethodARCH)
        return "";
    if (method == kEqMethodArchT)
        return "Student's t distribution";
    if (method == kEqMethodArchGed)
        return "Generalized error distribution (GED)";
    return "Normal distribution";
}

vstring Equation::MethodDescription(int detailed) const
{
    if (method >= kEqMethodArchNormal && method <= kEqMethodArchGed) {
        vstring text("ML ARCH - ");
        text += ArchDistributionText();
        if (ErrorCode() == 0) {
            ArchEqObjTransfer record(*this);
            text += record.Describe();
        }
        return text;
    }
    vstring text(MethodTextOfCode(method));
    if (detailed && baseMethod == kEqMethodLS && ErrorCode() == 0 &&
        ((estimates && estimates->roots) || !regressorLabels)) {
        // The option record names the form: ARMA terms show among the
        // regressor labels; an equation without labels is a formula.
        SpecificationClass spec;
        spec.listForm = regressorLabels ? 1 : 0;
        spec.linear = regressorLabels ? 1 : 0;
        if (regressorLabels) {
            command labels(*regressorLabels);
            labels.reset();
            for (vstring word(labels.word(1)); !word.IsEmpty(); word = labels.word(1)) {
                if (word.cmp("AR(", 3) == 0 || word.cmp("SAR(", 4) == 0)
                    spec.terms |= SpecificationClass::kAr;
                else if (word.cmp("MA(", 3) == 0 || word.cmp("SMA(", 4) == 0)
                    spec.terms |= SpecificationClass::kMa;
            }
        }
        LsOptEstTransfer record(spec, options, version);
        if (ErrorCode() == 0)
            text = record.EstimationMethodText(true);
    }
    return text;
}

double Equation::GetStatistic(int code, int preferSecond) const
{
    if (!estimates)
        return 0.0;
    if (preferSecond && estimates->SecondStats())
        return estimates->SecondStats()->Get(code);
    return estimates->Stats().Get(code);
}

double Equation::RegressionStdError() const
{
    if (ErrorCode() || !estimates || baseMethod == kEqMethodHECKIT)
        return dNA;
    const double se = GetStatistic(kStatSERegression, 1);
    if (!ISNA(se))
        return se;
    const double ssr = GetStatistic(kStatSumSquaredResid, 1);
    const double n = GetStatistic(kStatObservations, 1);
    if (ISNA(ssr) || ISNA(n) || n <= 0)
        return dNA;
    return std::sqrt(ssr / n);
}

int Equation::MakeCoefficientList(int mode, std::vector<double>* saved)
{
    if (saved)
        saved->clear();
    if (!estimates || ErrorCode() || !coefficientList)
        return 0;
    workfile* page = CurrentPage();
    if (!page)
        return 0;
    command list(*coefficientList);
    list.reset();
    int i = 0;
    for (vstring word(list.word(1)); !word.IsEmpty(); word = list.word(1), ++i) {
        nobject* owner = nullptr;
        double* cell = CoefficientCell(*page, word, &owner);
        if (saved)
            saved->push_back(cell ? *cell : dNA);
        if (!cell)
            continue;
        if (mode == 0)
            owner->Touch();
        if (i < estimates->CoefficientCount())
            *cell = estimates->Coefficient(i);
    }
    return i;
}

void Equation::RestoreCoefficientCells(const std::vector<double>& saved)
{
    ErrorSnapshot pending;
    pending.Capture();
    workfile* page = CurrentPage();
    if (page && coefficientList) {
        command list(*coefficientList);
        list.reset();
        size_t i = 0;
        for (vstring word(list.word(1)); !word.IsEmpty() && i < saved.size(); word = list.word(1), ++i) {
            nobject* owner = nullptr;
            if (double* cell = CoefficientCell(*page, word, &owner))
                *cell = saved[i];
        }
    }
    pending.Restore();
}

void Equation::AddFixedDistributionNote()
{
    if (!estimates)
        return;
    vstring note;
    for (const vstring& option : options) {
        if (option.instr('=') <= 0)
            continue;
        vstring key(option.left_of_equal());
        vstring value(option.right_of_equal());
        if (ISNA(value.number()))
            continue;
        if (key.caselessEqual("TDIST")) {
            note = "t-distribution degree of freedom parameter fixed at ";
            note += value;
        } else if (key.caselessEqual("GED")) {
            note = "GED parameter fixed at ";
            note += value;
        }
    }
    if (!note.IsEmpty())
        estimates->AddNote(note);
}
