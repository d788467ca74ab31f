#pragma once

namespace QVUtils {

// The process-wide random generator: rand/srand semantics with the range 0..32767 on every
// platform (a 15-bit linear congruential generator), so seeded runs repeat everywhere.
constexpr int QV_RAND_MAX = 32767;

int QV_Rand();
void QV_SRand(unsigned int seed);
// Back to the generator's state at process start (as if seeded with 1), for a process that
// makes several pictures and must make each as a fresh process would.
void QV_Rand_Restart();

// The seed that fixed-random runs restart from (1024 unless the user chose another).
unsigned int Reseed_Value();
void set_Reseed_Value(unsigned int seed);

// When on (the default), every randomised operation restarts the generator from the
// reseed value at its start, so runs and video frames repeat exactly.
extern bool g_Fix_Rand;

// Reseeds with the reseed value when g_Fix_Rand is on; randomised operations call it first.
void Fix_Rand_Reseed();

// A draw as a fraction in [0, 1]: draw / 32767.
inline double QV_Rand_Fraction() { return static_cast<double>(QV_Rand()) / QV_RAND_MAX; }

} // namespace QVUtils
