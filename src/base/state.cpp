/*
 * Defines the one state object the whole process shares, and its reset.
 */
#include "base/state.h"

ProcessState g;

void resetProcessState() { g = ProcessState{}; }
