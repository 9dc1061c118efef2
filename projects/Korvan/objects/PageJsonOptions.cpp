#include "PageJsonOptions.h"

#include <string>

#include "DateFormat.h"

namespace {

vstring Trimmed(const vstring& text)
{
    const std::string value(text.optr());
    const size_t first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return vstring();
    const size_t last = value.find_last_not_of(" \t\r\n");
    return vstring(value.substr(first, last - first + 1).c_str());
}

} // namespace

JsonInfoOptions::JsonInfoOptions(int seriesOnlyFlag, int includePagesFlag, int includeDataFlag, int limit,
                                 int progressLabelFlag, const vstring& page, int number, const vstring& objects,
                                 const vstring& format, const vstring& further, int includeIndexFlag)
    : seriesOnly(seriesOnlyFlag),
      includePages(includePagesFlag),
      includeData(includeDataFlag),
      timeLimit(limit),
      progressLabel(progressLabelFlag),
      pageName(Trimmed(page)),
      pageNumber(number),
      objectName(Trimmed(objects)),
      dateFormat(Trimmed(format)),
      furtherText(Trimmed(further)),
      includeIndex(includeIndexFlag)
{
    objectName.upr();
    if (!objectName.len())
        objectName = "*";
    if (!dateFormat.len())
        dateFormat = CurrentDateTextSettings().dayFirst ? "DD/MM/YYYY HH:MI" : "MM/DD/YYYY HH:MI";
}

JsonInfoOptions JsonInfoOptions::ForExport()
{
    return JsonInfoOptions(1, 1, 1, 0, 1, vstring(), 0, vstring("*"), vstring(), vstring(), 1);
}
