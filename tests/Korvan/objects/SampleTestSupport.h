#pragma once

// Pages, value columns and a condition evaluator for the sample tests.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseDate.h"
#include "ConditionEvaluator.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "IdentifierColumn.h"
#include "PageObjectList.h"
#include "PageStructure.h"
#include "Sample.h"
#include "RecordingUiHost.h"
#include "Workfile.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace sampletest {

inline basedate Axis(int code, const char* start)
{
    basedate axis;
    EXPECT_TRUE(axis.SetFromText(code, start, nullptr)) << code << " " << start;
    return axis;
}

// A current page of `count` observations on `axis`, with its page sample.
class TestPage {
public:
    // Without `withSample` the caller gives the page its structure and
    // sample.
    TestPage(const basedate& axis, int count, bool withSample = true)
    {
        // Offsets in specifications are read through the program's host.
        krvcommon_initialize(&TheKrvCommonCallback());
        page = new workfile();
        page->SetObjects(new objectList(true, 300));
        page->SetLinks(new objectList(false, 20));
        page->SetObsCount(count);
        SetCurrentWorkfile(page);
        if (withSample)
            page->SetSampleObject(new sample(page, count, &axis));
    }
    ~TestPage()
    {
        ClearError();
        SetCurrentWorkfile(nullptr);
        delete page;
        ClearError();
    }
    TestPage(const TestPage&) = delete;
    TestPage& operator=(const TestPage&) = delete;

    sample& PageSample() const { return *dynamic_cast<sample*>(page->SampleObject()); }
    // A new sample of the page, placed in it under a name when one is given.
    sample* NewSample(const char* name = nullptr) const
    {
        auto* made = new sample(page, -1, nullptr);
        if (name) {
            EXPECT_EQ(made->RenameIn(page, name, true, true), 1) << name;
        }
        return made;
    }

    workfile* page = nullptr;
};

// A page of an annual panel: cross-section k holds the years of row k.
class PanelPage {
public:
    explicit PanelPage(const std::vector<std::vector<int>>& years)
        : cross("CROSSID", Numbers(CrossIds(years))), dates("DATEID", Numbers(YearDates(years))),
          holder(basedate(), static_cast<int>(CrossIds(years).size()), false)
    {
        const int n = static_cast<int>(CrossIds(years).size());
        workfile* page = holder.page;
        auto* structure = new WFStructure(page, basedate(), n);
        IdentifierColumn* list[] = {&cross, &dates};
        const basedate annual = Axis(10, "2001");
        EXPECT_TRUE(structure->BuildIndexFromList(list, 2, true, &annual.calendar));
        page->SetStructure(structure);
        basedate axis;
        structure->PageAxis(axis);
        page->SetSampleObject(new sample(page, n, &axis));
    }
    sample& PageSample() const { return holder.PageSample(); }
    sample* NewSample() const { return holder.NewSample(); }

private:
    static DblVector Numbers(const std::vector<double>& values)
    {
        DblVector v(static_cast<int>(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            v[static_cast<int>(i)] = values[i];
        return v;
    }
    static std::vector<double> CrossIds(const std::vector<std::vector<int>>& years)
    {
        std::vector<double> ids;
        for (size_t k = 0; k < years.size(); ++k)
            ids.insert(ids.end(), years[k].size(), static_cast<double>(k + 1));
        return ids;
    }
    static std::vector<double> YearDates(const std::vector<std::vector<int>>& years)
    {
        std::vector<double> values;
        for (const auto& row : years)
            for (int y : row) {
                int day = -1;
                YmdToDay(y, 1, 1, false, day);
                values.push_back(day);
            }
        return values;
    }

    IdColumn cross;
    IdColumn dates;
    TestPage holder;
};

// The included observations of a sample.
inline std::vector<int> Members(const sample& s)
{
    std::vector<int> out;
    for (int i = 0; i < s.obsCount; ++i)
        if (s.IsIncluded(i))
            out.push_back(i);
    return out;
}

inline std::vector<int> Span(int from, int to)
{
    std::vector<int> out;
    for (int i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

// A numeric (or alpha) column over given values; NA outside them. An alpha
// column's text is missing where the value is NA.
class TestColumn : public ValueColumn {
public:
    explicit TestColumn(std::vector<double> values, int kind = kColumnNumeric, bool autoSeries = false)
        : m_values(std::move(values)), m_kind(kind), m_auto(autoSeries)
    {
    }
    int ValueKind() const override { return m_kind; }
    double ValueAt(int obs) const override
    {
        return obs >= 0 && obs < static_cast<int>(m_values.size()) ? m_values[static_cast<size_t>(obs)] : dNA;
    }
    bool IsMissingText(int obs) const override { return ISNA(ValueAt(obs)) != 0; }
    bool IsAutoSeries() const override { return m_auto; }

private:
    std::vector<double> m_values;
    int m_kind;
    bool m_auto;
};

// A condition that is a function of the observation.
class TestCondition : public CompiledCondition {
public:
    TestCondition(const char* text, std::function<double(int)> value, int lag = 0, int lead = 0)
        : m_text(text), m_value(std::move(value)), m_lag(lag), m_lead(lead)
    {
    }
    const vstring& Text() const override { return m_text; }
    double Evaluate(int obs) override { return m_value(obs); }
    int LargestLag() const override { return m_lag; }
    int LargestLead() const override { return m_lead; }
    const ColumnList& Series() const override { return series; }
    const ArmaTerms* Arma() const override { return arma ? &*arma : nullptr; }
    void BeginEvaluation() override { ++begun; }
    void EndEvaluation() override { ++ended; }

    ColumnList series;
    std::unique_ptr<ArmaTerms> arma;
    int begun = 0;
    int ended = 0;

private:
    vstring m_text;
    std::function<double(int)> m_value;
    int m_lag;
    int m_lead;
};

// Compiles the texts it was given (blanks removed); any other text is
// error 6 ("is not defined") with the text.
class TestEvaluator : public ConditionEvaluator {
public:
    TestEvaluator() { InstallConditionEvaluator(this); }
    ~TestEvaluator() { InstallConditionEvaluator(nullptr); }
    TestEvaluator(const TestEvaluator&) = delete;
    TestEvaluator& operator=(const TestEvaluator&) = delete;

    void Define(const std::string& text, std::function<double(int)> value) { m_conditions[text] = std::move(value); }

    std::unique_ptr<CompiledCondition> Compile(const vstring& text, const vstring& sampleText, workfile*,
                                               int mode) override
    {
        lastSampleText = sampleText.optr();
        lastMode = mode;
        std::string key;
        for (const char* p = text.optr(); *p; ++p)
            if (*p != ' ')
                key += *p;
        const auto it = m_conditions.find(key);
        if (it == m_conditions.end()) {
            SetErrorText(6, text, "");
            return nullptr;
        }
        return std::make_unique<TestCondition>(key.c_str(), it->second);
    }

    std::string lastSampleText;
    int lastMode = -1;

private:
    std::map<std::string, std::function<double(int)>> m_conditions;
};

// Records the messages shown while it lives; questions get their default.
class MessageLog : public RecordingUiHost {
public:
    MessageLog() : m_scope(this) {}

private:
    ScopedUiHost m_scope;
};

} // namespace sampletest
