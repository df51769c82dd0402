/*{"name": "Orvane/DrawPointer",
   "state": {"cull": "None"},
   "defaults": {"colors": {"_Color": [1, 0.92, 0.2, 1], "_EdgeColor": [0.2, 0.12, 0, 1]},
                "vectors": {"_PointerSize": [0.5, 0.4, 0.08, 0]}, "floats": {"_Bob": 1.5}}}*/
// A pointer that shows down at the instance's origin from above it: a triangle with its tip at the bottom
// of a unit quad, _PointerSize.x wide and .y high, scaled as the instance is, with an edge of .z of its
// height in _EdgeColor. It bobs up and down by a fifth of its height, _Bob times a second. It is opaque, so
// that it takes its place in depth like a body.
VARYING vec2 v_UV;

#ifdef VERTEX
uniform vec4 _PointerSize;
uniform float _Bob;

const float FullTurn = 6.2831853;

void main()
{
    float bob = (0.5 + 0.5 * sin(_Time.y * _Bob * FullTurn)) * 0.2;
    vec3 position = (a_Position + vec3(0.0, 0.5 + bob, 0.0)) * vec3(_PointerSize.xy, 1.0);
    gl_Position = u_ViewProjection * (a_Model * vec4(position, 1.0));
    v_UV = a_UV;
}
#else
uniform vec4 _Color;
uniform vec4 _EdgeColor;
uniform vec4 _PointerSize;

void main()
{
    // The triangle's half width at a height, from the tip at the bottom to the base at the top.
    float halfWidth = v_UV.y * 0.5;
    float across = abs(v_UV.x - 0.5);
    if (across > halfWidth || v_UV.y > 1.0)
        discard;
    float edge = _PointerSize.z;
    bool inner = across < halfWidth - edge && v_UV.y < 1.0 - edge && v_UV.y > edge * 2.0;
    o_Color = inner ? _Color : _EdgeColor;
}
#endif
