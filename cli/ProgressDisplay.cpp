/*
 * Formats progress as a line on stderr, choosing between bar and plain lines by a terminal test
 * made once at construction.
 */
#include "cli/ProgressDisplay.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace ZarvicCli {

Progress_Display::Progress_Display(bool quiet, std::string item, std::string rate)
    : m_Quiet(quiet), m_Tty(::isatty(2) == 1), m_Item(std::move(item)), m_Rate(std::move(rate))
{
}

void Progress_Display::operator()(int done, int total, double seconds) const
{
    if (m_Quiet)
        return;
    // With 10 of 40 done in 5 seconds the rate is 2 and 15 seconds are left. No elapsed time or
    // nothing done gives 0 instead of a division by zero.
    const double per_second = seconds > 0.0 ? done / seconds : 0.0;
    const double left = per_second > 0.0 ? (total - done) / per_second : 0.0;
    char line[200];
    if (m_Tty) {
        const int width = 30;
        // Rounds down: 30 of 120 fills 7 of 30 places.
        const int filled = total > 0 ? done * width / total : width;
        std::snprintf(line, sizeof line, "\r[%-*s] %s %d of %d  %.2f %s  %.0f s left ", width,
                      std::string(filled, '#').c_str(), m_Item.c_str(), done, total, per_second,
                      m_Rate.c_str(), left);
        std::cerr << line << (done == total ? "\n" : "") << std::flush;
    } else {
        std::snprintf(line, sizeof line, "%s %d of %d  %.2f %s  %.0f s left\n", m_Item.c_str(),
                      done, total, per_second, m_Rate.c_str(), left);
        std::cerr << line << std::flush;
    }
}

} // namespace ZarvicCli
