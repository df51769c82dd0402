#pragma once

namespace Orvane
{

// The game's system groups, declared for the systems that name one as the group that updates them:
//
//     using UpdateInGroup = CommonLogicGroup;
//
// Their classes stand in `GameGroups.h`, which whoever creates, finds or fills a group includes.

class FirstSystemGroup;
class LobbySystemGroup;
class CommonLogicGroup;
class BoidSystemGroup;
class DebugLogicGroup;
class SyncShaderGroup;
class PreTransformGroup;
class AISystemGroup;
class PostTransformGroup;
class ToolGroup;
class StatsSystemGroup;
class LastSystemGroup;
class LateSystemGroup;
class CleanupSystemGroup;
class DrawRenderGroup;

} // namespace Orvane
