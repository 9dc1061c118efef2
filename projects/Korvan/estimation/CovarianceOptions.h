#pragma once

// The coefficient covariance options of one estimation.
//
// OptiBaseCovTransfer holds the covariance method (0 ordinary, 1
// Huber-White, 2 GLM, 3 HAC, 4 heteroskedasticity-consistent of a chosen
// type, 5 user-weighted HC, 6 cluster-robust, 7 to 11 others), the
// information matrix behind it (0 outer product of gradients, 1 observed,
// 2 expected Hessian) and the degrees-of-freedom adjustment. OptiCovTransfer
// adds the HC and CR types (0 to 7: HC0/CR0 ... HC4m/CR4m = 5, HC5/CR5 = 6,
// user-specified = 7), the cluster series, the k parameters of the 4m and 5
// types (expressions evaluated when used) and the user weight series.
//
// Both read a command's 25 option words, validate, write back the words
// that differ from the defaults and describe their parameters.

#include <vector>

#include "vstring.h"

class OptiBaseCovTransfer {
public:
    // Record flags.
    static constexpr int kDfOffered = 0x2;
    static constexpr int kDfOnByDefault = 0x4;
    static constexpr int kLegacyDfOffered = 0x10;
    static constexpr int kTypes01Offered = 0x200;
    static constexpr int kTypes2To6Offered = 0x400;
    static constexpr int kUserTypeOffered = 0x800;

    OptiBaseCovTransfer(const vstring* optionSource, int defaultMethod, int defaultInfo, int recordFlags);
    virtual ~OptiBaseCovTransfer() = default;
    OptiBaseCovTransfer(const OptiBaseCovTransfer&) = default;
    OptiBaseCovTransfer& operator=(const OptiBaseCovTransfer&) = default;

    virtual void CopyFrom(const OptiBaseCovTransfer& other);
    virtual void ReadOptions(const vstring* options);
    virtual void ReadLegacyOptions(const vstring* options);
    virtual int Validate(bool raise);
    virtual int ValidateLegacy(bool raise);
    virtual int WriteOptions(vstring* options, int index, bool upper);
    virtual int WriteLegacyOptions(vstring* options, int index, bool upper);
    virtual vstring& OptionsText(bool upper);
    virtual vstring& LegacyOptionsText(bool upper);
    virtual int OfferedCount() const { return static_cast<int>(offeredMethods.size()); }
    virtual bool IsRobust() const { return method == 1 || method == 3; }

    void SetOfferedMethods(std::vector<int> methods);
    void SetOfferedInfoMatrices(std::vector<int> codes);
    // Replaces the covariance keyword, dialog and description tables (each
    // of twelve entries, by code).
    void SetMethodTables(const char* const* keywords, const char* const* names, const char* const* descriptions);

    void SelectCovarianceMethod(int code);
    int FindCovarianceMethod(int code) const;
    void SelectInfoMatrix(int code);
    int FindInfoMatrix(int code) const;
    // The d.f. adjustment is on by default (both flags 0x2 and 0x4).
    bool DfOnByDefault() const { return (recordFlags & (kDfOffered | kDfOnByDefault)) == (kDfOffered | kDfOnByDefault); }

    const char* MethodKeyword(int code) const;
    const char* MethodName(int code) const;
    const char* MethodDescription(int code) const;
    static const char* InfoMatrixKeyword(int code);
    static const char* InfoMatrixName(int code);

    int method;
    int defaultMethod;
    int methodPosition = -1;
    int infoMatrix;
    int defaultInfo;
    int infoPosition = -1;
    int dfAdjust = 0;
    int recordFlags;
    const vstring* optionSource;
    std::vector<int> offeredMethods;
    std::vector<int> offeredInfo;
    int ready = 0;

protected:
    // The d.f. word to write, or null.
    const char* DfWord() const;

    const char* const* m_keywords;
    const char* const* m_names;
    const char* const* m_descriptions;
};

class OptiCovTransfer : public OptiBaseCovTransfer {
public:
    static constexpr int kHc4m = 5;
    static constexpr int kHc5 = 6;
    static constexpr int kUserType = 7;

    OptiCovTransfer(const vstring* optionSource, int defaultMethod, int defaultInfo, int recordFlags);

    void SetDefaults();
    void CopyAll(const OptiCovTransfer& other);

    void ReadOptions(const vstring* options) override;
    int Validate(bool raise) override;
    int WriteOptions(vstring* options, int index, bool upper) override;
    bool IsRobust() const override { return method == 1 || (method >= 3 && method <= 6); }

    // Ring temporaries, empty unless the method uses them.
    vstring& ClusterSeriesName() const;
    vstring& UserWeightSeriesName() const;
    // NA unless the method and type use them, or while an error is pending.
    double HcK1() const;
    double HcK2() const;
    double HcK() const;
    double CrK1() const;
    double CrK2() const;
    double CrK() const;
    // Parameter descriptions for the output header; empty unless they apply.
    vstring& CrK1K2Text() const;
    vstring& CrKText() const;
    vstring& HcK1K2Text() const;
    vstring& HcKText() const;

    static const char* HcKeyword(int type);
    static const char* CrKeyword(int type);
    static const char* HcName(int type);
    static const char* CrName(int type);
    static const char* HcLongName(int type);
    static const char* CrLongName(int type);

    int hcType = 2;
    int crType = 1;
    vstring clusterSeries;
    vstring k1Text;
    vstring k2Text;
    vstring kText;
    vstring userWeightSeries;
    std::vector<int> offeredTypes;

private:
    bool UsesHcTypes() const { return method == 4 || method == 5; }
    bool IsUserSpecified() const;
    // The HC or CR type that applies to the method, -1 for neither.
    int ActiveType() const;
    vstring& K1K2Text(double k1, double k2) const;
};

// Older stored equations mark robust covariances by bare letters: H
// (Huber-White), N (HAC) and G (GLM). These convert 25 option words between
// that form and the COV= option.
void CovOptionToLetter(vstring* options);
void CovLetterToOption(vstring* options);
