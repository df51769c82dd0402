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
// the instance is; the instance's rotation is not used). In depth it stands straight up from its origin, as a
// body on the field does: each point lies as deep as the point above the origin that the view shows at that
// height, so that a wall behind it is covered and the top of a wall in front covers its feet. Without it the
// mesh is drawn as the instance places it, the ground for one.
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

// The parts of a look stand out from one another by this share of their modelled depth: enough for the depth
// test to keep them in the order of its triangles, far too little to reach into a look that stands behind.
const float Relief = 0.05;
// Seen from nearly straight above a look has no height to stand by, and lies at the depth of its origin.
const float LeastRise = 0.2;

vec4 Upright(vec3 position)
{
    if (_Upright == 0)
        return u_ViewProjection * (a_Model * vec4(position, 1.0));
    // The first two rows of the view-projection hold the camera's right and up, each scaled.
    vec3 right = normalize(vec3(u_ViewProjection[0][0], u_ViewProjection[1][0], u_ViewProjection[2][0]));
    vec3 up = normalize(vec3(u_ViewProjection[0][1], u_ViewProjection[1][1], u_ViewProjection[2][1]));
    vec3 into = cross(right, up);
    vec3 scaled = position * vec3(length(a_Model[0].xyz), length(a_Model[1].xyz), length(a_Model[2].xyz));
    vec3 origin = a_Model[3].xyz;
    vec4 shown = u_ViewProjection * vec4(origin + right * scaled.x + up * scaled.y, 1.0);

    // Straight up from the origin, as far as shows the point's height on the screen.
    float rise = up.y;
    vec3 standing = rise > LeastRise ? vec3(0.0, 1.0, 0.0) / rise : up;
    vec4 stood = u_ViewProjection * vec4(origin + right * scaled.x + standing * scaled.y +
                                         into * (scaled.z * Relief), 1.0);
    shown.z = stood.z / stood.w * shown.w;
    return shown;
}

void main()
{
    uint word = _DrawDatas.x;
    vec3 position = BakedPosition(word, uintBitsToFloat(_DrawDatas.y));
    gl_Position = Upright(position);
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
