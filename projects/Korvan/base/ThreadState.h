#pragma once

// What every thread that runs program code keeps of its own: the error
// record it reports into, whether it may show errors, a text scratch buffer,
// a ring of 96 temporary strings, its scratch stack for the numeric kernels
// and the random generator its draws go through. The state is reached through
// thread-local storage; a thread that uses it without InitThreadState gets
// it made on first use, and it is freed when the thread ends.

#include <memory>

#include "ErrorState.h"
#include "TempStackAllocator.h"
#include "vstring.h"

// Scratch text: the size a thread starts with and the most it may grow to.
constexpr int kThreadTextSize = 131040;
constexpr int kThreadTextLimit = 64000000;
// Temporaries in a thread's ring.
constexpr int kThreadRingSize = 96;

class RndGen;

struct ThreadState {
    // The record the thread reports into: its own one, or, while it runs a
    // part of a threaded task, the worker record the framework lends it.
    ErrorState* error = nullptr;
    std::unique_ptr<ErrorState> ownError;
    // 1 only on the user-interface thread.
    int mayShowErrors = 0;
    // Scratch text of textSize + 8 bytes, made on first use.
    int textSize = kThreadTextSize;
    std::unique_ptr<char[]> text;
    // Index of the last temporary handed out and the ring itself.
    int ringIndex = 0;
    std::unique_ptr<vstring[]> ring;
    // The scratch stack of the numeric kernels (kThreadScratchBytes), made by
    // InitThreadScratch or on the first request for it.
    std::unique_ptr<TempStackAllocator> scratch;
    // The generator the thread's random draws use (null until chosen). When
    // it was taken from the process-wide set, generatorPart is its index
    // there and generatorEpoch the set's epoch at that time, so that a
    // replaced set is noticed; a caller's private generator has part -1.
    RndGen* generator = nullptr;
    int generatorPart = -1;
    unsigned generatorEpoch = 0;
};

// The calling thread's state (its fields may still be empty).
ThreadState& CurrentThreadState();

// Makes what the calling thread lacks: the ring of temporaries, an error
// record (code 0, empty texts) and the scratch stack (kThreadScratchBytes
// taken from DefaultAllocator).
void InitThreadState();

// Frees the calling thread's ring, scratch text, scratch stack and own error
// record and leaves the thread without a record; a lent worker record is
// not freed. The current generator stays: it belongs to the process-wide set
// or to the caller that lent it.
void FreeThreadState();

// The calling thread's scratch text (textSize + 8 bytes), made on first use.
char* ThreadTextBuffer();
int ThreadTextSize();

// Makes the scratch text hold at least `needed` bytes, keeping its
// contents: 1 when it already holds more; else it grows by the step, at
// least a quarter of its size, to at most 64,000,000 bytes, and the answer
// is 1 when it then holds more than `needed`. 0 (buffer unchanged) when the
// step is 0, the limit is too small or memory runs out.
int ReserveThreadScratch(int needed, int step);
// The same growth rule for any scratch text held as (buffer, size): the
// thread's own and the process-wide one share it.
int GrowScratchText(std::unique_ptr<char[]>& text, int& size, int needed, int step);

// The next slot of the calling thread's ring: the index is advanced first
// and wraps from 95 to 0, so a temporary survives 95 further ones.
vstring& NextRingString();
