// The driver texts of a specification: the estimation equation in
// coefficients (Y = C(1) + C(2)*X), the coefficient list, the regressor
// and extra labels, and the substitution text into which estimated values
// are put; the free elements of the coefficient vector; and the notes and
// text changes after an estimation with ARMA terms.
#include <algorithm>
#include <vector>

#include "ARMAstruct.h"
#include "CoefList.h"
#include "CoefVector.h"
#include "CurrentWorkfile.h"
#include "EqEstimates.h"
#include "EqHandler.h"
#include "Equation.h"
#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "IntToStr.h"
#include "ObjectTypes.h"
#include "PDL_list.h"
#include "SeriesList.h"
#include "Workfile.h"
#include "command.h"

namespace {

// A text holds a blank outside double quotes.
bool HasBlankOutsideQuotes(const vstring& text)
{
    bool quoted = false;
    for (const char* p = text.optr(); *p; ++p) {
        if (*p == '"')
            quoted = !quoted;
        else if (*p == ' ' && !quoted)
            return true;
    }
    return false;
}

// A text holds "=" outside parentheses.
bool HasTopLevelEquals(const vstring& text)
{
    int depth = 0;
    for (const char* p = text.optr(); *p; ++p) {
        if (*p == '(')
            ++depth;
        else if (*p == ')')
            depth = std::max(0, depth - 1);
        else if (*p == '=' && depth == 0)
            return true;
    }
    return false;
}

// The coefficient words of a coefficient list, taken in order.
class CoefficientWords {
public:
    explicit CoefficientWords(const vstring& list) : m_reader(list) { m_reader.reset(); }
    vstring Next() { return vstring(m_reader.word(0)); }

private:
    command m_reader;
};

} // namespace

void EqHandler::BuildListSpecification()
{
    if (ErrorCode() || !equation || !dataList)
        return;
    delete equation->extraLabels;
    equation->extraLabels = nullptr;
    const vstring coefName(equation->GetCoefVectorName());

    // One coefficient word per estimated coefficient, then one per PDL lag
    // weight (they follow the estimates in the coefficient vector).
    const int words = coefCount + (pdl ? pdl->lagTotal : 0);
    vstring list;
    for (int i = 1; i <= words; ++i) {
        list += coefName;
        list.paren_int(i);
        list += " ";
    }
    CoefficientWords next(list);

    vstring dependent(dataList->GetMemberText(0));
    if (HasTopLevelEquals(dependent)) {
        vstring wrapped("(");
        wrapped += dependent;
        wrapped += ")";
        dependent = wrapped;
    }
    vstring text(dependent);
    text += " = ";
    vstring labels;
    bool anyTerm = false;
    auto addTerm = [&](const vstring& term) {
        if (anyTerm)
            text += " + ";
        text += term;
        anyTerm = true;
    };
    for (int i = 1; i < dataList->Count(); ++i) {
        const vstring member(dataList->GetMemberText(i));
        if (HasBlankOutsideQuotes(member)) {
            labels += "(";
            labels += member;
            labels += ") ";
        } else {
            labels += member;
            labels += " ";
        }
        vstring term(next.Next());
        if (!(member == "C")) {
            vstring factor(member);
            factor.surroundForMult();
            term += "*";
            term += factor;
        }
        addTerm(term);
    }
    const bool withPdl = pdl != nullptr;
    if (!withPdl && dataList->Count() == 1)
        text += "0";

    if (pdl) {
        for (int n = 1; n <= pdl->coefficientTotal; ++n) {
            vstring name("PDL0");
            name += IntToStr(n);
            labels += name;
            labels += " ";
            vstring term(next.Next());
            term += "*";
            term += name;
            addTerm(term);
        }
    }

    vstring bracket;
    int armaCoefficients = 0;
    if (arma && arma->HasTerms()) {
        bracket = " + [";
        if (arma->IsFractional()) {
            labels += "D ";
            bracket += "D=";
            bracket += next.Next();
            bracket += ",";
            ++armaCoefficients;
        }
        auto addTerms = [&](const std::vector<int>& lags, const char* name) {
            for (int lag : lags) {
                vstring label(name);
                label.paren_int(lag);
                labels += label;
                labels += " ";
                bracket += label;
                bracket += "=";
                bracket += next.Next();
                bracket += ",";
                ++armaCoefficients;
            }
        };
        addTerms(arma->ArLags(), "AR");
        addTerms(arma->SarLags(), "SAR");
        addTerms(arma->MaLags(), "MA");
        addTerms(arma->SmaLags(), "SMA");
        if (armaCoefficients < armaTermCount)
            labels += "SIGMASQ ";
        bracket = bracket.left(bracket.len() - 1);
        bracket += "]";
        text += bracket;
    }

    equation->estimationEquation = new command(text);
    equation->coefficientList = new command(list);
    equation->regressorLabels = new command(labels);
    if (withPdl)
        equation->substitutionText = new command(text);
    else
        equation->substitutionText = equation->estimationEquation;

    if (methodCode == kEqMethodCensored) {
        vstring extra("SCALE:");
        extra += next.Next();
        equation->extraLabels = new command(extra);
    } else if (refinedMethod == 34) {
        vstring extra("SHAPE:");
        extra += next.Next();
        equation->extraLabels = new command(extra);
    }

    if (pdl) {
        // The variance coefficient of exact-likelihood ARMA has no lag
        // weight of its own.
        if (armaCoefficients < armaTermCount)
            next.Next();
        vstring substitution(*equation->substitutionText);
        // The substitution text is written without the ARMA bracket first;
        // the bracket follows the lag weights.
        if (!bracket.IsEmpty())
            substitution = substitution.left(substitution.len() - bracket.len());
        for (int t = 0; t < pdl->TermCount(); ++t) {
            labels += "@ ";
            const vstring series(pdl->TermSeriesText(t));
            const PdlTerm& term = pdl->Term(t);
            // The lag weights are stored lag 0 first after the estimated
            // coefficients; the text lists the lags from the last down, each
            // with the coefficient that holds its weight.
            std::vector<vstring> weights;
            for (int lag = 0; lag <= term.lags; ++lag)
                weights.push_back(next.Next());
            for (int lag = term.lags; lag >= 0; --lag) {
                vstring lagged(series);
                if (lag > 0) {
                    lagged += "(-";
                    lagged += IntToStr(lag);
                    lagged += ")";
                }
                lagged.surroundForMult();
                labels += lagged;
                labels += " ";
                substitution += " + ";
                substitution += weights[static_cast<size_t>(lag)];
                substitution += "*";
                substitution += lagged;
            }
        }
        substitution += bracket;
        *equation->substitutionText = substitution;
        *equation->regressorLabels = labels;
    }
}

