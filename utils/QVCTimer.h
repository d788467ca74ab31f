#pragma once

#include "utils/QVCSingleton.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace QVUtils {

// Labelled stopwatch. Times are unsigned 32-bit milliseconds; differences are taken
// modulo 2^32 so one wrap of the tick counter during a measurement is harmless.
class QVCTimer : public QVCSingleton<QVCTimer> {
public:
    using TickSource = std::function<std::uint32_t()>;

    QVCTimer();

    void Start(const std::string& label);
    void End(const std::string& label);
    void Show(const std::string& label);
    void ShowAll();
    void Clear();
    int Find(const std::string& label);
    void Add(const std::string& label);

    // Elapsed milliseconds of a label as last measured; 0 for an unknown label.
    std::uint32_t Elapsed(const std::string& label);
    const std::vector<std::string>& Labels() const { return m_Labels; }

    // Replaces the monotonic millisecond clock (tests drive the clock by hand);
    // an empty function restores the default clock.
    void set_TickSource(TickSource source);

private:
    std::uint32_t Tick() const;
    void Print(std::size_t index) const;

    std::vector<std::string> m_Labels;
    std::vector<std::uint32_t> m_Elapsed;
    std::vector<std::uint32_t> m_Starts;
    bool m_Enabled = true;
    std::string m_CachedLabel;
    int m_CachedIndex = -1;
    TickSource m_Tick;
};

} // namespace QVUtils
