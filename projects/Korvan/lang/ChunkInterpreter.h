#pragma once

// The interpreter's loop turned inside out for the assignment of a series:
// each opcode of the stream runs over a chunk of consecutive observations
// before the next opcode, so that the dispatch, the operand look-ups and
// the error-record tests are paid once per chunk instead of once per
// observation.
//
// It runs only streams whose value at one observation depends on nothing
// but the operands at that observation: series, scalars, coefficients,
// constants, arithmetic, the fused opcodes, logarithms, exponentials,
// square roots, absolute values and the plain trigonometric functions.
// Streams with any other code (random draws, registers, strings, windows,
// calendar opcodes, add factors) go through the stack machine.
//
// The chunk form records no error: every observation whose value comes out
// NA (NA data, a math error, a division by zero, an overflow) must be
// evaluated again by the stack machine, which gives the same value and the
// error it records. Every other value is the stack machine's value, bit
// for bit: the same operations in the same order on the same operands.

#include <vector>

#include "RPNequation.h"

class ChunkInterpreter {
public:
    // Observations per chunk at most.
    static constexpr int kObservations = 256;

    // Reads the stream of the bound formula; Usable() tells whether it can
    // run in chunks.
    explicit ChunkInterpreter(const RPNequation& formula);

    // False for a stream with a code the chunk form does not run, a
    // string-valued formula, one evaluated by native code, or a stream
    // deeper than the chunk stack.
    bool Usable() const { return m_usable; }

    // True when writing output at first..last could change what the
    // formula reads at another observation of that range (a series read at
    // a lag that overlaps the output, a scalar cell inside it): the stack
    // machine, which stores each value before it computes the next, must
    // then run the range.
    bool ReadsOutput(const double* output, int first, int last) const;

    // The values at observations first..first+count-1 (count from 1 to
    // kObservations) into values[0..count-1]. Every one of them must be an
    // observation the stack machine may be asked about in the formula's
    // range-check mode.
    void Run(int first, int count, double* values);

private:
    // The values of series member k at first..first+count-1 into row.
    void LoadSeries(int k, int first, int count, double* row) const;

    const RPNequation& m_formula;
    bool m_usable = false;
    // The chunk stack: row d holds the d-th stack value of every
    // observation of the chunk (row 0 lies below every value), followed by
    // one row for series operands.
    std::vector<double> m_rows;
    int m_depth = 0;
};
