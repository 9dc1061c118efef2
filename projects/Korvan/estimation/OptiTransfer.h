#pragma once

// The optimiser options of one estimation: method (and the legacy method's
// sub-method), step method, iteration limit and convergence tolerance, and
// the derivative choices. The record reads them from a command's 25 option
// words, validates them, writes back the words that differ from the
// defaults, describes the method for the output header and gives the flag
// word of the Newton-type optimiser.
//
// Method codes: 0 BFGS, 1 OPG - BHHH (Gauss-Newton for least squares),
// 2 Newton-Raphson, 3 Fisher scoring, 4 the legacy engine, 5 to 9 others.
// Legacy sub-methods: 0 Marquardt, 1 BHHH, 2 Newton-Raphson, 3 IRLS.
// Step methods: 0 Marquardt (hook step), 1 dogleg, 2 line search.

#include <vector>

#include "vstring.h"

// The iteration limit and convergence tolerance as typed (expressions
// evaluated when used) and the show-settings switch.
class IterationOptions {
public:
    // The settings' defaults, then the words when given.
    explicit IterationOptions(const vstring* options = nullptr);

    void Read(const vstring* options);
    // Appends "conv=", "maxit=" and "showopts"/"-showopts" where they differ
    // from the settings; returns the next index.
    int Write(vstring* options, int index, bool upper) const;
    // 1 when both values are usable; otherwise reports (an error with
    // `raise`, else a status line) and returns 0.
    int Validate(bool raise) const;

    // The convergence tolerance in 1e-24 .. 0.2 (1e-24 for a text that
    // gives no number); NA while an error is pending.
    double EvalDoubleText() const;
    // The iteration limit; -1 while an error is pending or when the text
    // gives no number.
    int EvalIntText() const;

    vstring maxIterationsText;
    vstring convergenceText;
    int showSettings = 0;
};

class OptiTransfer {
public:
    static constexpr int kLegacyMethod = 4;
    // Record flags.
    static constexpr int kNumericDerivOffered = 0x1;
    static constexpr int kLegacyDerivOffered = 0x20;
    static constexpr int kGaussNewtonNames = 0x80;
    static constexpr int kDerivDialogVariant = 0x100;
    // Optimiser flag of numeric-only derivatives.
    static constexpr int kNumericDerivFlag = 0x2000000;

    OptiTransfer(const vstring* optionSource, int defaultMethod, int recordFlags, int optionsVersion);
    virtual ~OptiTransfer() = default;
    OptiTransfer(const OptiTransfer&) = default;
    OptiTransfer& operator=(const OptiTransfer&) = default;

    virtual void ReadOptions(const vstring* options);
    virtual int Validate(bool raise);
    virtual int WriteOptions(vstring* options, int index, bool upper);
    virtual int WriteMethod(vstring* options, int index);
    virtual int WriteLegacyMethod(vstring* options, int index);
    virtual int WriteIterationOptions(vstring* options, int index);
    virtual int WriteDerivativeOptions(vstring* options, int index);
    virtual vstring& OptionsText(bool upper);
    virtual vstring& Describe();
    virtual int OptimizerFlags() const { return StepFlags() | NumericDerivativeFlag(); }

    void SetOfferedMethods(std::vector<int> methods);
    void SetOfferedLegacyMethods(std::vector<int> methods);
    // Replaces the legacy tables (keywords, dialog names, description
    // names), each of four entries.
    void SetLegacyTables(const char* const* keywords, const char* const* names, const char* const* descriptions);
    // The Gauss-Newton naming of method 1, chosen by record flag 0x80.
    void SetGaussNewtonNames(bool on);
    // Replaces the method keyword and name tables (ten entries each, by
    // code); the Gauss-Newton flag no longer chooses the names.
    void SetMethodTables(const char* const* keywords, const char* const* names);

    void SetDefaults();
    void SelectMethod(int code);
    void SelectLegacyMethod(int code);
    int MethodPosition(int code) const;
    int LegacyMethodPosition(int code) const;
    int StepFlags() const;
    int NumericDerivativeFlag() const;

    const char* MethodKeyword(int code) const;
    const char* MethodName(int code) const;

    std::vector<int> offeredMethods;
    int method = 0;
    int defaultMethod = 0;
    int methodPosition = -1;
    int bhhhAlias = 0;
    int gaussAlias = 0;
    std::vector<int> offeredLegacyMethods;
    int legacyMethod = 0;
    int legacyDefault = -1;
    int legacyPosition = -1;
    int stepMethod = 0;
    IterationOptions iteration;
    int numericOnly = 0;
    int favourAccuracy = 1;
    int favourSpeed = 0;
    int16_t optionsVersion = 0;
    int recordFlags = 0;
    int ready = 0;
    const vstring* optionSource = nullptr;

protected:
    const char* const* m_methodKeywords;
    const char* const* m_methodNames;
    const char* const* m_legacyKeywords;
    const char* const* m_legacyNames;
    const char* const* m_legacyDescriptions;
};

// Offers BFGS, OPG/Gauss-Newton, Newton-Raphson and the legacy engine with
// its Marquardt and BHHH sub-methods.
class StandardOptiTransfer : public OptiTransfer {
public:
    StandardOptiTransfer(const vstring* optionSource, int defaultMethod, int recordFlags, int optionsVersion);
};

// Offers BFGS, OPG/Gauss-Newton and Newton-Raphson only.
class StandardNewOptiTransfer : public OptiTransfer {
public:
    StandardNewOptiTransfer(const vstring* optionSource, int defaultMethod, int recordFlags, int optionsVersion);
};
