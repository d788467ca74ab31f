#pragma once

#include <string>

namespace ZarvicCli {

// Item i of n, items per second and time left on stderr: a bar redrawn in place on a
// terminal, one line per item otherwise, nothing when quiet.
class Progress_Display {
public:
    // `item` names what is counted ("frame"), `rate` its unit per second ("frames/s").
    Progress_Display(bool quiet, std::string item, std::string rate);

    void operator()(int done, int total, double seconds) const;

private:
    bool m_Quiet;
    bool m_Tty;
    std::string m_Item;
    std::string m_Rate;
};

} // namespace ZarvicCli
