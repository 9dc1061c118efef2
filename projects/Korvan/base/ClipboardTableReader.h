#pragma once

// Reading a table pasted from the clipboard: the text is split into records
// (lines) and fields under one of a few delimiter modes (or a mode detected
// from the text), one ColumnTypeStats per variable decides each variable's
// type, the first record is checked for a header of names, and the cells
// are then handed out one by one as text or as values read under their
// variable's type. Variables are normally the fields of a record; with the
// by-records orientation each record is one variable.
//
// Delimiter modes:
//   0  none: the whole line is one field
//   1  ","  (blanks and tabs skipped before a field)
//   2  ";"  (blanks and tabs skipped)
//   3  tab  (blanks skipped)
//   4  runs of blanks and tabs
//   5  only two or more blanks or tabs in a row
//   6  any of blank, tab , : ; / \ | !  (runs merge)
//   7  detected from the text (0 to 5)
// In every mode the double and the single quote quote a field and the
// quotes are dropped; a doubled quote inside stays as two characters.

#include <memory>
#include <string>
#include <vector>

#include "ColumnTypeInference.h"

class IClipboard;

// Header decisions of Analyse.
constexpr int kHeaderNone = 0;       // the first record matches the types: data
constexpr int kHeaderData = 1;       // the first record is taken as data
constexpr int kHeaderNames = 2;      // every variable has a name
constexpr int kHeaderSomeNames = 3;  // names over a contiguous part, the rest empty
constexpr int kHeaderOther = 4;      // a header that is not a list of names

class DelimitedTextReader {
public:
    DelimitedTextReader() = default;
    DelimitedTextReader(const DelimitedTextReader&) = delete;
    DelimitedTextReader& operator=(const DelimitedTextReader&) = delete;

    // Takes the clipboard's plain text, else its "CSV" text (then isCsv);
    // forgets any statistics, rewinds, and sets mode 1 for CSV text and
    // mode 3 otherwise, by fields. False when the clipboard offers neither.
    bool AttachClipboard(const IClipboard& clipboard);
    // The same for a text at hand.
    void AttachText(std::string text, bool isCsv);
    // Frees the statistics and the text.
    void Release();

    void SetDelimiterMode(int mode);
    // Up to 31 delimiters and skipped characters and 7 quotes; 0 (and no
    // change) for longer sets, else 1. With `spanRecords` a quoted field
    // runs on across line ends.
    int SetDelimiters(const char* delimiters, const char* skipChars, const char* quotes, bool stripQuotes,
                      bool spanRecords);
    // The mode (0 to 5) that suits the text.
    int DetectDelimiterMode() const;
    void SetByRecords(bool byRecords) { m_byRecords = byRecords; }

    void Rewind();
    // The next field of the current record (not zero-terminated) and its
    // length; null at the end of the record.
    const char* NextField(int& length);
    // Moves to the next record; false at the end of the text.
    bool NextRecord();
    // Skips the rest of the current line, then NextRecord.
    bool SkipRecord();

    // Finds the table's shape, the variables' types and the header.
    // `headerMode` 0 says there is no header, 2 that there is one; any
    // other value lets the text decide. At most `maxRecords` observations
    // feed the statistics.
    void Analyse(int headerMode, int maxRecords, double threshold);
    // The next field read under its variable's type: 1, or 0 with NA at
    // the end of the record.
    int ReadCellValue(double& value);
    // Grows or shrinks the statistics to n variables (0 frees them).
    void ResizeColumns(int n);

    bool IsCsv() const { return m_isCsv; }
    int HeaderKind() const { return m_headerKind; }
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    int RecordIndex() const { return m_recordIndex; }
    int FieldIndex() const { return m_fieldIndex; }
    // The statistics of variable i (null past the end).
    const ColumnTypeStats* Stats(int i) const;
    // The date setting that ambiguous dates of new statistics follow.
    void SetDayFirst(bool dayFirst) { m_dayFirst = dayFirst; }

private:
    bool IsDelimiter(char c) const;
    bool IsSkipped(char c) const;
    bool IsQuote(char c) const;
    bool AtLineEnd(int pos) const;
    ColumnTypeStats& StatsAt(int i);
    void FeedFirstRecord();

    std::string m_text;
    int m_length = 0;
    bool m_isCsv = false;
    std::string m_skipChars;
    std::string m_delimiters;
    std::string m_quotes;
    bool m_stripQuotes = true;
    bool m_spanRecords = false;
    bool m_runDelimiter = false;
    bool m_byRecords = false;
    bool m_dayFirst = false;
    int m_headerKind = 0;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<std::unique_ptr<ColumnTypeStats>> m_stats;
    int m_cursor = 0;
    int m_recordIndex = 0;
    int m_fieldIndex = 0;
    bool m_endOfRecord = false;
};
