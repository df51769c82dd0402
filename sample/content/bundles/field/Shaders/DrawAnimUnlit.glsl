/*{"name": "Orvane/DrawAnimUnlit",
   "defaults": {"colors": {"_Color": [1, 1, 1, 1], "_HitColor": [1, 1, 1, 0.75]},
                "floats": {"_HitFade": 4}, "ints": {"_MaxFrames": 0, "_Upright": 0}}}*/
// Entities whose animations are baked into "_PositionMap": row animIndex * _MaxFrames + frame holds the
// position of each vertex, by vertex index. Without a map (_MaxFrames 0) the mesh is drawn as it is.
//
// Per instance, "_DrawDatas" brings x: bit 0 the hit flag, bit 8 the animation flag, bits 16 to 23 the
// animation's index, bits 24 to 31 its speed in frames a second; y: the shader time at which the animation
// began; z: the shader time of the last hit.
//
// With "_Upright" set an instance is a unit's look: it stands upright to the camera wherever that looks from
// (the mesh's x runs along the screen's right, its y along the screen's up and its z into the view, scaled as
// the instance is; the instance's rotation is not used), and it is flat in depth, all of it drawn at the
// depth of its origin. Without it the mesh is drawn as the instance places it, the ground for one.
VARYING vec4 v_Color;
VARYING vec2 v_UV;

#ifdef VERTEX
in uvec4 _DrawDatas;
uniform vec4 _Color;
uniform vec4 _HitColor;
uniform float _HitFade;
uniform int _MaxFrames;
uniform int _Upright;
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

vec4 WorldPosition(vec3 position)
{
    if (_Upright == 0)
        return a_Model * vec4(position, 1.0);
    // The first two rows of the view-projection hold the camera's right and up, each scaled.
    vec3 right = normalize(vec3(u_ViewProjection[0][0], u_ViewProjection[1][0], u_ViewProjection[2][0]));
    vec3 up = normalize(vec3(u_ViewProjection[0][1], u_ViewProjection[1][1], u_ViewProjection[2][1]));
    vec3 into = cross(right, up);
    vec3 scaled = position * vec3(length(a_Model[0].xyz), length(a_Model[1].xyz), length(a_Model[2].xyz));
    return vec4(a_Model[3].xyz + right * scaled.x + up * scaled.y + into * scaled.z, 1.0);
}

void main()
{
    uint word = _DrawDatas.x;
    vec3 position = BakedPosition(word, uintBitsToFloat(_DrawDatas.y));
    gl_Position = u_ViewProjection * WorldPosition(position);
    // The whole unit lies at the depth of its origin, so that a unit in front covers every part of one
    // behind; its own parts cover one another in the order of its triangles, which runs from back to front.
    if (_Upright != 0)
    {
        vec4 origin = u_ViewProjection * (a_Model * vec4(0.0, 0.0, 0.0, 1.0));
        gl_Position.z = origin.z / origin.w * gl_Position.w;
    }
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
