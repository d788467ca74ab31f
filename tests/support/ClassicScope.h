#pragma once

#include "utils/QVClassic.h"

namespace ZarvicTest {

// Sets the classic-pipeline switch for a test's lifetime and puts it back afterwards; the
// tests that pin the classic stages down exactly hold one.
class Classic_Scope {
public:
    explicit Classic_Scope(bool on = true) : m_Saved(QVUtils::g_Classic) { QVUtils::g_Classic = on; }
    ~Classic_Scope() { QVUtils::g_Classic = m_Saved; }
    Classic_Scope(const Classic_Scope&) = delete;
    Classic_Scope& operator=(const Classic_Scope&) = delete;

private:
    bool m_Saved;
};

} // namespace ZarvicTest
