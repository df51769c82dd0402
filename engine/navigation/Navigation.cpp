/*
 * Turns walkable triangles into navigation meshes with Recast and answers path queries on them
 * with Detour. AddNavMeshData sends the geometry through BuildTile, gives the resulting tile to a
 * new dtNavMesh with a query beside it, and stores the pair in one shared map under a fresh id.
 * CalculatePath uses the entry with the highest id, so adding a mesh redirects later queries to it
 * and removing it brings the previous one back. The functions take no lock around the map, so
 * their calls must not overlap.
 */
#include "engine/navigation/Navigation.h"

#include "engine/base/Console.h"
#include "engine/base/Immortal.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <map>
#include <memory>

namespace Orvane::Engine
{

namespace
{

// Also the most that Detour accepts: dtCreateNavMeshData fails for a larger value.
constexpr int mc_VerticesPerPolygon = 6;
// Search nodes that one query may use. When a search runs out of them, findPath gives a partial
// path, which CalculatePath rejects.
constexpr int mc_MaxQueryNodes = 4096;
// Sizes both stack buffers of CalculatePath. A route over more polygons is cut off before its goal
// and so counts as no path.
constexpr int mc_MaxPathPolygons = 512;
// BuildTile sets this bit and the filter in CalculatePath asks for it, so both must use the same
// one.
constexpr unsigned short mc_WalkableFlag = 1;

struct NavMeshFree
{
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

struct Built
{
    // Declared before the query because members are destroyed in reverse order: the query keeps a
    // pointer to this mesh and has to go first.
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, NavMeshFree> query;
};

struct NavigationState
{
    // Incremented before use, so the first id is 1 and 0 stays free for the invalid handle.
    int lastID = 0;
    std::map<int, Built> meshes; // By id, so the active mesh is the last one.
};

NavigationState& State()
{
    return Immortal<NavigationState>();
}

// Frees a Recast object on every way out of BuildTile, early returns included. A failed allocation
// leaves null, which Recast's free functions accept.
template <class T, void (*Free)(T*)>
struct Owned
{
    T* value = nullptr;
    ~Owned() { Free(value); }
};

/// The steps of a single-tile build; the mesh data that Detour takes over, or nothing.
bool BuildTile(const NavMeshData& data, unsigned char*& tileData, int& tileSize)
{
    const int vertexCount = static_cast<int>(data.vertices.size());
    // Leftover indices that fill no triangle are dropped: 7 indices give 2 triangles.
    const int triangleCount = static_cast<int>(data.triangles.size() / 3);
    // Written as !(x > 0) so that a NaN size is refused along with zero and negative ones.
    if (vertexCount < 3 || triangleCount < 1 || !(data.cellSize > 0.0f) || !(data.cellHeight > 0.0f))
        return false;
    // The slope loop and the rasterizer index the vertices unchecked, so a bad index has to end
    // the build here.
    for (const int index : data.triangles)
        if (index < 0 || index >= vertexCount)
            return false;
    std::vector<float> vertices;
    vertices.reserve(data.vertices.size() * 3);
    for (const Vector3& vertex : data.vertices)
    {
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z))
            return false;
        vertices.insert(vertices.end(), {vertex.x, vertex.y, vertex.z});
    }

