// The random-draw opcodes. Each draws from the calling thread's current
// generator and follows the expression's replay mode: live draws are made
// and used; recording draws are made, kept at their position in the
// evaluation and used; replaying uses the kept draw of the same position
// without drawing. So an owner that evaluates one observation several times
// (a model solver iterating) sees the same innovations each time. Every
// draw takes its arguments off the stack and leaves one value, in every
// mode.

#include "OpcodeHandlers.h"
#include "Opcodes.h"
#include "RandomDraws.h"
#include "RandomGenerators.h"

namespace {

template <class Draw>
double NextDraw(EvalFrame& f, Draw draw)
{
    const int position = f.draws++;
    RPNequation& e = f.expression;
    const int mode = e.RandomMode();
    if (mode == kRandomReplay)
        return e.RecordedDraw(position);
    const double value = draw();
    if (mode > 0)
        e.RecordDraw(position, value);
    return value;
}

double Uniform() { return CurrentRndGen().Uniform(); }
double Normal() { return CurrentRndGen().Normal(); }

template <double (*F)()>
void Draw0(EvalFrame& f, int)
{
    f.Push(NextDraw(f, F));
}

template <double (*F)(double)>
void Draw1(EvalFrame& f, int)
{
    const double a = f.Top();
    f.Top() = NextDraw(f, [a] { return F(a); });
}

template <double (*F)(double, double)>
void Draw2(EvalFrame& f, int)
{
    const double b = f.Pop();
    const double a = f.Top();
    f.Top() = NextDraw(f, [a, b] { return F(a, b); });
}

const OpcodeHandler kHandlers[] = {
    {RPN_RND, Draw0<Uniform>},
    {RPN_NRND, Draw0<Normal>},
    {RPN_REXTREME, Draw0<ExtremeDraw>},
    {RPN_RLOGISTIC, Draw0<LogisticDraw>},
    {RPN_RLAPLACE, Draw0<LaplaceDraw>},
    {RPN_RTDIST, Draw1<TDraw>},
    {RPN_REXP, Draw1<ExponentialDraw>},
    {RPN_RPOISSON, Draw1<PoissonDraw>},
    {RPN_RCHISQ, Draw1<ChiSquareDraw>},
    {RPN_RGED, Draw1<GedDraw>},
    {RPN_RFDIST, Draw2<FDraw>},
    {RPN_RBETA, Draw2<BetaDraw>},
    {RPN_RGAMMA, Draw2<GammaDraw>},
    {RPN_RWEIB, Draw2<WeibullDraw>},
    {RPN_RBINOM, Draw2<BinomialDraw>},
    {RPN_RNEGBIN, Draw2<NegBinomialDraw>},
    {RPN_RLOGNORM, Draw2<LogNormalDraw>},
    {RPN_RCAUCHY, Draw2<CauchyDraw>},
    {RPN_RPARETO, Draw2<ParetoDraw>},
    {RPN_RUNIF, Draw2<UniformDraw>},
};

} // namespace

std::span<const OpcodeHandler> RandomDrawHandlers() { return kHandlers; }
