#pragma once

// A quarterly page with the series Y, X1, X2 and X3 and a small expression
// evaluator for the group tests.
//
// The evaluator compiles sums of terms: numbers, names with an optional
// integer lag ("X1(-1)"), ( sum ) and LOG( sum ). Blanks are ignored; anything else
// (such as "0 TO -4" or "X*") is a syntax error (14). A strict compile
// refuses a name the page does not know (error 6 with the name before); a
// lenient one (mode 1) reads it as NA.

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ConditionEvaluator.h"
#include "ErrorState.h"
#include "FormulaTestSupport.h"
#include "Series.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace grouptest {

// A parsed sum of terms; a term is a number, a name at a lag, or the log
// of a sum.
struct Sum;
struct Term {
    double number = 0;
    std::string name;
    int lag = 0;
    // A sum in parentheses, with or without LOG before it.
    std::shared_ptr<Sum> inner;
    bool log = false;
};
struct Sum {
    std::vector<Term> terms;
};

class LogFormula : public CompiledCondition {
public:
    LogFormula(Sum sum, std::string text, workfile* page) : m_sum(std::move(sum)), m_text(text.c_str()), m_page(page)
    {
        Collect(m_sum);
    }

    const vstring& Text() const override { return m_text; }
    double Evaluate(int obs) override { return Value(m_sum, obs); }
    int LargestLag() const override { return 0; }
    int LargestLead() const override { return 0; }
    const ColumnList& Series() const override { return m_columns; }
    const ArmaTerms* Arma() const override { return nullptr; }
    void BeginEvaluation() override {}
    void EndEvaluation() override {}
    const ReferenceList& References() const override { return m_references; }

private:
    void Collect(const Sum& sum)
    {
        for (const Term& term : sum.terms) {
            if (term.inner)
                Collect(*term.inner);
            else if (!term.name.empty())
                m_references.push_back(ExpressionReference{vstring(term.name.c_str()), term.lag, false});
        }
    }

    double Value(const Sum& sum, int obs) const
    {
        double total = 0;
        for (const Term& term : sum.terms) {
            double value = term.number;
            if (term.inner) {
                const double inner = Value(*term.inner, obs);
                value = !term.log ? inner : ISNA(inner) || inner <= 0 ? dNA : std::log(inner);
            } else if (!term.name.empty()) {
                const auto* column = dynamic_cast<const ValueColumn*>(m_page->FindObject(term.name.c_str(), 0, false));
                value = column ? column->ValueAt(obs + term.lag) : dNA;
            }
            if (ISNA(value))
                return dNA;
            total += value;
        }
        return total;
    }

    Sum m_sum;
    vstring m_text;
    workfile* m_page;
    ReferenceList m_references;
    ColumnList m_columns;
};

class LogEvaluator : public ConditionEvaluator {
public:
    LogEvaluator() { InstallConditionEvaluator(this); }
    ~LogEvaluator() { InstallConditionEvaluator(nullptr); }
    LogEvaluator(const LogEvaluator&) = delete;
    LogEvaluator& operator=(const LogEvaluator&) = delete;

    std::unique_ptr<CompiledCondition> Compile(const vstring& text, const vstring&, workfile* page, int mode) override
    {
        m_source.clear();
        for (const char* p = text.optr(); *p; ++p)
            if (*p != ' ')
                m_source += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        m_at = 0;
        m_page = page;
        m_lenient = mode != 0;
        m_failed = false;
        Sum sum = ReadSum();
        if (!m_failed && m_at != m_source.size())
            Fail(14, "");
        if (m_failed)
            return nullptr;
        return std::make_unique<LogFormula>(std::move(sum), m_source, page);
    }

private:
    void Fail(int code, const std::string& before)
    {
        if (!m_failed)
            SetErrorText(code, before.c_str(), "");
        m_failed = true;
    }
    bool Peek(char c) const { return m_at < m_source.size() && m_source[m_at] == c; }

    Sum ReadSum()
    {
        Sum sum;
        do {
            sum.terms.push_back(ReadTerm());
        } while (!m_failed && Peek('+') && ++m_at);
        return sum;
    }

    Term ReadTerm()
    {
        Term term;
        if (Peek('(')) {
            ReadInner(term);
            return term;
        }
        const size_t start = m_at;
        if (m_at < m_source.size() && std::isdigit(static_cast<unsigned char>(m_source[m_at]))) {
            while (m_at < m_source.size() &&
                   (std::isdigit(static_cast<unsigned char>(m_source[m_at])) || m_source[m_at] == '.'))
                ++m_at;
            term.number = std::stod(m_source.substr(start, m_at - start));
            return term;
        }
        while (m_at < m_source.size() &&
               (std::isalnum(static_cast<unsigned char>(m_source[m_at])) || m_source[m_at] == '_'))
            ++m_at;
        const std::string name = m_source.substr(start, m_at - start);
        if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) {
            Fail(14, "");
            return term;
        }
        if (name == "LOG" && Peek('(')) {
            term.log = true;
            ReadInner(term);
            return term;
        }
        term.name = name;
        if (Peek('(')) {
            const size_t close = m_source.find(')', m_at);
            const std::string lag = close == std::string::npos ? "" : m_source.substr(m_at + 1, close - m_at - 1);
            char* end = nullptr;
            const long value = std::strtol(lag.c_str(), &end, 10);
            if (lag.empty() || *end) {
                Fail(14, "");
                return term;
            }
            term.lag = static_cast<int>(value);
            m_at = close + 1;
        }
        if (!m_lenient && !m_page->FindObject(name.c_str(), 0, false))
            Fail(6, name);
        return term;
    }

    // "(" sum ")" at the cursor.
    void ReadInner(Term& term)
    {
        ++m_at;
        term.inner = std::make_shared<Sum>(ReadSum());
        if (!Peek(')'))
            Fail(14, "");
        ++m_at;
    }

    std::string m_source;
    size_t m_at = 0;
    workfile* m_page = nullptr;
    bool m_lenient = false;
    bool m_failed = false;
};

// The quarterly page (1990Q1 to 2000Q4, 44 observations) with
// Y = 100 + i, X1 = 2i, X2 = i^2 and X3 = i + 1 at observation i.
class GroupPage {
public:
    GroupPage()
    {
        std::vector<double> y, x1, x2, x3;
        for (int i = 0; i < kObservations; ++i) {
            y.push_back(100 + i);
            x1.push_back(2.0 * i);
            x2.push_back(1.0 * i * i);
            x3.push_back(i + 1.0);
        }
        page.Series("Y", y);
        page.Series("X1", x1);
        page.Series("X2", x2);
        page.Series("X3", x3);
        ClearError();
    }

    static constexpr int kObservations = 44;
    LogEvaluator evaluator;
    formulatest::FormulaPage page;
};

} // namespace grouptest
