#pragma once

// Specifications whose definition is an expression: RpnDepSpec compiles
// the definition text through the installed expression evaluator
// (ConditionEvaluator.h) and registers the objects it names as precedents,
// phantoms standing for the names the page does not know; seriesDepSpec
// is the specification of a formula series, which recomputes its owner's
// values from the expression.
//
// Definition kinds (`specKind`): 0 none; 1 a database or import link; 2 a
// compiled formula; 3 a formula whose undefined names are errors; 4 a
// formula whose undefined names become phantoms. Kinds 3 and 4 are the
// requests: a successful compile always leaves 2; a definition kept
// uncompiled (while a page loads, or read from a file) keeps its request.
//
// Formula states: no definition; uncompiled; compiled; disabled (a
// precedent was deleted: the owner is NA while `fillWhenDisabled` is set);
// cyclic (`inCycle`: the owner is NA). A disabled definition comes back
// when an object of the missing name is made (ResolvePhantom).

#include <memory>
#include <vector>

#include "ConditionEvaluator.h"
#include "DependencySpec.h"

class series;

enum DefinitionKind : int {
    kDefinitionNone = 0,
    kDefinitionLink = 1,
    kDefinitionCompiled = 2,
    kDefinitionStrict = 3,
    kDefinitionLenient = 4,
};

// Error codes of definitions.
constexpr int kErrLinkNotFound = 182;    // "was not found"
constexpr int kErrNumericToText = 860;   // "Can not assign numeric expression to string variable"
constexpr int kErrTextToNumeric = 861;   // "Can not assign string expression to numeric variable"
constexpr int kErrNoEvaluator = 1343;    // "Not available": nothing compiles expressions

class RpnDepSpec : public dependencySpec {
public:
    RpnDepSpec(nobject& owner, workfile* page);
    ~RpnDepSpec() override;

    // The definition kind.
    int Kind() const override { return specKind; }

    // Unlinks, then registers the names of the compiled expression.
    int RegisterPrecedents() override;
    // Recomputes the observations that read the changed observation of the
    // precedent (a whole update when the precedent is read at a lag that
    // depends on the observation).
    int UpdateObservation(nobject& precedent, int obs, bool refresh) override;
    // Disables the definition; the phantom of the name takes the
    // precedent's place and the owner is updated.
    int PrecedentDeleted(nobject& object, const vstring& name, int phantomType, bool fill) override;
    // The object takes the phantom's place; when no phantom is left the
    // definition is compiled and computed again (1), else it stays waiting
    // (0).
    int ResolvePhantom(phantomDep& phantom, nobject& object) override;
    // Also forgets the expression and the definition kind.
    void Clear() override;
    // No definition kind, no precedents, no dependents.
    bool IsEmpty() const override;

    // Compiles the text as the owner's definition of the kind in the
    // specification's page, registers its precedents and checks for a
    // cycle (error 1055, the owner's values left as they were). Kind 0
    // (or an empty text) drops the definition. While a page loads the
    // definition is kept uncompiled. Nothing while an error is pending.
    virtual void SetDefinition(const vstring& text, int kind, bool compute);
    // The compiled definition, or null.
    CompiledCondition* CompiledDefinition() const { return m_expression.get(); }

    // The observation range computed; -1 when made.
    int firstObs = -1;
    int lastObs = -1;
    int specKind = kDefinitionNone;

protected:
    // Evaluates and stores one observation of the owner.
    virtual void ComputeObservation(int obs) = 0;
    void DeleteExpression();
    // True while an update of this specification runs: an update that
    // comes round again through a cycle does nothing.
    bool m_updating = false;
    // Set while the expression is being deleted.
    bool m_clearing = false;
    std::unique_ptr<CompiledCondition> m_expression;
    // Names read at a lag that depends on the observation.
    std::vector<vstring> m_lagNames;
};

class seriesDepSpec : public RpnDepSpec {
public:
    seriesDepSpec(series& owner, workfile* page);
    // Leaves the page's list of unnamed formula objects.
    ~seriesDepSpec() override;

    // Recomputes the owner when the stamp is not older than its own: the
    // specification's page is current meanwhile; a disabled or cyclic
    // definition fills NA (with fillWhenDisabled); the last evaluation
    // error becomes deferredError; then the dependants are updated with
    // the owner's stamp.
    void Update(const ChangeStamp& stamp, bool refresh) override;
    // The text becomes the owner's definition; with compute a formula is
    // compiled and computed (an unnamed owner joins its page's unnamed
    // formula objects). Database and import links are refused with error
    // 182.
    void SetDefinition(const vstring& text, int kind, bool compute) override;
    void Clear() override;

protected:
    void ComputeObservation(int obs) override;

private:
    series& SeriesOwner() const;
    // The whole range of the owner from the expression.
    void ComputeAll();
    // The series a definition that is one series at lag 0 copies, or null.
    series* PlainCopySource() const;
};
