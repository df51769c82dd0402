/*{"name": "Orvane/DrawShadow",
   "state": {"blend": "Alpha", "cull": "None", "depthWrite": false},
   "defaults": {"colors": {"_Color": [0, 0, 0, 0.5]}, "vectors": {"_ShadowSize": [1, 0.5, 0, 0]},
                "ints": {"_Flat": 0}}}*/
// A soft oval shadow on a unit quad, _ShadowSize wide and high, darkest at its centre. With "_Flat" set the
// quad lies in the instance's ground plane, its height running along the instance's z.
VARYING vec2 v_UV;

#ifdef VERTEX
uniform vec4 _ShadowSize;
uniform int _Flat;

void main()
{
    vec3 position = a_Position * vec3(_ShadowSize.xy, 1.0);
    if (_Flat != 0)
        position = vec3(position.x, -position.z, position.y);
    gl_Position = u_ViewProjection * (a_Model * vec4(position, 1.0));
    v_UV = a_UV;
}
#else
uniform vec4 _Color;

void main()
{
    float distanceFromCentre = length(v_UV * 2.0 - 1.0);
    float alpha = _Color.a * (1.0 - smoothstep(0.5, 1.0, distanceFromCentre));
    if (alpha <= 0.0)
        discard;
    o_Color = vec4(_Color.rgb, alpha);
}
#endif
