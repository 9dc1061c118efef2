#pragma once

// series: the column data object of a workfile page, one double per
// observation of the page (element i is observation i), NA where a value
// is missing. It is a column Vector whose row count is the page's
// observation count, and the value column that samples and expressions
// read.
//
// Kinds: 0 an ordinary numeric series; 2 a formula series, whose values
// are computed from its definition and follow its precedents (the
// dependency specification in the header, FormulaSpec.h); 5 and 6 the
// database and import links, whose values come from elsewhere. The alpha
// series, proxies and page links (kinds 1, 3, 4) are classes of their own
// that share the page's all-NA stand-in data; this class makes the kinds with
// values of their own.
//
// Each page owns one constant series, "&&Const", all 1.0, written C in
// specifications; it is derived (not an ordinary member) and never
// editable.
//
// Used on the user-interface thread; formula series are recomputed on
// worker threads only inside their specification's update.

#include <cstdint>
#include <memory>
#include <vector>

#include "ConditionEvaluator.h"
#include "Vector.h"

class sample;
class workfile;

enum SeriesKind : int {
    kSeriesNumeric = 0,
    kSeriesAlpha = 1,
    kSeriesFormula = 2,
    kSeriesProxy = 3,
    kSeriesLink = 4,
    kSeriesDatabaseLink = 5,
    kSeriesImportLink = 6,
};

// Spreadsheet sort orders.
enum SeriesSortOrder : uint8_t {
    kSortObsAscending = 0,
    kSortObsDescending = 1,
    kSortValueAscending = 2,
    kSortValueDescending = 3,
};

// The page's constant series.
constexpr const char* kConstSeriesName = "&&Const";
// The name a specification writes it under.
constexpr const char* kConstSeriesSpecName = "C";
// The page's residual series.
constexpr const char* kResidSeriesName = "RESID";

// Error codes of series.
constexpr int kErrUnknownSortOrder = 1595;
constexpr int kErrConversionOption = 806; // "Invalid frequency conversion option: "

// Settings that new series take: the spreadsheet sort order and header
// flag byte 0 (the spreadsheet flags). The settings object writes them;
// readers take no lock.
struct SeriesSettings {
    uint8_t sortOrder = kSortObsAscending;
    uint8_t sheetFlags = 0;
};
SeriesSettings CurrentSeriesSettings();
void SetSeriesSettings(const SeriesSettings& settings);

class series : public Vector, public ValueColumn {
public:
    // ---- construction ----
    // Over the current page's observations; with fillNA every value NA.
    explicit series(bool fillNA = true);
    // A copy of the source over the page: the page's current sample takes
    // the source's values (the rest is NA); its display format, conversion
    // word and conversion options come along. Kind 0.
    explicit series(const series& source);
    // The source shifted: element i := source element i + shift wherever
    // i + shift lies in the page and in the cross-section of i; NA
    // elsewhere.
    series(const series& source, int shift);
    // A series of the kind (0, 2, 5 or 6), NA-filled, registered under the
    // name in the current page (RenameIn with the two naming flags). The
    // name "&&Const" makes the constant series, all 1.0.
    series(const char* name, bool checkName, bool listed, int kind);
    // A formula or link series of the kind from its definition, NA-filled
    // and stamped, then the definition is set (SetDependency).
    series(int kind, const vstring& definition);
    // From a stored record (types 10, 11 and 60), as many observations as
    // the record holds (SeriesRecords.cpp).
    explicit series(diskBuffer& buffer);
    // The workbook's references go, dependants are told, the specification
    // is detached and deleted.
    ~series() override;

    series& operator=(const series&) = delete;

