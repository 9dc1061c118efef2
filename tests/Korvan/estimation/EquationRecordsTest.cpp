// Stored records of equations, their estimates and statistics lists: an
// equation estimated through the command language survives WFSAVE and
// WFOPEN bit for bit (coefficients, covariance, statistics, notes and the
// printed output); records written to an in-memory workfile read back
// field for field, also under the version gates of older files; damaged
// records fail with an error, never a crash.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EqEstimates.h"
#include "Equation.h"
#include "EquationVerbs.h"
#include "EstimationFixture.h"
#include "Matrix.h"
#include "ObjectExpressionCommands.h"
#include "ObjectFactory.h"
#include "SummaryStat.h"
#include "SymMatrix.h"
#include "Table.h"
#include "TestSupport.h"
#include "WorkfileFields.h"
#include "WorkfileRecordBuffer.h"
#include "krvcommon.h"

namespace {

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// lm(y ~ x1 + x2) of tests/data/equation/road_reference.R on the data the
// language fixture makes (the values EquationCommandsTest checks).
constexpr double kCoef[] = {1.0002801142361228, 1.9988520363537501, -0.49907324464871233};
constexpr double kRelTol = 1e-9;

// Everything of the estimates that a reader must give back.
void ExpectSameEstimates(const EqEstimates& a, const EqEstimates& b)
{
    ASSERT_EQ(a.CoefficientCount(), b.CoefficientCount());
    for (int i = 0; i < a.CoefficientCount(); ++i)
        EXPECT_EQ(Bits(a.Coefficient(i)), Bits(b.Coefficient(i))) << "coefficient " << i;
    ASSERT_NE(a.covariance, nullptr);
    ASSERT_NE(b.covariance, nullptr);
    ASSERT_EQ(a.covariance->GetElementCount(), b.covariance->GetElementCount());
    for (int i = 0; i < a.covariance->GetElementCount(); ++i)
        EXPECT_EQ(Bits(a.covariance->Values()[i]), Bits(b.covariance->Values()[i])) << "covariance " << i;
    auto sameList = [](const SummaryStatList* x, const SummaryStatList* y, const char* which) {
        ASSERT_EQ(x == nullptr, y == nullptr) << which;
        if (!x)
            return;
        ASSERT_EQ(x->Count(), y->Count()) << which;
        for (int i = 0; i < x->Count(); ++i) {
            EXPECT_EQ(x->At(i).code, y->At(i).code) << which << " " << i;
            EXPECT_EQ(x->At(i).labelCode, y->At(i).labelCode) << which << " " << i;
            EXPECT_EQ(x->At(i).force, y->At(i).force) << which << " " << i;
            EXPECT_EQ(Bits(x->At(i).value), Bits(y->At(i).value)) << which << " " << i;
        }
    };
    sameList(&a.Stats(), &b.Stats(), "main statistics");
    sameList(a.SecondStats(), b.SecondStats(), "second statistics");
    EXPECT_STREQ(a.sampleText.optr(), b.sampleText.optr());
    EXPECT_EQ(a.estimationTime, b.estimationTime);
    ASSERT_EQ(a.NoteCount(), b.NoteCount());
    for (int i = 0; i < a.NoteCount(); ++i)
        EXPECT_STREQ(a.Note(i).optr(), b.Note(i).optr()) << "note " << i;
}

std::string Text(const vstring* text) { return text ? text->optr() : "<none>"; }

// ---- through the command language ----

class EquationWorkfileTest : public EquationCommandFixture {
protected:
    static std::string Output(Equation& eq)
    {
        int row = 0;
        std::unique_ptr<Table> table(eq.MakeResultsView(row, nullptr, nullptr));
        return table ? std::string(table->RenderAsText(-1, -1, -1, -1, true).optr()) : std::string();
    }

