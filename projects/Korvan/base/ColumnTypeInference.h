#pragma once

// Deciding what a column of text cells holds: text, numbers (the narrowest
// integer width that holds them, or doubles) or dates. The evidence is
// gathered cell by cell in one pass and the decision reads the counters
// against a threshold of the caller (0.95 for paste); the values are never
// looked at again. Date evidence goes into a DateFieldStats, which decides
// the written form of the dates. Nothing here sets the error record.

#include <cstdint>

#include "DateFormInference.h"
#include "NumberFormatSpec.h"

// Storage type codes of a decided column.
constexpr int kColumnText = 2;
constexpr int kColumnInt8 = 7;
constexpr int kColumnUInt8 = 8;
constexpr int kColumnInt16 = 9;
constexpr int kColumnUInt16 = 10;
constexpr int kColumnInt32 = 11;
constexpr int kColumnUInt32 = 12;
constexpr int kColumnDouble = 20;
constexpr int kColumnDate = 30;

// Classes of storage type codes.
constexpr int kColumnClassUndecided = 0;
constexpr int kColumnClassText = 1;
constexpr int kColumnClassNumber = 2;
constexpr int kColumnClassDate = 3;

// The class of a storage type code (0 to 35; 0 for any other code).
int ColumnTypeClass(int typeCode);

// A candidate missing-value text: the first 22 bytes of a text cell.
struct MissingValueSlot {
    char text[24] = {};
    int length = 0;
    int count = 0;
};

struct ColumnTypeStats {
    int cells = 0;
    int maxRawLength = 0; // longest cell before trimming
    int maxLength = 0;    // ... after trimming
    int quoted = 0;       // cells wrapped in matching single or double quotes
    int numeric = 0;
    int dateLike = 0;
    int text = 0;         // other non-empty cells
    int empty = 0;        // empty or missing cells
    int decimalComma = 0; // numbers read only with a decimal comma
    double minValue = 0;
    double maxValue = 0;
    bool allIntegral = false;
    DateFieldStats dates;
    MissingValueSlot naSlots[3];
    int naSlotCount = 0;
    // The decision.
    int typeCode = 0;
    int width = -1;
    uint32_t typeFlags = kFormNotDate;
    NumberFormatSpec numberFormat; // kind g, decimals 999; flags set by the decision

    // One cell (null: missing). With `trim` white space and one pair of
    // matching quotes around the text are dropped; `noNumbers` skips the
    // number reading.
    void AddCell(const char* cell, int length, bool trim, bool noNumbers);
    // Decides the column's type; false when it fell back to text. `naText`
    // (may be null) names the missing-value text to allow.
    bool DecideType(double threshold, bool allowIntegerTypes, bool forceDate, const char* naText);
    // The decision (outputs may be null); answers its class.
    int GetType(int* typeCode, int* width, uint32_t* flags) const;
};

// Every counter 0, no decision, the date statistics reset (their date
// setting kept).
void InitColumnTypeStats(ColumnTypeStats& stats);

// A cell read under the column's decided type: a day number with the time
// as a fraction for date columns, else the number; NA when it does not read.
double ParseCellAsColumnType(const ColumnTypeStats& stats, const char* cell, int length);
