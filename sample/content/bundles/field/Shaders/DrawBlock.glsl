/*{"name": "Orvane/DrawBlock",
   "defaults": {"colors": {"_Color": [1, 1, 1, 1]}, "vectors": {"_MainTex_ST": [1, 1, 0, 0]},
                "floats": {"_FarEdge": 0}, "ints": {"_Upright": 0}}}*/
// A block of the scenery, unlit: its texture in its colour. Without "_Upright" it lies at its true depth.
//
// With "_Upright" set it lies in depth as the units' looks do, which stand on upright planes across the view
// (a view that looks towards +z): each point of the block is as deep as the upright plane through the lesser
// of the z where its view ray comes down to the ground and "_FarEdge", the far z of the run of blocks that
// it belongs to, one after another along the view. A unit beside such a run, or before it, stands on a plane
// nearer than any of its points, and is drawn in front of all of it; a unit beyond the run's far edge is
// drawn behind all of it. A block still covers the ground, and what lies flat on it, where its rays meet them.
VARYING vec4 v_Color;
VARYING vec2 v_UV;
VARYING vec3 v_World;
VARYING vec3 v_Ray;

#ifdef VERTEX
uniform vec4 _Color;
uniform vec4 _MainTex_ST;

void main()
{
    vec4 world = a_Model * vec4(a_Position, 1.0);
    gl_Position = u_ViewProjection * world;
    v_Color = a_Color * _Color;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_World = world.xyz;

    // The camera as a point in homogeneous world coordinates, at infinity for an orthographic view: the
    // view ray through a point runs from it, into the view.
    vec4 camera = inverse(u_ViewProjection) * vec4(0.0, 0.0, 1.0, 0.0);
    vec3 ray = camera.w * world.xyz - camera.xyz;
    vec3 right = vec3(u_ViewProjection[0][0], u_ViewProjection[1][0], u_ViewProjection[2][0]);
    vec3 up = vec3(u_ViewProjection[0][1], u_ViewProjection[1][1], u_ViewProjection[2][1]);
    v_Ray = dot(ray, cross(right, up)) < 0.0 ? -ray : ray;
}
#else
uniform sampler2D _MainTex;
uniform int _Upright;
uniform float _FarEdge;

// What lies flat on the ground (shadows, rings) lies lower than this: a view ray counts as come down to the
// ground where it reaches this height, so that a block covers those as it covers the ground.
const float FlatHeight = 0.025;
// The surfaces of a block stand apart in depth by this share of their distance along the view ray: enough for
// the depth test to keep them in their true order, little enough to stay behind the feet of a unit beside it.
const float Relief = 0.01;
// A view ray that falls or runs along the view by less than this share of its length gives no plane to
// stand on, and the block lies at its true depth.
const float LeastSlope = 0.05;

float WindowDepth(vec3 world)
{
    vec4 clip = u_ViewProjection * vec4(world, 1.0);
    float ndc = clip.z / clip.w;
    return gl_DepthRange.near + gl_DepthRange.diff * (ndc * 0.5 + 0.5);
}

float StandingDepth()
{
    vec3 ray = normalize(v_Ray);
    if (_Upright == 0 || -ray.y < LeastSlope || ray.z < LeastSlope)
        return gl_FragCoord.z;
    vec3 ground = v_World + ray * ((v_World.y - FlatHeight) / -ray.y);
    // Never nearer than the point itself: the foot of a block's near side stays where it is.
    float plane = max(v_World.z, min(ground.z, _FarEdge));
    vec3 standing = v_World + ray * ((plane - v_World.z) / ray.z);
    return WindowDepth(standing + (v_World - ground) * Relief);
}

void main()
{
    o_Color = texture(_MainTex, v_UV) * v_Color;
    gl_FragDepth = StandingDepth();
}
#endif
