/*
 * Defines the shared g and its reset to a fresh value.
 */
#include "common/state.h"

ProcessState g;

void resetProcessState() { g = ProcessState{}; }
