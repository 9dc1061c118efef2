#pragma once

// The series a page lends to lists for members that are not named series
// of their own: the expression series of a text (an unnamed formula series
// computed from the expression; the same text gives the same series) and
// the stand-in, an unnamed all-NA series that stands for a member whose
// series does not exist. Both are marked temporary: they live while a list
// (or another holder) holds them and are deleted with their last reference.

#include "vstring.h"

class CompiledCondition;
class nobject;
class series;
class workfile;

// The page lists work in: the active page of the current workfile; without
// one error 20 (or 868) is set and null answered.
workfile* CurrentListPage();

// The page's expression series of the text: an unnamed formula series of
// the page whose definition is the text (compared without regard to case,
// before and after the compiler normalised it) is reused; otherwise a new
// one is compiled (undefined names kept as NA with keepUndefined) and
// computed. Null with the compiler's error pending on failure.
series* PageExpressionSeries(workfile* page, const vstring& text, bool keepUndefined);

// The page's stand-in, made on first demand with the page's length;
// null without a page.
series* PageStandInSeries(workfile* page);

// How the option text of a specification word reads as an element index.
enum class LagOptionKind {
    // A plain integer, an empty text, or an expression without data that
    // evaluated to a number (NA reads as 0).
    Integer,
    // An expression that refers to series or other data objects.
    Expression,
    // The text does not evaluate.
    None,
};
struct LagOption {
    LagOptionKind kind = LagOptionKind::None;
    int lag = 0;
};

// Reads the option text: a plain integer directly; any other text is
// compiled for the page and, when it names no data, evaluated at the first
// observation of the page's current sample and floored. A text that does
// not compile or evaluate (or whose value lies outside the 32-bit range)
// reads as None, its error cleared.
LagOption ReadLagOption(const vstring& text, workfile* page);

// Whether the object is a page's stand-in.
bool IsStandInMember(const nobject* object);