void EqHandler::NameFormulaCoefficients()
{
    if (ErrorCode() || !equation)
        return;
    delete equation->extraLabels;
    equation->extraLabels = nullptr;
    equation->estimationEquation = &equation->specification;
    equation->substitutionText = equation->estimationEquation;
    vstring list;
    if (coefList) {
        for (int i = 0; i < coefList->Count(); ++i) {
            list += coefList->GetMemberText(i);
            list += " ";
        }
    }
    equation->coefficientList = new command(list);
    if (methodCode == kEqMethodCensored || refinedMethod == 34) {
        CoefficientWords next(list);
        for (int i = 0; i < coefCount - 1; ++i)
            next.Next();
        vstring extra(methodCode == kEqMethodCensored ? "SCALE:" : "SHAPE:");
        extra += next.Next();
        equation->extraLabels = new command(extra);
    }
}

IntVector EqHandler::FreeCoefficientNumbers()
{
    IntVector out;
    if (ErrorCode() || !equation)
        return out;
    const vstring name(listForm ? vstring(equation->GetCoefVectorName()) : vstring("C"));
    int size = kDefaultCoefficientCount;
    if (!(name == "C")) {
        workfile* page = CurrentPage();
        auto* vector = page ? dynamic_cast<BaseMatrix*>(page->FindObject(name.optr(), kTypeCoef, false)) : nullptr;
        size = vector ? vector->GetElementCount() : 0;
    }
    std::vector<unsigned char> used(static_cast<size_t>(std::max(size, 0)), 0);
    if (listForm) {
        for (int i = 0; i < std::min(coefCount, size); ++i)
            used[static_cast<size_t>(i)] = 1;
    } else if (coefList) {
        for (int i = 0; i < coefList->Count(); ++i) {
            vstring text(coefList->GetMemberText(i));
            text.upr();
            if (text.instr("C(") != 1)
                continue;
            const int element = coefList->MemberElementIndex(i);
            if (element >= 0 && element < size)
                used[static_cast<size_t>(element)] = 1;
        }
    }
    std::vector<int> free;
    for (int i = 0; i < size; ++i) {
        if (!used[static_cast<size_t>(i)])
            free.push_back(i + 1);
    }
    out = IntVector(static_cast<int>(free.size()));
    for (size_t i = 0; i < free.size(); ++i)
        out[static_cast<int>(i)] = free[i];
    return out;
}

void EqHandler::RecordArmaArchNotes()
{
    if (ErrorCode() || !equation || !arma || !equation->substitutionText)
        return;
    command& text = *equation->substitutionText;
    if (text.len() == 0 || text.optr()[text.len() - 1] != ']')
        return;
    const vstring body(text.left(text.len() - 1));
    const bool hasMa = arma->MaCount() + arma->SmaCount() > 0;
    if (hasMa) {
        if (arma->IsExactLikelihood() || arma->IsFractional() || !listForm)
            return;
        EqEstimates* estimates = equation->Estimates();
        vstring sampleText(estimates ? vstring(estimates->sampleText) : vstring());
        vstring estSample("ESTSMPL=\"");
        estSample += sampleText;
        estSample += "\"";
        vstring updated(body);
        updated += ",UNCOND,";
        updated += estSample;
        updated += "]";
        text = updated;
        return;
    }
    if (methodCode != kEqMethodLS || !listForm)
        return;
    vstring updated(body);
    if (arma->IsFractional()) {
        updated += ",UNCOND]";
        text = updated;
        return;
    }
    const vstring method(OptionValue("ARMA", equation->Options()));
    if (arma->ArCount() + arma->SarCount() > 0 && (method.IsEmpty() || method.caselessEqual("GLS")) &&
        !equation->IsPanelMethodOnPanelPage()) {
        updated += ",UNCOND]";
        text = updated;
    }
}
