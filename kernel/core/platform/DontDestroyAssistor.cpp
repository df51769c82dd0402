// Nothing else in the kernel includes the header, and scenes find these components by name.
#include "kernel/core/platform/DontDestroyAssistor.h"
