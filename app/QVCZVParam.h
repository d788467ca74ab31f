#pragma once

// The parameter and property classes live in param/ so that every stage can read them;
// include "param/QVCZVParam.h" directly.
#include "param/QVCZVParam.h"
