/*{"name": "Orvane/DrawRing",
   "state": {"blend": "Alpha", "cull": "None", "depthWrite": false},
   "defaults": {"colors": {"_Color": [1, 1, 1, 1], "_TrackColor": [1, 1, 1, 0.5], "_InnerColor": [0, 0, 0, 0]},
                "vectors": {"_RingSize": [1, 0.15, 0, 0], "_DrawDatas": [1, 1, 0, 0]},
                "floats": {"_Pulse": 0}}}*/
// A ring that lies on the ground, on a unit quad laid into the instance's ground plane (the quad's y along
// the instance's z). It is _RingSize.x across, scaled as the instance is, and its band is _RingSize.y of its
// radius wide. Inside the band lies a soft disc of _InnerColor, darkest at the centre.
//
// Per instance, "_DrawDatas" brings (1, progress, the fill colour's 32 bits, the track colour's 32 bits), red
// in the lowest byte, where 0 bits stand for _Color and _TrackColor. The band shows the fill colour from the
// far side clockwise over the progress's share of the circle, and the track colour beyond it. Drawn without
// per-instance data, the material's "_DrawDatas" stands for it. With _Pulse above 0 the band breathes that
// many times a second.
VARYING vec2 v_UV;
flat VARYING vec4 v_Fill;
flat VARYING vec4 v_Track;
flat VARYING float v_Progress;

#ifdef VERTEX
in uvec4 _DrawDatas;
uniform vec4 _RingSize;
uniform vec4 _Color;
uniform vec4 _TrackColor;

vec4 ColorOf(uint bits, vec4 fallback)
{
    return bits == 0u ? fallback : unpackUnorm4x8(bits);
}

void main()
{
    vec3 position = a_Position * vec3(_RingSize.xx, 1.0);
    position = vec3(position.x, -position.z, position.y);
    gl_Position = u_ViewProjection * (a_Model * vec4(position, 1.0));
    v_UV = a_UV;
    v_Progress = clamp(uintBitsToFloat(_DrawDatas.y), 0.0, 1.0);
    v_Fill = ColorOf(_DrawDatas.z, _Color);
    v_Track = ColorOf(_DrawDatas.w, _TrackColor);
}
#else
uniform vec4 _RingSize;
uniform vec4 _InnerColor;
uniform float _Pulse;

const float FullTurn = 6.2831853;

void main()
{
    vec2 p = v_UV * 2.0 - 1.0;
    float radius = length(p);
    float band = _RingSize.y;
    float edge = fwidth(radius) * 1.5;
    float inBand = smoothstep(1.0 - band - edge, 1.0 - band, radius) * (1.0 - smoothstep(1.0 - edge, 1.0, radius));

    // The share of the circle from the far side (the quad's top), clockwise as seen from above.
    float share = fract(atan(p.x, p.y) / FullTurn + 1.0);
    vec4 ring = share <= v_Progress ? v_Fill : v_Track;
    if (_Pulse > 0.0)
        ring.a *= 0.8 + 0.2 * sin(_Time.y * _Pulse * FullTurn);

    float inner = _InnerColor.a * (1.0 - smoothstep(0.0, 1.0 - band, radius));
    vec4 color = mix(vec4(_InnerColor.rgb, inner), vec4(ring.rgb, ring.a), inBand);
    if (color.a <= 0.0)
        discard;
    o_Color = color;
}
#endif
