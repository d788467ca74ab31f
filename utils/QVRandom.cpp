/*
 * Steps one shared 32-bit state to give repeatable numbers from 0 to 32767.
 */
#include "utils/QVRandom.h"

namespace QVUtils {

namespace {
constexpr unsigned int kStartState = 1; // as if seeded with 1, like the C library
unsigned int g_State = kStartState;
unsigned int g_ReseedValue = 1024;
} // namespace

bool g_Fix_Rand = true;

int QV_Rand()
{
    g_State = g_State * 214013u + 2531011u;
    // From state 1 the first step gives 2745024, whose upper bits yield 41.
    return static_cast<int>((g_State >> 16) & 0x7FFFu);
}

void QV_SRand(unsigned int seed) { g_State = seed; }

void QV_Rand_Restart() { g_State = kStartState; }

unsigned int Reseed_Value() { return g_ReseedValue; }
void set_Reseed_Value(unsigned int seed) { g_ReseedValue = seed; }

void Fix_Rand_Reseed()
{
    // With the flag off, the running sequence continues undisturbed.
    if (g_Fix_Rand)
        QV_SRand(g_ReseedValue);
}

} // namespace QVUtils
