#include "StatisticDimensionLabels.h"

#include "NumberFormatEngine.h"
#include "ObjectAttributes.h"
#include "VarList.h"

namespace {

// Room the fixed headers need, their terminator included.
constexpr int kSeriesHeaderRoom = 7;
constexpr int kCategorizationRoom = 14;
// Significant digits of the quantile probability.
constexpr int kProbabilityDigits = 4;

} // namespace

int NvMatrixColumnLabels::AppendProbability(char* buffer, int capacity, int length) const
{
    if (m_spec.code != kStatQuantile)
        return length;
    char text[40];
    const int n = FormatNumberFields(text, static_cast<int>(sizeof text) - 1, m_spec.probability * 100.0, 'g', 0,
                                     kProbabilityDigits, 0);
    text[n >= 0 && n < static_cast<int>(sizeof text) ? n : 0] = 0;
    length = AppendLabelText(buffer, capacity, length, text);
    return AppendLabelText(buffer, capacity, length, " ");
}

int NvMatrixColumnLabels::Label(char* buffer, int capacity, int category, int flags) const
{
    if (capacity <= 0)
        return 0;
    int length = 0;
    if ((flags & kLabelStatPrefix) && m_spec.code != kStatNotAllowed) {
        length = AppendProbability(buffer, capacity, length);
        const char* name = StatisticSingularName(m_spec.code);
        if (*name) {
            length = AppendLabelText(buffer, capacity, length, name);
            length = AppendLabelText(buffer, capacity, length, " of ");
        }
    }
    const int nameStart = length;
    if (category >= 0 && category < m_group.Count()) {
        const nobject* member = m_group.GetMember(category);
        const vstring name = member && (flags & kLabelDisplayName) ? DisplayNameOrName(*member)
                                                                    : vstring(m_group.GetMemberText(category));
        length = AppendLabelText(buffer, capacity, length, name.GetString());
    }
    length = TerminateLabel(buffer, capacity, length);
    ApplyTextCase(buffer + nameStart, length - nameStart, ValueCase(flags));
    return length;
}

int NvMatrixColumnLabels::Header(char* buffer, int capacity, int flags) const
{
    if (capacity <= 0)
        return 0;
    int length = 0;
    if (!(flags & kLabelStatPrefix)) {
        if (capacity >= kSeriesHeaderRoom)
            length = AppendLabelText(buffer, capacity, 0, "series");
        length = TerminateLabel(buffer, capacity, length);
        ApplyTextCase(buffer, length, NameCase(flags));
        return length;
    }
    const char* plural = StatisticPluralName(m_spec.code);
    if (m_spec.code != kStatRawData && *plural) {
        length = AppendProbability(buffer, capacity, 0);
        length = AppendLabelText(buffer, capacity, length, plural);
        return TerminateLabel(buffer, capacity, length);
    }
    if (m_group.Count() == 1)
        return Label(buffer, capacity, 0, flags);
    if (capacity >= kCategorizationRoom)
        length = AppendLabelText(buffer, capacity, 0, "Categorization");
    return TerminateLabel(buffer, capacity, length);
}
