// The render tests' recording back end, built into this test program as well
// for the frame render's tests.
#include "graphics/recording_ops.cpp"
