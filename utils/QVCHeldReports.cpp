#include "utils/QVCHeldReports.h"

#include <iostream>
#include <mutex>

namespace QVUtils {

namespace {

// The hold of each thread; lines are only ever added and read on their own thread.
thread_local QVCHeldReports* t_Holder = nullptr;

// Lines printed together stay together when two threads print at once.
void Print(const std::vector<std::string>& lines)
{
    if (lines.empty())
        return;
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    static std::mutex printing;
    std::lock_guard<std::mutex> lock(printing);
    std::cerr << text << std::flush;
}

} // namespace

QVCHeldReports::QVCHeldReports() : m_Active(true), mp_Outer(t_Holder) { t_Holder = this; }

QVCHeldReports::~QVCHeldReports() { Release(); }

std::vector<std::string> QVCHeldReports::Hand_Over()
{
    std::vector<std::string> lines;
    if (!m_Active)
        return lines;
    lines.swap(m_Lines);
    t_Holder = mp_Outer;
    m_Active = false;
    return lines;
}

void QVCHeldReports::Release() { Pass_On(Hand_Over()); }

void QVCHeldReports::Drop() { Hand_Over(); }

bool QVCHeldReports::Hold(const std::string& line)
{
    if (!t_Holder)
        return false;
    t_Holder->m_Lines.push_back(line);
    return true;
}

void QVCHeldReports::Report(const std::string& line)
{
    if (!Hold(line))
        Print({line});
}

void QVCHeldReports::Pass_On(const std::vector<std::string>& lines)
{
    if (!t_Holder) {
        Print(lines);
        return;
    }
    for (const std::string& line : lines)
        t_Holder->m_Lines.push_back(line);
}

} // namespace QVUtils