    rcConfig config{};
    config.cs = data.cellSize;
    config.ch = data.cellHeight;
    config.walkableSlopeAngle = data.maxSlope;
    // Recast wants these in cells. Height and radius round up and climb rounds down, which errs
    // towards a bigger, less agile agent. With the default sizes, 2.0 / 0.2 gives a height of 10,
    // 0.4 / 0.2 a climb of 2, and 0.5 / 0.3 = 1.67 a radius of 2.
    config.walkableHeight = static_cast<int>(std::ceil(data.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(data.agentClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(data.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Counted in cells: an isolated region under 64 cells is dropped, and one under 400 is merged
    // into a neighbour where possible. At a cell size of 0.3, 64 cells cover 5.76 square units.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = mc_VerticesPerPolygon;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(vertices.data(), vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    if (config.width < 1 || config.height < 1)
        return false;

    rcContext context(false);
    Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
    if (!solid.value || !rcCreateHeightfield(&context, *solid.value, config.width, config.height, config.bmin,
                                             config.bmax, config.cs, config.ch))
        return false;
    // Walkable by slope whichever way a triangle is wound.
    const float walkableCosine = std::cos(config.walkableSlopeAngle * 3.14159265f / 180.0f);
    // Triangles start out unwalkable but are rasterized all the same, so a steep face becomes an
    // obstacle instead of a gap.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    for (int triangle = 0; triangle < triangleCount; ++triangle)
    {
        const std::size_t first = static_cast<std::size_t>(triangle) * 3;
        const Vector3& a = data.vertices[static_cast<std::size_t>(data.triangles[first])];
        const Vector3& b = data.vertices[static_cast<std::size_t>(data.triangles[first + 1])];
        const Vector3& c = data.vertices[static_cast<std::size_t>(data.triangles[first + 2])];
        const Vector3 normal = Cross(b - a, c - a);
        const float length = Length(normal);
        // A degenerate triangle has a normal of length 0, would divide by zero and stays
        // unwalkable. At a limit of 45 degrees the cosine is about 0.707, so a 60 degree slope
        // with 0.5 fails and a 30 degree one with 0.87 passes.
        if (length > 0.0f && std::abs(normal.y) / length >= walkableCosine)
            areas[static_cast<std::size_t>(triangle)] = RC_WALKABLE_AREA;
    }
    if (!rcRasterizeTriangles(&context, vertices.data(), vertexCount, data.triangles.data(), areas.data(),
                              triangleCount, *solid.value, config.walkableClimb))
        return false;
    // This filter makes low steps beside walkable ground walkable again. Run after the other two,
    // it could bring back spans that they had ruled out.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid.value);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid.value);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid.value);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact{rcAllocCompactHeightfield()};
    // Each step needs the result of the one before. Erosion shrinks the walkable area by the
    // agent's radius, so that paths can treat the agent as a point, and the regions are grown from
    // the distance field.
    if (!compact.value ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid.value,
                                   *compact.value) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *compact.value) ||
        !rcBuildDistanceField(&context, *compact.value) ||
        !rcBuildRegions(&context, *compact.value, 0, config.minRegionArea, config.mergeRegionArea))
        return false;
    Owned<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
    if (!contours.value || !rcBuildContours(&context, *compact.value, config.maxSimplificationError,
                                            config.maxEdgeLen, *contours.value))
        return false;
    Owned<rcPolyMesh, rcFreePolyMesh> polygons{rcAllocPolyMesh()};
    if (!polygons.value ||
        !rcBuildPolyMesh(&context, *contours.value, config.maxVertsPerPoly, *polygons.value))
        return false;
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
    if (!detail.value ||
        !rcBuildPolyMeshDetail(&context, *polygons.value, *compact.value, config.detailSampleDist,
                               config.detailSampleMaxError, *detail.value))
        return false;
    rcPolyMesh& mesh = *polygons.value;
    // The steps above can succeed and still leave nothing, for example when every slope is too
    // steep or erosion takes the whole area.
    if (mesh.npolys < 1)
        return false;
    for (int polygon = 0; polygon < mesh.npolys; ++polygon)
        mesh.flags[polygon] = mesh.areas[polygon] == RC_WALKABLE_AREA ? mc_WalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.detailMeshes = detail.value->meshes;
    params.detailVerts = detail.value->verts;
    params.detailVertsCount = detail.value->nverts;
    params.detailTris = detail.value->tris;
    params.detailTriCount = detail.value->ntris;
    // In world units, unlike the cell counts in config.
    params.walkableHeight = data.agentHeight;
    params.walkableRadius = data.agentRadius;
    params.walkableClimb = data.agentClimb;
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    // Copies the arrays into one new block, so the Recast objects may be freed on return. The
    // block then belongs to the caller.
    return dtCreateNavMeshData(&params, &tileData, &tileSize);
}

} // namespace

bool NavMeshDataInstance::IsValid() const
{
    return id != 0 && State().meshes.contains(id);
}

NavMeshDataInstance Navigation::AddNavMeshData(const NavMeshData& data)
{
    unsigned char* tileData = nullptr;
    int tileSize = 0;
    if (!BuildTile(data, tileData, tileSize))
    {
        Console::Error("Navigation cannot build a mesh from the walkable geometry of " + data.Name());
        return {};
    }
    Built built{std::unique_ptr<dtNavMesh, NavMeshFree>(dtAllocNavMesh()),
                std::unique_ptr<dtNavMeshQuery, NavMeshFree>(dtAllocNavMeshQuery())};
    // With DT_TILE_FREE_DATA a successful init hands the tile to the mesh, which frees it later.
    // Until then it belongs to this function, hence the dtFree on failure here and none in the
    // query branch below.
    if (!built.mesh || dtStatusFailed(built.mesh->init(tileData, tileSize, DT_TILE_FREE_DATA)))
    {
        dtFree(tileData);
        Console::Error("Navigation cannot build a mesh from the walkable geometry of " + data.Name());
        return {};
    }
    // The query keeps the bare mesh pointer. Moving the pair into the map leaves it valid, because
    // the dtNavMesh itself stays where it is.
    if (!built.query || dtStatusFailed(built.query->init(built.mesh.get(), mc_MaxQueryNodes)))
    {
        Console::Error("Navigation cannot query the mesh of " + data.Name());
        return {};
    }
    NavigationState& state = State();
    const int id = ++state.lastID;
    state.meshes.emplace(id, std::move(built));
    return {id};
}

void Navigation::RemoveNavMeshData(const NavMeshDataInstance& instance)
{
    // An id of 0 or one already removed erases nothing.
    State().meshes.erase(instance.id);
}

bool Navigation::CalculatePath(const Vector3& start, const Vector3& end, std::vector<Vector3>& corners)
{
    corners.clear();
    NavigationState& state = State();
    if (state.meshes.empty())
        return false;
    dtNavMeshQuery& query = *state.meshes.rbegin()->second.query;
    dtQueryFilter filter;
    filter.setIncludeFlags(mc_WalkableFlag);
    // Half sizes of the search box: a polygon is found up to 2 units away along x and z, and 4 up
    // or down.
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    const float from[3] = {start.x, start.y, start.z};
    const float to[3] = {end.x, end.y, end.z};
    dtPolyRef startPolygon = 0;
    dtPolyRef endPolygon = 0;
    float startPoint[3];
    float endPoint[3];
    // The search also succeeds when the box holds no polygon and then gives reference 0, so status
    // and reference are both tested.
    if (dtStatusFailed(query.findNearestPoly(from, extents, &filter, &startPolygon, startPoint)) ||
        !startPolygon || dtStatusFailed(query.findNearestPoly(to, extents, &filter, &endPolygon, endPoint)) ||
        !endPolygon)
        return false;
    dtPolyRef path[mc_MaxPathPolygons];
    int pathCount = 0;
    if (dtStatusFailed(query.findPath(startPolygon, endPolygon, startPoint, endPoint, &filter, path,
                                      &pathCount, mc_MaxPathPolygons)) ||
        pathCount < 1)
        return false;
    // A partial path ends short of the goal: that is no path.
    if (path[pathCount - 1] != endPolygon)
        return false;
    float straight[mc_MaxPathPolygons * 3];
    int straightCount = 0;
    if (dtStatusFailed(query.findStraightPath(startPoint, endPoint, path, pathCount, straight, nullptr,
                                              nullptr, &straightCount, mc_MaxPathPolygons)))
        return false;
    for (std::ptrdiff_t corner = 0; corner < straightCount; ++corner)
        corners.emplace_back(straight[corner * 3], straight[corner * 3 + 1], straight[corner * 3 + 2]);
    return !corners.empty();
}

int Navigation::ActiveCount()
{
    return static_cast<int>(State().meshes.size());
}

} // namespace Orvane::Engine
