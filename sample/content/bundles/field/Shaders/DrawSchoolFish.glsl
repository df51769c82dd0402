/*{"name": "Orvane/DrawSchoolFish",
   "state": {"cull": "None"},
   "defaults": {"colors": {"_Color": [0.55, 0.85, 0.95, 1], "_BackColor": [0.15, 0.35, 0.6, 1]},
                "vectors": {"_PlaneNormal": [0, 0, 1, 0], "_FishSize": [0.7, 0.3, 0.35, 0]}}}*/
// The fish of a school that moves on the graphics device, one instance for each record of "fishBuffer", in
// the records' order. A record is 11 floats: position, heading as Euler angles in degrees (about z, then x,
// then y), move speed, turn speed, animation speed, animation offset and scale.
//
// Each fish is the unit quad laid into the plane across _PlaneNormal, its x along the heading: _FishSize.x
// long and _FishSize.y wide at scale 1, its tail swinging by _FishSize.z of its width, as often a second as
// the record's animation speed says. The instance's matrix moves the whole school, and the fragment stage
// cuts the shape of a fish out of the quad.
VARYING vec2 v_UV;
VARYING float v_Bend;

#ifdef VERTEX
const uint FishFloats = 11u;
const float Tiny = 1e-5;
const float FullTurn = 6.2831853;

layout(std430, binding = 0) readonly buffer fishBuffer
{
    float fish[];
};

uniform vec4 _PlaneNormal;
uniform vec4 _FishSize;

vec3 Forward(vec3 angles)
{
    vec3 turn = radians(angles);
    return vec3(sin(turn.y) * cos(turn.x), -sin(turn.x), cos(turn.y) * cos(turn.x));
}

/// The heading within the plane; a fish that heads straight across it keeps some heading of the plane.
vec3 Along(vec3 forward, vec3 normal)
{
    vec3 along = forward - normal * dot(forward, normal);
    if (length(along) > Tiny)
        return normalize(along);
    vec3 other = abs(normal.x) < 0.9 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0);
    return normalize(cross(normal, other));
}

void main()
{
    uint first = uint(gl_InstanceID) * FishFloats;
    vec3 position = vec3(fish[first], fish[first + 1u], fish[first + 2u]);
    vec3 angles = vec3(fish[first + 3u], fish[first + 4u], fish[first + 5u]);
    float animSpeed = fish[first + 8u];
    float animOffset = fish[first + 9u];
    float scale = fish[first + 10u];

    vec3 normal = normalize(_PlaneNormal.xyz);
    vec3 heading = Along(Forward(angles), normal);
    vec3 side = cross(normal, heading);

    // The back half swings, the more the nearer the tail.
    float phase = (_Time.y * animSpeed + animOffset) * FullTurn;
    float tail = max(-a_Position.x * 2.0, 0.0);
    float swing = sin(phase) * tail * tail * _FishSize.z;
    vec2 local = vec2(a_Position.x * _FishSize.x, (a_Position.y + swing) * _FishSize.y) * scale;
    vec3 world = position + heading * local.x + side * local.y;
    gl_Position = u_ViewProjection * (a_Model * vec4(world, 1.0));
    v_UV = a_UV;
    v_Bend = swing;
}
#else
uniform vec4 _Color;
uniform vec4 _BackColor;

void main()
{
    // From -1 at the tail to 1 at the nose, and from -1 to 1 across.
    vec2 p = v_UV * 2.0 - 1.0;
    vec2 body = vec2((p.x - 0.25) / 0.75, p.y / 0.8);
    bool inBody = dot(body, body) <= 1.0;
    bool inTail = p.x < -0.35 && abs(p.y) <= (-0.35 - p.x) * 1.4;
    if (!inBody && !inTail)
        discard;
    vec2 eye = vec2(p.x - 0.62, abs(p.y) - 0.3);
    if (dot(eye, eye) < 0.012)
    {
        o_Color = vec4(0.05, 0.05, 0.1, 1.0);
        return;
    }
    // Darker along the middle line, where the back is.
    float back = 1.0 - smoothstep(0.0, 0.55, abs(p.y));
    vec3 color = mix(_Color.rgb, _BackColor.rgb, inTail ? 0.6 : back * 0.7);
    o_Color = vec4(color * (1.0 - abs(v_Bend) * 0.3), _Color.a);
}
#endif
