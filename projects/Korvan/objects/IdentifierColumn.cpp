#include "IdentifierColumn.h"

#include "ThreadState.h"
#include "krvcommon.h"

double IdentifierColumn::Value(int obs) const
{
    const DblVector* numbers = Numbers();
    if (!numbers || obs < 0 || obs >= numbers->Length())
        return dNA;
    return (*numbers)[obs];
}

vstring& IdentifierValueText(const IdentifierColumn& column, int obs)
{
    if (obs < 0 || obs >= column.Count()) {
        vstring& out = NextRingString();
        out = "";
        return out;
    }
    if (const StrnVector* texts = column.Texts()) {
        const StrnRef slot = texts->Ref(obs);
        vstring& out = NextRingString();
        out = vstring(slot.data ? slot.data : "", slot.Length());
        return out;
    }
    const char* text = FormatValueWithValueMap(column.Value(obs), column.DisplayCode(), false, column.ValueLabels());
    // The formatter may hand back a ring slot itself; copy before taking
    // the next one.
    vstring copy(text ? text : "");
    copy.itrim();
    vstring& out = NextRingString();
    out = copy;
    return out;
}

IdColumn::IdColumn(const char* name, const DblVector& numbers, DisplayFormatCode code)
    : m_name(name ? name : ""), m_alpha(false), m_numbers(numbers), m_code(code)
{
}

IdColumn::IdColumn(const char* name, const StrnVector& texts) : m_name(name ? name : ""), m_alpha(true), m_texts(texts)
{
}

int IdColumn::Count() const { return m_alpha ? m_texts.Count() : m_numbers.Length(); }
