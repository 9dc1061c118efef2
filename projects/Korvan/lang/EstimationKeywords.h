#pragma once

// The view, procedure and member words of the estimation objects: the
// equation, the pool, the system, the VAR, the state space object, the
// likelihood object, the factor object and the model. The tables have the
// shapes of every object table (ObjectKeywordTables.h): a view and
// procedure table ends with a row without name and code -1, a member table
// with a row without name whose member class and code are 0.
//
// Each object numbers its procedures in its own way (from 200 or 201); the
// object's own procedure handler reads them. Several member words may share
// a code: the member operation also receives the word and tells them apart
// by it (the state space object's filter and smoother results share 334).
// The system, the state space object and the likelihood object keep their
// specification as text and answer the text members (codes 100001 to
// 100004) too.

#include "KeywordRecord.h"

// ---- equation ----

// Views 0 to 118, procedures from 201. The estimator procedures 201 to 248
// are the equation's estimation method numbers plus 200; FORECAST (250) and
// the procedures after it make things from an estimated equation.
extern const ViewKeyword EquationViewKeywords[];
// Vectors, matrices and lists of an estimation (class 264) and a few counts
// (263). The pool answers it too, after its own member table.
extern const KeywordRecord EquationMemberKeywords[];
// The scalar statistics and texts of an estimation (all class 263); the
// member codes are the codes of the estimation statistics labels. The
// equation and the pool search it before their class member table.
extern const KeywordRecord EstimationStatKeywords[];

// ---- the other estimation objects ----

extern const ViewKeyword PoolViewKeywords[];
extern const KeywordRecord PoolMemberKeywords[];
extern const ViewKeyword SystemViewKeywords[];
extern const KeywordRecord SystemMemberKeywords[];
extern const ViewKeyword VARViewKeywords[];
extern const KeywordRecord VARMemberKeywords[];
// State space objects (StateSpace).
extern const ViewKeyword SspaceViewKeywords[];
extern const KeywordRecord SspaceMemberKeywords[];
// Likelihood objects (MLEobject).
extern const ViewKeyword LogLViewKeywords[];
extern const KeywordRecord LogLMemberKeywords[];
// Factor objects (FactorAnalysis).
extern const ViewKeyword FactorViewKeywords[];
extern const KeywordRecord FactorMemberKeywords[];
extern const ViewKeyword ModelViewKeywords[];
extern const KeywordRecord ModelMemberKeywords[];

// The member table an object of the class searches before its class member
// table (its OwnMemberTable): the estimation statistics for the equation and
// the pool, null for every other class (names compare exactly).
const KeywordRecord* OwnMemberKeywords(const char* className);
