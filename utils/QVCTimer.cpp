/*
 * Times named stretches of work in parallel vectors, where one index gives a label, its start tick
 * and its last elapsed time. Start adds an unknown label and stores the current tick, End turns
 * that into a duration, and the printing methods and Elapsed read it. Find maps a label to its
 * index and remembers the last hit, so lookups change state too.
 */
#include "utils/QVCTimer.h"

#include <chrono>
#include <iostream>

namespace QVUtils {

namespace {
std::uint32_t Steady_Milliseconds()
{
    using namespace std::chrono;
    // Only the low 32 bits are kept, so the count wraps about every 49.7 days.
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}
} // namespace

QVCTimer::QVCTimer() : m_Tick(Steady_Milliseconds) {}

std::uint32_t QVCTimer::Tick() const { return m_Tick(); }

void QVCTimer::set_TickSource(TickSource source)
{
    // Calling an empty function would throw in Tick, so the default clock takes its place.
    m_Tick = source ? std::move(source) : TickSource(Steady_Milliseconds);
}

int QVCTimer::Find(const std::string& label)
{
    // Entries are only appended or cleared together, so a remembered index stays right until
    // Clear.
    if (m_CachedIndex >= 0 && label == m_CachedLabel)
        return m_CachedIndex;
    for (std::size_t i = 0; i < m_Labels.size(); ++i) {
        if (m_Labels[i] == label) {
            m_CachedLabel = label;
            m_CachedIndex = static_cast<int>(i);
            return m_CachedIndex;
        }
    }
    return -1;
}

void QVCTimer::Add(const std::string& label)
{
    if (Find(label) != -1)
        return;
    m_Labels.push_back(label);
    m_Starts.push_back(0);
    m_Elapsed.push_back(0);
    m_CachedLabel = label;
    m_CachedIndex = static_cast<int>(m_Labels.size()) - 1;
}

void QVCTimer::Start(const std::string& label)
{
    if (!m_Enabled)
        return;
    int index = Find(label);
    if (index == -1) {
        Add(label);
        index = static_cast<int>(m_Labels.size()) - 1;
    }
    m_Starts[index] = Tick();
}

void QVCTimer::End(const std::string& label)
{
    if (!m_Enabled)
        return;
    int index = Find(label);
    if (index == -1) {
        std::cerr << "QVCTimer::End : no label found" << std::endl;
        return;
    }
    // A start at 4294967290 and an end at 4 give 10.
    m_Elapsed[index] = Tick() - m_Starts[index]; // unsigned: wraps modulo 2^32
}

void QVCTimer::Print(std::size_t index) const
{
    std::cout << m_Labels[index] << " Timing : " << m_Elapsed[index] * 0.001 << std::endl;
}

void QVCTimer::Show(const std::string& label)
{
    if (!m_Enabled)
        return;
    int index = Find(label);
    if (index == -1) {
        std::cerr << "QVCTimer::ShowTime : no label found" << std::endl;
        return;
    }
    Print(static_cast<std::size_t>(index));
}

void QVCTimer::ShowAll()
{
    if (!m_Enabled)
        return;
    for (std::size_t i = 0; i < m_Labels.size(); ++i)
        Print(i);
}

void QVCTimer::Clear()
{
    m_Labels.clear();
    m_Elapsed.clear();
    m_Starts.clear();
    m_CachedLabel.clear();
    // Without this reset, Find could return an old index into the emptied vectors.
    m_CachedIndex = -1;
}

std::uint32_t QVCTimer::Elapsed(const std::string& label)
{
    int index = Find(label);
    return index == -1 ? 0 : m_Elapsed[index];
}

} // namespace QVUtils
