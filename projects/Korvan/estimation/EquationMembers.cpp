// The data members of an equation: its statistics, coefficient vectors and
// matrices, and the texts of its specification.
#include <cmath>

#include "EqEstimates.h"
#include "EqHandler.h"
#include "Equation.h"
#include "EquationMethods.h"
#include "ErrorState.h"
#include "EstimationKeywords.h"
#include "ObjectTypes.h"
#include "Scalar.h"
#include "StringObject.h"
#include "SymMatrix.h"
#include "TestPValues.h"
#include "VarList.h"
#include "command.h"
#include "krvcommon.h"

namespace {

constexpr int kErrDivisionByZero = 66;
constexpr int kErrNotWithMethod = 77;
constexpr int kErrNoEstimates = 186;
constexpr int kMemberByName = -1;
constexpr int kLastStatisticCode = 299;

enum EquationMemberCode : int {
    kMemberCoefs = 301,
    kMemberCoefCov = 302,
    kMemberStdErrs = 304,
    kMemberTStats = 305,
    kMemberEstimated = 315,
    kMemberCommand = 337,
    kMemberSmpl = 338,
    kMemberOptions = 339,
    kMemberMethod = 340,
    kMemberSpec = 341,
    kMemberSubst = 342,
    kMemberDf = 343,
    kMemberPValues = 346,
    kMemberNBreaks = 365,
    kMemberNThresholds = 366,
    kMemberRootMse = 390,
    kMemberVarList = 1354,
    kMemberInstList = 1355,
    kMemberCoefList = 1356,
    kMemberByList = 1357,
    kMemberExtraList = 1358,
    kMemberCoefLabels = 1360,
    kMemberEstEq = 1362,
};

Vector* NaVector(int n)
{
    auto* v = new Vector(n, Vector::kColumn, false);
    for (int i = 0; i < n; ++i)
        v->Values()[i] = dNA;
    return v;
}

// The position (from 0) in the coefficient list of the coefficient named
// by a member word and its argument, such as C and 2 for C(2) (an argument
// 1+1 reads as 2); -1 when the list has no such name.
int CoefficientPosition(command& list, const vstring& name, const vstring& args)
{
    vstring argument(args);
    const int n = argument.evaluateToInt(nullptr);
    if (ErrorCode())
        return -1;
    vstring word(name);
    word.paren_int(n);
    return list.WFind(word, 1, nullptr) - 1;
}

} // namespace

const MemberKeyword* Equation::ClassMemberTable() const { return EquationMemberKeywords; }
const MemberKeyword* Equation::OwnMemberTable() const { return EstimationStatKeywords; }

