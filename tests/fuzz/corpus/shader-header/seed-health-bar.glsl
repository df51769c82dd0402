/*{"name": "Orvane/DrawHealthBar",
   "state": {"cull": "None"},
   "defaults": {"colors": {"_BackColor": [0.1, 0.1, 0.1, 1]}, "vectors": {"_BarSize": [1, 0.16, 0, 0]}}}*/
// A health bar on a unit quad, squeezed to _BarSize. Per instance, "_DrawDatas" brings (show, progress, the
// colour's 32 bits with red in the lowest byte, 0); the part beyond the progress shows _BackColor. The bar is
// opaque and takes its place in depth like a body, so that whatever stands in front of it covers it.
VARYING vec2 v_UV;
flat VARYING vec4 v_Fill;
flat VARYING float v_Progress;

#ifdef VERTEX
in uvec4 _DrawDatas;
uniform vec4 _BarSize;

void main()
{
    bool show = uintBitsToFloat(_DrawDatas.x) > 0.0;
    vec3 position = show ? a_Position * vec3(_BarSize.xy, 1.0) : vec3(0.0);
    gl_Position = u_ViewProjection * (a_Model * vec4(position, 1.0));
    v_UV = a_UV;
    v_Fill = unpackUnorm4x8(_DrawDatas.z);
    v_Progress = clamp(uintBitsToFloat(_DrawDatas.y), 0.0, 1.0);
}
#else
uniform vec4 _BackColor;

void main()
{
    o_Color = v_UV.x <= v_Progress ? v_Fill : _BackColor;
}
#endif
