/*
 * Joins the three strings into one report and leaves its output to QVCHeldReports.
 */
#include "utils/Throw_Debug_Msg.h"

#include "utils/QVCHeldReports.h"


void Throw_Debug_Msg(const std::string& class_name, const std::string& function_name,
                     const std::string& message)
{
    // No newline is appended here.
    QVUtils::QVCHeldReports::Report(class_name + "::" + function_name + ": " + message);
}