    std::string PathOf(const char* name) const { return (TestHome() / name).string(); }
};

TEST_F(EquationWorkfileTest, EstimatedEquationsSaveAndReopenBitForBit)
{
    const char* const declarations[] = {"equation eq_ls.ls y c x1 x2", "equation eq_hc.ls(cov=white) y c x1",
                                        "equation eq_w.ls(w=x1*x1+1) y c x2",
                                        "equation eq_nl.ls y = c(1) + c(2) * x1 + c(3) * x2 ^ 2"};
    const char* const names[] = {"EQ_LS", "EQ_HC", "EQ_W", "EQ_NL"};
    for (const char* line : declarations)
        ASSERT_EQ(Run(line), 0) << line << ": " << Message();

    struct Kept {
        std::unique_ptr<EqEstimates> estimates;
        std::string output, command, subst, method, instruments;
        int methodCode = 0;
    };
    std::vector<Kept> before;
    for (const char* name : names) {
        Equation* eq = Eq(name);
        ASSERT_NE(eq, nullptr) << name;
        ASSERT_NE(eq->Estimates(), nullptr) << name;
        Kept kept;
        kept.estimates = std::make_unique<EqEstimates>(*eq->Estimates());
        kept.output = Output(*eq);
        kept.command = eq->CommandText().optr();
        kept.subst = eq->SubstitutedText(0, 0).optr();
        kept.method = eq->MethodDescription().optr();
        kept.instruments = Text(eq->instruments);
        kept.methodCode = eq->method;
        EXPECT_FALSE(kept.output.empty()) << name;
        before.push_back(std::move(kept));
    }

    const std::string path = PathOf("equations.kwf");
    std::filesystem::remove(path);
    ASSERT_EQ(Run(("wfsave \"" + path + "\"").c_str()), 0) << Message();
    ASSERT_EQ(Run("wfclose"), 0) << Message();
    ASSERT_EQ(Run(("wfopen \"" + path + "\"").c_str()), 0) << Message();

    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        Equation* eq = Eq(names[i]);
        ASSERT_NE(eq, nullptr);
        EXPECT_EQ(eq->IsEstimated(), 1);
        ASSERT_NE(eq->Estimates(), nullptr);
        EXPECT_EQ(eq->Estimates()->owner, eq);
        ExpectSameEstimates(*before[i].estimates, *eq->Estimates());
        EXPECT_EQ(eq->method, before[i].methodCode);
        EXPECT_EQ(eq->CommandText().optr(), before[i].command);
        EXPECT_EQ(eq->SubstitutedText(0, 0).optr(), before[i].subst);
        EXPECT_EQ(eq->MethodDescription().optr(), before[i].method);
        EXPECT_EQ(Text(eq->instruments), before[i].instruments);
        EXPECT_EQ(Output(*eq), before[i].output);
    }
    // The least-squares coefficients are still R's.
    const EqEstimates* ls = Eq("EQ_LS")->Estimates();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ls->Coefficient(i), kCoef[i], kRelTol * std::fabs(kCoef[i]));

    // The reopened equation estimates again.
    ASSERT_EQ(Run("equation eq_ls.ls y c x1"), 0) << Message();
    EXPECT_EQ(Eq("EQ_LS")->Estimates()->CoefficientCount(), 2);
}

// ---- records in an in-memory workfile ----

class EquationRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearError();
        SaveFormatSwitches() = WorkfileSaveFormat{};
    }
    void TearDown() override { ClearError(); }

    // An estimated equation with every stored part of its estimates in use.
    static std::unique_ptr<Equation> MakeEquation()
    {
        auto eq = std::make_unique<Equation>();
        eq->method = kEqMethodTSLS;
        eq->baseMethod = kEqMethodTSLS;
        eq->specification = "Y C X1";
        eq->instruments = new command("C Z1 Z2");
        eq->sampleText = "1990Q1 2019Q4";
        eq->estimationEquation = &eq->specification;
        eq->substitutionText = new command("Y = C(1) + C(2)*X1");
        eq->coefficientList = new command("C(1) C(2)");
        eq->regressorLabels = new command("C X1");
        eq->dependentName = new vstring("Y");
        eq->options[0] = "COV=HAC";
        eq->options[1] = "NODF";
        eq->listFormCache = 1;

        auto* est = new EqEstimates(eq.get(), 2, 2);
        est->Values()[0] = 1.25;
        est->Values()[1] = kNaValue;
        const double cov[] = {0.5, -0.0, 5e-324};
        std::memcpy(est->covariance->Values(), cov, sizeof cov);
        est->sampleText = "1990Q1 2019Q4";
        est->estimationTime = 1700000000u;
        for (int i = 0; i < 3; ++i)
            est->SetNote(i, vstring(("sample line " + std::to_string(i)).c_str()));
        for (int i = 3; i < 15; ++i)
            est->AddNote(vstring(("note " + std::to_string(i)).c_str()));
        SummaryStatList& stats = est->Stats();
        stats.Set(0.75, kStatRSquared, kStatRSquared, 0);
        stats.Set(2.5, kStatHannanQuinn, kStatHannanQuinn, 0);
        stats.Set(1.9, kStatDurbinWatson, kStatDurbinWatson, 0);
        stats.Set(120, kStatObservations, kStatObservations, 0);
        stats.Set(kNaValue, kStatJStatistic, kStatJStatistic, 1);
        stats.Set(3.5, 103, 103, 0);     // "LR statistic", shown
        stats.Set(8.0, 127, 127, 0);     // "HAC bandwidth", hidden
        stats.Set(2.0, 256, kStatOwnLabel, 0);
        est->CreateSecondStatistics()->list.Set(0.5, kStatRSquared, kStatRSquared, 0);
        est->roots = new Matrix(2, 3, true);
        est->roots->Values()[4] = -7.5;
        est->CreateInstrumentWeightMatrix(3)->Values()[5] = 9.0;
        est->clusterCounts = new std::vector<int>{12, 40};
        eq->SetEstimates(est);
        eq->SetEstimated(1);
        return eq;
    }

    std::unique_ptr<Equation> RoundTrip(Equation& written, DirectoryEntry* entryOut = nullptr)
    {
        const DirectoryEntry entry = file.WriteObjectBody(written);
        EXPECT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
        if (entryOut)
            *entryOut = entry;
        object* read = file.ReadObject(entry, nullptr, 0);
        EXPECT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
        auto* eq = dynamic_cast<Equation*>(read);
        if (!eq)
            delete read;
        return std::unique_ptr<Equation>(eq);
    }

    workIOFile file;
};

TEST_F(EquationRecordsTest, EveryFieldOfAnEquationAndItsEstimatesReadsBack)
{
    std::unique_ptr<Equation> eq = MakeEquation();
    DirectoryEntry entry;
    std::unique_ptr<Equation> read = RoundTrip(*eq, &entry);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(entry.recordType, 19);
    EXPECT_EQ(read->method, kEqMethodTSLS);
    EXPECT_EQ(read->baseMethod, kEqMethodTSLS);
    EXPECT_EQ(read->IsEstimated(), 1);
    EXPECT_STREQ(read->specification.optr(), "Y C X1");
    EXPECT_EQ(Text(read->instruments), "C Z1 Z2");
    EXPECT_STREQ(read->sampleText.optr(), "1990Q1 2019Q4");
    // The alias of the estimation equation to the specification survives.
    EXPECT_EQ(read->estimationEquation, &read->specification);
    EXPECT_EQ(Text(read->substitutionText), "Y = C(1) + C(2)*X1");
    EXPECT_EQ(Text(read->coefficientList), "C(1) C(2)");
    EXPECT_EQ(Text(read->regressorLabels), "C X1");
    EXPECT_EQ(read->extraLabels, nullptr);
    EXPECT_EQ(Text(read->dependentName), "Y");
    EXPECT_EQ(read->varianceSpec, nullptr);
    EXPECT_STREQ(read->options[0].optr(), "COV=HAC");
    EXPECT_STREQ(read->options[1].optr(), "NODF");
    EXPECT_EQ(read->options[2].len(), 0u);
    EXPECT_EQ(read->version, kEquationVersion);
    EXPECT_EQ(read->listFormCache, 1);

    const EqEstimates* est = read->Estimates();
    ASSERT_NE(est, nullptr);
    EXPECT_EQ(est->owner, read.get());
    ExpectSameEstimates(*eq->Estimates(), *est);
    EXPECT_TRUE(ISNA(est->Coefficient(1)));
    ASSERT_NE(est->roots, nullptr);
    EXPECT_EQ(est->roots->RowCount(), 3);
    EXPECT_EQ(est->roots->Values()[4], -7.5);
    ASSERT_NE(est->instrumentWeighting, nullptr);
    EXPECT_EQ(est->instrumentWeighting->Values()[5], 9.0);
    ASSERT_NE(est->clusterCounts, nullptr);
    EXPECT_EQ(*est->clusterCounts, (std::vector<int>{12, 40}));
    // A forced NA statistic stays stored.
    EXPECT_EQ(est->Stats().IndexOf(kStatJStatistic), 4);
}

