#pragma once

#include <vector>

namespace QVUtils {

// Deletes every owned element (null entries are skipped) and empties the list.
template <class P>
void Clear_Ptr_Vector(std::vector<P*>& list)
{
    for (P* p : list)
        delete p;
    list.clear();
}

} // namespace QVUtils
