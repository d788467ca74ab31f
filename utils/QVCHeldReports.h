#pragma once

#include <string>
#include <vector>

namespace QVUtils {

// Holds back the report lines of Throw_Debug_Msg while it lives (on any thread), so that a
// command can print them only when the work they describe went on: a refused input is then one
// line, the command's own. Release prints what was held, in order; Drop forgets it; the
// destructor releases what is left. One at a time: a second one is a no-op while the first lives.
class QVCHeldReports {
public:
    QVCHeldReports();
    ~QVCHeldReports();
    QVCHeldReports(const QVCHeldReports&) = delete;
    QVCHeldReports& operator=(const QVCHeldReports&) = delete;

    void Release();
    void Drop();

    // Keeps the line if reports are held; false when they are not (the caller prints it).
    static bool Hold(const std::string& line);

private:
    bool m_Active = false;
};

} // namespace QVUtils