TEST_F(EquationRecordsTest, FilesBeforeTheNewerStatisticsUseTheOlderForm)
{
    std::unique_ptr<Equation> eq = MakeEquation();
    const DirectoryEntry entry = file.WriteObjectBody(*eq);
    ASSERT_EQ(ErrorCode(), 0);
    // The same record read as a file of 800492: the fields from the newer
    // statistics on are not read, so the older form (fields 2 and 4) and
    // the first ten notes are what the estimates get.
    file.SetVersion(800492);
    std::unique_ptr<object> read(file.ReadObject(entry, nullptr, 0));
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    auto* older = dynamic_cast<Equation*>(read.get());
    ASSERT_NE(older, nullptr);
    const EqEstimates* est = older->Estimates();
    ASSERT_NE(est, nullptr);
    const SummaryStatList& list = est->Stats();
    EXPECT_EQ(list.Get(kStatRSquared), 0.75);
    EXPECT_EQ(list.Get(kStatDurbinWatson), 1.9);
    EXPECT_EQ(list.Get(kStatObservations), 120.0);
    // No legacy position for Hannan-Quinn; hidden extras are not stored by
    // label; a shown extra comes back through its label.
    EXPECT_TRUE(ISNA(list.Get(kStatHannanQuinn)));
    EXPECT_TRUE(ISNA(list.Get(127)));
    EXPECT_TRUE(ISNA(list.Get(256)));
    EXPECT_EQ(list.Get(103), 3.5);
    ASSERT_NE(est->SecondStats(), nullptr);
    EXPECT_EQ(est->SecondStats()->Get(kStatRSquared), 0.5);
    EXPECT_EQ(est->NoteCount(), 10);
    EXPECT_EQ(est->instrumentWeighting, nullptr);
    EXPECT_EQ(est->clusterCounts, nullptr);
    EXPECT_EQ(est->Coefficient(0), 1.25);
}

TEST_F(EquationRecordsTest, OptionsStopAtTheFirstEmptyOne)
{
    std::unique_ptr<Equation> eq = MakeEquation();
    eq->options[1] = "";
    eq->options[2] = "NODF";
    std::unique_ptr<Equation> read = RoundTrip(*eq);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->options[0].optr(), "COV=HAC");
    for (int i = 1; i < kEquationOptionCount; ++i)
        EXPECT_EQ(read->options[i].len(), 0u) << i;
}

TEST_F(EquationRecordsTest, AnEquationThatIsNotEstimatedDropsItsEstimates)
{
    struct Case {
        const char* name;
        bool estimated;
        const char* specification;
        int expectedMethod;
    };
    const Case cases[] = {
        {"estimates without the flag keep a specified method", false, "Y C X1", kEqMethodTSLS},
        {"an empty equation becomes least squares", false, "", kEqMethodLS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Equation> eq = MakeEquation();
        eq->SetEstimated(c.estimated ? 1 : 0);
        eq->specification = c.specification;
        std::unique_ptr<Equation> read = RoundTrip(*eq);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->IsEstimated(), 0);
        EXPECT_EQ(read->Estimates(), nullptr);
        EXPECT_EQ(read->method, c.expectedMethod);
    }
}

TEST_F(EquationRecordsTest, OlderEstimationVersionsMoveTheObservationCount)
{
    std::unique_ptr<Equation> eq = MakeEquation();
    eq->version = 6000;
    std::unique_ptr<Equation> read = RoundTrip(*eq);
    ASSERT_NE(read, nullptr);
    const SummaryStatList& list = read->Estimates()->Stats();
    EXPECT_EQ(list.Get(124), 120.0);
    EXPECT_EQ(list.At(list.IndexOf(124)).labelCode, 124);
    EXPECT_EQ(list.IndexOf(127), -1);
}

