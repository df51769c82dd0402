#include "kernel/world/ecs/OtherSystemGroup.h"
