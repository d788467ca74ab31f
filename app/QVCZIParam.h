#pragma once

// The parameter and property classes live in param/ so that every stage can read them;
// include "param/QVCZIParam.h" directly.
#include "param/QVCZIParam.h"
