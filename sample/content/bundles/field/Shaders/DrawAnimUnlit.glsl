/*{"name": "Orvane/DrawAnimUnlit",
   "defaults": {"colors": {"_Color": [1, 1, 1, 1], "_HitColor": [1, 1, 1, 0.75]},
                "floats": {"_HitFade": 4}, "ints": {"_MaxFrames": 0}}}*/
// Entities whose animations are baked into "_PositionMap": row animIndex * _MaxFrames + frame holds the
// position of each vertex, by vertex index. Without a map (_MaxFrames 0) the mesh is drawn as it is.
//
// Per instance, "_DrawDatas" brings x: bit 0 the hit flag, bit 8 the animation flag, bits 16 to 23 the
// animation's index, bits 24 to 31 its speed in frames a second; y: the shader time at which the animation
// began; z: the shader time of the last hit.
//
// A unit is flat in depth: all of it is drawn at the depth of its origin.
VARYING vec4 v_Color;
VARYING vec2 v_UV;

#ifdef VERTEX
in uvec4 _DrawDatas;
uniform vec4 _Color;
uniform vec4 _HitColor;
uniform float _HitFade;
uniform int _MaxFrames;
uniform highp sampler2D _PositionMap;

vec3 BakedPosition(uint word, float originTime)
{
    bool animOn = ((word >> 8u) & 0xFFu) != 0u;
    if (!animOn || _MaxFrames <= 0)
        return a_Position;
    int animIndex = int((word >> 16u) & 0xFFu);
    float animSpeed = float(word >> 24u);
    float elapsed = max(_Time.y - originTime, 0.0);
    int frame = int(floor(elapsed * animSpeed)) % _MaxFrames;
    return texelFetch(_PositionMap, ivec2(gl_VertexID, animIndex * _MaxFrames + frame), 0).xyz;
}

void main()
{
    uint word = _DrawDatas.x;
    vec3 position = BakedPosition(word, uintBitsToFloat(_DrawDatas.y));
    gl_Position = u_ViewProjection * (a_Model * vec4(position, 1.0));
    // The whole unit lies at the depth of its origin, so that a unit in front covers every part of one
    // behind; its own parts cover one another in the order of its triangles, which runs from back to front.
    vec4 origin = u_ViewProjection * (a_Model * vec4(0.0, 0.0, 0.0, 1.0));
    gl_Position.z = origin.z / origin.w * gl_Position.w;
    v_UV = a_UV;

    // The flash starts at full strength and fades towards a quarter of it while the hit flag stays on.
    float sinceHit = max(_Time.y - uintBitsToFloat(_DrawDatas.z), 0.0);
    float flash = (word & 0xFFu) != 0u ? _HitColor.a * max(exp(-sinceHit * _HitFade), 0.25) : 0.0;
    vec4 color = a_Color * _Color;
    v_Color = vec4(mix(color.rgb, _HitColor.rgb, flash), color.a);
}
#else
uniform sampler2D _MainTex;

void main()
{
    o_Color = texture(_MainTex, v_UV) * v_Color;
}
#endif
