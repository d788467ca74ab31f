#include "utils/QVCHeldReports.h"

#include <iostream>
#include <mutex>

namespace QVUtils {

namespace {

std::mutex g_Mutex;
bool g_Holding = false;
std::vector<std::string> g_Lines;

} // namespace

QVCHeldReports::QVCHeldReports()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (g_Holding)
        return;
    g_Holding = m_Active = true;
    g_Lines.clear();
}

QVCHeldReports::~QVCHeldReports() { Release(); }

void QVCHeldReports::Release()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!m_Active)
        return;
    for (const std::string& line : g_Lines)
        std::cerr << line << '\n';
    std::cerr.flush();
    g_Lines.clear();
    g_Holding = m_Active = false;
}

void QVCHeldReports::Drop()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!m_Active)
        return;
    g_Lines.clear();
    g_Holding = m_Active = false;
}

bool QVCHeldReports::Hold(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!g_Holding)
        return false;
    g_Lines.push_back(line);
    return true;
}

} // namespace QVUtils