    // ---- fields ----
    int kind = kSeriesNumeric;
    // The kind of the definition the series still carries: equal to kind
    // while a definition is active; the former kind after a formula or
    // link became ordinary values keeping its text; 0 when it was dropped.
    int lastKind = kSeriesNumeric;
    // The attached value map's name ("" when none).
    vstring valueMapName;
    // When present, the series' name text is this.
    std::unique_ptr<vstring> nameOverride;
    // Stored with the series record; reset when the series is re-aligned.
    vstring auxText;
    int32_t auxNumber = 0;
    uint8_t sortOrder = kSortObsAscending;
    // 1 when the series was made over the page.
    uint8_t pageSized = 1;
    // The text import's format code (100 to 200), else -1.
    int32_t importFormat = -1;
    vstring attributeTexts[4];
    // Kept and copied with the frequency-conversion word.
    int32_t conversionOptions = 0;

    // ---- the value column ----
    int ValueKind() const override { return kTypeSeries; }
    // The value at an observation; NA outside the series.
    double ValueAt(int obs) const override;
    bool IsMissingText(int obs) const override { return IsNAAt(obs); }
    bool IsAutoSeries() const override { return IsUnnamedDerived() != 0; }

    // ---- object operations ----
    int TypeCode() const override { return kTypeSeries; }
    int IsSeriesLike() const override { return 1; }
    // The override when present; the name when named or without a
    // specification; else the definition text.
    vstring& NameString() const override;
    // "C" for the constant series; the name (with the lag) otherwise.
    vstring& NameFor(int lag) const override;
    int ClassInfoValue() const override;
    // ---- views and procedures (SeriesCommands.cpp) ----
    // The series view and procedure words.
    const ClassInfoRecord& ClassInfo() const override;
    // A negative code is the current view; procedures run and leave 0 in
    // the code; the sheet is answered for 0.
    viewObject* DoCommand(int& code, const vstring* options, const vstring& text) override;
    // The sheet (0) and the statistics table (24) with their command texts.
    viewObject* DoMenuCommand(int viewCode, int mode, vstring* commandText) override;
    int ViewMenuNumber() const override;
    int ProcMenuNumber() const override;
    int StorageRecordType() const override;
    // 0 for kinds 2, 4, 5, 6 and for the page's constant series.
    int IsOrdinaryMember() override;
    int IsFormula() const override { return kind == kSeriesFormula; }
    int IsDatabaseLink() const override { return kind == kSeriesDatabaseLink; }
    int IsDatasetLink() const override { return kind == kSeriesImportLink; }
    int IsUnnamedDerived() const override;
    // Kind 2 or above but not a page link, with a database link
    // specification: such a series refreshes itself.
    int IsAutoUpdating() const override;
    // 58 (the definition view) when the series has a definition text.
    int DependencyKind() const override;
    // "Formula:" for a lenient uncompiled formula, else empty.
    vstring& DefinitionCaption() const override;
    // A derived series turns into ordinary data; its definition goes into
    // the history.
    void RefreshDerivedRemark() override;
    // Recomputes a formula from its text (Recompute (0)).
    void Recompute() override { Recompute(false); }
    // Conversion word, options, value map name, display format, graph
    // attributes, definition text, attribute texts and import format; with
    // copy also the label record.
    void CopyAttributesFrom(const nobject* source, bool copy) override;

    // ---- kinds ----
    // The constant series of its page.
    bool IsConstSeries() const;
    int IsLinkKind() const { return kind == kSeriesLink; }
    int WasFormula() const { return lastKind == kSeriesFormula; }
    int WasLink() const { return lastKind == kSeriesLink; }
    int WasDatabaseLink() const { return lastKind == kSeriesDatabaseLink; }
    int WasImportLink() const { return lastKind == kSeriesImportLink; }
    int WasExternalLink() const { return WasDatabaseLink() || WasImportLink(); }
    // The common name string, whatever the override or definition says.
    vstring& PlainNameString() const;

