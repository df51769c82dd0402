// Enters the storers in the type registry, so that scenes can name them.

#include "kernel/data/Storers.h"
