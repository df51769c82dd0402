/*{"name": "Orvane/UI/UIGridRange",
   "state": {"blend": "Alpha", "cull": "None", "depthWrite": false},
   "defaults": {"colors": {"_Color": [0.2, 0.8, 0.3, 0.35]}}}*/
// The cells of the building range, one quad each, darker towards the cell's border.
VARYING vec2 v_UV;

#ifdef VERTEX
void main()
{
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
    v_UV = a_UV;
}
#else
uniform vec4 _Color;

void main()
{
    vec2 fromEdge = min(v_UV, 1.0 - v_UV);
    float border = 1.0 - smoothstep(0.0, 0.08, min(fromEdge.x, fromEdge.y));
    o_Color = vec4(_Color.rgb * (1.0 - 0.4 * border), _Color.a + 0.3 * border);
}
#endif
