#pragma once

// The parameter and property classes live in param/ so that every stage can read them;
// include "param/QVCMeshParam.h" directly.
#include "param/QVCMeshParam.h"