void Equation::DataMember(ObjectRef& result, const vstring& name, const vstring& args, int code)
{
    if (ErrorCode())
        return;
    ClearObjectRef(result);
    if (code == kMemberByName)
        LookupMember(name, code);
    // Statistic 0 is asked for by its own name only; a name that the tables
    // do not know arrives with code 0 too.
    if (code == 0 && !name.caselessEqual("@R2"))
        code = kMemberByName;
    // A name no table lists, with an argument, is a coefficient by its
    // name, such as C(2).
    if (code == kMemberByName && !args.IsEmpty()) {
        const int at = estimated && estimates && coefficientList ? CoefficientPosition(*coefficientList, name, args) : -1;
        if (ErrorCode())
            return;
        if (at < 0 || at >= estimates->CoefficientCount()) {
            SetErrorText(kErrNotAMember, name, NameString());
            return;
        }
        SetObjectRef(result, new Scalar(estimates->Coefficient(at)), 1);
        return;
    }
    const bool statistic = code >= 0 && code <= kLastStatisticCode;
    const bool equationMember = statistic || (code >= kMemberCoefs && code <= kMemberRootMse) ||
                                (code >= kMemberVarList && code <= kMemberEstEq);
    if (!equationMember) {
        nobject::DataMember(result, name, args, code);
        return;
    }
    const bool texts = code >= kMemberCommand && code <= kMemberSubst;
    const bool needsNothing = (code >= kMemberVarList && code != kMemberEstEq) || code == kMemberEstimated;
    if (!needsNothing && (!estimated || (!texts && !estimates))) {
        SetError(kErrNoEstimates);
        return;
    }
    object* answer = nullptr;
    const int k = estimates ? estimates->CoefficientCount() : 0;
    if (statistic) {
        answer = new Scalar(estimates->Stats().Get(code));
    } else {
        switch (code) {
        case kMemberCoefs: {
            auto* v = new Vector(k, Vector::kColumn, false);
            for (int i = 0; i < k; ++i)
                v->Values()[i] = estimates->Coefficient(i);
            answer = v;
            break;
        }
        case kMemberCoefCov:
            answer = estimates->covariance ? new TriangularMatrix(static_cast<object&>(*estimates->covariance))
                                           : new TriangularMatrix(k);
            break;
        case kMemberStdErrs: {
            Vector* v = NaVector(k);
            for (int i = 0; i < k; ++i)
                v->Values()[i] = estimates->StandardError(i);
            answer = v;
            break;
        }
        case kMemberTStats: {
            Vector* v = NaVector(k);
            for (int i = 0; i < k; ++i) {
                const double se = estimates->StandardError(i);
                if (se > 0)
                    v->Values()[i] = estimates->Coefficient(i) / se;
                else if (se == 0)
                    SetError(kErrDivisionByZero);
            }
            answer = v;
            // The other elements are still filled; the error says why one
            // is NA.
            SetObjectRef(result, answer, 1);
            return;
        }
        case kMemberEstimated: answer = new Scalar(estimated); break;
        case kMemberCommand: answer = new vstring_krv(CommandText().optr()); break;
        case kMemberSmpl: answer = new vstring_krv(sampleText.optr()); break;
        case kMemberOptions: answer = new vstring_krv(OptionsText().optr()); break;
        case kMemberMethod: answer = new vstring_krv(MethodVerb()); break;
        case kMemberSpec: answer = new vstring_krv(SpecificationText().optr()); break;
        case kMemberSubst: answer = new vstring_krv(SubstitutedMemberText().optr()); break;
        case kMemberVarList: {
            vstring text;
            if (IsListSpecification()) {
                text = VariableListText();
            } else {
                MakeHandler(0, 1, 1, 0, nullptr);
                if (handler && ErrorCode() == 0)
                    if (var_list* regressors = handler->GetRegressorList(1))
                        text = regressors->GetMemberListText(false, false).trim(0);
                ReleaseHandler();
            }
            if (ErrorCode())
                return;
            answer = new vstring_krv(text.optr());
            break;
        }
        case kMemberCoefLabels: answer = new vstring_krv(CoefficientLabels(" ", 0).optr()); break;
        case kMemberEstEq:
            if (!estimated || TypeCode() == kTypePool) {
                SetError(kErrNoEstimates);
                return;
            }
            answer = new vstring_krv(EstimationEquationText().optr());
            break;
        case kMemberDf:
            answer = new Scalar(estimates->Stats().Get(kStatObservations) - estimates->Stats().Get(kStatCoefficients));
            break;
        case kMemberPValues: {
            Vector* v = NaVector(k);
            const double df = CoefficientDegreesOfFreedom();
            const bool normal = UsesNormalCoefficientTests(baseMethod);
            for (int i = 0; i < k; ++i) {
                const double se = estimates->StandardError(i);
                if (ISNA(se) || se <= 0)
                    continue;
                double statisticValue = dNA;
                v->Values()[i] = normal
                                     ? NormalTestPValue(estimates->Coefficient(i), se, statisticValue, kTailTwoSided)
                                     : TTestPValue(estimates->Coefficient(i), se, df, statisticValue, kTailTwoSided);
            }
            answer = v;
            break;
        }
        case kMemberNBreaks:
        case kMemberNThresholds: {
            const bool regimes = baseMethod == kEqMethodBREAKLS || baseMethod == kEqMethodSWITCHREG ||
                                 baseMethod == kEqMethodTHRESHOLD;
            answer = new Scalar(regimes ? estimates->Stats().Get(256) - 1 : 0.0);
            break;
        }
        case kMemberRootMse: {
            double rmse = estimates->Stats().Get(kStatRootMSE);
            if (ISNA(rmse)) {
                const double n = estimates->Stats().Get(kStatObservations);
                const double ssr = estimates->Stats().Get(kStatSumSquaredResid);
                rmse = !ISNA(n) && n > 0 && !ISNA(ssr) ? std::sqrt(ssr / n) : dNA;
            }
            answer = new Scalar(rmse);
            break;
        }
        case kMemberInstList: answer = new vstring_krv(instruments ? instruments->optr() : ""); break;
        case kMemberCoefList:
            if (!coefficientList)
                return;
            answer = new vstring_krv(coefficientList->optr());
            break;
        case kMemberByList: answer = new Scalar(IsListSpecification()); break;
        case kMemberExtraList: answer = new vstring_krv(extraLabels ? extraLabels->optr() : ""); break;
        default:
            // Members of estimators and records this program does not
            // have (panel effects, ARDL, breaks, regularisation paths ...).
            SetError(kErrNotWithMethod);
            return;
        }
    }
    if (ErrorCode()) {
        delete answer;
        return;
    }
    SetObjectRef(result, answer, 1);
}
