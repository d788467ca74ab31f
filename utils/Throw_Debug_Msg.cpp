#include "utils/Throw_Debug_Msg.h"

#include "utils/QVCHeldReports.h"

#include <iostream>

void Throw_Debug_Msg(const std::string& class_name, const std::string& function_name,
                     const std::string& message)
{
    const std::string line = class_name + "::" + function_name + ": " + message;
    if (!QVUtils::QVCHeldReports::Hold(line))
        std::cerr << line << std::endl;
}
