// Shared between the matrix-stack files: the math-library set-up run at the start of each stack's frame.
#pragma once

#include "scene/matrix.h"

void MTX_setuplibrary(Matrix* base, int32_t* index);
void MTX_setuplightlibrary(Matrix* base, int32_t* index);
