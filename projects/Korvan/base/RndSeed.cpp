#include "RndSeed.h"

#include "ErrorState.h"
#include "RandomGenerators.h"
#include "command.h"

namespace {

// The type the option text asks for: -1 when it names none, false with the
// error set when it names one that is not recognised.
bool RequestedType(const vstring& options, int& type)
{
    type = -1;
    if (!options.inchar('=') || !options.left_of_equal().caselessEqual("TYPE"))
        return true;
    if (ParseRndGenType(options.right_of_equal(), type))
        return true;
    SetError(kErrUnknownRndGenType);
    return false;
}

// The seed the argument text gives; false with the error set when its
// expression fails.
bool RequestedSeed(const vstring& arguments, int& seed)
{
    command reader(arguments);
    const vstring first = reader.word(0);
    if (first.isNull() || first == "*") {
        seed = ClockSeed();
        return true;
    }
    vstring expression(arguments.trim(0));
    seed = expression.evaluateToInt(nullptr);
    return ErrorCode() == 0;
}

} // namespace

bool RndSeedCommand(const vstring& options, const vstring& arguments)
{
    // Both are read before anything changes, so that a failing seed leaves
    // the set as it was rather than replaced by unseeded generators.
    int type = -1;
    int seed = 0;
    if (!RequestedType(options, type) || !RequestedSeed(arguments, seed))
        return false;
    if (type >= 0)
        SetRndGenType(type);
    SeedRndGens(seed);
    return true;
}
