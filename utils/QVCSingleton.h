#pragma once

namespace QVUtils {

// Process-wide single instance of T, created on first use and never destroyed.
// T derives from QVCSingleton<T> (alone or as a second base after its functional base).
template <class T>
class QVCSingleton {
public:
    virtual ~QVCSingleton() = default;

    static T* InstancePtr()
    {
        if (!ms_Instance)
            ms_Instance = new T();
        return ms_Instance;
    }

private:
    static inline T* ms_Instance = nullptr;
};

} // namespace QVUtils
