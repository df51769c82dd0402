// Enters the tables that mainly the game-logic module reads in the type registry, so that their assets can
// name them.

#include "kernel/data/tables/AnimationTables.h"
#include "kernel/data/tables/AvatarTables.h"
#include "kernel/data/tables/CardTables.h"
#include "kernel/data/tables/ChargeTables.h"
#include "kernel/data/tables/FaceEditorTables.h"
#include "kernel/data/tables/GiftTables.h"
#include "kernel/data/tables/PlaceTables.h"
#include "kernel/data/tables/SceneEditorTables.h"
#include "kernel/data/tables/StoreTables.h"
#include "kernel/data/tables/VoiceTables.h"
#include "kernel/data/tables/WorldViewTables.h"
