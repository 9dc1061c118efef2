#pragma once

// Pages and a small formula evaluator for the series and formula tests.
//
// The evaluator compiles sums of terms: numbers and names, a name with an
// optional lag in parentheses ("X(-1)"). Names are looked up in the page
// when the formula is evaluated; a strict compile refuses a name the page
// does not know (error 6 with the name before the message), a lenient one
// (mode 1) keeps it and reads NA. A "?" anywhere is a syntax error (14);
// "ERR" reads NA with error 66 pending; "@WIDE" adds 200 steps to the
// formula's size. The evaluator notes the current workfile when a run of
// evaluations begins.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConditionEvaluator.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "PageCreation.h"
#include "PageObjectList.h"
#include "Sample.h"
#include "Series.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace formulatest {

class SumFormula : public CompiledCondition {
public:
    struct Term {
        std::string name;
        int lag = 0;
        double number = 0;
    };

    SumFormula(std::vector<Term> terms, std::string text, workfile* page, int size, std::atomic<int>* evaluations,
               workfile** currentAtBegin)
        : m_terms(std::move(terms)), m_text(text.c_str()), m_page(page), m_size(size), m_evaluations(evaluations),
          m_currentAtBegin(currentAtBegin)
    {
        for (const Term& term : m_terms)
            if (!term.name.empty() && term.name != "ERR")
                m_references.push_back(ExpressionReference{vstring(term.name.c_str()), term.lag, false});
    }

    const vstring& Text() const override { return m_text; }
    double Evaluate(int obs) override
    {
        ++*m_evaluations;
        double sum = 0;
        for (const Term& term : m_terms) {
            if (term.name.empty()) {
                sum += term.number;
                continue;
            }
            if (term.name == "ERR") {
                SetError(66);
                return dNA;
            }
            const auto* column = dynamic_cast<const ValueColumn*>(m_page->FindObject(term.name.c_str(), 0, false));
            if (!column)
                return dNA;
            const double value = column->ValueAt(obs + term.lag);
            if (ISNA(value))
                return dNA;
            sum += value;
        }
        return sum;
    }
    int LargestLag() const override
    {
        int lag = 0;
        for (const Term& term : m_terms)
            lag = std::min(lag, term.lag);
        return lag;
    }
    int LargestLead() const override
    {
        int lead = 0;
        for (const Term& term : m_terms)
            lead = std::max(lead, term.lag);
        return lead;
    }
    const ColumnList& Series() const override { return m_columns; }
    const ArmaTerms* Arma() const override { return nullptr; }
    void BeginEvaluation() override { *m_currentAtBegin = CurrentWorkfile(); }
    void EndEvaluation() override {}
    const ReferenceList& References() const override { return m_references; }
    int Size() const override { return m_size; }

private:
    std::vector<Term> m_terms;
    vstring m_text;
    workfile* m_page;
    int m_size;
    std::atomic<int>* m_evaluations;
    workfile** m_currentAtBegin;
    ReferenceList m_references;
    ColumnList m_columns;
};

class SumEvaluator : public ConditionEvaluator {
public:
    SumEvaluator() { InstallConditionEvaluator(this); }
    ~SumEvaluator() { InstallConditionEvaluator(nullptr); }
    SumEvaluator(const SumEvaluator&) = delete;
    SumEvaluator& operator=(const SumEvaluator&) = delete;

    std::unique_ptr<CompiledCondition> Compile(const vstring& text, const vstring&, workfile* page, int mode) override
    {
        ++compiles;
        std::string source;
        for (const char* p = text.optr(); *p; ++p)
            if (*p != ' ')
                source += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (source.empty() || source.find('?') != std::string::npos) {
            SetErrorText(14, "", text);
            return nullptr;
        }
        std::vector<SumFormula::Term> terms;
        int size = 1;
        size_t at = 0;
        while (at <= source.size()) {
            size_t end = source.find('+', at);
            if (end == std::string::npos)
                end = source.size();
            std::string word = source.substr(at, end - at);
            at = end + 1;
            if (word == "@WIDE") {
                size += 200;
                continue;
            }
            SumFormula::Term term;
            if (std::isdigit(static_cast<unsigned char>(word[0]))) {
                term.number = std::atof(word.c_str());
            } else {
                const size_t open = word.find('(');
                term.name = word.substr(0, open);
                if (open != std::string::npos)
                    term.lag = std::atoi(word.c_str() + open + 1);
                if (term.name != "ERR" && mode == 0 && !page->FindObject(term.name.c_str(), 0, false)) {
                    SetErrorText(6, term.name.c_str(), "");
                    return nullptr;
                }
            }
            terms.push_back(term);
            ++size;
        }
        return std::make_unique<SumFormula>(std::move(terms), source, page, size, &evaluations, &currentAtBegin);
    }

    int compiles = 0;
    std::atomic<int> evaluations{0};
    // The current workfile when the last run of evaluations began.
    workfile* currentAtBegin = nullptr;
};

// A fresh page made current: quarterly from 1990Q1 to 2000Q4 (44
// observations) unless told otherwise, with its built-in series.
class FormulaPage {
public:
    explicit FormulaPage(int frequency = kFreqQuarterly, const char* start = "1990q1", const char* end = "2000q4")
    {
        krvcommon_initialize(nullptr);
        page = new workfile();
        SetCurrentWorkfile(page);
        EXPECT_EQ(InitNewPage(*page, frequency, start, end, DayTimeSpan{}, 1, false), 1) << FormatErrorMessage().optr();
    }
    ~FormulaPage()
    {
        ClearError();
        SetCurrentWorkfile(nullptr);
        delete page;
        ClearError();
    }
    FormulaPage(const FormulaPage&) = delete;
    FormulaPage& operator=(const FormulaPage&) = delete;

    // A named ordinary series with the values given from the first
    // observation on, NA after them; its dependants follow.
    series* Series(const char* name, const std::vector<double>& values = {}) const
    {
        auto* made = new series(name, true, true, kSeriesNumeric);
        if (!values.empty())
            made->SetValuesOver(PageSample(), values);
        return made;
    }
    // A named formula series: made, named, then given its definition as
    // typed.
    series* Formula(const char* name, const char* definition) const
    {
        series* made = Series(name);
        made->SetDefinitionText(definition);
        return made;
    }
    series* Find(const char* name) const { return dynamic_cast<series*>(page->FindObject(name, 0, false)); }
    sample& PageSample() const { return *dynamic_cast<sample*>(page->SampleObject()); }

    workfile* page = nullptr;
};

inline std::vector<double> FirstValues(const series& s, int n)
{
    return std::vector<double>(s.Data(), s.Data() + n);
}

inline bool AllNA(const series& s)
{
    for (int i = 0; i < s.ObservationCount(); ++i)
        if (!s.IsNAAt(i))
            return false;
    return true;
}

} // namespace formulatest
