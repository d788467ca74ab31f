#pragma once

#include <string>

// Reports a failure (or a note) as one line "Class::Function: message" on the standard error
// stream. It never throws; the caller decides what to return.
void Throw_Debug_Msg(const std::string& class_name, const std::string& function_name,
                     const std::string& message);