    // ---- values (SeriesValues.cpp) ----
    int ObservationCount() const { return GetElementCount(); }
    double* Data() const { return Values(); }
    bool IsNAAt(int obs) const;
    // "NA" for a numeric series.
    const char* MissingText() const { return "NA"; }
    // Both NA is equal, one NA is not, else the doubles compare.
    bool ObservationsEqual(int i, int j) const;
    void CopyObservation(int to, int from);
    // The values at the sample's included observations, in order.
    std::vector<double> ValuesOver(const sample& s) const;
    // The sample's included observations take the values in order, until
    // either runs out; the series is marked changed and its dependants
    // updated. Refused with error 481 when the series may not be edited.
    void SetValuesOver(const sample& s, const std::vector<double>& values);
    // One observation takes a value; the dependants recompute what reads
    // it. Error 481 when not editable; an observation outside does nothing.
    void SetValueAt(int obs, double value);
    // The source's values at the sample's included observations.
    void AssignOver(const series& source, const sample& s);
    // Every value NA, then marked changed.
    void FillNAAll() { FillNA(); }
    // After the page's range changed: the values (`oldValues` over the
    // observations of `oldSample`, the page's sample before the change)
    // move to the current page's observations of their dates, NA where
    // none was; auxText and auxNumber are reset. 1 when no error is
    // pending.
    int AlignToPage(const std::vector<double>& oldValues, const sample& oldSample);
    // The spreadsheet sort order from its text (see the source).
    void SetSortOrder(const vstring& text);
    // The frequency-conversion word from its text (FrequencyConversion.h).
    void SetConversion(const vstring& text);
    // Not editable by value procedures: formulas, links, the constant
    // series.
    bool IsEditable() const;

    // ---- names in specifications ----
    // An unnamed derived series asked without `definitionFlag` gives its
    // definition rewritten for the shift and difference count; the
    // constant series "C"; otherwise SpecNameWithLag of the name.
    vstring NameFor(int shift, int differences, bool definitionFlag) const;

    // ---- definitions (FormulaSeries.cpp) ----
    // Gives the series a definition of the kind: kind 0 only makes the
    // specification that holds dependants; a formula compiles, computes
    // and makes the series kind 2. Nothing while error 4 is pending.
    void SetDependency(const vstring& text, int kind, workfile* page, bool compute);
    // The definition typed for the series ("@CLEAR" or empty drops it).
    void SetDefinitionText(const vstring& text);
    // The definition is dropped; the series keeps its values as ordinary
    // data. With dropText the definition text goes too.
    void UpdateDependency(bool dropText);
    // Recomputes a formula (or, with force, a link) from its text.
    void Recompute(bool force);

    // ---- workfile records (SeriesRecords.cpp) ----
    // The values as type 60 when the compression switch is on and they
    // compress, else 10 when the single-precision switch is on and the
    // display kind is below 7 (error 1797 for a value outside the float
    // range), else 11.
    int WriteData(diskBuffer& buffer) override;
    // The extras record: display format, value map name, definitions and
    // their kinds, the display option byte and the further fields.
    int WriteExtras(diskBuffer& buffer, workIOFile& file) override;
    void ReadExtras(diskBuffer& buffer, workIOFile& file) override;
    // A precedent outside the definition (an attached value map): the
    // series gets a specification and the object as a precedent; with
    // update it is recomputed.
    void AddPrecedentAndUpdate(nobject& object, bool update);
    void RemovePrecedentAndUpdate(nobject& object, bool update);

protected:
    Matrix* NewCopy() override;

private:
    // Vector over the current page's observation count (a 0-length series
    // without a page).
    static int PageObservations();
    void InitFields();
    // InitKind: fields for the kind and the data NA-filled.
    void InitKind(int kind);
    // The text of the definition as the remarks show it.
    vstring DefinitionRemarkText() const;
    bool IsOnPanelPage() const;
};

// A page of the current workfile gets its constant series "&&Const" and
// its residual series RESID (an ordinary series of NAs in the object
// list); its coefficient vector C is kept when it has one. Answers 1 when
// no error is pending.
int GiveBuiltInSeries(workfile& page);

// Whether the values of `target` may be written: no error is pending and
// the series may be edited (else error 481 with its name).
bool MayWriteValues(const series& target);
