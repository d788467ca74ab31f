#pragma once

#include <string>
#include <vector>

namespace QVUtils {

// Holds back the report lines of Throw_Debug_Msg made on the thread that made it, while it
// lives, so that a command can print them only when the work they describe went on: a refused
// input is then one line, the command's own. Each thread holds its own lines: what another
// thread reports meanwhile (a writer of finished frames, say) is neither dropped with this
// thread's lines nor mixed into them. Release tells what was held, in order; Drop forgets
// it; the destructor releases what is left. Use it on the thread that made it. Holds nest: one
// made while another lives takes the thread's lines until it ends, and what it releases goes
// to the hold around it (printed only when there is none), so a step can look at its own lines
// (a keyframe's reading, say) while its caller still decides about the whole.
class QVCHeldReports {
public:
    QVCHeldReports();
    ~QVCHeldReports();
    QVCHeldReports(const QVCHeldReports&) = delete;
    QVCHeldReports& operator=(const QVCHeldReports&) = delete;

    void Release();
    void Drop();
    // Stops holding and gives what was held, for a thread whose lines another thread tells
    // (with Pass_On) once it knows whether the work failed.
    std::vector<std::string> Hand_Over();

    // Keeps the line if this thread holds its reports; false when not (the caller prints it).
    static bool Hold(const std::string& line);
    // Holds the line if this thread holds its reports, else prints it on stderr.
    static void Report(const std::string& line);
    // Lines handed over by another thread, reported as this thread's own: held when this
    // thread holds its reports, else printed.
    static void Pass_On(const std::vector<std::string>& lines);

private:
    bool m_Active = false;
    QVCHeldReports* mp_Outer = nullptr; // the hold this one nests in
    std::vector<std::string> m_Lines;
};

} // namespace QVUtils
