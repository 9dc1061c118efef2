// Texts of an estimated equation that name its variables and coefficients:
// the variable list, the coefficient labels, the estimation equation and
// the specification with the estimated coefficients written in.
#include "EquationLabels.h"

#include <cctype>
#include <string>
#include <vector>

#include "EqEstimates.h"
#include "Equation.h"
#include "ErrorState.h"
#include "TextFormatting.h"
#include "command.h"

namespace {

// The blank-separated words of a text (quotes and parentheses kept whole).
std::vector<std::string> Words(const vstring& text)
{
    std::vector<std::string> words;
    command reader(text);
    reader.reset();
    for (vstring word(reader.word(1)); !word.IsEmpty(); word = reader.word(1))
        words.emplace_back(word.optr());
    return words;
}

bool StartsArmaTerm(const std::string& word)
{
    for (const char* prefix : {"AR(", "MA(", "SAR(", "SMA("})
        if (word.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// A byte that makes a match the tail of a longer name.
bool IsNameByte(char c)
{
    return c == '$' || c == '_' || std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'Z');
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from))
        text.replace(at, from.size(), to);
}

// Every occurrence of `from`, left to right, each replaced once (the
// replacement may hold `from` itself).
void ReplaceEach(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

int FindCoefficientReference(const vstring& text, const vstring& name, int& matched)
{
    matched = 0;
    const std::string t(text.optr());
    const std::string n(name.optr());
    if (n.empty())
        return 0;
    for (size_t start = 0; start < t.size(); ++start) {
        size_t i = start;
        size_t j = 0;
        while (j < n.size() && i <= t.size()) {
            if (n[j] == '(')
                while (i < t.size() && t[i] == ' ')
                    ++i;
            if (i >= t.size() || t[i] != n[j])
                break;
            ++i;
            ++j;
        }
        if (j == n.size()) {
            matched = static_cast<int>(i - start);
            return static_cast<int>(start) + 1;
        }
    }
    return 0;
}

vstring SubstituteCoefficientValues(const vstring& text, const vstring& coefficientList,
                                    const std::vector<double>& values, int reference)
{
    std::string t(text.optr());
    std::vector<std::string> names;
    for (const std::string& word : Words(coefficientList))
        if (word != "@")
            names.push_back(word);
    for (size_t i = 0; i < names.size(); ++i) {
        std::string replacement;
        if (reference) {
            replacement = "@COEF(" + std::to_string(i + 1) + ")";
        } else {
            const double value = i < values.size() ? values[i] : kNaValue;
            replacement = FormatNumberText(value, "g.12").optr();
        }
        size_t from = 0;
        while (from < t.size()) {
            int matched = 0;
            const int at = FindCoefficientReference(vstring(t.c_str() + from), vstring(names[i].c_str()), matched);
            if (at == 0)
                break;
            const size_t start = from + static_cast<size_t>(at) - 1;
            if (start > 0 && IsNameByte(t[start - 1])) {
                from = start + static_cast<size_t>(matched);
                continue;
            }
            t.replace(start, static_cast<size_t>(matched), replacement);
            from = start + replacement.size();
        }
    }
    if (!reference) {
        ReplaceAll(t, "--", "+");
        ReplaceAll(t, "- -", "+ ");
        ReplaceAll(t, "+-", "-");
        ReplaceAll(t, "+ -", "- ");
    }
    return vstring(t.c_str());
}

vstring Equation::VariableListText() const
{
    if (!dependentName)
        return vstring();
    std::string text(dependentName->optr());
    if (regressorLabels) {
        for (const std::string& word : Words(*regressorLabels)) {
            if (StartsArmaTerm(word))
                break;
            text += " " + word;
        }
    }
    return vstring(text.c_str());
}

vstring Equation::CoefficientLabels(const char* separator, int coefficientListFlag) const
{
    const std::string s(separator ? separator : "");
    std::string text;
    if (coefficientListFlag) {
        text = coefficientList ? coefficientList->optr() : "";
    } else if (regressorLabels) {
        const std::string labels(regressorLabels->optr());
        if (extraLabels) {
            const size_t at = labels.find(" @ ");
            if (at != std::string::npos)
                text = labels.substr(0, at + 1) + s + extraLabels->optr() + labels.substr(at);
            else
                text = labels + s + extraLabels->optr();
        } else {
            text = labels;
        }
    } else if (extraLabels) {
        const std::vector<std::string> coefs = coefficientList ? Words(*coefficientList) : std::vector<std::string>();
        const size_t extras = Words(*extraLabels).size();
        for (size_t i = 0; i + extras < coefs.size(); ++i)
            text += coefs[i] + " ";
        text += s + extraLabels->optr();
    } else {
        text = coefficientList ? coefficientList->optr() : "";
    }
    vstring answer(text.c_str());
    answer.outCase();
    return answer;
}

vstring Equation::EstimationEquationText()
{
    if (!estimationEquation)
        return vstring();
    if (baseMethod != kEqMethodCensored && baseMethod != kEqMethodOrdered && baseMethod != kEqMethodBinary &&
        baseMethod != kEqMethodGLM)
        return vstring(*estimationEquation);
    const int equals = estimationEquation->instrAssign();
    vstring text("I_");
    vstring dependent(dependentName ? dependentName->left(12) : vstring());
    text += dependent;
    text += " = ";
    if (equals > 0)
        text += vstring(estimationEquation->optr() + equals).trim(0);
    return text;
}

vstring Equation::SubstitutedText(int alternate, int reference) const
{
    if (!estimated || !substitutionText || !estimates || ErrorCode())
        return vstring();
    const command& text = alternate && alternateSubstitution ? *alternateSubstitution : *substitutionText;
    std::vector<double> values(static_cast<size_t>(estimates->CoefficientCount()));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = estimates->Coefficient(static_cast<int>(i));
    return SubstituteCoefficientValues(text, coefficientList ? *coefficientList : vstring(), values, reference);
}

vstring Equation::SubstitutedMemberText() const
{
    const vstring substituted(SubstitutedText(0, 0));
    std::string text(substituted.optr());
    const size_t lineEnd = text.find('\n');
    if (lineEnd == std::string::npos)
        return substituted;
    if (baseMethod == kEqMethodOrdered)
        return vstring(text.substr(0, lineEnd + 1).c_str());
    if (baseMethod != kEqMethodCensored && baseMethod != kEqMethodGLM)
        return substituted;
    // The first line defines the index; its right side replaces the index
    // name in the rest.
    const vstring first(text.substr(0, lineEnd + 1).c_str());
    const int equals = first.instrAssign();
    if (equals <= 1)
        return substituted;
    std::string left(text.substr(0, static_cast<size_t>(equals) - 1));
    if (!left.empty() && left.back() == ' ')
        left.pop_back();
    vstring right(vstring(first.optr() + equals).trim(0));
    right.surroundForMult();
    std::string rest = text.substr(lineEnd + 1);
    if (!left.empty())
        ReplaceEach(rest, left, right.optr());
    return vstring(rest.c_str());
}
