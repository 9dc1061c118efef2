#pragma once

// The expression evaluator that samples and formula series call
// (ConditionEvaluator.h), made of compiled formulas: a condition or a
// formula-series definition is compiled against its page into an
// RPNequation and evaluated observation by observation through the
// calling protocol of EvalConditionAt.

#include "ConditionEvaluator.h"

class CompiledConditionEvaluator : public ConditionEvaluator {
public:
    // Compiles the text on `page` (made the current page while it
    // compiles) as a formula whose value decides its kind. Mode 1, the
    // lenient second compile, passes resolution option 1 to the compiler.
    // Null with the compiler's error pending when the text does not
    // compile.
    std::unique_ptr<CompiledCondition> Compile(const vstring& text, const vstring& sampleText, workfile* page,
                                               int mode) override;
};

// Makes compiled formulas the installed evaluator; the program calls it
// once at start-up. The evaluator lives until the process ends.
void InstallCompiledConditionEvaluator();