TEST_F(EquationRecordsTest, BracketedTextsOfOlderFilesGetTheEstimationSample)
{
    struct Case {
        const char* stored;
        const char* expected;
    };
    const Case cases[] = {
        {"Y = C(1) [AR(1)=C(2),BACKCAST=1990Q1] ", "Y = C(1) [AR(1)=C(2),BACKCAST=1990Q1,ESTSMPL=\"1990Q1 2019Q4\"]"},
        {"Y = C(1) [AR(1)=C(2),ESTSMPL=\"1990Q1 2019Q4\",BACKCAST=1990Q1]",
         "Y = C(1) [AR(1)=C(2),ESTSMPL=\"1990Q1 2019Q4\",BACKCAST=1990Q1]"},
        {"Y = C(1) [AR(1)=C(2),BACKCAST=1990Q1,ESTSMPL=\"1990Q1 2019Q4\"]",
         "Y = C(1) [AR(1)=C(2),BACKCAST=1990Q1,ESTSMPL=\"1990Q1 2019Q4\"]"},
        {"Y = C(1) [AR(1)=C(2),UNCOND]", "Y = C(1) [AR(1)=C(2),UNCOND]"},
        {"Y = C(1) + C(2)*X1", "Y = C(1) + C(2)*X1"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Equation> eq = MakeEquation();
        *eq->substitutionText = c.stored;
        std::unique_ptr<Equation> read = RoundTrip(*eq);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Text(read->substitutionText), c.expected) << c.stored;
    }
}

TEST_F(EquationRecordsTest, RecordTypeFollowsTheMethod)
{
    struct Case {
        int method;
        int type;
    };
    const Case cases[] = {
        {kEqMethodLS, 19},       {kEqMethodQREG, 102},  {kEqMethodGLM, 113},      {kEqMethodCOINTREG, 113},
        {kEqMethodROBUSTLS, 121}, {kEqMethodHECKIT, 121}, {kEqMethodARDL, 127},    {kEqMethodTHRESHOLD, 127},
        {kEqMethodThresholdSmooth, 144}, {kEqMethodMIDAS, 140}, {kEqMethodENET, 155}, {kEqMethodFUNCOEF, 155},
    };
    for (const Case& c : cases) {
        Equation eq;
        eq.method = c.method;
        eq.baseMethod = BaseEstimationMethod(c.method);
        EXPECT_EQ(eq.StoredType(), c.type) << c.method;
        // Every type is read by the equation's reader.
        EXPECT_TRUE(IsReadableRecordType(c.type)) << c.type;
    }
    Equation withCoef;
    withCoef.options[0] = "COEF=B";
    EXPECT_EQ(withCoef.StoredType(), 121);
}

object* NoReader(diskBuffer&, int) { return nullptr; }

TEST_F(EquationRecordsTest, TheFactoryKeepsEveryCodeToOneReader)
{
    // The equation's codes are taken; the factory's own codes and codes
    // outside the table cannot be handed over.
    for (const int code : {0, -1, 162, 19, 13, 17, 101})
        EXPECT_FALSE(RegisterRecordReader(code, NoReader)) << code;
    EXPECT_FALSE(RegisterRecordReader(120, nullptr));
    EXPECT_TRUE(IsReadableRecordType(kEqEstimatesRecordType));
    EXPECT_TRUE(IsReadableRecordType(kLegacyStatisticsRecordType));
    EXPECT_TRUE(IsReadableRecordType(kStatisticsRecordType));
}

TEST_F(EquationRecordsTest, DamagedRecordsFailWithAnError)
{
    std::unique_ptr<Equation> eq = MakeEquation();
    const DirectoryEntry entry = file.WriteObjectBody(*eq);
    ASSERT_EQ(ErrorCode(), 0);

    // The estimates' entry is the ninth field: a data block that is not
    // whole doubles is refused.
    diskBuffer record(file, entry);
    for (int i = 0; i < 8; ++i)
        record.ReadEntry();
    DirectoryEntry estimates = record.ReadEntry();
    ASSERT_EQ(estimates.recordType, kEqEstimatesRecordType);
    ASSERT_EQ(ErrorCode(), 0);
    DirectoryEntry broken = estimates;
    broken.trailingLength -= 3;
    object* bad = file.ReadObject(broken, nullptr, 0);
    EXPECT_EQ(ErrorCode(), kErrRecordShort);
    delete bad;
    ClearError();

    // A record cut short anywhere fails without a crash.
    for (int64_t cut = 1; cut < entry.totalLength - entry.trailingLength; cut += 7) {
        DirectoryEntry shortened = entry;
        shortened.totalLength = cut;
        shortened.trailingLength = 0;
        object* read = file.ReadObject(shortened, nullptr, 0);
        EXPECT_NE(ErrorCode(), 0) << cut;
        delete read;
        ClearError();
    }
}

} // namespace
